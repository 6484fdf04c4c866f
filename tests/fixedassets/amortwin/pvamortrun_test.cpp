#include "common/docdesc/descbuilders.h"
#include "common/docdesc/inputvars.h"
#include "common/docdesc/vardata.h"
#include "common/finders/otsija.h"
#include "fixedassets/amortwin/pvamortarvutus.h"
#include "fixedassets/documents/pvakt.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/pvsuite.h"
#include "tests/support/testsupport.h"

#include <cmath>
#include <functional>
#include <map>
#include <utility>

namespace pvamortruntest
{
namespace
{

// Depreciation posts each row's amount from the expense account to the
// contra-asset account.
QByteArray AmortDesc()
{
    ContDesc desc;
    desc.Name = QStringLiteral("Amortisatsioon");
    desc.Header.KandeKuupVar = QStringLiteral("DOK_KUUP");
    desc.Header.DokKuupVar = QStringLiteral("DOK_KUUP");
    desc.Header.KandeSelgitus = QStringLiteral("<#SELGITUS#>");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("DOK_KUUP"), vtDate);
    AddVar(*head, QStringLiteral("SELGITUS"), vtText);
    AddVar(*head, QStringLiteral("AMORDI_KULUKONTO"), vtText);
    AddVar(*head, QStringLiteral("PV_KONTRAAKTIVAKONTO"), vtText);
    ContVarGroup *read = AddGroup(desc, QStringLiteral("AKTI_READ"));
    AddVar(*read, QStringLiteral("AKTI_READ_AMORT"), vtFloat);
    AddVar(*read, QStringLiteral("AKTI_READ_PVK_NIMI"), vtText);
    TRowDesc *r = AddRow(*read, QStringLiteral("Kulu"), QStringLiteral("<#AMORDI_KULUKONTO#>"));
    r->Dsumma = QStringLiteral("AKTI_READ_AMORT");
    // The component's name, which only a read of the act's rows gives.
    r->ReaString = QStringLiteral("<#AKTI_READ_PVK_NIMI#>");
    r = AddRow(*read, QStringLiteral("Kulum"), QStringLiteral("<#PV_KONTRAAKTIVAKONTO#>"));
    r->Ksumma = QStringLiteral("AKTI_READ_AMORT");
    return desc.SaveToBytes();
}

struct Vara {
    int id;
    const char *grupp;
    const char *ap;
    int jaak; // expected residual value
};

// Every test works on assets of its own group: the installation and what
// the runs commit stay from test to test. All are acquired on 17.03.2026
// for 12,000.00 at 20 % a year.
const Vara kVarad[] = {
    { 1, "TODE", "AASTA", 0 },
    { 2, "TODE", "KUU", 0 },
    { 3, "TODE", "KUU", 2000 },
    { 6, "TODE", "KUU", 0 },
    { 4, "VIGA", "NULL", 0 },
    { 5, "VIGA", "TUNDMATU", 0 },
    { 8, "VIGA", "KUU", 0 },
    { 9, "KORDUS", "KUU", 0 },
    { 10, "LUKK", "KUU", 0 },
    { 11, "LOIGE", "KUU", 0 },
    { 12, "PAEV", "AASTA", 0 },
    { 13, "KASUTUS", "KASUTUS", 0 },
    { 14, "MUU", "KUU", 0 },
    { 16, "MAHA", "KUU", 0 },
    { 17, "MAHA", "KUU", 0 },
    { 18, "MAHA", "KUU", 0 },
    { 25, "POHIM", "KUU", 0 },
    { 27, "KUNI", "KUU", 0 },
    { 28, "KUNI", "KUU", 0 },
    { 30, "KANNE", "KUU", 0 },
    { 31, "KANNE", "KUU", 0 },
};

QStringList seed()
{
    QStringList sql = {
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1219', 'Masinate kulum', 0)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('6000', 'Kulum', 0)",
        "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('PVA', 'Põhivara akt')",
        "INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (1, "
            + testsupport::hexLiteral(AmortDesc()) + ", 'Amort')",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TEH_LIIK_KASUTUS) VALUES ('PVSOET', 'Soetus', "
        "1)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TEH_LIIK_KASUTUS) VALUES ('PVYH', "
        "'Ümberhindlus', "
        "2)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TEH_LIIK_KASUTUS) VALUES ('PVMAHA', "
        "'Mahakandmine', 3)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, KONT_ID, KONT_OMA, DOK_TYYP_KOOD, "
        "KONTEERI_KOHE, "
        "TEH_LIIK_KASUTUS) VALUES ('PVAM', 'Amort', 1, 2, 'PVA', 1, 4)",
        "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM, AMORT_TEH_LIIK) VALUES ('AASTA', 'Aasta "
        "päevad', 'SOETUSMAKSUMUS*AMORDI_MAAR/100*PAEVI_ARVUTUSES/PAEVI_AASTAS', 'PVAM')",
        "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM, AMORT_TEH_LIIK) VALUES ('KUU', 'Kuu "
        "päevad', "
        "'SOETUSMAKSUMUS*AMORDI_MAAR/100/12*PAEVI_ARVUTUSES/PAEVI_AMORDI_PER', 'PVAM')",
        "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM, AMORT_TEH_LIIK) VALUES ('NULL', 'Nulliga', "
        "'SOETUSMAKSUMUS/(PAEVI_AASTAS-365)', 'PVAM')",
        "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM, AMORT_TEH_LIIK) VALUES ('TUNDMATU', "
        "'Tundmatu', 'SOETUSMAKSUMUS*KAHJU', 'PVAM')",
        "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM, AMORT_TEH_LIIK, RES_KULU_SISEST) VALUES "
        "('KASUTUS', 'Kasutus', '(SOETUSMAKSUMUS-EELDATAV_JAAK_VAARTUS)*RESURSI_KOGUS_PER/KOGURESURSS', "
        "'PVAM', 1)",
    };
    for (const char *grupp : { "TODE", "VIGA", "KORDUS", "LUKK", "LOIGE", "PAEV", "KASUTUS", "MUU", "MAHA",
             "KUUD", "AASTANI", "YLE", "POHIM", "KUNI", "KANNE" })
        sql << QStringLiteral(
            "INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI, PV_KONTRAAKTIVAKONTO, "
            "AMORDI_KULUKONTO) VALUES ('%1', '%1', '1219', '6000')")
                   .arg(QLatin1String(grupp));
    for (const Vara &a : kVarad)
        sql << pvtest::acquiredAsset(a.id, QLatin1String(a.grupp), QLatin1String(a.ap), a.jaak);
    // Asset 25 takes the principle of the year's days by a revaluation on
    // 1.05.2026 that changes nothing else.
    sql << "INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, TEH_LIIK_KOOD, AP_KOOD) "
           "VALUES (125, '2026-05-01', 2, 25, 'PVYH', 'AASTA')";
    // Asset 6 is revalued to a residual of 6,000.00 on 1.07.2026; asset 11
    // to 9,000.00 on 20.04.2026; asset 13 has 1,000 units to use.
    sql << "INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, TEH_LIIK_KOOD) VALUES "
           "(106, '2026-07-01', 2, 6, 'PVYH')"
        << "INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, JAAKVAARTUS) VALUES (106, "
           "106, "
           "6, 6000)"
        << "INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, TEH_LIIK_KOOD) VALUES "
           "(111, '2026-04-20', 2, 11, 'PVYH')"
        << "INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, JAAKVAARTUS) VALUES (111, "
           "111, "
           "11, 9000)"
        << "UPDATE PV_AKT_READ SET KOGURESURSS = 1000 WHERE PV_AKT_READ_ID = 13";
    // Assets 21 to 23 are one press line three times, each in a group of its
    // own: 8,000.00 and 4,000.00 at 20 % a year by the days of the year from
    // 17.03.2026, components 211 and 212 and so on.
    const char *const loiked[] = { "KUUD", "AASTANI", "YLE" };
    for (int i = 0; i < 3; ++i) {
        const int id = 21 + i;
        sql << QStringLiteral("INSERT INTO POHIVARA (PV_ID, PV_NIMI, PV_GR_KOOD) VALUES (%1, 'Pressliin %1', "
                              "'%2')")
                   .arg(id)
                   .arg(QLatin1String(loiked[i]))
            << QStringLiteral("INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, "
                              "TEH_LIIK_KOOD, AP_KOOD) VALUES (%1, '2026-03-17', 1, %1, 'PVSOET', 'AASTA')")
                   .arg(id);
        for (const auto &[k, maksumus] : { std::pair { 1, 8000 }, std::pair { 2, 4000 } })
            sql << QStringLiteral(
                "INSERT INTO POHIVARA_KOMPONENT (PV_KOMP_ID, PV_ID, PVK_NIMI) VALUES (%1, %2, "
                "'Osa %1')")
                       .arg(id * 10 + k)
                       .arg(id)
                << QStringLiteral(
                       "INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, "
                       "SOETUSMAKSUMUS, AMORDI_MAAR, EELDATAV_JAAK_VAARTUS) VALUES (%1, %2, %1, %3, "
                       "20, 0)")
                       .arg(id * 10 + k)
                       .arg(id)
                       .arg(maksumus);
    }
    // Asset 29 has two components, 291 of 8,000.00 and 292 of 4,000.00.
    sql << "INSERT INTO POHIVARA (PV_ID, PV_NIMI, PV_GR_KOOD) VALUES (29, 'Vara 29', 'KUNI')"
        << "INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, TEH_LIIK_KOOD, AP_KOOD) "
           "VALUES (29, '2026-03-17', 1, 29, 'PVSOET', 'KUU')";
    for (const auto &[k, maksumus] : { std::pair { 291, 8000 }, std::pair { 292, 4000 } })
        sql << QStringLiteral("INSERT INTO POHIVARA_KOMPONENT (PV_KOMP_ID, PV_ID, PVK_NIMI) VALUES (%1, 29, "
                              "'Komp %1')")
                   .arg(k)
            << QStringLiteral(
                   "INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, "
                   "SOETUSMAKSUMUS, AMORDI_MAAR, EELDATAV_JAAK_VAARTUS) VALUES (%1, 29, %1, %2, 20, 0)")
                   .arg(k)
                   .arg(maksumus);
    // Asset 30's expense account takes no row: its entry fails once numbered.
    sql << "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('6001', 'Suletud', 0)"
        << "UPDATE POHIVARA SET AMORDI_KULUKONTO = '6001' WHERE PV_ID = 30"
        << "CREATE EXCEPTION E_KONTO_RIKE 'Kontole ei saa kirjutada'"
        << "CREATE TRIGGER KONTO_RIKE FOR KANDE_READ BEFORE INSERT AS BEGIN "
           "IF (NEW.KONTO_NR = '6001') THEN EXCEPTION E_KONTO_RIKE; END"
        << "GRANT USAGE ON EXCEPTION E_KONTO_RIKE TO TRIGGER KONTO_RIKE"
        << "GRANT USAGE ON EXCEPTION E_KONTO_RIKE TO ROLE ADMINN, ROLE ACCOUNTANT";
    // Component 27's computed-to day cannot be written, nor 292's past March.
    sql << "CREATE EXCEPTION E_KUNI_RIKE 'Komponendi seisu ei saa kirjutada'"
        << "CREATE TRIGGER KUNI_RIKE FOR POHIVARA_KOMPONENT BEFORE UPDATE AS BEGIN "
           "IF ((NEW.PV_KOMP_ID = 27 AND NEW.ARVUTATUD_KUNI IS NOT NULL) OR (NEW.PV_KOMP_ID = 292 AND "
           "NEW.ARVUTATUD_KUNI > '2026-03-31')) THEN EXCEPTION E_KUNI_RIKE; END"
        << "GRANT USAGE ON EXCEPTION E_KUNI_RIKE TO TRIGGER KUNI_RIKE"
        << "GRANT USAGE ON EXCEPTION E_KUNI_RIKE TO ROLE ADMINN, ROLE ACCOUNTANT";
    sql
        // The acts the programs make come after the ones stored here.
        << "SET GENERATOR GEN_PV_AKT_HEAD_ID TO 1000"
        << "SET GENERATOR GEN_PV_AKT_READ_ID TO 1000";
    return sql;
}

double cents(double x)
{
    return std::round(x * 100) / 100;
}

class PvAmortRun : public pvtest::PvSuite<PvAmortRun>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("PVR"), .file = QStringLiteral("pvr.fdb"), .seed = seed() });
    }

