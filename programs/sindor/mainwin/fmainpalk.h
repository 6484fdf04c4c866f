#pragma once

#include "common/shell/programframe.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class TDBEdit;
class TfmMDIListBaas;
namespace db
{
class DataSet;
class Field;
} // namespace db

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
class TfmMainPalk : public TProgramFrame
{
    Q_OBJECT
public:
    // Needs no database connection: it is made before the sign-in.
    explicit TfmMainPalk(QWidget *owner = nullptr);
    ~TfmMainPalk() override;

    // Sindor's commands by the ids of its menu rows: the window's own and
    // those of the windows above it, which the start registers before the
    // window is made.
    static TCommandRegistry &Commands();
    using TCommand = std::function<void(TfmMainPalk &)>;

    TFrameMenu mnAlgMenu, mnFirManu;
    static void InstallDocWindowKind(TPalkDocKind kind, TPalkDocWindowKind windows);
    static void InstallDocListWindow(TPalkDocKind kind, TPalkDocListWindow window);

    // Lugeja is 1 when the user may only read the open company: every
    // payroll window and register list takes it as its read-only flag.
    // PALK_TOOYHIKUTE_IMP_SKEEM of the open company, 0 when absent.
    int ImportScheme = 0;
    // The pay period of the last work-unit import in the open company,
    // offered first by the next; 0 before one.
    int LastImportPeriod = 0;
    // The remembered as-of dates of the vacation status and average pay
    // reports; invalid until first used.
    QDate VacationStatusDate, AveragePayDate;

    // --- company and links
    // Its remembered place first, then sized to its contents within the
    // area and kept inside it, as every window of the program opens.
    void ShowMdiChild(QWidget *form) override;
    // The documents a link opens: "PALGA_AK", "PALGAORDER", "ISIKU_KAART".
    void ExecuteLink(const QString &command, const QStringList &params) override;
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
    void Firmaandmed1Click();
    void Pangad1Click();
    void Pangakontod1Click();
    void Riigiphad1Click();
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
    void CompanyOpened() override;
    void CompanyClosing() override;

private:
    QWidget *FindDocWindow(TPalkDocKind kind, int id) const;
    QWidget *OpenDocWindow(TPalkDocKind kind, int id, int version, bool refresh);
    void NotifyDocWindow(TPalkDocKind kind, int id, QObject *caller);
    void RefreshDocList(TPalkDocKind kind, int id, QObject *caller);
};

extern TfmMainPalk *fmMainPalk;
