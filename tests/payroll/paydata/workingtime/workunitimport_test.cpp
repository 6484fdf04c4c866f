// The roster import of performed work units on a company database: the
// hours summed per kind or written per day, the holiday variant, a second
// import replacing the first, the gathered errors that write nothing, and a
// malformed cell that names its line and column and leaves the books as
// they were; the person's working-time report, computed over its range;
// and the contract suspensions and base pay that vacation
// and average pay are computed from.

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "payroll/paydata/alustasud.h"
#include "payroll/paydata/palkimport.h"
#include "payroll/paydata/toograafikud.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/tooaegaruanded/isikutooaeg.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <memory>

namespace workunitimporttest
{
namespace
{

// The month of the imports. The SQL texts below repeat these dates and the period's id as
// literals, so a change here has to be made there as well.
const QDate Start(2037, 3, 1);
const QDate End(2037, 3, 31);
// Also entered into PYHAD by makeCompanies; cells of day 5 are therefore holiday work.
const QDate Holiday(2037, 3, 5);
constexpr int Period = 93701;

// The cells are keyed by the column's header. A column without an entry is written as an empty
// cell, so a test names just the cells it needs.
struct RosterRow {
    QString id;
    QString name;
    QMap<QString, QString> cells; // "6-BLH" -> "8:00", "Total-BLH" -> "15:30"
};

// The people, units and suspensions are laid down once by makeCompanies and shared by the tests;
// what an import writes is cleared in SetUp. A test usually builds a file with roster(), runs it
// with import() and compares imported() and typedRows(), which split the same table into imported
// and typed rows.
class WorkingTimeBooks : public companytest::ProgramSuite<WorkingTimeBooks>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("TGIM"),
            .file = QStringLiteral("tgim.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1") });
        companySql(QStringLiteral("insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) "
                                  "values (93701, '2037-03-01', '2037-03-31')"));
        // The month before, which holds the totals that the report carries in as earlier overtime.
        companySql(QStringLiteral("insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) "
                                  "values (93702, '2037-02-01', '2037-02-28')"));
        // The holiday variant comes first because the next unit names it. It has no external code,
        // so no roster column leads to it directly.
        companySql(QStringLiteral(
            "insert into TOO_YHIKUD (TOO_YHIK_KOOD, TOO_YHIK_NIMI, TOO_YHIK_LYHEND, EXT_TOO_YHIK_KOOD, "
            "TOO_YHIK_KOOD_RP) values ('BLHRP', 'Riigipüha valve', 'h', null, null)"));
        companySql(QStringLiteral(
            "insert into TOO_YHIKUD (TOO_YHIK_KOOD, TOO_YHIK_NIMI, TOO_YHIK_LYHEND, EXT_TOO_YHIK_KOOD, "
            "TOO_YHIK_KOOD_RP) values ('BLH', 'Valve', 'h', 'BLH', 'BLHRP')"));
        // Has an external code but no holiday variant. The roster's kind is NightDuty while the
        // unit's own code is OOVALVE, so a lookup by the wrong column would fail.
        companySql(QStringLiteral(
            "insert into TOO_YHIKUD (TOO_YHIK_KOOD, TOO_YHIK_NIMI, TOO_YHIK_LYHEND, EXT_TOO_YHIK_KOOD) "
            "values ('OOVALVE', 'Öövalve', 'h', 'NightDuty')"));
        // The third person has a card in another state than the other two, which makes the import
        // treat him as not found.
        for (const auto &[id, state, ext, first] : { std::tuple { 801, 0, "AMA", "Anna" },
                 std::tuple { 802, 0, "BKU", "Berit" }, std::tuple { 803, 1, "CLO", "Carl" } }) {
            companySql(QStringLiteral("insert into ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) "
                                      "values (%1, 1, '%2 Tamm')")
                           .arg(id)
                           .arg(QLatin1String(first)));
            // The external code on the card is what the roster's first column is matched with.
            companySql(
                QStringLiteral("insert into ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
                               "EXT_I_K_ID) values (%1, 1, %2, '%3', 'Tamm', '%4')")
                    .arg(id)
                    .arg(state)
                    .arg(QLatin1String(first), QLatin1String(ext)));
        }
        commonSql(
            QStringLiteral("update or insert into PYHAD (RIIGI_KOOD, KUUPAEV) values ('EE', '2037-03-05')"));
        companySql(
            QStringLiteral("insert into TL_PEATUMISED (I_K_ID, TL_PEAT_LIIK_KOOD, TL_P_ALGUS, TL_P_LOPP, "
                           "TL_P_KOMMENT) values (801, 'PUHKUS', '2037-01-10', '2037-01-20', 'Põhipuhkus')"));
        // No end date: this suspension is open and overlaps whatever comes after 15 March.
        companySql(QStringLiteral("insert into TL_PEATUMISED (I_K_ID, TL_PEAT_LIIK_KOOD, TL_P_ALGUS) "
                                  "values (801, 'HAIGUS', '2037-03-15')"));
        companySql(
            QStringLiteral("insert into TL_PEATUMISED (I_K_ID, TL_PEAT_LIIK_KOOD, TL_P_ALGUS, TL_P_LOPP) "
                           "values (802, 'PUHKUS', '2037-01-01', '2037-12-31')"));
        commonSql(QStringLiteral(
            "update or insert into TOOTASU_LIIGID_PSEAD (TOOTASU_LIIGID_PSEAD_KOOD, "
            "TTLPS_NIMI, SISALDUB_KESKMISES, SISALDUB_PUHKUSES) values ('TGPS', 'Põhitasu', 1, 1)"));
        // The blank after PUHKUS is deliberate; the base pay test expects the code without it.
        commonSql(
            QStringLiteral("update or insert into TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, "
                           "TOOTASU_LIIGID_NIMI, TOOTASU_LIIGID_PSEAD_KOOD, PUHKUSE_TASULIIK, "
                           "PUHKUSEKOMP_TASULIIK, HAIGUSHYV_TASULIIK) values ('TGPOHI', 'Põhipalk', 'TGPS', "
                           "'PUHKUS ', 'PKOMP', 'HAIGUS')"));
    }