protected:
    void opened() override
    {
        PvSuite::opened();
        otsija = std::make_unique<TdmOtsija>(*dm);
    }
    void closing() override
    {
        otsija.reset();
        PvSuite::closing();
    }

    // A run over one group up to a day, as the menu runs it: the
    // computation, then the acts it left empty. Its text.
    QString run(const char *grupp, const QDate &kuni, bool koikYle = false)
    {
        TPvAmortArvutus r(*dm, *pv, otsija.get());
        QString text;
        if (r.ArvutaAmortisatsioon(koikYle, TPvAmortValik::Grupp, false, text, QLatin1String(grupp), kuni))
            r.KustutaAmortAktid(text);
        EXPECT_TRUE((*boxes)->texts().isEmpty()) << (*boxes)->texts().join('\n').toStdString();
        return text;
    }

    // The valid depreciation of an asset by act day.
    std::map<QDate, double> amort(int pvId)
    {
        std::map<QDate, double> out;
        for (const QVariantList &r :
            rows(QStringLiteral(
                "SELECT H.DOK_KUUP, SUM(R.AMORT) FROM PV_AKT_HEAD H JOIN PV_AKT_READ R ON R.PV_AKT_HEAD_ID = "
                "H.PV_AKT_HEAD_ID WHERE H.PV_ID = %1 AND H.PV_AKTI_LIIK = 4 AND H.DELETED IS NULL AND "
                "R.DELETED "
                "IS NULL GROUP BY H.DOK_KUUP")
                     .arg(pvId)))
            out[r[0].toDate()] = r[1].toDouble();
        return out;
    }
    // Each valid depreciation act of the asset against the valid journal
    // entry it points to: "day amount debit credit".
    QStringList kanded(int pvId)
    {
        QStringList out;
        for (const QVariantList &r : rows(QStringLiteral(
                 "SELECT H.DOK_KUUP, (SELECT SUM(R.AMORT) FROM PV_AKT_READ R WHERE R.PV_AKT_HEAD_ID = "
                 "H.PV_AKT_HEAD_ID AND R.DELETED IS NULL), (SELECT SUM(K.D_SUM) FROM KANDE_READ K JOIN "
                 "KANDE_HEAD "
                 "KH ON KH.HEAD_ID = K.HEAD_ID WHERE KH.HEAD_ID = H.KANDE_HEAD_ID AND KH.STATE = 0), (SELECT "
                 "SUM(K.K_SUM) FROM KANDE_READ K JOIN KANDE_HEAD KH ON KH.HEAD_ID = K.HEAD_ID WHERE "
                 "KH.HEAD_ID = "
                 "H.KANDE_HEAD_ID AND KH.STATE = 0 AND KH.PARITOLU = 71) FROM PV_AKT_HEAD H WHERE H.PV_ID = "
                 "%1 "
                 "AND H.PV_AKTI_LIIK = 4 AND H.DELETED IS NULL ORDER BY H.DOK_KUUP")
                                              .arg(pvId)))
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(r[0].toDate().toString(Qt::ISODate), QString::number(r[1].toDouble(), 'f', 2),
                           QString::number(r[2].toDouble(), 'f', 2),
                           QString::number(r[3].toDouble(), 'f', 2));
        return out;
    }
    // The valid depreciation of each component of an asset by act day:
    // "day component-order amount", the components in the order of their ids.
    QStringList kompAmort(int pvId)
    {
        QStringList out;
        for (const QVariantList &r :
            rows(QStringLiteral(
                "SELECT H.DOK_KUUP, R.PV_KOMP_ID - %1 * 10, R.AMORT FROM PV_AKT_HEAD H JOIN PV_AKT_READ R ON "
                "R.PV_AKT_HEAD_ID = H.PV_AKT_HEAD_ID WHERE H.PV_ID = %1 AND H.PV_AKTI_LIIK = 4 AND H.DELETED "
                "IS "
                "NULL AND R.DELETED IS NULL ORDER BY H.DOK_KUUP, R.PV_KOMP_ID")
                     .arg(pvId)))
            out << QStringLiteral("%1 %2 %3")
                       .arg(r[0].toDate().toString(Qt::ISODate))
                       .arg(r[1].toInt())
                       .arg(r[2].toDouble(), 0, 'f', 4);
        return out;
    }
    QStringList paevad(int pvId)
    {
        QStringList out;
        for (const auto &[day, amount] : amort(pvId))
            out << day.toString(QStringLiteral("dd.MM"));
        return out;
    }
    int count(const QString &sql) { return value(sql).toInt(); }
    // The whole asset written off on a day through the act module; whether
    // it was saved.
    bool writeOff(int pvId, const QDate &day)
    {
        TdmPvAkt akt(*dm, *pv, otsija.get());
        akt.AktiLiik = 3;
        akt.Open(true);
        akt.New();
        db::DataSet &h = akt.quPvAktiHead;
        h.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(day);
        h.FieldByName(QStringLiteral("PV_ID"))->setAsInteger(pvId);
        h.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->setAsString(QStringLiteral("PVMAHA"));
        h.FieldByName(QStringLiteral("PV_ARVELE_MAHA"))->setAsInteger(1);
        akt.quPvAktiRead.Append();
        akt.quPvAktiRead.FieldByName(QStringLiteral("PV_KOMP_ID"))->setAsInteger(pvId);
        akt.quPvAktiRead.Post();
        return akt.Save();
    }
    // The run a new act makes first ("Arvuta amortisatsioon"), for the
    // asset's one component up to the day.
    void bringUpTo(int pvId, const QDate &day)
    {
        TPvAmortArvutus r(*dm, *pv, otsija.get());
        QString text;
        if (r.ArvutaAmortisatsioon(false, TPvAmortValik::Komponent, true, text, QString::number(pvId), day))
            r.KustutaAmortAktid(text);
        EXPECT_EQ(text, QString());
    }

    std::unique_ptr<TdmOtsija> otsija;
};

