#include "common/dbcore/maindata.h"
#include "payroll/paycalc/palgaarvestkaart.h"
#include "payroll/paydata/palkkonstandid.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"
#include "tests/support/installation/companysuite.h"

#include <memory>

namespace palgaarvestkaarttest
{
namespace
{

QDate d(int year, int month, int day)
{
    return QDate(year, month, day);
}

// A row as the card shows it: pay kind, amount, project, contract, work
// unit and quantity ("-" for an empty one).
QString rowText(db::DataSet &r)
{
    const auto text = [&r](const char *name) {
        const db::Field *field = r.FieldByName(QLatin1String(name));
        return field->IsNull() ? QStringLiteral("-") : field->AsString().trimmed();
    };
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(text("TOOTASU_LIIGID_KOOD"),
            QString::number(r.FieldByName(QStringLiteral("SUM_VAL"))->AsFloat(), 'f', 2), text("PROJEKT_ID"),
            text("LEPING_ID"), text("TOO_YHIK_KOOD"),
            r.FieldByName(QStringLiteral("TTY_KOGUS"))->IsNull()
                ? QStringLiteral("-")
                : QString::number(r.FieldByName(QStringLiteral("TTY_KOGUS"))->AsFloat(), 'f', 2));
}

QStringList cardRows(TdmPalgaArvestKaart &k)
{
    QStringList rows;
    for (k.quPalgaAkRead.First(); !k.quPalgaAkRead.Eof(); k.quPalgaAkRead.Next())
        rows << rowText(k.quPalgaAkRead);
    return rows;
}

// The pay kinds live in the common database: the monthly and hourly wage
// count into the average pay and name the vacation pay (and the monthly wage
// the sick benefit) as kinds of their own, so that vacation pay has two base
// pay kinds and the sick benefit one.
//
// Persons and what they are paid by:
// 1-3 the monthly wage of the demo's formula, in 2024, 2025 and 2026;
// 4 rounding, conditions, validity and the average-pay variable;
// 5 work-unit groups; 6 a formula reading a constant that is not there;
// 7 the monthly wage again (the batch's second person); 8 a dated rate, to
// be recalculated; 9 no package (the head's checks).
class PalgaArvestKaart : public companytest::ProgramSuite<PalgaArvestKaart>
{
public:
    static void makeCompanies()
    {
        QStringList seed {
            QStringLiteral("insert into SETUP_PARAMS (PARAM_NAME, PARAM_INT_VALUE) values "
                           "('PALGA_MAKSEAEG_PAEVI', 10)"),
            QStringLiteral(
                "insert into TOO_YHIKUD (TOO_YHIK_KOOD, TOO_YHIK_NIMI, TOO_YHIK_LYHEND) values ('KOMPLEKT', "
                "'Komplekteeritud tellimus', 'tell')"),
            QStringLiteral("insert into TOO_YHIKUD (TOO_YHIK_KOOD, TOO_YHIK_NIMI, TOO_YHIK_LYHEND) values "
                           "('TUND', 'Töötund', 'h')"),
            QStringLiteral("insert into PALGA_PAKETID (PALGA_PAKETID_ID, PALGA_PAKETID_NIMI) values (1, "
                           "'Kuupalgaline')"),
        };
        const char *const names[] = { "Mari Maasikas", "Jaan Jõgi", "Kati Kask", "Rein Ratas", "Ülle Uus",
            "Toomas Tamm", "Liis Lepp", "Peeter Puu", "Anne Aas" };
        for (int id = 1; id <= 9; ++id) {
            const QStringList name = QString::fromUtf8(names[id - 1]).split(QLatin1Char(' '));
            seed << QStringLiteral(
                "insert into ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
                "TOOSUHE_ALATES, MUUDAT_JOUST_ALATES, OSALISE_TOOAJA_MAAR, PROJEKT_ID) values "
                "(%1, 1, 0, '%2', '%3', '2020-01-01', '2020-01-01', 1, %4)")
                        .arg(id)
                        .arg(name[0], name[1])
                        .arg(id == 5 ? QStringLiteral("1") : QStringLiteral("NULL"))
                 << QStringLiteral(
                        "insert into ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) values (%1, 1, "
                        "'%2')")
                        .arg(id)
                        .arg(QString::fromUtf8(names[id - 1]));
        }
        // The monthly wage as the demo company computes it.
        seed << formula(1, 1, "Kuupalk",
            "PALGA_MAAR_KUUPALK*ISIKU_TOOAJA_MAAR*TOOAEG_KOKKU_TA_KOKKU_TUNDE/TOOAEG_KOKKU_TG_NORM_TUNDE",
            "KUUPALK", "2024-01-01", nullptr, "TOOAEG_KOKKU_TG_NORM_TUNDE>0");
        for (int id : { 1, 2, 3, 7 })
            seed << package(id, id, 1, "2024-01-01");
        const struct {
            const char *code, *from, *value;
        } constants[] = {
            { "KUUPALK", "2024-01-01", "820" },
            { "KUUPALK", "2025-01-01", "1500" },
            { "KUUPALK", "2026-01-01", "2500" },
            { "TASU", "2027-01-01", "200" },
        };
        int constant = 0;
        for (const auto &c : constants)
            seed << QStringLiteral(
                "insert into PALGA_KONST (PALGA_KONST_ID, KONST_SYSNIMI, KEHTIV_ALATES, VAARTUS, "
                "VAL_KOOD) values (%1, '%2', '%3', %4, 'EUR')")
                        .arg(++constant)
                        .arg(QLatin1String(c.code), QLatin1String(c.from), QLatin1String(c.value));

        // Person 4, from the 10th of January 2027.
        seed << QStringLiteral(
            "insert into PALGA_PAKETID (PALGA_PAKETID_ID, PALGA_PAKETID_NIMI) values (2, 'Test')")
             << package(4, 4, 2, "2027-01-10") << formula(21, 2, "Alla poole sendi", "0.004", "PREEMIA")
             << formula(22, 2, "Üle poole sendi", "0.006", "PREEMIA")
             << formula(23, 2, "Ei kehti", "50", "PREEMIA", "2027-01-01", nullptr, "1>2")
             << formula(24, 2, "Kolmandik", "100/3", "KUUPALK")
             << formula(25, 2, "Kolmandik", "100/3", "KUUPALK")
             << formula(26, 2, "Kolmandik", "100/3", "KUUPALK")
             << formula(27, 2, "Keskmisest", "PER_KESKM_TASU_ALUSTASUD_KOKKU*0.1", "KESKM")
             << formula(28, 2, "Lõppes enne paketti", "1000", "PREEMIA", "2027-01-01", "2027-01-05");
        // Person 5: done work units.
        seed << QStringLiteral(
            "insert into PALGA_PAKETID (PALGA_PAKETID_ID, PALGA_PAKETID_NIMI) values (3, 'Tükk')")
             << package(5, 5, 3, "2027-01-01")
             << formula(31, 3, "Komplekteerimine", "TOOYHIKUTE_KOGUS*0.6", "KUUPALK", "2027-01-01", nullptr,
                    nullptr, "KOMPLEKT", nullptr, 1)
             << formula(32, 3, "Tükitöö", "KOGUS*2", "KUUPALK", "2027-01-01", nullptr, nullptr, "KOMPLEKT",
                    "TOOYHIKUTE_KOGUS+1", 1)
             << formula(33, 3, "Tunnid", "TOOYHIKUTE_KOGUS*2+5", "KUUPALK", "2027-01-01", nullptr, nullptr,
                    "TUND", nullptr, 1);
        // Person 6: a constant nobody entered, after a formula that works.
        seed << QStringLiteral(
            "insert into PALGA_PAKETID (PALGA_PAKETID_ID, PALGA_PAKETID_NIMI) values (4, 'Viga')")
             << package(6, 6, 4, "2027-01-01") << formula(40, 4, "Enne", "100", "KUUPALK")
             << formula(41, 4, "Puuduv", "PALGA_MAAR_PUUDUB*2", "KUUPALK");
        // Person 8: a dated rate.
        seed << QStringLiteral(
            "insert into PALGA_PAKETID (PALGA_PAKETID_ID, PALGA_PAKETID_NIMI) values (5, 'Tasu')")
             << package(8, 8, 5, "2027-01-01") << formula(51, 5, "Tasu", "PALGA_MAAR_TASU", "KUUPALK");

        addCompany({ .code = QStringLiteral("PAK"),
            .file = QStringLiteral("pak.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1"),
            .seed = seed });

        commonSql(
            QStringLiteral("insert into TOOTASU_LIIGID_PSEAD (TOOTASU_LIIGID_PSEAD_KOOD, TTLPS_NIMI, "
                           "SISALDUB_KESKMISES, SISALDUB_PUHKUSES) values ('TOOTASU', 'Töötasu', 1, 1)"));
        commonSql(QStringLiteral("insert into TOOTASU_LIIGID_PSEAD (TOOTASU_LIIGID_PSEAD_KOOD, TTLPS_NIMI, "
                                 "SISALDUB_KESKMISES, SISALDUB_PUHKUSES) values ('MUU', 'Muu', 0, 0)"));
        const struct {
            const char *code, *name, *statutory, *vacation, *sick;
        } kinds[] = {
            { "KUUPALK", "Kuupalk", "TOOTASU", "PUHKUS", "HAIGUS" },
            { "TUNNIPALK", "Tunnipalk", "TOOTASU", "PUHKUS", nullptr },
            { "PREEMIA", "Preemia", "MUU", nullptr, nullptr },
            { "KESKM", "Keskmisest", "MUU", nullptr, nullptr },
            { "PUHKUS", "Puhkusetasu", "MUU", nullptr, nullptr },
            { "HAIGUS", "Haigushüvitis", "MUU", nullptr, nullptr },
        };
        const auto text = [](const char *v) {
            return v ? QStringLiteral("'%1'").arg(QString::fromUtf8(v)) : QStringLiteral("NULL");
        };
        for (const auto &k : kinds)
            commonSql(
                QStringLiteral("insert into TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI, "
                               "TOOTASU_LIIGID_PSEAD_KOOD, PUHKUSE_TASULIIK, HAIGUSHYV_TASULIIK, "
                               "TTLS_KULUKONTO) values (%1, %2, %3, %4, %5, '5010')")
                    .arg(text(k.code), text(k.name), text(k.statutory), text(k.vacation), text(k.sick)));
    }

