/*
 * Checks how an entry is spread over a date range: the period rules, the daily shares, the posted
 * entries and the dialog that asks for the parameters. A test builds an entry with newEntry, reads
 * its rows into a vKandeSummad, lets ValiTasakaalustav pick the balancing row, and only then
 * starts the periods or posts through TeeAjatamiskanded. Source rows are split by days and the
 * last period takes the remainder, so the amounts add up to the cent. The company database is
 * shared between tests, so results are read only above the highest entry id found at the start.
 */
#include "common/desktop/accruals.h"
#include "common/desktop/accrualsdialog.h"
#include "common/desktop/kannedesktop.h"
#include "common/shell/helperfun.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace
{

// Accepts the first unbalanced entry and refuses every later one.
class RefusingDesktop : public TdmKanneDesktop
{
public:
    using TdmKanneDesktop::TdmKanneDesktop;
    // The counter rises before the comparison: the first call sees 1 and returns 0, which lets the
    // entry through, and the second sees 2 and returns 1, which refuses it.
    int ConfirmUnbalanced() override { return ++Asked >= 2 ? 1 : 0; }
    int Asked = 0;
};

// Company AJT: cost 5000, prepaid cost 1700, another cost 5010.
class Accruals : public companytest::CompanySuite<Accruals>
{
public:
    // The currencies go to the common database and the accounts to the company. USD is there for
    // the one test that enters rows in a foreign currency.
    static void makeCompanies()
    {
        commonSql(QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')"));
        commonSql(QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'dollar')"));
        addCompany({ .code = QStringLiteral("AJT"),
            .file = QStringLiteral("ajt.fdb"),
            .seed = {
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('5000', 'Kulu', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('5010', 'Muu kulu', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1700', 'Ettemaks', 0)",
            } });
    }

protected:
    // The scope is created before the company opens and, in TearDown, released after it closes, so
    // that a box shown during either step still meets the script.
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        ASSERT_NO_FATAL_FAILURE(CompanySuite::SetUp());
    }
    void TearDown() override
    {
        CompanySuite::TearDown();
        boxes.reset();
    }
    void opened() override
    {
        // Built on the open data module and released in closing(), so that it does not outlive the
        // company it works on.
        k = std::make_unique<RefusingDesktop>(*dm);
        // Remembers the highest entry id so far, 0 in an empty table. The queries below count only
        // entries above it.
        Since = value(QStringLiteral("SELECT COALESCE(MAX(HEAD_ID), 0) FROM KANDE_HEAD")).toInt();
    }
    int Since = 0; // entries of earlier tests stay in the shared company
    void closing() override { k.reset(); }

    struct Row {
        const char *konto;
        double d, kr;
    };
    // A new entry of 2023 (not a leap year) with the rows, in the base currency.
    void newEntry(std::initializer_list<Row> rs, const char *valuuta = nullptr)
    {
        // A failed ASSERT ends only this helper, which is why the tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_GT(k->NewKanne(), 0) << k->LastLoadError.toStdString();
        // Fields can be set only while the head is being edited, and a second Edit is avoided if
        // the new entry is already in that state.
        if (!k->quKandeHead.Editing()) k->quKandeHead.Edit();
        head("KANDE_KUUP")->setAsDate(QDate(2023, 1, 1));
        const QString pval = k->GetPValKood(0);
        head("VAL_KOOD")->setAsString(pval);
        head("KANDE_SELGITUS")->setAsString(QStringLiteral("Kindlustus"));
        for (const Row &r : rs) {
            k->quKandeRead.Append();
            row("KONTO_NR")->setAsString(QLatin1String(r.konto));
            // Only the rows take the other currency. The head stays in the base currency, so a USD
            // entry differs from a normal one just in its rows.
            row("VAL_KOOD")->setAsString(valuuta ? QLatin1String(valuuta) : pval);
            // A zero side is left unset and not written as 0, as in an entry where the user filled
            // in only debit or credit.
            if (r.d != 0) row("D_SUM_VAL")->setAsFloat(r.d);
            if (r.kr != 0) row("K_SUM_VAL")->setAsFloat(r.kr);
            k->quKandeRead.Post();
        }
    }
    db::Field *row(const char *name) const { return k->quKandeRead.FieldByName(QLatin1String(name)); }
    db::Field *head(const char *name) const { return k->quKandeHead.FieldByName(QLatin1String(name)); }

    // The posted spread entries: date, then each row's account and amounts.
    QStringList posted() const
    {
        QStringList out;
        // Rows are ordered by date and then by row id, so the indexes in the tests are stable:
        // with two rows per entry, p[0] and p[1] belong to the first date and p[22] and p[23] to
        // the twelfth. Only entries with state 0 count. A line reads like 01-01 5000 102.20/0.00
        // and then the description.
        for (const QVariantList &r : rows(QStringLiteral(
                 "SELECT H.KANDE_KUUP, TRIM(R.KONTO_NR), R.D_SUM_VAL, R.K_SUM_VAL, H.KANDE_SELGITUS "
                 "FROM KANDE_HEAD H JOIN KANDE_READ R ON R.HEAD_ID = H.HEAD_ID "
                 "WHERE H.STATE = 0 AND H.HEAD_ID > %1 ORDER BY H.KANDE_KUUP, R.REA_ID")
                                              .arg(Since)))
            out << QStringLiteral("%1 %2 %3/%4 %5")
                       .arg(r[0].toDate().toString(QStringLiteral("MM-dd")), r[1].toString())
                       .arg(r[2].toDouble(), 0, 'f', 2)
                       .arg(r[3].toDouble(), 0, 'f', 2)
                       .arg(r[4].toString().trimmed());
        return out;
    }
    // Counts new entries in state 3 or 5. Zero after a spread shows that no period left such an
    // entry behind.
    QVariant openEntries() const
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE STATE IN (3, 5) AND HEAD_ID > %1")
                         .arg(Since));
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<RefusingDesktop> k;
};

// The dates and days of each rule; the list alone, nothing posted.
TEST_F(Accruals, PeriodsFollowTheRule)
{
    ASSERT_NO_FATAL_FAILURE(newEntry({ { "5000", 1200, 0 }, { "1700", 0, 1200 } }));
    // Rule 1 steps by months from the start day: 31 January 2024 gives 29 February and then 31
    // March, so the day is taken from the start and not from the shortened February. Rule 2 moves
    // to the first of the month, 15 January to 1 February being 17 days. Rule 3 dates entries at
    // month ends and counts the start day, so 10 to 31 January is 22 days, and its last entry
    // takes the end date. Rule 4 makes one period a day.
    struct Case {
        int algoritm;
        QDate start, end;
        const char *periods; // date:days, the last one starred
    } cases[] = {
        { 1, QDate(2024, 1, 31), QDate(2024, 4, 30), "01-31:29 02-29:31 *03-31:" },
        { 1, QDate(2023, 1, 31), QDate(2023, 3, 15), "01-31:28 *02-28:" },
        { 2, QDate(2023, 1, 15), QDate(2023, 3, 10), "01-15:17 02-01:28 *03-01:" },
        { 3, QDate(2023, 1, 10), QDate(2023, 3, 31), "01-31:22 02-28:28 *03-31:" },
        { 3, QDate(2023, 11, 10), QDate(2024, 1, 20), "11-30:21 12-31:31 *01-20:" },
        { 4, QDate(2023, 12, 30), QDate(2024, 1, 1), "12-30:1 12-31:1 *01-01:" },
    };
    for (const Case &c : cases) {
        // A new list for every case, so that no state of the previous walk carries over. The
        // balancing row is picked before Start, as in the real spread.
        vKandeSummad s(k->quKandeRead, true, k->GetPValKood(0));
        s.ValiTasakaalustav();
        ASSERT_TRUE(s.Start(c.start, c.end, c.algoritm));
        QStringList got;
        // Start already stands on the first period, so the body runs before the first
        // JargminePeriood. The last period is written without days, because it gets the remainder
        // and not a share.
        do
            got << (s.ViimanePeriood
                    ? QStringLiteral("*%1:").arg(s.JooksevKuup.toString(QStringLiteral("MM-dd")))
                    : QStringLiteral("%1:%2")
                          .arg(s.JooksevKuup.toString(QStringLiteral("MM-dd")))
                          .arg(s.PerioodiPaevad));
        while (s.JargminePeriood());
        EXPECT_EQ(got.join(QLatin1Char(' ')).toStdString(), std::string(c.periods))
            << "algorithm " << c.algoritm;
    }

    vKandeSummad s(k->quKandeRead, true, k->GetPValKood(0));
    s.ValiTasakaalustav();
    // With equal dates there is nothing to divide, and Start says so by returning false. An
    // unknown rule number, here 5, is an error and throws.
    EXPECT_FALSE(s.Start(QDate(2023, 1, 1), QDate(2023, 1, 1), 2));
    EXPECT_THROW(s.Start(QDate(2023, 1, 1), QDate(2023, 2, 1), 5), EAppError);
}

// The constructor refuses rows in a currency other than the base one passed to it. The second half
// makes a correct entry and shows a different refusal, this time from the balancing step.
TEST_F(Accruals, ListRefusesForeignCurrencyAndSourceOnlyRows)
{
    ASSERT_NO_FATAL_FAILURE(newEntry({ { "5000", 1200, 0 }, { "1700", 0, 1200 } }, "USD"));
    EXPECT_THROW(vKandeSummad(k->quKandeRead, true, k->GetPValKood(0)), EAppError);
    ASSERT_NO_FATAL_FAILURE(newEntry({ { "5000", 1200, 0 }, { "1700", 0, 1200 } }));
    vKandeSummad s(k->quKandeRead, true, k->GetPValKood(0));
    // The debit row is already a source from the constructor. Marking the credit row too leaves
    // none to balance with, so ValiTasakaalustav throws.
    s[1]->Allikas = true;
    EXPECT_THROW(s.ValiTasakaalustav(), EAppError);
}

// With true as the second argument the list has marked the debit row as source by itself, which
// leaves the credit row for balancing.
TEST_F(Accruals, YearSpreadByMonthsPostsBalancedEntries)
{
    ASSERT_NO_FATAL_FAILURE(newEntry({ { "5000", 1200, 0 }, { "1700", 0, 1200 } }));
    vKandeSummad s(k->quKandeRead, true, k->GetPValKood(0));
    EXPECT_TRUE(s[0]->Allikas);
    EXPECT_FALSE(s[1]->Allikas);
    s.ValiTasakaalustav();
    EXPECT_EQ(s.TasakaalustavRida, s[1]);
    // From 1 January to 31 December there are 364 days, the end day not counted. January gets 1200
    // * 31 / 364 = 102.20 and February 1200 * 28 / 364 = 92.31.
    const auto t = desktop::TeeAjatamiskanded(*k, s, QDate(2023, 1, 1), QDate(2023, 12, 31), 2);
    EXPECT_EQ(t.Tulemus, 0);
    EXPECT_EQ(t.Postitatud, 12);
    const QStringList p = posted();
    ASSERT_EQ(p.size(), 24);
    EXPECT_EQ(p[0].toStdString(), std::string("01-01 5000 102.20/0.00 Kindlustus   KULU AJATATUD"));
    EXPECT_EQ(p[1].toStdString(), std::string("01-01 1700 0.00/102.20 Kindlustus   KULU AJATATUD"));
    // Six months of 31 days at 102.20, four of 30 days at 98.90 and February at 92.31 make
    // 1101.11, so 1200 leaves 98.89 for December. Its own share would have been 98.90, and the
    // cent is the rounding difference.
    EXPECT_EQ(p[2].toStdString(), std::string("02-01 5000 92.31/0.00 Kindlustus   KULU AJATATUD"));
    // December takes what the eleven months before left
    EXPECT_EQ(p[22].toStdString(), std::string("12-01 5000 98.89/0.00 Kindlustus   KULU AJATATUD"));
    // Summed over all new entries, debit and credit must cancel exactly, which would fail if the
    // balancing row were rounded separately from the source row.
    EXPECT_EQ(value(QStringLiteral(
                        "SELECT SUM(R.D_SUM_VAL) - SUM(R.K_SUM_VAL) FROM KANDE_READ R "
                        "JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID WHERE H.STATE = 0 AND H.HEAD_ID > %1")
                        .arg(Since))
                  .toDouble(),
        0.0);
    EXPECT_EQ(openEntries().toInt(), 0);
}

// A row whose share rounds to nothing must not keep the amount it was
// copied with; a last period left with nothing makes no entry.
TEST_F(Accruals, TinySharesAndEmptyLastPeriod)
{
    ASSERT_NO_FATAL_FAILURE(newEntry({ { "5000", 1200, 0 }, { "5010", 0.02, 0 }, { "1700", 0, 1200.02 } }));
    vKandeSummad s(k->quKandeRead, false, k->GetPValKood(0));
    // The list was made with false, so the test marks both cost rows as sources by hand. This has
    // to happen before ValiTasakaalustav, which looks for its row among those not marked.
    s[0]->Allikas = s[1]->Allikas = true;
    s.ValiTasakaalustav();
    // January alone covers all 31 days from 1 January to 1 February
    const auto t = desktop::TeeAjatamiskanded(*k, s, QDate(2023, 1, 1), QDate(2023, 2, 1), 2);
    EXPECT_EQ(t.Tulemus, 0);
    // January holds 31 of the 31 days and takes the full amounts. The period of 1 February is left
    // with nothing and must not produce an entry, so the count is 1 and not 2.
    EXPECT_EQ(t.Postitatud, 1);
    EXPECT_EQ(posted().join(QLatin1Char('|')).toStdString(),
        QStringList({ QStringLiteral("01-01 5000 1200.00/0.00 Kindlustus   KULU AJATATUD"),
                        QStringLiteral("01-01 5010 0.02/0.00 Kindlustus   KULU AJATATUD"),
                        QStringLiteral("01-01 1700 0.00/1200.02 Kindlustus   KULU AJATATUD") })
            .join(QLatin1Char('|'))
            .toStdString());
    EXPECT_EQ(openEntries().toInt(), 0);

    // over a year the small row's monthly share is 0.00: written as such
    ASSERT_NO_FATAL_FAILURE(newEntry({ { "5000", 1200, 0 }, { "5010", 0.02, 0 }, { "1700", 0, 1200.02 } }));
    vKandeSummad y(k->quKandeRead, false, k->GetPValKood(0));
    // The range from 1 March to 31 December has 305 days. March's share of 0.02 is 0.02 * 31 /
    // 305, about 0.002, which rounds to 0.00, and so do the other months before December.
    y[0]->Allikas = y[1]->Allikas = true;
    y.ValiTasakaalustav();
    EXPECT_EQ(desktop::TeeAjatamiskanded(*k, y, QDate(2023, 3, 1), QDate(2023, 12, 31), 2).Postitatud, 10);
    // December has to bring the whole 0.02, as the earlier shares were zero. The date condition
    // leaves out the January entry from the first half of this test, which has an id above Since
    // as well.
    EXPECT_EQ(value(QStringLiteral(
                        "SELECT SUM(R.D_SUM_VAL) FROM KANDE_READ R JOIN KANDE_HEAD H ON "
                        "H.HEAD_ID = R.HEAD_ID WHERE H.STATE = 0 AND H.HEAD_ID > %1 AND R.KONTO_NR = '5010' "
                        "AND H.KANDE_KUUP >= '2023-03-01'")
                        .arg(Since))
                  .toDouble(),
        0.02);
    // The March row on its own: 0, and not the 0.02 of the row it was copied from.
    EXPECT_EQ(value(QStringLiteral(
                        "SELECT D_SUM_VAL FROM KANDE_READ R JOIN KANDE_HEAD H ON "
                        "H.HEAD_ID = R.HEAD_ID WHERE H.STATE = 0 AND H.HEAD_ID > %1 AND R.KONTO_NR = '5010' "
                        "AND H.KANDE_KUUP = '2023-03-01'")
                        .arg(Since))
                  .toDouble(),
        0.0);
}

// A refusal in the middle stops the spread: the periods already posted stay, and later ones are
// not tried.
TEST_F(Accruals, RefusedPeriodEndsTheSpread)
{
    ASSERT_NO_FATAL_FAILURE(newEntry({ { "5000", 1200, 0 }, { "1700", 0, 1200 } }));
    vKandeSummad s(k->quKandeRead, true, k->GetPValKood(0));
    s.ValiTasakaalustav();
    // unbalanced periods: the second is refused
    s.TasakaalustavRida->Tasakaalustav = false;
    // Both the flag on the row and the pointer in the list are cleared, so that no row evens out
    // the difference any more.
    s.TasakaalustavRida = nullptr;
    // Debit 1300 now stands against credit 1200, so every period is unbalanced. In January that is
    // about 110.71 against 102.20.
    s[0]->DSummaVal = 1300;
    const auto t = desktop::TeeAjatamiskanded(*k, s, QDate(2023, 1, 1), QDate(2023, 12, 31), 2);
    // January is posted after the first question and February is refused at the second. The result
    // is -15, two questions were asked, and the two posted rows are those of January.
    EXPECT_EQ(t.Postitatud, 1);
    EXPECT_EQ(t.Tulemus, -15);
    EXPECT_EQ(k->Asked, 2);
    EXPECT_EQ(posted().size(), 2);
    // The desktop stays on the refused entry, so the user would see the February one that stopped
    // the run.
    EXPECT_EQ(head("KANDE_KUUP")->AsDate(), QDate(2023, 2, 1));
}

// Uses the application's own date format, so the texts typed into the dialog and the texts
// expected from it do not depend on a format written into the test.
QString dateText(const QDate &d)
{
    return DateToText(rtl::toDateTime(d));
}

// The frames show the rows; the dialog keeps the user until the dates, the
// sources and the rule make sense.
TEST_F(Accruals, DialogShowsRowsAndChecksTheParameters)
{
    ASSERT_NO_FATAL_FAILURE(newEntry({ { "5000", 0.5, 0 }, { "1700", 0, 0.5 } }));
    vKandeSummad s(k->quKandeRead, true, k->GetPValKood(0));
    TfmAjatamiseParameetrid dialog(nullptr, s, k->quKandeRead);
    // Frames follow the order of the rows. Amounts show with a decimal comma and two places, and a
    // side without an amount stays blank and does not read 0,00.
    ASSERT_TRUE(dialog.Frame(1));
    EXPECT_EQ(dialog.Frame(0)->lbDeebet->text(), QStringLiteral("0,50"));
    EXPECT_EQ(dialog.Frame(0)->lbKreedit->text(), QString());
    EXPECT_EQ(dialog.Frame(1)->lbKonto->text(), QStringLiteral("1700"));
    EXPECT_TRUE(dialog.Frame(0)->cbAllikas->isChecked());
    EXPECT_FALSE(dialog.Frame(1)->cbAllikas->isChecked());
    // every day's entry only by the user's preference
    EXPECT_FALSE(dialog.rbAlgoritm[3]->isEnabled());

    // Every failing case breaks exactly one condition, because the whole message list is compared
    // and a second fault would add a second message.
    struct Case {
        const char *start, *end;
        bool first, second;
        int algoritm;
        const char *message; // nullptr: passes
    } cases[] = {
        { "2023-01-01", "2023-01-01", true, false, 1, nullptr },
        { "2023-02-01", "2023-01-31", true, false, 1, "Lõpukuupäev peab olema alguskuupäevast hilisem" },
        { "2023-01-01", "", true, false, 1, "lõpukuupäev väärtustamine on kohustuslik" },
        { "2023-01-01", "2023-03-31", false, false, 2,
            "Vähemalt üks summa peab olema märgitud allikasummaks" },
        { "2023-01-01", "2023-03-31", true, true, 2, "Kõik summad ei tohi olla märgitud allikasummadeks" },
        { "2023-01-01", "2023-03-31", false, true, 0, "Ajatamise algoritm määramata" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message ? c.message : "passes");
        // The empty end text gives an invalid date, which is then entered as an empty field to
        // stand for a date the user left out.
        const QDate start = QDate::fromString(QLatin1String(c.start), Qt::ISODate);
        const QDate end = QDate::fromString(QLatin1String(c.end), Qt::ISODate);
        dialog.edAlgusKuupaev->setText(dateText(start));
        dialog.edLopuKuupaev->setText(end.isValid() ? dateText(end) : QString());
        dialog.Frame(0)->cbAllikas->setChecked(c.first);
        dialog.Frame(1)->cbAllikas->setChecked(c.second);
        // An auto-exclusive group in Qt does not let its checked button be cleared. Exclusivity is
        // lifted for a moment so that no rule is selected, which the case with rule 0 needs.
        for (QRadioButton *rb : dialog.rbAlgoritm) {
            rb->setAutoExclusive(false);
            rb->setChecked(false);
            rb->setAutoExclusive(true);
        }
        // Rule numbers start at 1 and the buttons at 0, so rule 2 is button 1.
        if (c.algoritm) dialog.rbAlgoritm[c.algoritm - 1]->setChecked(true);
        QStringList messages;
        EXPECT_EQ(dialog.CheckParams(messages), c.message == nullptr);
        EXPECT_EQ(messages, c.message ? QStringList { QString::fromUtf8(c.message) } : QStringList());
    }
}

// The command: the dialog's range and rule, the marks the user left, and an
// entry per period; a cancelled dialog makes none.
TEST_F(Accruals, DialogDrivesTheSpread)
{
    ASSERT_NO_FATAL_FAILURE(newEntry({ { "5000", 900, 0 }, { "1700", 0, 900 } }));
    // Cancel is scripted first. It has to come back as no value at all, which a caller can tell
    // apart from a spread that posted nothing.
    boxes->get()->answerModal(ui::mrCancel);
    EXPECT_FALSE(desktop::AskAjatamiskanded(*k, nullptr).has_value());
    EXPECT_TRUE(posted().isEmpty());

    // The script acts as the user inside the open dialog: it sets the end date and rule 2 and
    // leaves the source marks as the dialog offered them.
    boxes->get()->answerModal([](QDialog &d) {
        auto &dialog = dynamic_cast<TfmAjatamiseParameetrid &>(d);
        // the start is the entry's date
        EXPECT_EQ(dialog.edAlgusKuupaev->text(), dateText(QDate(2023, 1, 1)));
        dialog.edLopuKuupaev->setText(dateText(QDate(2023, 3, 31)));
        dialog.rbAlgoritm[1]->setChecked(true);
        dialog.BitBtn1->click();
    });
    const auto t = desktop::AskAjatamiskanded(*k, nullptr);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(boxes->get()->last().title, QStringLiteral("Ajatamiskannete moodustamine"));
    EXPECT_EQ(t->Postitatud, 3);
    const QStringList p = posted();
    ASSERT_EQ(p.size(), 6);
    // The range has 89 days: January gets 900 * 31 / 89 = 313.48 and February 900 * 28 / 89 =
    // 283.15. March takes the remaining 303.37, seen here on the credit row that closes the last
    // entry.
    EXPECT_EQ(p[0].toStdString(), std::string("01-01 5000 313.48/0.00 Kindlustus   KULU AJATATUD"));
    EXPECT_EQ(p[5].toStdString(), std::string("03-01 1700 0.00/303.37 Kindlustus   KULU AJATATUD"));
}

} // namespace
