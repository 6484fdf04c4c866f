/*
 * Works the price list windows much as a user would, by filling fields and calling the handlers of
 * their buttons, and checks the database afterwards. Dialogs run modally, so each answer or dialog
 * handler is queued in boxes before the click that opens the dialog, and the click returns once
 * the dialog is closed. settings opens a list window standing on a given list, and value and rows
 * read what was stored. The tests share one company, and SetUp undoes what earlier ones changed.
 */
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/pricelists.h"
#include "common/shell/datasetfun.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/owncontrols.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/script.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/articles/pricelistinstall.h"
#include "warehouse/articles/pricelistwin.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// List 10 with a manual price and two rules sharing an order, list 20 a
// discount list, list 30 without rows.
class PriceWindows : public companytest::MasterDataSuite<PriceWindows>
{
public:
    // Generated keys start at 100, above the fixed lists 10, 20 and 30, so that SetUp can tell the
    // lists made by a test from their key and delete them.
    static void makeCompanies()
    {
        const char *const seed[] = {
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, BAASHIND, VAL_KOOD) VALUES ('A1', 'Pruss', 'jm', 10, "
            "'EUR')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, BAASHIND, VAL_KOOD) VALUES ('A2', 'Laud', 'm2', 20, "
            "'EUR')",
            "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD, YMARDA) VALUES (10, 'Jae', 'EUR', 1)",
            "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD, VAIKIMISI_SOODUS) VALUES (20, 'Soodus', 'EUR', 1)",
            "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (30, 'Tühi', 'EUR')",
            "INSERT INTO HK_RIDA (HKR_ID, HK_ID, HK_KIR_ID, ART_ID, HIND, KASITSI_KIRJUTATUD) VALUES (1, 10, "
            "0, 'A1', 12.4, 0)",
            "INSERT INTO HK_RIDA (HKR_ID, HK_ID, HK_KIR_ID, ART_ID, HIND, KASITSI_KIRJUTATUD) VALUES (2, 10, "
            "0, 'A2', 25, 1)",
            "ALTER SEQUENCE HK_ID_GEN RESTART WITH 100",
            "ALTER SEQUENCE HK_KIR_ID_GEN RESTART WITH 100",
            "ALTER SEQUENCE HKR_ID_GEN RESTART WITH 100",
        };
        QStringList rows;
        for (const char *sql : seed)
            rows << QString::fromUtf8(sql);
        addCompany({ .code = QStringLiteral("HKW"),
            .file = QStringLiteral("hkw.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = rows });
    }

protected:
    // The reset goes straight to the company file before the base class's SetUp runs. It covers
    // the rules, the copied lists, the replacements and the price of A1 in list 10. A test that
    // changes some other row has to add it here.
    void SetUp() override
    {
        for (const char *sql : { "DELETE FROM HK_KIR", "DELETE FROM HK_PAIS WHERE HK_ID >= 100",
                 "UPDATE HK_PAIS SET ASENDUS_HK_ID = NULL, ASENDUS_HK_ALATES = NULL",
                 "UPDATE HK_RIDA SET HIND = 12.4, KASITSI_KIRJUTATUD = 0 WHERE HKR_ID = 1" })
            site->companySql(companyFile(), QString::fromUtf8(sql));
        MasterDataSuite::SetUp();
    }

    // Returns an open list window owned by the caller, with its cursor on the list asked for.
    // ASSERT_TRUE returns without a value and compiles only in void functions, hence EXPECT_TRUE:
    // a missing list is reported and the window is returned all the same.
    template <class L> std::unique_ptr<L> settings(int hkId, int readOnly = 0)
    {
        auto list = std::unique_ptr<L>(TfmListBaas::NewList<L>(nullptr, &dm->trBaasAndmed, false, readOnly));
        list->RunQuery(true);
        EXPECT_TRUE(list->GetDataSet()->Locate(QStringLiteral("HK_ID"), hkId)) << hkId;
        return list;
    }
    QList<double> orders(int hkId) const
    {
        QList<double> out;
        for (const QVariantList &r :
            rows(
                QStringLiteral("SELECT JARJEKORD FROM HK_KIR WHERE HK_ID = %1 ORDER BY JARJEKORD").arg(hkId)))
            out << r[0].toDouble();
        return out;
    }
    // Copies are known by their name, which starts with KOOPIA. The count goes over the whole
    // company, so it relies on SetUp having removed earlier ones.
    int copies() const
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM HK_PAIS WHERE NIMI STARTING WITH 'KOOPIA'"))
            .toInt();
    }

    // Lives as long as the test, so answers can be queued at any step, also from inside a dialog
    // handler.
    ui::ScriptedScope boxes;
};

// The design window parts rules that share an order, or have no room
// between them, before it places a new rule after the current one.
TEST_F(PriceWindows, ANewRuleNeverSharesAnOrderWithAnother)
{
    const struct {
        const char *name;
        double first, second;
    } cases[] = {
        { "shared", 1, 1 },
        { "no room left", 1, std::nextafter(1.0, 2.0) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the test and not for each case, so the rules of the case before are
        // removed here.
        site->companySql(companyFile(), QStringLiteral("DELETE FROM HK_KIR"));
        for (const auto &[id, order] : { std::pair { 1, c.first }, std::pair { 2, c.second } })
            site->companySql(companyFile(),
                QStringLiteral(
                    "INSERT INTO HK_KIR (HK_KIR_ID, HK_ID, JARJEKORD, KOEF) VALUES (%1, 10, %2, 1)")
                    .arg(id)
                    .arg(order, 0, 'g', 17));
        auto list = settings<TfmHinnakirjaKujunduseList>(10);
        // Two dialogs open one inside the other. The outer handler runs while the design window is
        // up, and it queues the handler for the rule form before AddRecord opens that form. A
        // dynamic_cast to a reference throws if a different window turns up.
        boxes->answerModal([&](QDialog &d) {
            auto &design = dynamic_cast<TfmHKKujundusList &>(d);
            ASSERT_TRUE(design.GetDataSet()->Active());
            // The new rule goes after the current one, so the cursor has to be on the first of the
            // two.
            design.GetDataSet()->First();
            boxes->answerModal([](QDialog &rule) {
                auto &form = dynamic_cast<TfmHKKirRid &>(rule);
                form.edTunnusSona->setText(QStringLiteral("uus"));
                form.btOk->click();
            });
            design.AddRecord();
            design.AcceptSelection();
        });
        list->btMuudaClick();
        // In both cases the two old rules are spread to 1 and 2, and the new one lands halfway
        // between them.
        EXPECT_EQ(orders(10), (QList<double> { 1, 1.5, 2 }));
        EXPECT_EQ(
            value(QStringLiteral("SELECT JARJEKORD FROM HK_KIR WHERE TUNNUS_SONA = 'uus'")).toDouble(), 1.5);
    }
}

TEST_F(PriceWindows, ACopyAsksAboutManualPricesOnlyWhenThereAreAny)
{
    // List 30 has no rows and so no manual price: the closing message is the only box.
    auto list = settings<TfmHinnakirjaKujunduseList>(30);
    list->btKoopiaClick();
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().text,
        QStringLiteral(
            "Hinnakirja kirjeldus on kopeeritud.\r\nRidu ei kopeeritud, need tuleb lasta arvutada."));
    EXPECT_EQ(copies(), 1);

    // Cancel at the coefficient copies nothing.
    boxes->clearShown();
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("HK_ID"), 10));
    // List 10 has one manual price, A2 at 25, so the question comes up. Yes leads on to the input
    // for the coefficient, which is then cancelled, and the count stays at the one copy made
    // before.
    boxes->answer(ui::mrYes).answerModal(ui::mrCancel);
    list->btKoopiaClick();
    EXPECT_EQ(copies(), 1);

