// The packing-list window on a small company: which documents a search
// lists and which of their rows it shows, the filters' errors, "&Puhasta",
// and the packing lists printed to PDF for every document or the current
// one.

#include "common/shell/kuupvahe.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "tests/support/testsupport.h"
#include "warehouse/reports/packinglist.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

namespace packinglisttest
{
namespace
{

// Runs pdftotext with "-" as the output, so the text comes through standard output. simplified()
// turns every run of spaces and line breaks into one space, so a check can look for a phrase
// whatever the columns of the page. If the tool doesn't run, the result is empty: a check that
// something is absent would pass then, so the test pairs it with checks for text that is present.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// -1 means that no page count was found, because pdfinfo didn't run or couldn't read the file; it
// can't be taken for a count.
int pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), { pdf });
    p.waitForFinished(30000);
    // mid(6) skips "Pages:", which has six characters, and trimmed() the padding after it.
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// Warehouses 1 and 2. Documents of 2 and 5 March: 11 (partner 900 at its
// place "Tartu ladu") with a service row, a stocked row of each warehouse
// and a return row; 12 (901, own name "Saateleht") from warehouse 2 only;
// 16 with only a service row from warehouse 1; 10 on 5 March. Not listed:
// 13 corrected, 14 moving no stock, 15 without a partner.
class PackingList : public companytest::MasterDataSuite<PackingList>
{
public:
    // LAUD has two places in warehouse 1, and the main one, A-01, is inserted after B-09, so
    // taking the first place found would give the wrong one. KRUVI has a place in warehouse 1
    // only, while the documents take it from warehouse 2. In document 11 the row numbers differ
    // from the order of the row ids: KRUVI is id 2 and row 3, LAUD id 3 and row 2. Document 10 has
    // the lowest number but the latest date.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("PAKK"),
            .file = QStringLiteral("pakk.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1"),
            .seed = {
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Poeladu')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE) "
                "VALUES ('LAUD', 'Voodrilaud', 'm', 1, 1)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE) "
                "VALUES ('KRUVI', 'Puidukruvi', 'tk', 1, 1)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE) "
                "VALUES ('VEDU', 'Transport', 'km', 0, 1)",
                "INSERT INTO ART_LAOKOHAD (ART_LAOKOHAD_ID, ART_ID, OMA_LADU_ID, LAOKOHT_KOOD, POHIKOHT) "
                "VALUES (1, 'LAUD', 1, 'B-09', 0)",
                "INSERT INTO ART_LAOKOHAD (ART_LAOKOHAD_ID, ART_ID, OMA_LADU_ID, LAOKOHT_KOOD, POHIKOHT) "
                "VALUES (2, 'LAUD', 1, 'A-01', 1)",
                "INSERT INTO ART_LAOKOHAD (ART_LAOKOHAD_ID, ART_ID, OMA_LADU_ID, LAOKOHT_KOOD, POHIKOHT) "
                "VALUES (3, 'KRUVI', 1, 'K-1', 1)",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD) VALUES (900, 'Puidukoda', 1)",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD) VALUES (901, 'Ehitusmees', 1)",
                "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI) VALUES (50, 900, 'Tartu ladu')",
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, "
                "STATE, "
                "DOK_KUUP, PART_ID, PART_KOHT_ID, MUUDAB_LADU, DOK_TEG_NIMI) VALUES "
                "(1001, 11, 'ARVE', 'MYYK', 1, 0, '2026-03-02', 900, 50, 1, NULL)",
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, "
                "STATE, "
                "DOK_KUUP, PART_ID, PART_KOHT_ID, MUUDAB_LADU, DOK_TEG_NIMI) VALUES "
                "(1002, 12, 'ARVE', 'MYYK', 1, 0, '2026-03-02', 901, NULL, 1, 'Saateleht')",
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, "
                "STATE, "
                "DOK_KUUP, PART_ID, PART_KOHT_ID, MUUDAB_LADU, DOK_TEG_NIMI) VALUES "
                "(1003, 13, 'ARVE', 'MYYK', 1, 1, '2026-03-02', 900, NULL, 1, NULL)",
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, "
                "STATE, "
                "DOK_KUUP, PART_ID, PART_KOHT_ID, MUUDAB_LADU, DOK_TEG_NIMI) VALUES "
                "(1004, 14, 'ARVE', 'MYYK', 1, 0, '2026-03-02', 900, NULL, 0, NULL)",
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, "
                "STATE, "
                "DOK_KUUP, PART_ID, PART_KOHT_ID, MUUDAB_LADU, DOK_TEG_NIMI) VALUES "
                "(1005, 10, 'ARVE', 'MYYK', 1, 0, '2026-03-05', 900, NULL, 1, NULL)",
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, "
                "STATE, "
                "DOK_KUUP, PART_ID, PART_KOHT_ID, MUUDAB_LADU, DOK_TEG_NIMI) VALUES "
                "(1006, 15, 'ARVE', 'MYYK', 1, 0, '2026-03-02', NULL, NULL, 1, NULL)",
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, "
                "STATE, "
                "DOK_KUUP, PART_ID, PART_KOHT_ID, MUUDAB_LADU, DOK_TEG_NIMI) VALUES "
                "(1007, 16, 'ARVE', 'MYYK', 1, 0, '2026-03-02', 901, NULL, 1, NULL)",
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, LAHTE_LADU, KOGUS, "
                "SN_NUM) "
                "VALUES (1, 1001, 1, 'VEDU', 1, 1, NULL)",
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, LAHTE_LADU, KOGUS, "
                "SN_NUM) "
                "VALUES (2, 1001, 3, 'KRUVI', 2, 100, NULL)",
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, LAHTE_LADU, KOGUS, "
                "SN_NUM) "
                "VALUES (3, 1001, 2, 'LAUD', 1, 2.5, 'P-7')",
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, LAHTE_LADU, KOGUS, "
                "SN_NUM) "
                "VALUES (4, 1001, 4, 'LAUD', 1, -1, NULL)",
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, LAHTE_LADU, KOGUS, "
                "SN_NUM) "
                "VALUES (5, 1002, 1, 'KRUVI', 2, 10, NULL)",
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, LAHTE_LADU, KOGUS, "
                "SN_NUM) "
                "VALUES (6, 1003, 1, 'LAUD', 1, 1, NULL)",
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, LAHTE_LADU, KOGUS, "
                "SN_NUM) "
                "VALUES (7, 1004, 1, 'LAUD', 1, 1, NULL)",
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, LAHTE_LADU, KOGUS, "
                "SN_NUM) "
                "VALUES (8, 1005, 1, 'LAUD', 1, 4, NULL)",
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, LAHTE_LADU, KOGUS, "
                "SN_NUM) "
                "VALUES (9, 1006, 1, 'LAUD', 1, 1, NULL)",
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, LAHTE_LADU, KOGUS, "
                "SN_NUM) "
                "VALUES (10, 1007, 1, 'VEDU', 1, 3, NULL)",
            } });
    }

