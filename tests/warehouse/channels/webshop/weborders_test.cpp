// Web-shop orders on a company database that has the shop's order tables,
// the orders written as the shop's back end writes them: the kind and price
// rules a document is made by, what of the order goes into its head and
// rows, the state and links written only when the document is confirmed,
// a document made once however often it is asked for (also from a list that
// is out of date), and the buttons by the order's state.

#include "common/docdesc/builtinforms.h"
#include "common/docdesc/screenform.h"
#include "common/journal/kanneprogram.h"
#include "common/masterdata/docdescs.h"
#include "common/printdata/descprovider.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "tests/support/testsupport.h"
#include "warehouse/channels/webshop/veebipoetellimused.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/mainwin/docrouter.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace weborderstest
{
namespace
{

// Kinds of type WLADU: WPLAIN for prices without VAT, its form takes the
// transport method, a second date and the source warehouse of head and
// rows; WKM for prices with VAT and WETT for the prepayment notice, whose
// form takes none of them. Type POOD is the default (all three kinds), LIHT
// has the plain kind alone and puts the order's number into the document,
// TYHI names no kind at all.
class WebOrders : public companytest::MasterDataSuite<WebOrders>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("WEBP"),
            .file = QStringLiteral("webp.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE', WSHOP_APIKEY = 'k'"),
            .schema = testsupport::optionalCompanyScript(QStringLiteral("weborders")),
            .seed = {
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('WLADU', 'Ladu', 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA) VALUES ('WPLAIN', 'Veebimüük', 'WLADU', 1, 760, 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA) VALUES ('WKM', 'Veebimüük KM-ga', 'WLADU', 1, 761, 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA) VALUES ('WETT', 'Ettemaksuarve', 'WLADU', 1, 761, 2)",
                "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD) VALUES (24, 24, 'Käibemaks 24%', '24')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE) VALUES ('PALL', 'Pall', "
                "'tk', 1, 1)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE) VALUES ('VORK', 'Võrk', "
                "'m', 1, 1)",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP, KLIENT) VALUES (700, "
                "'Veebiklient', 1, 0, 1)",
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Poeladu')",
                "INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG, ETTEMAKSU_PROTSENT) VALUES (50, 'Pool ette', 0, "
                "50)",
                "INSERT INTO W_ORDER_TYPES (ORDER_TYPE, KASUTA_VAIKIMISI, TEH_LIIK_KOOD, TEH_LIIK_KOOD_KM, "
                "ETTEM_TEH_LIIK_KOOD, TELL_NR_TO_DOK_NR, TELL_NR_TO_ETTEM_DOK_NR) VALUES ('POOD', 1, "
                "'WPLAIN', 'WKM', 'WETT', 0, 1)",
                "INSERT INTO W_ORDER_TYPES (ORDER_TYPE, KASUTA_VAIKIMISI, TEH_LIIK_KOOD, TELL_NR_TO_DOK_NR) "
                "VALUES ('LIHT', 0, 'WPLAIN', 1)",
                "INSERT INTO W_ORDER_TYPES (ORDER_TYPE, KASUTA_VAIKIMISI) VALUES ('TYHI', 0)",
                "INSERT INTO W_TRANSPORT_METHODS (W_TRANSPORT_METHODS_ID, NAME) VALUES ('KULLER', 'Kuller')",
            } });
    }

