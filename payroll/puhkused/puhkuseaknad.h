#pragma once

#include "common/shell/editforms.h"
#include "payroll/tooaeg/tooaegaknad.h"

#include <functional>

class QCheckBox;
class QPushButton;
class TDBCheckBox;
class TDBEdit;
class TDBEditBtn;
class TdmPuhkused;
namespace db
{
class Field;
class Transaction;
} // namespace db
struct TIsikPuhkuseleParams;

// The vacation and suspension lists of the open company: MDI windows over
// the datasets of the payroll company module's vacations (TdmPuhkused),
// filtered by person (or person class) and period like the working-time
// lists, the filter kept with the dataset. One window of each.

// "Puhkusegraafikud": the planned vacations, edited in the grid. "Isik
// puhkusele" sends the person of the current plan on that vacation (the
// person and the kind fixed, the plan's dates proposed); the plan stays as
// it is.
class TfmPuhkuseGraafikud : public TfmTooAegListBaas
{
    Q_OBJECT
public:
    explicit TfmPuhkuseGraafikud(QWidget *owner = nullptr, int readOnly = 0);
    ~TfmPuhkuseGraafikud() override;
    static TfmPuhkuseGraafikud *Instance;

    QPushButton *btIsikPuhkusele = nullptr;

    void UpdateButtons(db::DataSetState state) override;
    void btIsikPuhkuseleClick();
    // The main window's send-on-vacation command; while it is not there
    // the button is not shown.
    static std::function<void(TIsikPuhkuseleParams &params)> SaadaPuhkusele;

protected:
    void RowChanged() override;
};

// "Tegelikud puhkused": the vacations taken, edited in the grid; each save
// rewrites the vacation's contract suspension. "Näita puhkusepäevade arvu"
// adds the days of each vacation within the filter period.
class TfmTegelikudPuhkused : public TfmTooAegListBaas
{
    Q_OBJECT
public:
    explicit TfmTegelikudPuhkused(QWidget *owner = nullptr, int readOnly = 0);
    ~TfmTegelikudPuhkused() override;
    static TfmTegelikudPuhkused *Instance;

    QCheckBox *cbNaitaPuhkusepaevi = nullptr;

    // A double click on the pay card number opens the card (the latest
    // version of the number); on any other cell the grid edits.
    bool OpenDocument(bool isNew) override;
    // How the main window opens a pay card by its number; unset, nothing
    // opens.
    static std::function<void(int palgaAkNr)> AvaPalgaKaart;

protected:
    void AddConditions(TMySQLDataSetFilter &filter) override;
};

// "Väljateenitud puhkuste korrektsioonid": days added to or taken from a
// person's earned vacation at a date, edited in the grid.
class TfmVtpKorr : public TfmTooAegListBaas
{
    Q_OBJECT
public:
    explicit TfmVtpKorr(QWidget *owner = nullptr, int readOnly = 0);
    ~TfmVtpKorr() override;
    static TfmVtpKorr *Instance;
};

// "Töölepingu peatumised": every suspension; those made by a vacation or a
// sick leave are read-only here but for their register flag. A row is
// added and changed in the form "Töölepingu peatumine".
class TfmTLPeatumised : public TfmTooAegListBaas
{
    Q_OBJECT
public:
    explicit TfmTLPeatumised(QWidget *owner = nullptr, int readOnly = 0);
    ~TfmTLPeatumised() override;
    static TfmTLPeatumised *Instance;

    bool OpenDocument(bool isNew) override;
};

// "Töölepingu peatumine": one suspension of the list, with the register
// flag "TÖR kanne tehtud" (enabled only for a kind the register knows) and
// "Tee TÖR kanne", which writes the register's notice.
class TfmTLPeatumineEdit : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmTLPeatumineEdit(QWidget *owner, TdmPuhkused &data, bool insert, int readOnly);
    ~TfmTLPeatumineEdit() override;

    TDBEditBtn *edIsik = nullptr;
    TDBEditBtn *edLiik = nullptr;
    TDBEditBtn *edAlgus = nullptr;
    TDBEditBtn *edLopp = nullptr;
    TDBEdit *edKommentaar = nullptr;
    TDBEdit *edTorKood = nullptr;
    QCheckBox *cbTorKanne = nullptr;
    QPushButton *btTeeTorKanne = nullptr;

    // The register flag and its button follow the row and its kind.
    void UpdateTorKanne();
    void cbTorKanneClick();
    void btTeeTorKanneClick();

private:
    TdmPuhkused &m_data;
    int m_observer = -1;
    std::weak_ptr<const void> m_life;
};

// The one window of each list, made when there is none; the caller shows it.
// The button of a form's field: the finder's list in choose mode when the
// finder knows the field, else the calendar.
void ValiVormiValjale(db::Field &field, db::Transaction *transaction);

TfmPuhkuseGraafikud *PuhkuseGraafikudAken(int readOnly);
TfmTegelikudPuhkused *TegelikudPuhkusedAken(int readOnly);
TfmVtpKorr *VtpKorrAken(int readOnly);
TfmTLPeatumised *TLPeatumisedAken(int readOnly);