    static QString package(int id, int person, int package, const char *from)
    {
        return QStringLiteral(
            "insert into ISIKU_PALGAPAKETT (ISIKU_PALGAPAKETT_ID, I_K_ID, PALGA_PAKETID_ID, "
            "KEHTIB_ALATES) values (%1, %2, %3, '%4')")
            .arg(id)
            .arg(person)
            .arg(package)
            .arg(QLatin1String(from));
    }

    static QString formula(int id, int package, const char *name, const char *valem, const char *kind,
        const char *from = "2027-01-01", const char *to = nullptr, const char *condition = nullptr,
        const char *units = nullptr, const char *quantity = nullptr, int perUnit = 0)
    {
        const auto text = [](const char *v) {
            return v ? QStringLiteral("'%1'").arg(QString::fromUtf8(v)) : QStringLiteral("NULL");
        };
        return QStringLiteral(
            "insert into PALGA_VALEMID (PALGA_VALEMID_ID, PALGA_PAKETID_ID, PALGA_VALEMID_NIMI, "
            "VALEM, TOOTASU_LIIGID_KOOD, VAL_KOOD, KEHTIV_ALATES, KEHTIV_KUNI, "
            "SOBIVAD_TOOYHIKUD, SELGITUS_AK_REAL, VALEMI_RAKEND_TING, KOGUSE_VALEM, "
            "TOOYHIKUD_AK_REALE) values (%1, %2, %3, %4, '%5', 'EUR', '%6', %7, %8, %3, %9, "
            "%10, %11)")
            .arg(id)
            .arg(package)
            .arg(text(name), text(valem), QLatin1String(kind), QLatin1String(from), text(to), text(units),
                text(condition))
            .arg(text(quantity))
            .arg(perUnit);
    }

protected:
    void opened() override
    {
        companytest::ProgramSuite<PalgaArvestKaart>::opened();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
        dmTooPalkFirma = palk.get();
    }
    void closing() override
    {
        dmTooPalkFirma = nullptr;
        palk.reset();
        companytest::ProgramSuite<PalgaArvestKaart>::closing();
    }

