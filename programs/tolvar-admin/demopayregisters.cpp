#include "programs/tolvar-admin/demopayregisters.h"

#include "programs/tolvar-admin/demodeclarations.h"
#include "programs/tolvar-admin/demorows.h"

#include <QDate>
#include <QVariant>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace payregisterrows
{

using namespace declarationaccounts;

// The codes the tax return's annex knows the payroll tax kinds by.
constexpr char IncomeTax[] = "0001";
constexpr char UnemploymentPerson[] = "0003";
constexpr char FundedPension[] = "0004";
constexpr char SocialTax[] = "0005";
constexpr char UnemploymentEmployer[] = "0009";

QVariant none()
{
    return QVariant();
}

// Easter Sunday of the Gregorian calendar (the anonymous algorithm of
// Meeus), which the two moving holidays follow.
QDate easterSunday(int year)
{
    const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

struct DemoHoliday {
    QDate day;
    QString name;
    int shorter; // hours the working day before it is shortened by
};

// The public holidays of a year under the Public Holidays Act.
QList<DemoHoliday> demoHolidays(int year)
{
    const QDate easter = easterSunday(year);
    return {
        { QDate(year, 1, 1), QStringLiteral("Uusaasta"), 3 },
        { QDate(year, 2, 24), QStringLiteral("Iseseisvuspäev"), 3 },
        { easter.addDays(-2), QStringLiteral("Suur reede"), 0 },
        { easter, QStringLiteral("Ülestõusmispühade 1. püha"), 0 },
        { QDate(year, 5, 1), QStringLiteral("Kevadpüha"), 0 },
        { easter.addDays(49), QStringLiteral("Nelipühade 1. püha"), 0 },
        { QDate(year, 6, 23), QStringLiteral("Võidupüha"), 3 },
        { QDate(year, 6, 24), QStringLiteral("Jaanipäev"), 0 },
        { QDate(year, 8, 20), QStringLiteral("Taasiseseisvumispäev"), 0 },
        { QDate(year, 12, 24), QStringLiteral("Jõululaupäev"), 3 },
        { QDate(year, 12, 25), QStringLiteral("Esimene jõulupüha"), 0 },
        { QDate(year, 12, 26), QStringLiteral("Teine jõulupüha"), 0 },
    };
}

} // namespace payregisterrows
} // namespace

