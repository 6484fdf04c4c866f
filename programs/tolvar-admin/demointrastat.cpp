/*
 * Turns constant tables into rows of the Intrastat registers and into warehouse documents that the
 * report can read. One entry point only copies the three code lists, while the other builds up the
 * goods, their tax rates, the partners and a second warehouse, and then writes documents that use
 * them. The order there matters: each document reads the weight and origin of its goods back from
 * ARTIKKEL, and names partners and warehouses by ids drawn from generators just before. Everything
 * runs in the caller's transaction, and nothing here commits it.
 */
#include "programs/tolvar-admin/demointrastat.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demodocwriter.h"
#include "programs/tolvar-admin/demoldocs.h"
#include "programs/tolvar-admin/demorows.h"

#include "platform/db/transaction.h"

#include <QDate>
#include <QVariant>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace intrastatrows
{

// The combined nomenclature codes the shop trades in, with the register's
// descriptions.
const struct {
    const char *code;
    const char *name;
} kCodes[] = {
    { "44071190", "Männipuit (Pinus spp.), pikisaetud, paksusega üle 6 mm, muu" },
    { "44012100", "Okaspuidust laastud ja hakkpuit" },
    { "94016100", "Puitraamiga polsterdatud istmed" },
    { "94036010", "Puidust söögi- ja elutoamööbel" },
};

// The declared goods: the shop's unit, the supplementary unit per unit,
// the net weight of one and the country of origin.
const struct {
    const char *article;
    const char *name;
    // Must be one of the codes in kCodes, which fillDemoIntrastat stores before the articles.
    const char *cn8;
    const char *knUnit;
    // Supplementary units in one shop unit. A board of 50x150x3000 mm is 0.05 * 0.15 * 3 = 0.0225
    // m3, so 200 boards are 4.5 m3; a chair is counted in pieces, hence 1.
    double knPerUnit;
    double netWeight;
    const char *origin;
    double price;
} kArticles[] = {
    { "IS-MANNILAUD", "Männilaud 50x150x3000", "44071190", "m3", 0.0225, 11.5, "SE", 14.00 },
    { "IS-KASETOOL", "Kasepuidust polstertool", "94016100", "tk", 1, 6.2, "LV", 59.00 },
};

// The order counts: fillDemoIntrastat picks its partners by position, so a new one belongs at the
// end. A partner is either a customer or a supplier here, never both.
const struct {
    const char *name;
    const char *country;
    const char *city;
    bool customer;
} kPartners[] = {
    { "Helsingin Puutalo Oy", "FI", "Helsinki", true },
    { "Rīgas Kokmateriāli SIA", "LV", "Rīga", false },
    { "Bergen Trehus AS", "NO", "Bergen", true },
};

// One line of a document, before the article's own data is added. The cost is read only for a
// document without a source warehouse; the sales and the movement fill it in too, but there it has
// no effect.
struct IsRow {
    const char *article;
    double quantity;
    double price;
    double cost; // the unit cost of a receipt
};

// Runs a query for a single value and gives it as an int. A null value becomes 0, which the
// callers treat as no such row, since the ids they use are above 0.
int isId(db::Transaction &t, const QString &sql, const QVariantList &values = {})
{
    return demoValue(t, sql, values).toInt();
}

// A confirmed document of the kind: its rows with their net weight and the
// article's origin, an incoming row at its unit cost; the head carries the
// Intrastat transaction kind "11" of the trading kinds. Goods that cross
// the border are taxed at 0 %: the supply to another member state or out
// of the Union, the acquisition from one.
void isDocument(db::Transaction &t, const char *kind, const QDate &date, int partner, int from, int to,
    const QString &number, int deliveryTerm, const QList<IsRow> &rows, const char *incoterm = nullptr,
    const char *place = nullptr, int transport = 0)
{
    // The warehouses decide the direction: 0 in from is a receipt, 0 in to is a delivery, and both
    // set make a movement. A partner of 0 means that nobody is billed.
    DemoDocument d;
    d.kind = QLatin1String(kind);
    d.date = date;
    d.partner = partner;
    d.from = from;
    d.to = to;
    d.number = number;
    // The transfer's kind has no form of its own.
    if (from > 0 && to > 0) d.movesStock = true;
    for (const IsRow &r : rows) {
        DemoDocRow row { QLatin1String(r.article), r.quantity, r.price };
        // Set on the row itself, because the articles carry the standard rates, which would give
        // 24 % in October 2026. A movement has no partner and so gets no rate.
        if (partner > 0) row.vatCode = QStringLiteral("0");
        // Only goods from outside bring a cost with them. Goods that leave one of our warehouses
        // already have theirs from the stock.
        if (from <= 0) row.cost = r.cost;
        const QVariantMap article = [&] {
            db::SqlStatement s(&t);
            s.setSQL(QStringLiteral("SELECT YHIKU_NETOKAAL, RIIGI_KOOD_P FROM ARTIKKEL WHERE ART_ID = :ID"));
            s.ParamByName(QStringLiteral("ID")).setAsString(row.article);
            s.ExecQuery();
            QVariantMap m;
            // The weight is that of the whole row: 200 boards at 11.5 each give 2300. An article
            // that is not found leaves the map empty, and the row then goes out without weight and
            // origin.
            if (!s.Eof())
                m = { { QStringLiteral("NETOKAAL"), r.quantity * s.AsFloat(0) },
                    { QStringLiteral("ART_RIIGI_KOOD_P"), s.Value(1) } };
            s.Close();
            return m;
        }();
        row.extra = article;
        d.rows.append(row);
    }
    // An absent value must reach the document as null, not as 0 or an empty text. Both arguments
    // are worked out before the call, also for a null incoterm or place, which the Qt string types
    // accept.
    const auto orNull = [](const QVariant &v, bool given) { return given ? v : QVariant(); };
    d.extra = { { QStringLiteral("TARNE_T_ID"), orNull(deliveryTerm, deliveryTerm > 0) },
        { QStringLiteral("ISTAT_TEH_LIIK_KOOD"), orNull(QStringLiteral("11"), partner > 0) },
        { QStringLiteral("INCOTERM_KOOD"), orNull(QLatin1String(incoterm), incoterm != nullptr) },
        { QStringLiteral("INCOTERM_KOHT"), orNull(QString::fromUtf8(place), place != nullptr) },
        { QStringLiteral("TRANSP_LIIK_ID"), orNull(transport, transport > 0) } };
    writeDemoDocument(t, d);
}

// Holds "11", the code that isDocument and the update of TEH_LIIK write, so the report can name
// it.
const struct {
    const char *code;
    const char *name;
} kNatures[] = {
    { "11", "Ost/müük lõpliku omandiõiguse üleminekuga" },
    { "12", "Tarne/saabumine kauba vaatamiseks või proovimiseks" },
    { "21", "Kauba tagastamine" },
    { "22", "Tagastatud kauba asendamine" },
    { "23", "Tagastamata kauba asendamine" },
    { "31", "Tehingud valitsuse rahastatud abiprogrammide raames" },
    { "32", "Muu valitsusabi" },
    { "33", "Muu abi" },
    { "41", "Kaup töötlemiseks, mis tuuakse tagasi" },
    { "42", "Kaup töötlemiseks, mida tagasi ei tooda" },
    { "51", "Kauba tagasitoomine pärast töötlemist" },
    { "52", "Kauba toomine pärast töötlemist, mis tagasi ei liigu" },
    { "60", "Eritehingud riigisiseseks kasutamiseks" },
    { "71", "Kauba vabastamine vabasse ringlusse" },
    { "80", "Ehitusmaterjalide ja -seadmete tarne ehituslepingu alusel" },
    { "99", "Muud tehingud" },
};

// The Estonian names hold letters outside ASCII and are read as UTF-8; the codes and English names
// are plain ASCII, for which Latin-1 is enough. The same split holds for the other tables.
const struct {
    const char *code;
    const char *name;
    const char *name2;
} kIncoterms[] = {
    { "EXW", "Tehasest", "Ex Works" },
    { "FCA", "Franko vedaja", "Free Carrier" },
    { "FAS", "Franko laeva kõrval", "Free Alongside Ship" },
    { "FOB", "Franko laeva pardal", "Free On Board" },
    { "CFR", "Hind ja prahiraha", "Cost and Freight" },
    { "CIF", "Hind, kindlustus ja prahiraha", "Cost, Insurance and Freight" },
    { "CPT", "Vedu makstud kuni", "Carriage Paid To" },
    { "CIP", "Vedu ja kindlustus makstud kuni", "Carriage and Insurance Paid To" },
    { "DAP", "Kohaletoimetatult", "Delivered At Place" },
    { "DPU", "Kohaletoimetatult mahalaadituna", "Delivered at Place Unloaded" },
    { "DDP", "Tollimaks tasutud", "Delivered Duty Paid" },
    { "XXX", "Muud tarnetingimused", "Other delivery terms" },
};

// The ids are stored as given, not counted from the position, as 6 is left out. Road transport, 3,
// is the one that the documents and the delivery term use.
const struct {
    int id;
    const char *name;
} kTransports[] = {
    { 1, "Meretransport" },
    { 2, "Raudteetransport" },
    { 3, "Maanteetransport" },
    { 4, "Õhutransport" },
    { 5, "Postisaadetis" },
    { 7, "Paiksed transpordiseadmed" },
    { 8, "Siseveetransport" },
    { 9, "Omal jõul liikuv" },
};

} // namespace intrastatrows
} // namespace

