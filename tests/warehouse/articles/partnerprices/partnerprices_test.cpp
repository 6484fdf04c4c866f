/*
 * Runs a partner's special prices, their history, the summary over all partners and the printing
 * of prices and price lists against one seeded company. Print tests store a form built by
 * printForm, queue the answers to boxes and dialogs before the call that opens them, save the
 * preview as a PDF and look for words in its text. How many forms are stored decides whether
 * printing reports that there are none, asks about a preview or opens the choice dialog, so SetUp
 * clears them before every test.
 */
#include "common/masterdata/partnerprices.h"
#include "common/masterdata/partners.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/report/formdef.h"
#include "platform/report/preview.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/articles/erihinnad.h"
#include "warehouse/articles/pricelistprint.h"

#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace partnerpricestest
{
namespace
{

// A print form titled with its name: for special prices the partner and a
// line per price, for a price list a line per row.
QByteArray printForm(const QString &title, bool priceList = false)
{
    report::FormDefinition form;
    form.ReportTitle = title;
    // The expressions below name their fields with this data set as prefix, so the two must change
    // together.
    form.DataSet = priceList ? QStringLiteral("DOKUMENDI_READ") : QStringLiteral("ERI_HINNAD");
    // Items have a fixed width of 200 and start at least 210 apart, so long texts do not run into
    // the next column and the words stay whole in the extracted text.
    const auto item = [](const QString &expression, int left) {
        report::FormItem i;
        i.Kind = report::FormItemKind::Expression;
        i.Expression = expression;
        i.Left = left;
        i.Width = 200;
        i.AutoSize = false;
        return i;
    };
    report::FormBand head;
    head.Type = report::BandType::Title;
    head.Height = 30;
    // The title is a quoted literal inside an expression, so form names used in these tests must
    // not contain an apostrophe.
    head.Items = { item(QStringLiteral("'") + title + QStringLiteral("'"), 0) };
    if (!priceList) head.Items.push_back(item(QStringLiteral("PARTNER.FULL_NAME"), 220));
    report::FormBand rows;
    rows.Type = report::BandType::Detail;
    rows.Height = 18;
    if (priceList)
        rows.Items = { item(QStringLiteral("DOKUMENDI_READ.ART_ID"), 0),
            item(QStringLiteral("DOKUMENDI_READ.NIMI"), 210) };
    else
        rows.Items
            = { item(QStringLiteral("ERI_HINNAD.ART_ID"), 0), item(QStringLiteral("ERI_HINNAD.NIMI"), 210),
                  item(QStringLiteral("ERI_HINNAD.TARNE_TINGIMUSED"), 420) };
    form.Bands = { head, rows };
    return form.Save();
}

// Needs the pdftotext program. Line breaks and runs of spaces become single spaces, so a phrase
// can be searched for as it is written. If the program cannot be started the text is empty, which
// is why checks that a word is absent stand beside checks that another is present.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// Partner 1 with prices on dated and undated terms, partner 2 with one;
// an article whose name holds an apostrophe.
class PartnerPrices : public companytest::MasterDataSuite<PartnerPrices>
{
public:
    static void makeCompanies()
    {
        // The dates lie around 31.12.2017: price 2 ends on that day, price 3 the day before, price
        // 4 starts the day after, and prices 1 and 5 have no dates. In price list 7 the row of
        // NAEL has no price and is the empty row that can be hidden. Generated price ids start at
        // 10, above the five given here.
        const char *const seed[] = {
            "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, DEF_SOODUSTUS) VALUES (1, 'Ehitaja', 1, 3)",
            "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD) VALUES (2, 'Teine', 1)",
            "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD) VALUES (3, 'Hindadeta', 1)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('LAUD', 'Laud', 'm')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('NAEL', 'Nael', 'kg')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('OHOOV', 'O''Neill höövel', 'tk')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('VANA', 'Vana kruvi', 'tk')",
            "INSERT INTO TARNE_T (TARNE_T_ID, NIMI) VALUES (1, 'Kohale toodud')",
            "INSERT INTO PART_ART_ERIHIND (PA_AR_ER_ID, PART_ID, ART_ID, VAL_KOOD, HIND, FIX_HIND) "
            "VALUES (1, 1, 'LAUD', 'EUR', 2.5, 1)",
            "INSERT INTO PART_ART_ERIHIND (PA_AR_ER_ID, PART_ID, ART_ID, SOODUSTUS, KEHTIV_ALATES, "
            "KEHTIV_KUNI) "
            "VALUES (2, 1, 'NAEL', 5, '2017-01-01', '2017-12-31')",
            "INSERT INTO PART_ART_ERIHIND (PA_AR_ER_ID, PART_ID, ART_ID, SOODUSTUS, KEHTIV_KUNI) "
            "VALUES (3, 1, 'VANA', 7, '2017-12-30')",
            "INSERT INTO PART_ART_ERIHIND (PA_AR_ER_ID, PART_ID, ART_ID, VAL_KOOD, HIND, KEHTIV_ALATES) "
            "VALUES (4, 1, 'OHOOV', 'EUR', 40, '2018-01-01')",
            "INSERT INTO PART_ART_ERIHIND (PA_AR_ER_ID, PART_ID, ART_ID, SOODUSTUS) VALUES (5, 2, 'LAUD', "
            "10)",
            "INSERT INTO PART_ART_ERIH_TARNE_T (PA_AR_ER_ID, TARNE_T_ID) VALUES (1, 1)",
            "ALTER SEQUENCE GEN_PART_ART_ERIHIND_ID RESTART WITH 10",
            "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (7, 'Ehitus', 'EUR')",
            "INSERT INTO HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND) VALUES (1, 7, 'LAUD', 2.5)",
            "INSERT INTO HK_RIDA (HKR_ID, HK_ID, ART_ID) VALUES (2, 7, 'NAEL')",
        };
        QStringList rows;
        for (const char *sql : seed)
            rows << QString::fromUtf8(sql);
        addCompany({ .code = QStringLiteral("EH"),
            .file = QStringLiteral("eh.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1"),
            .seed = rows });
    }

protected:
    // Class 6 holds the forms for special prices, class 3 those for price lists, which may also be
    // in the common database. Hiding empty rows is remembered from one print to the next, so it is
    // switched off here to give each test the same start.
    void SetUp() override
    {
        site->companySql(companyFile(), QStringLiteral("DELETE FROM TRYKIVORMID WHERE DOK_KLASS IN (3, 6)"));
        site->commonSql(QStringLiteral("DELETE FROM TRYKIVORMID WHERE DOK_KLASS = 3"));
        warehouse::SetHideEmptyPriceRows(false);
        MasterDataSuite::SetUp();
    }

    // The master data module's current partner.
    void standOnPartner(int id)
    {
        // The price list takes its partner from this cursor, so tests call this before they make
        // the list. Returning from the loop leaves the cursor on the partner found.
        db::Query &partners = md->Partners->quPartner;
        if (!partners.Active()) partners.Open();
        for (partners.First(); !partners.Eof(); partners.Next())
            if (partners.FieldByName(QStringLiteral("PART_ID"))->AsInteger() == id) return;
        // FAIL leaves only this helper; the test itself runs on with the failure recorded.
        FAIL() << "no partner " << id;
    }
    std::unique_ptr<TfmPartneriEriHinnad> list()
    {
        return std::unique_ptr<TfmPartneriEriHinnad>(
            TfmListBaas::NewList<TfmPartneriEriHinnad>(nullptr, &dm->trBaasAndmed, true, 0));
    }
    // Expects an open data set. A null value comes out as an empty string, which the summary test
    // relies on.
    static QStringList column(db::DataSet &ds, const char *field)
    {
        QStringList out;
        ds.FetchAll();
        const int index = ds.FieldByName(QLatin1String(field))->Index();
        for (int r = 0; r < ds.RecordCount(); ++r)
            out << ds.valueAt(r, index).toString().trimmed();
        return out;
    }
    // A form of the class in the company's database, or the common one.
    void addForm(const QString &name, int documentClass = 6, bool common = false)
    {
        // The form goes in through a transaction of its own, on the common or the company's
        // database.
        db::Transaction t(common ? &dm->dbMainData : &dm->dbFirma);
        db::TransactionScope scope(t);
        db::SqlStatement s(&t);
        s.setSQL(QStringLiteral("INSERT INTO TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) "
                                "VALUES (NEXT VALUE FOR VORM_ID_GEN, :K, :N, :S)"));
        s.ParamByName(QStringLiteral("K")).setAsInteger(documentClass);
        s.ParamByName(QStringLiteral("N")).setAsString(name);
        // The layout must suit the class: the price list form for class 3, the special price form
        // for any other.
        s.ParamByName(QStringLiteral("S")).setAsBytes(printForm(name, documentClass == 3));
        s.ExecQuery();
        // Until this commit no other transaction can see the form.
        scope.commit();
    }

    ui::ScriptedScope boxes;
};

TEST_F(PartnerPrices, SearchByValidityNameWithApostropheAndCode)
{
    standOnPartner(1);
    auto prices = list();
    // On 31.12.2017 NAEL still counts, as its last day is included, while VANA ended on the 30th
    // and OHOOV starts on the next day. Names match in any case of letters, and a semicolon
    // separates several codes.
    const struct {
        const char *code;
        const char *name;
        const char *day;
        QStringList shown;
    } cases[] = {
        { "", "", "", { "LAUD", "NAEL", "OHOOV", "VANA" } },
        // Open rows and rows around the day; one that ended the day before goes.
        { "", "", "31.12.2017", { "LAUD", "NAEL" } },
        { "", "o'neill", "", { "OHOOV" } },
        { "LAUD;VANA", "", "", { "LAUD", "VANA" } },
        { "", "'; drop table PARTNER", "", {} },
    };
    for (const auto &c : cases) {
        // All three fields are set in every case, so nothing stays behind from the case before.
        prices->edArtKood->setText(QString::fromUtf8(c.code));
        prices->edArtNimi->setText(QString::fromUtf8(c.name));
        prices->edKehtivKuup->setText(QString::fromUtf8(c.day));
        prices->RunQuery(true);
        EXPECT_EQ(column(*prices->GetDataSet(), "ART_ID"), c.shown) << c.code << c.name << c.day;
    }
    // Three partners are still there: the typed statement was searched for as a name and not run.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PARTNER")).toInt(), 3);
}

TEST_F(PartnerPrices, AChangeKeepsTheFormerVersionInTheHistory)
{
    standOnPartner(1);
    auto prices = list();
    prices->RunQuery(true);
    db::DataSet &ds = *prices->GetDataSet();
    // The edits below go to the first row, which must be price 1 for the history queries to fit.
    ASSERT_EQ(ds.FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed(), QStringLiteral("LAUD"));
    ds.Edit();
    ds.FieldByName(QStringLiteral("HIND"))->setAsFloat(2.75);
    ASSERT_TRUE(prices->PostAndCommit());
    // A discount replaces the price and its fixed mark.
    ds.Edit();
    ds.FieldByName(QStringLiteral("SOODUSTUS"))->setAsFloat(4);
    // Both fields are emptied as soon as the discount is set, before anything is posted.
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("HIND"))->IsNull());
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("FIX_HIND"))->IsNull());
    // Cancelled so that price 1 has changed exactly once, which the history is checked for next.
    ds.Cancel();

    EXPECT_EQ(rows(QStringLiteral("SELECT HIND FROM PART_ART_ERIHIND_HIST WHERE PA_AR_ER_ID = 1")),
        (QList<QVariantList> { { QVariant(2.5) } }));
    TfmPartEriHindadeAjalugu history(nullptr);
    history.AfterConstruction();
    db::DataSet &versions = *history.GetDataSet();
    // KEHTIV is 0 for a former version and 1 for a current row. One change was posted, so there is
    // one 0.
    EXPECT_EQ(column(versions, "KEHTIV").count(QStringLiteral("0")), 1);
    // Price 1 now has two versions under the same id, 2.5 and 2.75. Locate must stop at the
    // current one.
    history.Locate(1, QStringLiteral("LAUD"));
    EXPECT_EQ(versions.FieldByName(QStringLiteral("KEHTIV"))->AsInteger(), 1);
    EXPECT_DOUBLE_EQ(versions.FieldByName(QStringLiteral("HIND"))->AsFloat(), 2.75);
    // A deleted row's article: its current row, when there is one.
    history.Locate(999, QStringLiteral("OHOOV"));
    // No price has the id 999, so the article decides, and the current price of OHOOV is number 4.
    EXPECT_EQ(versions.FieldByName(QStringLiteral("PA_AR_ER_ID"))->AsInteger(), 4);
}

