/*
 * Imports performed work units from a roster text file into one pay period, in a database
 * transaction of its own. Import drives a run: BeginImport asks for the period and the file and
 * only then starts trImport, the derived ReadAndWrite does the work, and EndImport commits or
 * rolls back by its result. TdmPalkImport1 goes through the file twice, first to check the rows
 * and resolve persons and work units, then to replace the rows of earlier imports. Lookups and
 * inserts run on trImport, so they belong between BeginImport and EndImport.
 */
#include "payroll/paydata/palkimport.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/dbcore/rates.h"
#include "common/exchange/textimport.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "payroll/paydata/toopalkfirma.h"

#include <QVector>
#include <cmath>

namespace
{

// The payroll module's name, which is also its subfolder of the company's
// documents.
const QString kModuleName = QStringLiteral("Palk");

// Times of the roster are hours and minutes; two sums that differ by less
// than this are the same time.
constexpr double kMillisecond = 1.0 / 86400000.0;

} // namespace

// The statements take trImport's address, so it has to stay declared before them in the class:
// members are built in declaration order and destroyed in reverse.
TdmPalkImportBaas::TdmPalkImportBaas(TdmTooPalkFirma &palk, QObject *owner)
    : QObject(owner)
    , trImport(&palk.Main().dbFirma)
    , sqlLisaTehtudTooYhik(&trImport)
    , sqlExtIsikuKaardiVaste(&trImport)
    , sqlExtTooYhikuVaste(&trImport)
    , m_palk(&palk)
{
    // With no-wait, a row locked by another transaction fails the statement at once instead of
    // keeping the user waiting.
    trImport.Params = db::ReadCommittedNoWait();
    sqlLisaTehtudTooYhik.setSQL(QStringLiteral(
        "insert into TEHTUD_TOOYHIKUID (TOO_YHIK_KOOD, I_K_ID, TTY_KOGUS, TTY_SELGITUS, P_PER_ID, "
        "OBJKL_KOOD, "
        "PROJEKT_ID, LEPING_ID, IMP_SESS_ID, P_PER_ALGUS_ERI, P_PER_LOPP_ERI) values (:TOO_YHIK_KOOD, "
        ":I_K_ID, "
        ":TTY_KOGUS, :TTY_SELGITUS, :P_PER_ID, :OBJKL_KOOD, :PROJEKT_ID, :LEPING_ID, :IMP_SESS_ID, "
        ":P_PER_ALGUS_ERI, :P_PER_LOPP_ERI)"));
    sqlExtIsikuKaardiVaste.setSQL(
        QStringLiteral("SELECT I_K_ID FROM ISIKU_KAARDID WHERE STATE = 0 AND EXT_I_K_ID = :EXT_I_K_ID"));
    sqlExtTooYhikuVaste.setSQL(QStringLiteral("SELECT TOO_YHIK_KOOD, TOO_YHIK_KOOD_RP FROM TOO_YHIKUD WHERE "
                                              "EXT_TOO_YHIK_KOOD = :EXT_TOO_YHIK_KOOD"));
    odImportTxt.mode = ui::FileRequest::Open;
    odImportTxt.filter = QStringLiteral("*.txt;*.csv|*.txt;*.csv|*.*|*.*");
}

TdmPalkImportBaas::~TdmPalkImportBaas()
{
    // Covers an object destroyed while a run is still open.
    if (trImport.Active()) trImport.Rollback();
}

bool TdmPalkImportBaas::Import()
{
    // Period and file are chosen outside the try block, since a cancel there has started no
    // transaction and leaves nothing to undo.
    if (!BeginImport()) return false;
    bool result = false;
    try {
        TMyHourGlass wait;
        result = ReadAndWrite();
    } catch (...) {
        EndImport(false);
        throw;
    }
    EndImport(result);
    return result;
}

