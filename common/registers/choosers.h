#pragma once

#include <QString>

#include <functional>

namespace db
{
class Transaction;
}
class TdmTolvarMainData;

// The finder's choice lists: for every lookup kind the register list that
// this library has, opened modally over the caller's transaction,
// pre-searched with what the user typed, and freed before the choice
// returns. The finder is below the windows, so the lists reach it through
// its chooser registry; a kind whose list comes with a later library stays
// "... ei ole saadaval" until that library installs it.
namespace registers
{

// One choice in the general lists of the common database: the database is
// connected and the lists' transaction started when they were not, and both
// are left as found when the choice goes, whatever happened; closing runs
// first (it closes the datasets the choice's lists opened).
class TGeneralChoice
{
public:
    explicit TGeneralChoice(TdmTolvarMainData &dm, std::function<void()> closing = {});
    ~TGeneralChoice();
    TGeneralChoice(const TGeneralChoice &) = delete;
    TGeneralChoice &operator=(const TGeneralChoice &) = delete;
    db::Transaction &Transaction() const { return m_choice; }

private:
    TdmTolvarMainData &m_dm;
    db::Transaction &m_choice;
    std::function<void()> m_closing;
    bool m_connected = false;
    bool m_started = false;
};

// Installs the lists of every kind and the finder's named lists.
void InstallChoosers();

// The read-only level of the open company that "company mode" lists are
// opened with, as the main window holds it: the main window gives its
// source (none: 0); a reader's lists show no add, change or delete buttons.
void SetCompanyReadOnlySource(std::function<int()> source);
int CompanyReadOnly();

// Choosers that windows call by name as well as through their kinds. The
// chosen key as text, empty when cancelled; name (when given) receives the
// chosen name.
QString ChooseKonto(const QString &text, db::Transaction *transaction, QString *name = nullptr);
// An account of the central chart: its KONTO_NR, empty when cancelled.
QString ChooseYldKonto(const QString &text, const QString &chart);
QString ChooseDokTyyp(db::Transaction *transaction);
// An import definition, of the bank-statement imports or of the others: its
// IMP_DEF_ID, 0 when cancelled.
int ChooseImpDef(bool bankStatement, const QString &text);
// A chart-of-accounts kind of the common database: its KPLAAN_ID, empty when
// cancelled.
QString ChooseKontoplaan(const QString &text, QString *name = nullptr);

} // namespace registers