protected:
    void SetUp() override
    {
        // The base goes first because the window takes the address of dm's database, and dm comes
        // from the suite.
        MasterDataSuite::SetUp();
        window = std::make_unique<TfmMyygiPakkeLehedAru>(nullptr, &dm->dbFirma);
        window->RestoreFormPos();
    }
    void TearDown() override
    {
        // The window was given a pointer to that database, so it has to go before the base tears
        // its part down.
        window.reset();
        MasterDataSuite::TearDown();
    }

    // All four filters are written each time, so a filter left out here is blank and not left over
    // from the search before. An exception from RunQuery passes to the caller, which the
    // bad-filter test relies on.
    void search(
        const char *date, const char *number = "", const char *warehouse = "", const char *partner = "")
    {
        window->edKuupFilt->setText(QString::fromUtf8(date));
        window->edDokNrFilt->setText(QString::fromUtf8(number));
        window->edLahteLaduFilt->setText(QString::fromUtf8(warehouse));
        window->edPartnerFilt->setText(QString::fromUtf8(partner));
        window->RunQuery();
    }
    // Walks the whole table and then goes back to the row it stood on, since moving in the
    // document list also changes the rows shown for it. The values are the displayed texts, so a
    // quantity reads "2,500". A closed table gives an empty list without being walked.
    QStringList column(db::DataSet &ds, const char *field)
    {
        QStringList values;
        if (!ds.Active()) return values;
        const int at = ds.RecNo();
        for (ds.First(); !ds.Eof(); ds.Next())
            values << ds.FieldByName(QString::fromLatin1(field))->Text();
        if (at >= 0) ds.setRecNo(at);
        return values;
    }
    // Leaves the list on the found document, which brings its rows into quDokRead and makes it the
    // current one for printing. After a false the list is at its end, hence the ASSERT_TRUE around
    // the calls.
    bool standOn(int headId)
    {
        db::Query &docs = window->quDokumendid;
        for (docs.First(); !docs.Eof(); docs.Next())
            if (docs.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->AsInteger() == headId) return true;
        return false;
    }
    // The packing lists through the report's PDF export, the print setup
    // confirmed.
    QString printed(const QString &file, bool currentOnly)
    {
        // The answer has to be in place before ExportPdf asks for the print setup, as nobody is
        // there to confirm it.
        ui::ScriptedScope boxes;
        boxes->answerModal(ui::mrOk);
        // The flag is set for this one export and put back to false, so a later export covers the
        // whole list again, including the cancelled one that calls ExportPdf itself.
        window->PrintCurrentOnly = currentOnly;
        const bool written = window->ExportPdf(file, false);
        window->PrintCurrentOnly = false;
        EXPECT_TRUE(written);
        return pdfText(file);
    }

    std::unique_ptr<TfmMyygiPakkeLehedAru> window;
};

