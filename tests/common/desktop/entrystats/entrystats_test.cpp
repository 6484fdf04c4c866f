#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/desktop/entrystats.h"
#include "common/desktop/entrystatsfilter.h"
#include "common/shell/conversions.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/db/field.h"
#include "platform/report/report.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Company ST. Made in March 2024 by ANNA: 1 (at the first midnight), 2
// (imported with a session, at 23:59 on the last day); by MARI: 5 (the
// correction of 4), 7 (imported, no rows, no session), 9 (imported with a
// session). Outside March or not valid: 3 (ANNA, at the midnight after
// March), 4 (corrected), 6 (deleted, February), 8 (ANNA, being edited).
//
//   head state entry date  made              by    origin session rows
//   1    0     05.03.2024  01.03.2024 00:00  ANNA  1      -       2
//   2    0     10.03.2024  31.03.2024 23:59  ANNA  11     7       3
//   3    0     20.03.2024  01.04.2024 00:00  ANNA  1      -       1
//   4    1     15.03.2024  15.03.2024 10:00  MARI  1      -       2
//   5    0     15.03.2024  16.03.2024 10:00  MARI  1      -       2
//   6    2     20.02.2024  29.02.2024 12:00  MARI  1      -       2
//   7    0     25.03.2024  25.03.2024 08:00  MARI  21     -       0
//   8    3     20.03.2024  20.03.2024 08:00  ANNA  1      -       1
//   9    0     31.01.2024  02.03.2024 08:00  MARI  15     8       2
QStringList statsSeed()
{
    struct Head {
        int id, state;
        const char *date, *made, *by;
        int origin;
        const char *session;
        int rows;
    };
    const Head heads[] = {
        { 1, 0, "2024-03-05", "2024-03-01 00:00:00", "ANNA", 1, "NULL", 2 },
        { 2, 0, "2024-03-10", "2024-03-31 23:59:00", "ANNA", 11, "7", 3 },
        { 3, 0, "2024-03-20", "2024-04-01 00:00:00", "ANNA", 1, "NULL", 1 },
        { 4, 1, "2024-03-15", "2024-03-15 10:00:00", "MARI", 1, "NULL", 2 },
        { 5, 0, "2024-03-15", "2024-03-16 10:00:00", "MARI", 1, "NULL", 2 },
        { 6, 2, "2024-02-20", "2024-02-29 12:00:00", "MARI", 1, "NULL", 2 },
        { 7, 0, "2024-03-25", "2024-03-25 08:00:00", "MARI", 21, "NULL", 0 },
        { 8, 3, "2024-03-20", "2024-03-20 08:00:00", "ANNA", 1, "NULL", 1 },
        { 9, 0, "2024-01-31", "2024-03-02 08:00:00", "MARI", 15, "8", 2 },
    };
    QStringList seed { QStringLiteral(
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1000', 'Kassa', 0)") };
    for (const Head &h : heads) {
        seed << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, MADE, MADE_BY, "
                               "PARITOLU, IMP_SESS_ID) VALUES (%1, %1, %2, '%3', '%4', '%5', %6, %7)")
                    .arg(h.id)
                    .arg(h.state)
                    .arg(QLatin1String(h.date), QLatin1String(h.made), QLatin1String(h.by))
                    .arg(h.origin)
                    .arg(QLatin1String(h.session));
        for (int r = 1; r <= h.rows; ++r)
            seed << QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, D_SUM) "
                                   "VALUES (%1, %2, '1000', 1)")
                        .arg(h.id * 10 + r)
                        .arg(h.id);
    }
    return seed;
}

class EntryStats : public companytest::CompanySuite<EntryStats>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("ST"), .file = QStringLiteral("st.fdb"), .seed = statsSeed() });
    }

