#include "programs/tolvar-admin/demopaytaxes.h"

#include "programs/tolvar-admin/demodeclarations.h"
#include "programs/tolvar-admin/demorows.h"

#include "common/docdesc/descbuilders.h"
#include "common/docdesc/vardata.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QVariant>

namespace admin
{

void fillDemoPayTaxes(db::Transaction &t)
{
    // BRUTO_SUMMA is the gross of the TSD kind, BAAS_SUMMA what is left of
    // it after the withheld taxes before the tax-free income and after the
    // tax-free income itself. The pension and the employee's insurance
    // come off first; the income tax is taken on what is left over the
    // tax-free income. The social tax is due on the month's pay but at
    // least on the monthly minimum base, which a pensioner and a person of
    // partial or no work capacity do not owe, nor a month whose earlier
    // orders were taxed above it. Otherwise an order takes the month's pay
    // so far, or the minimum, less the base its earlier orders taxed, so a
    // second order tops up nothing a first one covered; computed again after
    // a later order, whose pay the month's then holds, it takes no more than
    // its own pay or the minimum still untaxed.
    const struct {
        const char *code;
        int order;
        int withheld;
        int beforeTaxFree;
        const char *base;
        const char *allowance;
        const char *tax;
    } kinds[] = {
        { "0004", 1, 1, 1, "ISIKUL_KOGUM_PENSION*BRUTO_SUMMA", nullptr,
            "MAKSU_ALUS_SUM*PALGA_MAAR_KOGUMISPENSION" },
        { "0003", 2, 1, 1, "(1-ISIK_ON_PENSIONAR)*BRUTO_SUMMA", nullptr,
            "MAKSU_ALUS_SUM*PALGA_MAAR_TOOTUSKINDL_TOOTAJA" },
        { "0001", 3, 1, 0, "BAAS_SUMMA+MAKSUVABA_TULU", "MAKSUVABA_TULU", "MAKSUST_SUM*PALGA_MAAR_TULUMAKS" },
        { "0005", 4, 0, 0,
            "ISIK_ON_PENSIONAR+ISIK_ON_TOOVOIMETUSPENSIONAR>0"
            "|MAKSU_ALUS_SUM_SAMAS_KUUS>PALGA_MAAR_SOTSM_KUUMAAR?BRUTO_SUMMA"
            ":MIN(MAX(BRUTO_SUMMA+ML_BRUTO_SAMAS_KUUS;PALGA_MAAR_SOTSM_KUUMAAR)-MAKSU_ALUS_SUM_SAMAS_KUUS;"
            "MAX(BRUTO_SUMMA;PALGA_MAAR_SOTSM_KUUMAAR-MAKSU_ALUS_SUM_SAMAS_KUUS))",
            nullptr, "MAKSU_ALUS_SUM*PALGA_MAAR_SOTSMAKS" },
        { "0009", 5, 0, 0, "(1-ISIK_ON_PENSIONAR)*BRUTO_SUMMA", nullptr,
            "MAKSU_ALUS_SUM*PALGA_MAAR_TOOTUSKINDL_TOOANDJA" },
    };
    const auto text = [](const char *v) { return v ? QVariant(QLatin1String(v)) : QVariant(); };
    for (const auto &k : kinds)
        execDemo(t,
            QStringLiteral(
                "UPDATE MAKSU_LIIGID SET ON_PALGAORDERI_MAKS = 1, ARVUTUSE_JRK = :P1, PEETAKSE_KINNI = :P2, "
                "ENNE_MAKSUVABA_TULU = :P3, YMARDA = 0, MAKSU_ALUS_SUM_VALEM = :P4, "
                "MAKSU_SOODUST_SUM_VALEM = :P5, MAKSU_VALEM = :P6 WHERE ML_KOOD = :P0"),
            { QLatin1String(k.code), k.order, k.withheld, k.beforeTaxFree, text(k.base), text(k.allowance),
                text(k.tax) });
    // The whole base left after the taxes before it counts for the
    // tax-free income; how much of it is free the order works out.
    execDemo(t,
        QStringLiteral("UPDATE TOOTASU_LIIGID_TSD SET TMV_MIN_VALEM = 'TMV_MIN_ALUS_SUMMA' WHERE "
                       "TOOTASU_LIIGID_TSD_KOOD = '10'"));
}

namespace
{

QByteArray payOrderPosting()
{
    using namespace declarationaccounts;
    ContDesc desc;
    desc.Name = QStringLiteral("Palgaorder");
    desc.DokTyypKood = QStringLiteral("PALK");
    desc.TehLiikKood = QStringLiteral("PALGAORD");
    desc.Header.KandeKuupVar = QStringLiteral("MAKSE_KUUP");
    desc.Header.DokKuupVar = QStringLiteral("MAKSE_KUUP");
    desc.Header.DefVal = QStringLiteral("EUR");
    desc.Header.KandeSelgitus = QStringLiteral("Palgaorder: <#ISIK_KOGUNIMI#>");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("MAKSE_KUUP"), vtDate);
    AddVar(*head, QStringLiteral("ISIK_KOGUNIMI"), vtText);
    AddVar(*head, QStringLiteral("VALJA_MAKSTA"), vtFloat);
    AddVar(*head, QStringLiteral("KINNIPEETUD_MAKSUD"), vtFloat);
    TRowDesc *r = AddRow(*head, QStringLiteral("Välja makstud"), QStringLiteral("1020"));
    r->Ksumma = QStringLiteral("VALJA_MAKSTA");
    r = AddRow(*head, QStringLiteral("Kinnipeetud maksud"), QLatin1String(IncomeTaxDue));
    r->Ksumma = QStringLiteral("KINNIPEETUD_MAKSUD");
    r = AddRow(*AddGroup(desc, SummaryGroupName), QStringLiteral("Töötasu võlg"), QLatin1String(WagesDue));
    r->Dsumma = QStringLiteral("$Y$_TOTAL_K");
    return desc.SaveToBytes();
}

} // namespace

void fillDemoPayOrderPosting(db::Transaction &t)
{
    const int posting = int(db::GenId(t, QStringLiteral("KONT_ID_GEN")));
    execDemo(t,
        QStringLiteral("INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (:P0, :P1, :P2)"),
        { posting, QStringLiteral("Palgaorder"), payOrderPosting() });
    execDemo(t,
        QStringLiteral("UPDATE TEH_LIIK SET KONT_ID = :P0, KONT_OMA = 2 WHERE TEH_LIIK_KOOD = 'PALGAORD'"),
        { posting });
}

} // namespace admin
