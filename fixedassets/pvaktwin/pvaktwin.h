#pragma once

// The windows of one asset act, one per act kind, over the act module: the
// head of the act above, its rows on two pages below (the grid of every
// component and the fields of the current one), and the commands to add a
// component, open the asset card and, on an acquisition, copy the act into
// a new one.

#include "common/shell/mdibaasl.h"

#include <QDate>
#include <QString>
#include <functional>
#include <map>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class TDBCheckBox;
class TDBEdit;
class TDBText;
class TDBValComboBox;
class TdmPohiVaraKaart;
class TdmPvAkt;
namespace db
{
class DataSet;
class Field;
}

namespace pvaktwin
{
// What the act windows and the act list ask of the program's main window,
// which sits above them: it sets these once at its start.
struct TServices {
    // Opens the asset card, turned to the component when one is given.
    std::function<void(int pvId, int kompId)> OpenCard;
    // Opens or brings forward the act window of the dataset's current row.
    std::function<void(db::DataSet &row)> OpenAct;
    // Shows a child window in the main window's area.
    std::function<void(QWidget *window)> ShowChild;
};
TServices &Services();
} // namespace pvaktwin

// The window of one act of any kind. The window makes its act module once
// (a revaluation's own module for kind 2), opens the act or starts a new
// one, and follows the module's record states: change, save, cancel,
// delete and restore are the base's. What a kind may change differs;
// each kind's window says so in MakeReadOnly.
class TfmPvAktBaas : public TfmMDIBaasL
{
    Q_OBJECT
public:
    // aktiId -1 with isNew starts a new act of the kind: the transaction
    // kind's code and name, the asset class and the day go into its head
    // when given; with a card the act is for the card's asset.
    TfmPvAktBaas(QWidget *owner, int aktiId, bool isNew, int aktiLiik, const QString &tehLiikKood,
        const QString &tehLiikNimi, TdmPohiVaraKaart *kaart, const QDate &kuup, const QString &pvkKood);
    ~TfmPvAktBaas() override;

    int AktiID = -1;
    int AktiLiik = 0;
    QString TehLiikKood;
    QString TehLiikNimi;
    QString PvkKood;
    QDate Kuup;
    TdmPohiVaraKaart *Kaart = nullptr;
    // A reader sees the act and changes nothing.
    bool ReadOnlyMode = false;

    TdmPvAkt *Akt() const;

    // --- controls
    QWidget *panHead = nullptr;
    // The edits of the head and of the current row, by field name.
    std::map<QString, TDBEdit *> HeadEdits;
    std::map<QString, TDBEdit *> RowEdits;
    std::map<QString, QLabel *> RowLabels;
    std::map<QString, TDBText *> Markers;
    TDBCheckBox *dbcbRES_KULU_SISEST = nullptr;
    TDBCheckBox *dbcbPV_ARVELE_MAHA = nullptr;
    TDBValComboBox *dbcbHINDAMISE_MEETOD = nullptr;
    QTabWidget *pcRead = nullptr;
    QWidget *tsKomponendid = nullptr;
    QWidget *tsKomponent = nullptr;
    QTableView *dgPohiVaraKomp = nullptr;
    QWidget *dbnRida = nullptr;
    QWidget *dbnLisaKustutaRida = nullptr;
    QWidget *dbnEditPostRida = nullptr;
    QWidget *dbnRefreshRida = nullptr;
    QPushButton *btLisaRida = nullptr;
    QPushButton *btKustutaRida = nullptr;
    QPushButton *btMuudaRida = nullptr;
    QPushButton *btKinnitaRida = nullptr;
    QPushButton *btJataRida = nullptr;
    QPushButton *btVarskendaRida = nullptr;
    QPushButton *btAvaPvKaart = nullptr;

    // --- the record-editor window
    void CreateDataModule() override;
    bool OpenData(bool newRecord) override;
    bool DeleteRecord(bool restore) override;
    void UpdateButtons() override;