// Straight-line depreciation through the run, against a computation of its
// own: the first month by its days, a full year the cents of its months,
// exactly the cost over the life; an expected residual is where it stops and a
// revaluation changes the base from its day. The run continues where the
// last one stopped, and every act is posted with its amount.
TEST_F(PvAmortRun, StraightLineThroughTheRunAddsUpToTheCostToTheCent)
{
    // The forecast of what is not stored yet is what the run then stores,
    // and goes on from it.
    const auto ennusta = [this](const QDate &kuni) {
        TPvKompAmort mootor(*dm, *pv);
        return mootor.Ennusta(2, kuni);
    };
    TPvAmortEnnustus e = ennusta(QDate(2026, 12, 31));
    EXPECT_TRUE(e.arvutati);
    EXPECT_EQ(e.algus, QDate(2026, 3, 17));
    EXPECT_EQ(cents(e.tulemus.arvutatudRaha), cents(200.0 * 15 / 31) + 9 * 200);
    EXPECT_EQ(e.tulemus.viimaneAmortKuup, QDate(2026, 12, 31));
    EXPECT_TRUE(amort(2).empty());
    EXPECT_EQ(run("TODE", QDate(2026, 12, 31)), QString());
    double stored = 0;
    for (const auto &[day, amount] : amort(2))
        stored += amount;
    EXPECT_EQ(cents(stored), cents(e.tulemus.arvutatudRaha));
    EXPECT_FALSE(ennusta(QDate(2026, 12, 31)).arvutati);
    e = ennusta(QDate(2027, 12, 31));
    EXPECT_EQ(e.algus, QDate(2027, 1, 1));
    EXPECT_EQ(cents(e.tulemus.esimeneArvAmort), cents(stored));
    EXPECT_EQ(cents(e.tulemus.arvutatudRaha), 2400.00);
    EXPECT_EQ(cents(e.tulemus.jaakPeale), cents(12000 - stored - 2400));

    EXPECT_EQ(run("TODE", QDate(2033, 12, 31)), QString());
    const struct {
        int pvId;
        double first; // 17. to 31.03.2026
        double total;
        QDate last;
    } cases[] = {
        { 1, cents(12000 * 0.20 * 15 / 365), 12000, QDate(2031, 3, 31) },
        { 2, cents(12000 * 0.20 / 12 * 15 / 31), 12000, QDate(2031, 3, 31) },
        { 3, cents(12000 * 0.20 / 12 * 15 / 31), 10000, QDate(2030, 5, 31) },
        { 6, cents(12000 * 0.20 / 12 * 15 / 31), cents(200.0 * 15 / 31) + 3 * 200 + 6000,
            QDate(2028, 12, 31) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pvId);
        const std::map<QDate, double> months = amort(c.pvId);
        ASSERT_FALSE(months.empty());
        EXPECT_EQ(months.begin()->first, QDate(2026, 3, 31));
        EXPECT_DOUBLE_EQ(months.begin()->second, c.first);
        std::map<int, double> years;
        double total = 0;
        for (const auto &[day, amount] : months) {
            EXPECT_EQ(day, QDate(day.year(), day.month(), day.daysInMonth()));
            EXPECT_EQ(std::round(amount * 100), amount * 100) << day.toString(Qt::ISODate).toStdString();
            years[day.year()] += amount;
            total += amount;
        }
        EXPECT_EQ(cents(total), c.total);
        EXPECT_EQ(months.rbegin()->first, c.last);
        // Each month is rounded on its own: a year of the day formula is
        // its months' cents (2,400.03 in a year of 365 days).
        if (c.pvId != 6)
            for (int year = 2027; year < c.last.year(); ++year) {
                double kuud = 0;
                for (int m = 1; m <= 12; ++m)
                    kuud += c.pvId == 1 ? cents(12000 * 0.20 * QDate(year, m, 1).daysInMonth()
                                / QDate(year, 1, 1).daysInYear())
                                        : 200.0;
                EXPECT_EQ(cents(years[year]), cents(kuud)) << year;
            }
        // Nothing is left to depreciate: no act after the last.
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM PV_AKT_HEAD WHERE PV_ID = %1 AND PV_AKTI_LIIK = 4 "
                                 "AND DOK_KUUP > '%2'")
                      .arg(c.pvId)
                      .arg(c.last.toString(Qt::ISODate))),
            0);
        for (const QString &k : kanded(c.pvId)) {
            const QStringList f = k.split(QLatin1Char(' '));
            EXPECT_EQ(f[1], f[2]) << k.toStdString();
            EXPECT_EQ(f[1], f[3]) << k.toStdString();
        }
    }
    // Computed up to the day of the last run, whatever the last amount.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT DISTINCT K.ARVUTATUD_KUNI FROM POHIVARA_KOMPONENT K JOIN POHIVARA P ON "
                            "P.PV_ID = K.PV_ID WHERE P.PV_GR_KOOD = 'TODE'")),
        (QList<QVariantList> { { QDate(2033, 12, 31) } }));
}

