// Bank-statement rows posted into the warehouse subledger: the receipt made
// from a row and the row's mark are one unit, posting again reuses or
// replaces the one receipt, and the partner comes from the reference's
// invoice, a learnt name mapping or the sub-account search by name.

#include "common/finders/otsija.h"
#include "common/payments/pvvtabledata.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "platform/ui/uiservice.h"
#include "tests/support/installation/companysuite.h"
#include "warehouse/subledger/laoreskontra.h"
#include "warehouse/subledger/pvvimportresk.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <memory>

namespace ldokpvvtest
{
namespace
{

// Sub-accounts 501-503 of the receivables, each linked to its partner; the
// reference 77001 names an invoice of 501. The bank's name "Kivikoda AS" was
// confirmed four times, "Metsayhtio Oy" three.
class PvvResk : public companytest::ProgramSuite<PvvResk>
{
public:
    // The tests of this class share one company. Reference 77001 reaches a partner in steps:
    // invoice 1 carries it together with sub-account 501, and PART_AK_VAST links 501 to partner
    // 900. PVV_PAIS 1 is the statement that line() hangs its rows on, so it has to stay in the
    // seed.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("PVVRS"),
            .file = QStringLiteral("pvvresk.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, KASUTA_RESK = 1"),
            .seed = {
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1200', 'Ostjad', 1)",
                "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1200', 501, "
                "'Puidukoda')",
                "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1200', 502, "
                "'Metsäyhtiö')",
                "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1200', 503, "
                "'Kivikoda')",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (900, 'Puidukoda', 1, 0)",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (901, 'Metsäyhtiö', 1, 0)",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (902, 'Kivikoda', 1, 0)",
                "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (900, 1, 501)",
                "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (901, 1, 502)",
                "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (902, 1, 503)",
                "INSERT INTO ARVE (ARVE_ID, ALLKONTO_NR, KLIENDI_VIIDE, AKG_ID) VALUES (1, 501, '77001', 1)",
                "INSERT INTO IMP_SESS (IMP_SESS_ID) VALUES (1)",
                "INSERT INTO PVV_PAIS (PVV_ID, IMP_SESS_ID) VALUES (1, 1)",
            } });
    }

