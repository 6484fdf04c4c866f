/*
 * Checks how TfmValiFirma chooses a company: directly, from a lone company or a given code, or
 * through its window, where a scripted handler plays the user. The suite shares one Installation
 * with three companies, while each test signs in anew and publishes its data module through the
 * global dmTolvarMainData. A handler given to answerModal runs while SelectCompany waits, so it
 * carries what it saw out in captured locals that are checked afterwards. Several tests also check
 * that quKasutajaFirma is closed again once the choice is over.
 */
#include "common/dbcore/valifirma.h"

#include "common/dbcore/maindata.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/installation.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace
{

// ADMIN may open three companies (BC as a reader and client manager, OB
// with an apostrophe in its name); RAAMAT only AB.
class ValiFirma : public testing::Test
{
public:
    static void SetUpTestSuite()
    {
        s_installation = std::make_unique<companytest::Installation>();
        // Companies come first: the statements below only change or delete rows, so the rows must
        // already be there.
        for (const char *code : { "AB", "BC", "OB" })
            s_installation->addCompany(QString::fromLatin1(code), QString());
        // The doubled quote is SQL's way to write one, so the stored name is O'Brien ja Pojad.
        s_installation->commonSql(
            QStringLiteral("UPDATE FIRMAD SET NIMI = 'O''Brien ja Pojad' WHERE FIR_KOOD = 'OB'"));
        // The two flags get different values, 1 and 2, so a mix-up of the columns would show in
        // the results.
        s_installation->commonSql(QStringLiteral("UPDATE KAS_FIRMAD SET LUGEJA = 1, KLIENDIHALDUR = 2 WHERE "
                                                 "KAS_KOOD = 'ADMIN' AND FIR_KOOD = 'BC'"));
        // Leaves RAAMAT with a single company, which the test of the choice without a window
        // depends on.
        s_installation->commonSql(
            QStringLiteral("DELETE FROM KAS_FIRMAD WHERE KAS_KOOD = 'RAAMAT' AND FIR_KOOD <> 'AB'"));
    }
    static void TearDownTestSuite() { s_installation.reset(); }

protected:
    // m_dm owns the module and the global only points to it. To sign in again within a test, call
    // TearDown first, so the global never points to a module already replaced.
    void signIn(const QString &user, const QString &role)
    {
        m_dm = s_installation->signIn(user, role);
        dmTolvarMainData = m_dm.get();
    }
    void SetUp() override { signIn(QStringLiteral("ADMIN"), QStringLiteral("ADMINN")); }
    void TearDown() override
    {
        // Cleared before the module is destroyed, so the global doesn't dangle meanwhile.
        dmTolvarMainData = nullptr;
        m_dm.reset();
    }

    // Returns -1 when the grid or its model is missing, which keeps that apart from 0, an empty
    // list. The count covers the rows fetched so far, not necessarily the whole result.
    static int gridRows(QDialog &dialog)
    {
        auto *grid = dialog.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        return grid && grid->model() ? grid->model()->rowCount() : -1;
    }

    static std::unique_ptr<companytest::Installation> s_installation;
    std::unique_ptr<TdmTolvarMainData> m_dm;
};

std::unique_ptr<companytest::Installation> ValiFirma::s_installation;

TEST_F(ValiFirma, TheOnlyCompanyIsTakenWithoutTheWindow)
{
    // SetUp has already signed ADMIN in, so that module is dropped first. The framework's own
    // TearDown later clears the second one.
    TearDown();
    signIn(QStringLiteral("RAAMAT"), QStringLiteral("ACCOUNTANT"));
    // The test main's strict service fails the test if the window is shown.
    TfmValiFirma chooser;
    ASSERT_TRUE(chooser.SelectCompany(QString(), true));
    EXPECT_EQ(chooser.ResultFirKood, "AB   "); // as the view gives it
    EXPECT_EQ(chooser.ResultRoleName, "ACCOUNTANT");
    EXPECT_EQ(chooser.ResultRoleId, "1"); // CHAR(5) in the view, trimmed
    EXPECT_EQ(chooser.ResultLugeja, 0);
    EXPECT_EQ(chooser.ResultKliendihaldur, 0);
    EXPECT_FALSE(m_dm->quKasutajaFirma.Active());
}

TEST_F(ValiFirma, APreselectedCodeInAnyCaseChoosesWithoutTheWindow)
{
    struct Case {
        QString code;
        QString firKood;
        int lugeja, kliendihaldur;
        const char *roleName; // a client manager keeps the registered role
    };
    // Case is ignored in the code typed, but the result is the stored, padded one: "bc" gives "BC
    // ". Only BC carries flags, 1 and 2; the other two give 0 and 0.
    const Case cases[] = { { "bc", "BC   ", 1, 2, "ADMINN" }, { "Ab", "AB   ", 0, 0, "ADMINN" },
        { "OB", "OB   ", 0, 0, "ADMINN" } };
    for (const Case &c : cases) {
        // A new chooser for each case, so no result is left over from the one before.
        TfmValiFirma chooser;
        ASSERT_TRUE(chooser.SelectCompany(c.code, false)) << qPrintable(c.code);
        EXPECT_EQ(chooser.ResultFirKood, c.firKood);
        EXPECT_EQ(chooser.ResultRoleName, QLatin1String(c.roleName));
        EXPECT_EQ(chooser.ResultRoleId, "2");
        EXPECT_EQ(chooser.ResultLugeja, c.lugeja);
        EXPECT_EQ(chooser.ResultKliendihaldur, c.kliendihaldur);
        EXPECT_FALSE(m_dm->quKasutajaFirma.Active());
    }
}

TEST_F(ValiFirma, ACodeThatMatchesNothingShowsAnEmptyWindowThatCannotBeConfirmed)
{
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    // The starting values are the opposite of what is expected, so the checks below also fail if
    // the handler never runs.
    bool okEnabled = true, stillOpen = false;
    int rows = -1;
    boxes->answerModal([&](QDialog &dialog) {
        auto &chooser = static_cast<TfmValiFirma &>(dialog);
        rows = gridRows(dialog);
        okEnabled = chooser.btOk->isEnabled();
        // Enter, a double click and OK all find no row to take.
        chooser.accept();
        chooser.DBGrid1DblClick();
        // Read after the attempts to confirm: still visible means that none of them closed the
        // window.
        stillOpen = dialog.isVisible();
        // Ends the modal wait, and SelectCompany then returns false.
        dialog.reject();
    });
    TfmValiFirma chooser;
    EXPECT_FALSE(chooser.SelectCompany(QStringLiteral("ZZ"), false));
    // Asserted, because the next line reads the first entry.
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].title, "Vali firma");
    EXPECT_EQ(rows, 0);
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(chooser.ResultFirKood.isEmpty());
    EXPECT_FALSE(m_dm->quKasutajaFirma.Active());
}