// An interval is computed from the component's values at its start and its
// own days, and rounded once: one press line depreciated month by month, in
// one run to the year's end, and month by month and then everything again
// stores the same amount for every component in every act, the months
// hand-computed by the day formula below; and over the whole life each
// takes exactly its cost.
TEST_F(PvAmortRun, AComponentsMonthsAreTheSameHoweverTheRunsAreCut)
{
    const QDate loppKuu(2027, 12, 31);
    for (QDate kuu(2026, 3, 31); kuu <= loppKuu; kuu = kuu.addDays(1).addMonths(1).addDays(-1)) {
        EXPECT_EQ(run("KUUD", kuu), QString());
        EXPECT_EQ(run("YLE", kuu), QString());
    }
    EXPECT_EQ(run("AASTANI", QDate(2026, 12, 31)), QString());
    EXPECT_EQ(run("AASTANI", loppKuu), QString());
    EXPECT_EQ(run("YLE", loppKuu, true), QString());

    const QStringList kuud = kompAmort(21);
    ASSERT_EQ(kuud.size(), 2 * 22);
    EXPECT_EQ(kompAmort(22), kuud);
    EXPECT_EQ(kompAmort(23), kuud);
    // 8,000.00 * 20 % * days / days of the year, each rounded to the cent;
    // 4,000.00 the same.
    for (const char *rida : { "2026-03-31 1 65.7500", "2026-03-31 2 32.8800", "2026-04-30 1 131.5100",
             "2026-04-30 2 65.7500", "2026-05-31 1 135.8900", "2026-05-31 2 67.9500", "2026-06-30 1 131.5100",
             "2026-06-30 2 65.7500", "2027-02-28 1 122.7400", "2027-02-28 2 61.3700" })
        EXPECT_TRUE(kuud.contains(QLatin1String(rida))) << rida;
    // June of both is 197.26, whichever history made it.
    for (int pvId : { 21, 22, 23 })
        EXPECT_DOUBLE_EQ(amort(pvId).at(QDate(2026, 6, 30)), 197.26) << pvId;
    // The two components go into one act a month, one after the other, and
    // its entry books both of them.
    for (int pvId : { 21, 22, 23 })
        for (const QString &kanne : kanded(pvId)) {
            const QStringList s = kanne.split(QLatin1Char(' '));
            EXPECT_TRUE(s[1] == s[2] && s[1] == s[3] && s[1].toDouble() > 0)
                << pvId << ": " << kanne.toStdString();
        }

    // The rest of the life in one run: the last month takes what is left,
    // each component ends at its cost to the cent.
    for (const char *grupp : { "KUUD", "AASTANI", "YLE" })
        EXPECT_EQ(run(grupp, QDate(2031, 12, 31)), QString());
    const QStringList elu = kompAmort(21);
    EXPECT_EQ(kompAmort(22), elu);
    EXPECT_EQ(kompAmort(23), elu);
    for (const auto &[k, maksumus] : { std::pair { 1, 8000.0 }, std::pair { 2, 4000.0 } })
        EXPECT_DOUBLE_EQ(
            value(QStringLiteral("SELECT SUM(R.AMORT) FROM PV_AKT_READ R JOIN PV_AKT_HEAD H ON "
                                 "H.PV_AKT_HEAD_ID = R.PV_AKT_HEAD_ID WHERE R.PV_KOMP_ID = %1 AND "
                                 "H.PV_AKTI_LIIK = 4 AND H.DELETED IS NULL AND R.DELETED IS NULL")
                      .arg(220 + k))
                .toDouble(),
            maksumus)
            << k;
}