    // A coefficient not above zero is asked again; the manual price is
    // copied times the coefficient, and the message asks to check it.
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("HK_ID"), 10));
    boxes->clearShown();
    QStringList proposed;
    // Makes a handler that notes the text the input offers, then types its own and accepts. The
    // text is captured as a pointer, which works for the literals passed here because they last
    // for the whole run.
    const auto typed = [&proposed](const char *text) {
        return [&proposed, text](QDialog &input) {
            auto *edit = input.findChild<QLineEdit *>();
            ASSERT_TRUE(edit);
            proposed << edit->text();
            edit->setText(QLatin1String(text));
            input.accept();
        };
    };
    // The queue in order: yes to copying the manual price, a 0 that is refused, 1,1 with a decimal
    // comma, and OK for the closing message.
    boxes->answer(ui::mrYes).answerModal(typed("0")).answerModal(typed("1,1")).answer(ui::mrOk);
    list->btKoopiaClick();
    EXPECT_EQ(copies(), 2);
    EXPECT_EQ(proposed, (QStringList { "1", "0" })); // the last typed text comes back
    // The two inputs for the coefficient do not count as messages, which leaves the question and
    // the closing text.
    const auto shown = boxes->messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Jae koopia"));
    EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral("Kokku on hinnakirjas 1 sellist artiklit.")));
    EXPECT_TRUE(
        shown[1].text.endsWith(QString::fromUtf8("Kontrollige kas käsitsi kirjututatud hinnad said õiged!")))
        << shown[1].text.toStdString();
    // 25 times 1.1 is 27.5. A1 has no manual mark in list 10 and is not copied. The cast yields a
    // double that can be compared with the literal.
    EXPECT_EQ(rows(QStringLiteral("SELECT R.ART_ID, CAST(R.HIND AS DOUBLE PRECISION), R.KASITSI_KIRJUTATUD "
                                  "FROM HK_RIDA R JOIN HK_PAIS P "
                                  "ON P.HK_ID = R.HK_ID WHERE P.NIMI = 'KOOPIA Jae'")),
        (QList<QVariantList> { { QStringLiteral("A2"), 27.5, 1 } }));
}

