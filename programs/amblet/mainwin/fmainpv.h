#pragma once

#include "common/shell/programframe.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TdmPohiVaraKaart;
namespace db
{
class DataSet;
}

// The main window of the fixed-asset program: an MDI frame with the start
// menu before a company is open and the company menu while one is; it
// chooses and closes the company, paints its background, takes links from
// the suite's other programs and opens the asset cards and acts for the
// windows of the program.
//
// Every command of the company menu is in its place from the start. A
// command whose window lives in a library above this one runs only once
// the start registered it (Commands); until then it stays disabled.
// Status panel [2] stays empty.
class TfmMainPV : public TProgramFrame
{
    Q_OBJECT
public:
    // Needs no database connection: it is made before the sign-in.
    explicit TfmMainPV(QWidget *owner = nullptr);
    ~TfmMainPV() override;

    // Amblet's commands by the ids of its menu rows.
    static TCommandRegistry &Commands();

    TFrameMenu mnAlgMenu, mnFirManu;

    // The act windows of each act kind (1 acquisition, 2 revaluation,
    // 3 write-off, 4 depreciation) and the asset card: their libraries
    // install the makers. A made window carries the property "pvAktHeadId"
    // (an act window) or "pvId" (a card), by which the opener finds it
    // again; it may have the slots ShowActRow(int) and ShowComponent(int),
    // which the openers call with a row or component to turn to, and
    // ReloadAfterAct(int, int) (a card), called after an act of its asset
    // changed. readOnly is the company's reader flag.
    using TActWindowMaker = std::function<QWidget *(int headId, int kind, bool readOnly)>;
    static void InstallActWindow(int kind, TActWindowMaker maker);
    using TCardWindowMaker = std::function<QWidget *(int pvId, bool readOnly)>;
    static void InstallCardWindow(TCardWindowMaker maker);

    // The single list windows above this one keep themselves here; each
    // clears its reference when it goes. Re-running their search and
    // refreshing a row is theirs: they install what the notifications call.
    struct TListHooks {
        // Whether the list's dataset is open.
        std::function<bool()> IsOpen;
        // Re-runs the search keeping the current key.
        std::function<void()> Rerun;
        // Re-reads the row of the key; false when the list does not hold it.
        std::function<bool(int key)> RefreshRow;
    };
    static void InstallAssetListHooks(TListHooks hooks);
    static void InstallActListHooks(TListHooks hooks);

    // Set while the asset import runs: the change notifications wait.
    bool ImportKaimas = false;

    // A link's command, in capitals, and its name=value lines, shown in a
    // box: no link opens a window in this program.
    void ExecuteLink(const QString &command, const QStringList &lines) override;

    // --- services of the program's windows
    QWidget *LeiaPvKaart(int pvId) const;
    void AvaPvKaart(int pvId, int pvKompId);
    void AvaPvKaartDataSetist(db::DataSet &dataSet);
    QWidget *LeiaPvAkt(int headId) const;
    void AvaPvAkt(int headId, int kind, int rowId);
    void AvaPvAktDataSetist(db::DataSet &dataSet);
    void UuendaPvList();
    void PvMuudetud(int pvId, bool deleted);
    void UuendaAktiList();
    void AktMuudetud(int headId, int kind, bool deletedOrRestored, int pvId);
    bool PickDateControl(QWidget *edit);
    // A new act of the kind (1 acquisition, 2 revaluation, 3 write-off,
    // 4 depreciation), for the card's asset or, without a card, a new
    // acquisition. From a card the user names the day and the components
    // first, and may have their depreciation brought up to that day; the
    // act's window, shown, or none when the user gave up.
    QWidget *UusAkt(int aktiLiik, TdmPohiVaraKaart *kaart);

    // --- commands
    void Seaded1Click();
    void Firmaandmed1Click();
    void Pangad1Click();
    void Pangakontod1Click();
    void mnuPerioodideLukustamineClick();
    void Amordiphimtted1Click();
    void Phivaragrupid1Click();
    void Otsi1Click();
    void PhivaradeimportTXTfailist1Click();
    // The reports and the resource windows.
    void Phivaradenimekiri1Click();
    void Phivaradeamortisatsioonperioodil1Click();
    void Phivararessursihikud1Click();
    void Phivararessursikasutused1Click();
    // The depreciation run (pvamortmenu.cpp).
    void mnuArvutaAmortClick();
    bool SulgeAmordiAknad();

protected:
    void CompanyOpened() override;

private:
    QWidget *FindChildWindow(const char *property, int value) const;
};

extern TfmMainPV *fmMainPV;
