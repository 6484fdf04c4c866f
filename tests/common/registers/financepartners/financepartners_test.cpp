/*
 * Runs the finance partner list against a test company's database and checks both what the list
 * shows and what its actions leave in the tables. Each test starts from the partners and
 * sub-accounts that SetUp writes anew, opens a list on the data module's trBaasAndmed transaction
 * and drives it by searches, a selected row and scripted dialogs. Answers are queued on boxes
 * before the call that opens the dialogs, and TearDown fails a test that leaves one unused. Stored
 * results are read back with the tests' own SQL, apart from the list.
 */
#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/registers/financepartners.h"
#include "common/registers/partneredit.h"
#include "common/registers/subaccountdelete.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "tests/support/txtexportrecorder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Group 1 holds the partners' sub-accounts on 2110 and 2210; 1000 has no
// group.
class FinancePartnerList : public companytest::MasterDataSuite<FinancePartnerList>
{
public:
    static void makeCompanies()
    {
        // PART_ID_GEN restarts at 50000, far above the partner ids 1 to 4 that the tests insert by
        // hand, so an id drawn from it does not meet theirs.
        const QStringList seed = {
            QStringLiteral(
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Ostjad', 1)"),
            QStringLiteral(
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2210', 'Hankijad', 1)"),
            QStringLiteral(
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1000', 'Kassa', 0)"),
            QStringLiteral("ALTER SEQUENCE PART_ID_GEN RESTART WITH 50000"),
            QStringLiteral("INSERT INTO PANGAD (PANK_ID, PANGA_NIMI, RIIGI_KOOD) VALUES (1, 'Pank', 'EE')"),
            QStringLiteral(
                "INSERT INTO PANGAKONTO_LIIK (PK_LIIK_KOOD, PK_LIIK_NIMI) VALUES ('A', 'Arvelduskonto')"),
        };
        addCompany({ .code = QStringLiteral("FINP"), .file = QStringLiteral("finp.fdb"), .seed = seed });
    }

protected:
    void SetUp() override
    {
        // Rows that point at partners or sub-accounts go before the rows they point at, and
        // AGENT_ID is cleared because partners can name one another. The tests that expect 14 as
        // the next sub-account number count on nothing but 11, 12 and 13 being there.
        for (const char *sql : { "DELETE FROM ARVE", "DELETE FROM KANDE_READ", "DELETE FROM IMP_AK_VAST",
                 "DELETE FROM PART_PANGAKONTOD", "DELETE FROM PART_AK_VAST", "DELETE FROM ALLKONTOD",
                 "DELETE FROM ALLKONTO_GR_NUMBRID", "DELETE FROM ALLKONTO_NUMBRID",
                 "UPDATE PARTNER SET AGENT_ID = NULL", "DELETE FROM PARTNER" })
            companySql(QLatin1String(sql));
        MasterDataSuite::SetUp();
        dmTolvarMainData = dm.get();
        dm->UserFullAccess = true;
        boxes->setStrict(true);
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });

        // Alfa has sub-account 11, O'Brien 12 and a bank account, Gamma none;
        // 13 belongs to nobody.
        partner(1, "Alfa OÜ", "KOOD, REGNR, KMREGNR, AADR", "'ALF', '10000001', 'EE100', 'Tartu mnt 1'");
        // The doubled quote is SQL escaping, as partner() puts the name into the statement text;
        // the stored name is O'Brien Ltd.
        partner(2, "O''Brien Ltd", "E_POST, WEB_UID, WEB_PW",
            "'obrien@example.ee', 'ob1', 'SALAJANE-RAHVA-RÄSI'");
        partner(3, "Gamma AS", "TEL", "'555'");
        for (const auto &[number, name] :
            { std::pair { 11, "Alfa OÜ" }, { 12, "O''Brien Ltd" }, { 13, "Delta" } })
            companySql(
                QStringLiteral("INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', "
                               "%1, '%2')")
                    .arg(number)
                    .arg(QString::fromUtf8(name)));
        // The link names the group and the number, not the account: sub-account 11 of group 1 is
        // Alfa's. The equal names in ALLKONTOD and PARTNER tie nothing together, and 13 stays free
        // because no row is written for it here.
        companySql("INSERT INTO PART_AK_VAST (AKG_ID, ALLKONTO_NR, PART_ID) VALUES (1, 11, 1)");
        companySql("INSERT INTO PART_AK_VAST (AKG_ID, ALLKONTO_NR, PART_ID) VALUES (1, 12, 2)");
        // The number and the IBAN are each stored twice, as written with spaces and without them,
        // so a search may be typed in either form.
        companySql(
            "INSERT INTO PART_PANGAKONTOD (PKONTO_ID, PART_ID, PANK_ID, PKONTO_NR, PKONTO_NR_IMP, IBAN, "
            "IBAN_IMP, PK_LIIK_KOOD) VALUES (1, 2, 1, '2210 0123 4567', '221001234567', "
            "'EE38 2200 2210 0123 4567', 'EE382200221001234567', 'A')");
    }
    void TearDown() override
    {
        // The list works on dm's transaction, so it goes before the base takes the fixture down,
        // and the global pointer to dm is cleared before that too.
        list.reset();
        dmTolvarMainData = nullptr;
        MasterDataSuite::TearDown();
        EXPECT_EQ(boxes->pendingAnswers(), 0u) << "answers left unused";
    }

    // The columns and values go into the statement as they are: both lists must agree in number
    // and order, and quotes must come doubled. The last arg call fills %3 and %4 in one pass, so a
    // percent sign in a name is not taken for a place to fill.
    static void partner(int id, const char *name, const char *columns, const char *values)
    {
        companySql(QStringLiteral(
            "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP, %1) VALUES (%2, '%3', 1, "
            "0, %4)")
                       .arg(QLatin1String(columns))
                       .arg(id)
                       .arg(QString::fromUtf8(name), QString::fromUtf8(values)));
    }
    QVariant value(const QString &sql) const { return companytest::firstValue(rows(sql)); }

    // The old list is destroyed before the new one is made, so a reference from an earlier call
    // must not be used after the next call.
    TfmPartnListFin &openList(int readOnly = 0)
    {
        list.reset();
        list.reset(TfmListBaas::NewList<TfmPartnListFin>(nullptr, &dm->trBaasAndmed, readOnly));
        return *list;
    }
    // The grid's rows as "sub-account:partner:name".
    QStringList shown() const
    {
        // Gives no rows when the query is not open. The walk leaves the cursor past the last row,
        // so a test that goes on to act on a row must call standOn again. A missing number or
        // partner leaves its place blank, as in ":3:Gamma AS" and "13::Delta".
        QStringList out;
        db::DataSet &ds = list->dsPartnFin;
        if (!ds.Active()) return out;
        ds.FetchAll();
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsString() + QLatin1Char(':')
                    + ds.FieldByName(QStringLiteral("PART_ID"))->AsString() + QLatin1Char(':')
                    + ds.FieldByName(QStringLiteral("FULL_NAME"))->AsString().trimmed();
        return out;
    }
    void search(QLineEdit *edit, const QString &text)
    {
        // The other search fields are emptied first, so the text of one case cannot narrow the
        // next.
        list->ClearSearch();
        edit->setText(text);
        list->RunQuery(false);
    }
    void standOn(const char *field, const QVariant &key) const
    {
        // A failed ASSERT returns from this helper alone; the calling test runs on with the
        // selection unconfirmed.
        ASSERT_TRUE(list->dsPartnFin.Locate(QLatin1String(field), key));
        list->SetSelectionConfirmed(true);
    }

    ui::ScriptedScope boxes;
    std::unique_ptr<TfmPartnListFin> list;
};

} // namespace