    // The kind's resource edits editable (a resource-based asset) or not.
    virtual void SetResursiReadOnly(bool resursiPohine);
    // A row for the dataset's current component: every row field takes the
    // dataset's field of the same name (and its "_A" twin, when the rows
    // have one); posted when asked.
    bool LisaKomponendiRida(db::DataSet &komponendid, bool post);
    // The component as a new row, with its values on the act's day, as
    // the user's choice of it adds it; false when it is not on the
    // register that day.
    bool LisaKomponent(int kompId);
    bool ShowsAkt(int aktiId) const;
    void UpdateCaption();
    void SetEditReadOnly(TDBEdit *edit, bool readOnly);

public slots:
    // Stands on the row and shows its fields, when the rows are browsing.
    void ShowActRow(int rowId);

protected:
    // The derived window's constructor ends with this: the act opens and a
    // new act takes what it was started with.
    void Valmis();
    // Which edits the kind keeps read-only.
    virtual void MakeReadOnly() = 0;
    // The current row changed.
    virtual void RowChanged();
    void HeadChanged();
    QString headText(const char *field) const;
    int headInt(const char *field) const;
    // The finder's list for the field of the edit; nothing is written into
    // a read-only one.
    void LookupButton(TDBEdit *edit);
    // The caption of the window as it was built.
    QString FBaseCaption;

private:
    void buildHead();
    void buildRows();
    void buildRowButtons(QWidget *parent);
    void addRow();
    void deleteRow();
    bool isEditing() const;
    TDBEdit *headEdit(const char *field, bool button);
    TDBEdit *rowEdit(const char *field, bool button);

    QWidget *m_body = nullptr;
    int m_headObserver = -1;
    int m_rowObserver = -1;
};

// "Põhivara arvelevõtu akt": takes new components onto the register, of a
// new asset or of the card's. Saving a new act opens its asset card.
class TfmPvAktSoetus : public TfmPvAktBaas
{
    Q_OBJECT
public:
    TfmPvAktSoetus(QWidget *owner, int aktiId, bool isNew, int aktiLiik, const QString &tehLiikKood,
        const QString &tehLiikNimi, TdmPohiVaraKaart *kaart, const QDate &kuup, const QString &pvkKood);

    QAction *mnuUusKoopia = nullptr;

    void SetRecordState(int state, bool save) override;
    void UpdateButtons() override;
    void SetResursiReadOnly(bool resursiPohine) override;
    // A new acquisition window describing a new asset with the same
    // components and values, for the user to save there.
    TfmPvAktSoetus *UusKoopia();

protected:
    void MakeReadOnly() override;
    void RowChanged() override;
};

// "Põhivara ümberhindamise akt": new values of components from its day.
class TfmPvAktYmberHindlus : public TfmPvAktBaas
{
    Q_OBJECT
public:
    TfmPvAktYmberHindlus(QWidget *owner, int aktiId, bool isNew, int aktiLiik, const QString &tehLiikKood,
        const QString &tehLiikNimi, TdmPohiVaraKaart *kaart, const QDate &kuup, const QString &pvkKood);

    void SetResursiReadOnly(bool resursiPohine) override;

protected:
    void MakeReadOnly() override;
};

// "Põhivara arvelt mahavõtmise akt": components, or the whole asset, off
// the register.
class TfmPvAktMahaKandm : public TfmPvAktBaas
{
    Q_OBJECT
public:
    TfmPvAktMahaKandm(QWidget *owner, int aktiId, bool isNew, int aktiLiik, const QString &tehLiikKood,
        const QString &tehLiikNimi, TdmPohiVaraKaart *kaart, const QDate &kuup, const QString &pvkKood);

protected:
    void MakeReadOnly() override;
};

// "Põhivara amortisatsiooni akt": depreciation amounts of components.
class TfmPvAktAmort : public TfmPvAktBaas
{
    Q_OBJECT
public:
    TfmPvAktAmort(QWidget *owner, int aktiId, bool isNew, int aktiLiik, const QString &tehLiikKood,
        const QString &tehLiikNimi, TdmPohiVaraKaart *kaart, const QDate &kuup, const QString &pvkKood);

    void SetResursiReadOnly(bool resursiPohine) override;

protected:
    void MakeReadOnly() override;
};

namespace pvaktwin
{
// The window of the act kind (1 to 4), or none for another kind.
TfmPvAktBaas *MakeActWindow(int aktiLiik, int aktiId, bool isNew, const QString &tehLiikKood = QString(),
    const QString &tehLiikNimi = QString(), TdmPohiVaraKaart *kaart = nullptr, const QDate &kuup = QDate(),
    const QString &pvkKood = QString());

// The transaction kind a new act of the kind gets: the card's, else the
// program's default, else the one the user chooses among the kind's
// (false: none chosen). pvkKood is its screen form.
bool ValiTehLiik(int aktiLiik, TdmPohiVaraKaart *kaart, QString &kood, QString &nimi, QString &pvkKood);
} // namespace pvaktwin