protected:
    void opened() override
    {
        dmMainData = dm.get();
        boxes = std::make_unique<ui::ScriptedScope>();
        (*boxes)->setFailureHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
    }
    void closing() override
    {
        prefs.reset();
        boxes.reset();
        if (dmMainData == dm.get()) dmMainData = nullptr;
    }

    ui::ScriptedUiService &ui() { return **boxes; }

    // Each row as "AUTHOR valid corrected deleted", or the columns asked.
    static QStringList table(db::DataSet &ds, std::initializer_list<const char *> columns)
    {
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList cells;
            for (const char *c : columns)
                cells << ds.FieldByName(QLatin1String(c))->AsString().trimmed();
            out << cells.join(' ');
        }
        return out;
    }
    static QStringList stats(TdmKandeStat &m)
    {
        m.Reopen();
        return table(m.quKandeStat, { "MADE_BY", "KEHTIVAD", "PARANDATUD", "KUSTUTATUD" });
    }

    // A filter run: the values put into the dialog, then OK.
    static ui::ScriptedUiService::DialogScript fill(
        std::initializer_list<std::pair<const char *, const char *>> values)
    {
        std::vector<std::pair<QString, QString>> copy;
        for (const auto &[name, value] : values)
            copy.emplace_back(QLatin1String(name), QString::fromUtf8(value));
        return [copy](QDialog &dialog) {
            for (const auto &[name, value] : copy) {
                auto *edit = dialog.findChild<QLineEdit *>(name);
                ASSERT_NE(edit, nullptr) << name.toStdString();
                edit->setText(value);
            }
            dialog.accept();
        };
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TfmEelistused> prefs;
};

} // namespace

// A NULL leaves its side of a range open; the creation dates are whole days,
// so an entry of 23:59 on the last day counts and one of the midnight after
// it does not; the author is compared trimmed and without case. Versions
// being edited count nowhere.
TEST_F(EntryStats, CountsFollowTheRanges)
{
    struct Case {
        std::initializer_list<std::pair<const char *, const char *>> params;
        QStringList expected;
    };
    const Case cases[] = {
        { {}, { "ANNA 3 0 0", "MARI 3 1 1" } },
        { { { "P_KUUP_ALG", "01.03.2024" } }, { "ANNA 3 0 0", "MARI 2 1 0" } },
        { { { "P_KUUP_LOPP", "29.02.2024" } }, { "MARI 1 0 1" } },
        { { { "P_MADE_ALG", "31.03.2024" }, { "P_MADE_LOPP", "31.03.2024" } }, { "ANNA 1 0 0" } },
        { { { "P_MADE_ALG", "01.04.2024" } }, { "ANNA 1 0 0" } },
        { { { "P_MADE_LOPP", "29.02.2024" } }, { "MARI 0 0 1" } },
        { { { "P_MADE_BY", " mari " } }, { "MARI 3 1 1" } },
        { { { "P_MADE_BY", "JAAN" } }, {} },
    };
    for (const Case &c : cases) {
        TdmKandeStat m(*dm, true);
        QStringList text;
        for (const auto &[name, value] : c.params) {
            m.SetParam(QLatin1String(name), QString::fromUtf8(value));
            text << QStringLiteral("%1=%2").arg(QLatin1String(name), QString::fromUtf8(value));
        }
        EXPECT_EQ(stats(m), c.expected) << text.join(' ').toStdString();
    }
}