protected:
    // Empties the tables the tests write to, puts in the two learnt mappings and builds the
    // modules; the seeded accounts, partners and invoice stay. The base class comes first, because
    // exec() and the modules need dm.
    void opened() override
    {
        ProgramSuite::opened();
        finder = std::make_unique<TdmOtsija>(*dm);
        exec(QStringLiteral("DELETE FROM RES_LAEK"));
        exec(QStringLiteral("DELETE FROM RES_VOLAD"));
        exec(QStringLiteral("DELETE FROM PVV_READ"));
        exec(QStringLiteral("DELETE FROM PVV_PART_VAST"));
        // The use counts 4 and 3 lie on the two sides of the limit for asking: with 4 the mapping
        // is taken silently, with 3 the user is asked first.
        exec(QStringLiteral("INSERT INTO PVV_PART_VAST (PVV_PARTNER, ALLKONTO_NR, AKG_ID, KASUTATUD) "
                            "VALUES ('Kivikoda AS', 503, 1, 4)"));
        exec(QStringLiteral("INSERT INTO PVV_PART_VAST (PVV_PARTNER, ALLKONTO_NR, AKG_ID, KASUTATUD) "
                            "VALUES ('Metsayhtio Oy', 502, 1, 3)"));
        pvv = std::make_unique<TdmPvvImport>(*dm);
        module = new TdmReskontraKanne(nullptr, *dm);
        module->AddRef();
    }
    // The chooser is cleared first, because a test may have set a lambda there that refers to its
    // own local variables. The modules go before the company they work on.
    void closing() override
    {
        finders::NamedChoosers().ChoosePartnerAllkontole = nullptr;
        // Pairs with the AddRef() in opened(). The pointer is then set to null, so a second
        // closing() without an opened() between does not release the module twice.
        if (module) module->Release();
        module = nullptr;
        pvv.reset();
        finder.reset();
        ProgramSuite::closing();
    }

    // Runs one statement in a transaction of its own and commits it, since Firebird hides
    // uncommitted rows from other transactions.
    void exec(const QString &sql)
    {
        db::Transaction tr(&dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement q(&tr);
        q.setSQL(sql);
        q.ExecQuery();
        tr.Commit();
    }
    // A statement row with the option and the amount, to be posted.
    void line(int id, const QString &partner, const QString &reference, double summa, int option,
        const QString &dokNr = QStringLiteral("1"), const QString &selgitus = QStringLiteral("Arve eest"))
    {
        // arg() fills the lowest marker left, so the calls must keep this order. The two-argument
        // calls fill both markers in one pass, so a percent sign in the first value is not taken
        // for a marker. The last column is fixed to 1; a test that needs a row marked as not to be
        // posted updates it afterwards.
        exec(QStringLiteral(
            "INSERT INTO PVV_READ (PVV_REA_ID, PVV_ID, PARTNER, KLIENDI_VIIDE, TEHINGU_KUUP, "
            "SUMMA, VALUUTA, DOK_NR, SELGITUS, RES_OPT, VAJA_RESKONTRASSE_KANDA) VALUES (%1, 1, "
            "'%2', '%3', '2026-12-01', %4, 'EUR', '%5', '%6', %7, 1)")
                 .arg(id)
                 .arg(partner, reference)
                 .arg(summa)
                 .arg(dokNr, selgitus)
                 .arg(option));
    }
    // The list of statement rows, on the row.
    db::DataSet &at(int id)
    {
        // Closing and opening again rereads the rows, so an UPDATE made through exec() since the
        // last call is seen by the posting.
        db::Query &q = pvv->quPvvImport;
        q.Close();
        q.setSQL(TdmPvvImport::ListSelect() + QStringLiteral("\norder by R.PVV_REA_ID"));
        q.Open();
        EXPECT_TRUE(q.Locate(QStringLiteral("PVV_REA_ID"), id));
        return q;
    }
    // The result is also true for a row whose option is 0, where there is nothing to post, so a
    // test has to look at receiptsOf() to know whether a receipt was made.
    bool post(int id) { return warehouse::PostStatementRow(at(id), pvv->trPvvImport, *module); }
    QList<QVariantList> receiptsOf(int id)
    {
        // A receipt is tied to its row by ALUSDOK_LIIK 7 and the row's key in ALUSDOK_ID. Tests
        // pick the columns by position: the key, the amount, the partner.
        return rows(
            QStringLiteral("SELECT RES_LAEK_ID, DOK_SUMMA, PART_ID FROM RES_LAEK WHERE ALUSDOK_LIIK = 7 "
                           "AND ALUSDOK_ID = %1")
                .arg(id));
    }
    QVariantList markOf(int id)
    {
        // The receipt's key, the debt's key and the posted flag. COALESCE turns a NULL key into 0,
        // so a row never posted compares equal to { 0, 0, 0 }.
        const auto r = rows(QStringLiteral("SELECT COALESCE(RES_LAEK_ID, 0), COALESCE(RES_V_ID, 0), "
                                           "KANTUD_RESKONTRASSE FROM PVV_READ WHERE PVV_REA_ID = %1")
                                .arg(id));
        return r.isEmpty() ? QVariantList() : r[0];
    }

    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TdmPvvImport> pvv;
    TdmReskontraKanne *module = nullptr;
};

// Writes the rows and then fails, as the connection might before the commit.
class FailingSubledger : public TdmReskontraKanne
{
public:
    using TdmReskontraKanne::TdmReskontraKanne;
    // The base call must come first: by the time of the throw the rows are written in the open
    // transaction, so a test can tell that they are rolled back. Thrown earlier, the error would
    // leave nothing to undo.
    void MakeRowsFromEntry(TdmKanne::TAlusDokAndmed &values, bool interactive, bool repost) override
    {
        TdmReskontraKanne::MakeRowsFromEntry(values, interactive, repost);
        throw EAppError(QStringLiteral("Ühendus katkes"));
    }
};

