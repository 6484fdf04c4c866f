/*
 * Turns the person selection of a period computation or report into SQL text and into words for a
 * heading. A query takes its joins from BuildIsikParamsJoin and its conditions from
 * BuildIsikParamsWhere, and both must be given the same parameters and alias. The texts for the
 * type and the board membership are indexed by the values the conditions test. BuildIsikFilterSql
 * stands apart and serves the typed filter of a list.
 */
#include "payroll/paydata/palgaperparams.h"

#include "common/finders/filtertext.h"
#include "common/shell/language.h"
#include "platform/db/params.h"

namespace
{
const QString KaardiTabel = QStringLiteral("ISIKU_KAARDID");

// Only the first condition gets the prefix. With " AND " as the prefix, person 12 and type 1 give
// " AND X.I_K_ID=12 AND ISIKU_KAARDID.ISIKU_SEOS_LIIK=0" for the alias X.
void lisaTingimus(QString &tulem, const QString &prefix, const QString &tingimus)
{
    tulem += (tulem.isEmpty() ? prefix : QStringLiteral(" AND ")) + tingimus;
}
} // namespace

// Has to stay in step with the card conditions in BuildIsikParamsWhere: if it said no while one of
// them was added, the statement would name a table it does not join.
bool IsikParamsNeedCard(const TPalgaPerArvutParams &params)
{
    return params.fixedSelectionKind != 1 && (params.personType > 0 || params.boardMembership > 0);
}

// Both tables are joined under their own names, so alias must be another table of the query. The
// version test picks the current card, one the person's own row points to.
QString BuildIsikParamsJoin(const TPalgaPerArvutParams &params, const QString &alias)
{
    if (!IsikParamsNeedCard(params)) return QString();
    return QStringLiteral("left join ISIKUTE_POHI on ISIKUTE_POHI.I_K_ID = ") + alias
        + QStringLiteral(".I_K_ID LEFT JOIN ISIKU_KAARDID ON ISIKU_KAARDID.I_K_ID = ISIKUTE_POHI.I_K_ID "
                         "AND ISIKU_KAARDID.VERSIOON = ISIKUTE_POHI.I_K_VERSIOON");
}

QString BuildIsikParamsWhere(
    const TPalgaPerArvutParams &params, const QString &alias, const QString &firstPrefix)
{
    QString tulem;
    // A kind chosen without an id adds no condition, so the selection then covers all persons.
    if (params.selectionKind == 1 && params.personId > 0)
        lisaTingimus(
            tulem, firstPrefix, alias + QStringLiteral(".I_K_ID=") + QString::number(params.personId));
    else if (params.selectionKind == 2 && params.classId > 0)
        lisaTingimus(tulem, firstPrefix,
            QStringLiteral("EXISTS (SELECT I_K_KLASS_ID FROM ISIKU_K_KLASS WHERE ISIKU_K_KLASS.I_K_ID = ")
                + alias + QStringLiteral(".I_K_ID AND ISIKU_K_KLASS.I_K_KLASS_ID=")
                + QString::number(params.classId) + QLatin1Char(')'));
    // The same rule as in IsikParamsNeedCard, which leaves the card unjoined in this case.
    if (params.fixedSelectionKind == 1) return tulem;
    if (params.personType > 0)
        lisaTingimus(tulem, firstPrefix,
            KaardiTabel + QStringLiteral(".ISIKU_SEOS_LIIK=") + QString::number(params.personType - 1));
    switch (params.boardMembership) {
    case 1:
        lisaTingimus(tulem, firstPrefix,
            QStringLiteral("(") + KaardiTabel + QStringLiteral(".JUHATUSE_LIIGE=1 OR ") + KaardiTabel
                + QStringLiteral(".NOUKOGU_LIIGE=1)"));
        break;
    case 2:
        lisaTingimus(tulem, firstPrefix, KaardiTabel + QStringLiteral(".JUHATUSE_LIIGE=1"));
        break;
    case 3:
        lisaTingimus(tulem, firstPrefix, KaardiTabel + QStringLiteral(".NOUKOGU_LIIGE=1"));
        break;
    case 4:
        // An empty flag counts as not being a member here; in the cases above it fails the "=1"
        // test, so the four choices agree about it.
        lisaTingimus(tulem, firstPrefix,
            QStringLiteral("(COALESCE(") + KaardiTabel + QStringLiteral(".JUHATUSE_LIIGE, 0)=0 AND COALESCE(")
                + KaardiTabel + QStringLiteral(".NOUKOGU_LIIGE, 0)=0)"));
        break;
    default:
        break;
    }
    return tulem;
}