TEST_F(PriceWindows, ADiscountListNeitherGetsNorGivesAReplacement)
{
    auto list = settings<TfmHinnakirjaKujunduseList>(20);
    int dialogs = 0;
    // The hook takes the place of the replacement dialog. Its count staying at 0 shows that a
    // discount list is refused before the dialog would open.
    list->ShowReplacementDialog = [&](QWidget *, bool *) {
        ++dialogs;
        return int(ui::mrOk);
    };
    EXPECT_THROW(list->btMaaraAsendusHkClick(), EAppError);
    EXPECT_EQ(dialogs, 0);

    // Replaced by the discount list: refused after OK, nothing stored.
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("HK_ID"), 30));
    // This hook acts as a user choosing list 20 would: it puts the row into edit state, fills in
    // list and date and returns OK. The chosen list is known only then, so the refusal has to come
    // after the hook.
    list->ShowReplacementDialog = [&](QWidget *, bool *) {
        db::DataSet &heads = *list->GetDataSet();
        heads.Edit();
        heads.FieldByName(QStringLiteral("ASENDUS_HK_ID"))->setAsInteger(20);
        heads.FieldByName(QStringLiteral("ASENDUS_HK_ALATES"))->setAsDate(QDate(2026, 1, 1));
        return int(ui::mrOk);
    };
    // The error is caught by hand because its text is compared; EXPECT_THROW checks the type
    // alone.
    try {
        list->btMaaraAsendusHkClick();
        ADD_FAILURE() << "no refusal";
    } catch (const EAppError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            QStringLiteral("Hinnakirja ei saa soodustuste hinnakirjaga asendada"));
    }
    EXPECT_TRUE(value(QStringLiteral("SELECT ASENDUS_HK_ID FROM HK_PAIS WHERE HK_ID = 30")).isNull());
    // The refusal also has to end the edit begun in the hook, or the list window would be left in
    // edit state.
    EXPECT_FALSE(db::IsEditing(list->GetDataSet()));
}

TEST_F(PriceWindows, TheReplacementDialogStaysOpenUntilListAndDateAreGiven)
{
    auto list = settings<TfmHinnakirjaKujunduseList>(30);
    // The dialog is never shown, and its OK handler is called directly. The result of a QDialog is
    // 0 until it is closed, so 0 after the first call means that a list without a date was not
    // accepted.
    TfdlgHkAsendamine dialog(nullptr);
    EXPECT_TRUE(dialog.cbPartnerid->isHidden());
    list->GetDataSet()->Edit();
    dialog.cbAsendav->setKeyValue(10);
    dialog.btOkClicked();
    EXPECT_EQ(dialog.result(), 0);
    dialog.edAlates->setText(QStringLiteral("01.02.2026"));
    dialog.btOkClicked();
    EXPECT_EQ(dialog.result(), int(ui::mrOk));
    // Cancelling the edit keeps list 30 without a replacement.
    list->GetDataSet()->Cancel();
}

