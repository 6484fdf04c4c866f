/*
 * Builds the select that picks the articles of a count, line by line into the caller's list, from
 * the checked parameters of the new-count dialog. The fixed where clause comes before the
 * conditions, so each further one, here or at the caller, starts with AND. The text serves both as
 * the head of a whole query and as a subquery inside IN, so an ORDER BY is left to the caller.
 */
#include "warehouse/stockcount/invnewcount.h"

#include "common/finders/filtertext.h"

namespace
{
// One filter of the selection: nothing for an empty text.
void appendFilter(QStringList &lines, const QString &text, const QString &field, bool quote, int kind,
    bool keepBlanks = false)
{
    if (text.isEmpty()) return;
    // The brackets keep the translated filter one condition: an OR inside it cannot loosen the
    // conditions before it.
    lines << QStringLiteral("AND (") + FilterTextToSQL(text, field, quote, kind, keepBlanks)
            + QLatin1Char(')');
}
} // namespace

void AppendInvArticleSelect(
    const TInvNewCountParams &params, QStringList &lines, QString &connector, const QString &extraColumns)
{
    QString select = QStringLiteral("select ARTIKKEL.ART_ID");
    if (!extraColumns.isEmpty()) select += QStringLiteral(", ") + extraColumns;
    lines << select << QStringLiteral("from ARTIKKEL");
    // Only the main supplier: an article bought from several is counted once.
    if (!params.supplierFilter.isEmpty())
        lines << QStringLiteral("left join ART_HANKIJAD on ART_HANKIJAD.ART_ID=ARTIKKEL.ART_ID and "
                                "ART_HANKIJAD.POHIHANKIJA=1");
    lines << QStringLiteral("where ARTIKKEL.LADUSTATUD=1");
    connector = QStringLiteral("AND ");
    switch (params.condition) {
    case 1:
    case 4:
        lines << connector + QStringLiteral("ARTIKKEL.ON_AKTIIVNE=1");
        break;
    case 2:
    case 3:
        // One arg call fills both places of %1, so a movement out of the warehouse and one into it
        // both count, up to and including the count date.
        lines << connector
                + QStringLiteral("EXISTS (SELECT 1 FROM L_DOK_READ LR2 WHERE (LR2.LAHTE_LADU=%1 OR "
                                 "LR2.SIHT_LADU=%1) AND LR2.ART_ID=ARTIKKEL.ART_ID AND LR2.STATE=0 AND "
                                 "LR2.MUUDAB_LADU=1 AND LR2.DOK_KUUP<='%2')")
                      .arg(params.warehouseId)
                      .arg(DateToDMYStr(rtl::toDateTime(params.date)));
        break;
    default:
        break;
    }
    appendFilter(lines, params.groupFilter, QStringLiteral("ARTIKKEL.ART_G_ID"), false, fvkInteger);
    appendFilter(lines, params.articleFilter, QStringLiteral("ARTIKKEL.ART_ID"), true, fvkText, true);
    // ART_HANKIJAD is joined above only when supplierFilter is not empty, the same test that lets
    // this line be written; the two must change together.
    appendFilter(lines, params.supplierFilter, QStringLiteral("ART_HANKIJAD.PART_ID"), false, fvkInteger);
    // An article's own class wins. With defaultClassStocked 12, a filter on 12 also finds a
    // stocked article whose class is null.
    appendFilter(lines, params.classFilter,
        QStringLiteral("CASE WHEN ARTIKKEL.ART_KONT_KLASS_ID IS NOT NULL THEN ARTIKKEL.ART_KONT_KLASS_ID "
                       "WHEN ARTIKKEL.LADUSTATUD=1 THEN %1 ELSE %2 END")
            .arg(params.defaultClassStocked)
            .arg(params.defaultClassNotStocked),
        false, fvkInteger);
}