TEST_F(PartnerPrices, APriceWithoutCurrencyIsRefused)
{
    standOnPartner(2);
    auto prices = list();
    prices->RunQuery(true);
    db::DataSet &ds = *prices->GetDataSet();
    // Partner 2 has one price, a discount of 10 without a currency. Giving it a price of 9 makes
    // the currency compulsory.
    ds.Edit();
    ds.FieldByName(QStringLiteral("HIND"))->setAsFloat(9);
    ds.FieldByName(QStringLiteral("VAL_KOOD"))->Clear();
    // Caught by hand because the text of the message is compared too; EXPECT_THROW would check the
    // type only.
    try {
        ds.Post();
        FAIL() << "posted";
    } catch (const EAppError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            QStringLiteral("Konkreetse erihinna korral tuleb määrata ka valuuta!"));
    }
    // The refused row is still being edited, so the change is dropped before the list is
    // destroyed.
    ds.Cancel();
}

TEST_F(PartnerPrices, SummaryListsValidPricesOfAllPartners)
{
    TfmEriHinnadKoond summary(*md);
    summary.edKuupFilt->setText(QStringLiteral("31.12.2017"));
    summary.RunQuery();
    // The same day as in the partner's own list, but over all partners: prices 1 and 2 of partner
    // 1 and price 5 of partner 2.
    EXPECT_EQ(column(*summary.quKoond, "PA_AR_ER_ID"),
        (QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5") }));
    summary.edPartnerFilt->setText(QStringLiteral("2"));
    summary.RunQuery();
    // The date is still set, so price 5 is the only row, and its partner has no price list.
    EXPECT_EQ(column(*summary.quKoond, "PART_HINNAKIRI"), (QStringList { QString() }));
    // Both filters would hide the next article: OHOOV belongs to partner 1 and is valid only from
    // 2018.
    summary.btPuhastaClick();
    summary.edArtikkelFilt->setText(QStringLiteral("OHOOV"));
    summary.RunQuery();
    // The 3 is the partner's general discount, DEF_SOODUSTUS, and not one from the price row.
    EXPECT_EQ(column(*summary.quKoond, "PART_SOODUSTUS"), (QStringList { QStringLiteral("3") }));
    summary.edPartnerFilt->setText(QStringLiteral("Ehitaja"));
    // This filter takes partner numbers; a name is refused with an error instead of giving an
    // empty result.
    EXPECT_THROW(summary.RunQuery(), EAppError);
}

TEST_F(PartnerPrices, SpecialPricesPrintToPdfWithTodaysRows)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("erihinnad.pdf"));
    // SetUp left no forms, so printing stops at the message.
    EXPECT_FALSE(warehouse::PrintSpecialPrices(1, warehouse::poAsk));
    EXPECT_EQ(boxes->texts().value(0), QStringLiteral("Ühtegi trükivormi ei ole kirjeldatud"));

    addForm(QStringLiteral("Erihinnad A"));
    // With a single form there is nothing to choose, only the question about the preview.
    boxes->answer(ui::mrYes);
    boxes->answerModal([&](QDialog &d) {
        // Save asks for a file name, so the answer has to be queued before the call. Rejecting the
        // dialog afterwards ends the modal preview and lets printing return.
        boxes->answerFile(pdf);
        static_cast<report::PreviewWindow &>(d).Save();
        d.reject();
    });
    standOnPartner(1);
    auto prices = list();
    // This date would let NAEL in and keep OHOOV out. The print shows the opposite, because it
    // takes the rows valid today.
    prices->edKehtivKuup->setText(QStringLiteral("31.12.2017"));
    prices->RunQuery(true);
    ASSERT_TRUE(prices->PrintSpecialPrices(0));
    EXPECT_TRUE(boxes->texts().contains(QStringLiteral("Kas soovite eelvaadet ka?")));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("O'Neill höövel"))) << text.toStdString();
    // Price 1 has a delivery term and prints its name. OHOOV has none, which is printed as
    // "(kõik)".
    EXPECT_TRUE(text.contains(QStringLiteral("Kohale toodud"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(kõik)"))) << text.toStdString();
    // Valid today only, whatever the list was filtered on.
    EXPECT_FALSE(text.contains(QStringLiteral("Nael"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Vana kruvi"))) << text.toStdString();
}

TEST_F(PartnerPrices, WithSeveralFormsTheChosenOneIsPrinted)
{
    addForm(QStringLiteral("Esimene vorm"));
    addForm(QStringLiteral("Teine vorm"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("teine.pdf"));
    // The handlers are used in the order they are queued: the first gets the choice dialog, the
    // second the preview. The reference cast throws if another dialog turns up.
    boxes->answerModal([](QDialog &d) {
        auto &choice = dynamic_cast<TfmHKirjaTrykiValik &>(d);
        EXPECT_EQ(choice.PageControl1->currentWidget(), choice.gridFirma);
        EXPECT_TRUE(choice.cbEelvaade->isChecked());
        // Rows count from 0, so this is the second form, "Teine vorm".
        choice.gridFirma->selectRow(1);
        choice.AcceptChoice();
    });
    boxes->answerModal([&](QDialog &d) {
        boxes->answerFile(pdf);
        static_cast<report::PreviewWindow &>(d).Save();
        d.reject();
    });
    // No Yes is queued: with the choice dialog the preview is decided by its ticked box and not by
    // a question.
    ASSERT_TRUE(warehouse::PrintSpecialPrices(2, warehouse::poAsk));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Teine vorm")));

    // The common page without forms refuses the choice and stays open.
    boxes->answerModal([](QDialog &d) {
        auto &choice = dynamic_cast<TfmHKirjaTrykiValik &>(d);
        choice.PageControl1->setCurrentWidget(choice.gridYldine);
        choice.AcceptChoice();
        EXPECT_TRUE(choice.isVisible() || choice.result() != QDialog::Accepted);
        d.reject();
    });
    // The choice dialog was rejected in the end, so nothing is printed and the result is false.
    EXPECT_FALSE(warehouse::PrintSpecialPrices(2, warehouse::poAsk));
    EXPECT_TRUE(boxes->texts().contains(QStringLiteral("Valik on tühi")));
}

// Preview saved to a PDF, whose text comes back.
void previewToPdf(ui::ScriptedUiService &boxes, const QString &pdf)
{
    // The handler runs after this function has returned, so it keeps its own copy of the path. The
    // service is held by reference and must outlive the handler; here it belongs to the fixture.
    boxes.answerModal([&boxes, pdf](QDialog &d) {
        boxes.answerFile(pdf);
        static_cast<report::PreviewWindow &>(d).Save();
        d.reject();
    });
}

TEST_F(PartnerPrices, PriceListsTakeTheChosenFormAndRememberHidingEmptyRows)
{
    // Three prints of price list 7, each leaning on the one before: the forms stored and the
    // remembered choice carry over from step to step.
    QTemporaryDir dir;
    // The common form alone: the question, and every row.
    addForm(QStringLiteral("Yldvorm"), 3, true);
    boxes->answer(ui::mrYes);
    previewToPdf(*boxes, dir.filePath(QStringLiteral("a.pdf")));
    ASSERT_TRUE(warehouse::PrintPriceList(7, warehouse::poAsk));
    QString text = pdfText(dir.filePath(QStringLiteral("a.pdf")));
    // NAEL has no price but is printed, as hiding empty rows is off at the start.
    EXPECT_TRUE(text.contains(QStringLiteral("Yldvorm")) && text.contains(QStringLiteral("NAEL")))
        << text.toStdString();

    // With a company form too: the common page chosen, empty rows hidden.
    addForm(QStringLiteral("Firmavorm"), 3);
    // One company form and one common form are enough to bring up the choice dialog. It opens on
    // the company's page, so finding "Yldvorm" in the PDF shows that the change of page counted.
    boxes->answerModal([](QDialog &d) {
        auto &choice = dynamic_cast<TfmHKirjaTrykiValik &>(d);
        EXPECT_EQ(choice.PageControl1->currentWidget(), choice.gridFirma);
        choice.PageControl1->setCurrentWidget(choice.gridYldine);
        choice.cbPeidaTyhjad->setChecked(true);
        choice.AcceptChoice();
    });
    previewToPdf(*boxes, dir.filePath(QStringLiteral("b.pdf")));
    ASSERT_TRUE(warehouse::PrintPriceList(7, warehouse::poAsk));
    text = pdfText(dir.filePath(QStringLiteral("b.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Yldvorm")) && !text.contains(QStringLiteral("NAEL")))
        << text.toStdString();

    // The company form alone now: used, and the remembered choice applies.
    site->commonSql(QStringLiteral("DELETE FROM TRYKIVORMID WHERE DOK_KLASS = 3"));
    // One form is left and the preview is asked for outright, so neither the choice dialog nor the
    // question appears and only the preview needs a handler.
    previewToPdf(*boxes, dir.filePath(QStringLiteral("c.pdf")));
    ASSERT_TRUE(warehouse::PrintPriceList(7, warehouse::poPreview));
    text = pdfText(dir.filePath(QStringLiteral("c.pdf")));
    // NAEL stays away although no box was ticked this time: the choice made in the former dialog
    // still holds.
    EXPECT_TRUE(text.contains(QStringLiteral("Firmavorm")) && text.contains(QStringLiteral("LAUD"))
        && !text.contains(QStringLiteral("NAEL")))
        << text.toStdString();
    // A list that does not exist prints nothing and says nothing.
    const int shown = boxes->texts().size();
    EXPECT_FALSE(warehouse::PrintPriceList(999, warehouse::poAsk));
    // The count of shown texts is compared, since the boxes of the prints above are still in the
    // list.
    EXPECT_EQ(boxes->texts().size(), shown);
}

} // namespace
} // namespace partnerpricestest
