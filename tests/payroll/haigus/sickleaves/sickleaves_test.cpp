// Sick-leave certificates on a company database: the release periods write
// their contract suspensions and give the certificate its dates and days,
// and the employer's sick benefit goes onto an additional pay card, checked
// against the Health Insurance Act's rules from 2023 computed here.

#include "common/dbcore/maindata.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "payroll/haigus/haigusandmed.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <memory>

namespace sickleavestest
{
namespace
{

constexpr int Mari = 1;

// Mari Maasikas: employed from 2020, a monthly pay of 770 and a bonus of
// 330 confirmed for each month from September 2023 to February 2024 (the
// base of March 2024), the March period open for the benefit's card.
class SickLeaves : public companytest::ProgramSuite<SickLeaves>
{
public:
    static void makeCompanies()
    {
        QStringList seed {
            QStringLiteral("insert into ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) values (1, 1, "
                           "'Mari Maasikas')"),
            QStringLiteral("insert into ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
                           "TOOSUHE_ALATES, MUUDAT_JOUST_ALATES) values (1, 1, 0, 'Mari', 'Maasikas', "
                           "'2020-01-01', '2020-01-01')"),
            QStringLiteral("insert into ISIKU_POHIPUHKUS (I_K_ID, IPP_ALATES_KUUP, POHIPUHKUS_PAEVI) values "
                           "(1, '2000-01-01', 28)"),
            QStringLiteral("insert into SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) values "
                           "(gen_id(PARAM_ID_GEN, 1), 'TL_PEAT_LIIK_HAIGUSLEHT', 'HAIGUS')"),
            QStringLiteral("insert into SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_INT_VALUE) values "
                           "(gen_id(PARAM_ID_GEN, 1), 'PALGA_MAKSEAEG_PAEVI', 10)"),
        };
        const char *const months[] = { "2023-09-01", "2023-10-01", "2023-11-01", "2023-12-01", "2024-01-01",
            "2024-02-01", "2024-03-01" };
        int koond = 0;
        for (int i = 0; i < 7; ++i) {
            seed << QStringLiteral("insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) values "
                                   "(%1, '%2', dateadd(-1 day to dateadd(1 month to date '%2')))")
                        .arg(i + 1)
                        .arg(QLatin1String(months[i]));
            if (i == 6) break;
            seed << QStringLiteral(
                "insert into PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, "
                "I_K_ID, KINNITATUD) values (%1, %1, 0, %2, 1, '2024-03-01')")
                        .arg(901 + i)
                        .arg(i + 1);
            for (const auto &[kind, amount] : { std::pair { "KUUPALK", 770 }, std::pair { "PREEMIA", 330 } })
                seed << QStringLiteral("insert into PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, "
                                       "TOOTASU_LIIGID_KOOD, VAL_KOOD, ARVESTATUD_VAL) values (%1, %2, '%3', "
                                       "'EUR', %4)")
                            .arg(900 + ++koond)
                            .arg(901 + i)
                            .arg(QLatin1String(kind))
                            .arg(amount);
        }
        // Jaan Kask: a month of his base paid in dollars, which have no rate.
        seed << QStringLiteral("insert into ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) values (2, 1, "
                               "'Jaan Kask')");
        seed << QStringLiteral("insert into ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
                               "TOOSUHE_ALATES, MUUDAT_JOUST_ALATES) values (2, 1, 0, 'Jaan', 'Kask', "
                               "'2020-01-01', '2020-01-01')");
        seed << QStringLiteral(
            "insert into ISIKU_POHIPUHKUS (I_K_ID, IPP_ALATES_KUUP, POHIPUHKUS_PAEVI) values "
            "(2, '2000-01-01', 28)");
        seed << QStringLiteral(
            "insert into PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, I_K_ID, "
            "KINNITATUD) values (950, 950, 0, 4, 2, '2024-03-01')");
        seed << QStringLiteral("insert into PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, "
                               "TOOTASU_LIIGID_KOOD, VAL_KOOD, ARVESTATUD_VAL) values (950, 950, 'KUUPALK', "
                               "'USD', 1000)");
        // A card row of the pay kind TEST_KEELD is refused: a save that
        // fails half-way.
        seed << QStringLiteral(
            "create trigger TEST_KEELD for PALGA_AK_READ before insert as begin "
            "if (new.TOOTASU_LIIGID_KOOD = 'KEELATUD') then exception E_PUUDUMINE_PERIOOD; "
            "end");
        addCompany({ .code = QStringLiteral("HAIG"),
            .file = QStringLiteral("haig.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1"),
            .seed = seed });

        commonSql(
            QStringLiteral("update or insert into TL_PEATUM_LIIGID (TL_PEAT_LIIK_KOOD, TL_PEAT_LIIK_NIMI) "
                           "values ('HAIGUS', 'Haigus')"));
        commonSql(QStringLiteral(
            "update or insert into TOOTASU_LIIGID_PSEAD (TOOTASU_LIIGID_PSEAD_KOOD, TTLPS_NIMI, "
            "SISALDUB_KESKMISES, SISALDUB_PUHKUSES) values ('TOOTASU', 'Töötasu', 1, 1)"));
        commonSql(QStringLiteral(
            "update or insert into TOOTASU_LIIGID_PSEAD (TOOTASU_LIIGID_PSEAD_KOOD, TTLPS_NIMI, "
            "SISALDUB_KESKMISES, SISALDUB_PUHKUSES) values ('HYVITIS', 'Hüvitis', 0, 0)"));
        for (const char *kind : { "KUUPALK", "PREEMIA" })
            commonSql(
                QStringLiteral("update or insert into TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, "
                               "TOOTASU_LIIGID_NIMI, TOOTASU_LIIGID_PSEAD_KOOD, PUHKUSE_TASULIIK, "
                               "PUHKUSEKOMP_TASULIIK, HAIGUSHYV_TASULIIK, POTENTSIAALNE) values ('%1', '%1', "
                               "'TOOTASU', 'PUHKUS', 'PUHKKOMP', 'HAIGUS', 0)")
                    .arg(QLatin1String(kind)));
        for (const char *kind : { "HAIGUS", "KEELATUD" })
            commonSql(QStringLiteral("update or insert into TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, "
                                     "TOOTASU_LIIGID_NIMI, TOOTASU_LIIGID_PSEAD_KOOD, POTENTSIAALNE) values "
                                     "('%1', 'Haigushüvitis', 'HYVITIS', 0)")
                          .arg(QLatin1String(kind)));
        // The employer's part from 2023; an older scheme that paid from the
        // second day no longer applies.
        commonSql(QStringLiteral("delete from H_HYVIT_ARVUT where RIIGI_KOOD = 'EE'"));
        commonSql(
            QStringLiteral("insert into H_HYVIT_ARVUT (H_HYVIT_ARVUT_ID, H_HYVIT_ARVUT_ALATES, RIIGI_KOOD) "
                           "values (901, '2018-01-01', 'EE')"));
        commonSql(
            QStringLiteral("insert into H_HYVIT_ARVUT_R (H_HYVIT_ARVUT_ID, ALATES_PAEVAST, KUNI_PAEVANI, "
                           "PAEVATASU_KOEF) values (901, 2, 8, 0.7)"));
        commonSql(
            QStringLiteral("insert into H_HYVIT_ARVUT (H_HYVIT_ARVUT_ID, H_HYVIT_ARVUT_ALATES, RIIGI_KOOD) "
                           "values (902, '2023-01-01', 'EE')"));
        commonSql(
            QStringLiteral("insert into H_HYVIT_ARVUT_R (H_HYVIT_ARVUT_ID, ALATES_PAEVAST, KUNI_PAEVANI, "
                           "PAEVATASU_KOEF) values (902, 4, 8, 0.7)"));
    }

protected:
    void SetUp() override
    {
        for (const char *sql : { "delete from PALGA_AK_READ where PALGA_AK_HEAD_ID < 900",
                 "delete from PALGA_AK_KOOND where PALGA_AK_HEAD_ID < 900",
                 "delete from PALGA_AK_HEAD where PALGA_AK_HEAD_ID < 900", "delete from HAIGUSLEHED",
                 "delete from TL_PEATUMISED",
                 "update SETUP_PARAMS set PARAM_STR_VALUE = 'HAIGUS' where PARAM_NAME = "
                 "'TL_PEAT_LIIK_HAIGUSLEHT'" })
            companySql(QString::fromLatin1(sql));
        commonSql(QStringLiteral("update TOOTASU_LIIGID_SISE set HAIGUSHYV_TASULIIK = 'HAIGUS' "
                                 "where TOOTASU_LIIGID_KOOD in ('KUUPALK', 'PREEMIA')"));
        ASSERT_NO_FATAL_FAILURE(companytest::ProgramSuite<SickLeaves>::SetUp());
    }
    void TearDown() override
    {
        EXPECT_EQ(script().pendingAnswers(), 0U) << "answers left unused";
        companytest::ProgramSuite<SickLeaves>::TearDown();
    }
    void opened() override
    {
        companytest::ProgramSuite<SickLeaves>::opened();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
        data = &HaigusLehed(*palk);
    }
    void closing() override
    {
        data = nullptr;
        palk.reset();
        companytest::ProgramSuite<SickLeaves>::closing();
    }