TEST_F(PvvResk, AReceiptNamesItsStatementRowAndTheTooLongTextsAreCut)
{
    // 3 + 32 = 35 characters, of which the receipt keeps the first 25; the text below has 300 and
    // keeps 250.
    const QString dokNr = QStringLiteral("NR-") + QString(32, QLatin1Char('7'));
    const QString selgitus = QString(300, QLatin1Char('s'));
    line(10, QStringLiteral("Puidukoda OÜ"), QStringLiteral("77001"), 120.50, 4, dokNr, selgitus);
    ASSERT_TRUE(post(10));
    // The reference's invoice gave the partner without a question.
    EXPECT_TRUE(script().messages().empty());
    const auto r = rows(QStringLiteral(
        "SELECT RES_LAEK_ID, ALUSDOK_LIIK, ALUSDOK_ID, ALUSDOK_REA_ID, DOK_TEG_NIMI, TULEMUSPALGA_ALUS, "
        "PART_ID, DOK_SUMMA, RES_OPT, DOK_TEG_NR, SELGITUS, KLIENDI_VIIDE, RES_KUUP FROM RES_LAEK"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][1].toInt(), 7);
    EXPECT_EQ(r[0][2].toInt(), 10);
    EXPECT_EQ(r[0][3].toInt(), 10);
    EXPECT_EQ(r[0][4].toString(), QStringLiteral("Pangaväljavõte"));
    EXPECT_EQ(r[0][5].toInt(), 1);
    EXPECT_EQ(r[0][6].toInt(), 900);
    EXPECT_DOUBLE_EQ(r[0][7].toDouble(), 120.50);
    EXPECT_EQ(r[0][8].toInt(), 4);
    EXPECT_EQ(r[0][9].toString(), dokNr.left(25));
    EXPECT_EQ(r[0][10].toString(), selgitus.left(250));
    EXPECT_EQ(r[0][11].toString(), QStringLiteral("77001"));
    EXPECT_EQ(r[0][12].toDate(), QDate(2026, 12, 1));
    EXPECT_EQ(markOf(10), (QVariantList { r[0][0], 0, 1 }));
}

// Posts row 10 four times: new, unchanged, with another amount and as a debt. The subledger and
// the mark are checked together, since a mark naming a receipt that is gone would mislead the next
// posting.
TEST_F(PvvResk, PostingAgainKeepsOneReceiptAndReplacesItWhenTheAmountChanged)
{
    line(10, QStringLiteral("Puidukoda OÜ"), QStringLiteral("77001"), 120.50, 4);
    ASSERT_TRUE(post(10));
    const int first = markOf(10)[0].toInt();
    ASSERT_TRUE(post(10));
    ASSERT_EQ(receiptsOf(10).size(), 1);
    EXPECT_EQ(receiptsOf(10)[0][0].toInt(), first);

    // The amount is changed directly in the table; post() rereads the row and meets 99 against the
    // receipt's 120.50.
    exec(QStringLiteral("UPDATE PVV_READ SET SUMMA = 99 WHERE PVV_REA_ID = 10"));
    ASSERT_TRUE(post(10));
    const auto after = receiptsOf(10);
    ASSERT_EQ(after.size(), 1);
    EXPECT_DOUBLE_EQ(after[0][1].toDouble(), 99.0);
    // The key is not compared with the first one: what counts is that the mark names the receipt
    // that is there now.
    EXPECT_EQ(markOf(10)[0].toInt(), after[0][0].toInt());

    // As a debt the row leaves no receipt behind, nor a key naming one.
    exec(QStringLiteral("UPDATE PVV_READ SET RES_OPT = 2 WHERE PVV_REA_ID = 10"));
    // Option 2 books the row into RES_VOLAD in place of RES_LAEK, so the mark's first key falls
    // back to 0 and its second names the debt.
    ASSERT_TRUE(post(10));
    EXPECT_TRUE(receiptsOf(10).isEmpty());
    const auto debt
        = rows(QStringLiteral("SELECT RES_V_ID FROM RES_VOLAD WHERE ALUSDOK_LIIK = 7 AND ALUSDOK_ID = 10"));
    ASSERT_EQ(debt.size(), 1);
    EXPECT_EQ(markOf(10), (QVariantList { 0, debt[0][0], 1 }));
}

