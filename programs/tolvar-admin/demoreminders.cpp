#include "programs/tolvar-admin/demoreminders.h"

#include "programs/tolvar-admin/demoldocs.h"
#include "programs/tolvar-admin/demorows.h"

#include <QString>
#include <QVariant>

namespace admin
{

namespace
{
// The fee a debtor is billed with the letter: a service, taxed as the
// catalogue's services are.
const char kFeeArticle[] = "MEENUTUS";
constexpr double kFeePrice = 5.00;
// The demo's sales invoice kind: its debt goes into the subledger, so the
// fee is owed and reminded of as any invoice; the fee article is a service
// and moves no stock.
const char kFeeKind[] = "MYYK";
} // namespace

void fillDemoReminders(db::Transaction &t)
{
    execDemo(t,
        QStringLiteral("INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, YHIK, BAASHIND, VAL_KOOD, LADUSTATUD) "
                       "VALUES (:P0, :P1, 3, 'tk', :P2, 'EUR', 0)"),
        { QLatin1String(kFeeArticle), QString::fromUtf8("Meenutuskirja tasu"), kFeePrice });
    taxDemoArticleAtStandardRate(t, QLatin1String(kFeeArticle));
    execDemo(t,
        QStringLiteral(
            "INSERT INTO RES_MK_LIIGID (RES_MK_LIIGID_ID, RES_MK_LIIGID_NIMI, RES_MK_LIIGID_NIMI_2, "
            "TEKST_KIRJAL, TEKST_KIRJAL_2, TEKST_ARVEL, TEKST_ARVEL_2, TEH_LIIK_KOOD, ART_ID, "
            "ALATES_VOLAS_ARVEID, E_MAIL_READ_RECEIPT, E_MAIL_PRIORITY, LEPING_PEATATUD) "
            "VALUES ('MK1', :P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, 1, 0, 3, 0)"),
        { QString::fromUtf8("Esimene meeldetuletus"), QStringLiteral("First reminder"),
            QString::fromUtf8("Lugupeetud <#PART_NIMI#>!\r\n\r\nSeisuga <#KUUPAEV_SEISUGA#> on Teil tasumata "
                              "<#VOLG_KOKKU#> <#VAL_KOOD#>. Palume see tasuda.\r\n\r\n<#FIR_KOGUNIMI#>"),
            QStringLiteral("Dear <#PART_NIMI#>,\r\n\r\nas of <#KUUPAEV_SEISUGA#> <#VOLG_KOKKU#> <#VAL_KOOD#> "
                           "is unpaid. Please pay it.\r\n\r\n<#FIR_KOGUNIMI#>"),
            QString::fromUtf8("Meeldetuletuse tasu"), QStringLiteral("Reminder fee"), QLatin1String(kFeeKind),
            QLatin1String(kFeeArticle) });
}

} // namespace admin
