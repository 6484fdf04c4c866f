/*
 * Runs the choosers by their numeric kind against a small seeded company and checks the key and
 * the extra values they return. Some kinds open real list windows, where a scripted answer notes
 * the state of the list and then presses OK or Cancel. Others go through the replaceable
 * LihtValikuList link, which the tests fill with a lambda that records its arguments. Answers and
 * links must be in place before the chooser is run, because the call returns only once a choice
 * has been made. The installed choosers and links are shared between tests, so TearDown clears
 * them.
 */
#include "common/finders/otsija.h"
#include "common/registers/choosers.h"
#include "common/registers/registerlinks.h"
#include "common/registers/simplelists.h"
#include "common/shell/listtransbaas.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

// Company CH: three projects (1 to 3 from the table's generator) and two
// banks.
class Choosers : public companytest::MasterDataSuite<Choosers>
{
public:
    static void makeCompanies()
    {
        QStringList seed;
        // The projects get their keys in insertion order, so "Sauna remont" is 2, as the tests
        // expect; add new ones at the end. Two names contain "maja" in different case, which lets
        // a search show that case is ignored.
        for (const char *name : { "Maja ehitus", "Sauna remont", "MAJA projekt" })
            seed << QStringLiteral("INSERT INTO PROJEKT (NIMI) VALUES ('%1')").arg(QString::fromUtf8(name));
        // Banks are given fixed keys, unlike the projects, so a test can expect 8 for Nordea.
        seed << QStringLiteral("INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, BIC, RIIGI_KOOD) VALUES "
                               "(7, '767', 'Swedbank', 'HABAEE2X', 'EE')")
             << QStringLiteral("INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, BIC, RIIGI_KOOD) VALUES "
                               "(8, '22', 'Nordea', 'NDEAEE2X', 'FI')");
        // Each group is inserted before the sub-group that names its code.
        seed << QStringLiteral("INSERT INTO PART_GRUPP (PART_G_KOOD, PART_G_NIMI) VALUES ('KL', 'Kliendid')")
             << QStringLiteral("INSERT INTO PART_GRUPP (PART_G_KOOD, PART_G_NIMI) VALUES ('HA', 'Hankijad')")
             << QStringLiteral(
                    "INSERT INTO PART_ALAMGRUPP (PART_SUB_KOOD, PART_G_KOOD, PART_SUB_NIMI) VALUES "
                    "('KL1', 'KL', 'Püsikliendid')")
             << QStringLiteral(
                    "INSERT INTO PART_ALAMGRUPP (PART_SUB_KOOD, PART_G_KOOD, PART_SUB_NIMI) VALUES "
                    "('HA1', 'HA', 'Kaubahankijad')");
        addCompany({ QStringLiteral("CH"), QStringLiteral("ch.fdb"), QString(), {}, seed });
    }

protected:
    void SetUp() override
    {
        MasterDataSuite::SetUp();
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
        registers::InstallChoosers();
    }
    void TearDown() override
    {
        // The links go back to empty before the modules are torn down, since the tests' lambdas
        // refer to locals that no longer exist by now.
        finders::ClearChoosers();
        registers::Links().LihtValikuList = {};
        registers::SetCompanyReadOnlySource({});
        MasterDataSuite::TearDown();
    }

    // The text goes in through the call, and the name, contextKey and extraOut1 come back in it.
    // The whole call is copied to out, so nothing from an earlier use of the same variable
    // remains. If the chooser throws, out is left as it was.
    QString choose(int kind, const QString &text, finders::TChooserCall *out = nullptr)
    {
        finders::TChooserCall call;
        call.text = text;
        call.transaction = &dm->trBaasAndmed;
        const QString key = finders::RunChooser(kind, call);
        if (out) *out = call;
        return key;
    }

    // The list as it stands when it shows: its read-only level and the
    // search texts, then the row found first is chosen (or the list is
    // cancelled).
    struct Seen {
        // Starts at -1 so that a list that never opened differs from one opened with level 0.
        int readOnly = -1;
        QStringList edits;
        int rows = 0;
    };
    // The returned script writes into seen by reference when the dialog opens, so seen must
    // outlive the chooser call. Each name in edits has to be a QLineEdit of that dialog, because
    // findChild gives null for an unknown name.
    ui::ScriptedUiService::DialogScript look(
        Seen &seen, std::initializer_list<const char *> edits, bool ok = true)
    {
        return [&seen, edits, ok](QDialog &d) {
            // Casting to a reference throws std::bad_cast if some other dialog comes.
            auto &list = dynamic_cast<TfmListTransBaas &>(d);
            seen.readOnly = list.ReadOnlyMode;
            for (const char *name : edits)
                seen.edits << list.findChild<QLineEdit *>(QLatin1String(name))->text();
            db::DataSet *ds = list.GetDataSet();
            // The comma operator fetches all rows before counting them; a missing or closed
            // dataset counts as 0.
            seen.rows = ds && ds->Active() ? (ds->FetchAll(), ds->RecordCount()) : 0;
            (ok ? list.btOk : list.btCancel)->click();
        };
    }