TEST_F(PackingList, TheSearchListsValidStockMovingDocumentsOfTheFilters)
{
    // Warehouse 1 leaves out 12, whose row is from warehouse 2, but keeps 16, though its one row
    // is a service; 11 has rows of both and appears under either. 10 comes last in spite of its
    // number, and of an id below that of 16, so the date leads the order.
    const struct {
        const char *date, *number, *warehouse, *partner;
        QStringList numbers;
    } cases[] = {
        { "02.03.2026..05.03.2026", "", "", "", { "11", "12", "16", "10" } },
        { "02.03.2026..05.03.2026", "", "1", "", { "11", "16", "10" } },
        { "02.03.2026..05.03.2026", "", "2", "", { "11", "12" } },
        { "02.03.2026..05.03.2026", "", "", "901", { "12", "16" } },
        { "02.03.2026..05.03.2026", "11;16", "", "", { "11", "16" } },
        { "05.03.2026", "", "", "", { "10" } },
        { "01.03.2026", "", "", "", {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(
            std::string(c.date) + " nr " + c.number + " ladu " + c.warehouse + " klient " + c.partner);
        search(c.date, c.number, c.warehouse, c.partner);
        // A search that finds nothing still leaves the query open; a closed one is the sign of a
        // refused filter.
        ASSERT_TRUE(window->quDokumendid.Active());
        EXPECT_EQ(column(window->quDokumendid, "DOK_NR"), c.numbers);
        EXPECT_EQ(window->btTrykiKoik->isEnabled(), !c.numbers.isEmpty());
        EXPECT_EQ(window->btAvaDokument->isEnabled(), !c.numbers.isEmpty());
    }
}

TEST_F(PackingList, TheListShowsNamesAndPlacesAndTheRowsToPick)
{
    search("02.03.2026..05.03.2026");
    db::Query &docs = window->quDokumendid;
    // A document's own name wins; without one TEH_LIIK_KOOD is shown, MYYK, and not the type ARVE.
    EXPECT_EQ(column(docs, "DOK_NIMI"), (QStringList { "MYYK", "Saateleht", "MYYK", "MYYK" }));
    EXPECT_EQ(
        column(docs, "PART_NIMI"), (QStringList { "Puidukoda", "Ehitusmees", "Ehitusmees", "Puidukoda" }));
    EXPECT_EQ(column(docs, "PART_KOHT_NIMI"), (QStringList { "Tartu ladu", "", "", "" }));
    EXPECT_FALSE(docs.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->Visible);
    EXPECT_EQ(docs.FieldByName(QStringLiteral("PART_NIMI"))->DisplayName(), QStringLiteral("KliendiNimi"));

    // Stocked rows with a positive quantity in row order, each at its
    // article's main place in the row's warehouse.
    ASSERT_TRUE(standOn(1001));
    db::Query &rows = window->quDokRead;
    // Of the four rows of document 11, VEDU isn't stocked and the second LAUD has -1, which leaves
    // LAUD, row 2, and KRUVI, row 3.
    EXPECT_EQ(column(rows, "ART_ID"), (QStringList { "LAUD", "KRUVI" }));
    // KRUVI comes from warehouse 2 and its one place is in warehouse 1, so the place stays blank
    // instead of showing K-1.
    EXPECT_EQ(column(rows, "LAOKOHT_KOOD"), (QStringList { "A-01", "" }));
    EXPECT_EQ(column(rows, "SN_NUM"), (QStringList { "P-7", "" }));
    EXPECT_EQ(column(rows, "YHIK"), (QStringList { "m", "tk" }));
    EXPECT_EQ(column(rows, "KOGUS"), (QStringList { "2,500", "100,000" }));
    // Document 16 is on the list although it has nothing to pick: the list doesn't look at whether
    // an article is stocked, the rows do.
    ASSERT_TRUE(standOn(1007));
    EXPECT_TRUE(window->quDokRead.IsEmpty());

    // The warehouse filter narrows the rows too.
    search("02.03.2026", "", "2");
    ASSERT_TRUE(standOn(1001));
    EXPECT_EQ(column(window->quDokRead, "ART_ID"), (QStringList { "KRUVI" }));
}

TEST_F(PackingList, BadFiltersStopTheSearchWithTheListClosed)
{
    const struct {
        const char *date, *warehouse, *partner;
        QString message;
    } cases[] = {
        { "  ", "", "", QString::fromUtf8("Kuupäeva tingimus vajalik") },
        { "02.03.2026", "1; DROP", "", QString::fromUtf8("'1; DROP' ei ole sobiv täisarv") },
        { "02.03.2026", "", "Puidukoda", QString::fromUtf8("'Puidukoda' ei ole sobiv täisarv") },
        { "02.03.2026' OR ''='", "", "", QString() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date);
        // Every case begins with a search that works, so the list is open and its closing
        // afterwards is the doing of the refused filter, not the starting state.
        search("02.03.2026");
        ASSERT_TRUE(window->quDokumendid.Active());
        // A try block instead of EXPECT_THROW because the message is compared too. The last case
        // leaves it empty: there just the refusal counts, whatever its wording.
        try {
            search(c.date, "", c.warehouse, c.partner);
            ADD_FAILURE() << "searched";
        } catch (const EAppError &e) {
            if (!c.message.isEmpty()) {
                EXPECT_EQ(e.message(), c.message);
            }
        }
        EXPECT_FALSE(window->quDokumendid.Active());
        EXPECT_FALSE(window->btTrykiKoik->isEnabled());
    }
}

TEST_F(PackingList, ClearingEmptiesTheFiltersAndDatesToday)
{
    window->edKuupFilt->setText(QStringLiteral("02.03.2026"));
    window->edDokNrFilt->setText(QStringLiteral("11"));
    window->edLahteLaduFilt->setText(QStringLiteral("1"));
    window->edPartnerFilt->setText(QStringLiteral("900"));
    // click() runs the connected handler before it returns, so the fields can be read at once.
    window->btPuhasta->click();
    EXPECT_EQ(window->edKuupFilt->text(), DateToText(rtl::toDateTime(QDate::currentDate())));
    EXPECT_TRUE(window->edDokNrFilt->text().isEmpty());
    EXPECT_TRUE(window->edLahteLaduFilt->text().isEmpty());
    EXPECT_TRUE(window->edPartnerFilt->text().isEmpty());
}

TEST_F(PackingList, PackingListsPrintEveryDocumentOrTheCurrentOne)
{
    testsupport::TempDir folder;
    search("02.03.2026..05.03.2026", "", "1");
    const QString all = printed(folder.filePath(QStringLiteral("koik.pdf")), false);
    EXPECT_TRUE(all.contains(QString::fromUtf8("Müükide pakkelehed"))) << all.toStdString();
    // The heading joins the filters that were given with " & "; the blank ones are not named
    // between them.
    EXPECT_TRUE(all.contains(QString::fromUtf8("Kuupäev: 02.03.2026..05.03.2026 & Ladu: 1")))
        << all.toStdString();
    // The first four come from document 11. Ehitusmees can come from 16 alone, as 12 isn't listed
    // for warehouse 1: a document with no rows to pick is still printed.
    for (const char *text : { "Tartu ladu", "Voodrilaud", "A-01", "P-7", "Ehitusmees" })
        EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text;
    // Rows of warehouse 2 are not picked here.
    EXPECT_FALSE(all.contains(QStringLiteral("Puidukruvi")));
    // One document after another, no page break between them.
    EXPECT_EQ(pdfPages(folder.filePath(QStringLiteral("koik.pdf"))), 1);

    // The list has to stand on the document before printing, as PrintCurrentOnly takes the current
    // one. 16 belongs to Ehitusmees, 10 and 11 to Puidukoda, so the other name would show that
    // more was printed.
    ASSERT_TRUE(standOn(1007));
    const QString current = printed(folder.filePath(QStringLiteral("aktiivne.pdf")), true);
    EXPECT_TRUE(current.contains(QStringLiteral("Ehitusmees"))) << current.toStdString();
    EXPECT_FALSE(current.contains(QStringLiteral("Puidukoda"))) << current.toStdString();

    // A cancelled print setup prints nothing.
    ui::ScriptedScope boxes;
    boxes->answerModal(ui::mrCancel);
    EXPECT_FALSE(window->ExportPdf(folder.filePath(QStringLiteral("ei.pdf")), false));
}

} // namespace
} // namespace packinglisttest