TEST_F(EntryStats, ParametersRefuseWhatTheyCannotTakeByTheirLabel)
{
    TdmKandeStat m(*dm, true);
    m.SetParam(QStringLiteral("P_MADE_ALG"), QStringLiteral("01.03.2024"));
    struct Case {
        const char *name, *value, *message;
    };
    const Case refused[] = {
        { "P_KUUP_ALG", "31.02.2024", "'31.02.2024' ei ole sobiv Kandekuupäev alates" },
        { "P_KUUP_LOPP", "homme", "'homme' ei ole sobiv Kandekuupäev kuni" },
        { "P_MADE_ALG", "1.13.2024", "'1.13.2024' ei ole sobiv Koostamise vahemiku algus" },
        { "P_MADE_BY", "A234567890123456789012345678901",
            "'A234567890123456789012345678901' ei ole sobiv Koostaja" },
    };
    for (const Case &c : refused) {
        try {
            m.SetParam(QLatin1String(c.name), QLatin1String(c.value));
            ADD_FAILURE() << c.name << " took " << c.value;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
    // A refused value leaves the parameter as it was; an empty one clears it.
    EXPECT_EQ(m.quKandeStat.ParamByName(QStringLiteral("P_MADE_ALG")).AsDate(), QDate(2024, 3, 1));
    m.SetParam(QStringLiteral("P_MADE_ALG"), QStringLiteral(" "));
    EXPECT_TRUE(m.quKandeStat.ParamByName(QStringLiteral("P_MADE_ALG")).IsNull());
}

// The command: the filter, the module's parameters from it, the window with
// its labels, run. A value the query refuses brings the filter back after
// the error; Cancel ends without a window.
TEST_F(EntryStats, StatisticsCommandRunsTheFilterUntilItsValuesAreTaken)
{
    ui().answerModal(fill({ { "edP_KUUP_ALG", "01.03.2024" }, { "edKoostAlg", "01.03.2024" },
                         { "edKoostaja", "A234567890123456789012345678901" } }))
        .answer(ui::mrOk)
        .answerModal(fill({ { "edKoostaja", "" } }));
    QPointer<TfmKandeStat> window = desktop::RunKandeStatistika(*dm, nullptr, true);
    ASSERT_TRUE(window);
    const auto messages = ui().messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("Viga"));
    EXPECT_EQ(messages[0].text, QStringLiteral("'A234567890123456789012345678901' ei ole sobiv Koostaja"));

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kannete statistika"));
    EXPECT_EQ(table(window->DataModule()->quKandeStat, { "MADE_BY", "KEHTIVAD", "PARANDATUD", "KUSTUTATUD" }),
        (QStringList { "ANNA 3 0 0", "MARI 2 1 0" }));
    EXPECT_EQ(window->lbKandeKuup->text(), QStringLiteral("Kande kuup.: 01.03.2024"));
    EXPECT_EQ(window->lbTehtudKuup->text(), QStringLiteral("Tehtud kuup.: 01.03.2024"));
    EXPECT_EQ(window->lbTegija->text(), QString());
    EXPECT_EQ(window->ParamsText(), QStringLiteral("Kande kuup.: 01.03.2024 & Tehtud kuup.: 01.03.2024"));

    // The print is the grid's rows under the caption and the labels.
    std::unique_ptr<TfmBaasQReport> report = window->CreateReport();
    auto *simple = dynamic_cast<TfmSimpleDynQReport *>(report.get());
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->QuickRep1->ReportTitle, QStringLiteral("Kannete statistika"));
    EXPECT_EQ(simple->qrlAruParams->Caption, window->ParamsText());
    EXPECT_EQ(simple->QuickRep1->DataSet, &window->DataModule()->quKandeStat);
    report.reset();

    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);

    ui().answerModal(ui::mrCancel);
    EXPECT_EQ(desktop::RunKandeStatistika(*dm, nullptr, true), nullptr);
}

// Without the role the author is the user, whatever the filter held, and
// the corrected and deleted columns are hidden.
TEST_F(EntryStats, WithoutTheRoleOnlyTheUsersOwnValidEntriesShow)
{
    dm->UserName = QStringLiteral("anna");
    bool authorEnabled = true;
    QString authorShown;
    ui().answerModal([&](QDialog &dialog) {
        auto *author = dialog.findChild<QLineEdit *>(QStringLiteral("edKoostaja"));
        authorEnabled = author->isEnabled();
        authorShown = author->text();
        author->setText(QStringLiteral("MARI"));
        dialog.findChild<QLineEdit *>(QStringLiteral("edP_KUUP_ALG"))->setText(QStringLiteral("01.01.2024"));
        dialog.accept();
    });
    std::unique_ptr<TfmKandeStat> window(desktop::RunKandeStatistika(*dm, nullptr, false));
    ASSERT_TRUE(window);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_FALSE(authorEnabled);
    EXPECT_EQ(authorShown, QStringLiteral("anna"));
    db::Query &q = window->DataModule()->quKandeStat;
    EXPECT_EQ(table(q, { "MADE_BY", "KEHTIVAD" }), QStringList { "ANNA 3" });
    EXPECT_FALSE(q.FieldByName(QStringLiteral("PARANDATUD"))->Visible);
    EXPECT_FALSE(q.FieldByName(QStringLiteral("KUSTUTATUD"))->Visible);
    EXPECT_EQ(q.FieldByName(QStringLiteral("MADE_BY"))->DisplayName(), QStringLiteral("Kasutaja"));
    EXPECT_EQ(window->lbTegija->text(), QStringLiteral("Tegija: anna"));

    TdmKandeStat withRole(*dm, true);
    withRole.Reopen();
    EXPECT_TRUE(withRole.quKandeStat.FieldByName(QStringLiteral("KUSTUTATUD"))->Visible);
}