    ui::ScriptedScope boxes;
};

TEST_F(Choosers, DigitsGoToTheCodeAndTextToTheName)
{
    Seen byName, byNumber, cancelled;
    // The answers are used in the order they are queued, one for each choose() call below.
    boxes->answerModal(look(byName, { "edID", "edNimi" }))
        .answerModal(look(byNumber, { "edID", "edNimi" }))
        .answerModal(look(cancelled, { "edID", "edNimi" }, false));
    finders::TChooserCall call;
    EXPECT_EQ(choose(7, QStringLiteral(" sauna "), &call), QStringLiteral("2"));
    EXPECT_EQ(call.name, QStringLiteral("Sauna remont"));
    // The spaces around " sauna " are gone when it reaches the name field, and the code field
    // stays empty. The text "3" below does the opposite.
    EXPECT_EQ(byName.edits, (QStringList { QString(), QStringLiteral("sauna") }));
    EXPECT_EQ(byName.rows, 1);
    EXPECT_EQ(choose(7, QStringLiteral("3")), QStringLiteral("3"));
    EXPECT_EQ(byNumber.edits, (QStringList { QStringLiteral("3"), QString() }));
    EXPECT_TRUE(choose(7, QStringLiteral("maja")).isEmpty());
    // The list was filled before Cancel was pressed: "maja" matches both "Maja ehitus" and "MAJA
    // projekt", yet the returned key is empty.
    EXPECT_EQ(cancelled.rows, 2);
}

TEST_F(Choosers, ListsOpenReadOnlyAsTheirRulesSay)
{
    // Company mode follows the open company; banks are edited only by the
    // company's administrator role.
    Seen project, bank;
    registers::SetCompanyReadOnlySource([] { return 1; });
    boxes->answerModal(look(project, { "edID" }, false)).answerModal(look(bank, { "edKood", "edNimi" }));
    choose(7, QString());
    EXPECT_EQ(project.readOnly, 1);
    // The source is removed before the bank list opens, so the level 1 seen there comes from the
    // role and not from the company mode.
    registers::SetCompanyReadOnlySource({});
    const QString role = dm->CompanyRole;
    dm->CompanyRole = QStringLiteral("ACCOUNTANT");
    finders::TChooserCall call;
    EXPECT_EQ(choose(53, QStringLiteral("nord"), &call), QStringLiteral("8"));
    // The role is put back right after the call, before the remaining checks.
    dm->CompanyRole = role;
    EXPECT_EQ(bank.readOnly, 1);
    EXPECT_EQ(bank.edits, (QStringList { QString(), QStringLiteral("nord") }));
    // For a bank the extra value is its RIIGI_KOOD, which is FI for Nordea.
    EXPECT_EQ(call.extraOut1, QStringLiteral("FI"));
}