// A formula that cannot be computed, a division by zero as much as an
// unknown name, goes into the run's text under its asset, with no box; the
// run goes on and the next asset of the group is computed.
TEST_F(PvAmortRun, AFormulaErrorIsListedUnderItsAssetAndTheRunGoesOn)
{
    const QString text = run("VIGA", QDate(2026, 4, 30));
    ASSERT_TRUE(text.startsWith(QStringLiteral("\n4: Vara 4:\n * Viga valemi arvutamisel:\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Divide by zero"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\n5: Vara 5:\n * Viga valemi arvutamisel:\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("KAHJU"))) << text.toStdString();
    // Each failing asset once per failure, never the computed one.
    EXPECT_FALSE(text.contains(QStringLiteral("8: Vara 8"))) << text.toStdString();
    EXPECT_EQ(amort(8).size(), 2u);
    EXPECT_TRUE(amort(4).empty());
    EXPECT_TRUE(amort(5).empty());
    // No act is left of an interval that could not be computed.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM PV_AKT_HEAD WHERE PV_ID IN (4, 5) AND PV_AKTI_LIIK = 4")),
        0);
}

// A re-run of everything replaces the earlier depreciation: the acts of the
// same days are reused, their old rows marked deleted, their entries made
// anew; an act the re-run leaves empty goes with its entry. Acts that are
// not the run's stay, empty or not.
TEST_F(PvAmortRun, ARerunReplacesTheActsAndRemovesOnlyItsOwnEmptyOnes)
{
    // Not the run's: an empty depreciation act of another asset and a
    // deleted empty one of this asset.
    companySql(QStringLiteral("INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, "
                              "TEH_LIIK_KOOD) VALUES (901, '2026-05-31', 4, 14, 'PVAM')"));
    companySql(QStringLiteral("INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, "
                              "TEH_LIIK_KOOD, DELETED) VALUES (902, '2026-08-31', 4, 9, 'PVAM', "
                              "CURRENT_TIMESTAMP)"));
    EXPECT_EQ(run("KORDUS", QDate(2026, 6, 30)), QString());
    const QStringList first = kanded(9);
    ASSERT_EQ(first.size(), 4) << first.join('\n').toStdString();
    const QList<QVariantList> ids
        = rows(QStringLiteral("SELECT PV_AKT_HEAD_ID, KANDE_HEAD_ID FROM PV_AKT_HEAD WHERE PV_ID = 9 AND "
                              "PV_AKTI_LIIK = 4 AND DELETED IS "
                              "NULL ORDER BY DOK_KUUP"));

    EXPECT_EQ(run("KORDUS", QDate(2026, 6, 30), true), QString());
    EXPECT_EQ(kanded(9), first);
    const QList<QVariantList> again
        = rows(QStringLiteral("SELECT PV_AKT_HEAD_ID, KANDE_HEAD_ID FROM PV_AKT_HEAD WHERE PV_ID = 9 AND "
                              "PV_AKTI_LIIK = 4 AND DELETED IS "
                              "NULL ORDER BY DOK_KUUP"));
    ASSERT_EQ(again.size(), ids.size());
    for (int i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(again[i][0], ids[i][0]);
        EXPECT_NE(again[i][1], ids[i][1]) << "the entry is posted again";
    }
    // One row per act, the earlier one taking the new amount; one valid
    // entry version per act.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM PV_AKT_READ R JOIN PV_AKT_HEAD H ON H.PV_AKT_HEAD_ID = "
                  "R.PV_AKT_HEAD_ID WHERE H.PV_ID = 9 AND H.PV_AKTI_LIIK = 4 AND R.DELETED IS NULL")),
        4);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM PV_AKT_READ R JOIN PV_AKT_HEAD H ON H.PV_AKT_HEAD_ID = "
                             "R.PV_AKT_HEAD_ID WHERE H.PV_ID = 9 AND H.PV_AKTI_LIIK = 4 AND R.DELETED IS NOT "
                             "NULL")),
        0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE STATE = 0 AND PARITOLU = 71 AND "
                             "TEH_LIIK = 'PVAM' AND KANDE_NR IN (SELECT KH.KANDE_NR FROM KANDE_HEAD KH JOIN "
                             "PV_AKT_HEAD H ON H.KANDE_HEAD_ID = KH.HEAD_ID WHERE H.PV_ID = 9)")),
        4);

    // Written off on 15.05: May and June have nothing left, and their acts
    // go with their entries at the end of the run.
    companySql(QStringLiteral("INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, "
                              "TEH_LIIK_KOOD) VALUES (909, '2026-05-15', 3, 9, 'PVSOET')"));
    companySql(
        QStringLiteral("INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID) VALUES (909, "
                       "909, 9)"));
    const QVariant maiKanne = value(QStringLiteral("SELECT KANDE_HEAD_ID FROM PV_AKT_HEAD WHERE PV_ID = 9 "
                                                   "AND PV_AKTI_LIIK = 4 AND DOK_KUUP = '2026-05-31'"));
    ASSERT_TRUE(maiKanne.isValid());
    EXPECT_EQ(run("KORDUS", QDate(2026, 6, 30)), QString());
    EXPECT_EQ(paevad(9), (QStringList { QStringLiteral("31.03"), QStringLiteral("30.04") }));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM PV_AKT_HEAD WHERE PV_ID = 9 AND PV_AKTI_LIIK = 4 AND "
                             "DOK_KUUP > '2026-04-30' AND DELETED IS NULL")),
        0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE HEAD_ID = %1 AND STATE = 0")
                        .arg(maiKanne.toInt())),
        0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM PV_AKT_HEAD WHERE PV_AKT_HEAD_ID IN (901, 902)")), 2);
}