TEST_F(FinancePartnerList, SearchesFindPartnersThroughTheirSubAccounts)
{
    TfmPartnListFin &l = openList();
    struct Case {
        // A pointer to member lets the table name a search field without a list at hand; l.*c.edit
        // below picks that field in the open list.
        QLineEdit *TfmPartnListFin::*edit;
        const char *text;
        QStringList rows;
    };
    const QString alfa = QStringLiteral("11:1:Alfa OÜ"), obrien = QStringLiteral("12:2:O'Brien Ltd"),
                  gamma = QStringLiteral(":3:Gamma AS"), delta = QStringLiteral("13::Delta");
    const Case cases[] = {
        { &TfmPartnListFin::edNimi, "", { alfa, delta, gamma, obrien } },
        { &TfmPartnListFin::edNimi, "o'brien", { obrien } },
        { &TfmPartnListFin::edNimi, "alf", { alfa } },
        { &TfmPartnListFin::edNimi, "delta", { delta } },
        { &TfmPartnListFin::edKood, "11", { alfa } },
        { &TfmPartnListFin::edKood, "13", { delta } },
        // Each of these leaves the sub-accounts without a partner out.
        { &TfmPartnListFin::edAadress, "tartu", { alfa } },
        { &TfmPartnListFin::edAadress, "OBRIEN@", { obrien } },
        { &TfmPartnListFin::edPangaKontoNr, "2210 0123\u00a04567", { obrien } },
        { &TfmPartnListFin::edPangaKontoNr, "ee38 2200 2210 0123 4567", { obrien } },
        { &TfmPartnListFin::edRegKmRegNr, "ee100", { alfa } },
        { &TfmPartnListFin::edRegKmRegNr, "10000001", { alfa } },
    };
    for (const Case &c : cases) {
        search(l.*c.edit, QString::fromUtf8(c.text));
        EXPECT_EQ(shown(), c.rows) << c.text;
    }

    // Partner mode: the code field takes the partner's id or code.
    l.SetSearchMode(true);
    EXPECT_EQ(l.lblOtsiKood->text(), QStringLiteral("Kood:"));
    // Here 2 is O'Brien's partner id; as a sub-account number it would match nothing. "alf" finds
    // Alfa by its code ALF.
    search(l.edKood, QStringLiteral("2"));
    EXPECT_EQ(shown(), QStringList { obrien });
    search(l.edKood, QStringLiteral("alf"));
    EXPECT_EQ(shown(), QStringList { alfa });
    search(l.edNimi, QString());
    // Delta drops out, since in this mode a row needs a partner.
    EXPECT_EQ(shown(), (QStringList { alfa, gamma, obrien }));

    // A sub-account number that is none is the search's error.
    l.SetSearchMode(false);
    // Queued before the search, because the error box opens while RunQuery is still running.
    boxes->answer(ui::mrOk);
    search(l.edKood, QStringLiteral("1 OR 1=1"));
    EXPECT_EQ(boxes->last().kind, ui::mtError);
}

