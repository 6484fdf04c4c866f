#include "programs/tolvar-admin/demoarticles.h"

#include "programs/tolvar-admin/demorows.h"

#include "platform/db/transaction.h"

#include <QVariant>

namespace admin
{

namespace
{
namespace articlerows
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
} kGroups[] = { { 1, "Ehitusmaterjalid" }, { 2, "Tööriistad" }, { 3, "Teenused" } };

const struct {
    int id;
    int group;
    const char *name;
} kSubGroups[] = { { 11, 1, "Puitmaterjal" }, { 12, 1, "Kinnitusvahendid" }, { 21, 2, "Elektritööriistad" } };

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
};

// Extra properties: the wood's treatment is a choice, a tool's case yes/no.
const struct {
    int id;
    const char *name;
    int kind;
} kPropertyTypes[] = { { 1, "Töötlus", 3 }, { 2, "Kohvriga", 2 } };

const struct {
    int id;
    int type;
    const char *value;
} kPropertyChoices[] = { { 1, 1, "Immutatud" }, { 2, 1, "Immutamata" }, { 3, 1, "Värvitud" } };

} // namespace articlerows
} // namespace

void fillDemoArticles(db::Transaction &t)
{
    using namespace articlerows;
    for (const auto &w : kWarehouses)
        execDemo(t,
            QStringLiteral("UPDATE OR INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, AADR, RIIGI_KOOD) "
                           "VALUES (:P0, :P1, :P2, 'EE') MATCHING (OMA_LADU_ID)"),
            { w.id, QString::fromUtf8(w.name), QString::fromUtf8(w.address) });
    for (const auto &g : kGroups)
        execDemo(t,
            QStringLiteral(
                "UPDATE OR INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (:P0, :P1) MATCHING (ART_G_ID)"),
            { g.id, QString::fromUtf8(g.name) });
    for (const auto &s : kSubGroups)
        execDemo(t,
            QStringLiteral(
                "UPDATE OR INSERT INTO ART_ALAMGRUPP (ART_SUB_ID, ART_G_ID, NIMI) VALUES (:P0, :P1, :P2) "
                "MATCHING (ART_SUB_ID)"),
            { s.id, s.group, QString::fromUtf8(s.name) });
    execDemo(t,
        QStringLiteral(
            "UPDATE OR INSERT INTO ART_GRUPP_2 (ART_G_ID_2, NIMI) VALUES ('SISE', 'Siseviimistlus') "
            "MATCHING (ART_G_ID_2)"));
    execDemo(t,
        QStringLiteral("UPDATE OR INSERT INTO ART_GRUPP_2 (ART_G_ID_2, NIMI) VALUES ('VALIS', :P0) MATCHING "
                       "(ART_G_ID_2)"),
        { QString::fromUtf8("Välistööd") });
    execDemo(t,
        QStringLiteral("UPDATE OR INSERT INTO ART_GRUPP_3 (ART_G_ID_3, NIMI) VALUES ('KAMPAANIA', "
                       "'Kampaaniatooted') MATCHING (ART_G_ID_3)"));
    for (const auto &a : kArticles)
        execDemo(t,
            QStringLiteral(
                "UPDATE OR INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, ART_SUB_ID, YHIK, BAASHIND, "
                "VAL_KOOD, LADUSTATUD, ON_AKTIIVNE) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, 'EUR', :P6, 1) "
                "MATCHING (ART_ID)"),
            { QString::fromLatin1(a.code), QString::fromUtf8(a.name), a.group,
                a.subGroup > 0 ? QVariant(a.subGroup) : QVariant(), QString::fromUtf8(a.unit), a.price,
                a.stocked ? 1 : 0 });

    for (const auto &p : kPropertyTypes)
        execDemo(t,
            QStringLiteral(
                "UPDATE OR INSERT INTO ART_VAR_TYYBID (ART_VAR_TYYP_ID, ART_VAR_TYYP_NIMI, ART_VAR_TYPE) "
                "VALUES (:P0, :P1, :P2) MATCHING (ART_VAR_TYYP_ID)"),
            { p.id, QString::fromUtf8(p.name), p.kind });
    for (const auto &c : kPropertyChoices)
        execDemo(t,
            QStringLiteral(
                "UPDATE OR INSERT INTO ART_VAR_VAR (ART_VAR_VAR_ID, ART_VAR_TYYP_ID, ART_VAR_VAR_VALUE_0) "
                "VALUES (:P0, :P1, :P2) MATCHING (ART_VAR_VAR_ID)"),
            { c.id, c.type, QString::fromUtf8(c.value) });
    // The treatment applies to timber, the case to power tools.
    execDemo(t,
        QStringLiteral(
            "UPDATE OR INSERT INTO ART_VAR_USE (ART_VAR_USE_ID, ART_VAR_TYYP_ID, ART_VAR_REQUIRED, "
            "ART_SUB_ID) VALUES (1, 1, 1, 11) MATCHING (ART_VAR_USE_ID)"));
    execDemo(t,
        QStringLiteral(
            "UPDATE OR INSERT INTO ART_VAR_USE (ART_VAR_USE_ID, ART_VAR_TYYP_ID, ART_VAR_REQUIRED, "
            "ART_SUB_ID) VALUES (2, 2, 0, 21) MATCHING (ART_VAR_USE_ID)"));
    execDemo(t,
        QStringLiteral("UPDATE OR INSERT INTO ART_VAR_VALUES (ART_VAR_VALUE_ID, ART_ID, ART_VAR_TYYP_ID, "
                       "ART_VAR_VALUE_TYPE, ART_VAR_VAR_ID) VALUES (1, 'PRUSS50', 1, 3, 1) MATCHING "
                       "(ART_VAR_VALUE_ID)"));
    execDemo(t,
        QStringLiteral("UPDATE OR INSERT INTO ART_VAR_VALUES (ART_VAR_VALUE_ID, ART_ID, ART_VAR_TYYP_ID, "
                       "ART_VAR_VALUE_TYPE, ART_VAR_VALUE_2) VALUES (2, 'TRELL18', 2, 2, 1) MATCHING "
                       "(ART_VAR_VALUE_ID)"));

    // New rows made in the program come after the fixed ones.
    for (const char *generator : { "OMA_LADU_ID_GEN", "GEN_ART_VAR_TYYBID_ID", "GEN_ART_VAR_VAR_ID",
             "GEN_ART_VAR_USE_ID", "GEN_ART_VAR_VALUES_ID" })
        execDemo(t,
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE N BIGINT; BEGIN N = GEN_ID(%1, 0); IF (N < 100) THEN N = "
                "GEN_ID(%1, 100 - N); END")
                .arg(QLatin1String(generator)));
}

} // namespace admin