protected:
    void SetUp() override
    {
        // Leaves the tables as before a first import. With the parameter row gone the import sums
        // per kind; a test that wants daily rows calls daily().
        companySql(QStringLiteral("delete from TEHTUD_TOOYHIKUID"));
        companySql(QStringLiteral("delete from TOOAEG_KOKKU"));
        companySql(
            QStringLiteral("delete from SETUP_PARAMS where PARAM_NAME = 'PALK_TOOYHIKUTE_IMP_PAEVAKAUPA'"));
        // A row a user typed, which no import touches.
        companySql(
            QStringLiteral("insert into TEHTUD_TOOYHIKUID (TOO_YHIK_KOOD, I_K_ID, TTY_KOGUS, P_PER_ID) "
                           "values ('BLH', 801, 3, 93701)"));
        ASSERT_TRUE(dir.isValid());
        ASSERT_NO_FATAL_FAILURE(companytest::ProgramSuite<WorkingTimeBooks>::SetUp());
    }
    void TearDown() override
    {
        EXPECT_EQ(script().pendingAnswers(), 0U) << "answers left unused";
        companytest::ProgramSuite<WorkingTimeBooks>::TearDown();
    }
    void opened() override
    {
        companytest::ProgramSuite<WorkingTimeBooks>::opened();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
    }
    void closing() override
    {
        palk.reset();
        companytest::ProgramSuite<WorkingTimeBooks>::closing();
    }

    static void daily(bool on)
    {
        // Matching on the name keeps one row per parameter, though a new id is generated on each
        // call.
        companySql(
            QStringLiteral("update or insert into SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_INT_VALUE) "
                           "values (gen_id(PARAM_ID_GEN, 1), 'PALK_TOOYHIKUTE_IMP_PAEVAKAUPA', %1) "
                           "matching (PARAM_NAME)")
                .arg(on ? 1 : 0));
    }

    // A roster of the period's month with every day column of every kind,
    // the given cells filled; dropping leaves a column out.
    QString roster(const QList<RosterRow> &rows, bool withTotals = true, const QString &dropping = QString(),
        bool blankLines = false)
    {
        // The two fixed columns come first, then the kinds of day 1, of day 2 and so on, with the
        // totals last. The import looks for columns by name and expects each day of the month.
        QStringList header { QStringLiteral("3LC"), QStringLiteral("Employee") };
        for (int d = 1; d <= End.day(); ++d)
            for (const QString &kind : TdmPalkImport1::Kinds())
                header << QString::number(d) + QLatin1Char('-') + kind;
        if (withTotals)
            for (const QString &kind : TdmPalkImport1::Kinds())
                header << QStringLiteral("Total-") + kind;
        // An empty name matches no column, so by default nothing is dropped. The rows are built
        // from the header after this, so cells and headings stay in step.
        header.removeAll(dropping);
        QString text = header.join(QLatin1Char(';')) + QStringLiteral("\r\n");
        if (blankLines) text += QStringLiteral("\r\n");
        for (const RosterRow &row : rows) {
            QStringList cells;
            for (const QString &column : header)
                cells << (column == QLatin1String("3LC")      ? row.id
                        : column == QLatin1String("Employee") ? row.name
                                                              : row.cells.value(column));
            text += cells.join(QLatin1Char(';')) + QStringLiteral("\r\n");
        }
        // A line of blanks and an empty one: the import has to pass over both kinds.
        if (blankLines) text += QStringLiteral("  \r\n\r\n");
        // Each file gets its own number, so an earlier path stays usable and can be imported a
        // second time.
        const QString path = dir.filePath(QStringLiteral("roster%1.csv").arg(++files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        // The file is closed, and so written out, when it goes out of scope on return; the import
        // then reads complete contents.
        return path;
    }

    // One import of the file into the period, its dialogs answered.
    bool import(const QString &path)
    {
        // A fresh module for each import, so a second import can find the first one only through
        // the database.
        TdmPalkImport1 module(*palk);
        // Stands in for the period dialog and always picks March.
        module.PeriodChooser = [](TPalkImportPeriood &chosen) {
            chosen = { Period, TdmTooPalkFirma::PeriodName(Start, End), Start, End };
            return true;
        };
        // Queued before the call, since Import asks while it runs. An answer it does not use makes
        // TearDown fail.
        script().answerFile(path).answerModal(ui::mrOk);
        const bool result = module.Import();
        // Whether rows were written or errors found, the import must have ended its transaction,
        // or the checks that follow would look at unfinished work.
        EXPECT_FALSE(module.trImport.Active());
        return result;
    }

    // The imported rows: unit, person, hours, special start and end.
    QList<QVariantList> imported()
    {
        // The session mark tells imported rows from typed ones. The order is by day, unit and
        // person; in summed mode the days are null, so unit and person decide. The tests compare
        // by position and depend on this.
        return rows(QStringLiteral("select TOO_YHIK_KOOD, I_K_ID, cast(TTY_KOGUS as double precision), "
                                   "P_PER_ALGUS_ERI, P_PER_LOPP_ERI from TEHTUD_TOOYHIKUID "
                                   "where IMP_SESS_ID = 1 and P_PER_ID = 93701 "
                                   "order by P_PER_ALGUS_ERI, TOO_YHIK_KOOD, I_K_ID"));
    }
    int typedRows()
    {
        // Counts over the whole table, so a typed row moved to another period or added by an
        // import would show as well.
        return value(QStringLiteral("select count(*) from TEHTUD_TOOYHIKUID where IMP_SESS_ID is null"))
            .toInt();
    }

    // Day 5 is the holiday, so of the 15:30 on BLH 7:30 also goes to the holiday variant. The
    // 26:15 on a single day shows that a cell holds a length of time, which may pass 24 hours.
    static RosterRow anna()
    {
        return { QStringLiteral("AMA"), QStringLiteral("Anna Tamm"),
            { { QStringLiteral("5-BLH"), QStringLiteral("7:30") },
                { QStringLiteral("6-BLH"), QStringLiteral("8:00") },
                { QStringLiteral("Total-BLH"), QStringLiteral("15:30") },
                { QStringLiteral("6-NightDuty"), QStringLiteral("26:15") },
                { QStringLiteral("Total-NightDuty"), QStringLiteral("26:15") } } };
    }

    std::unique_ptr<TdmTooPalkFirma> palk;
    QTemporaryDir dir;
    int files = 0;
};

TEST_F(WorkingTimeBooks, SumsPerKindWithTheHolidayVariantAndReplacesTheEarlierImport)
{
    // The blanks around the code must not stop it from matching the card.
    RosterRow berit { QStringLiteral(" BKU "), QStringLiteral("Berit Tamm"),
        { { QStringLiteral("31-BLH"), QStringLiteral("1:20") },
            { QStringLiteral("Total-BLH"), QStringLiteral("1:20") } } };
    // Blank lines, as hand-edited files have them, are no rows.
    const QString path = roster({ anna(), berit }, true, QString(), true);
    ASSERT_TRUE(import(path));
    // The holiday hours are written twice: they stay in BLH's 15.5 and appear again as 7.5 under
    // BLHRP. 1:20 is a third of an hour over one, which a decimal column cannot hold exactly,
    // hence the tolerance below.
    const QList<QVariantList> expected {
        { QStringLiteral("BLH"), 801, 15.5, QVariant(), QVariant() },
        { QStringLiteral("BLH"), 802, 4.0 / 3.0, QVariant(), QVariant() },
        { QStringLiteral("BLHRP"), 801, 7.5, QVariant(), QVariant() },
        { QStringLiteral("OOVALVE"), 801, 26.25, QVariant(), QVariant() },
    };
    auto got = imported();
    ASSERT_EQ(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
        // The code is compared without trailing blanks, as a fixed-length column would return
        // them.
        EXPECT_EQ(got[i][0].toString().trimmed(), expected[i][0].toString()) << i;
        EXPECT_EQ(got[i][1].toInt(), expected[i][1].toInt()) << i;
        EXPECT_NEAR(got[i][2].toDouble(), expected[i][2].toDouble(), 0.0001) << i;
        EXPECT_TRUE(got[i][3].isNull() && got[i][4].isNull()) << i;
    }

    // The same file again leaves one set; the typed row stays.
    ASSERT_TRUE(import(path));
    EXPECT_EQ(imported().size(), expected.size());
    EXPECT_EQ(typedRows(), 1);

    // A file without rows takes the import away and keeps that.
    EXPECT_TRUE(import(roster({})));
    EXPECT_TRUE(imported().isEmpty());
    EXPECT_EQ(typedRows(), 1);
    // Nothing to write and nothing to delete is no change.
    EXPECT_FALSE(import(roster({})));
}

TEST_F(WorkingTimeBooks, DailyModeWritesEachDayWithItsDate)
{
    daily(true);
    RosterRow row = anna();
    // Both the day's cell and its total go, as a total without its days would be reported as an
    // error.
    row.cells.remove(QStringLiteral("6-NightDuty"));
    row.cells.remove(QStringLiteral("Total-NightDuty"));
    ASSERT_TRUE(import(roster({ row })));
    const auto got = imported();
    ASSERT_EQ(got.size(), 3);
    // Sorted by day and then unit, so the holiday's two rows come first. In this mode each row
    // carries its day as both special start and special end.
    const QList<std::tuple<QString, double, QDate>> expected {
        { QStringLiteral("BLH"), 7.5, Holiday },
        { QStringLiteral("BLHRP"), 7.5, Holiday },
        { QStringLiteral("BLH"), 8.0, QDate(2037, 3, 6) },
    };
    for (int i = 0; i < got.size(); ++i) {
        const auto &[unit, hours, day] = expected[i];
        EXPECT_EQ(got[i][0].toString().trimmed(), unit) << i;
        EXPECT_NEAR(got[i][2].toDouble(), hours, 0.0001) << i;
        EXPECT_EQ(got[i][3].toDate(), day) << i;
        EXPECT_EQ(got[i][4].toDate(), day) << i;
    }
}

TEST_F(WorkingTimeBooks, ErrorsAreGatheredAndNothingIsWritten)
{
    // A good import first, so that the failed one has something it could wrongly delete.
    ASSERT_TRUE(import(roster({ anna() })));
    const auto before = imported();

    RosterRow wrongTotal = anna();
    // One minute off the 7:30 + 8:00 of the days. The total is checked exactly, with no tolerance
    // for rounding.
    wrongTotal.cells[QStringLiteral("Total-BLH")] = QStringLiteral("15:29");
    RosterRow noCard { QStringLiteral("ZZZ"), QStringLiteral("Zoe Puudub"), {} };
    RosterRow empty { QString(), QStringLiteral("Nimeta"), {} };
    // The code does exist, on the card with the other state, and gives the same message as an
    // unknown one.
    RosterRow otherState { QStringLiteral("CLO"), QStringLiteral("Carl Tamm"), {} };
    // STBY has no work unit; RES neither, and it is worked on the holiday.
    RosterRow unmapped { QStringLiteral("BKU"), QStringLiteral("Berit Tamm"),
        { { QStringLiteral("2-STBY"), QStringLiteral("4:00") },
            { QStringLiteral("5-RES"), QStringLiteral("1:00") },
            { QStringLiteral("6-STBY"), QStringLiteral("4:00") },
            { QStringLiteral("Total-STBY"), QStringLiteral("8:00") },
            { QStringLiteral("Total-RES"), QStringLiteral("1:00") } } };
    // A refused roster is reported by the result false and one warning with the gathered errors,
    // not by an exception.
    EXPECT_FALSE(import(roster({ wrongTotal, noCard, empty, otherState, unmapped })));
    EXPECT_EQ(script().last().kind, ui::mtWarning);
    EXPECT_EQ(script().last().title, QStringLiteral("Tööühikute import: 01.03.2037-31.03.2037"));
    // The order is part of the check: errors of the rows in file order, then those of the kinds.
    // STBY occurs on two days but is named once; RES is named twice, for the missing unit and for
    // the missing holiday unit.
    EXPECT_EQ(script().last().text,
        QStringLiteral("Tekkisid vead:"
                       "\r\n* AMA, Anna Tamm: kokku-summa ei klapi (BLH)"
                       "\r\n* ZZZ, Zoe Puudub: ei leia isiku vastet"
                       "\r\n* , Nimeta: ei leia isiku vastet"
                       "\r\n* CLO, Carl Tamm: ei leia isiku vastet"
                       "\r\n* STBY: ei leia tööühiku vastet"
                       "\r\n* RES: ei leia tööühiku vastet"
                       "\r\n* RES: ei leia riigipüha tööühiku vastet"));
    EXPECT_EQ(imported(), before);
    EXPECT_EQ(typedRows(), 1);
}

TEST_F(WorkingTimeBooks, MalformedCellNamesLineAndColumnAndRollsBackWhole)
{
    ASSERT_TRUE(import(roster({ anna() })));
    const auto before = imported();

    // The cell of the second row stops the whole file: neither the first
    // row's hours nor the removal of the earlier import are kept.
    RosterRow bad { QStringLiteral("BKU"), QStringLiteral("Berit Tamm"),
        { { QStringLiteral("12-STBY"), QStringLiteral("7:3x") } } };
    const QString malformed = roster({ anna(), bad });
    // Unlike the gathered errors, an unreadable cell leaves Import as an exception. The line
    // number counts the header: header 1, Anna 2, this row 3.
    try {
        import(malformed);
        ADD_FAILURE() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(
            QString::fromUtf8(e.what()), QStringLiteral("Rida 3, veerg '12-STBY': '7:3x' ei ole kellaaeg"));
    }
    // If the removal had been kept the list would be empty, and if the first row had been added it
    // would be longer.
    EXPECT_EQ(imported(), before);

    // A day column missing from the header is named too.
    const QString missing = roster({ anna() }, true, QStringLiteral("31-RES"));
    try {
        import(missing);
        ADD_FAILURE() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Failis puudub veerg '31-RES'"));
    }
    EXPECT_EQ(imported(), before);
    EXPECT_EQ(typedRows(), 1);

    // Cancelling the file dialog writes nothing and leaves no run behind.
    TdmPalkImport1 module(*palk);
    module.PeriodChooser = [](TPalkImportPeriood &chosen) {
        chosen = { Period, QString(), Start, End };
        return true;
    };
    script().cancelFile();
    EXPECT_FALSE(module.Import());
    EXPECT_FALSE(module.Running());
    EXPECT_EQ(imported(), before);
}

// The report computes a range from its own schedule rows and working
// times, whatever totals a pay period stored; only the overtime carried in
// comes from the totals of the periods before the range, less what was
// paid, cancelled and given as time off.
TEST_F(WorkingTimeBooks, ReportComputesTheRangeFromItsRows)
{
    // The overtime of February with its three deductions: 10 - 2 - 1 - 1.5 leaves 5.5 to carry
    // into March.
    companySql(QStringLiteral(
        "insert into TOOAEG_KOKKU (I_K_ID, P_PER_ID, TG_NORM_TUNDE, TG_KOKKU_TUNDE, TA_KOKKU_TUNDE, "
        "TA_YLE_TUNDE, "
        "TA_YLE_TUNDE_TASUDA, TA_YLE_T_TYHIST, TA_YLE_T_AJA_KOMP, TA_PYHAD_TUNDE, TA_PUHKEP_TUNDE, "
        "TA_OO_TUNDE, "
        "TA_OHTU_TUNDE, TA_PAEV_TUNDE) values (802, 93702, 160, 152, 162, 10, 2, 1, 1.5, 0, 0, 0, 0, 162)"));
    // March's stored totals, which the report does not read.
    companySql(QStringLiteral("insert into TOOAEG_KOKKU (I_K_ID, P_PER_ID, TG_NORM_TUNDE, TG_KOKKU_TUNDE, "
                              "TA_KOKKU_TUNDE, TA_YLE_TUNDE, "
                              "TA_PYHAD_TUNDE, TA_PUHKEP_TUNDE, TA_OO_TUNDE, TA_OHTU_TUNDE, TA_PAEV_TUNDE) "
                              "values (802, 93701, 176, 168, 165.25, -2.75, 7.5, 8, 6.25, 3, 140.5)"));
    // One shift of Tuesday 10 March with its lunch, worked from 8 to 19;
    // and a Saturday's two hours, a day without a shift.
    companySql(QStringLiteral("insert into TOOGRAAFIK (TOOGRAFFIK_ID, I_K_ID, TG_ALGUS, TG_LOPP) "
                              "values (93790, 802, '2037-03-10 08:00', '2037-03-10 17:00')"));
    // Takes one hour off the nine-hour shift, which gives the norm of 8.
    companySql(QStringLiteral("insert into TOOGRAAFIKU_PAUSID (TOOGRAFFIK_ID, TG_P_ALGUS, TG_P_LOPP) "
                              "values (93790, '2037-03-10 12:00', '2037-03-10 13:00')"));
    // Worked through the lunch, and the pause is not taken off: 11 hours, of which 18:00 to 19:00
    // is evening and 10 are day time.
    companySql(QStringLiteral("insert into TOOAEG (I_K_ID, TA_ALGUS, TA_LOPP) "
                              "values (802, '2037-03-10 08:00', '2037-03-10 19:00')"));
    companySql(QStringLiteral("insert into TOOAEG (I_K_ID, TA_ALGUS, TA_LOPP) "
                              "values (802, '2037-03-14 10:00', '2037-03-14 12:00')"));
    TdmTooGraafikud tg(*palk);

    // 11 hours plus Saturday's 2 make 13, and 13 less the norm of 8 is the overtime of 5. The
    // person has no description assigned, so the norm from descriptions cannot be given and the
    // text says so.
    const TIsikuTooaeg march = LoeIsikuTooaeg(tg, 802, Start, End);
    EXPECT_EQ(IsikuTooaegTekst(802, QStringLiteral("Berit Tamm"), Start, End, march),
        QStringLiteral("Isik ID=802 \r\n"
                       "Berit Tamm\r\n"
                       "Periood: 01.03.2037...31.03.2037\r\n"
                       "Normtööaeg graafikust: 8, graafikuliikidest: ei õnnestunud\r\n"
                       "Planeeritud tööaeg: 8\r\n"
                       "Teg.tööaeg: 13\r\n"
                       "Ületunnid : algsaldo: 5,5 perioodil: 5\r\n"
                       "Riigipühade aeg: 0\r\n"
                       "Puhkepäevade aeg: 2\r\n"
                       "Öine aeg: 0\r\n"
                       "Õhtune aeg: 1\r\n"
                       "Päevane aeg: 10"));

    // February and March: the same rows, nothing carried in before them.
    const TIsikuTooaeg both = LoeIsikuTooaeg(tg, 802, QDate(2037, 2, 1), End);
    EXPECT_DOUBLE_EQ(both.norm, 8);
    EXPECT_DOUBLE_EQ(both.tegelik, 13);
    // February now lies inside the range, so its stored totals are no longer earlier overtime, and
    // the text leaves out the opening balance.
    EXPECT_DOUBLE_EQ(both.algsaldo, 0);
    EXPECT_TRUE(IsikuTooaegTekst(802, QString(), QDate(2037, 2, 1), End, both)
                    .contains(QStringLiteral("\r\nÜletunnid perioodil: 5\r\n")));

    // A range that cuts March after the shift holds only the Saturday.
    const TIsikuTooaeg cut = LoeIsikuTooaeg(tg, 802, QDate(2037, 3, 11), End);
    // The shift of the 10th is outside, so there is no norm and Saturday's two hours are all
    // overtime. The March period reaches into the range and does not count as earlier; its -2.75
    // stays out of the 5.5.
    EXPECT_DOUBLE_EQ(cut.norm, 0);
    EXPECT_DOUBLE_EQ(cut.tegelik, 2);
    EXPECT_DOUBLE_EQ(cut.puhkep, 2) << "no schedule that day";
    EXPECT_DOUBLE_EQ(cut.yle, 2);
    EXPECT_DOUBLE_EQ(cut.algsaldo, 5.5) << "February lies before the range";
    // SetUp does not clear these two tables, so the test removes its own rows.
    companySql(QStringLiteral("delete from TOOAEG where I_K_ID = 802"));
    companySql(QStringLiteral("delete from TOOGRAAFIK where I_K_ID = 802"));
    // No start, no end, and an end before the start. February's totals are still stored, so the
    // zero opening balance shows that such a range is turned away before they are read.
    for (const auto &[from, to] :
        { std::pair { QDate(), End }, std::pair { Start, QDate() }, std::pair { End, Start } }) {
        const TIsikuTooaeg none = LoeIsikuTooaeg(tg, 802, from, to);
        EXPECT_FALSE(none.kirjeldusteNormOk || none.algsaldo != 0 || none.norm != 0);
    }

    // At most two decimals after a comma, with trailing zeros dropped. A half goes to the even
    // neighbour: 0.005 is half a hundredth and becomes 0, 0.015 is one and a half and becomes
    // 0,02.
    const std::pair<double, const char *> hours[] = {
        { 0.3125 * 24, "7,5" },
        { 160, "160" },
        { 4.0 / 3.0, "1,33" },
        { -2.5, "-2,5" },
        { 0.004, "0" },
        { 0.005, "0" },
        { 0.015, "0,02" },
    };
    for (const auto &[value, text] : hours)
        EXPECT_EQ(TunnidTekst(value), QString::fromUtf8(text)) << value;
}

TEST_F(WorkingTimeBooks, SuspensionsOverlappingAnInterval)
{
    db::Transaction &t = palk->trTooPalkFirma;
    const auto d = [](int m, int day) { return QDate(2037, m, day); };
    // Both ends count as part of a suspension, so touching it by one day is an overlap. A missing
    // date leaves that side of the interval open: up to 9 January finds nothing, from 21 January
    // on finds the one of March.
    const struct {
        QDate start, end;
        bool overlaps;
    } cases[] = {
        { d(1, 1), d(1, 9), false },
        { d(1, 20), d(1, 25), true }, // the last day of the vacation
        { d(2, 1), d(3, 14), false },
        { d(3, 14), d(3, 15), true }, // the first day of the open one
        { QDate(2040, 1, 1), QDate(2040, 12, 31), true },
        { QDate(), d(1, 9), false },
        { d(1, 21), QDate(), true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetTlPeatumisedTekst(801, t, c.start, c.end), c.overlaps)
            << c.start.toString().toStdString();

    // The text is added to, one line a suspension; the open one has no end.
    QString text = QStringLiteral("Peatumised:");
    // With a text given the answer is the same, and the lines come in order of their start. The
    // open suspension has no comment, so its line ends after the comma.
    EXPECT_TRUE(GetTlPeatumisedTekst(801, t, d(1, 1), d(12, 31), &text));
    EXPECT_EQ(text,
        QStringLiteral("Peatumised:\r\n* 10.01.2037...20.01.2037, PUHKUS, Põhipuhkus"
                       "\r\n* 15.03.2037..., HAIGUS, "));
    QString none = QStringLiteral("x");
    // Person 803 has no suspensions, and the text passed in must then come back unchanged.
    EXPECT_FALSE(GetTlPeatumisedTekst(803, t, d(1, 1), d(12, 31), &none));
    EXPECT_EQ(none, QStringLiteral("x"));
}

TEST_F(WorkingTimeBooks, BasePayPerPayKind)
{
    // The register's own statement, in the register's transaction.
    db::SqlStatement *common = &palk->sqlGetTTLSiseProp;
    // Five calls fill this one list. A code already in it adds to its amounts, another code makes
    // a new entry, and so four entries are left.
    PTAlusTasud tasud;
    // A new pay kind takes its own kinds and flags when none are given.
    LoadAlusTasud(
        tasud, common, QStringLiteral("TGPOHI"), QString(), 100, 10, QString(), QString(), 0, 0, true);
    // The last argument false means the register is not asked, so the flags stay as given, 1 and
    // 0.
    LoadAlusTasud(tasud, common, QStringLiteral("MUU"), QString(), 5, 0, QString(), QString(), 1, 0, false);
    // The second time the amounts add up and the kinds given are ignored.
    LoadAlusTasud(tasud, common, QStringLiteral("TGPOHI"), QStringLiteral("X"), 50.5, 5, QStringLiteral("Y"),
        QStringLiteral("Z"), 0, 0, true);
    // Unknown to the register: the arguments stay; given kinds are not read.
    LoadAlusTasud(
        tasud, common, QStringLiteral("TUNDMATU"), QString(), 1, 2, QString(), QString(), 1, 1, true);
    // Lower case makes it a separate entry, and the register does not find it either. The given
    // kind OMA and the flags 0 and 1 stay as they are.
    LoadAlusTasud(tasud, common, QStringLiteral("tgpohi"), QStringLiteral("OMA"), 7, 0, QString(), QString(),
        0, 1, true);
    ASSERT_EQ(tasud.read.size(), 4);
    const auto &pohi = tasud.read[0];
    EXPECT_EQ(pohi.kood, QStringLiteral("TGPOHI"));
    // 100 + 50.5, and 10 + 5 below: the first and the third call.
    EXPECT_DOUBLE_EQ(pohi.pSumma, 150.5);
    EXPECT_DOUBLE_EQ(pohi.kSumma, 15);
    // The values of the register without the blank stored after PUHKUS; X, Y and Z of the third
    // call left no trace.
    EXPECT_EQ(QStringList({ pohi.puhkuseTasuliik, pohi.puhkusekompTasuliik, pohi.haigushyvTasuliik }),
        QStringList({ QStringLiteral("PUHKUS"), QStringLiteral("PKOMP"), QStringLiteral("HAIGUS") }));
    // The first call passed 0 for both flags, so these ones come from the register.
    EXPECT_EQ(pohi.sisaldubPuhkuses, 1);
    EXPECT_EQ(pohi.sisaldubKeskmises, 1);
    EXPECT_EQ(tasud.read[1].sisaldubPuhkuses, 1) << "not read";
    EXPECT_EQ(tasud.read[2].sisaldubPuhkuses, 1);
    EXPECT_EQ(tasud.read[2].sisaldubKeskmises, 1);
    EXPECT_DOUBLE_EQ(tasud.read[2].kSumma, 2);
    EXPECT_EQ(tasud.read[3].kood, QStringLiteral("tgpohi")) << "codes match exactly";
    EXPECT_EQ(tasud.read[3].puhkuseTasuliik, QStringLiteral("OMA"));
    // The index of the entry touched last, here the one the fifth call added.
    EXPECT_EQ(tasud.current, 3);
}

} // namespace
} // namespace workunitimporttest