    // A certificate handed to the employer and to be paid, with its
    // release periods ("" for an open end); its id.
    int certificate(const QList<std::pair<QString, QString>> &periods, const QString &comment = QString(),
        int kind = 0, bool toBePaid = true)
    {
        db::DataSet &c = data->quHaigusLehed;
        if (!c.Active()) c.Open();
        c.Append();
        c.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(Mari);
        c.FieldByName(QStringLiteral("HL_LIIK"))->setAsInteger(kind);
        c.FieldByName(QStringLiteral("HL_TA_ESITATUD"))->setText(QStringLiteral("Jah"));
        c.FieldByName(QStringLiteral("HL_MAKSTA_HAIGUSHYV"))->setAsInteger(toBePaid ? 1 : 0);
        if (!comment.isEmpty()) c.FieldByName(QStringLiteral("HL_KOMMENT"))->setAsString(comment);
        c.Post();
        const int id = c.FieldByName(QStringLiteral("HAIGUSLEHED_ID"))->AsInteger();
        for (const auto &[from, to] : periods)
            period(from, to);
        return id;
    }
    void period(const QString &from, const QString &to, const QString &comment = QString())
    {
        db::DataSet &r = data->quHLRead;
        r.Append();
        r.FieldByName(QStringLiteral("HL_RIDA_ALGUS"))->setText(from);
        if (!to.isEmpty()) r.FieldByName(QStringLiteral("HL_RIDA_LOPP"))->setText(to);
        if (!comment.isEmpty()) r.FieldByName(QStringLiteral("HL_RIDA_KOMMENT"))->setAsString(comment);
        r.Post();
    }
    int benefit(const QDate &start, const QDate &end, const QDate &at = QDate(2024, 3, 15))
    {
        return data->ArvutaHaigushyvitis(Mari, int(start.daysTo(end)) + 1, end, start, at);
    }
    QList<QVariantList> benefitRows()
    {
        return rows(
            QStringLiteral("select trim(R.TOOTASU_LIIGID_KOOD), trim(R.TOOTASU_LIIK_ALUS), R.SUM_VAL, "
                           "R.SELGITUS from PALGA_AK_READ R join PALGA_AK_HEAD H on H.PALGA_AK_HEAD_ID = "
                           "R.PALGA_AK_HEAD_ID where H.LISAKAART = 1 order by R.SUM_VAL desc"));
    }
    int additionalCards()
    {
        return value(QStringLiteral("select count(*) from PALGA_AK_HEAD where LISAKAART = 1")).toInt();
    }