TEST_F(PriceWindows, AManualPriceIsWrittenOnlyWhenItChanges)
{
    auto list = settings<TfmHinnakirjaKujunduseList>(10);
    auto contents = std::unique_ptr<TfmHinnakiriSisu>(TfmListBaas::NewList<TfmHinnakiriSisu>(nullptr));
    // Parent list, transaction and read-only state are set before the query runs. ParentList is a
    // plain pointer and does not own the list window.
    contents->ParentList = list.get();
    contents->SetTransaction(&dm->trBaasAndmed);
    contents->SetReadOnly(0);
    contents->RunQuery(true);
    ASSERT_TRUE(contents->GetDataSet()->Locate(QStringLiteral("ART_ID"), QStringLiteral("A1")));
    // isVisibleTo asks whether the button would show if the window did, so the window itself need
    // not be opened.
    EXPECT_TRUE(contents->btMuuda->isVisibleTo(contents.get()));

    // Types a price into the form behind the edit button and returns the price and the mark of row
    // 1 as stored. value(0) gives an empty row if the row is gone, and the comparison then fails.
    const auto typePrice = [&](const QString &text) {
        boxes->answerModal([text](QDialog &d) {
            auto &form = dynamic_cast<TfmHinnaKirKasitsiMuut &>(d);
            form.edHind->setText(text);
            form.btOk->click();
        });
        contents->btMuudaClick();
        return rows(
            QStringLiteral(
                "SELECT CAST(HIND AS DOUBLE PRECISION), KASITSI_KIRJUTATUD FROM HK_RIDA WHERE HKR_ID = 1"))
            .value(0);
    };
    // Typing the same 12.4 again leaves the mark at 0, while 12.5 is a change and sets it to 1.
    EXPECT_EQ(typePrice(QStringLiteral("12.4")), (QVariantList { 12.4, 0 }));
    EXPECT_EQ(typePrice(QStringLiteral("12.5")), (QVariantList { 12.5, 1 }));

    // The first click clears the mark that 12.5 has set; the second finds nothing to clear and
    // says so.
    contents->btRidaKasitsiKirjutatudOffClick();
    EXPECT_EQ(value(QStringLiteral("SELECT KASITSI_KIRJUTATUD FROM HK_RIDA WHERE HKR_ID = 1")).toInt(), 0);
    boxes->clearShown();
    contents->btRidaKasitsiKirjutatudOffClick();
    EXPECT_EQ(boxes->last().text, QString::fromUtf8("Rida on juba märgitud kui automaatselt ülearvutatav"));

    // Under the plain list the contents only show.
    auto plain = settings<TfmHinnakirjadBaasList>(10, 1);
    // The buttons depend on the parent list, and UpdateButtons applies the new parent to a window
    // that is already open.
    contents->ParentList = plain.get();
    contents->UpdateButtons();
    EXPECT_FALSE(contents->btMuuda->isVisibleTo(contents.get()));
    EXPECT_FALSE(contents->btRidaKasitsiKirjutatudOff->isVisibleTo(contents.get()));
    EXPECT_FALSE(plain->btLias->isVisibleTo(plain.get()));
}

