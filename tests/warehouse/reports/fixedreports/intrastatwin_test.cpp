// The Intrastat window on a company of its own: the flow headers split the
// summed rows by flow and own country, a summed row lists the document rows
// behind it, the EU filter drops Norway and the home market, the goods
// movements report keeps them and narrows to one partner, the parameter
// dialog refuses what cannot run and remembers what it ran, and the three
// grids go out through the text export.

#include "common/exchange/exportmodules.h"
#include "common/exchange/exportsetup.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"
#include "warehouse/reports/intrastatwin.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace intrastatwintest
{
namespace
{

QString iwHead(int id, int partner, const char *terms = nullptr)
{
    return QStringLiteral(
        "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, "
        "MUUDAB_LADU, DOK_KUUP, VAL_KOOD, DOK_TEG_NR, PART_ID%1) VALUES (%2, %2, 'LADU', 'LS', 1, 0, 1, "
        "'2026-03-10', 'EUR', 'D-%2', %3%4)")
        .arg(
            QLatin1String(terms ? ", ISTAT_TEH_LIIK_KOOD, INCOTERM_KOOD, INCOTERM_KOHT, TRANSP_LIIK_ID" : ""))
        .arg(id)
        .arg(partner > 0 ? QString::number(partner) : QStringLiteral("NULL"))
        .arg(terms ? QStringLiteral(", ") + QLatin1String(terms) : QString());
}

// From warehouse "from" to warehouse "to" (0: the partner's side).
QString iwRow(int id, int head, const char *article, double quantity, double amount, int from, int to)
{
    return QStringLiteral(
        "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, LISASTR, KOGUS, "
        "KOKKU_SOOD_VAL, NETOKAAL, LAHTE_LADU, SIHT_LADU, MUUDAB_LADU, STATE, DOK_KUUP) VALUES (%1, %2, "
        "%1, '%3', 'Rida %1', %4, %5, %4, %6, %7, 1, 0, '2026-03-10')")
        .arg(id)
        .arg(head)
        .arg(QLatin1String(article))
        .arg(quantity)
        .arg(amount)
        .arg(from > 0 ? QString::number(from) : QStringLiteral("NULL"))
        .arg(to > 0 ? QString::number(to) : QStringLiteral("NULL"));
}

// Warehouses 1 Tallinn (EE) and 2 Riga (LV). Partners 1 Finnish, 2
// Norwegian, 3 Estonian, 4 without a country. Timber counts in m3 at half a
// piece, furniture in pieces.
class IntrastatWin : public companytest::ProgramSuite<IntrastatWin>
{
public:
    static void makeCompanies()
    {
        for (const char *sql : {
                 "UPDATE OR INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU) VALUES ('EE', 'Eesti', 1)",
                 "UPDATE OR INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU) VALUES ('LV', 'Läti', 1)",
                 "UPDATE OR INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU) VALUES ('FI', 'Soome', 1)",
                 "UPDATE OR INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU) VALUES ('NO', 'Norra', 0)",
                 "INSERT INTO ISTAT_TEH_LIIK (ISTAT_TEH_LIIK_KOOD, ISTAT_TEH_LIIK_NIMI) VALUES ('11', "
                 "'Ost/müük')",
                 "INSERT INTO INCOTERMS (INCOTERM_KOOD, INCOTERM_NIMI) VALUES ('FCA', 'Vedajale üle antud')",
                 "INSERT INTO TRANSPORDI_LIIK (TRANSP_LIIK_ID, TRANSP_LIIK_NIMI) VALUES (3, "
                 "'Maanteetransport')",
             })
            commonSql(QString::fromUtf8(sql));
        QStringList seed {
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, RIIGI_KOOD) VALUES (1, 'Tallinn', 'EE')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, RIIGI_KOOD) VALUES (2, 'Riia', 'LV')",
            "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD) VALUES (1, 'Soome Puit', 'FI')",
            "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD) VALUES (2, 'Norra Hytte', 'NO')",
            "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD) VALUES (3, 'Eesti Ehitus', 'EE')",
            "INSERT INTO PARTNER (PART_ID, NIMI) VALUES (4, 'Riigita')",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI) VALUES ('LS', 'Laoliikumine')",
            "INSERT INTO CN8_KOOD (CN8, NIMI) VALUES ('44071091', 'Okaspuidust saematerjal')",
            "INSERT INTO CN8_KOOD (CN8, NIMI) VALUES ('94036010', 'Puidust mööbel')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, CN8, KN_YHIK_KOOD, KN_YHIK_KOEF) "
            "VALUES ('PUIT', 'Laud', 'tk', 1, '44071091', 'm3', 0.5)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, CN8, KN_YHIK_KOOD) "
            "VALUES ('TOOL', 'Tool', 'tk', 1, '94036010', 'tk')",
        };
        // Two sales to Finland on the same terms sum into one timber row;
        // the chairs of the first are a row of their own.
        seed << iwHead(10, 1, "'11', 'FCA', 'Tallinn', 3") << iwRow(101, 10, "PUIT", 4, 100, 1, 0)
             << iwRow(102, 10, "TOOL", 2, 80, 1, 0);
        seed << iwHead(11, 1, "'11', 'FCA', 'Tallinn', 3") << iwRow(111, 11, "PUIT", 6, 150, 1, 0);
        // Norway is outside the EU, the Estonian buyer at home.
        seed << iwHead(12, 2) << iwRow(121, 12, "PUIT", 2, 20, 1, 0);
        seed << iwHead(13, 3) << iwRow(131, 13, "PUIT", 8, 40, 1, 0);
        // Chairs bought from Finland into Tallinn.
        seed << iwHead(14, 1) << iwRow(141, 14, "TOOL", 3, 90, 0, 1);
        // Timber moved from Tallinn to Riga: out of Estonia and into Latvia.
        seed << iwHead(15, 0) << iwRow(151, 15, "PUIT", 10, 50, 1, 2);
        // Sold from Riga to a partner without a country: to the company's
        // own country.
        seed << iwHead(16, 4) << iwRow(161, 16, "PUIT", 2, 10, 2, 0);
        addCompany({ .code = QStringLiteral("ISTW"),
            .file = QStringLiteral("intrastatwin.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = seed });
    }

protected:
    static std::unique_ptr<TfmIntrastatAru> run(bool movements = false, int partner = 0)
    {
        auto window = std::make_unique<TfmIntrastatAru>(nullptr);
        window->FPerAlgus = rtl::toDateTime(QDate(2026, 3, 1));
        window->FPerLopp = rtl::toDateTime(QDate(2026, 3, 31));
        window->FEsitusVal = QStringLiteral("EUR");
        window->FKoikLiikumised = movements;
        window->FPartId = partner;
        window->RunReport();
        return window;
    }
    static QString text(db::DataSet &ds, const char *field)
    {
        return ds.FieldByName(QLatin1String(field))->AsString().trimmed();
    }
    // "from>to cn8 quantity" of every row the grid shows under the current
    // header.
    static QStringList shownRows(TfmIntrastatAru &w)
    {
        QStringList out;
        db::DataSet &t = w.tamAruanne;
        for (t.First(); !t.Eof(); t.Next())
            out << QStringLiteral("%1>%2 %3 %4")
                       .arg(text(t, "LAHTE_RIIK"), text(t, "SIHT_RIIK"), text(t, "CN8"))
                       .arg(t.FieldByName(QStringLiteral("KOGUS"))->AsFloat());
        out.sort();
        return out;
    }
    // header text -> its rows
    static std::map<QString, QStringList> byHeader(TfmIntrastatAru &w)
    {
        std::map<QString, QStringList> out;
        for (w.tamAruPais.First(); !w.tamAruPais.Eof(); w.tamAruPais.Next())
            out[text(w.tamAruPais, "VOOG_NIMI") + QLatin1Char(' ') + text(w.tamAruPais, "OMA_RIIGI_KOOD")]
                = shownRows(w);
        return out;
    }
    static bool standOnRow(TfmIntrastatAru &w, const char *header, const char *route, const char *cn8)
    {
        for (w.tamAruPais.First(); !w.tamAruPais.Eof(); w.tamAruPais.Next()) {
            if (text(w.tamAruPais, "VOOG_NIMI") + QLatin1Char(' ') + text(w.tamAruPais, "OMA_RIIGI_KOOD")
                != QString::fromUtf8(header))
                continue;
            for (w.tamAruanne.First(); !w.tamAruanne.Eof(); w.tamAruanne.Next())
                if (text(w.tamAruanne, "LAHTE_RIIK") + QLatin1Char('>') + text(w.tamAruanne, "SIHT_RIIK")
                        == QLatin1String(route)
                    && text(w.tamAruanne, "CN8") == QLatin1String(cn8))
                    return true;
        }
        return false;
    }
    // "row id partner" of the document rows shown.
    static QStringList details(TfmIntrastatAru &w)
    {
        QStringList out;
        db::Query &q = *w.quDetLiikumised;
        if (!q.Active()) return { QStringLiteral("closed") };
        for (q.First(); !q.Eof(); q.Next())
            out << text(q, "L_DOK_READ_ID") + QLatin1Char(' ') + text(q, "PART_NIMI");
        return out;
    }
};

TEST_F(IntrastatWin, HeadersSplitTheFlowsByOwnCountryAndTheEuFilterDropsTheRest)
{
    std::unique_ptr<TfmIntrastatAru> w = run();
    const std::map<QString, QStringList> expected {
        // 10 pieces of timber at half a m3 each, the chairs, the transfer
        { "Lähetamine EE", { "EE>FI 44071091 5", "EE>FI 94036010 2", "EE>LV 44071091 5" } },
        // the partner without a country is at home: Latvia to Estonia
        { "Lähetamine LV", { "LV>EE 44071091 1" } },
        { "Saabumine EE", { "FI>EE 94036010 3" } },
        { "Saabumine LV", { "EE>LV 44071091 5" } },
    };
    EXPECT_EQ(byHeader(*w), expected);

    // The codes of the terms carry their names from the common registers.
    ASSERT_TRUE(standOnRow(*w, "Lähetamine EE", "EE>FI", "44071091"));
    EXPECT_EQ(text(w->tamAruanne, "ISTAT_TEH_LIIK_NIMI"), "Ost/müük");
    EXPECT_EQ(text(w->tamAruanne, "INCOTERM_NIMI"), "Vedajale üle antud");
    EXPECT_EQ(text(w->tamAruanne, "TRANSP_LIIK_NIMI"), "Maanteetransport");
    EXPECT_EQ(text(w->tamAruanne, "CN8_NIMI"), "Okaspuidust saematerjal");
    EXPECT_DOUBLE_EQ(w->tamAruanne.FieldByName(QStringLiteral("KOKKU_SOOD_VAL"))->AsFloat(), 250);
    EXPECT_FALSE(w->tamAruanne.FieldByName(QStringLiteral("VOOG"))->Visible);

    EXPECT_EQ(w->windowTitle(), "Intrastat 01.03.2026-31.03.2026");
    QStringList lines;
    for (int i = 0; i < w->lbAruParams->count(); ++i)
        lines << w->lbAruParams->item(i)->text();
    EXPECT_EQ(lines,
        QStringList(
            { "Lähetamine + Saabumine", "Alates: 01.03.2026", "Kuni: 31.03.2026", "Esitusvaluuta: EUR" }));
    // The print form is handed every row, whatever header is current.
    EXPECT_EQ(w->Result().rows.size(), 6u);

    // Dispatches only: the arrival headers are gone; a refresh reads the
    // same rows again.
    w->FSuund = 1;
    w->RunReport();
    w->Refresh();
    EXPECT_EQ(byHeader(*w).size(), 2u);
}

TEST_F(IntrastatWin, ASummedRowListsTheDocumentRowsBehindIt)
{
    std::unique_ptr<TfmIntrastatAru> w = run();
    struct Case {
        const char *header, *route, *cn8;
        QStringList rows;
    };
    const Case cases[] = {
        { "Lähetamine EE", "EE>FI", "44071091", { "101 Soome Puit", "111 Soome Puit" } },
        { "Lähetamine EE", "EE>FI", "94036010", { "102 Soome Puit" } },
        // The transfer under both of its countries.
        { "Lähetamine EE", "EE>LV", "44071091", { "151 " } },
        { "Saabumine LV", "EE>LV", "44071091", { "151 " } },
        { "Saabumine EE", "FI>EE", "94036010", { "141 Soome Puit" } },
        { "Lähetamine LV", "LV>EE", "44071091", { "161 Riigita" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.header) + " " + c.route + " " + c.cn8);
        ASSERT_TRUE(standOnRow(*w, c.header, c.route, c.cn8));
        QStringList shown = details(*w);
        shown.sort();
        EXPECT_EQ(shown, c.rows);
    }
}

TEST_F(IntrastatWin, GoodsMovementsKeepHomeAndNonEuRowsAndNarrowToAPartner)
{
    std::unique_ptr<TfmIntrastatAru> all = run(true);
    const std::map<QString, QStringList> rows = byHeader(*all);
    ASSERT_EQ(rows.count("Lähetamine EE"), 1u);
    const QStringList &out = rows.at("Lähetamine EE");
    EXPECT_TRUE(out.contains("EE>NO 44071091 1")) << out.join('|').toStdString();
    EXPECT_TRUE(out.contains("EE>EE 44071091 4")) << out.join('|').toStdString();
    EXPECT_TRUE(all->windowTitle().startsWith("Kauba lähetamised / saabumised"));

    std::unique_ptr<TfmIntrastatAru> one = run(true, 2);
    EXPECT_EQ(
        byHeader(*one), (std::map<QString, QStringList> { { "Lähetamine EE", { "EE>NO 44071091 1" } } }));
    EXPECT_EQ(details(*one), QStringList({ "121 Norra Hytte" }));
    EXPECT_EQ(one->lbAruParams->item(one->lbAruParams->count() - 1)->text(), "Partner: 2");
}

TEST_F(IntrastatWin, TheDialogRefusesWhatCannotRunAndRemembersWhatRan)
{
    struct Case {
        const char *start, *end, *partner;
        int direction; // -1: none chosen
        const char *message;
    };
    const Case cases[] = {
        { "10.03.2026", "01.03.2026", "", 0, "Perioodi lõpp on enne algust!" },
        { "32.13.2026", "", "", 0, "'32.13.2026' ei ole sobiv kuupäev" },
        { "", "", "", -1, "Määrake suund" },
        { "", "", "2 or 1=1", 0, "'2 or 1=1' ei ole sobiv täisarv" },
        { "01.03.2026", "31.03.2026", " 2 ", 2, nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        SCOPED_TRACE(c.partner);
        TfmIntrastatAruParams dialog(1);
        dialog.edPerAlgus->setText(QString::fromUtf8(c.start));
        dialog.edPerLopp->setText(QString::fromUtf8(c.end));
        dialog.edPartner->setText(QString::fromUtf8(c.partner));
        for (QRadioButton *b : dialog.rbSuund)
            b->setAutoExclusive(false), b->setChecked(false);
        if (c.direction >= 0) dialog.rbSuund[c.direction]->setChecked(true);
        script().clearShown();
        dialog.btOkClick();
        EXPECT_EQ(script().texts(), c.message ? QStringList { QString::fromUtf8(c.message) } : QStringList());
        EXPECT_EQ(dialog.result(), c.message ? 0 : int(ui::mrOk));
        if (!c.message) {
            EXPECT_EQ(dialog.FPartId, 2);
            EXPECT_EQ(dialog.FSuund, 2);
            EXPECT_EQ(dialog.edPerAlgus->text(), "01.03.2026");
        }
    }
    // What was accepted comes back in the goods movements dialog only; the
    // Intrastat dialog keeps a section of its own and has no partner.
    TfmIntrastatAruParams again(1);
    EXPECT_EQ(again.edPerLopp->text(), "31.03.2026");
    EXPECT_EQ(again.edPartner->text().trimmed(), "2");
    EXPECT_TRUE(again.rbSuund[2]->isChecked());
    TfmIntrastatAruParams intrastat(0);
    EXPECT_EQ(intrastat.windowTitle(), "Intrastat aruande parameetrid");
    EXPECT_TRUE(intrastat.edPerLopp->text().isEmpty());
    EXPECT_TRUE(intrastat.pnlPartner->isHidden());
    EXPECT_TRUE(intrastat.rbSuund[0]->isChecked());

    // A window whose opener gave an end before the start runs nothing.
    TfmIntrastatAru window(nullptr);
    window.FPerAlgus = rtl::toDateTime(QDate(2026, 3, 31));
    window.FPerLopp = rtl::toDateTime(QDate(2026, 3, 1));
    EXPECT_THROW(window.RunReport(), EAppError);
    EXPECT_FALSE(window.quAruanne->Active());
}

TEST_F(IntrastatWin, TheTextExportWritesHeadersRowsAndDocumentRows)
{
    InstallTxtExportModules();
    std::unique_ptr<TfmIntrastatAru> w = run();
    ASSERT_TRUE(standOnRow(*w, "Lähetamine EE", "EE>FI", "44071091"));
    testsupport::TempDir folder;
    const QString file = folder.filePath(QStringLiteral("intrastat.txt"));
    QStringList offered;
    script().answerModal([&](QDialog &d) {
        auto *setup = qobject_cast<TfmTxtExportSetup *>(&d);
        ASSERT_NE(setup, nullptr);
        for (int r = 0; r < setup->lbGroups->count(); ++r) {
            offered << setup->lbGroups->item(r)->text();
            setup->lbGroups->item(r)->setCheckState(Qt::Checked);
        }
        setup->edDestFileName->setText(file);
        d.accept();
    });
    w->Ekspordi1Click();
    SetTxtExportFactories({}, {});
    EXPECT_EQ(offered, QStringList({ "Päis (suund)", "Read", "Detailid" }));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(f.readAll());
    for (const char *expected : { "Lähetamine", "Kaubakood_CN8", "44071091", "DokTegNr", "D-10", "D-11" })
        EXPECT_TRUE(written.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                   << written.toStdString();
    // Each document row once under its summed row and header: the transfer
    // under both of its countries, the sale from Riga under Latvia.
    QStringList lines = written.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 8) << written.toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("\"D-15\"")).size(), 2);
    const QStringList riga = lines.filter(QStringLiteral("\"D-16\""));
    ASSERT_EQ(riga.size(), 1);
    EXPECT_TRUE(riga[0].startsWith(QStringLiteral("\"L\"\t\"Lähetamine\"\t\"LV\""))) << riga[0].toStdString();
}

} // namespace
} // namespace intrastatwintest