TEST_F(ValiFirma, WithoutCodeTheUserSearchesByNameAsTypedAndChooses)
{
    // With several companies even the automatic choice shows the window.
    for (const bool autoChoose : { false, true }) {
        // Each round has its own scope, so an answer or a recorded problem doesn't carry over to
        // the next.
        ui::ScriptedScope boxes;
        boxes->setStrict(true);
        int rowsAtStart = -1, rowsFound = -1;
        bool okAtStart = true;
        boxes->answerModal([&](QDialog &dialog) {
            auto &chooser = static_cast<TfmValiFirma &>(dialog);
            // Taken before anything is typed. Without automatic choice the list is not searched
            // yet, so there are no rows and OK is disabled; with it the companies are already
            // listed.
            rowsAtStart = gridRows(dialog);
            okAtStart = chooser.btOk->isEnabled();
            // With the code empty, the name alone decides what is found.
            chooser.edKood->clear();
            // The apostrophe is part of the name, not of the statement.
            chooser.edNimi->setText(QStringLiteral("'brien"));
            // The text 'brien matches inside O'Brien ja Pojad, in another case, so one row is
            // left.
            chooser.btOtsi->click();
            rowsFound = gridRows(dialog);
            ASSERT_TRUE(chooser.btOk->isEnabled());
            // Takes the found row and closes the window, as OK would.
            chooser.DBGrid1DblClick();
        });
        TfmValiFirma chooser;
        ASSERT_TRUE(chooser.SelectCompany(QString(), autoChoose));
        // The grid fetches as it scrolls: with the list searched it has rows.
        EXPECT_EQ(rowsAtStart > 0, autoChoose);
        EXPECT_EQ(okAtStart, autoChoose);
        EXPECT_EQ(rowsFound, 1);
        EXPECT_EQ(chooser.ResultFirKood, "OB   ");
        EXPECT_TRUE(boxes->problems().isEmpty()) << qPrintable(boxes->problems().join('\n'));
        EXPECT_FALSE(m_dm->quKasutajaFirma.Active());
    }
}