// The position in the list is the value of personType, so the order must not change.
QStringList IsikuTyybiTekstid()
{
    return { _(QStringLiteral("(kõik tüübid)")), _(QStringLiteral("Töötajad")), _(QStringLiteral("Muud")) };
}

QStringList JuhatuseLiikmelisuseTekstid()
{
    return { _(QStringLiteral("(ei huvita)")), _(QStringLiteral("Juhatuse või nõukogu liikmed")),
        _(QStringLiteral("Juhatuse liikmed")), _(QStringLiteral("Nõukogu liikmed")),
        _(QStringLiteral("Ei ole kumbki")) };
}

// Uses the same tests as BuildIsikParamsWhere, so a person or class kind without an id is not
// named in the heading. A type or membership past the end of its text list is left out.
QString DescribeIsikParams(const TPalgaPerArvutParams &params, const QString &separator)
{
    QStringList osad;
    if (params.selectionKind == 1 && params.personId > 0)
        osad << _(QStringLiteral("Isik:")) + QLatin1Char(' ') + params.personName;
    else if (params.selectionKind == 2 && params.classId > 0)
        osad << _(QStringLiteral("Isikuklassif:")) + QLatin1Char(' ') + params.className;
    if (params.fixedSelectionKind != 1) {
        const QStringList tyybid = IsikuTyybiTekstid(), juhatus = JuhatuseLiikmelisuseTekstid();
        if (params.personType > 0 && params.personType < tyybid.size())
            osad << _(QStringLiteral("Isiku tüüp:")) + QLatin1Char(' ') + tyybid.at(params.personType);
        if (params.boardMembership > 0 && params.boardMembership < juhatus.size())
            osad << _(QStringLiteral("Juhatuse / nõukogu liikmelisus:")) + QLatin1Char(' ')
                    + juhatus.at(params.boardMembership);
    }
    osad.removeAll(QString());
    return osad.join(separator);
}

bool IsNumericFilter(const QString &text)
{
    return IsNumericFilterText(text);
}

QString BuildIsikFilterSql(
    const QString &alias, const QString &text, const QString &nameAlias, bool byClass, const QString &collate)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return QString();
    // Follows directly after a column name, with the collation between the two. The text " mari "
    // without a collation gives ISIKUTE_POHI.ISIK_KOGUNIMI CONTAINING 'mari'.
    const QString containing = (collate.isEmpty() ? QString() : QLatin1Char(' ') + collate)
        + QStringLiteral(" CONTAINING ") + db::QuoteLiteral(t);
    if (byClass) {
        // Class ids can be tested on the membership table alone; a name needs the join to
        // I_K_KLASSID below.
        if (IsNumericFilter(t))
            return QStringLiteral(
                       "EXISTS (SELECT I_K_KLASS_ID FROM ISIKU_K_KLASS WHERE ISIKU_K_KLASS.I_K_ID = ")
                + alias + QStringLiteral(".I_K_ID AND (")
                + FilterTextToSQL(t, QStringLiteral("ISIKU_K_KLASS.I_K_KLASS_ID"), false, fvkInteger)
                + QStringLiteral("))");
        return QStringLiteral(
                   "EXISTS (SELECT I_K_KLASSID.I_K_KLASS_ID FROM ISIKU_K_KLASS JOIN I_K_KLASSID ON "
                   "I_K_KLASSID.I_K_KLASS_ID = ISIKU_K_KLASS.I_K_KLASS_ID WHERE ISIKU_K_KLASS.I_K_ID = ")
            + alias + QStringLiteral(".I_K_ID AND I_K_KLASSID.I_K_KLASS_NIMI") + containing
            + QLatin1Char(')');
    }
    // The outer brackets keep the translated filter in one piece when the caller joins it to other
    // conditions.
    if (IsNumericFilter(t))
        return QLatin1Char('(') + FilterTextToSQL(t, alias + QStringLiteral(".I_K_ID"), false, fvkInteger)
            + QLatin1Char(')');
    // The table named here must already be in the caller's query, as no join is added.
    return (nameAlias.isEmpty() ? QStringLiteral("ISIKUTE_POHI") : nameAlias)
        + QStringLiteral(".ISIK_KOGUNIMI") + containing;
}