protected:
    void SetUp() override
    {
        kanne::SetProgramKind(kanne::TProgramKind::Warehouse);
        boxes = std::make_unique<ui::ScriptedScope>();
        MasterDataSuite::SetUp();
        store(760, form(true));
        store(761, form(false));
        warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
        window = std::make_unique<TfmVeebiPoeTellimused>(nullptr, &dm->dbFirma);
    }
    void TearDown() override
    {
        window.reset();
        QList<QPointer<QWidget>> documents;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfmLDokMDI *>(w)) documents << w;
        for (const QPointer<QWidget> &w : documents)
            delete w.data();
        MasterDataSuite::TearDown();
        boxes.reset();
        kanne::SetProgramKind(kanne::TProgramKind::Finance);
    }
    void opened() override
    {
        MasterDataSuite::opened();
        dmTolvarMainData = dm.get();
    }
    void closing() override
    {
        MasterDataSuite::closing();
        dmTolvarMainData = nullptr;
    }

    // Prices of the rows come from a formula that the shop's prices must
    // not give way to.
    static QByteArray form(bool plain)
    {
        LDokForm f;
        f.MuudabLadu = true;
        f.TahabLaekumist = true;
        const auto control = [&f](const char *name, bool enabled) {
            f.DefineControl(QLatin1String(name), QLatin1String(name), QLatin1String(name), true, enabled,
                false, QString(), false);
        };
        control("VIITENUMBER", true);
        control("ETTEMAKSU_PROTSENT", true);
        control("LAHTE_LADU", plain);
        control("DOK_KUUP_2", plain);
        control("W_TRANSPORT_METHODS_ID", plain);
        control("TRANSPORT_NOTES", false);
        // A document that bills its customer totals its rows.
        f.DefineControl(QStringLiteral("KOIK_KOKKU_VAL"), QStringLiteral("KOIK_KOKKU_VAL"),
            QStringLiteral("KOIK_KOKKU_VAL"), true, false, false, QStringLiteral("SUM_KOKKU_VAL"), false);
        TGridDesc *rows = f.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
        const auto column = [rows](const char *name, bool enabled, const char *formula = "") {
            rows->DefineColumn(QLatin1String(name), QLatin1String(name), QLatin1String(name), true, enabled,
                kAlignRight, 64, true, QString::fromLatin1(formula), false);
        };
        column("KOGUS", true);
        column("HIND_VAL", true, "1");
        column("KOKKU_VAL", false, "KOGUS * HIND_VAL");
        column("HIND_VAL_KM", true, "2");
        column("KOKKU_VAL_KM", false, "KOGUS * HIND_VAL_KM");
        column("LAHTE_LADU", plain);
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        f.SaveToStream(buffer);
        return buffer.data();
    }
    void store(int id, const QByteArray &content)
    {
        db::Transaction tr(&dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement q(&tr);
        q.setSQL(
            QStringLiteral("UPDATE OR INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) "
                           "VALUES (:ID, 2, 'Vorm', :SISU) MATCHING (VORM_ID)"));
        q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        q.ParamByName(QStringLiteral("SISU")).setAsBytes(content);
        q.ExecQuery();
        tr.Commit();
    }

    // An order as the back end writes it: the head's columns given as SQL
    // values over the defaults, and two rows (the second from warehouse 2).
    struct Order {
        int id;
        QString type = QStringLiteral("NULL");
        QString withVat = QStringLiteral("NULL");
        int state = 0;
        QString reference = QStringLiteral("NULL");
        QString explanation = QStringLiteral("'Uksekood 12'");
        QString term = QStringLiteral("NULL");
        double paid = 0;
        QString notes = QStringLiteral("'Värav B'");
        QString date = QString(); // the day from the id when empty
    };
    static void order(const Order &o)
    {
        companySql(QStringLiteral(
            "INSERT INTO W_ORDER_HEAD (W_ORDER_HEAD_ID, DOK_NR, DOK_KUUP, ORDER_STATE, PART_ID, VAL_KOOD, "
            "KOIK_KOKKU, MAKSTUD, SELGITUS, W_TRANSPORT_METHODS_ID, TRANSPORT_NOTES, ADDITIONAL_ID, "
            "LAHTE_LADU, "
            "REA_HINNAD_KMGA, ORDER_TYPE, MAKSE_T_ID) VALUES (%1, %1, '2026-11-%2', %3, 700, 'EUR', 124, %4, "
            "%5, "
            "'KULLER', %10, %6, 1, %7, %8, %9)")
                       .arg(o.id)
                       .arg(1 + o.id % 28)
                       .arg(o.state)
                       .arg(o.paid)
                       .arg(o.explanation, o.reference, o.withVat, o.type, o.term)
                       .arg(o.notes));
        if (!o.date.isEmpty())
            companySql(QStringLiteral("UPDATE W_ORDER_HEAD SET DOK_KUUP = '%1' WHERE W_ORDER_HEAD_ID = %2")
                           .arg(o.date)
                           .arg(o.id));
        companySql(
            QStringLiteral("INSERT INTO W_ORDER_ITEMS (W_ORDER_ITEM_ID, W_ORDER_HEAD_ID, REA_NR, ART_ID, "
                           "LISASTR, KOGUS, HIND, KOKKU, HIND_KM, KOKKU_KM, KM_ID, LAHTE_LADU) VALUES "
                           "(%1, %2, 1, 'PALL', 'Pall', 2, 10, 20, 12.4, 24.8, 24, 1)")
                .arg(o.id * 10 + 1)
                .arg(o.id));
        companySql(
            QStringLiteral("INSERT INTO W_ORDER_ITEMS (W_ORDER_ITEM_ID, W_ORDER_HEAD_ID, REA_NR, ART_ID, "
                           "LISASTR, KOGUS, HIND, KOKKU, HIND_KM, KOKKU_KM, KM_ID, LAHTE_LADU) VALUES "
                           "(%1, %2, 2, 'VORK', 'Võrk', 4, 20, 80, 24.8, 99.2, 24, 2)")
                .arg(o.id * 10 + 2)
                .arg(o.id));
    }
    // The window's list over one order, standing on it.
    void showOnly(int id)
    {
        window->edViitenr->clear();
        window->edKuupaev->setText(QStringLiteral("%1.11.2026").arg(1 + id % 28, 2, 10, QLatin1Char('0')));
        window->cbSeisund->setCurrentIndex(0);
        window->RunOrderQuery();
        ASSERT_TRUE(window->quTellimused.Locate(QStringLiteral("W_ORDER_HEAD_ID"), id));
        window->UpdateButtons();
    }
    QString headText(TdmLDokDesktop &doc, const char *field)
    {
        return doc.quLDokHead.FieldByName(QLatin1String(field))->AsString().trimmed();
    }
    // The rows' values of the fields, "a/b" per row.
    static QStringList rowValues(TdmLDokDesktop &doc, std::initializer_list<const char *> fields)
    {
        QStringList out;
        db::Query &rows = doc.quLDokRead;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            QStringList values;
            for (const char *f : fields)
                values << QString::number(rows.FieldByName(QLatin1String(f))->AsFloat());
            out << values.join(QLatin1Char('/'));
        }
        return out;
    }
    // The document the button left pending, in its window.
    TdmLDokDesktop *pendingDoc() const
    {
        return window->PendingWindow() ? window->PendingWindow()->Desktop() : nullptr;
    }
    // The document is confirmed in its window.
    void confirmPending()
    {
        TfmLDokMDI *doc = window->PendingWindow();
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->Desktop()->PostLDok(), 0);
        doc->NotifyLinkedWindows(2);
    }
    int lastHead()
    {
        return value(QStringLiteral("SELECT COALESCE(MAX(L_DOK_HEAD_ID), 0) FROM L_DOK_HEAD")).toInt();
    }
    // The live documents made since that head.
    int documentsAfter(int head)
    {
        return value(QStringLiteral("SELECT COUNT(DISTINCT DOK_NR) FROM L_DOK_HEAD WHERE STATE IN (0, 5) AND "
                                    "L_DOK_HEAD_ID > %1")
                         .arg(head))
            .toInt();
    }
    QVariantList stored(int id)
    {
        return rows(
            QStringLiteral("SELECT ORDER_STATE, COALESCE(L_DOK_HEAD_ID, 0), COALESCE(ETTEM_L_DOK_HEAD_ID, "
                           "0), COALESCE(ADDITIONAL_ID, '') FROM W_ORDER_HEAD WHERE W_ORDER_HEAD_ID = %1")
                .arg(id))
            .value(0);
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TfmVeebiPoeTellimused> window;
};