void fillDemoPayRegistersCommon(db::Transaction &t)
{
    using namespace payregisterrows;
    // Estonia's public holidays of the years the demo's books and pay reach,
    // and of the year after them: the last working day of a year is
    // shortened by the New Year that follows it. The working day right
    // before New Year, Independence Day, Victory Day and Christmas Eve is
    // three hours shorter; no exchange rates are published on any of them.
    QList<QVariantList> holidayRows;
    for (int year = 2024; year <= 2027; ++year) {
        for (const DemoHoliday &h : demoHolidays(year))
            holidayRows.append(
                { QStringLiteral("EE"), h.day, h.name, h.shorter ? QVariant(h.shorter) : none(), 1 });
    }
    insertDemoRows(t, QStringLiteral("PYHAD"),
        { QStringLiteral("RIIGI_KOOD"), QStringLiteral("KUUPAEV"), QStringLiteral("PYHA_NIMI"),
            QStringLiteral("EELN_TOOP_LYHEM_H"), QStringLiteral("ON_KURSIPYHA") },
        holidayRows);
    insertDemoRows(t, QStringLiteral("TL_PEATUM_LIIGID"),
        { QStringLiteral("TL_PEAT_LIIK_KOOD"), QStringLiteral("TL_PEAT_LIIK_NIMI") },
        {
            { QStringLiteral("HAIGUS"), QStringLiteral("Ajutine töövõimetus") },
            { QStringLiteral("PUHKUS"), QStringLiteral("Puhkus") },
            { QStringLiteral("LAPSEHOOLD"), QStringLiteral("Lapsehoolduspuhkus") },
        });
    // The employer's part of the sick benefit from 2023: nothing for the
    // first three days, 70 % of the average pay for days 4 to 8; the fund
    // pays from day 9 on, so no range of the employer's scheme has it.
    insertDemoRows(t, QStringLiteral("H_HYVIT_ARVUT"),
        { QStringLiteral("H_HYVIT_ARVUT_ID"), QStringLiteral("H_HYVIT_ARVUT_ALATES"),
            QStringLiteral("H_HYVIT_ARVUT_KOMMENT"), QStringLiteral("RIIGI_KOOD") },
        { { 1, QDate(2023, 1, 1), QStringLiteral("Tööandja hüvitis 4.-8. päevani"), QStringLiteral("EE") } });
    insertDemoRows(t, QStringLiteral("H_HYVIT_ARVUT_R"),
        { QStringLiteral("H_HYVIT_ARVUT_R_ID"), QStringLiteral("H_HYVIT_ARVUT_ID"),
            QStringLiteral("ALATES_PAEVAST"), QStringLiteral("KUNI_PAEVANI"),
            QStringLiteral("PAEVATASU_KOEF"), QStringLiteral("KOMMENT") },
        { { 1, 1, 4, 8, 0.7, QStringLiteral("Tööandja") } });
    // Grounds of ending an employment under the Employment Contracts Act,
    // with the employment register's codes.
    insertDemoRows(t, QStringLiteral("TL_LOPETAM_LIIGID"),
        { QStringLiteral("TL_LOPET_LIIK_KOOD"), QStringLiteral("TL_LOPET_LIIK_NIMI"),
            QStringLiteral("TOR_TL_LOPET_KOOD"), QStringLiteral("RIIGI_KOOD") },
        {
            { QStringLiteral("TLS79"), QStringLiteral("Kokkuleppel (TLS § 79)"), QStringLiteral("TLS79"),
                QStringLiteral("EE") },
            { QStringLiteral("TLS85"), QStringLiteral("Töötaja korraline ülesütlemine (TLS § 85)"),
                QStringLiteral("TLS85"), QStringLiteral("EE") },
            { QStringLiteral("TLS89"), QStringLiteral("Koondamine (TLS § 89)"), QStringLiteral("TLS89"),
                QStringLiteral("EE") },
        });
    // Which pay enters the average pay and the vacation-pay base.
    insertDemoRows(t, QStringLiteral("TOOTASU_LIIGID_PSEAD"),
        { QStringLiteral("TOOTASU_LIIGID_PSEAD_KOOD"), QStringLiteral("TTLPS_NIMI"),
            QStringLiteral("SISALDUB_KESKMISES"), QStringLiteral("SISALDUB_PUHKUSES"),
            QStringLiteral("RIIGI_KOOD") },
        {
            { QStringLiteral("TOOTASU"), QStringLiteral("Töötasu"), 1, 1, QStringLiteral("EE") },
            { QStringLiteral("LISATASU"), QStringLiteral("Lisatasu ja preemia"), 1, 1, QStringLiteral("EE") },
            { QStringLiteral("PUHKUSTASU"), QStringLiteral("Puhkusetasu"), 0, 0, QStringLiteral("EE") },
            { QStringLiteral("PUHKKOMP"), QStringLiteral("Puhkusehüvitis"), 0, 0, QStringLiteral("EE") },
            { QStringLiteral("HAIGUSHYV"), QStringLiteral("Haigushüvitis"), 0, 0, QStringLiteral("EE") },
        });

    // Declared in the return as payment kind 10, with the tax-free income
    // the orders used on its memo account.
    insertDemoRows(t, QStringLiteral("TOOTASU_LIIGID_TSD"),
        { QStringLiteral("TOOTASU_LIIGID_TSD_KOOD"), QStringLiteral("TOOTASU_LIIGID_TSD_NIMI"),
            QStringLiteral("TMV_MIN_VALEM"), QStringLiteral("RIIGI_KOOD"),
            QStringLiteral("TAIENDAV_TMV_MIN_LIIK"), QStringLiteral("TSD_ARU_VALJAMAKSE_LIIK"),
            QStringLiteral("TMV_MIN_KONTO") },
        {
            { QStringLiteral("10"), QStringLiteral("Töötasu töölepingu alusel"),
                QStringLiteral("PALGA_MAAR_MVT_KUU"), QStringLiteral("EE"), 0, QStringLiteral("10"),
                QLatin1String(TaxFreeIncomeUsed) },
        });
    // The taxes the TSD kind pays and the accounts that hold them.
    const struct {
        const char *tax;
        const char *account;
    } taxes[] = {
        { IncomeTax, IncomeTaxDue },
        { UnemploymentPerson, UnemploymentPersonDue },
        { FundedPension, PensionDue },
        { SocialTax, SocialTaxDue },
        { UnemploymentEmployer, UnemploymentEmployerDue },
    };
    for (const auto &tax : taxes)
        insertDemoRows(t, QStringLiteral("TTL_TSD_ML"),
            { QStringLiteral("TOOTASU_LIIGID_TSD_KOOD"), QStringLiteral("ML_KOOD"),
                QStringLiteral("TTL_TSD_ML_KONTO") },
            { { QStringLiteral("10"), QLatin1String(tax.tax), QLatin1String(tax.account) } });

    // The taxes of pay in the order a pay order counts them: the pension and
    // the employee's insurance come off before the tax-free income, the
    // income tax after it; the employer's two are on top of the pay.
    const struct {
        const char *code;
        const char *name;
        int order;
        int withheld;
        int beforeTaxFree;
        const char *formula;
    } kinds[] = {
        { FundedPension, "Kohustuslik kogumispension", 1, 1, 1, "BRUTO_SUMMA*PALGA_MAAR_KOGUMISPENSION" },
        { UnemploymentPerson, "Töötuskindlustusmakse (töötaja)", 2, 1, 1,
            "BRUTO_SUMMA*PALGA_MAAR_TOOTUSKINDL_TOOTAJA" },
        { IncomeTax, "Tulumaks", 3, 1, 0,
            "(BRUTO_SUMMA-KINNIPEETUD_MAKSUD-MAKSUVABA_TULU)*PALGA_MAAR_TULUMAKS" },
        { SocialTax, "Sotsiaalmaks", 4, 0, 0,
            "MAX(BRUTO_SUMMA;PALGA_MAAR_SOTSM_KUUMAAR)*PALGA_MAAR_SOTSMAKS" },
        { UnemploymentEmployer, "Töötuskindlustusmakse (tööandja)", 5, 0, 0,
            "BRUTO_SUMMA*PALGA_MAAR_TOOTUSKINDL_TOOANDJA" },
    };
    for (const auto &k : kinds)
        execDemo(t,
            QStringLiteral(
                "UPDATE OR INSERT INTO MAKSU_LIIGID (ML_KOOD, RIIGI_KOOD, ML_NIMI, ON_PALGAORDERI_MAKS, "
                "MAKSU_VALEM, ARVUTUSE_JRK, PEETAKSE_KINNI, ENNE_MAKSUVABA_TULU, YMARDA) "
                "VALUES (:P0, 'EE', :P1, 1, :P2, :P3, :P4, :P5, 1) MATCHING (ML_KOOD)"),
            { QLatin1String(k.code), QString::fromUtf8(k.name), QLatin1String(k.formula), k.order, k.withheld,
                k.beforeTaxFree });

    // The pay kinds with the kinds their vacation pay, compensation and
    // sick benefit are paid as; the derived kinds themselves have none.
    const QStringList columns { QStringLiteral("TOOTASU_LIIGID_KOOD"), QStringLiteral("TOOTASU_LIIGID_NIMI"),
        QStringLiteral("TOOTASU_LIIGID_PSEAD_KOOD"), QStringLiteral("TOOTASU_LIIGID_TSD_KOOD"),
        QStringLiteral("PUHKUSE_TASULIIK"), QStringLiteral("PUHKUSEKOMP_TASULIIK"),
        QStringLiteral("HAIGUSHYV_TASULIIK"), QStringLiteral("POTENTSIAALNE"), QStringLiteral("RIIGI_KOOD"),
        QStringLiteral("TTLS_KULUKONTO"), QStringLiteral("TTLS_VOLAKONTO"), QStringLiteral("PALGA_ARU_GR_ID"),
        QStringLiteral("TTLS_YLD_COPY") };
    const auto kind = [](const char *code, const char *name, const char *statutory, const char *vacation,
                          const char *compensation, const char *sick, const char *group) {
        const auto text = [](const char *v) { return v ? QVariant(QString::fromUtf8(v)) : none(); };
        return QVariantList { text(code), text(name), text(statutory), QStringLiteral("10"), text(vacation),
            text(compensation), text(sick), 0, QStringLiteral("EE"), QLatin1String(Wages),
            QLatin1String(WagesDue), text(group), 1 };
    };
    insertDemoRows(t, QStringLiteral("TOOTASU_LIIGID_SISE"), columns,
        {
            kind("KUUPALK", "Kuupalk", "TOOTASU", "PUHKUS", "PUHKKOMP", "HAIGUS", "Põhipalk"),
            kind("TUNNIPALK", "Tunnipalk", "TOOTASU", "PUHKUS", "PUHKKOMP", "HAIGUS", "Põhipalk"),
            kind("PREEMIA", "Preemia", "LISATASU", "PUHKUS", "PUHKKOMP", "HAIGUS", "Lisatasud"),
            kind("PUHKUS", "Puhkusetasu", "PUHKUSTASU", nullptr, nullptr, nullptr, "Puhkusetasud"),
            kind("PUHKKOMP", "Puhkusehüvitis", "PUHKKOMP", nullptr, nullptr, nullptr, "Puhkusetasud"),
            kind("HAIGUS", "Haigushüvitis", "HAIGUSHYV", nullptr, nullptr, nullptr, "Hüvitised"),
        });
}