TEST_F(PvvResk, AFailedPostingLeavesNeitherTheReceiptNorTheMarkSoTheNextMakesOnlyOne)
{
    line(10, QStringLiteral("Puidukoda OÜ"), QStringLiteral("77001"), 120.50, 4);
    auto *failing = new FailingSubledger(nullptr, *dm);
    failing->AddRef();
    // The posting has to undo its work and still let the error out, so that the caller learns that
    // the row was not posted.
    EXPECT_THROW(warehouse::PostStatementRow(at(10), pvv->trPvvImport, *failing), EAppError);
    failing->Release();
    EXPECT_TRUE(receiptsOf(10).isEmpty());
    EXPECT_EQ(markOf(10), (QVariantList { 0, 0, 0 }));
    // The list shows no keys either, so the next posting is a first one.
    EXPECT_TRUE(pvv->quPvvImport.FieldByName(QStringLiteral("RES_LAEK_ID"))->IsNull());

    ASSERT_TRUE(post(10));
    ASSERT_TRUE(post(10));
    EXPECT_EQ(receiptsOf(10).size(), 1);
}

// The four rows end in three ways: option 5 throws, option 0 returns true, and a zero amount or a
// blank name without a reference returns false. None of them may leave a receipt or a mark, not
// even the one that returned true.
TEST_F(PvvResk, RowsThatCannotBePostedWriteNothing)
{
    line(13, QStringLiteral("Puidukoda OÜ"), QStringLiteral("77001"), 10, 5);
    line(14, QStringLiteral("Puidukoda OÜ"), QStringLiteral("77001"), 10, 0);
    line(15, QStringLiteral("Puidukoda OÜ"), QStringLiteral("77001"), 0, 4);
    line(16, QStringLiteral("   "), QString(), 10, 4);
    // A try block and not EXPECT_THROW, because the message is checked too; ADD_FAILURE() reports
    // the case of no throw at all.
    try {
        post(13);
        ADD_FAILURE() << "the debit-or-credit option was posted";
    } catch (const EAppError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("RES_OPT_PVV_STIIL_D_C: ei oska käsitleda !"));
    }
    EXPECT_TRUE(post(14)); // no option: nothing to post
    EXPECT_FALSE(post(15)); // amount 0: nothing written
    EXPECT_FALSE(post(16)); // no partner name
    EXPECT_TRUE(rows(QStringLiteral("SELECT 1 FROM RES_LAEK")).isEmpty());
    for (int id : { 13, 14, 15, 16 })
        EXPECT_EQ(markOf(id), (QVariantList { 0, 0, 0 })) << id;
}

TEST_F(PvvResk, TheBankNameLeadsToThePartnerThroughItsLearntMapping)
{
    QStringList searched;
    const struct {
        const char *name;
        // The first box asks whether the mapping fits; the second, after a No, whether to delete
        // it.
        QList<int> answers; // the boxes' buttons in turn
        int partner;
        int questions;
        int searches; // of the sub-account by name
    } cases[] = {
        { "Kivikoda AS", {}, 902, 0, 0 }, // confirmed often enough: taken silently
        { "Metsayhtio Oy", { ui::mrYes }, 901, 1, 0 },
        { "Metsayhtio Oy", { ui::mrNo, ui::mrNo }, 902, 2, 1 }, // refused, kept, searched by name
        { "Metsayhtio Oy", { ui::mrNo, ui::mrYes }, 902, 2, 1 }, // refused and deleted
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the two learnt mappings.
        closing();
        // A confirmed mapping counts up: without the fresh start, the Yes of the second case would
        // raise Metsayhtio Oy from 3 to 4, and the third case would get its partner without a
        // question.
        opened();
        // Set after opened(), since closing() clears the hook. It stands in for the sub-account
        // search, notes the text asked for and picks 503, so a search ends at partner 902.
        finders::NamedChoosers().ChoosePartnerAllkontole
            = [&](const QString &text, const QString &, db::Transaction *, int &number, QString &name) {
                  searched << text;
                  number = 503;
                  name = QStringLiteral("Kivikoda");
                  return true;
              };
        searched.clear();
        script().clearShown();
        for (int a : c.answers)
            script().answer(a);
        const QString name = QLatin1String(c.name);
        // The empty reference leaves out the way through the invoice, so the partner can come from
        // the name alone.
        EXPECT_EQ(warehouse::FindStatementPartner(pvv->trPvvImport, name, QString()), c.partner);
        pvv->trPvvImport.Commit();
        EXPECT_EQ(int(script().messages().size()), c.questions);
        EXPECT_EQ(searched.size(), c.searches);
        if (c.questions > 0) {
            EXPECT_EQ(script().messages()[0].text,
                QStringLiteral("Nimele 'Metsayhtio Oy' vastab allkonto 502: 'Metsäyhtiö'?"));
        }
        // Ordered by key, so that a mapping added by the search comes last, where last() looks for
        // it.
        const auto mappings = rows(QStringLiteral(
            "SELECT ALLKONTO_NR, KASUTATUD FROM PVV_PART_VAST WHERE PVV_PARTNER = '%1' ORDER BY "
            "PVV_PART_V_ID")
                                       .arg(name));
        // Yes confirms the mapping: its count goes from 3 to 4, the count at which Kivikoda AS is
        // taken without asking.
        if (c.answers == QList<int> { ui::mrYes }) {
            ASSERT_EQ(mappings.size(), 1);
            EXPECT_EQ(mappings[0][1].toInt(), 4);
        } else if (c.searches > 0) {
            // The name found by the search is learnt; a refused mapping that
            // was not deleted stays beside it.
            const bool kept = c.answers.last() == ui::mrNo;
            // After No and No the old 502 and the new 503 are both there; after No and Yes the new
            // one is alone.
            ASSERT_EQ(mappings.size(), kept ? 2 : 1);
            EXPECT_EQ(mappings.last()[0].toInt(), 503);
            EXPECT_EQ(mappings.last()[1].toInt(), 1);
        }
    }
}

