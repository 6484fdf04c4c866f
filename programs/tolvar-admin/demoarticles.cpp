/*
 * Writes two extra properties in the order their rows refer to one another: the types, the choices
 * of a type, the sub-groups a type applies to, and the values on two articles. The sub-groups 11
 * and 21 and the articles PRUSS50 and TRELL18 are those of fillDemoArticleGroups, which therefore
 * runs first. At the end a generator below 100 is raised to 100 and a higher one is left alone, so
 * the fixed ids must stay at 100 or less.
 */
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

// Extra properties: the wood's treatment is a choice, a tool's case yes/no.
const struct {
    // The kind is repeated in ART_VAR_VALUE_TYPE of the values below, so the two have to be
    // changed together.
    int id;
    const char *name;
    int kind;
} kPropertyTypes[] = { { 1, "Töötlus", 3 }, { 2, "Kohvriga", 2 } };

// The choices hang on their type by its id; all three belong to type 1, the one of kind 3.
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
    // A choice is stored as a reference: the timber's value points to choice 1, "Immutatud".
    execDemo(t,
        QStringLiteral("UPDATE OR INSERT INTO ART_VAR_VALUES (ART_VAR_VALUE_ID, ART_ID, ART_VAR_TYYP_ID, "
                       "ART_VAR_VALUE_TYPE, ART_VAR_VAR_ID) VALUES (1, 'PRUSS50', 1, 3, 1) MATCHING "
                       "(ART_VAR_VALUE_ID)"));
    // A yes/no value has no choice row to point to; its 1 goes straight into ART_VAR_VALUE_2.
    execDemo(t,
        QStringLiteral("UPDATE OR INSERT INTO ART_VAR_VALUES (ART_VAR_VALUE_ID, ART_ID, ART_VAR_TYYP_ID, "
                       "ART_VAR_VALUE_TYPE, ART_VAR_VALUE_2) VALUES (2, 'TRELL18', 2, 2, 1) MATCHING "
                       "(ART_VAR_VALUE_ID)"));

    // New rows made in the program come after the fixed ones.
    for (const char *generator :
        { "GEN_ART_VAR_TYYBID_ID", "GEN_ART_VAR_VAR_ID", "GEN_ART_VAR_USE_ID", "GEN_ART_VAR_VALUES_ID" })
        execDemo(t,
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE N BIGINT; BEGIN N = GEN_ID(%1, 0); IF (N < 100) THEN N = "
                "GEN_ID(%1, 100 - N); END")
                .arg(QLatin1String(generator)));
}

} // namespace admin
