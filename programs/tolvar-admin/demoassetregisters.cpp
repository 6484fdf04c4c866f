#include "programs/tolvar-admin/demoassetregisters.h"

#include "programs/tolvar-admin/demorows.h"

#include "fixedassets/documents/pvkonteering.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QVariant>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace assetrows
{

// The module was taken into use with the year 2025: every act is on or
// after it.
const QDate kModuleStart(2025, 1, 1);

const struct {
    const char *number;
    const char *name;
    int subAccountGroup; // 10: one sub-account per asset
} kAccounts[] = {
    { "1910", "Ehitised", 10 },
    { "1911", "Ehitiste akumuleeritud kulum", 0 },
    { "1920", "Masinad ja seadmed", 10 },
    { "1921", "Masinate ja seadmete akumuleeritud kulum", 0 },
    { "1930", "Arvutid ja arvutisüsteemid", 10 },
    { "1931", "Arvutite akumuleeritud kulum", 0 },
    { "1940", "Transpordivahendid", 10 },
    { "1941", "Transpordivahendite akumuleeritud kulum", 0 },
    { "4850", "Põhivara ümberhindluse tulu", 0 },
    { "6810", "Ehitiste kulum", 0 },
    { "6820", "Masinate, seadmete ja sõidukite kulum", 0 },
    { "6850", "Põhivara ümberhindluse kulu", 0 },
    { "6860", "Põhivara mahakandmise kulu", 0 },
};

// The act kinds of the four asset operations (TEH_LIIK_KASUTUS), and the
// transition of assets the company had before the module: an acquisition
// too, but of what the books held already.
struct Kind {
    const char *code;
    const char *name;
    int operation;
    TPvKonteeringuLiik posting;
};
const Kind kKinds[] = {
    { "PVSOET", "Põhivara soetus", 1, TPvKonteeringuLiik::Soetus },
    { "PVULEK", "Põhivara üleminek", 1, TPvKonteeringuLiik::Uleminek },
    { "PVYH", "Põhivara ümberhindlus", 2, TPvKonteeringuLiik::Ymberhindlus },
    { "PVMAHA", "Põhivara mahakandmine", 3, TPvKonteeringuLiik::Mahakandmine },
    { "PVAMORT", "Põhivara amortisatsioon", 4, TPvKonteeringuLiik::Amortisatsioon },
};

// A straight line over the useful life, by the days of the interval; and
// the acquisition cost above the expected residual spread over the
// resource the asset gives in its life.
const struct {
    const char *code;
    const char *name;
    const char *formula;
    int usage;
} kPrinciples[] = {
    { "LINEAARNE", "Lineaarne", "SOETUSMAKSUMUS*AMORDI_MAAR/100*PAEVI_ARVUTUSES/PAEVI_AASTAS", 0 },
    { "KASUTUS", "Kasutuspõhine", "(SOETUSMAKSUMUS-EELDATAV_JAAK_VAARTUS)*RESURSI_KOGUS_PER/KOGURESURSS", 1 },
};

const struct {
    const char *code;
    const char *name;
} kResourceUnits[] = {
    { "MTH", "Mootoritund" },
    { "KM", "Läbisõit kilomeetrites" },
};

const struct {
    const char *code;
    const char *name;
    double life; // years
    double residualPercent;
    const char *principle;
    const char *assets;
    const char *depreciation;
    const char *expense;
} kGroups[] = {
    { "HOONED", "Hooned ja rajatised", 20, 0, "LINEAARNE", "1910", "1911", "6810" },
    { "MASINAD", "Masinad ja seadmed", 8, 10, "KASUTUS", "1920", "1921", "6820" },
    { "ARVUTID", "Arvutid ja arvutisüsteemid", 3, 0, "LINEAARNE", "1930", "1931", "6820" },
    { "SOIDUKID", "Sõidukid", 5, 20, "LINEAARNE", "1940", "1941", "6820" },
};

} // namespace assetrows
} // namespace