// A write-off clears the depreciation it finds; whatever a run changed on
// or before its day afterwards would stay on the accumulated depreciation
// of an asset no longer held. Asset 16 is brought up to its write-off on
// 15.05 first, asset 17 is written off with nothing computed: no later run,
// a recomputation of everything included, changes either, and their
// entries stay as they were.
TEST_F(PvAmortRun, NoRunChangesTheDepreciationUpToAWriteOff)
{
    const QDate day(2026, 5, 15);
    bringUpTo(16, day);
    ASSERT_TRUE(writeOff(16, day)) << (*boxes)->texts().join('\n').toStdString();
    ASSERT_TRUE(writeOff(17, day)) << (*boxes)->texts().join('\n').toStdString();
    const QStringList written = kanded(16);
    EXPECT_EQ(written,
        (QStringList { QStringLiteral("2026-03-31 %1 %1 %1").arg(cents(200.0 * 15 / 31), 0, 'f', 2),
            QStringLiteral("2026-04-30 200.00 200.00 200.00"),
            QStringLiteral("2026-05-15 96.77 96.77 96.77") }));
    for (const bool koikYle : { false, true }) {
        SCOPED_TRACE(koikYle);
        EXPECT_EQ(run("MAHA", QDate(2026, 7, 31), koikYle), QString());
        EXPECT_EQ(kanded(16), written);
        EXPECT_EQ(kanded(17), QStringList());
    }
}

// Depreciation stored past a write-off's day would never be cleared by it:
// such a write-off is refused until the run for the new act has brought the
// component back to the day; then the later acts go with their entries.
TEST_F(PvAmortRun, AWriteOffBeforeStoredDepreciationWaitsForItToBeBroughtBack)
{
    EXPECT_EQ(run("MAHA", QDate(2026, 7, 31)), QString());
    ASSERT_EQ(paevad(18).size(), 5);
    const QDate day(2026, 5, 15);
    EXPECT_FALSE(writeOff(18, day));
    EXPECT_EQ((*boxes)->texts(),
        QStringList {
            QString::fromUtf8("VIGA: Osade komponentide amortisatsioon on arvutatud akti kuupäevast "
                              "kaugemale:\n* Komp 18\nArvutage amortisatsioon akti kuupäevani: "
                              "alustage mahakandmist uuesti valikuga \"Arvuta amortisatsioon\".") });
    (*boxes)->clearShown();
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM PV_AKT_HEAD WHERE PV_ID = 18 AND PV_AKTI_LIIK = 3")), 0);

    bringUpTo(18, day);
    ASSERT_TRUE(writeOff(18, day)) << (*boxes)->texts().join('\n').toStdString();
    EXPECT_EQ(paevad(18),
        (QStringList { QStringLiteral("31.03"), QStringLiteral("30.04"), QStringLiteral("15.05") }));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD K JOIN KANDE_READ R ON R.HEAD_ID = K.HEAD_ID "
                             "WHERE K.STATE = 0 AND K.PARITOLU = 71 AND K.KANDE_KUUP > '2026-05-15' AND "
                             "K.KANDE_NR IN (SELECT KH.KANDE_NR FROM KANDE_HEAD KH JOIN PV_AKT_HEAD H ON "
                             "H.KANDE_HEAD_ID = KH.HEAD_ID WHERE H.PV_ID = 18)")),
        0);
}

// A run for a revaluation on 10.05 restarts a component computed to the end
// of June at the first of May and computes it to the 9th; when the act is not
// made after all, the run is taken back: the act of the 9th goes with its
// entry, May's and June's rows come back posted as they were, and the
// component is computed to the end of June again.
TEST_F(PvAmortRun, ARunForANewActTakenBackLeavesTheDepreciationAsItWas)
{
    // An asset of its own, computed to the end of June.
    companySql(
        QStringLiteral("INSERT INTO POHIVARA (PV_ID, PV_NIMI, PV_GR_KOOD) VALUES (15, 'Vara 15', 'MUU')"));
    companySql(QStringLiteral(
        "INSERT INTO POHIVARA_KOMPONENT (PV_KOMP_ID, PV_ID, PVK_NIMI) VALUES (15, 15, 'Komp 15')"));
    companySql(QStringLiteral("INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, "
                              "TEH_LIIK_KOOD, AP_KOOD) VALUES (15, '2026-03-17', 1, 15, 'PVSOET', 'KUU')"));
    companySql(
        QStringLiteral("INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, "
                       "SOETUSMAKSUMUS, AMORDI_MAAR, EELDATAV_JAAK_VAARTUS) VALUES (15, 15, 15, 12000, 20, "
                       "0)"));
    {
        TPvAmortArvutus first(*dm, *pv, otsija.get());
        QString said;
        ASSERT_TRUE(first.ArvutaAmortisatsioon(
            false, TPvAmortValik::Pohivara, false, said, QStringLiteral("15"), QDate(2026, 6, 30)));
        EXPECT_EQ(said, QString());
    }
    const QStringList before = kanded(15);
    ASSERT_EQ(before.size(), 4) << before.join('\n').toStdString();
    const QString kuni = QStringLiteral(
        "SELECT ARVUTATUD_KUNI, VIIMATI_MUUDETUD_TEMP FROM POHIVARA_KOMPONENT WHERE PV_KOMP_ID = 15");
    const QList<QVariantList> computed = rows(kuni);
    ASSERT_EQ(computed.value(0).value(0).toDate(), QDate(2026, 6, 30));

    TPvAmortArvutus r(*dm, *pv, otsija.get());
    const TPvAmortEnne enne = r.JataMeelde({ 15 });
    QString text;
    ASSERT_TRUE(r.ArvutaAmortisatsioon(
        false, TPvAmortValik::Komponent, true, text, QStringLiteral("15"), QDate(2026, 5, 9)));
    ASSERT_EQ(paevad(15),
        (QStringList { QStringLiteral("31.03"), QStringLiteral("30.04"), QStringLiteral("09.05") }));

    r.VotaTagasi(enne, text);
    EXPECT_EQ(text, QString());
    EXPECT_EQ(kanded(15), before);
    EXPECT_EQ(rows(kuni), computed);
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM PV_AKT_HEAD WHERE PV_ID = 15 AND DOK_KUUP = '2026-05-09'")),
        0);
    EXPECT_TRUE((*boxes)->texts().isEmpty()) << (*boxes)->texts().join('\n').toStdString();
}