    std::unique_ptr<TdmTooPalkFirma> palk;
    TdmHaigusLehed *data = nullptr;
};

TEST_F(SickLeaves, ReleasePeriodsGiveTheCertificateItsDaysAndEachItsSuspension)
{
    ui::ScriptedScope boxes;
    const int id = certificate(
        { { QStringLiteral("04.03.2024"), QStringLiteral("08.03.2024") } }, QStringLiteral("Gripp"));
    period(QStringLiteral("09.03.2024"), QString(), QStringLiteral("jätkub"));
    db::DataSet &c = data->quHaigusLehed;
    // Shown at once, read back from the database.
    EXPECT_EQ(c.FieldByName(QStringLiteral("HL_ALGUS"))->AsDate(), QDate(2024, 3, 4));
    EXPECT_TRUE(c.FieldByName(QStringLiteral("HL_LOPP"))->IsNull());
    EXPECT_EQ(c.FieldByName(QStringLiteral("HL_PAEVADE_ARV"))->AsInteger(), 5);
    EXPECT_EQ(rows(QStringLiteral(
                  "select T.TL_P_ALGUS, T.TL_P_LOPP, trim(T.TL_PEAT_LIIK_KOOD), T.TL_P_KOMMENT, "
                  "T.I_K_ID from TL_PEATUMISED T join HAIGUSLEHE_READ R on R.HL_RIDA_ID = T.HL_RIDA_ID "
                  "order by T.TL_P_ALGUS")),
        (QList<QVariantList> {
            { QDate(2024, 3, 4), QDate(2024, 3, 8), QStringLiteral("HAIGUS"), QStringLiteral("Gripp"), Mari },
            { QDate(2024, 3, 9), QVariant(), QStringLiteral("HAIGUS"), QStringLiteral("Gripp jätkub"),
                Mari } }));

    // The open period is closed: the certificate ends, its suspension too.
    db::DataSet &r = data->quHLRead;
    r.Last();
    r.Edit();
    r.FieldByName(QStringLiteral("HL_RIDA_LOPP"))->setText(QStringLiteral("15.03.2024"));
    r.Post();
    EXPECT_EQ(c.FieldByName(QStringLiteral("HL_LOPP"))->AsDate(), QDate(2024, 3, 15));
    EXPECT_EQ(c.FieldByName(QStringLiteral("HL_PAEVADE_ARV"))->AsInteger(), 12);
    EXPECT_EQ(
        value(QStringLiteral("select TL_P_LOPP from TL_PEATUMISED where TL_P_ALGUS = '2024-03-09'")).toDate(),
        QDate(2024, 3, 15));

    // A period that goes takes its suspension along.
    r.First();
    r.Delete();
    EXPECT_EQ(value(QStringLiteral("select count(*) from TL_PEATUMISED")).toInt(), 1);
    EXPECT_EQ(
        value(QStringLiteral("select HL_PAEVADE_ARV from HAIGUSLEHED where HAIGUSLEHED_ID = %1").arg(id))
            .toInt(),
        7);
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(SickLeaves, AReleasePeriodIsSavedWithItsSuspensionOrNotAtAll)
{
    ui::ScriptedScope boxes;
    certificate({});
    // A kind longer than a suspension kind can be: the suspension fails,
    // and the period with it.
    companySql(QStringLiteral("update SETUP_PARAMS set PARAM_STR_VALUE = 'HAIGUSELEHT1' "
                              "where PARAM_NAME = 'TL_PEAT_LIIK_HAIGUSLEHT'"));
    EXPECT_ANY_THROW(period(QStringLiteral("04.03.2024"), QStringLiteral("08.03.2024")));
    data->quHLRead.Cancel();
    EXPECT_EQ(value(QStringLiteral("select count(*) from HAIGUSLEHE_READ")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from TL_PEATUMISED")).toInt(), 0);

    // No kind at all: the period is kept without a suspension, and the
    // user is told which setting is missing.
    companySql(QStringLiteral("update SETUP_PARAMS set PARAM_STR_VALUE = '' "
                              "where PARAM_NAME = 'TL_PEAT_LIIK_HAIGUSLEHT'"));
    period(QStringLiteral("04.03.2024"), QStringLiteral("08.03.2024"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from HAIGUSLEHE_READ")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from TL_PEATUMISED")).toInt(), 0);
    ASSERT_FALSE(boxes->texts().isEmpty());
    EXPECT_EQ(boxes->texts().last(), QStringLiteral("Parameeter 'TL_PEAT_LIIK_HAIGUSLEHT' väärtustamata!"));
}

// The person of a certificate is its suspensions' person: a certificate
// moved to another person moves them, and the schedule days they suspend,
// in the same save; where the move would change a confirmed period the
// whole save is refused and nothing moves.
TEST_F(SickLeaves, ACertificateGivenAnotherPersonTakesItsSuspensionsAlong)
{
    constexpr int Jaan = 2;
    ui::ScriptedScope boxes;
    for (const auto &[id, person] : { std::pair { 901, Mari }, std::pair { 902, Jaan } })
        companySql(QStringLiteral("insert into TOOGRAAFIK (TOOGRAFFIK_ID, I_K_ID, TG_ALGUS, TG_LOPP) values "
                                  "(%1, %2, '2024-03-05 08:00', '2024-03-05 17:00')")
                       .arg(id)
                       .arg(person));
    certificate({ { QStringLiteral("04.03.2024"), QStringLiteral("08.03.2024") } });
    const QString suspended = QStringLiteral("select TOOGRAFFIK_ID from TOOGRAAFIK where TL_PEATUMISE_ID is "
                                             "not null order by 1");
    EXPECT_EQ(rows(suspended), (QList<QVariantList> { { 901 } }));

    db::DataSet &c = data->quHaigusLehed;
    const auto moveTo = [&c](int person) {
        c.Edit();
        c.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(person);
        c.Post();
    };
    moveTo(Jaan);
    EXPECT_EQ(value(QStringLiteral("select I_K_ID from TL_PEATUMISED")).toInt(), Jaan);
    EXPECT_EQ(rows(suspended), (QList<QVariantList> { { 902 } }));
    EXPECT_TRUE(boxes->shown().empty());

    // March confirmed: Mari's days there would change, so neither the
    // certificate nor its suspension moves back.
    companySql(QStringLiteral("update PALGA_PERIOODID set P_PER_LOPETATUD = 1 where P_PER_ID = 7"));
    EXPECT_ANY_THROW(moveTo(Mari));
    companySql(QStringLiteral("update PALGA_PERIOODID set P_PER_LOPETATUD = 0 where P_PER_ID = 7"));
    if (c.Editing()) c.Cancel();
    EXPECT_EQ(value(QStringLiteral("select I_K_ID from HAIGUSLEHED")).toInt(), Jaan);
    EXPECT_EQ(value(QStringLiteral("select I_K_ID from TL_PEATUMISED")).toInt(), Jaan);
    EXPECT_EQ(rows(suspended), (QList<QVariantList> { { 902 } }));
    ASSERT_FALSE(boxes->texts().isEmpty());
    EXPECT_EQ(boxes->texts().last(), QStringLiteral("Viga: seotud palgaperiood(id) on kinnitatud!"));
    companySql(QStringLiteral("delete from TOOGRAAFIK"));
}

// A certificate that cannot get a benefit says why, naming the marks it
// lacks; one that can says nothing.
TEST_F(SickLeaves, TheMissingMarksAreNamed)
{
    struct Case {
        int kind, handedOver, toBePaid;
        const char *reason;
    };
    const Case cases[] = {
        { 0, 1, 1, "" },
        { 0, 1, 0, "Hüvitise arvutamiseks märkige veerus „Maksta hüvitis“ „Jah“." },
        { 0, 0, 0,
            "Hüvitise arvutamiseks märkige veergudes „Tööandjale esitatud“ ja „Maksta hüvitis“ „Jah“." },
        { 2, 1, 1, "Hüvitist arvutatakse ainult haiguslehele." },
    };
    certificate({});
    db::DataSet &c = data->quHaigusLehed;
    for (const Case &x : cases) {
        SCOPED_TRACE(x.reason);
        c.Edit();
        c.FieldByName(QStringLiteral("HL_LIIK"))->setAsInteger(x.kind);
        c.FieldByName(QStringLiteral("HL_TA_ESITATUD"))->setAsInteger(x.handedOver);
        c.FieldByName(QStringLiteral("HL_MAKSTA_HAIGUSHYV"))->setAsInteger(x.toBePaid);
        c.Post();
        EXPECT_EQ(data->HyvitiseTakistus(), QString::fromUtf8(x.reason));
        EXPECT_EQ(data->VoibHyvitada(false), QString::fromUtf8(x.reason).isEmpty());
    }
}

TEST_F(SickLeaves, HandedToTheEmployerNeedsItsDate)
{
    db::DataSet &c = data->quHaigusLehed;
    c.Open();
    c.Append();
    c.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(Mari);
    c.FieldByName(QStringLiteral("HL_TA_ESITATUD"))->setText(QStringLiteral("Jah"));
    EXPECT_EQ(c.FieldByName(QStringLiteral("HL_TA_ESITATUD_KUUP"))->AsDate(), QDate::currentDate());
    c.FieldByName(QStringLiteral("HL_TA_ESITATUD_KUUP"))->Clear();
    try {
        c.Post();
        ADD_FAILURE() << "posted without the date";
    } catch (const EAppError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            QStringLiteral("Vajalik on märkida haiguslehe tööandjale esitamise kuupäev"));
    }
    EXPECT_TRUE(c.Editing());
    c.Cancel();
}

// The Health Insurance Act from 2023: of a 12-day sick leave the first
// three days are not paid, the employer pays days 4 to 8 at 70 % of the
// average pay, and the fund the rest (not on the employer's card). The
// average calendar-day pay of 15 March 2024 is the pay of September to
// February over its 182 calendar days.
TEST_F(SickLeaves, TwelveDaysGiveTheEmployersFiveDaysAtSeventyPercent)
{
    const double dayPay = RoundMoney(6 * (770.0 + 330.0) / (30 + 31 + 30 + 31 + 31 + 29));
    const double expected = RoundMoney(5 * 0.7 * dayPay);
    EXPECT_DOUBLE_EQ(expected, 126.91);

    ui::ScriptedScope boxes;
    certificate({ { QStringLiteral("04.03.2024"), QStringLiteral("15.03.2024") } });
    boxes->answer(ui::mrYes);
    const int number = benefit(QDate(2024, 3, 4), QDate(2024, 3, 15));
    ASSERT_GT(number, 0) << boxes->texts().join('\n').toStdString();
    const QString summary = boxes->messages().back().text;
    EXPECT_EQ(boxes->messages().back().title, QStringLiteral("Isiku haigushüvitis"));
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Haigusleht 04.03.2024 - 15.03.2024, 12 päeva\r\n")))
        << summary.toStdString();
    EXPECT_TRUE(
        summary.contains(QStringLiteral("Hüvitise summa=126,91 EUR (päevatasu=36,26*0,7, hüvit.päevi=5)")))
        << summary.toStdString();

    const QString explanation
        = QStringLiteral("Haigushüvitis 4...8 päeva eest (haigusleht 04.03.2024 - 15.03.2024)");
    EXPECT_EQ(benefitRows(),
        (QList<QVariantList> { { QStringLiteral("HAIGUS"), QStringLiteral("KUUPALK"), 88.83, explanation },
            { QStringLiteral("HAIGUS"), QStringLiteral("PREEMIA"), 38.08, explanation } }));
    EXPECT_DOUBLE_EQ(88.83 + 38.08, expected);
    // An additional card of the March period on the compute date alone.
    EXPECT_EQ(rows(QStringLiteral("select H.P_PER_ID, H.P_PER_ALGUS_ERI, H.P_PER_LOPP_ERI, H.STATE, H.I_K_ID "
                                  "from PALGA_AK_HEAD H where H.PALGA_AK_NR = %1")
                       .arg(number)),
        (QList<QVariantList> { { 7, QDate(2024, 3, 15), QDate(2024, 3, 15), 0, Mari } }));
}

TEST_F(SickLeaves, ThePrecedingCertificatesAreDaysOfTheSameIllness)
{
    ui::ScriptedScope boxes;
    // Five compensable days just before: days 6 to 15 of the illness.
    certificate({ { QStringLiteral("27.02.2024"), QStringLiteral("02.03.2024") } });
    // Not a sick leave, so no link in the chain beyond it.
    certificate({ { QStringLiteral("20.02.2024"), QStringLiteral("26.02.2024") } }, QString(), 2);
    certificate({ { QStringLiteral("03.03.2024"), QStringLiteral("12.03.2024") } });
    boxes->answer(ui::mrYes);
    ASSERT_GT(benefit(QDate(2024, 3, 3), QDate(2024, 3, 12)), 0) << boxes->texts().join('\n').toStdString();
    const QString summary = boxes->messages().back().text;
    EXPECT_TRUE(summary.contains(QStringLiteral("* eelmine haigusleht 27.02.2024 - 02.03.2024, 5 päeva\r\n")))
        << summary.toStdString();
    EXPECT_FALSE(summary.contains(QStringLiteral("20.02.2024"))) << summary.toStdString();
    const auto rowsNow = benefitRows();
    ASSERT_EQ(rowsNow.size(), 2);
    EXPECT_EQ(rowsNow[0][3].toString(),
        QStringLiteral("Haigushüvitis 6...8 päeva eest (haigusleht 03.03.2024 - 12.03.2024)"));
    EXPECT_DOUBLE_EQ(rowsNow[0][2].toDouble() + rowsNow[1][2].toDouble(), RoundMoney(3 * 0.7 * 36.26));
}

TEST_F(SickLeaves, RefusalsAreShownAndWriteNothing)
{
    ui::ScriptedScope boxes;
    // Three days end before the first paid day.
    EXPECT_EQ(benefit(QDate(2024, 3, 4), QDate(2024, 3, 6)), 0);
    EXPECT_EQ(boxes->texts(), QStringList { QStringLiteral("Ei kuulu hüvitamisele") });

    // No scheme of the country before the start.
    EXPECT_EQ(benefit(QDate(2017, 3, 4), QDate(2017, 3, 15), QDate(2017, 3, 15)), 0);
    EXPECT_EQ(
        boxes->texts().last(), QStringLiteral("Haigushüvitise arvutusskeemi pole '04.03.2017' kirjeldatud"));

    // A kind of the average without its benefit kind is named, never 0.
    commonSql(QStringLiteral("update TOOTASU_LIIGID_SISE set HAIGUSHYV_TASULIIK = null "
                             "where TOOTASU_LIIGID_KOOD = 'PREEMIA'"));
    EXPECT_EQ(benefit(QDate(2024, 3, 4), QDate(2024, 3, 15)), 0);
    EXPECT_EQ(boxes->texts().last(),
        QStringLiteral("Haigushüvitise tasuliik väärtustamata (alustasuliik 'PREEMIA')!"));

    // A month of the base without its exchange rate is the person's error,
    // not a month of nothing.
    EXPECT_EQ(data->ArvutaHaigushyvitis(2, 12, QDate(2024, 3, 15), QDate(2024, 3, 4), QDate(2024, 3, 15)), 0);
    EXPECT_TRUE(boxes->texts().last().startsWith(QStringLiteral("Tekkisid vead: ")));
    EXPECT_TRUE(boxes->texts().last().contains(QStringLiteral("USD"))) << boxes->texts().last().toStdString();

    // No is no.
    commonSql(QStringLiteral("update TOOTASU_LIIGID_SISE set HAIGUSHYV_TASULIIK = 'HAIGUS' "
                             "where TOOTASU_LIIGID_KOOD = 'PREEMIA'"));
    boxes->answer(ui::mrNo);
    EXPECT_EQ(benefit(QDate(2024, 3, 4), QDate(2024, 3, 15)), 0);
    EXPECT_EQ(additionalCards(), 0);
}

// A benefit of April before March's pay is computed: March has no card,
// so its days would count without its pay; the question says so.
TEST_F(SickLeaves, ABaseMonthWithoutItsCardIsNamedInTheQuestion)
{
    ui::ScriptedScope boxes;
    boxes->answer(ui::mrNo);
    EXPECT_EQ(benefit(QDate(2024, 4, 1), QDate(2024, 4, 12), QDate(2024, 4, 12)), 0);
    ASSERT_FALSE(boxes->messages().empty());
    const QString asked = boxes->messages().back().text;
    EXPECT_TRUE(asked.contains(QStringLiteral(
        "NB! Isikul puudub palgaarvestuskaart keskmise aluseks oleval kuul; selle päevad lähevad keskmisesse "
        "ilma tasuta:\r\n* 01.03.2024-31.03.2024")))
        << asked.toStdString();
    EXPECT_EQ(additionalCards(), 0);
}

TEST_F(SickLeaves, TheCardAndItsRowsAreSavedTogether)
{
    ui::ScriptedScope boxes;
    // The bonus's benefit row is refused after the pay's row was written.
    commonSql(QStringLiteral("update TOOTASU_LIIGID_SISE set HAIGUSHYV_TASULIIK = 'KEELATUD' "
                             "where TOOTASU_LIIGID_KOOD = 'PREEMIA'"));
    boxes->answer(ui::mrYes);
    EXPECT_ANY_THROW(benefit(QDate(2024, 3, 4), QDate(2024, 3, 15)))
        << boxes->texts().join('\n').toStdString();
    EXPECT_EQ(additionalCards(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from PALGA_AK_READ")).toInt(), 0);
}

} // namespace
} // namespace sickleavestest
