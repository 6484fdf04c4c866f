#pragma once

#include "common/shell/mdibackground.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QLabel;
class TDBEdit;
class TMessageSenderKelTs;
class TfmMDIListBaas;
namespace db
{
class DataSet;
class Field;
} // namespace db

// One of the payroll main window's two main menus: its top-level entries in
// menu order. The entries belong to the window, so switching menus never
// deletes one.
struct TPalkMainMenu {
    QString Name; // "mnAlgMenu", "mnFirManu"
    QList<QAction *> TopItems;
};

// The document windows the payroll windows open through the main window.
enum class TPalkDocKind { IsikuKaart, PalgaArvestKaart, PalgaOrder };

// How the main window makes and recognises the windows of one document
// kind; the library of the windows installs it. Until one is installed the
// openers and notices of that kind do nothing.
struct TPalkDocWindowKind {
    // A new window for the document (id, version), not as a new document.
    std::function<QWidget *(int id, int version)> Make;
    // Whether an open window holds the id as its document or as the one it
    // keeps for the version being replaced.
    std::function<bool(QWidget &window, int id)> Holds;
    // Reloads an open window.
    std::function<void(QWidget &window)> Reload;
};

// The single list window of one document kind, installed by the library of
// the window: none while it is not open.
using TPalkDocListWindow = std::function<TfmMDIListBaas *()>;

// The main window of the payroll program: an MDI frame with the menu before
// a company is open and the full payroll menu after it. It chooses and
// closes the company, takes links from the suite's other programs and gives
// every payroll window its openers, its list refreshes and the pay period
// choice.
class TfmMainPalk : public QMainWindow
{
    Q_OBJECT
public:
    // Needs no database connection: it is made before the sign-in.
    explicit TfmMainPalk(QWidget *owner = nullptr);
    ~TfmMainPalk() override;

    TBackgroundMdiArea *MdiArea = nullptr;
    // [0] the signed-in user, [1] the open company.
    QLabel *StatusPanel[2] = {};
    void SetStatusText(int panel, const QString &text);
    QString StatusText(int panel) const;

    TPalkMainMenu mnAlgMenu, mnFirManu;
    const TPalkMainMenu *ActiveMainMenu() const { return m_activeMenu; }
    // The item of that name in either menu; raises EAppError when none.
    QAction *Item(const QString &name) const;

    // A command whose window lives in a library above this window: the
    // program's start installs it under the handler name of its menu item
    // before the window is made. A handler of the window itself comes first.
    using TCommand = std::function<void(TfmMainPalk &)>;
    static void InstallCommand(const QString &handler, TCommand command);
    static bool RunsHandler(const QString &handler);
    static void InstallDocWindowKind(TPalkDocKind kind, TPalkDocWindowKind windows);
    static void InstallDocListWindow(TPalkDocKind kind, TPalkDocListWindow window);

    // 1 when the user may only read the open company: every payroll window
    // and register list takes it as its read-only flag.
    int Lugeja = 0;
    // PALK_TOOYHIKUTE_IMP_SKEEM of the open company, 0 when absent.
    int ImportScheme = 0;
    // The pay period of the last work-unit import in the open company,
    // offered first by the next; 0 before one.
    int LastImportPeriod = 0;
    // The application title when the window was made ("Tolvar Palk").
    QString AppTitle;
    QString PendingLink;
    // The role the open company was opened in ("ADMINN" changes settings).
    QString CompanyRole;
    // The remembered as-of dates of the vacation status and average pay
    // reports; invalid until first used.
    QDate VacationStatusDate, AveragePayDate;

    // --- company and links
    bool SelectCompany(const QString &code, bool automatic);
    bool CloseAllMdiChildren();
    void ShowMdiChild(QWidget *form);
    // The idle work: a pending link, else the one company the user may open.
    void OnAppIdle();
    void OnLinkReceived(const QString &link);
    void ExecuteLink(const QString &command, const QStringList &params);
    void BringAppToFront();
    static QString GetImportSchemeCaption(int scheme);
    void RunImportScheme(int scheme);

    // --- what every payroll window uses
    QWidget *OpenIsikuKaart(int personId, int version);
    QWidget *OpenPalgaArvestKaart(int headId, int version, bool refresh);
    QWidget *OpenPalgaOrder(int headId, int version);
    // The one window that makes pay orders from pay cards (palgaorderkasud.cpp):
    // a second one with other choices is refused and the open one shown.
    void OpenTuletaPalgaOrderid(
        int personId, const QString &personName, const QString &currency, int orderHeadId, int orderNr);
    QWidget *FindPalgaArvestKaartWindow(int headId) const;
    QWidget *FindPalgaOrderWindow(int headId) const;
    void NotifyPalgaArvestKaartWindow(int headId, QObject *caller);
    void NotifyPalgaOrderWindow(int headId, QObject *caller);
    void RefreshPalgaArvestKaardid(int headId, QObject *caller);
    void RefreshPalgaOrderid(int headId, QObject *caller);
    void RefreshIsikuKaardid(int personId, QObject *caller);
    // The calendar of a payroll window's date edit, as the main data module
    // reads and writes dates.
    bool PickDateDbEdit(TDBEdit *edit);
    bool PickDateField(db::Field *field);
    bool PickDateControl(QWidget *control);

    // The pay period chosen from the company's period list: the period id
    // as text, empty on cancel (the out values are then untouched). The
    // flags say which periods are listed; both equal lists them all.
    struct TChosenPeriod {
        QString Name;
        QDate Start, End;
        bool Confirmed = false;
    };
    QString ChoosePalgaPeriood(
        const QString &initialKey, bool listUnconfirmed, bool listConfirmed, TChosenPeriod *chosen = nullptr);

    // --- commands
    void Valifirma1Click();
    void Vlju1Click();
    void mnuInfoAbout1Click();
    void Eelistused1Click();
    void Firmaandmed1Click();
    void Pangad1Click();
    void Pangakontod1Click();
    void Riigiphad1Click();
    void Uusldineksimus1Click();
    void Uusinstruktsioon1Click();
    void Krvuti1Click();
    void Hunnikusse1Click();
    void Sulgekik1Click();
    void mnuImpordiPPerAndmedClick();
    void Seaded1Click();
    void Puhkuseliigid1Click();
    void Tlepingupeatumiseliigid1Click();
    void Ttasuliigid1Click();
    void Thikud1Click();
    void Tootehikud1Click();
    void Palgapaketid1Click();
    void palgakonstandid1Click();
    void Uuspalgaperiood1Click();
    void Kinnitapalgaperiood1Click();
    void Vtapalgaperioodikinnitusmaha1Click();
    void Isikutaegkokku1Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildMenu(TPalkMainMenu &menu, const QString &name, const struct TPalkMenuItem *rows, size_t count);
    void ShowMenu(TPalkMainMenu &menu);
    void OnActiveFormChange();
    void CloseCompanyState();
    QWidget *FindDocWindow(TPalkDocKind kind, int id) const;
    QWidget *OpenDocWindow(TPalkDocKind kind, int id, int version, bool refresh);
    void NotifyDocWindow(TPalkDocKind kind, int id, QObject *caller);
    void RefreshDocList(TPalkDocKind kind, int id, QObject *caller);

    QHash<QString, QAction *> m_items;
    const TPalkMainMenu *m_activeMenu = nullptr;
    QPointer<TMessageSenderKelTs> m_messenger;
    QObject *m_hooks = nullptr;
    bool m_companyChoiceTried = false;
};

extern TfmMainPalk *fmMainPalk;
