/*
 * Covers choosing a reference for an entry, from the matching rules up to the windows. The two
 * ReferenceMatching tests call plain functions with tables of cases and need no database. The
 * ReferenceWindows tests open the real lists on a seeded company and click their buttons, while
 * scripted answers stand in for the user. An answer has to be queued before the click or call that
 * opens its dialog. The last test follows the whole path from the entry engine through the list
 * and the picker back to the result structure.
 */
#include "common/dbcore/finance.h"
#include "common/finders/otsija.h"
#include "common/journal/kanne.h"
#include "common/shell/conversions.h"
#include "common/subledger/openrefs.h"
#include "common/subledger/referencechoosers.h"
#include "common/subledger/references.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Company VR: references 101 to 106. On payables account 2200, sub-account
// 9, in EUR, the supplier invoices 1234 (100.00), 1235 (80.00) and 123
// (40.00) are open in credit, due in that order; invoice 777 (50.00) is
// paid. Reference 106 carries customer reference 555 and purchase
// reference 777.
class ReferenceWindows : public companytest::MasterDataSuite<ReferenceWindows>
{
public:
    // Collects the SQL that fills the company: the account, its sub-account, the references and
    // then the entries, so a row comes after the rows it refers to.
    static void makeCompanies()
    {
        QStringList seed {
            QStringLiteral(
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2200', 'Hankijad', 3)"),
            QStringLiteral(
                "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2200', 9, 'Tarnija')"),
        };
        // Each string is the tail of a VALUES list: id, name, sub-account, customer reference,
        // purchase reference. The doubled quote in O''Brien is SQL escaping and is stored as a
        // single one. Names 101 to 103 share the beginning A-123, which the name search relies on.
        const char *refs[] = { "101, 'A-1234', NULL, NULL, NULL", "102, 'A-1235', NULL, NULL, NULL",
            "103, 'A-123', NULL, NULL, NULL", "104, 'A-777', NULL, NULL, NULL",
            "105, 'O''Brien arve', NULL, NULL, NULL", "106, 'Viitega', 9, '555', '777'" };
        for (const char *row : refs)
            seed << QStringLiteral(
                "INSERT INTO ARVE (ARVE_ID, NIMI, ALLKONTO_NR, KLIENDI_VIIDE, OSTU_VIIDE) VALUES (%1)")
                        .arg(QString::fromUtf8(row));
        // Entry 5 debits the 50 that entry 4 credited to the same reference 104. Its balance
        // becomes zero, which is why 777 must not turn up among the open items.
        struct {
            int head;
            const char *docNo, *due;
            int arve;
            double credit, debit;
        } const entries[] = {
            { 1, "1234", "2024-01-10", 101, 100, 0 },
            { 2, "1235", "2024-01-20", 102, 80, 0 },
            { 3, "123", "2024-01-30", 103, 40, 0 },
            { 4, "777", "2024-01-05", 104, 50, 0 },
            { 5, "MK1", "2024-01-06", 104, 0, 50 },
        };
        for (const auto &e : entries) {
            // A placeholder that occurs twice is filled twice by one arg() call: the entry number
            // equals the head id, and the document number also goes into the explanation.
            seed << QStringLiteral(
                "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, DOK_TEG_NR, KANDE_SELGITUS) "
                "VALUES (%1, %1, 0, '%2', 'Arve %2')")
                        .arg(e.head)
                        .arg(QString::fromUtf8(e.docNo));
            // Each head gets a single row with the same id. The amounts go in as debit, then
            // credit, the reverse of their order in the struct: the first entry becomes (1, 1,
            // '2200', 9, 101, 'EUR', 0, 100, '2024-01-10').
            seed << QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, ARVE_ID, "
                                   "VAL_KOOD, D_SUM_VAL, K_SUM_VAL, RES_KUUP) "
                                   "VALUES (%1, %1, '2200', 9, %2, 'EUR', %3, %4, '%5')")
                        .arg(e.head)
                        .arg(e.arve)
                        .arg(e.debit)
                        .arg(e.credit)
                        .arg(QString::fromUtf8(e.due));
        }
        addCompany(
            { QStringLiteral("VR"), QStringLiteral("vr.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {}, seed });
    }

protected:
    void SetUp() override
    {
        MasterDataSuite::SetUp();
        // A problem reported by the scripted boxes fails the running test instead of passing
        // unnoticed.
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    }
    // The choosers and the reference selector are registered outside the fixture and would outlive
    // it, so they are removed before the base class tears down. Otherwise a later test would start
    // with windows it did not install.
    void TearDown() override
    {
        finders::ClearChoosers();
        TdmKanne::InstallViiteValija(nullptr);
        MasterDataSuite::TearDown();
    }

    // Takes ownership of the raw pointer from NewList(). The tests keep the result in a local
    // variable, so the window is gone before TearDown() runs.
    template <class L, class... Args> std::unique_ptr<L> make(Args &&...args)
    {
        return std::unique_ptr<L>(TfmListBaas::NewList<L>(std::forward<Args>(args)...));
    }

    // Returns one field of all rows as trimmed text. A missing or closed data set gives an empty
    // list, just as an open one without rows does; where the difference matters, check Active() as
    // well.
    static QStringList column(TfmListBaas &list, const char *field)
    {
        QStringList out;
        db::DataSet *ds = list.GetDataSet();
        if (!ds || !ds->Active()) return out;
        // Fetches the remaining rows first, so that the loop over RecordCount() covers the whole
        // result.
        ds->FetchAll();
        const int at = ds->FieldNames().indexOf(QLatin1String(field));
        for (int r = 0; r < ds->RecordCount(); ++r)
            out << ds->textAt(r, at, false).trimmed();
        return out;
    }

    // The picker over account 2200, sub-account 9, EUR, credit debts, with
    // several rows allowed.
    std::unique_ptr<TfmAutoRefList> picker(double searched, std::vector<ValitudViide> &chosen)
    {
        auto p = make<TfmAutoRefList>(nullptr, 0, false, &dm->trBaasAndmed);
        // The trailing space is deliberate input: the account is expected back from the picker as
        // "2200".
        p->KontoNr = QStringLiteral("2200 ");
        p->AllkontoNr = 9;
        p->ValKood = QStringLiteral("EUR");
        p->OtsitavSumma = searched;
        p->OtsitavValKood = QStringLiteral("EUR");
        // The search values are set before Setup(), and the window title is expected to show them.
        // The argument 1 gives the credit side, as the title and the Direction of the chosen rows
        // confirm.
        p->Setup(1);
        // The picker keeps a pointer to the caller's vector, so the vector has to outlive it. The
        // tests declare the vector before the picker for that reason.
        p->ValitudViited = &chosen;
        p->RunQuery(true);
        return p;
    }

    // Translates marked row numbers into document numbers, relying on column() listing the rows in
    // the same numbering. A row number out of range yields an empty string, so the comparison
    // fails without reading past the list.
    QStringList marked(TfmAutoRefList &p)
    {
        QStringList out;
        const QStringList docs = column(p, "DOK_TEG_NR");
        for (int row : p.MarkedRows())
            out << docs.value(row);
        return out;
    }

    // Belongs to the fixture, so each test starts with its own queue of answers and its own list
    // of messages.
    ui::ScriptedScope boxes;
};

// In "Arve nr 1234, 1235" the number 123 is found first inside 1234, where another digit follows,
// so it does not count. A letter directly in front rules out X1234 but not arve1234. An empty
// number never matches.
TEST(ReferenceMatching, ADocumentNumberCountsOnlyAsAWordOfItsOwn)
{
    const struct {
        const char *explanation, *number;
        bool found;
    } cases[] = {
        { "Arve nr 1234, 1235", "1234", true },
        { "Arve nr 1234, 1235", "1235", true },
        { "Arve nr 1234, 1235", "123", false },
        { "Arve 1234A", "1234", false },
        { "arve1234", "1234", true },
        { "X1234", "1234", false },
        { "1234", "1234", true },
        { "1234-1234", "1234", true },
        // Only the first occurrence is judged.
        { "A1234 ja 1234", "1234", false },
        { "Arve", "", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            subledger::DocumentNumberStandsIn(QString::fromUtf8(c.explanation), QString::fromUtf8(c.number)),
            c.found)
            << c.explanation << " / " << c.number;
}

TEST(ReferenceMatching, RowsAreTakenUntilTheSearchedAmountIsCovered)
{
    using Rows = std::vector<subledger::TOpenBalance>;
    // USD is worth half a euro here. In the case with 200 USD that makes 100 EUR, and with the
    // next 80 EUR the sum is 180, enough for 150, so both rows are taken.
    const auto rate = [](const QString &currency) { return currency == QStringLiteral("USD") ? 0.5 : 1.0; };
    const QString eur = QStringLiteral("EUR");
    const struct {
        const char *what;
        Rows rows;
        double searched;
        std::vector<int> expected;
    } cases[] = {
        { "exact balance wins", { { 100, eur }, { 80, eur }, { 150, eur } }, 150, { 2 } },
        { "first rows cover it", { { 100, eur }, { 80, eur }, { 40, eur } }, 150, { 0, 1 } },
        { "negative searched amount", { { -100, eur }, { -80, eur }, { -40, eur } }, -150, { 0, 1 } },
        { "exact only in the same currency", { { 150, QStringLiteral("USD") }, { 150, eur } }, 150, { 1 } },
        { "other currency at its rate", { { 200, QStringLiteral("USD") }, { 80, eur } }, 150, { 0, 1 } },
        { "not enough marks all", { { 100, eur }, { 20, eur } }, 150, { 0, 1 } },
        { "nothing searched", { { 100, eur } }, 0, {} },
        { "wrong sign marks nothing", { { -100, eur } }, 150, {} },
    };
    // An exact balance is looked for first: 150 in row 2 wins although rows 0 and 1 would cover
    // the amount too. Without one, rows are added from the top: 100 is short of 150, 180 covers
    // it, and the row of 40 stays unmarked. Balances of the opposite sign to the searched amount
    // are not taken, and a searched amount of 0 takes nothing.
    for (const auto &c : cases)
        EXPECT_EQ(subledger::RowsCoveringAmount(c.rows, c.searched, eur, rate), c.expected) << c.what;
}

TEST_F(ReferenceWindows, TheRegisterSearchesByIdNameAndPaymentReference)
{
    auto list = make<TfmArvedList>(nullptr, 0, true, &dm->trBaasAndmed);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Viited"));
    EXPECT_FALSE(list->btKRVolg->isVisible() || list->btKRVolg->isEnabled());
    // Filled fields must all match, so A-1234 together with 555 finds nothing. The name search
    // ignores case and accepts a part of the text. Searching reference 777 finds 106 but not 104,
    // whose name A-777 merely contains the digits. Quotes in the input are matched as ordinary
    // characters; the last two cases would otherwise return every row.
    const struct {
        const char *id, *name, *reference;
        QStringList expected;
    } cases[] = {
        { "102", "", "", { QStringLiteral("102") } },
        { "", "a-123", "", { QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103") } },
        // The name search also finds the customer reference.
        { "", "55", "", { QStringLiteral("106") } },
        { "", "o'brien", "", { QStringLiteral("105") } },
        // The reference is matched whole, customer or purchase alike.
        { "", "", "777", { QStringLiteral("106") } },
        { "", "", "555", { QStringLiteral("106") } },
        { "", "", "55", {} },
        { "", "Viitega", "555", { QStringLiteral("106") } },
        { "", "A-1234", "555", {} },
        { "", "x' or '1'='1", "", {} },
        { "", "", "x' or '1'='1", {} },
    };
    for (const auto &c : cases) {
        list->edID->setText(QString::fromUtf8(c.id));
        list->edNimi->setText(QString::fromUtf8(c.name));
        list->edKLIENDI_VIIDE->setText(QString::fromUtf8(c.reference));
        list->btOtsi->click();
        QStringList ids = column(*list, "ARVE_ID");
        // The order of the list is not under test, so the ids are sorted before comparing.
        ids.sort();
        EXPECT_EQ(ids, c.expected) << c.id << "/" << c.name << "/" << c.reference;
    }
    // A search that finds nothing is not an error and shows no message.
    EXPECT_TRUE(boxes->messages().empty());

    // The id is bound as a number: anything else is the search's error.
    list->edNimi->clear();
    list->edKLIENDI_VIIDE->clear();
    list->edID->setText(QStringLiteral("1 or 1=1"));
    list->btOtsi->click();
    EXPECT_EQ(boxes->messages().size(), 1u);
    // The data set must really be closed; an empty column() result would not tell that apart from
    // a search without hits.
    EXPECT_FALSE(list->GetDataSet()->Active());
}

TEST_F(ReferenceWindows, ANewReferenceIsCheckedStoredAndShown)
{
    // The list works in a transaction of its own, so the test decides when the new rows are
    // committed.
    db::Transaction own(&dm->dbFirma);
    auto list = make<TfmArvedList>(nullptr, 0, true, &own);
    list->DefaultNimi = QStringLiteral("Arve 9");

    // The dialog's checks, in order; each keeps the dialog open.
    const struct {
        const char *name, *subAccount, *customer, *purchase, *message;
    } refusals[] = {
        { " ", "", "", "", "Viitel peab olema nimi!" },
        { "X", "", "1", "", "Kliendi viide nõuab ka allkonto välja täitmist!" },
        { "X", "", "", "2", "Ostuviide nõuab ka allkonto välja täitmist!" },
    };
    for (const auto &r : refusals) {
        // The lambda runs while the click on btLias below is still being handled, so capturing the
        // loop variable by reference is fine here. The cast to a reference throws if a different
        // dialog opens.
        boxes->answerModal([&r](QDialog &d) {
            auto &dialog = dynamic_cast<TfmUusArve &>(d);
            dialog.edNimi->setText(QString::fromUtf8(r.name));
            dialog.edAllkontoNr->setText(QString::fromUtf8(r.subAccount));
            dialog.edKliendiViide->setText(QString::fromUtf8(r.customer));
            dialog.edOstuViide->setText(QString::fromUtf8(r.purchase));
            dialog.btOK->click();
            // A result of 0 after OK means the dialog did not accept. It has to be read before
            // reject(), which sets the same value and closes the dialog so the click can return.
            EXPECT_EQ(dialog.result(), 0);
            dialog.reject();
        });
        list->btLias->click();
        EXPECT_EQ(boxes->last().text, QString::fromUtf8(r.message));
    }

    // A customer reference with sub-account 125; the proposed name came in.
    QString proposed;
    boxes->answerModal([&proposed](QDialog &d) {
        auto &dialog = dynamic_cast<TfmUusArve &>(d);
        proposed = dialog.edNimi->text();
        dialog.edAllkontoNr->setText(QStringLiteral("125"));
        dialog.edKliendiViide->setText(QStringLiteral("9001"));
        dialog.btOK->click();
    });
    list->btLias->click();
    EXPECT_EQ(proposed, QStringLiteral("Arve 9"));
    // The sub-account just entered becomes the default of the list.
    EXPECT_EQ(list->DefaultAllkontoNr, 125);
    EXPECT_EQ(column(*list, "NIMI"), QStringList { QStringLiteral("Arve 9") });
    // The new name is put in the search field, which narrows the list to the new reference; the
    // seeded ones are not shown.
    EXPECT_EQ(list->edNimi->text(), QStringLiteral("Arve 9"));

    // A sub-account without a reference, answered No: stored without it; a
    // sub-account that is no number counts as none.
    for (const char *subAccount : { "77", "12x" }) {
        boxes->answerModal([subAccount](QDialog &d) {
            auto &dialog = dynamic_cast<TfmUusArve &>(d);
            dialog.edNimi->setText(QStringLiteral("Ilma ") + QString::fromUtf8(subAccount));
            dialog.edAllkontoNr->setText(QString::fromUtf8(subAccount));
            dialog.edKliendiViide->clear();
            dialog.btOK->click();
        });
        // This answers the question raised when OK finds a sub-account without a reference. It is
        // queued next to the dialog's own answer, because both are used up within the one click
        // that follows.
        boxes->answer(ui::mrNo);
        list->btLias->click();
    }
    // Commits the three new references before they are read back with rows().
    own.Commit();
    // Seeded ids start at 101, so the condition picks out the new references. The 77 typed into
    // the dialog is not stored, since the question was answered No.
    EXPECT_EQ(rows(QStringLiteral("select NIMI, ALLKONTO_NR, AKG_ID, KLIENDI_VIIDE, PART_ID from ARVE "
                                  "where ARVE_ID < 101 order by ARVE_ID")),
        (QList<QVariantList> { { QStringLiteral("Arve 9"), 125, 1, QStringLiteral("9001"), QVariant() },
            { QStringLiteral("Ilma 77"), QVariant(), QVariant(), QVariant(), QVariant() },
            { QStringLiteral("Ilma 12x"), QVariant(), QVariant(), QVariant(), QVariant() } }));
    // The insert statement is shared through the data module. After use it must be back on the
    // module's transaction, because own ends with this test and the statement would be left
    // pointing at it.
    EXPECT_EQ(dm->Finance->sqLisaArve.transaction(), &dm->trBaasAndmed);
}

TEST_F(ReferenceWindows, ThePickerMarksOpenReferencesByDocumentNumberThenByAmount)
{
    std::vector<ValitudViide> chosen;
    auto p = picker(150, chosen);
    EXPECT_EQ(p->windowTitle(),
        QStringLiteral("Viited, mis omavad võlga kreeditis (otsitav summa: ") + FloatToText(150)
            + QStringLiteral(" EUR)"));
    // Open items only, by due date.
    EXPECT_EQ(column(*p, "DOK_TEG_NR"),
        (QStringList { QStringLiteral("1234"), QStringLiteral("1235"), QStringLiteral("123") }));

    // Document numbers take precedence over the amount: "Arve 1235" marks just the 80.00 invoice
    // although 150 is searched. With "Makse" the amount decides, and 80 hits the exact balance of
    // 1235. An empty explanation marks nothing, even with an amount to look for.
    const struct {
        const char *explanation;
        double searched;
        QStringList expected;
    } cases[] = {
        { "Arve nr 1234, 1235", 150, { QStringLiteral("1234"), QStringLiteral("1235") } },
        { "Arve 1235", 150, { QStringLiteral("1235") } },
        // No number stands in it: the amount decides.
        { "Arve 1234A", 150, { QStringLiteral("1234"), QStringLiteral("1235") } },
        { "Makse", 80, { QStringLiteral("1235") } },
        { "Makse", 0, {} },
        { "", 150, {} },
    };
    // The cases share one picker, so each SelectByAmount() call must drop the marks of the
    // previous one.
    for (const auto &c : cases) {
        p->OtsitavSumma = c.searched;
        p->SelectByAmount(QString::fromUtf8(c.explanation));
        EXPECT_EQ(marked(*p), c.expected) << c.explanation << " " << c.searched;
    }

    // The marked references come back, the first in the result fields.
    p->OtsitavSumma = 150;
    p->SelectByAmount(QStringLiteral("Tasumine"));
    // Row numbers start at 0: the first marked row has become the current one, and it is the one
    // that fills the picker's result fields.
    EXPECT_EQ(p->GetDataSet()->RecNo(), 0);
    p->btOk->click();
    // Stops the test here if fewer came back, since chosen[1] is read below.
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(p->ResultCode, QStringLiteral("101"));
    EXPECT_EQ(p->DokVolg, 100);
    EXPECT_EQ(p->KontoNrOut, QStringLiteral("2200"));
    EXPECT_EQ(chosen[1].ArveId, QStringLiteral("102"));
    EXPECT_EQ(chosen[1].DokVolg, 80);
    EXPECT_EQ(chosen[1].Direction, 1);
    EXPECT_EQ(chosen[1].AllkontoNr, 9);
    EXPECT_EQ(chosen[1].ValKood, QStringLiteral("EUR"));
}

TEST_F(ReferenceWindows, ThePickerTotalsTheMarkedBalances)
{
    std::vector<ValitudViide> chosen;
    // With a searched amount of 0 the title leaves out the part about the amount.
    auto p = picker(0, chosen);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Viited, mis omavad võlga kreeditis"));
    // Nothing is marked yet, so the total is the balance of the current row, 100.
    p->UpdateSelectedTotal();
    EXPECT_EQ(p->lblSUM_Total->text(), FloatToText(100) + QStringLiteral(" EUR"));
    // Row 0 is now both marked and current and must be counted once.
    p->MarkRow(0);
    p->UpdateSelectedTotal();
    EXPECT_EQ(p->lblSUM_Total->text(), FloatToText(100) + QStringLiteral(" EUR"));
    // Moves to the invoice of 40 without marking it. The total takes the marked rows plus the
    // current one: 100 + 40 = 140.
    p->GetDataSet()->setRecNo(2);
    p->UpdateSelectedTotal();
    EXPECT_EQ(p->lblSUM_Total->text(), FloatToText(140) + QStringLiteral(" EUR"));
    // isVisibleTo() tells whether the label would show if the window did; the window itself is not
    // opened in this test.
    EXPECT_TRUE(p->lblSUM_Total_Title->isVisibleTo(p.get()));
}

TEST_F(ReferenceWindows, TheEntryEngineChoosesThroughTheListThenThePicker)
{
    // Registers the chooser of kind 5 and the window that ChooseViide() below opens; TearDown()
    // removes both.
    subledger::InstallReferenceWindows();
    EXPECT_TRUE(finders::HasChooser(5));

    // Kind 5: digits search the id; the debt buttons stay hidden.
    boxes->answerModal([](QDialog &d) {
        auto &list = dynamic_cast<TfmArvedList &>(d);
        EXPECT_FALSE(list.btDVolg->isVisible());
        EXPECT_EQ(list.edID->text(), QStringLiteral("103"));
        list.btOk->click();
    });
    finders::TChooserCall call;
    call.text = QStringLiteral("103");
    call.transaction = &dm->trBaasAndmed;
    EXPECT_EQ(finders::RunChooser(5, call), QStringLiteral("103"));

    // From the list to the credit debts, where the explanation marks 1235.
    TdmKanne::TViiteValik v;
    v.Transaction = &dm->trBaasAndmed;
    v.KontoNr = QStringLiteral("2200");
    v.AllkontoNr = 9;
    v.ValKood = QStringLiteral("EUR");
    v.SaldoVal = QStringLiteral("EUR");
    // The balance is negative, and the picker is expected to search for its size, 150.
    v.Saldo = -150;
    v.SelgitusFilter = QStringLiteral("Arve 1235");
    v.MitmikValik = true;
    // Two answers are queued because ChooseViide() leads through two dialogs: the list, then the
    // picker opened by its credit debt button.
    boxes->answerModal([](QDialog &d) {
        auto &list = dynamic_cast<TfmArvedList &>(d);
        EXPECT_TRUE(list.btKRVolg->isEnabled());
        list.btKRVolg->click();
    });
    boxes->answerModal([](QDialog &d) {
        auto &p = dynamic_cast<TfmAutoRefList &>(d);
        EXPECT_EQ(p.OtsitavSumma, 150);
        // Marks by the explanation "Arve 1235" instead of by the amount, so a single reference of
        // 80 is chosen although 150 is searched.
        p.btOtsiSelgitus->click();
        p.btOk->click();
    });
    TdmKanne::ChooseViide(v);
    // The outcome is written into the structure passed in. Summa is the open balance of the
    // reference, 80, not the searched 150, and Pool 1 is the credit side.
    EXPECT_EQ(v.ArveId, QStringLiteral("102"));
    EXPECT_TRUE(v.Valitud);
    EXPECT_EQ(v.Pool, 1);
    ASSERT_EQ(v.Kirjed.size(), 1u);
    EXPECT_EQ(v.Kirjed[0].Summa, 80);
    EXPECT_EQ(v.Kirjed[0].KontoNr, QStringLiteral("2200"));
}

} // namespace