// The kind and price rule from the order's type and REA_HINNAD_KMGA: the
// rows keep the shop's prices in the fields the rule names, whatever the
// form's formulas say.
TEST_F(WebOrders, KindAndPriceRules)
{
    const struct {
        int id;
        const char *type;
        const char *withVat;
        const char *kind;
        QStringList prices; // HIND_VAL/HIND_VAL_KM/KOKKU_VAL/KOKKU_VAL_KM
    } cases[] = {
        // No type: the default type; no flag and a VAT kind: with VAT.
        { 101, "NULL", "NULL", "WKM", { "1/10/2/20", "1/20/4/80" } },
        { 102, "'LIHT'", "NULL", "WPLAIN", { "10/2/20/4", "20/2/80/8" } },
        // The flag set without a VAT kind: the plain kind, field by field.
        { 103, "'LIHT'", "1", "WPLAIN", { "10/12.4/20/24.8", "20/24.8/80/99.2" } },
        { 104, "'POOD'", "1", "WKM", { "10/12.4/20/24.8", "20/24.8/80/99.2" } },
        { 105, "'POOD'", "0", "WPLAIN", { "10/12.4/20/24.8", "20/24.8/80/99.2" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        order({ .id = c.id, .type = QLatin1String(c.type), .withVat = QLatin1String(c.withVat) });
        ASSERT_NO_FATAL_FAILURE(showOnly(c.id));
        window->btKaubaValjastusClick();
        TdmLDokDesktop *doc = pendingDoc();
        ASSERT_NE(doc, nullptr) << (*boxes)->texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(doc->TehLiikKood.trimmed(), QLatin1String(c.kind));
        EXPECT_EQ(rowValues(*doc, { "HIND_VAL", "HIND_VAL_KM", "KOKKU_VAL", "KOKKU_VAL_KM" }), c.prices);
        window->PendingWindow()->Desktop()->CancelLDok();
        delete window->PendingWindow();
        EXPECT_TRUE(window->isEnabled());
    }
}

// What of the order goes into the document's head and rows, by what the
// kind's form takes.
TEST_F(WebOrders, HeadAndRowsFromTheOrder)
{
    order({ .id = 111,
        .type = QStringLiteral("'LIHT'"),
        .withVat = QStringLiteral("0"),
        .reference = QStringLiteral("'  4455 '") });
    order({ .id = 112, .withVat = QStringLiteral("1"), .explanation = QStringLiteral("NULL") });
    ASSERT_NO_FATAL_FAILURE(showOnly(111));
    QString ref, error;
    // The plain kind's form: the transport method has its field, the notes
    // have none; the number goes into the document's own number.
    ASSERT_GT(window->MakeOrderDocument(true, &ref, &error, false), 0) << error.toStdString();
    const QList<QVariantList> plain = rows(QStringLiteral(
        "SELECT H.TEH_LIIK_KOOD, H.DOK_TEG_NR, H.SELGITUS, H.W_TRANSPORT_METHODS_ID, H.TRANSPORT_NOTES, "
        "H.VIITENUMBER, H.DOK_KUUP_2, H.LAHTE_LADU FROM L_DOK_HEAD H WHERE H.DOK_TEG_NR = '111' AND H.STATE "
        "= 0"));
    ASSERT_EQ(plain.size(), 1);
    EXPECT_EQ(plain[0][0].toString().trimmed(), QStringLiteral("WPLAIN"));
    EXPECT_EQ(plain[0][2].toString(), QStringLiteral("Uksekood 12. Transport: Värav B"));
    EXPECT_EQ(plain[0][3].toString(), QStringLiteral("KULLER"));
    EXPECT_TRUE(plain[0][4].isNull());
    EXPECT_EQ(plain[0][5].toString(), QStringLiteral("4455"));
    EXPECT_EQ(plain[0][6].toDate(), QDate(2026, 11, 28));
    EXPECT_EQ(plain[0][7].toInt(), 1);
    EXPECT_TRUE(ref.isEmpty()) << "the order's own reference number stays";
    // A row from the head's warehouse has none of its own.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT R.REA_NR, COALESCE(R.LAHTE_LADU_ERINEV, 0), R.ART_ID, R.KM_ID FROM L_DOK_READ R "
                  "JOIN L_DOK_HEAD H ON H.L_DOK_HEAD_ID = R.L_DOK_HEAD_ID WHERE H.DOK_TEG_NR = "
                  "'111' AND H.STATE = 0 ORDER BY R.REA_NR")),
        (QList<QVariantList> { { 1, 0, QStringLiteral("PALL"), 24 }, { 2, 1, QStringLiteral("VORK"), 24 } }));

    // The VAT kind's form takes no transport: all of it goes into the
    // explanation, after the order's number; the row warehouse has no column.
    ASSERT_NO_FATAL_FAILURE(showOnly(112));
    ASSERT_GT(window->MakeOrderDocument(true, &ref, &error, false), 0) << error.toStdString();
    EXPECT_EQ(
        value(QStringLiteral("SELECT SELGITUS FROM L_DOK_HEAD WHERE SELGITUS STARTING WITH 'Tellimus nr "
                             "112 ' AND STATE = 0"))
            .toString(),
        QStringLiteral("Tellimus nr 112 . Transport: Kuller Värav B"));

    // Parts join with their separator only between two of them.
    order({ .id = 113, .explanation = QStringLiteral("'X'"), .notes = QStringLiteral("NULL") });
    ASSERT_NO_FATAL_FAILURE(showOnly(113));
    ASSERT_GT(window->MakeOrderDocument(true, &ref, &error, false), 0) << error.toStdString();
    EXPECT_EQ(
        value(QStringLiteral("SELECT SELGITUS FROM L_DOK_HEAD WHERE SELGITUS STARTING WITH 'Tellimus nr "
                             "113 ' AND STATE = 0"))
            .toString(),
        QStringLiteral("Tellimus nr 113 . X. Transport: Kuller"));
}