bool TdmPalkImportBaas::BeginImport()
{
    // Refuses a second run while one is open. The marker is raised last, after the transaction has
    // started, so a cancelled dialog leaves Running() false.
    if (Running()) return false;
    m_period = TPalkImportPeriood();
    m_runMarker = 0;
    int daily = 0;
    m_palk->Main().Params->GetParamInt(QStringLiteral("PALK_TOOYHIKUTE_IMP_PAEVAKAUPA"), daily, 0);
    // Any positive setting gives one row per day, otherwise a month's sum per kind. Read once, so
    // all rows of a run follow the same choice.
    m_daily = daily > 0;
    m_changed = false;
    if (!ChoosePeriodAndFile()) return false;
    trImport.StartTransaction();
    // Goes into IMP_SESS_ID of the inserted rows. It is 1 in every run, which is how
    // DeleteEarlierImport finds the rows of previous runs.
    m_runMarker = 1;
    return true;
}

void TdmPalkImportBaas::EndImport(bool success)
{
    if (trImport.Active()) {
        if (success) {
            // Committed before the notification, so a listener reading through another transaction
            // finds the new rows.
            trImport.Commit();
            if (m_changed) NotifyChanged();
        } else {
            trImport.Rollback();
        }
    }
    m_runMarker = 0;
    // Cards may be changed before the next run, so the mapping is not carried over.
    m_persons.clear();
}

bool TdmPalkImportBaas::ChoosePeriodAndFile()
{
    // The order matters: the derived ChooseFile shows the name of the period just chosen.
    return ChoosePeriod() && ChooseFile();
}

bool TdmPalkImportBaas::ChoosePeriod()
{
    TPalkImportPeriood chosen;
    if (!PeriodChooser || !PeriodChooser(chosen) || chosen.Id <= 0) return false;
    m_period = chosen;
    return true;
}

bool TdmPalkImportBaas::ChooseFile()
{
    odImportTxt.caption = m_dialogTitle;
    odImportTxt.folder = m_palk->Main().GetCompanyDocSubDir(kModuleName, false, false, false);
    const ui::FileChoice choice = ui::chooseFile(odImportTxt);
    if (!choice.accepted || choice.files.isEmpty()) return false;
    m_fileName = choice.files.first();
    return true;
}

// Ids are trimmed first, so padded cells share one cache entry. Hits alone are cached; an id
// without a card is queried again at each call. A blank id gives 0 without a query.
int TdmPalkImportBaas::FindPerson(const QString &extId)
{
    const QString id = extId.trimmed();
    if (id.isEmpty()) return 0;
    const auto cached = m_persons.constFind(id);
    if (cached != m_persons.constEnd()) return *cached;
    sqlExtIsikuKaardiVaste.ParamByName(QStringLiteral("EXT_I_K_ID")).setAsString(id);
    sqlExtIsikuKaardiVaste.ExecQuery();
    const int person = sqlExtIsikuKaardiVaste.Eof() || sqlExtIsikuKaardiVaste.IsNull(0)
        ? 0
        : sqlExtIsikuKaardiVaste.AsInteger(0);
    sqlExtIsikuKaardiVaste.Close();
    if (person != 0) m_persons.insert(id, person);
    return person;
}

// Leaves unit and holidayUnit untouched when the code is unknown. A NULL holiday unit comes back
// as an empty string.
bool TdmPalkImportBaas::FindWorkUnit(const QString &extCode, QString &unit, QString &holidayUnit)
{
    sqlExtTooYhikuVaste.ParamByName(QStringLiteral("EXT_TOO_YHIK_KOOD")).setAsString(extCode);
    sqlExtTooYhikuVaste.ExecQuery();
    const bool found = !sqlExtTooYhikuVaste.Eof();
    if (found) {
        unit = sqlExtTooYhikuVaste.AsString(0).trimmed();
        holidayUnit = sqlExtTooYhikuVaste.IsNull(1) ? QString() : sqlExtTooYhikuVaste.AsString(1).trimmed();
    }
    sqlExtTooYhikuVaste.Close();
    return found;
}