TEST_F(FinancePartnerList, SortingByNameFollowsWhetherTheSubAccountsAreListed)
{
    TfmPartnListFin &l = openList();
    l.RunQuery(false);
    l.SortByField(QStringLiteral("FULL_NAME"));
    // With the sub-accounts listed, the name may come from the partner or from the sub-account, so
    // the order goes by the position of the result column. Sorting by the same field again turns
    // the direction round.
    EXPECT_TRUE(l.dsPartnFin.sqlText().endsWith(QStringLiteral("ORDER BY 3 ASC")))
        << l.dsPartnFin.sqlText().toStdString();
    l.SortByField(QStringLiteral("FULL_NAME"));
    EXPECT_TRUE(l.dsPartnFin.sqlText().endsWith(QStringLiteral("ORDER BY 3 DESC")));
    EXPECT_EQ(shown().first(), QStringLiteral("12:2:O'Brien Ltd"));
    // An address search leaves out the sub-accounts without a partner, so the order can name the
    // partner's own column. The descending direction chosen before the search is kept.
    search(l.edAadress, QStringLiteral("e"));
    EXPECT_TRUE(l.dsPartnFin.sqlText().endsWith(QStringLiteral("ORDER BY P1.NIMI DESC")))
        << l.dsPartnFin.sqlText().toStdString();
}

TEST_F(FinancePartnerList, TheWebPasswordIsNeitherReadNorLostByTheList)
{
    TfmPartnListFin &l = openList();
    l.RunQuery(false);
    testsupport::TxtExportRecorder exporter;
    ASSERT_TRUE(l.FillExport(exporter));
    ASSERT_EQ(exporter.dataSets.size(), 1);
    EXPECT_EQ(exporter.titles, QStringList { QStringLiteral("Partnerid") });
    db::DataSet &exported = *exporter.dataSets.first();
    exported.FetchAll();
    // Looks through each cell of the export for a piece of O'Brien's password, so the text is
    // found whichever column carries it.
    for (int row = 0; row < exported.RecordCount(); ++row)
        for (int field = 0; field < exported.FieldCount(); ++field)
            EXPECT_FALSE(exported.textAt(row, field, false).contains(QStringLiteral("RÄSI")));

    // Reads the table itself, because the list gives only the asterisk for a password that is set.
    const auto stored
        = [this] { return value(QStringLiteral("SELECT WEB_PW FROM PARTNER WHERE PART_ID = 2")); };
    db::Query &ds = l.dsPartnFin;
    standOn("PART_ID", 2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("WEB_PW"))->AsString(), QStringLiteral("*"));
    // Saving other changes keeps the stored password.
    ds.Edit();
    // The row is posted while WEB_PW still holds the asterisk, which must not be written over the
    // stored password.
    ds.FieldByName(QStringLiteral("TEL"))->setAsString(QStringLiteral("5551234"));
    l.PostAndCommit();
    EXPECT_EQ(stored().toString(), QStringLiteral("SALAJANE-RAHVA-RÄSI"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("WEB_PW"))->AsString(), QStringLiteral("*"))
        << "read again after saving";
    // The web account dialog's new hash, and its clearing, are saved.
    ds.Edit();
    ds.FieldByName(QStringLiteral("WEB_PW"))->setAsString(QStringLiteral("UUS"));
    l.PostAndCommit();
    EXPECT_EQ(stored().toString(), QStringLiteral("UUS"));
    ds.Edit();
    // An emptied field is a change, unlike the untouched asterisk, so NULL reaches the table.
    ds.FieldByName(QStringLiteral("WEB_PW"))->Clear();
    l.PostAndCommit();
    EXPECT_TRUE(stored().isNull());
}