    // A committed month of the owner's, with the person's working time in it.
    static void month(int id, int year, int month)
    {
        const QDate start(year, month, 1);
        companySql(
            QStringLiteral("insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP, P_PER_LOPETATUD) "
                           "values (%1, '%2', '%3', 0)")
                .arg(id)
                .arg(start.toString(Qt::ISODate), start.addMonths(1).addDays(-1).toString(Qt::ISODate)));
    }
    static void hours(int person, int period, double worked, double norm)
    {
        companySql(
            QStringLiteral("insert into TOOAEG_KOKKU (TOOAEG_KOKKU_ID, I_K_ID, P_PER_ID, TA_KOKKU_TUNDE, "
                           "TG_NORM_TUNDE) values (%1, %2, %3, %4, %5)")
                .arg(period * 100 + person)
                .arg(person)
                .arg(period)
                .arg(worked)
                .arg(norm));
    }

    // A new card of the person and period, its head posted, as the period
    // computation makes one.
    std::unique_ptr<TdmPalgaArvestKaart> newCard(int person, int period, const QDate &payDate, int extra = 0)
    {
        auto k = std::make_unique<TdmPalgaArvestKaart>(*palk);
        k->Open(true);
        k->New();
        db::DataSet &h = k->quPalgaAkHead;
        h.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(person);
        h.FieldByName(QStringLiteral("P_PER_ID"))->setAsInteger(period);
        if (payDate.isValid()) h.FieldByName(QStringLiteral("MAKSTA_KUUP"))->setAsDate(payDate);
        h.FieldByName(QStringLiteral("LISAKAART"))->setAsInteger(extra);
        h.Post();
        return k;
    }
    std::unique_ptr<TdmPalgaArvestKaart> openCard(int headId)
    {
        auto k = std::make_unique<TdmPalgaArvestKaart>(*palk);
        k->PalgaAkHeadId = headId;
        k->Open(false);
        return k;
    }
    QVariant committed(const QString &sql) const { return value(sql); }