// Has to run before the first AddRow: new rows carry the same marker and would be deleted too. The
// period's rows with another IMP_SESS_ID stay.
bool TdmPalkImportBaas::DeleteEarlierImport()
{
    db::SqlStatement sql(&trImport);
    sql.setSQL(QStringLiteral("DELETE FROM TEHTUD_TOOYHIKUID WHERE P_PER_ID = %1 AND IMP_SESS_ID = %2")
                   .arg(m_period.Id)
                   .arg(m_runMarker));
    sql.ExecQuery();
    const bool deleted = sql.RowsAffected() > 0;
    if (deleted) m_changed = true;
    return deleted;
}

// The end day comes before the start day in the parameters. Zero, empty and invalid optional
// arguments are stored as NULL.
void TdmPalkImportBaas::AddRow(const QString &unit, int person, int contract, int project,
    const QString &object, const QDate &endDay, const QDate &startDay, const QString &explanation,
    double quantity)
{
    db::Params &params = sqlLisaTehtudTooYhik.params();
    // The statement is reused for each row; without clearing, a project or date of the previous
    // row would slip into one that has none.
    for (const QString &name :
        { QStringLiteral("TOO_YHIK_KOOD"), QStringLiteral("I_K_ID"), QStringLiteral("TTY_KOGUS"),
            QStringLiteral("TTY_SELGITUS"), QStringLiteral("P_PER_ID"), QStringLiteral("OBJKL_KOOD"),
            QStringLiteral("PROJEKT_ID"), QStringLiteral("LEPING_ID"), QStringLiteral("IMP_SESS_ID"),
            QStringLiteral("P_PER_ALGUS_ERI"), QStringLiteral("P_PER_LOPP_ERI") })
        params.ParamByName(name).Clear();
    params.ParamByName(QStringLiteral("P_PER_ID")).setAsInteger(m_period.Id);
    params.ParamByName(QStringLiteral("IMP_SESS_ID")).setAsInteger(m_runMarker);
    params.ParamByName(QStringLiteral("TOO_YHIK_KOOD")).setAsString(unit);
    params.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(person);
    params.ParamByName(QStringLiteral("TTY_KOGUS")).setAsFloat(quantity);
    if (!explanation.isEmpty()) params.ParamByName(QStringLiteral("TTY_SELGITUS")).setAsString(explanation);
    if (!object.isEmpty()) params.ParamByName(QStringLiteral("OBJKL_KOOD")).setAsString(object);
    if (project != 0) params.ParamByName(QStringLiteral("PROJEKT_ID")).setAsInteger(project);
    if (contract != 0) params.ParamByName(QStringLiteral("LEPING_ID")).setAsInteger(contract);
    if (startDay.isValid()) params.ParamByName(QStringLiteral("P_PER_ALGUS_ERI")).setAsDate(startDay);
    if (endDay.isValid()) params.ParamByName(QStringLiteral("P_PER_LOPP_ERI")).setAsDate(endDay);
    sqlLisaTehtudTooYhik.ExecQuery();
    m_changed = true;
}

void TdmPalkImportBaas::NotifyChanged()
{
    if (OnChanged) OnChanged();
}

// --- the roster file

namespace
{

// Hours of a sum of times: whole days and hours and the minutes, the
// seconds dropped as the roster never has them.
double RosterHours(double days)
{
    // Rounded to whole seconds before the cut to minutes, as a sum of binary fractions can fall
    // just below a minute and would lose it. Three times 7:30 is 0.9375 days or 81000 seconds: 22
    // hours and 1800 / 60 = 30 minutes, so 22.5.
    const qint64 seconds = qint64(std::llround(days * 86400.0));
    return double(seconds / 3600) + double(seconds % 3600 / 60) / 60.0;
}

} // namespace

TdmPalkImport1::TdmPalkImport1(TdmTooPalkFirma &palk, QObject *owner)
    : TdmPalkImportBaas(palk, owner)
    , tiImportija(std::make_unique<TEHTextFileImp>(this))
{
    tiImportija->Name = QStringLiteral("tiImportija");
    tiImportija->LTrue = QStringLiteral("+");
    // A roster edited by hand ends with empty lines, which are nobody.
    tiImportija->SkipEmptyRows = true;
}