// The values are kept under "KANDESTATISTIKA" only while the preference
// asks for it.
TEST_F(EntryStats, FilterKeepsItsValuesOnlyWhenThePreferenceIsOn)
{
    prefs = std::make_unique<TfmEelistused>();
    for (bool keep : { false, true }) {
        prefs->cbKandeStatistika->setChecked(keep);
        {
            TfmKandeStatFil filter(nullptr, QStringLiteral("Kannete statistika"));
            EXPECT_EQ(filter.GetParamsEntry(), keep ? QStringLiteral("KANDESTATISTIKA") : QString());
            EXPECT_FALSE(filter.edP_KONTO_ALG->isVisibleTo(&filter));
            EXPECT_FALSE(filter.panEsitusValuuta->isVisibleTo(&filter));
            filter.LoadParams();
            filter.edP_KUUP_ALG->setText(QStringLiteral("01.02.2024"));
            filter.edKoostLopp->setText(QStringLiteral("29.02.2024"));
            filter.edKoostaja->setText(QStringLiteral("MARI"));
            ui().answerModal(ui::mrOk);
            ASSERT_EQ(ui::execModal(&filter), ui::mrOk);
        }
        TfmKandeStatFil again(nullptr, QStringLiteral("Kannete statistika"));
        prefs->cbKandeStatistika->setChecked(true);
        again.LoadParams();
        EXPECT_EQ(again.edKoostaja->text(), keep ? QStringLiteral("MARI") : QString()) << keep;
        EXPECT_EQ(again.edKoostLopp->text(), keep ? QStringLiteral("29.02.2024") : QString()) << keep;
    }
}

TEST_F(EntryStats, FilterRefusesCreationDatesThatAreNoDates)
{
    TfmKandeStatFil filter(nullptr, QStringLiteral("Kannete statistika"));
    filter.edP_KUUP_ALG->setText(QStringLiteral("01.03.2024"));
    filter.edKoostAlg->setText(QStringLiteral("32.01.2024"));
    filter.edKoostLopp->setText(QStringLiteral("x"));
    QStringList messages;
    EXPECT_FALSE(filter.CheckParams(messages));
    EXPECT_EQ(messages,
        (QStringList { "Muutuja 'Koostamise vahemiku alguskuupäev' ei ole sobiv kuupäev!",
            "Muutuja 'Koostamise vahemiku lõpukuupäev' ei ole sobiv kuupäev!" }));
    filter.edKoostAlg->clear();
    filter.edKoostLopp->clear();
    messages.clear();
    EXPECT_TRUE(filter.CheckParams(messages));
}

// Per author the valid entries made in the period, their rows, and the
// imported ones among them; the whole last day counts, the midnight after
// it belongs to the next period.
TEST_F(EntryStats, PeriodCountsPerAuthor)
{
    struct Case {
        QDate first, last;
        QStringList rows; // MADE_BY entries rows imported-entries imported-rows
        int entries, entryRows;
    };
    const Case cases[] = {
        { QDate(2024, 3, 1), QDate(2024, 3, 31), { "ANNA 2 5 1 3", "MARI 3 4 2 2" }, 5, 9 },
        { QDate(2024, 4, 1), QDate(2024, 4, 30), { "ANNA 1 1 0 0" }, 1, 1 },
        { QDate(2023, 1, 1), QDate(2023, 12, 31), {}, 0, 0 },
    };
    for (const Case &c : cases) {
        std::unique_ptr<TfmTehtudKandeidRidu> window(
            desktop::ShowTehtudKandeidRidu(*dm, nullptr, c.first, c.last));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        db::DataSet &ds = *window->ReportDataSet();
        QStringList rows
            = table(ds, { "MADE_BY", "KANDED_COUNT", "READ_COUNT", "KANDED_IMP_COUNT", "READ_IMP_COUNT" });
        rows.sort();
        EXPECT_EQ(rows, c.rows) << c.first.toString().toStdString();
        EXPECT_EQ(window->lbKandeid->text(), QStringLiteral("kandeid: %1").arg(c.entries));
        EXPECT_EQ(window->lbRidu->text(), QStringLiteral("kanderidu: %1").arg(c.entryRows));
    }

    std::unique_ptr<TfmTehtudKandeidRidu> window(
        desktop::ShowTehtudKandeidRidu(*dm, nullptr, QDate(2024, 3, 1), QDate(2024, 3, 31)));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Perioodil tehtud kandeid / kanderidu"));
    EXPECT_EQ(window->ParamsText(), QStringLiteral("Alates: 01.03.2024 & Kuni: 31.03.2024"));
    // The base's refresh runs the same report again.
    window->Refresh();
    EXPECT_EQ(window->lbKandeid->text(), QStringLiteral("kandeid: 5"));
    EXPECT_EQ(window->ReportDataSet()->RecNo(), 0);
}
