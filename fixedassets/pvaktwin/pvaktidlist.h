#pragma once

// The act list "Põhivara aktid": the acts of every kind, found by day, id,
// asset and kind, opened in their kind's window and posted one at a time or
// all listed ones in a row. One list at a time; its conditions stay with
// the asset data module's act dataset, so a list opened again shows them.
// And the new-act dialog, which asks the day and the components of a new
// act for its caller.

#include "common/shell/mdilistbaas.h"

#include <QDate>
#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class TEditBtn;

class TfmPvAktidList : public TfmMDIListBaas
{
    Q_OBJECT
public:
    explicit TfmPvAktidList(QWidget *owner = nullptr);
    ~TfmPvAktidList() override;

    // The one list window while it exists.
    static TfmPvAktidList *Instance;

    QLineEdit *edDOK_KUUP = nullptr;
    QLineEdit *edID = nullptr;
    TEditBtn *edPV_ID = nullptr;
    QComboBox *dblPV_AKTI_LIIK = nullptr;
    QCheckBox *cbAinultKehtivad = nullptr;
    QCheckBox *cbVajaKonteerida = nullptr;
    QPushButton *btKonteeri = nullptr;
    QPushButton *btKonteeriKoik = nullptr;
    QAction *Avaphivarakaart1 = nullptr;

    bool ApplyFilter() override;
    bool OpenDocument(bool isNew) override;
    void UpdateButtons(db::DataSetState state) override;

    // "Vaja konteerida" only while "Ainult kehtivad" is ticked.
    void cbAinultKehtivadClick();
    // Posts the current act, or every listed act from the first; true when
    // at least one was posted.
    bool btKonteeriClick(bool koik);
    void Avaphivarakaart1Click();

    // What the main window's notifications call: re-run keeping the
    // current act, and re-read one act's row (false when not listed).
    void Rerun();
    bool RefreshAct(int aktiId);

private:
    void titleColumns();
    int m_observer = -1;
    std::weak_ptr<const void> m_listLife;
};

// "Uus akt: ...": the day of a new act and the components it is for, ticked
// by the caller; OK only with a day and a ticked component.
class TdlgPvUusAkt : public QDialog
{
    Q_OBJECT
public:
    explicit TdlgPvUusAkt(QWidget *owner = nullptr);

    // The accepted day; invalid until OK took one.
    QDate AktiKuup;

    TEditBtn *edKuup = nullptr;
    QListWidget *lbKomponendid = nullptr;
    QCheckBox *cbArvutaAmordid = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    QMenu *popKomponendid = nullptr;

    void AddKomponent(const QString &text, bool ticked);
    bool Ticked(int line) const;

    void btOkClick();
    void edKuupBtnClick();
    void Valikik1Click();
    void Eemaldakik1Click();
    void Valikvastupidiseks1Click();
};

namespace pvaktwin
{
// The main window's "Otsi / ava akt": the one list, made when there is
// none, shown in front.
TfmPvAktidList *ShowActList();
} // namespace pvaktwin