// Defined here, where TEHTextFileImp is a complete type; the header only declares it, and
// unique_ptr could not delete it there.
TdmPalkImport1::~TdmPalkImport1() = default;

// A kind's position here is the index k of the columns, sums and units in ReadAndWrite. The same
// strings are searched in the headings and in EXT_TOO_YHIK_KOOD.
const QStringList &TdmPalkImport1::Kinds()
{
    static const QStringList kinds = { QStringLiteral("BLH"), QStringLiteral("NightDuty"),
        QStringLiteral("STBY"), QStringLiteral("RES") };
    return kinds;
}

bool TdmPalkImport1::ChooseFile()
{
    // Built before the base method runs, which uses it as the dialog's caption.
    m_dialogTitle = _(QStringLiteral("Tööühikute import")) + QStringLiteral(": ") + Periood().Name;
    if (!TdmPalkImportBaas::ChooseFile()) return false;
    tiImportija->SetFieldSeparator(QLatin1Char(';'));
    tiImportija->SetFileName(m_fileName);
    return tiImportija->ExecuteSetupDialog(m_dialogTitle);
}

bool TdmPalkImport1::ReadAndWrite()
{
    TEHTextFileImp &imp = *tiImportija;
    // Deactivates the importer on every way out, exceptions included.
    struct Closer {
        TEHTextFileImp &imp;
        ~Closer()
        {
            if (imp.GetIsActive()) imp.SetIsActive(false);
        }
    } closer { imp };
    imp.SetIsActive(true);

    const QStringList &kinds = Kinds();
    const int nKinds = int(kinds.size());
    // Columns follow the calendar month of the period's start, whatever its day. A start in April
    // needs 30 days times 4 kinds, 120 day columns, and a missing one ends the import.
    const QDate first(Periood().Start.year(), Periood().Start.month(), 1);
    const int days = first.daysInMonth();
    const auto needed = [&imp](const QString &name) {
        const int index = imp.FindColIndex(name);
        if (index < 0) throw EAppError(_(QStringLiteral("Failis puudub veerg '%1'")).arg(name));
        return index;
    };
    const int colId = needed(QStringLiteral("3LC"));
    // Optional: without this column the messages show the id alone.
    const int colName = imp.FindColIndex(QStringLiteral("Employee"));
    // [day][kind] and [kind]
    QVector<QVector<int>> dayCols(days, QVector<int>(nKinds));
    QVector<int> totalCols(nKinds);
    QVector<bool> holiday(days);
    for (int d = 0; d < days; ++d) {
        for (int k = 0; k < nKinds; ++k)
            dayCols[d][k] = needed(QString::number(d + 1) + QLatin1Char('-') + kinds.at(k));
        holiday[d] = Palk().Main().Rates->IsHoliday(first.addDays(d));
    }
    // Totals are optional too; a kind without one is not compared.
    for (int k = 0; k < nKinds; ++k)
        totalCols[k] = imp.FindColIndex(QStringLiteral("Total-") + kinds.at(k));

    // The check pass reads every cell, so a cell that is no time stops the
    // import before anything is written.
    struct Unit {
        // One kind's state across all rows: the codes found, and which problems were already
        // reported, so a missing unit is named once and not for each person.
        bool looked = false, found = false, missingReported = false, holidayReported = false;
        QString code, holidayCode;
    };
    QVector<Unit> units(nKinds);
    QString errors;
    for (bool got = imp.FirstRow(); got; got = imp.NextRow()) {
        const QString extId = imp.GetColText(colId).trimmed();
        const int person = FindPerson(extId);
        QStringList differing;
        for (int k = 0; k < nKinds; ++k) {
            double holidaySum = 0, sum = 0;
            for (int d = 0; d < days; ++d) {
                const double t = imp.GetColTime(dayCols[d][k]);
                sum += t;
                if (holiday[d]) holidaySum += t;
            }
            // Times are fractions of a day. Rounding in the sum stays far below the tolerance,
            // while a real difference of one minute, about 0.0007, lies far above it.
            if (totalCols[k] >= 0 && std::abs(imp.GetColTime(totalCols[k]) - sum) >= kMillisecond)
                differing << kinds.at(k);
            Unit &unit = units[k];
            // The unit is looked up once somebody has time of the kind, so a kind nobody worked
            // needs no match.
            if ((sum != 0 && !unit.missingReported) || (holidaySum != 0 && !unit.holidayReported)) {
                if (!unit.missingReported && !unit.looked) {
                    unit.looked = true;
                    unit.found = FindWorkUnit(kinds.at(k), unit.code, unit.holidayCode);
                }
                if (!unit.found && !unit.missingReported) {
                    unit.missingReported = true;
                    errors += QStringLiteral("\r\n* ") + kinds.at(k)
                        + QStringLiteral(": ei leia tööühiku vastet");
                }
                // A holiday code is required only when time falls on a holiday. An unknown unit
                // then gets both messages, as its holiday code is empty as well.
                if (holidaySum != 0 && !unit.holidayReported && unit.holidayCode.isEmpty()) {
                    unit.holidayReported = true;
                    errors += QStringLiteral("\r\n* ") + kinds.at(k)
                        + QStringLiteral(": ei leia riigipüha tööühiku vastet");
                }
            }
        }
        if (person == 0 || !differing.isEmpty()) {
            errors += QStringLiteral("\r\n* ") + extId;
            if (colName >= 0) errors += QStringLiteral(", ") + imp.GetColText(colName).trimmed();
            if (person == 0) errors += QStringLiteral(": ei leia isiku vastet");
            if (!differing.isEmpty())
                errors += QStringLiteral(": kokku-summa ei klapi (") + differing.join(QStringLiteral(", "))
                    + QLatin1Char(')');
        }
    }
    // All problems are gathered into one message. Nothing has been deleted or inserted yet.
    if (!errors.isEmpty()) {
        ui::messageBox(ui::mtWarning, m_dialogTitle,
            _(QStringLiteral("Tekkisid vead")) + QLatin1Char(':') + errors, ui::mbOK);
        return false;
    }

    // A deletion alone counts as a change: a file without any hours still removes the earlier rows
    // and is committed.
    bool written = DeleteEarlierImport();
    for (bool got = imp.FirstRow(); got; got = imp.NextRow()) {
        // Answered from the cache, since the check pass found a card for each row.
        const int person = FindPerson(imp.GetColText(colId));
        QVector<double> holidaySums(nKinds), sums(nKinds);
        for (int d = 0; d < days; ++d) {
            const QDate day = first.addDays(d);
            for (int k = 0; k < nKinds; ++k) {
                const double t = imp.GetColTime(dayCols[d][k]);
                if (t == 0) continue;
                if (Daily()) {
                    // Holiday time goes in twice: 8:00 is a third of a day, so 8 hours under the
                    // holiday code and 8 more under the ordinary one.
                    if (holiday[d]) {
                        AddRow(units[k].holidayCode, person, 0, 0, QString(), day, day, QString(), t * 24);
                    }
                    AddRow(units[k].code, person, 0, 0, QString(), day, day, QString(), t * 24);
                    written = true;
                } else {
                    if (holiday[d]) holidaySums[k] += t;
                    sums[k] += t;
                }
            }
        }
        if (Daily()) continue;
        for (int k = 0; k < nKinds; ++k) {
            // Converted after summing, so seconds are dropped once per month and not per day. A
            // sum below one minute becomes 0 and gets no row.
            const double hours = RosterHours(sums[k]);
            const double holidayHours = RosterHours(holidaySums[k]);
            if (hours != 0) {
                AddRow(units[k].code, person, 0, 0, QString(), QDate(), QDate(), QString(), hours);
                written = true;
            }
            if (holidayHours != 0) {
                AddRow(
                    units[k].holidayCode, person, 0, 0, QString(), QDate(), QDate(), QString(), holidayHours);
                written = true;
            }
        }
    }
    return written;
}