// The fixed-asset lock: a component whose computation would start in a
// locked period is listed with the lock's words and left as it was.
TEST_F(PvAmortRun, AComponentStartingInALockedPeriodIsListedAndLeftAlone)
{
    EXPECT_EQ(run("LUKK", QDate(2026, 4, 30)), QString());
    const QStringList before = kanded(10);
    // The lock as the lock window sets it, and a company opened now knows it.
    commonSql(QStringLiteral("INSERT INTO FIR_LUKK (FIR_KOOD, MOODULI_ID, LUKUS_KUNI) VALUES ('PVR', 3, "
                             "'2026-03-31')"));
    struct Avalda {
        std::function<void()> f;
        ~Avalda() { f(); }
    } avalda { [this] {
        commonSql(QStringLiteral("DELETE FROM FIR_LUKK WHERE FIR_KOOD = 'PVR' AND MOODULI_ID = 3"));
        pendingSql(QStringLiteral("EXECUTE PROCEDURE PERIOODI_LUKK_INS_UPD 3, NULL"));
        dm->trBaasAndmed.Commit();
    } };
    ASSERT_NO_FATAL_FAILURE(open());
    const QString text = run("LUKK", QDate(2026, 5, 31), true);
    EXPECT_EQ(text, QStringLiteral("\n10: Vara 10: Viga: Periood kuni 31.03.2026 on lukustatud!"));
    EXPECT_EQ(kanded(10), before);
    // Continuing after the locked period is free.
    EXPECT_EQ(run("LUKK", QDate(2026, 5, 31)), QString());
    EXPECT_EQ(kanded(10).size(), 3);
}

// Where the intervals end: at each month's end, the day before an act that
// changes the component, a fiscal year end inside a month, the run day; and
// every day with daily periods.
TEST_F(PvAmortRun, IntervalsEndAtMonthsChangesFiscalYearEndsAndTheRunDay)
{
    // The revaluation on 20.04 cuts April; the run day 10.06 with daily
    // periods is the last day.
    EXPECT_EQ(run("LOIGE", QDate(2026, 5, 31)), QString());
    EXPECT_EQ(paevad(11),
        (QStringList { QStringLiteral("31.03"), QStringLiteral("19.04"), QStringLiteral("30.04"),
            QStringLiteral("31.05") }));
    const std::map<QDate, double> loige = amort(11);
    EXPECT_EQ(loige.at(QDate(2026, 4, 19)), cents(200.0 * 19 / 30));
    EXPECT_EQ(loige.at(QDate(2026, 4, 30)), cents(200.0 * 11 / 30));

    // A fiscal year ending on 15.06 cuts June; removed again for the others.
    commonSql(
        QStringLiteral("INSERT INTO MAJ_AASTAD (MAJ_AASTA_ID, FIR_KOOD, ALGUS, LOPP) VALUES (-77, 'PVR', "
                       "'2025-06-16', '2026-06-15')"));
    struct Eemalda {
        std::function<void()> f;
        ~Eemalda() { f(); }
    } eemalda { [] { commonSql(QStringLiteral("DELETE FROM MAJ_AASTAD WHERE MAJ_AASTA_ID = -77")); } };
    EXPECT_EQ(run("LOIGE", QDate(2026, 7, 31)), QString());
    EXPECT_EQ(paevad(11).mid(4),
        (QStringList { QStringLiteral("15.06"), QStringLiteral("30.06"), QStringLiteral("31.07") }));

    dm->AssetDepreciationPeriod = 1;
    EXPECT_EQ(run("PAEV", QDate(2026, 3, 20)), QString());
    dm->AssetDepreciationPeriod = 0;
    EXPECT_EQ(paevad(12),
        (QStringList { QStringLiteral("17.03"), QStringLiteral("18.03"), QStringLiteral("19.03"),
            QStringLiteral("20.03") }));
    for (const auto &[day, amount] : amort(12))
        EXPECT_NEAR(amount, 2400.0 / 365, 0.006) << day.toString(Qt::ISODate).toStdString();
}

// A principle set by a revaluation counts from its day in the run that
// goes through it: the months before it by the month formula, from it by
// the year's days.
TEST_F(PvAmortRun, APrincipleSetByARevaluationCountsFromItsDay)
{
    EXPECT_EQ(run("POHIM", QDate(2026, 6, 30)), QString());
    const std::map<QDate, double> kuud = amort(25);
    EXPECT_EQ(kuud,
        (std::map<QDate, double> { { QDate(2026, 3, 31), cents(200.0 * 15 / 31) },
            { QDate(2026, 4, 30), 200.00 }, { QDate(2026, 5, 31), cents(12000 * 0.20 * 31 / 365) },
            { QDate(2026, 6, 30), cents(12000 * 0.20 * 30 / 365) } }));
}