TEST_F(ValiFirma, TypedValuesAreBoundAsParametersNeverWrittenIntoTheStatement)
{
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    struct Case {
        QString code, name;
        int rows;
    };
    // A quote typed by the user is plain text to match: a lone ' finds the one name that has it,
    // while x' OR '1'='1 finds none. When both fields are filled, as with ob and O'Brien, the row
    // has to fit both.
    const Case cases[] = {
        { "", "'brien", 1 }, { "ob", "O'Brien", 1 }, { "OB' OR '1'='1", "", 0 }, { "", "x' OR '1'='1", 0 },
        { "", "'", 1 }, { "ABCDEFGHIJKL", "", 0 }, // longer than any code
        { "", QString(300, QLatin1Char('o')), 0 }, // longer than any name
    };
    boxes->answerModal([&](QDialog &dialog) {
        auto &chooser = static_cast<TfmValiFirma &>(dialog);
        for (const Case &c : cases) {
            // All cases run in one window, so both fields are set each time, also to empty, to
            // replace the text of the case before.
            chooser.edKood->setText(c.code);
            chooser.edNimi->setText(c.name);
            chooser.btOtsi->click();
            EXPECT_EQ(gridRows(dialog), c.rows) << qPrintable(c.code) << " / " << qPrintable(c.name);
            const QString sql = m_dm->quKasutajaFirma.sqlText();
            // Holds for the whole statement, so the query can't contain a quoted constant of its
            // own either.
            EXPECT_FALSE(sql.contains(QLatin1Char('\''))) << qPrintable(sql);
        }
        dialog.reject();
    });
    TfmValiFirma chooser;
    EXPECT_FALSE(chooser.SelectCompany(QString(), false));
    // Values that are too long must simply find nothing, without a message box.
    EXPECT_TRUE(boxes->messages().empty()) << qPrintable(boxes->texts().join('\n'));
    EXPECT_TRUE(boxes->problems().isEmpty()) << qPrintable(boxes->problems().join('\n'));
}

TEST_F(ValiFirma, TheGridShowsCodeAndNameOnly)
{
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    QStringList titles;
    boxes->answerModal([&](QDialog &dialog) {
        auto &chooser = static_cast<TfmValiFirma &>(dialog);
        chooser.btOtsi->click();
        // The model is asked, not the view, so a column that the grid merely hid would be counted
        // too.
        QAbstractItemModel *model = chooser.DBGrid1->model();
        for (int c = 0; c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal).toString();
        dialog.reject();
    });
    TfmValiFirma chooser;
    EXPECT_FALSE(chooser.SelectCompany(QString(), false));
    EXPECT_EQ(titles, (QStringList { "KOOD", "NIMI" }));
}

} // namespace