void fillDemoAssetRegisters(db::Transaction &t)
{
    using namespace assetrows;
    QList<QVariantList> rows;
    for (const auto &a : kAccounts)
        rows.append({ QString::fromLatin1(a.number), QString::fromUtf8(a.name), a.subAccountGroup });
    insertDemoRows(t, QStringLiteral("KONTOPLAAN"),
        { QStringLiteral("KONTO_NR"), QStringLiteral("KONTO_NIMI"), QStringLiteral("AKG_ID") }, rows);
    // Of the kind and class of the chart's accounts of their first digit:
    // the assets are assets, the depreciation an expense.
    execDemo(t,
        QStringLiteral("UPDATE KONTOPLAAN K SET "
                       "KT_KOOD = (SELECT FIRST 1 O.KT_KOOD FROM KONTOPLAAN O WHERE O.KT_KOOD IS NOT NULL "
                       "AND LEFT(O.KONTO_NR, 1) = LEFT(K.KONTO_NR, 1) ORDER BY O.KONTO_NR), "
                       "KL_KOOD = (SELECT FIRST 1 O.KL_KOOD FROM KONTOPLAAN O WHERE O.KT_KOOD IS NOT NULL "
                       "AND LEFT(O.KONTO_NR, 1) = LEFT(K.KONTO_NR, 1) ORDER BY O.KONTO_NR) "
                       "WHERE K.KT_KOOD IS NULL"));

    execDemo(t,
        QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_DATE_VALUE) VALUES "
                       "(NEXT VALUE FOR PARAM_ID_GEN, 'PV_MOODUL_KASUTUSEL_ALATES', :P0)"),
        { kModuleStart });
    execDemo(t,
        QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) VALUES "
                       "(NEXT VALUE FOR PARAM_ID_GEN, 'PV_YH_DEFAULT_TEH_LIIK', 'PVYH')"));

    execDemo(t,
        QStringLiteral("INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU, DOK_KLASS) VALUES "
                       "('PVAKT', 'Põhivara akt', 0, 0)"));
    for (const Kind &k : kKinds) {
        const int posting = int(db::GenId(t, QStringLiteral("KONT_ID_GEN")));
        execDemo(t,
            QStringLiteral(
                "INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (:P0, :P1, :P2)"),
            { posting, QString::fromUtf8(k.name),
                PvAktiKonteering(k.posting, QString::fromUtf8(k.name), QString::fromLatin1(k.code),
                    QStringLiteral("PVAKT")) });
        // Posted as soon as the act is saved, so its entry is there to see.
        execDemo(t,
            QStringLiteral("INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, "
                           "TEH_LIIK_KASUTUS, KONT_ID, KONT_OMA, KONTEERI_KOHE) VALUES "
                           "(:P0, :P1, 'PVAKT', 1, :P2, :P3, 2, 1)"),
            { QString::fromLatin1(k.code), QString::fromUtf8(k.name), k.operation, posting });
    }

    rows.clear();
    for (const auto &p : kPrinciples)
        rows.append({ QString::fromLatin1(p.code), QString::fromUtf8(p.name), QString::fromLatin1(p.formula),
            QStringLiteral("PVAMORT"), p.usage });
    insertDemoRows(t, QStringLiteral("AMORDI_POHIMOTE"),
        { QStringLiteral("AP_KOOD"), QStringLiteral("AP_NIMI"), QStringLiteral("AP_VALEM"),
            QStringLiteral("AMORT_TEH_LIIK"), QStringLiteral("RES_KULU_SISEST") },
        rows);

    rows.clear();
    for (const auto &u : kResourceUnits)
        rows.append({ QString::fromLatin1(u.code), QString::fromUtf8(u.name) });
    insertDemoRows(t, QStringLiteral("PV_RESURSI_YHIKUD"),
        { QStringLiteral("RESURSI_YHIK"), QStringLiteral("RESURSI_YHIK_NIMI") }, rows);

    rows.clear();
    for (const auto &g : kGroups)
        rows.append({ QString::fromLatin1(g.code), QString::fromUtf8(g.name), g.life, g.residualPercent, 1,
            QString::fromLatin1(g.expense), QStringLiteral("6850"), QStringLiteral("4850"),
            QString::fromLatin1(g.assets), QString::fromLatin1(g.depreciation), QStringLiteral("PVAMORT"),
            QStringLiteral("PVYH"), QString::fromLatin1(g.principle) });
    insertDemoRows(t, QStringLiteral("POHIVARA_GRUPP"),
        { QStringLiteral("PV_GRUPP_KOOD"), QStringLiteral("PV_GRUPP_NIMI"),
            QStringLiteral("YLDINE_KASULIK_ELUIGA"), QStringLiteral("EELD_JAAK_VAART_PROTS"),
            QStringLiteral("HINDAMISE_MEETOD"), QStringLiteral("AMORDI_KULUKONTO"),
            QStringLiteral("YH_KULUKONTO"), QStringLiteral("YH_TULUKONTO"), QStringLiteral("PV_AKTIVAKONTO"),
            QStringLiteral("PV_KONTRAAKTIVAKONTO"), QStringLiteral("AMORT_TEH_LIIK"),
            QStringLiteral("YH_TEH_LIIK"), QStringLiteral("AP_KOOD") },
        rows);
}

} // namespace admin