// A company of the older installations keeps its texts in Latin-1 and is
// connected so: the contents search collates the name and the code, and the
// statement it builds runs on such a database (the tables it reads made
// here in Latin-1, with one price row).
TEST_F(PriceWindows, TheContentsSearchRunsOnALatin1Company)
{
    // The character set in use is kept so that it can be restored. The parameter takes effect on
    // connecting, so the lambda disconnects before it sets the new value.
    const QString charset = dm->dbFirma.param(QStringLiteral("lc_ctype"));
    const auto reconnect = [&](const QString &set) {
        dm->dbFirma.Disconnect();
        dm->dbFirma.setParam(QStringLiteral("lc_ctype"), set);
        dm->dbFirma.Connect();
    };
    reconnect(QStringLiteral("ISO8859_1"));
    QStringList lines;
    {
        // The guard is declared before the window, so the window is destroyed first and the
        // connection changes back afterwards, also when BuildQuery throws.
        const auto back = rtl::onScopeExit([&] { reconnect(charset); });
        auto contents = std::unique_ptr<TfmHinnakiriSisu>(TfmListBaas::NewList<TfmHinnakiriSisu>(nullptr));
        contents->edNimi->setText(QStringLiteral("pruss"));
        contents->edKood->setText(QStringLiteral("a"));
        contents->BuildQuery(lines);
    }
    const QString sql = lines.join(QLatin1Char('\n'));
    // In Firebird DE_DE is a collation of ISO8859_1, and a column in another character set would
    // refuse it.
    EXPECT_TRUE(sql.contains(QStringLiteral("A.NIMI COLLATE DE_DE CONTAINING"))) << sql.toStdString();

    testsupport::TempDir dir;
    // Reconnecting does not change the columns of the test company, which keep the character set
    // they were created with. The statement is therefore run on a database made in Latin-1 for
    // this purpose.
    db::Database latin;
    latin.DatabaseName = dir.filePath(QStringLiteral("latin.fdb"));
    latin.Params = QStringList { QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1") };
    latin.CreateDatabase(QStringLiteral("ISO8859_1"));
    // SET TERM changes the statement end while the procedure is created, as its body contains
    // semicolons itself. SUSPEND is what lets the procedure be read in a select; it gives one row.
    db::executeScript(latin, QStringLiteral(R"(
CREATE TABLE ARTIKKEL (ART_ID VARCHAR(20), NIMI VARCHAR(100), YHIK VARCHAR(10), JOON_KOOD VARCHAR(30),
  ON_AKTIIVNE SMALLINT, ART_G_ID INTEGER, ART_SUB_ID INTEGER);
CREATE TABLE HK_RIDA (HKR_ID INTEGER, HK_ID INTEGER, HK_KIR_ID INTEGER, ART_ID VARCHAR(20),
  HIND NUMERIC(18,4), KASITSI_KIRJUTATUD SMALLINT, MADE TIMESTAMP, MADE_BY VARCHAR(31));
CREATE TABLE ART_HANKIJAD (ART_ID VARCHAR(20), POHIHANKIJA SMALLINT, PART_ID INTEGER);
CREATE TABLE PARTNER (PART_ID INTEGER, FULL_NAME VARCHAR(100));
CREATE TABLE ART_GRUPP (ART_G_ID INTEGER, NIMI VARCHAR(50));
CREATE TABLE ART_ALAMGRUPP (ART_SUB_ID INTEGER, NIMI VARCHAR(50));
SET TERM ^ ;
CREATE PROCEDURE GET_ART_KM_MAAR (ART_ID VARCHAR(20), RIIK VARCHAR(10), KUUP DATE)
RETURNS (KM_MAAR NUMERIC(18,2)) AS BEGIN KM_MAAR = 24; SUSPEND; END^
SET TERM ; ^
INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('A1', 'Pruss', 'jm');
INSERT INTO HK_RIDA (HKR_ID, HK_ID, HK_KIR_ID, ART_ID, HIND) VALUES (1, 10, 0, 'A1', 12.4);
COMMIT;
)"));
    db::Transaction transaction(&latin);
    db::Query query(&latin, &transaction);
    query.setSQL(sql);
    // BuildQuery gave the text alone, so the parameters are filled in by hand. The name typed as
    // pruss finds 'Pruss' because CONTAINING ignores case.
    query.ParamByName(QStringLiteral("HK_ID")).setAsInteger(10);
    query.ParamByName(QStringLiteral("VAIKIMISI_RIIK")).setAsString(QStringLiteral("EE"));
    query.ParamByName(QStringLiteral("NIMI")).setAsString(QStringLiteral("pruss"));
    query.ParamByName(QStringLiteral("KOOD")).setAsString(QStringLiteral("A"));
    ASSERT_NO_THROW(query.Open()) << sql.toStdString();
    ASSERT_FALSE(query.IsEmpty());
    EXPECT_EQ(query.FieldByName(QStringLiteral("ART_ID"))->AsString(), QStringLiteral("A1"));
    // The query and then the transaction are ended first, because the database can be dropped only
    // when nothing is using it.
    query.Close();
    transaction.Rollback();
    latin.DropDatabase();
}

TEST_F(PriceWindows, TheFindersPriceListChooserStandsOnTheCurrentList)
{
    warehouse::InstallPriceLists();
    // A local object whose destructor clears the installed choosers when the test is left, by an
    // exception too, so that they do not carry over into later tests.
    struct Uninstall {
        ~Uninstall() { finders::ClearChoosers(); }
    } uninstall;
    finders::TChooserCall call;
    call.transaction = &dm->trBaasAndmed;
    call.intKey = 30;
    // OK takes the row the chooser stands on, without moving it. The key 30 and the name that come
    // back thus show that it opened on the list given in intKey.
    boxes->answerModal(ui::mrOk);
    EXPECT_EQ(finders::RunChooser(16, call), QStringLiteral("30"));
    EXPECT_EQ(call.name, QString::fromUtf8("Tühi"));

    // Resetting the call drops the key, the name and the transaction, so the transaction is set
    // again. This time the text leads to the list: Soo fits 'Soodus', which has key 20.
    call = {};
    call.transaction = &dm->trBaasAndmed;
    call.text = QStringLiteral("Soo");
    boxes->answerModal(ui::mrOk);
    EXPECT_EQ(finders::RunChooser(16, call), QStringLiteral("20"));
}

} // namespace