    std::unique_ptr<TdmTooPalkFirma> palk;
};

// The employee's monthly wage, computed by the demo company's formula from
// the dated rate of each year and a full month's hours, is the gross the
// Tax and Customs Board's examples start from, to the cent; the saved card's
// totals and head show the same sum.
TEST_F(PalgaArvestKaart, MonthlyWageOfEachYearIsTheGrossOfThePublishedExamples)
{
    const struct {
        int person, period, year;
        double hours;
        const char *gross;
    } cases[] = {
        { 1, 2401, 2024, 176, "820.00" },
        { 2, 2501, 2025, 168, "1500.00" },
        { 3, 2601, 2026, 160, "2500.00" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.year);
        month(c.period, c.year, 1);
        hours(c.person, c.period, c.hours, c.hours);
        auto k = newCard(c.person, c.period, d(c.year, 2, 10));
        ASSERT_TRUE(k->Arvuta());
        ASSERT_TRUE(k->Save());
        EXPECT_EQ(k->GetState(), 0);
        EXPECT_EQ(
            cardRows(*k), QStringList { QStringLiteral("KUUPALK %1 - - - -").arg(QLatin1String(c.gross)) });
        const int head = k->PalgaAkHeadId;
        EXPECT_EQ(
            committed(QStringLiteral("select cast(ARVESTATUD_VAL as varchar(20)) from PALGA_AK_HEAD where "
                                     "PALGA_AK_HEAD_ID = %1")
                          .arg(head))
                .toString(),
            QLatin1String(c.gross));
        EXPECT_EQ(
            committed(QStringLiteral("select cast(sum(ARVESTATUD_VAL) as numeric(18,2)) from PALGA_AK_KOOND "
                                     "where PALGA_AK_HEAD_ID = %1 and TOOTASU_LIIGID_KOOD = 'KUUPALK'")
                          .arg(head))
                .toDouble(),
            QString::fromLatin1(c.gross).toDouble());
    }
    EXPECT_TRUE(script().shown().empty());
}

// What becomes a row: a value is rounded to cents first (0.004 makes no
// row, 0.006 a row of 0.01), a false condition makes none, a formula whose
// validity ended before the package's start is skipped although both touch
// the month, and the rows add up to the totals that are shown. The
// average-pay formula is evaluated after the others and sees their rows.
TEST_F(PalgaArvestKaart, FormulaValuesBecomeRoundedRowsThatAddUpToTheTotals)
{
    month(2701, 2027, 1);
    auto k = newCard(4, 2701, d(2027, 2, 10));
    ASSERT_TRUE(k->Arvuta());
    EXPECT_EQ(cardRows(*k),
        (QStringList { QStringLiteral("PREEMIA 0.01 - - - -"), QStringLiteral("KUUPALK 33.33 - - - -"),
            QStringLiteral("KUUPALK 33.33 - - - -"), QStringLiteral("KUUPALK 33.33 - - - -"),
            QStringLiteral("KESKM 10.00 - - - -") }));
    ASSERT_TRUE(k->Save());
    const int head = k->PalgaAkHeadId;
    EXPECT_EQ(committed(QStringLiteral("select cast(ARVESTATUD_VAL as varchar(20)) from PALGA_AK_HEAD where "
                                       "PALGA_AK_HEAD_ID = %1")
                            .arg(head))
                  .toString(),
        QStringLiteral("110.00"));
    QStringList totals;
    for (const QVariantList &row :
        rows(QStringLiteral("select TOOTASU_LIIGID_KOOD, cast(cast(ARVESTATUD_VAL as "
                            "numeric(18,2)) as varchar(20)) from PALGA_AK_KOOND where "
                            "PALGA_AK_HEAD_ID = %1 order by 1")
                 .arg(head)))
        totals << row[0].toString().trimmed() + QLatin1Char(' ') + row[1].toString();
    EXPECT_EQ(totals,
        (QStringList { QStringLiteral("KESKM 10.00"), QStringLiteral("KUUPALK 99.99"),
            QStringLiteral("PREEMIA 0.01") }));
}

// Saving a new card makes each of its totals once from the rows' sums: a
// group whose rows add up to nothing has none, and the totals' procedure
// run again afterwards finds every total as it would have made it.
TEST_F(PalgaArvestKaart, NewCardTotalsAreWhatTheTotalsProcedureMakes)
{
    month(2901, 2029, 1);
    companySql(
        QStringLiteral("insert into PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, I_K_ID, "
                       "MAKSTA_KUUP) values (9001, 9001, 5, 2901, 9, '2029-02-10')"));
    const struct {
        int id;
        const char *kind, *sum, *base, *project, *contract;
    } rowsOfCard[] = {
        { 1, "KUUPALK", "100", "NULL", "1", "NULL" },
        { 2, "KUUPALK", "50.5", "NULL", "1", "NULL" },
        { 3, "KUUPALK", "70", "NULL", "NULL", "NULL" },
        { 4, "PREEMIA", "10", "NULL", "NULL", "NULL" },
        { 5, "PREEMIA", "-10", "NULL", "NULL", "NULL" },
        { 6, "PUHKUS", "5.25", "'KUUPALK'", "NULL", "2" },
    };
    for (const auto &r : rowsOfCard)
        companySql(
            QStringLiteral("insert into PALGA_AK_READ (PALGA_AK_READ_ID, PALGA_AK_HEAD_ID, "
                           "TOOTASU_LIIGID_KOOD, SUM_VAL, VAL_KOOD, SELGITUS, TOOTASU_LIIK_ALUS, PROJEKT_ID, "
                           "LEPING_ID) values (%1, 9001, '%2', %3, 'EUR', 'rida', %4, %5, %6)")
                .arg(900000 + r.id)
                .arg(QLatin1String(r.kind), QLatin1String(r.sum), QLatin1String(r.base),
                    QLatin1String(r.project), QLatin1String(r.contract)));
    companySql(QStringLiteral("execute block as declare x integer; begin "
                              "select PREV_HEAD_ID from POST_PALGA_AK(9001) into :x; end"));
    const QString totalsSql = QStringLiteral(
        "select PALGA_AK_KOOND_ID, TOOTASU_LIIGID_KOOD || ' ' || VAL_KOOD || ' ' || cast(ARVESTATUD_VAL as "
        "numeric(18,2)) || ' ' || SUMMA || ' ' || cast(MAKSTUD_VAL as numeric(18,2)) || ' ' || "
        "coalesce(TOOTASU_LIIK_ALUS, '-') || ' ' || coalesce(PROJEKT_ID, '-') || ' ' || coalesce(LEPING_ID, "
        "'-') from PALGA_AK_KOOND where PALGA_AK_HEAD_ID = 9001 order by 2");
    const QList<QVariantList> made = rows(totalsSql);
    QStringList texts;
    for (const QVariantList &row : made)
        texts << row[1].toString();
    EXPECT_EQ(texts,
        (QStringList { QStringLiteral("KUUPALK EUR 150.50 150.50 0.00 - 1 -"),
            QStringLiteral("KUUPALK EUR 70.00 70.00 0.00 - - -"),
            QStringLiteral("PUHKUS EUR 5.25 5.25 0.00 KUUPALK - 2") }));
    EXPECT_EQ(value(QStringLiteral("select cast(ARVESTATUD_VAL as varchar(20)) || ' ' || STATE from "
                                   "PALGA_AK_HEAD where PALGA_AK_HEAD_ID = 9001"))
                  .toString(),
        QStringLiteral("225.75 0"));
    companySql(QStringLiteral("execute procedure ARVUTA_PALGA_AK_KOKKU(9001)"));
    EXPECT_EQ(rows(totalsSql), made);
}

// One group of done units per project and contract: three rows, each with
// the group's project and contract where they differ from the head's, the
// unit and the quantity (the quantity formula's when there is one); a
// formula whose units were not done is evaluated once with no quantity.
TEST_F(PalgaArvestKaart, WorkUnitGroupsMakeARowEach)
{
    month(2706, 2027, 6);
    const struct {
        int id, project;
        const char *contract;
        int quantity;
    } done[] = { { 1, 1, "NULL", 10 }, { 2, 2, "1", 20 }, { 3, 2, "2", 15 }, { 4, 2, "2", 15 } };
    for (const auto &u : done)
        companySql(QStringLiteral(
            "insert into TEHTUD_TOOYHIKUID (TTY_ID, TOO_YHIK_KOOD, I_K_ID, TTY_KOGUS, P_PER_ID, "
            "PROJEKT_ID, LEPING_ID) values (%1, 'KOMPLEKT', 5, %2, 2706, %3, %4)")
                       .arg(u.id)
                       .arg(u.quantity)
                       .arg(u.project)
                       .arg(QLatin1String(u.contract)));
    auto k = newCard(5, 2706, d(2027, 7, 10));
    k->quPalgaAkHead.Edit();
    k->quPalgaAkHead.FieldByName(QStringLiteral("PROJEKT_ID"))->setAsInteger(1);
    k->quPalgaAkHead.Post();
    ASSERT_TRUE(k->Arvuta());
    EXPECT_EQ(cardRows(*k),
        (QStringList { QStringLiteral("KUUPALK 6.00 - - KOMPLEKT 10.00"),
            QStringLiteral("KUUPALK 12.00 2 1 KOMPLEKT 20.00"),
            QStringLiteral("KUUPALK 18.00 2 2 KOMPLEKT 30.00"),
            QStringLiteral("KUUPALK 22.00 - - KOMPLEKT 11.00"),
            QStringLiteral("KUUPALK 42.00 2 1 KOMPLEKT 21.00"),
            QStringLiteral("KUUPALK 62.00 2 2 KOMPLEKT 31.00"), QStringLiteral("KUUPALK 5.00 - - - -") }));
    // A row without a project of its own shows the head's.
    k->quPalgaAkRead.First();
    EXPECT_EQ(k->quPalgaAkRead.FieldByName(QStringLiteral("PROJEKT_ID"))->Text(true), QStringLiteral("1"));
    k->quPalgaAkRead.Next();
    EXPECT_EQ(k->quPalgaAkRead.FieldByName(QStringLiteral("PROJEKT_ID"))->Text(true), QStringLiteral("2"));
}

// A constant without a value at the card's date stops the calculation: the
// card keeps the rows it had (nothing half computed), and the error names
// the person, the constant and the day. A batch gathers it per person and
// goes on with the next one.
TEST_F(PalgaArvestKaart, MissingConstantStopsTheCardAndTheBatchGoesOn)
{
    month(2702, 2027, 2);
    hours(7, 2702, 160, 160);
    auto k = newCard(6, 2702, d(2027, 3, 10));
    ASSERT_TRUE(k->LisaRida(QStringLiteral("PREEMIA"), QStringLiteral("EUR"), false, 0, false, QString(),
        QStringLiteral("Käsitsi"), 15));
    try {
        k->Arvuta();
        FAIL() << "no error";
    } catch (const EPalgaKonstViga &e) {
        EXPECT_EQ(e.Constant, QStringLiteral("PUUDUB"));
        EXPECT_EQ(e.PersonId, 6);
        EXPECT_EQ(e.Date, d(2027, 2, 1));
        EXPECT_TRUE(e.message().contains(QStringLiteral("Toomas"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("PUUDUB"))) << e.message().toStdString();
    }
    EXPECT_EQ(cardRows(*k), QStringList { QStringLiteral("PREEMIA 15.00 - - - -") });
    k->Cancel();
    EXPECT_EQ(k->PalgaAkHeadId, -1);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PALGA_AK_HEAD where I_K_ID = 6")).toInt(), 0);

    TIsikuteVead vead(k->Konstandid());
    QList<int> saved;
    for (int person : { 6, 7 })
        vead.Arvuta(person, [&] {
            auto card = newCard(person, 2702, d(2027, 3, 10));
            card->KogubVead = true;
            try {
                card->Arvuta();
                card->Save();
                saved << person;
            } catch (...) {
                card->Cancel();
                throw;
            }
        });
    EXPECT_EQ(saved, QList<int> { 7 });
    ASSERT_EQ(vead.Vead().size(), 1);
    EXPECT_EQ(vead.Vead()[0].IKId, 6);
    EXPECT_EQ(committed(QStringLiteral("select cast(ARVESTATUD_VAL as varchar(20)) from PALGA_AK_HEAD where "
                                       "I_K_ID = 7 and P_PER_ID = 2702 and STATE = 0"))
                  .toString(),
        QStringLiteral("2500.00"));
    EXPECT_TRUE(script().shown().empty());
}

// Recalculating a changed card replaces every row a formula made and keeps
// the rows typed by hand and those other computations added; the change is
// a new version, and the old one is kept as replaced.
TEST_F(PalgaArvestKaart, RecalculationReplacesMachineRowsAndKeepsTheOthers)
{
    month(2703, 2027, 3);
    auto k = newCard(8, 2703, d(2027, 4, 10));
    ASSERT_TRUE(k->Arvuta());
    db::DataSet &r = k->quPalgaAkRead;
    r.Append();
    r.FieldByName(QStringLiteral("TOOTASU_LIIGID_KOOD"))->setAsString(QStringLiteral("HAIGUS"));
    r.FieldByName(QStringLiteral("SUM_VAL"))->setAsFloat(40.004);
    r.FieldByName(QStringLiteral("SELGITUS"))->setAsString(QStringLiteral("Käsitsi"));
    r.Post();
    EXPECT_EQ(r.FieldByName(QStringLiteral("TOOTASU_LIIK_ALUS"))->AsString(), QStringLiteral("KUUPALK"));
    ASSERT_TRUE(k->LisaRida(QStringLiteral("PUHKUS"), QStringLiteral("EUR"), false, 0, true,
        QStringLiteral("KUUPALK"), QStringLiteral("Puhkusetasu"), 70));
    ASSERT_TRUE(k->Save());
    const int first = k->PalgaAkHeadId;

    companySql(QStringLiteral("update PALGA_KONST set VAARTUS = 250 where KONST_SYSNIMI = 'TASU'"));
    ASSERT_TRUE(k->BeginChange());
    EXPECT_GT(k->PalgaAkHeadId, first);
    EXPECT_EQ(k->GetState(), 3);
    ASSERT_TRUE(k->Arvuta());
    ASSERT_TRUE(k->Save());
    EXPECT_EQ(cardRows(*k),
        (QStringList { QStringLiteral("HAIGUS 40.00 - - - -"), QStringLiteral("PUHKUS 70.00 - - - -"),
            QStringLiteral("KUUPALK 250.00 - - - -") }));
    EXPECT_EQ(
        rows(QStringLiteral("select VERSIOON, STATE from PALGA_AK_HEAD where I_K_ID = 8 order by VERSIOON")),
        (QList<QVariantList> { { 1, 1 }, { 2, 0 } }));
    EXPECT_EQ(committed(QStringLiteral("select cast(ARVESTATUD_VAL as varchar(20)) from PALGA_AK_HEAD where "
                                       "PALGA_AK_HEAD_ID = %1")
                            .arg(k->PalgaAkHeadId))
                  .toString(),
        QStringLiteral("360.00"));
}

// A card is changed only in the ways the program allows: a machine row not
// by hand, a vacation pay row not without its base pay kind, a valid card
// only through a new version.
TEST_F(PalgaArvestKaart, RowsAndVersionsRefuseWhatTheyDoNotAllow)
{
    month(2704, 2027, 4);
    auto k = newCard(8, 2704, d(2027, 5, 10));
    ASSERT_TRUE(k->Arvuta());
    db::DataSet &r = k->quPalgaAkRead;
    r.First();
    try {
        r.Edit();
        FAIL() << "machine row edited";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Arvutuslik rida: ei saa käsitsi muuta!"));
    }
    r.Append();
    r.FieldByName(QStringLiteral("TOOTASU_LIIGID_KOOD"))->setAsString(QStringLiteral("PUHKUS"));
    r.FieldByName(QStringLiteral("SUM_VAL"))->setAsFloat(10);
    r.FieldByName(QStringLiteral("SELGITUS"))->setAsString(QStringLiteral("Puhkus"));
    try {
        r.Post();
        FAIL() << "no base pay kind";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Vajalik määrata alustasuliik!"));
    }
    r.Cancel();
    ASSERT_TRUE(k->Save());
    const QStringList saved = cardRows(*k);
    try {
        k->quPalgaAkHead.Edit();
        FAIL() << "valid head edited";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Dokument ei ole muutmise seisus!"));
    }
    // A changed version being open, no second change starts.
    const int valid = k->PalgaAkHeadId;
    ASSERT_TRUE(k->BeginChange());
    auto other = openCard(valid);
    EXPECT_FALSE(other->BeginChange());
    ASSERT_TRUE(k->Cancel());
    EXPECT_EQ(k->PalgaAkHeadId, valid);
    EXPECT_EQ(k->GetState(), 0);
    EXPECT_EQ(cardRows(*k), saved);
}

// The head's own checks before it is posted.
TEST_F(PalgaArvestKaart, HeadChecksBeforePosting)
{
    month(2705, 2027, 5);
    auto main = newCard(9, 2705, QDate());
    EXPECT_EQ(main->quPalgaAkHead.FieldByName(QStringLiteral("MAKSTA_KUUP"))->AsDate(), d(2027, 6, 10))
        << "the company's pay day after the period's end";
    ASSERT_TRUE(main->Save());

    try {
        newCard(9, 2705, d(2027, 6, 10));
        FAIL() << "second main card";
    } catch (const EAppError &e) {
        EXPECT_EQ(
            e.message(), QStringLiteral("Isikul on juba selle palgaperioodi põhiarvestuskaart olemas!"));
    }
    // In a window the box offers the existing card.
    {
        auto second = std::make_unique<TdmPalgaArvestKaart>(*palk);
        int offered = 0;
        second->AvaTeineKaart = [&offered](int headId) { offered = headId; };
        second->Open(true);
        second->New();
        second->quPalgaAkHead.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(9);
        second->quPalgaAkHead.FieldByName(QStringLiteral("P_PER_ID"))->setAsInteger(2705);
        script().answer(ui::mrYes);
        EXPECT_ANY_THROW(second->quPalgaAkHead.Post());
        EXPECT_EQ(offered, main->PalgaAkHeadId);
        ASSERT_FALSE(script().shown().empty());
        EXPECT_EQ(script().shown().back().title, QStringLiteral("Viga"));
        EXPECT_EQ(script().shown().back().text,
            QStringLiteral("Isikul on juba selle palgaperioodi põhiarvestuskaart olemas!\nAvame kaardi?"));
    }
    auto extra = newCard(9, 2705, d(2027, 6, 10), 1);
    db::DataSet &h = extra->quPalgaAkHead;
    h.Edit();
    h.FieldByName(QStringLiteral("P_PER_ALGUS_ERI"))->setAsDate(d(2027, 5, 1));
    h.FieldByName(QStringLiteral("P_PER_LOPP_ERI"))->setAsDate(d(2027, 5, 20));
    h.FieldByName(QStringLiteral("MAKSTA_KUUP"))->Clear();
    try {
        h.Post();
        FAIL() << "no pay date";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Viga: Eeldatav maksekuupäev on kohustuslik täita!"));
    }
    h.FieldByName(QStringLiteral("MAKSTA_KUUP"))->setAsDate(d(2027, 5, 25));
    h.Post();
    EXPECT_TRUE(h.FieldByName(QStringLiteral("P_PER_ALGUS_ERI"))->IsNull()) << "the period's own start";
    EXPECT_EQ(h.FieldByName(QStringLiteral("PER_LOPP_CAPTION"))->AsString(), QStringLiteral("Per.lõpp ERI"));
    EXPECT_EQ(extra->PerLopp(), d(2027, 5, 20));
    // An empty own date shows the period's, a set one itself.
    EXPECT_EQ(h.FieldByName(QStringLiteral("P_PER_ALGUS_ERI"))->Text(true),
        h.FieldByName(QStringLiteral("P_PER_ALGUS"))->Text(true));
    EXPECT_NE(h.FieldByName(QStringLiteral("P_PER_LOPP_ERI"))->Text(true),
        h.FieldByName(QStringLiteral("P_PER_LOPP"))->Text(true));
    EXPECT_FALSE(h.FieldByName(QStringLiteral("P_PER_LOPP_ERI"))->Text(true).isEmpty());
    // The final settlement's end date: the period's own end changes nothing.
    ASSERT_TRUE(extra->SetPerLoppEri(d(2027, 5, 31)));
    EXPECT_EQ(extra->PerLopp(), d(2027, 5, 20));
    ASSERT_TRUE(extra->SetPerLoppEri(d(2027, 5, 15)));
    EXPECT_EQ(extra->PerLopp(), d(2027, 5, 15));
}

// The server keeps the cards whatever a client does: the rows of a
// confirmed card stay, a confirmed card gets no new version and is not
// deleted, and a reader runs none of the card procedures.
TEST_F(PalgaArvestKaart, ServerKeepsConfirmedCardsAndReaders)
{
    month(2707, 2027, 7);
    auto k = newCard(8, 2707, d(2027, 8, 10));
    ASSERT_TRUE(k->Arvuta());
    ASSERT_TRUE(k->Save());
    const int head = k->PalgaAkHeadId;
    companySql(
        QStringLiteral("update PALGA_AK_HEAD set KINNITATUD = CURRENT_TIMESTAMP where PALGA_AK_HEAD_ID = %1")
            .arg(head));
    EXPECT_FALSE(
        committed(QStringLiteral("select KINNITAJA from PALGA_AK_HEAD where PALGA_AK_HEAD_ID = %1").arg(head))
            .toString()
            .trimmed()
            .isEmpty());
    EXPECT_ANY_THROW(companySql(
        QStringLiteral("update PALGA_AK_READ set SUM_VAL = 1 where PALGA_AK_HEAD_ID = %1").arg(head)));
    EXPECT_ANY_THROW(companySql(QStringLiteral("update PALGA_AK_HEAD set MAKSTA_KUUP = '2027-08-11' where "
                                               "PALGA_AK_HEAD_ID = %1")
                                    .arg(head)));
    EXPECT_EQ(committed(QStringLiteral("select NEXT_HEAD_ID from EDIT_PALGA_AK(%1)").arg(head)).toInt(), -4);
    EXPECT_EQ(committed(QStringLiteral("select HEAD_ID from KUSTUTA_PALGA_AK(%1, 0)").arg(head)).toInt(), -4);
    EXPECT_EQ(
        committed(QStringLiteral("select count(*) from RDB$USER_PRIVILEGES where RDB$USER = 'READER' and "
                                 "RDB$PRIVILEGE = 'X' and RDB$RELATION_NAME in ('EDIT_PALGA_AK', "
                                 "'POST_PALGA_AK', 'CANCEL_PALGA_AK', 'KUSTUTA_PALGA_AK', "
                                 "'ARVUTA_PALGA_AK_KOKKU')"))
            .toInt(),
        0);
}

// A confirmed pay period locks the cards it overlaps: the card is neither
// deleted nor changed, by the program (with its message) or past it.
TEST_F(PalgaArvestKaart, ConfirmedPeriodLocksItsCards)
{
    month(2708, 2027, 8);
    auto k = newCard(8, 2708, d(2027, 9, 10));
    ASSERT_TRUE(k->Arvuta());
    ASSERT_TRUE(k->Save());
    const int head = k->PalgaAkHeadId;
    companySql(QStringLiteral("update PALGA_PERIOODID set P_PER_LOPETATUD = 1 where P_PER_ID = 2708"));
    EXPECT_FALSE(k->Delete(false));
    EXPECT_FALSE(k->SetKinnitatud(false));
    ASSERT_EQ(script().shown().size(), 2U);
    EXPECT_EQ(script().shown().back().text,
        QStringLiteral("Viga: Kaardi perioodiga kattuv(ad) palgaperiood(id) on kinnitatud!"));
    EXPECT_ANY_THROW(companySql(
        QStringLiteral("update PALGA_AK_READ set SUM_VAL = 1 where PALGA_AK_HEAD_ID = %1").arg(head)));
    EXPECT_ANY_THROW(committed(QStringLiteral("select NEXT_HEAD_ID from EDIT_PALGA_AK(%1)").arg(head)));
    EXPECT_EQ(
        committed(QStringLiteral("select STATE from PALGA_AK_HEAD where PALGA_AK_HEAD_ID = %1").arg(head))
            .toInt(),
        0);
}

} // namespace
} // namespace palgaarvestkaarttest