// The window over the program's statement module, showing every line.
class PvvReskWindow : public PvvResk
{
protected:
    // The window goes before the modules and the company its list reads from.
    void closing() override
    {
        window.reset();
        PvvResk::closing();
    }
    // Opens the window and searches with known filters. naita is the position of a radio button in
    // its box: with 0 posted rows are listed too, with 1 they are left out.
    TfmPvvImportResk &show(int naita)
    {
        window.reset(TfmListBaas::NewList<TfmPvvImportResk>(
            nullptr, &payments::PvvImportModule().trPvvImport, true, 0));
        window->rgNaitaReskonteeritus->findChildren<QRadioButton *>()[naita]->setChecked(true);
        window->rgrVajaReskonteerida->findChildren<QRadioButton *>()[0]->setChecked(true);
        window->cbAinultReskontraRead->setChecked(false);
        // The filters take effect with a search, so a test that changes one later has to call this
        // again.
        window->btOtsiClick();
        return *window;
    }
    // Walks the list and leaves the cursor at its end; a test that acts on the current line has to
    // call standOn() afterwards.
    QList<int> shown()
    {
        QList<int> ids;
        db::DataSet *ds = window->GetDataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            ids << ds->FieldByName(QStringLiteral("PVV_REA_ID"))->AsInteger();
        return ids;
    }
    void standOn(int id) { ASSERT_TRUE(window->GetDataSet()->Locate(QStringLiteral("PVV_REA_ID"), id)); }

    std::unique_ptr<TfmPvvImportResk> window;
};