// The filters choose the orders of a period by state, prepayment, partner
// and reference number; what is typed never becomes part of the statement.
TEST_F(WebOrders, FiltersChooseTheOrders)
{
    const QString day = QStringLiteral("2026-10-05");
    order({ .id = 161, .state = 0, .reference = QStringLiteral("'A1'"), .date = day });
    order({ .id = 162,
        .state = 1,
        .reference = QStringLiteral("'B2'"),
        .term = QStringLiteral("50"),
        .paid = 62,
        .date = day });
    order({ .id = 163,
        .state = 2,
        .reference = QStringLiteral("'O''Brien'"),
        .term = QStringLiteral("50"),
        .paid = 10,
        .date = day });
    order({ .id = 164, .state = 3, .date = day });
    companySql(
        QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP, KLIENT) VALUES (701, "
                       "'Teine klient', 1, 0, 1)"));
    companySql(QStringLiteral("UPDATE W_ORDER_HEAD SET PART_ID = 701 WHERE W_ORDER_HEAD_ID = 164"));
    const struct {
        int state, paid;
        const char *partner, *reference;
        QList<int> shown;
    } cases[] = {
        { 0, 0, "", "", { 161, 162, 163, 164 } },
        { 1, 0, "", "", { 161, 162 } },
        { 3, 0, "", "", { 162 } },
        { 5, 0, "", "", { 164 } },
        { 0, 2, "", "", { 162 } }, // half of 124 paid
        { 0, 1, "", "", { 163 } },
        { 0, 0, "701", "", { 164 } },
        { 0, 0, "", "A1;B2", { 161, 162 } },
        { 0, 0, "", "O'Brien", { 163 } },
        { 0, 0, "", "x' OR '1'='1", {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(
            std::to_string(c.state) + "/" + std::to_string(c.paid) + "/" + c.partner + "/" + c.reference);
        window->cbSeisund->setCurrentIndex(c.state);
        window->cbMakstud->setCurrentIndex(c.paid);
        window->edPartner->setText(QString::fromUtf8(c.partner));
        window->edViitenr->setText(QString::fromUtf8(c.reference));
        window->edKuupaev->setText(QStringLiteral("05.10.2026"));
        window->RunOrderQuery();
        QList<int> shown;
        for (window->quTellimused.First(); !window->quTellimused.Eof(); window->quTellimused.Next())
            shown << window->quTellimused.FieldByName(QStringLiteral("W_ORDER_HEAD_ID"))->AsInteger();
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(WebOrders, FailuresAreToldAndLeaveNothing)
{
    order({ .id = 121, .type = QStringLiteral("'TYHI'") });
    ASSERT_NO_FATAL_FAILURE(showOnly(121));
    QString error;
    EXPECT_EQ(window->MakeOrderDocument(true, nullptr, &error, false), 0);
    EXPECT_EQ(error, QStringLiteral("Tehinguliik määramata"));
    window->btKaubaValjastusClick();
    EXPECT_EQ((*boxes)->texts(), QStringList { QStringLiteral("Viga: Tehinguliik määramata") });
    EXPECT_EQ(window->PendingHeadId(), 0);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(stored(121), (QVariantList { 0, 0, 0, QString() }));
}

// The order takes its document, state and reference number when the
// document is confirmed, not before; a window that closes unconfirmed
// leaves the order as it was.
TEST_F(WebOrders, TheOrderRecordsItsDocumentWhenConfirmed)
{
    order({ .id = 131 });
    order({ .id = 132, .reference = QStringLiteral("'777'") });
    ASSERT_NO_FATAL_FAILURE(showOnly(131));
    window->btKaubaValjastusClick();
    ASSERT_NE(window->PendingWindow(), nullptr);
    EXPECT_FALSE(window->isEnabled());
    delete window->PendingWindow(); // closed unconfirmed
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->PendingHeadId(), 0);
    EXPECT_EQ(stored(131), (QVariantList { 0, 0, 0, QString() }));

    ASSERT_NO_FATAL_FAILURE(showOnly(131));
    window->btKaubaValjastusClick();
    TdmLDokDesktop *doc = pendingDoc();
    ASSERT_NE(doc, nullptr);
    const int head = doc->GetHeadId();
    doc->quLDokHead.Edit();
    doc->quLDokHead.FieldByName(QStringLiteral("VIITENUMBER"))->setAsString(QStringLiteral("31313"));
    doc->quLDokHead.Post();
    EXPECT_EQ(stored(131), (QVariantList { 0, 0, 0, QString() }));
    // The list has moved on to another order of the day meanwhile.
    order({ .id = 133, .date = QStringLiteral("2026-11-20") });
    window->RunOrderQuery();
    ASSERT_TRUE(window->quTellimused.Locate(QStringLiteral("W_ORDER_HEAD_ID"), 133));
    ASSERT_NO_FATAL_FAILURE(confirmPending());
    EXPECT_EQ(stored(131), (QVariantList { 2, head, 0, QStringLiteral("31313") }));
    EXPECT_EQ(stored(133), (QVariantList { 0, 0, 0, QString() }));
    ASSERT_TRUE(window->quTellimused.Locate(QStringLiteral("W_ORDER_HEAD_ID"), 131));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(
        window->quTellimused.FieldByName(QStringLiteral("ORDER_STATE"))->Text(), QStringLiteral("Täidetud"));

    // A reference number of the order's own is never overwritten.
    ASSERT_NO_FATAL_FAILURE(showOnly(132));
    window->btKaubaValjastusClick();
    ASSERT_NE(pendingDoc(), nullptr);
    EXPECT_EQ(headText(*pendingDoc(), "VIITENUMBER"), QStringLiteral("777"));
    const int second = pendingDoc()->GetHeadId();
    ASSERT_NO_FATAL_FAILURE(confirmPending());
    EXPECT_EQ(stored(132), (QVariantList { 2, second, 0, QStringLiteral("777") }));
}

// However often "Kauba väljastus" runs, an order becomes one goods issue:
// while one is pending, when the list shows it, and when only the database
// knows it (another workstation's window made it); a deleted one counts as
// missing.
TEST_F(WebOrders, AGoodsIssueIsMadeOnce)
{
    order({ .id = 141 });
    ASSERT_NO_FATAL_FAILURE(showOnly(141));
    TfmVeebiPoeTellimused other(nullptr, &dm->dbFirma);
    other.edKuupaev->setText(window->edKuupaev->text());
    other.RunOrderQuery();
    ASSERT_TRUE(other.quTellimused.Locate(QStringLiteral("W_ORDER_HEAD_ID"), 141));

    const int before = lastHead();
    window->btKaubaValjastusClick();
    window->btKaubaValjastusClick();
    EXPECT_EQ(documentsAfter(before), 1) << "a pending document is not made again";
    const int head = window->PendingHeadId();
    ASSERT_NO_FATAL_FAILURE(confirmPending());

    (*boxes)->clearShown();
    (*boxes)->answer(ui::mrCancel);
    window->btKaubaValjastusClick();
    (*boxes)->answer(ui::mrCancel);
    other.btKaubaValjastusClick(); // its list is from before the document
    EXPECT_EQ((*boxes)->texts(),
        (QStringList { QStringLiteral("Kauba väljastus on juba koostatud, avame dokumendi?"),
            QStringLiteral("Kauba väljastus on juba koostatud, avame dokumendi?") }));
    EXPECT_EQ(documentsAfter(before), 1);
    EXPECT_EQ(other.PendingHeadId(), 0);
    EXPECT_EQ(other.quTellimused.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->AsInteger(), head)
        << "the out-of-date list caught up";

    companySql(QStringLiteral("UPDATE L_DOK_HEAD SET STATE = 2 WHERE L_DOK_HEAD_ID = %1").arg(head));
    window->btKaubaValjastusClick();
    EXPECT_NE(window->PendingHeadId(), 0) << "a deleted goods issue is made anew";
    EXPECT_NE(window->PendingHeadId(), head);
}

// The buttons by the order's state and documents, and the state changes
// of "Ära jäänud" and the prepayment button.
TEST_F(WebOrders, ButtonsAndStates)
{
    EXPECT_FALSE(window->btKaubaValjastus->isEnabled());
    EXPECT_FALSE(window->btEttemaksuTeade->isEnabled());
    EXPECT_FALSE(window->btAraJaanud->isEnabled());
    EXPECT_FALSE(window->btEttemaksLaekunud->isEnabled());
    window->edKuupaev->setText(QStringLiteral("01.01.2001"));
    window->RunOrderQuery();
    EXPECT_FALSE(window->btAraJaanud->isEnabled()) << "an empty list";

    order({ .id = 151, .term = QStringLiteral("50") }); // half of 124 is due first
    ASSERT_NO_FATAL_FAILURE(showOnly(151));
    const auto buttons = [this] {
        return QStringList {
            window->btKaubaValjastus->isEnabled() ? QStringLiteral("G") : QStringLiteral("-"),
            window->btEttemaksuTeade->isEnabled() ? QStringLiteral("P") : QStringLiteral("-"),
            window->btAraJaanud->isEnabled() ? QStringLiteral("A") : QStringLiteral("-"),
            window->btEttemaksLaekunud->isEnabled() ? window->btEttemaksLaekunud->text() : QStringLiteral("-")
        }
            .join(QLatin1Char(' '));
    };
    EXPECT_EQ(buttons(), QStringLiteral("G P A Ettemaksu ootele"));
    EXPECT_EQ(window->btEttemaksuTeade->toolTip(), QStringLiteral("Koosta / ava 'Ettemaksuarve'"));
    window->btEttemaksLaekunudClick();
    EXPECT_EQ(stored(151).value(0).toInt(), 1);
    EXPECT_EQ(buttons(), QStringLiteral("- P A Ettem. laekunud"));

    // The prepayment notice: its number from the order, and the order waits.
    window->btEttemaksuTeadeClick();
    ASSERT_NE(pendingDoc(), nullptr);
    EXPECT_EQ(headText(*pendingDoc(), "DOK_TEG_NR"), QStringLiteral("151"));
    EXPECT_EQ(pendingDoc()->quLDokHead.FieldByName(QStringLiteral("ETTEMAKSU_PROTSENT"))->AsFloat(), 50);
    ASSERT_NO_FATAL_FAILURE(confirmPending());
    EXPECT_EQ(stored(151).value(0).toInt(), 1);

    (*boxes)->answer(ui::mrOk);
    window->btAraJaanudClick();
    EXPECT_EQ((*boxes)->last().text, QStringLiteral("Märgime tellimuse ära jäänuks?"));
    EXPECT_EQ(stored(151).value(0).toInt(), 3);
    EXPECT_EQ(buttons(), QStringLiteral("- P A -"));
    (*boxes)->answer(ui::mrOk);
    window->btAraJaanudClick();
    EXPECT_EQ((*boxes)->last().text, QStringLiteral("Märgime tellimuse seisundiks 'Ettemaksu ootel'?"));
    EXPECT_EQ(stored(151).value(0).toInt(), 1);

    // Done with its goods issue: it cannot fall through any more.
    window->btEttemaksLaekunudClick();
    window->btKaubaValjastusClick();
    ASSERT_NO_FATAL_FAILURE(confirmPending());
    EXPECT_EQ(stored(151).value(0).toInt(), 2);
    EXPECT_EQ(buttons(), QStringLiteral("G P - -"));
}

} // namespace
} // namespace weborderstest