void fillDemoIntrastatRegisters(db::Transaction &t)
{
    using namespace intrastatrows;
    for (const auto &n : kNatures)
        execDemo(t,
            QStringLiteral(
                "INSERT INTO ISTAT_TEH_LIIK (ISTAT_TEH_LIIK_KOOD, ISTAT_TEH_LIIK_NIMI) VALUES (:P0, :P1)"),
            { QLatin1String(n.code), QString::fromUtf8(n.name) });
    for (const auto &i : kIncoterms)
        execDemo(t,
            QStringLiteral(
                "INSERT INTO INCOTERMS (INCOTERM_KOOD, INCOTERM_NIMI, INCOTERM_NIMI_2, ALATES_AASTA) "
                "VALUES (:P0, :P1, :P2, 2020)"),
            { QLatin1String(i.code), QString::fromUtf8(i.name), QLatin1String(i.name2) });
    for (const auto &tr : kTransports)
        execDemo(t,
            QStringLiteral(
                "INSERT INTO TRANSPORDI_LIIK (TRANSP_LIIK_ID, TRANSP_LIIK_NIMI) VALUES (:P0, :P1)"),
            { tr.id, QString::fromUtf8(tr.name) });
}

void fillDemoIntrastat(db::Transaction &t)
{
    using namespace intrastatrows;
    // A code already in the register is overwritten, not doubled. The articles take up two of the
    // four codes.
    for (const auto &c : kCodes)
        execDemo(t,
            QStringLiteral("UPDATE OR INSERT INTO CN8_KOOD (CN8, NIMI, ALATES_AASTA) VALUES (:P0, :P1, 2024) "
                           "MATCHING (CN8)"),
            { QLatin1String(c.code), QString::fromUtf8(c.name) });
    // MIN makes the subquery yield exactly one value: the lowest id if several groups bear the
    // name, null if none does.
    for (const auto &a : kArticles)
        execDemo(t,
            QStringLiteral(
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, BAASHIND, VAL_KOOD, CN8, "
                "KN_YHIK_KOOD, KN_YHIK_KOEF, YHIKU_NETOKAAL, RIIGI_KOOD_P, ART_G_ID) VALUES (:P0, :P1, "
                "'tk', 1, :P2, 'EUR', :P3, :P4, :P5, :P6, :P7, (SELECT MIN(ART_G_ID) FROM ART_GRUPP WHERE "
                "NIMI = 'Muud kaubad'))"),
            { QLatin1String(a.article), QString::fromUtf8(a.name), a.price, QLatin1String(a.cn8),
                QLatin1String(a.knUnit), a.knPerUnit, a.netWeight, QLatin1String(a.origin) });
    // Taxed as every other article of the shop.
    for (const auto &a : kArticles)
        taxDemoArticleAtStandardRate(t, QLatin1String(a.article));

    // The ids are collected in the order of kPartners, for the lookup by position below.
    QList<int> partners;
    for (const auto &p : kPartners) {
        // The id is drawn before the insert, because the documents need it afterwards.
        const int id = isId(t, QStringLiteral("SELECT NEXT VALUE FOR PART_ID_GEN FROM RDB$DATABASE"));
        // P4 stands twice, for the partner's country and for that of the address. The customer
        // flag sets KLIENT and HANKIJA to opposite values.
        execDemo(t,
            QStringLiteral(
                "INSERT INTO PARTNER (PART_ID, NIMI, ISIKU_TYYP, KLIENT, HANKIJA, RIIGI_KOOD, "
                "AADR_COUNTRY_CODE, AADR_CITY, ARVESTA_KM) VALUES (:P0, :P1, 0, :P2, :P3, :P4, :P4, "
                ":P5, 0)"),
            { id, QString::fromUtf8(p.name), p.customer ? 1 : 0, p.customer ? 0 : 1, QLatin1String(p.country),
                QString::fromUtf8(p.city) });
        partners << id;
    }
    const int finnish = partners[0], latvian = partners[1], norwegian = partners[2];

    // The country 'LV' is what makes the movement to this warehouse cross a border, though the
    // goods stay our own.
    const int riga = isId(t, QStringLiteral("SELECT NEXT VALUE FOR OMA_LADU_ID_GEN FROM RDB$DATABASE"));
    execDemo(t,
        QStringLiteral(
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, AADR, RIIGI_KOOD) VALUES (:P0, :P1, :P2, 'LV')"),
        { riga, QStringLiteral("Välisladu Riias"), QStringLiteral("Krasta iela 52, Rīga") });

    // The shop's delivery term delivers by road to the buyer's place, which
    // each document names.
    const int delivered
        = isId(t, QStringLiteral("SELECT FIRST 1 TARNE_T_ID FROM TARNE_T WHERE NIMI = 'Kohale toodud'"));
    // Without that term the id is 0: nothing is updated, and the two sales are written without a
    // delivery term.
    if (delivered > 0)
        execDemo(t,
            QStringLiteral(
                "UPDATE TARNE_T SET INCOTERM_KOOD = 'DAP', TRANSP_LIIK_ID = 3 WHERE TARNE_T_ID = :P0"),
            { delivered });

    // Goods bought and sold across the border are Intrastat transactions.
    execDemo(t,
        QStringLiteral("UPDATE TEH_LIIK SET ON_INTRASTAT_TEHING = 1, ISTAT_TEH_LIIK_KOOD = '11' "
                       "WHERE TEH_LIIK_KOOD IN ('MYYK', 'OST')"));

    // The purchase comes first in date and in writing, so that the later documents find stock and
    // cost. Of 200 boards 120 are sold and 50 moved, which leaves 30 in the main warehouse; of 40
    // chairs 10 and 8 are sold, which leaves 22.
    constexpr int kMain = 1;
    // The purchase has no delivery term of the shop, so it states its code, place and transport
    // itself. The sales give only the place, as their term holds the other two.
    isDocument(t, "OST", QDate(2026, 10, 6), latvian, 0, kMain, QStringLiteral("RK-2026-311"), 0,
        { { "IS-MANNILAUD", 200, 9.50, 9.50 }, { "IS-KASETOOL", 40, 35.00, 35.00 } }, "DAP", "Tallinn", 3);
    isDocument(t, "MYYK", QDate(2026, 10, 13), finnish, kMain, 0, QStringLiteral("IS-1001"), delivered,
        { { "IS-MANNILAUD", 120, 14.00, 9.50 }, { "IS-KASETOOL", 10, 59.00, 35.00 } }, nullptr, "Helsinki");
    isDocument(t, "MYYK", QDate(2026, 10, 20), norwegian, kMain, 0, QStringLiteral("IS-1002"), delivered,
        { { "IS-KASETOOL", 8, 62.00, 35.00 } }, nullptr, "Bergen");
    isDocument(t, "LIIK", QDate(2026, 10, 27), 0, kMain, riga, QStringLiteral("IS-L-1"), 0,
        { { "IS-MANNILAUD", 50, 9.50, 9.50 } });
}

} // namespace admin
