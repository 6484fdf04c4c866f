/*
 * Fills the catalogue from the constant tables below, parents before children: warehouses, groups,
 * sub-groups, extra groupings, articles and last the quantities, so that an id a later row names
 * has been written before it. The inserts match on fixed keys, so another run over the same
 * company overwrites these rows instead of doubling them. Where a table has generated ids, its
 * sequence is then handed the highest id used here. Those numbers are literals, so a row added to
 * a table may need its number raised too.
 */
#include "programs/tolvar-admin/demoartgroups.h"

#include "programs/tolvar-admin/demorows.h"

#include "platform/db/transaction.h"

#include <QString>
#include <QVariant>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace artgrouprows
{

const struct {
    int id;
    const char *name;
    const char *address;
} kWarehouses[] = {
    { 1, "Põhiladu", "Peterburi tee 46, 11415 Tallinn" },
    { 2, "Tartu ladu", "Ringtee 35, 50105 Tartu" },
};

const struct {
    int id;
    const char *name;
} kGroups[] = { { 1, "Ehitusmaterjalid" }, { 2, "Tööriistad" }, { 3, "Teenused" }, { 4, "Muud kaubad" } };

// The group is an id from kGroups. The highest id here, 21, is repeated in the passDemoSequence
// call for the sub-groups.
const struct {
    int id;
    int group;
    const char *name;
} kSubGroups[] = { { 11, 1, "Puitmaterjal" }, { 12, 1, "Kinnitusvahendid" }, { 21, 2, "Elektritööriistad" } };

// The level picks the table as well as the row: level 2 goes to ART_GRUPP_2 under the key
// ART_G_ID_2. The key is a text code, so there is no sequence to move on.
const struct {
    int level;
    const char *code;
    const char *name;
} kExtraGroups[] = {
    { 2, "SISE", "Siseviimistlus" },
    { 2, "VALIS", "Välistööd" },
    { 3, "KAMPAANIA", "Kampaaniatooted" },
};

// Codes are read as Latin-1 and names and units as UTF-8, so a code has to stay plain ASCII. The
// sub-group must belong to the group beside it (12 to 1, 21 to 2); nothing here checks that.
const struct {
    const char *code;
    const char *name;
    int group;
    int subGroup; // 0: none
    const char *unit;
    double price;
    bool stocked;
} kArticles[] = {
    { "PRUSS50", "Höövelpruss 50x100", 1, 11, "jm", 3.20, true },
    { "LAUD22", "Voodrilaud 22x120", 1, 11, "m2", 11.90, true },
    { "KRUVI45", "Puidukruvi 4,5x50 (200 tk)", 1, 12, "pk", 8.50, true },
    { "NAEL70", "Kuumtsingitud nael 70 mm (1 kg)", 1, 12, "kg", 4.10, true },
    { "TRELL18", "Akutrell 18 V", 2, 21, "tk", 129.00, true },
    { "LIHV125", "Nurklihvija 125 mm", 2, 21, "tk", 69.00, true },
    { "TRANSP", "Transport", 3, 0, "km", 0.85, false },
    { "PAIGALD", "Paigaldustöö", 3, 0, "h", 35.00, false },
    { "VEDU", "Kauba vedu laole", 3, 0, "km", 1.20, false },
};

// The carriers' freight goes into the purchase cost of the goods it brought.
const char *const kExtraCostArticles[] = { "VEDU" };

// Timber and screws are reordered for the Tallinn warehouse, drills for
// Tartu, where the purchase quantity is not settled yet.
const struct {
    int id;
    const char *article;
    int warehouse;
    double minimum;
    double purchase; // < 0: not set
} kQuantities[] = {
    { 1, "PRUSS50", 1, 200, 1000 },
    { 2, "KRUVI45", 1, 20, 60 },
    { 3, "TRELL18", 2, 2, -1 },
};

// Keeps the 0 of a missing sub-group out of the reference column: TRANSP gets NULL, while PRUSS50
// keeps its 11.
QVariant orNull(int value)
{
    return value ? QVariant(value) : QVariant();
}

} // namespace artgrouprows
} // namespace

void fillDemoArticleGroups(db::Transaction &t)
{
    using namespace artgrouprows;
    for (const auto &w : kWarehouses)
        execDemo(t,
            QStringLiteral("UPDATE OR INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, AADR, RIIGI_KOOD) "
                           "VALUES (:P0, :P1, :P2, 'EE') MATCHING (OMA_LADU_ID)"),
            { w.id, QString::fromUtf8(w.name), QString::fromUtf8(w.address) });
    passDemoSequence(t, "OMA_LADU_ID_GEN", 2);

    for (const auto &g : kGroups)
        execDemo(t,
            QStringLiteral(
                "UPDATE OR INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (:P0, :P1) MATCHING (ART_G_ID)"),
            { g.id, QString::fromUtf8(g.name) });
    passDemoSequence(t, "GEN_ART_GRUPP_ID", 4);
    for (const auto &s : kSubGroups)
        execDemo(t,
            QStringLiteral(
                "UPDATE OR INSERT INTO ART_ALAMGRUPP (ART_SUB_ID, ART_G_ID, NIMI) VALUES (:P0, :P1, :P2) "
                "MATCHING (ART_SUB_ID)"),
            { s.id, s.group, QString::fromUtf8(s.name) });
    passDemoSequence(t, "GEN_ART_ALAMGRUPP_ID", 21);
    // The level stands in the table and column names, which cannot be bound as parameters, so
    // arg() puts it in all of their places.
    for (const auto &e : kExtraGroups)
        execDemo(t,
            QStringLiteral("UPDATE OR INSERT INTO ART_GRUPP_%1 (ART_G_ID_%1, NIMI) VALUES (:P0, :P1) "
                           "MATCHING (ART_G_ID_%1)")
                .arg(e.level),
            { QString::fromLatin1(e.code), QString::fromUtf8(e.name) });

    for (const auto &a : kArticles)
        execDemo(t,
            QStringLiteral(
                "UPDATE OR INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, ART_SUB_ID, YHIK, BAASHIND, "
                "VAL_KOOD, LADUSTATUD) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, 'EUR', :P6) "
                "MATCHING (ART_ID)"),
            { QString::fromLatin1(a.code), QString::fromUtf8(a.name), a.group, orNull(a.subGroup),
                QString::fromUtf8(a.unit), a.price, a.stocked ? 1 : 0 });

    // A plain UPDATE, so it has to follow the articles: without the row it would change nothing
    // and report nothing.
    for (const char *code : kExtraCostArticles)
        execDemo(t, QStringLiteral("UPDATE ARTIKKEL SET LISAKULU_OPT = 1 WHERE ART_ID = :P0"),
            { QString::fromLatin1(code) });

    // Matched by article and warehouse, not by id, so a pair that has a row already is updated
    // instead of getting a second one. A negative purchase quantity is written as NULL: TRELL18
    // has a minimum of 2 and no purchase quantity.
    for (const auto &q : kQuantities)
        execDemo(t,
            QStringLiteral(
                "UPDATE OR INSERT INTO ART_LADU_KOGUS (ART_LADU_KOGUS_ID, ART_ID, OMA_LADU_ID, "
                "MIN_KOGUS, OSTU_KOGUS) VALUES (:P0, :P1, :P2, :P3, :P4) MATCHING (ART_ID, OMA_LADU_ID)"),
            { q.id, QString::fromLatin1(q.article), q.warehouse, q.minimum,
                q.purchase < 0 ? QVariant() : QVariant(q.purchase) });
    passDemoSequence(t, "GEN_ART_LADU_KOGUS_ID", 3);
}

} // namespace admin
