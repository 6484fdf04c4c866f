#include "payroll/paydata/palgaperparams.h"

namespace
{
const QString KaardiTabel = QStringLiteral("ISIKU_KAARDID");

void lisaTingimus(QString &tulem, const QString &prefix, const QString &tingimus)
{
    tulem += (tulem.isEmpty() ? prefix : QStringLiteral(" AND ")) + tingimus;
}
} // namespace

bool IsikParamsNeedCard(const TPalgaPerArvutParams &params)
{
    return params.fixedSelectionKind != 1 && (params.personType > 0 || params.boardMembership > 0);
}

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
    if (params.selectionKind == 1 && params.personId > 0)
        lisaTingimus(
            tulem, firstPrefix, alias + QStringLiteral(".I_K_ID=") + QString::number(params.personId));
    else if (params.selectionKind == 2 && params.classId > 0)
        lisaTingimus(tulem, firstPrefix,
            QStringLiteral("EXISTS (SELECT I_K_KLASS_ID FROM ISIKU_K_KLASS WHERE ISIKU_K_KLASS.I_K_ID = ")
                + alias + QStringLiteral(".I_K_ID AND ISIKU_K_KLASS.I_K_KLASS_ID=")
                + QString::number(params.classId) + QLatin1Char(')'));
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
        lisaTingimus(tulem, firstPrefix,
            QStringLiteral("(COALESCE(") + KaardiTabel + QStringLiteral(".JUHATUSE_LIIGE, 0)=0 AND COALESCE(")
                + KaardiTabel + QStringLiteral(".NOUKOGU_LIIGE, 0)=0)"));
        break;
    default:
        break;
    }
    return tulem;
}