TEST_F(FinancePartnerList, AcceptingAPartnerGivesItsSubAccount)
{
    // A partner without one gets it under the list's account.
    TfmPartnListFin &l = openList();
    // The seeded sub-accounts are all on 2110. 2210 belongs to the same group 1, so the new number
    // must keep clear of 11 to 13 although 2210 has no sub-account yet.
    l.PartnerAccount = QStringLiteral("2210");
    l.RunQuery(false);
    standOn("PART_ID", 3);
    l.AcceptSelection();
    EXPECT_EQ(l.ResultCode, QStringLiteral("3"));
    EXPECT_EQ(l.ResultName.trimmed(), QStringLiteral("Gamma AS"));
    ASSERT_GT(l.SelectedSubAccount, 13);
    EXPECT_EQ(value(QStringLiteral(
                        "SELECT ALLKONTO_NIMI FROM ALLKONTOD WHERE KONTO_NR = '2210' AND ALLKONTO_NR = %1")
                        .arg(l.SelectedSubAccount))
                  .toString(),
        QStringLiteral("Gamma AS"));
    // The link is stored for group 1, so the number made under 2210 stands for Gamma in the whole
    // group.
    EXPECT_EQ(value(QStringLiteral("SELECT ALLKONTO_NR FROM PART_AK_VAST WHERE PART_ID = 3 AND AKG_ID = 1"))
                  .toInt(),
        l.SelectedSubAccount);

    // A read-only list makes nothing; a sub-account without a partner
    // answers its number alone.
    companySql("INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (4, 'Eeta', 1, 0)");
    // Partner 4 is inserted before this list runs its query, so the list can find it. The list
    // behind l is gone from here on.
    TfmPartnListFin &r = openList(1);
    r.RunQuery(false);
    standOn("PART_ID", 4);
    r.AcceptSelection();
    EXPECT_EQ(r.ResultCode, QStringLiteral("4"));
    EXPECT_EQ(r.SelectedSubAccount, 0);
    EXPECT_FALSE(value(QStringLiteral("SELECT COUNT(*) FROM PART_AK_VAST WHERE PART_ID = 4")).toInt());
    TfmPartnListFin &s = openList(1);
    s.RunQuery(false);
    // The row has no partner id to look for, so it is found by its sub-account number.
    standOn("ALLKONTO_NR", 13);
    s.AcceptSelection();
    EXPECT_EQ(s.ResultCode, QString());
    EXPECT_EQ(s.ResultName.trimmed(), QStringLiteral("Delta"));
    EXPECT_EQ(s.SelectedSubAccount, 13);
}