namespace
{

// The units of work and of goods, and the kinds of vacation.
void fillPayUnits(db::Transaction &t)
{
    insertDemoRows(t, QStringLiteral("TOO_YHIKUD"),
        { QStringLiteral("TOO_YHIK_KOOD"), QStringLiteral("TOO_YHIK_NIMI"), QStringLiteral("TOO_YHIK_LYHEND"),
            QStringLiteral("TOO_YHIK_AKTIIVNE") },
        {
            { QStringLiteral("TUND"), QStringLiteral("Töötund"), QStringLiteral("h"), 1 },
            { QStringLiteral("KOMPLEKT"), QStringLiteral("Komplekteeritud tellimus"), QStringLiteral("tell"),
                1 },
            { QStringLiteral("INVENT"), QStringLiteral("Inventuuri rida"), QStringLiteral("rida"), 0 },
        });
    // A pack of goods is picked as six orders' worth of work.
    insertDemoRows(t, QStringLiteral("TOOTE_YHIKUD"),
        { QStringLiteral("TOOTE_YHIK_KOOD"), QStringLiteral("TOOTE_YHIK_NIMI"),
            QStringLiteral("TOOTE_YHIK_LYHEND"), QStringLiteral("TOO_YHIK_KOOD"),
            QStringLiteral("TOO_YHIKU_KOGUS") },
        { { QStringLiteral("TK"), QStringLiteral("Tükk"), QStringLiteral("tk"), QStringLiteral("KOMPLEKT"),
              1 },
            { QStringLiteral("PAKK"), QStringLiteral("Pakk"), QStringLiteral("pk"),
                QStringLiteral("KOMPLEKT"), 6 } });
    insertDemoRows(t, QStringLiteral("PUHKUSE_LIIGID"),
        { QStringLiteral("PUHKUSE_LIIK_KOOD"), QStringLiteral("PUHKUSE_LIIK_NIMI"),
            QStringLiteral("ON_TASUSTATUD"), QStringLiteral("ON_KORRALINE"),
            QStringLiteral("TL_PEAT_LIIK_KOOD") },
        {
            { QStringLiteral("POHI"), QStringLiteral("Põhipuhkus"), 1, 1, QStringLiteral("PUHKUS") },
            { QStringLiteral("OPPE"), QStringLiteral("Õppepuhkus"), 1, 0, QStringLiteral("PUHKUS") },
            { QStringLiteral("TASUTA"), QStringLiteral("Tasustamata puhkus"), 0, 0,
                QStringLiteral("PUHKUS") },
            { QStringLiteral("LAPSEHOOLD"), QStringLiteral("Lapsehoolduspuhkus"), 0, 0,
                QStringLiteral("LAPSEHOOLD") },
        });
}

// The pay constants: the published rates and the company's own.
void fillPayConstants(db::Transaction &t)
{
    // The published rates, each from the first day of its year: income tax
    // 20 % in 2024 and 22 % from 2025; the monthly tax-free income of 654
    // euros decreasing between 1,200 and 2,100 euros of monthly pay in 2024
    // and 2025 (MVT_KAHANEMINE 1), 700 euros for everyone in 2026
    // (MVT_KAHANEMINE 0); the monthly minimum base of the social tax.
    const QDate y2024(2024, 1, 1), y2025(2025, 1, 1), y2026(2026, 1, 1);
    struct Rate {
        const char *code;
        QDate from;
        double value;
        const char *name;
    };
    const Rate rates[] = {
        { "TULUMAKS", y2024, 0.20, "Tulumaksu määr" },
        { "TULUMAKS", y2025, 0.22, "Tulumaksu määr" },
        { "MVT_KUU", y2024, 654, "Maksuvaba tulu kuus" },
        { "MVT_KUU", y2026, 700, "Maksuvaba tulu kuus" },
        { "MVT_KAHANEMINE", y2024, 1, "Maksuvaba tulu kahaneb sissetulekuga (1 jah, 0 ei)" },
        { "MVT_KAHANEMINE", y2026, 0, "Maksuvaba tulu kahaneb sissetulekuga (1 jah, 0 ei)" },
        { "MVT_KAHANEB_ALATES", y2024, 1200, "Maksuvaba tulu kahaneb kuutulust alates" },
        { "MVT_KAHANEB_KUNI", y2024, 2100, "Maksuvaba tulu on null kuutulust alates" },
        { "TOOTUSKINDL_TOOTAJA", y2024, 0.016, "Töötuskindlustusmakse (töötaja)" },
        { "TOOTUSKINDL_TOOANDJA", y2024, 0.008, "Töötuskindlustusmakse (tööandja)" },
        { "KOGUMISPENSION", y2024, 0.02, "Kohustuslik kogumispension" },
        { "SOTSMAKS", y2024, 0.33, "Sotsiaalmaksu määr" },
        { "SOTSM_KUUMAAR", y2024, 725, "Sotsiaalmaksu kuumäär" },
        { "SOTSM_KUUMAAR", y2025, 820, "Sotsiaalmaksu kuumäär" },
        { "SOTSM_KUUMAAR", y2026, 886, "Sotsiaalmaksu kuumäär" },
        { "KUUPALK", y2025, 1800, "Täistööajaga kuupalk" },
        { "TUNNITASU", y2025, 9.5, "Laotöötaja tunnitasu" },
        { "KOMPLEKT_TASU", y2025, 0.6, "Tasu komplekteeritud tellimuse eest" },
        { "PREEMIA", y2025, 150, "Kvartalipreemia" },
    };
    QList<QVariantList> rows;
    int id = 0;
    for (const Rate &r : rates)
        rows.append({ ++id, QLatin1String(r.code), r.from, r.value, QStringLiteral("EUR"),
            QString::fromUtf8(r.name) });
    // The quarterly bonus is paid with a quarter's last month; a formula has
    // no calendar of its own, so the months are marked here, the first
    // month after the demo's years marked off again.
    for (QDate month = y2025; month <= QDate(2028, 1, 1); month = month.addMonths(1))
        if (month.month() % 3 != 2)
            rows.append({ ++id, QStringLiteral("KVARTALI_LOPUKUU"), month, month.month() % 3 == 0 ? 1 : 0,
                QStringLiteral("EUR"), QStringLiteral("Kvartali viimane kuu (1 jah, 0 ei)") });
    insertDemoRows(t, QStringLiteral("PALGA_KONST"),
        { QStringLiteral("PALGA_KONST_ID"), QStringLiteral("KONST_SYSNIMI"), QStringLiteral("KEHTIV_ALATES"),
            QStringLiteral("VAARTUS"), QStringLiteral("VAL_KOOD"), QStringLiteral("KIRJELDUS") },
        rows);
    passDemoSequence(t, "PALGA_KONST_ID_GEN", id);
}

// The pay packages and their formulas.
void fillPayPackages(db::Transaction &t)
{
    using namespace payregisterrows;
    const QDate y2025(2025, 1, 1);
    insertDemoRows(t, QStringLiteral("PALGA_PAKETID"),
        { QStringLiteral("PALGA_PAKETID_ID"), QStringLiteral("PALGA_PAKETID_NIMI") },
        { { 1, QStringLiteral("Kuupalgaline") }, { 2, QStringLiteral("Tunnipalgaline laotöötaja") } });
    passDemoSequence(t, "PALGA_PAKETID_ID_GEN", 2);
    const QStringList formulaColumns { QStringLiteral("PALGA_VALEMID_ID"), QStringLiteral("PALGA_PAKETID_ID"),
        QStringLiteral("PALGA_VALEMID_NIMI"), QStringLiteral("VALEM"), QStringLiteral("TOOTASU_LIIGID_KOOD"),
        QStringLiteral("VAL_KOOD"), QStringLiteral("KEHTIV_ALATES"), QStringLiteral("SOBIVAD_TOOYHIKUD"),
        QStringLiteral("SELGITUS_AK_REAL"), QStringLiteral("VALEMI_RAKEND_TING"),
        QStringLiteral("KOGUSE_VALEM"), QStringLiteral("TOOYHIKUD_AK_REALE") };
    insertDemoRows(t, QStringLiteral("PALGA_VALEMID"), formulaColumns,
        {
            { 1, 1, QStringLiteral("Kuupalk"),
                QStringLiteral("PALGA_MAAR_KUUPALK*ISIKU_TOOAJA_MAAR*TOOAEG_KOKKU_TA_KOKKU_TUNDE/"
                               "TOOAEG_KOKKU_TG_NORM_TUNDE"),
                QStringLiteral("KUUPALK"), QStringLiteral("EUR"), y2025, none(), QStringLiteral("Kuupalk"),
                QStringLiteral("TOOAEG_KOKKU_TG_NORM_TUNDE>0"), none(), 0 },
            { 2, 1, QStringLiteral("Kvartalipreemia"), QStringLiteral("PALGA_MAAR_PREEMIA"),
                QStringLiteral("PREEMIA"), QStringLiteral("EUR"), y2025, none(),
                QStringLiteral("Kvartalipreemia"), QStringLiteral("PALGA_MAAR_KVARTALI_LOPUKUU>0"), none(),
                0 },
            { 3, 2, QStringLiteral("Tunnipalk"), QStringLiteral("KOGUS*PALGA_MAAR_TUNNITASU"),
                QStringLiteral("TUNNIPALK"), QStringLiteral("EUR"), y2025, none(),
                QStringLiteral("Tunnipalk"), none(), QStringLiteral("TOOAEG_KOKKU_TA_KOKKU_TUNDE"), 0 },
            { 4, 2, QStringLiteral("Komplekteerimine"),
                QStringLiteral("TOOYHIKUTE_KOGUS*PALGA_MAAR_KOMPLEKT_TASU"), QStringLiteral("TUNNIPALK"),
                QStringLiteral("EUR"), y2025, QStringLiteral("KOMPLEKT"),
                QStringLiteral("Komplekteeritud tellimused"), none(), none(), 1 },
        });
    passDemoSequence(t, "PALGA_VALEMID_ID_GEN", 4);
}

// The payroll documents' kinds and the payroll settings.
void fillPayKindsAndSettings(db::Transaction &t)
{
    using namespace payregisterrows;
    // The payroll documents' transaction kinds; their postings and print
    // forms come with the documents.
    execDemo(t,
        QStringLiteral(
            "UPDATE OR INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU, DOK_KLASS) "
            "VALUES ('PALK', 'Palgadokument', 0, 0) MATCHING (DOK_TYYP_KOOD)"));
    const struct {
        const char *code;
        const char *name;
    } kinds[] = {
        { "PALK", "Palgaarvestus" },
        { "PALGAORD", "Palgaorder" },
        { "PUHKERALD", "Puhkusetasu eraldis" },
    };
    for (const auto &k : kinds)
        execDemo(t,
            QStringLiteral("INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE) "
                           "VALUES (:P0, :P1, 'PALK', 1)"),
            { QLatin1String(k.code), QString::fromUtf8(k.name) });

    // The explanation is offered but not used: "Kasuta" stays at its default
    // (no row), as a company that never ticked it has it.
    const struct {
        const char *name;
        QVariant text;
        QVariant number;
    } settings[] = {
        { "TL_PEAT_LIIK_HAIGUSLEHT", QStringLiteral("HAIGUS"), none() },
        { "PALGA_AK_TEH_LIIK", QStringLiteral("PALK"), none() },
        { "PALGAORD_TEH_LIIK", QStringLiteral("PALGAORD"), none() },
        { "PUHK_TASU_ERALD_TEH_LIIK", QStringLiteral("PUHKERALD"), none() },
        { "PALGA_MAKSEAEG_PAEVI", none(), 10 },
        { "MAKSEKORR_YLD_SELGITUS", QStringLiteral("Töötasu"), none() },
    };
    for (const auto &s : settings)
        execDemo(t,
            QStringLiteral(
                "UPDATE OR INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE, PARAM_INT_VALUE) "
                "VALUES (:P0, :P1, :P2) MATCHING (PARAM_NAME)"),
            { QLatin1String(s.name), s.text, s.number });
}

} // namespace

void fillDemoPayRegisters(db::Transaction &t)
{
    fillPayUnits(t);
    fillPayConstants(t);
    fillPayPackages(t);
    fillPayKindsAndSettings(t);
}

} // namespace admin