TEST_F(Choosers, CodeTablesUseTheSimpleList)
{
    // Without the simple list the kind says so.
    try {
        // No test link is set yet, so this call must throw. If it doesn't, FAIL() records the
        // failure and leaves the test.
        choose(74, QStringLiteral("3"));
        FAIL();
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Valikunimekiri ei ole saadaval"));
    }
    QStringList asked;
    registers::Links().LihtValikuList
        = [&](const QString &caption, db::DataSet &, const QString &key, const QString &display,
              const QString &, const QString &, db::DataSet *, const QString *initial, QString &code,
              QString &name) {
              asked << caption + QLatin1Char('|') + key + QLatin1Char('|') + display + QLatin1Char('|')
                      + (initial ? *initial : QString());
              // The spaces are deliberate test data: kind 75 returns the code trimmed as "7",
              // while 74 and 86 hand back " 7 " unchanged.
              code = QStringLiteral(" 7 ");
              name = QStringLiteral("Valitud");
              return true;
          };
    finders::TChooserCall call;
    EXPECT_EQ(choose(75, QStringLiteral("kg"), &call), QStringLiteral("7"));
    EXPECT_EQ(call.name, QStringLiteral("Valitud"));
    EXPECT_EQ(choose(74, QStringLiteral("3")), QStringLiteral(" 7 "));
    // The finder's own lists: the sales-tax administrators and the
    // employment register's kinds.
    TdmOtsija finder(*dm);
    // Kinds 86 and 89 are run while the finder above exists, so keep it in scope until both calls
    // are done.
    EXPECT_EQ(choose(86, QStringLiteral("2"), &call), QStringLiteral(" 7 "));
    EXPECT_EQ(call.name, QStringLiteral("Valitud"));
    choose(89, QStringLiteral("tl"));
    EXPECT_EQ(asked,
        (QStringList { QStringLiteral("Artikli KN ühiku valik|KN_YHIK_KOOD|KN_MOOTYHIK|kg"),
            QStringLiteral("Transpordiliigid|TRANSP_LIIK_ID|TRANSP_LIIK_NIMI|3"),
            QStringLiteral("Müügimaksu haldurid|MM_HALDUR_ID|MM_HALDUR_NIMI|2"),
            QStringLiteral("TÖR töötamise liigid|TOR_TOOT_LIIK_ID|TOR_TOOT_LIIK_NIMI|tl") }));
}

TEST_F(Choosers, ImportDefinitionsOfEitherKind)
{
    TdmOtsija finder(*dm);
    QStringList asked;
    registers::Links().LihtValikuList = [&](const QString &caption, db::DataSet &list, const QString &key,
                                            const QString &, const QString &, const QString &, db::DataSet *,
                                            const QString *, QString &code, QString &) {
        // The list arrives as a plain DataSet and is cast to Query to read its parameter.
        // PVV_VAHETABEL is 1 when ChooseImpDef is given true and 0 when given false.
        asked << caption + QLatin1Char('|') + key + QLatin1Char('|')
                + dynamic_cast<db::Query &>(list).ParamByName(QStringLiteral("PVV_VAHETABEL")).AsString();
        // The size is read after the append, so it is 1 only in the first call. That call picks
        // "12", which comes back as the number 12; the second refuses, which comes back as 0.
        code = asked.size() == 1 ? QStringLiteral("12") : QString();
        return asked.size() == 1;
    };
    EXPECT_EQ(registers::ChooseImpDef(true, QString()), 12);
    EXPECT_EQ(registers::ChooseImpDef(false, QStringLiteral("x")), 0);
    EXPECT_EQ(asked,
        (QStringList { QStringLiteral("Pangaväljavõtte impordi valik|IMP_DEF_ID|1"),
            QStringLiteral("Impordikirjelduse valik|IMP_DEF_ID|0") }));
    // The finder's query must be closed again after a choice as well as after a refusal.
    EXPECT_FALSE(finder.quValiImport.Active());
}

TEST_F(Choosers, SubGroupsOfEveryGroupAreReadOnlyAndGiveTheGroup)
{
    Seen all, one;
    boxes->answerModal(look(all, { "edKood", "edNimi" })).answerModal(look(one, { "edKood" }));
    finders::TChooserCall call;
    // The call starts without a contextKey, so sub-groups of both groups are searched. "kauba"
    // finds "Kaubahankijad", and the chooser fills in its group HA.
    EXPECT_EQ(choose(69, QStringLiteral("kauba"), &call), QStringLiteral("HA1"));
    EXPECT_EQ(call.contextKey, QStringLiteral("HA"));
    EXPECT_EQ(call.name, QStringLiteral("Kaubahankijad"));
    EXPECT_EQ(all.readOnly, 1);
    // Within one group the list is the company's; a code finds its row.
    finders::TChooserCall inGroup;
    // This call is built by hand because choose() has no way to pass a contextKey.
    inGroup.text = QStringLiteral("KL1");
    inGroup.contextKey = QStringLiteral("KL");
    inGroup.transaction = &dm->trBaasAndmed;
    EXPECT_EQ(finders::RunChooser(69, inGroup), QStringLiteral("KL1"));
    EXPECT_EQ(inGroup.contextKey, QStringLiteral("KL"));
    // No read-only source is set in this test, so the list limited to group KL opens with level 0,
    // whereas the list over all groups had level 1.
    EXPECT_EQ(one.readOnly, 0);
    EXPECT_EQ(one.rows, 1);
}

} // namespace