TEST_F(FinancePartnerList, DeletingASubAccountAsksAndChecksFirst)
{
    TfmPartnListFin &l = openList();
    l.RunQuery(false);
    // The inner query sorts the numbers before LIST joins them, which gives one text such as
    // "11,12,13" to compare.
    const auto subAccounts = [this] {
        return value(
            QStringLiteral("SELECT LIST(ALLKONTO_NR) FROM (SELECT ALLKONTO_NR FROM ALLKONTOD ORDER BY 1)"))
            .toString();
    };

    // Alfa does have a sub-account, so the missing right alone is what stops the deletion. The
    // queued OK closes the message.
    dm->UserFullAccess = false;
    standOn("PART_ID", 1);
    boxes->answer(ui::mrOk);
    l.DeleteRecord();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Allkontot ei saa kustutada: kasutajaõigused puuduvad!"));
    dm->UserFullAccess = true;

    standOn("PART_ID", 3);
    boxes->answer(ui::mrOk);
    l.DeleteRecord();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Allkonto number määramata!"));

    // Deleting Alfa's 11 and replacing it by 13, which has no partner:
    // given up first, then refused.
    const auto replaceBy13 = [](QDialog &d) {
        // The cast to a reference throws if another dialog opens, so a script cannot act on the
        // wrong window.
        auto &dialog = dynamic_cast<TfmAllkontoKustutamine &>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Partneri tüüpi allkonto kustutamine"));
        EXPECT_EQ(dialog.lbdbAllkontoNr->text(), QStringLiteral("11"));
        // This click opens the chooser inside the running script. By the time it returns, the
        // choose13 script has picked the replacement, and the button and the contract search can
        // be checked.
        dialog.btOtsiAsendusAllkonto->click();
        EXPECT_EQ(dialog.btAsenda->text(), QStringLiteral("Asenda"));
        EXPECT_TRUE(dialog.btOtsiLeping->isEnabled());
        dialog.btAsenda->click();
    };
    const auto choose13 = [](QDialog &d) {
        auto &chooser = dynamic_cast<TfmPartnListFin &>(d);
        EXPECT_EQ(chooser.ReadOnlyMode, 1);
        ASSERT_TRUE(chooser.dsPartnFin.Locate(QStringLiteral("ALLKONTO_NR"), 13));
        chooser.SetSelectionConfirmed(true);
        chooser.btOk->click();
    };
    standOn("PART_ID", 1);
    // Answers are queued in the order the windows open, not the order they close: the chooser
    // opens while the deletion dialog is still up, and the question comes after both. The question
    // asks whether to give up, so Yes is what keeps everything as it was.
    boxes->answerModal(replaceBy13).answerModal(choose13).answer(ui::mrYes);
    l.DeleteRecord();
    EXPECT_EQ(boxes->last().title, QStringLiteral("Hoiatus"));
    EXPECT_EQ(boxes->last().text,
        QStringLiteral(
            "Kustutame partneri tüüpi allkonto: \n11 Alfa OÜ\n ja asendame allkontoga: \n13 Delta\n\n"
            "Kas Sa ei sooviks tegevusest loobuda ?"));
    EXPECT_EQ(subAccounts(), QStringLiteral("11,12,13"));

    standOn("PART_ID", 1);
    // No means going on with the replacement. It is then refused, as 13 has no partner that could
    // take Alfa's place, and the last OK closes that message.
    boxes->answerModal(replaceBy13).answerModal(choose13).answer(ui::mrNo).answer(ui::mrOk);
    l.DeleteRecord();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Proovige asendada teistpidi!"));
    EXPECT_EQ(subAccounts(), QStringLiteral("11,12,13"));
    // The refusal must leave the partner too, not just its sub-account.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PARTNER WHERE PART_ID = 1")).toInt(), 1);

    // Without a replacement O'Brien goes with its sub-account.
    companySql("DELETE FROM PART_PANGAKONTOD");
    // With the bank account gone, the link to sub-account 12 is the one seeded row that still
    // points at O'Brien.
    standOn("PART_ID", 2);
    // The button is clicked with no replacement chosen, so no chooser opens and a single question
    // follows; No again means to go on.
    boxes->answerModal([](QDialog &d) { dynamic_cast<TfmAllkontoKustutamine &>(d).btAsenda->click(); })
        .answer(ui::mrNo);
    l.DeleteRecord();
    EXPECT_EQ(subAccounts(), QStringLiteral("11,13"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PARTNER WHERE PART_ID = 2")).toInt(), 0);
    EXPECT_FALSE(shown().contains(QStringLiteral("12:2:O'Brien Ltd")));
}

namespace
{

// Fills the finance partner card as a user would and saves it.
ui::ScriptedUiService::DialogScript finFillCard(const QString &name, const QString &reference = QString())
{
    // The name and reference are captured by value, because the script runs later, when the list
    // opens the card, and the arguments may be gone by then.
    return [name, reference](QDialog &d) {
        auto &card = dynamic_cast<TfmPartnerFin &>(d);
        db::DataSet &partners = *card.MainDataSource;
        // A card may come with its row already being edited, as a new partner's can; Edit is
        // called only when it does not.
        if (!partners.Editing()) partners.Edit();
        partners.FieldByName(QStringLiteral("ISIKU_TYYP"))->setAsInteger(0);
        // Without a reference the field is left alone, so an existing number is not overwritten by
        // an empty one.
        if (!reference.isEmpty()) partners.FieldByName(QStringLiteral("VIITENUMBER"))->setAsString(reference);
        partners.FieldByName(QStringLiteral("RIIGI_KOOD"))->setAsString(QStringLiteral("EE"));
        // Set as stored: a typed name would ask the business register.
        partners.FieldByName(QStringLiteral("NIMI"))->setAsString(name);
        card.btOk->click();
    };
}

} // namespace

TEST_F(FinancePartnerList, ANewPartnerIsKeptOnlyWithItsSubAccount)
{
    TfmPartnListFin &l = openList();
    l.PartnerAccount = QStringLiteral("2210");
    l.RunQuery(false);
    boxes->answerModal(finFillCard(QStringLiteral("Uus Partner")));
    l.AddRecord();
    const int id = value(QStringLiteral("SELECT PART_ID FROM PARTNER WHERE NIMI = 'Uus Partner'")).toInt();
    ASSERT_GT(id, 0);
    const int number
        = value(QStringLiteral("SELECT ALLKONTO_NR FROM PART_AK_VAST WHERE PART_ID = %1").arg(id)).toInt();
    // 11 to 13 are taken in group 1, so the next number is 14 even though it is the first one on
    // 2210.
    EXPECT_EQ(number, 14);
    EXPECT_EQ(value(QStringLiteral(
                        "SELECT ALLKONTO_NIMI FROM ALLKONTOD WHERE KONTO_NR = '2210' AND ALLKONTO_NR = 14"))
                  .toString(),
        QStringLiteral("Uus Partner"));
    // After adding, the list searches for the new number, which leaves the new partner as its only
    // row.
    EXPECT_EQ(l.edKood->text(), QStringLiteral("14"));
    EXPECT_EQ(shown(), QStringList { QStringLiteral("14:%1:Uus Partner").arg(id) });

    // No sub-account can be made: the partner is not kept either.
    l.PartnerAccount = QStringLiteral("9999");
    // 9999 is not in the chart of accounts, so the card is saved as before but the sub-account
    // step that follows fails.
    boxes->answerModal(finFillCard(QStringLiteral("Kadunud")));
    EXPECT_THROW(l.AddRecord(), EAppError);
    // Commits whatever the failed call may have left pending, so a partner row that was not rolled
    // back would show in the counts below.
    dm->trBaasAndmed.CommitRetaining();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PARTNER WHERE NIMI = 'Kadunud'")).toInt(), 0);
    // The three partners from SetUp and Uus Partner.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PARTNER")).toInt(), 4);
}

TEST_F(FinancePartnerList, ChangingAPartnerRenamesItsSubAccountAndTellsTheWindows)
{
    QStringList told;
    // The listener writes to the local told, so it is removed before the test ends. Its removal
    // before the second edit also keeps that edit out of the list.
    const int listener = md->Partners->AddPartnerChangeListener(
        [&told](int kind, const QString &key) { told << QString::number(kind) + QLatin1Char(':') + key; });
    TfmPartnListFin &l = openList();
    l.RunQuery(false);
    standOn("PART_ID", 1);
    boxes->answerModal(finFillCard(QStringLiteral("Beeta"), QStringLiteral("1234561")));
    EXPECT_EQ(l.EditRecord(), 1);
    md->Partners->RemovePartnerChangeListener(listener);
    // The sub-account takes the partner's FULL_NAME, which may hold more than the typed name, so
    // the expected text is read from the table.
    const QString fullName
        = value(QStringLiteral("SELECT FULL_NAME FROM PARTNER WHERE PART_ID = 1")).toString();
    EXPECT_TRUE(fullName.startsWith(QStringLiteral("Beeta")));
    EXPECT_EQ(value(QStringLiteral("SELECT ALLKONTO_NIMI FROM ALLKONTOD WHERE ALLKONTO_NR = 11")).toString(),
        fullName);
    // SetUp empties ARVE, so the one row comes from this edit, which gave the partner the
    // reference number 1234561.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ARVE WHERE PART_ID = 1")).toInt(), 1)
        << "the new reference number is registered";
    // The 14 here is the kind passed to the listener, not a sub-account number; the 1 is Alfa's
    // partner id.
    EXPECT_EQ(told, QStringList { QStringLiteral("14:1") });

    // Gamma gets its missing sub-account when it is changed.
    standOn("PART_ID", 3);
    boxes->answerModal(finFillCard(QStringLiteral("Gamma AS")));
    EXPECT_EQ(l.EditRecord(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT ALLKONTO_NR FROM PART_AK_VAST WHERE PART_ID = 3")).toInt(), 14);
}