TEST_F(PvvReskWindow, PostingAllSkipsWhatNeedsNoPostingAsksOnTheRestAndSearchesAgain)
{
    // Row 20 has no option, 21 gets posted beforehand, 22 is marked as needing no posting, 23 has
    // no partner name and 24 can be posted.
    line(20, QStringLiteral("Puidukoda OÜ"), QStringLiteral("77001"), 10, 0);
    line(21, QStringLiteral("Puidukoda OÜ"), QStringLiteral("77001"), 11, 4);
    line(22, QStringLiteral("Puidukoda OÜ"), QStringLiteral("77001"), 12, 4);
    line(23, QStringLiteral("   "), QString(), 13, 4);
    line(24, QStringLiteral("Puidukoda OÜ"), QStringLiteral("77001"), 14, 4);
    exec(QStringLiteral("UPDATE PVV_READ SET VAJA_RESKONTRASSE_KANDA = 0 WHERE PVV_REA_ID = 22"));
    ASSERT_TRUE(post(21));
    const int posted = markOf(21)[0].toInt();

    TfmPvvImportResk &w = show(1);
    EXPECT_EQ(shown(), (QList<int> { 20, 22, 23, 24 }));
    w.cbAinultReskontraRead->setChecked(true);
    w.btOtsiClick();
    EXPECT_EQ(shown(), (QList<int> { 22, 23, 24 }));

    script().clearShown();
    script().answer(ui::mrYes).answer(ui::mrYes);
    // 1 posts the whole list, from its first line although shown() left the cursor at the end; 0
    // posts the current line. The two answers are for 22 and 23, and 24 needs none.
    w.btKannaReskClick(1);
    EXPECT_EQ(script().texts(),
        (QStringList {
            QStringLiteral("Rida on märgitud 'Ei ole vaja reskontrasse kanda'. Proovime järgmist?"),
            QStringLiteral("Rida ei saanud reskontrasse kantud! Proovime järgmist?") }));
    EXPECT_EQ(receiptsOf(24).size(), 1);
    ASSERT_EQ(receiptsOf(21).size(), 1);
    EXPECT_EQ(receiptsOf(21)[0][0].toInt(), posted);
    for (int id : { 20, 22, 23 })
        EXPECT_TRUE(receiptsOf(id).isEmpty()) << id;
    // Searched again: the posted line is gone from those not yet posted.
    EXPECT_EQ(shown(), (QList<int> { 22, 23 }));

    // A No stops the run where it is.
    line(25, QStringLiteral("   "), QString(), 15, 4);
    line(26, QStringLiteral("Puidukoda OÜ"), QStringLiteral("77001"), 16, 4);
    exec(QStringLiteral("UPDATE PVV_READ SET VAJA_RESKONTRASSE_KANDA = 1 WHERE PVV_REA_ID = 22"));
    w.btOtsiClick();
    // The list is now 22, 23, 25 and 26. Row 22 posts because its flag is 1 again, 23 still has no
    // partner and asks, and the No ends the run before 25 and 26.
    script().answer(ui::mrNo);
    w.btKannaReskClick(1);
    EXPECT_EQ(receiptsOf(22).size(), 1);
    EXPECT_TRUE(receiptsOf(26).isEmpty());
}

TEST_F(PvvReskWindow, PostingTheCurrentLineTellsWhyNotAndAsksBeforeOverwriting)
{
    line(30, QStringLiteral("Puidukoda OÜ"), QStringLiteral("77001"), 10, 0);
    line(31, QStringLiteral("Puidukoda OÜ"), QStringLiteral("77001"), 11, 4);
    line(32, QStringLiteral("Puidukoda OÜ"), QStringLiteral("77001"), 12, 4);
    exec(QStringLiteral("UPDATE PVV_READ SET VAJA_RESKONTRASSE_KANDA = 0 WHERE PVV_REA_ID = 31"));
    ASSERT_TRUE(post(32));
    // Row 32 was posted with 12 and now says 99, so the receipt's amount tells whether it was
    // overwritten: 12 after Cancel, 99 after OK.
    exec(QStringLiteral("UPDATE PVV_READ SET SUMMA = 99 WHERE PVV_REA_ID = 32"));
    TfmPvvImportResk &w = show(0);

    const struct {
        int id;
        QString text;
    } refused[] = {
        { 30, QStringLiteral("Reskontrasse kandmise viis määramata! Kontrollige tehinguliike.") },
        { 31, QStringLiteral("Rida on märgitud 'Ei ole vaja reskontrasse kanda'.") },
        { 32, QStringLiteral("Rida on juba reskontrasse kantud! Kas kirjutame üle?") },
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.id);
        standOn(r.id);
        script().clearShown();
        // Row 32 alone brings up a question; the other two show a message and stop.
        if (r.id == 32) script().answer(ui::mrCancel);
        w.btKannaReskClick(0);
        ASSERT_EQ(script().texts(), QStringList { r.text });
    }
    EXPECT_TRUE(rows(QStringLiteral("SELECT 1 FROM RES_LAEK WHERE ALUSDOK_ID IN (30, 31)")).isEmpty());
    EXPECT_DOUBLE_EQ(receiptsOf(32)[0][1].toDouble(), 12.0);

    standOn(32);
    script().answer(ui::mrOk);
    w.btKannaReskClick(0);
    ASSERT_EQ(receiptsOf(32).size(), 1);
    EXPECT_DOUBLE_EQ(receiptsOf(32)[0][1].toDouble(), 99.0);
}

} // namespace
} // namespace ldokpvvtest