// By usage: a month of two projects gets one row per project, each from
// its own readings; a month without readings is said once under the asset.
// A component's act of the run day and the day it stands computed to are
// committed together: when the day cannot be written, the act is not kept
// either (nor posted), the error is listed under its asset and the run goes
// on.
TEST_F(PvAmortRun, AComponentWhoseComputedDayFailsKeepsNoActOfTheRun)
{
    const QString text = run("KUNI", QDate(2026, 3, 31));
    EXPECT_TRUE(text.contains(QStringLiteral("\n27: Vara 27: Viga: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Komponendi seisu ei saa kirjutada"))) << text.toStdString();
    EXPECT_TRUE(amort(27).empty());
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM PV_AKT_HEAD WHERE PV_ID = 27 AND PV_AKTI_LIIK = 4")), 0);
    EXPECT_TRUE(value(QStringLiteral("SELECT ARVUTATUD_KUNI FROM POHIVARA_KOMPONENT WHERE PV_KOMP_ID = 27"))
                    .isNull());
    const QStringList muu = kanded(28);
    ASSERT_EQ(muu.size(), 1);
    for (const QString &k : muu) {
        const QStringList osad = k.split(QLatin1Char(' '));
        EXPECT_EQ(osad[2], osad[1]) << k.toStdString();
        EXPECT_EQ(osad[3], osad[1]) << k.toStdString();
    }
    // The entry's expense row names the component, as the act shows it.
    EXPECT_EQ(value(QStringLiteral("SELECT LIST(R.REA_SELGITUS) FROM KANDE_READ R JOIN PV_AKT_HEAD H ON "
                                   "H.KANDE_HEAD_ID = R.HEAD_ID WHERE H.PV_ID = 28 AND R.D_SUM <> 0"))
                  .toString()
                  .trimmed(),
        QStringLiteral("Komp 28"));
    // Its accounts are the group's, joined values of the act's head, which
    // the run's new head reads only when the posting asks for them.
    for (const auto &[pool, konto] : { std::pair { "D_SUM", "6000" }, std::pair { "K_SUM", "1219" } })
        EXPECT_EQ(value(QStringLiteral("SELECT LIST(DISTINCT TRIM(R.KONTO_NR)) FROM KANDE_READ R JOIN "
                                       "PV_AKT_HEAD H ON H.KANDE_HEAD_ID = R.HEAD_ID WHERE H.PV_ID = 28 AND "
                                       "R.%1 <> 0")
                            .arg(QLatin1String(pool)))
                      .toString(),
            QLatin1String(konto))
            << pool;
    EXPECT_EQ(
        value(QStringLiteral("SELECT ARVUTATUD_KUNI FROM POHIVARA_KOMPONENT WHERE PV_KOMP_ID = 28")).toDate(),
        QDate(2026, 3, 31));

    // An asset's components are one unit of work. March of both of asset
    // 29's components, one act; computed again from the start up to April,
    // 292 fails at April's day after 291 has taken its March row off and
    // written March and April: the asset is left as the first run left it,
    // its March rows valid, no act of April, 291 computed to March.
    const QStringList maarts = kompAmort(29);
    ASSERT_EQ(maarts.size(), 2) << maarts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(kanded(29).size(), 1);
    const QString teine = run("KUNI", QDate(2026, 4, 30), true);
    EXPECT_TRUE(teine.contains(QStringLiteral("\n29: Vara 29: Viga: "))) << teine.toStdString();
    EXPECT_EQ(kompAmort(29), maarts);
    const QStringList kanne = kanded(29);
    ASSERT_EQ(kanne.size(), 1);
    EXPECT_TRUE(kanne[0].startsWith(QStringLiteral("2026-03-31 "))) << kanne[0].toStdString();
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM PV_AKT_READ R JOIN PV_AKT_HEAD H ON H.PV_AKT_HEAD_ID "
                             "= R.PV_AKT_HEAD_ID WHERE H.PV_ID = 29 AND H.PV_AKTI_LIIK = 4")),
        2);
    for (const int k : { 291, 292 })
        EXPECT_EQ(
            value(
                QStringLiteral("SELECT ARVUTATUD_KUNI FROM POHIVARA_KOMPONENT WHERE PV_KOMP_ID = %1").arg(k))
                .toDate(),
            QDate(2026, 3, 31))
            << k;
    // The group's other asset is computed all the same.
    EXPECT_EQ(amort(28).count(QDate(2026, 4, 30)), 1u);
}

// An asset's acts and its entry are one unit of work: an entry that fails
// once numbered takes the asset's acts and computed-to days back with it,
// and the next asset is computed and posted.
TEST_F(PvAmortRun, AnAssetWhoseEntryFailsKeepsNoActOfTheRun)
{
    TPvAmortArvutus r(*dm, *pv, otsija.get());
    QString text;
    if (r.ArvutaAmortisatsioon(
            false, TPvAmortValik::Grupp, false, text, QStringLiteral("KANNE"), QDate(2026, 3, 31)))
        r.KustutaAmortAktid(text);
    EXPECT_TRUE((*boxes)->texts().join('\n').contains(QStringLiteral("Kontole ei saa kirjutada")))
        << (*boxes)->texts().join('\n').toStdString();
    (*boxes)->clearShown();
    EXPECT_TRUE(amort(30).empty());
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM PV_AKT_HEAD WHERE PV_ID = 30 AND PV_AKTI_LIIK = 4")), 0);
    EXPECT_TRUE(value(QStringLiteral("SELECT ARVUTATUD_KUNI FROM POHIVARA_KOMPONENT WHERE PV_KOMP_ID = 30"))
                    .isNull());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE KONTO_NR = '6001'")), 0);
    const QStringList muu = kanded(31);
    ASSERT_EQ(muu.size(), 1);
    const QStringList osad = muu[0].split(QLatin1Char(' '));
    EXPECT_EQ(osad[2], osad[1]) << muu[0].toStdString();
    EXPECT_EQ(osad[3], osad[1]) << muu[0].toStdString();
    EXPECT_EQ(
        value(QStringLiteral("SELECT ARVUTATUD_KUNI FROM POHIVARA_KOMPONENT WHERE PV_KOMP_ID = 31")).toDate(),
        QDate(2026, 3, 31));
}

TEST_F(PvAmortRun, UsageOfTwoProjectsMakesTwoRowsAndAMissingMonthIsSaid)
{
    companySql(QStringLiteral("INSERT INTO PV_RESURSI_KASUTUS (PV_RK_ID, PV_ID, PV_RK_KUUP, PV_RK_ALGSEIS, "
                              "PV_RK_LOPPSEIS, PROJEKT_ID) VALUES (-131, 13, '2026-04-10', 0, 100, 1)"));
    companySql(QStringLiteral("INSERT INTO PV_RESURSI_KASUTUS (PV_RK_ID, PV_ID, PV_RK_KUUP, PV_RK_ALGSEIS, "
                              "PV_RK_LOPPSEIS, PROJEKT_ID) VALUES (-132, 13, '2026-04-20', 100, 150, 2)"));
    const QString text = run("KASUTUS", QDate(2026, 4, 30));
    EXPECT_EQ(text, QStringLiteral("\n13: Vara 13:\n * Ressursiühikud sisestamata 01.03.2026-31.03.2026"));
    QStringList read;
    for (const QVariantList &r : rows(QStringLiteral(
             "SELECT R.PROJEKT_ID, R.AMORT, R.AMORT_RESURSIS FROM PV_AKT_READ R JOIN PV_AKT_HEAD H ON "
             "H.PV_AKT_HEAD_ID = R.PV_AKT_HEAD_ID WHERE H.PV_ID = 13 AND H.PV_AKTI_LIIK = 4 AND R.DELETED IS "
             "NULL "
             "ORDER BY R.PROJEKT_ID")))
        read << QStringLiteral("%1 %2 %3")
                    .arg(r[0].toInt())
                    .arg(r[1].toDouble(), 0, 'f', 2)
                    .arg(r[2].toDouble(), 0, 'f', 2);
    EXPECT_EQ(read, (QStringList { QStringLiteral("1 1200.00 100.00"), QStringLiteral("2 600.00 50.00") }));
}

} // namespace
} // namespace pvamortruntest
