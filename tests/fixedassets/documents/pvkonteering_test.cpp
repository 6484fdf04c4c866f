// The entries the asset acts make through the act kinds' posting
// descriptions as a company gets them: every row to the cent, with the
// components' and the seller's sub-accounts, and the asset accounts left
// equal to the register's cost and accumulated depreciation.

#include "common/finders/otsija.h"
#include "fixedassets/documents/pvakt.h"
#include "fixedassets/documents/pvimport.h"
#include "fixedassets/documents/pvkonteering.h"
#include "fixedassets/finder/otsijapv.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/field.h"
#include "tests/support/installation/pvsuite.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace pvkonteeringtest
{
namespace
{

QString kind(const char *code, const char *name, int operation, TPvKonteeringuLiik liik, int kontId)
{
    return QStringLiteral(
        "INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (%1, %2, '%3');\n"
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, KONT_ID, KONT_OMA, DOK_TYYP_KOOD, "
        "KONTEERI_KOHE, TEH_LIIK_KASUTUS) VALUES ('%4', '%3', %1, 2, 'PVA', 1, %5)")
        .arg(kontId)
        .arg(testsupport::hexLiteral(PvAktiKonteering(
            liik, QString::fromUtf8(name), QString::fromLatin1(code), QStringLiteral("PVA"))))
        .arg(QString::fromUtf8(name), QString::fromLatin1(code))
        .arg(operation);
}

// Company PVK: machines on 1920, whose sub-accounts are the assets' (group
// 10), their accumulated depreciation on 1921; payables on 2010 in the
// partners' group, the seller Tööpink with its sub-account 41 there and its
// purchase contract naming invoice TP-77; every act kind posts at once.
class PvKonteering : public pvtest::PvSuite<PvKonteering>
{
public:
    static void makeCompanies()
    {
        QStringList seed = {
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1920', 'Masinad', 10)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1921', 'Masinate kulum', 0)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2010', 'Võlad tarnijatele', 1)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('3300', 'Jaotamata kasum', 0)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('4850', 'Ümberhindluse tulu', 0)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('6820', 'Kulum', 0)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('6850', 'Ümberhindluse kulu', 0)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('6860', 'Mahakandmise kulu', 0)",
            "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (40, 'Tööpink', 1, 0)",
            "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (40, 1, 41)",
            "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2010', 41, 'Tööpink')",
            "INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID, OSTU_VIIDE) VALUES (5, 'Treipingi ost', 40, "
            "'TP-77')",
            "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('PVA', 'Põhivara akt')",
            "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM, AMORT_TEH_LIIK) VALUES ('LIN', "
            "'Lineaarne', 'SOETUSMAKSUMUS*AMORDI_MAAR/100*PAEVI_ARVUTUSES/PAEVI_AASTAS', 'PVAMORT')",
            "INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI, PV_AKTIVAKONTO, PV_KONTRAAKTIVAKONTO,"
            " AMORDI_KULUKONTO, YH_KULUKONTO, YH_TULUKONTO, AP_KOOD, YLDINE_KASULIK_ELUIGA) VALUES ('MASIN', "
            "'Masinad', '1920', '1921', '6820', '6850', '4850', 'LIN', 5)",
        };
        using L = TPvKonteeringuLiik;
        for (const QString &s : { kind("PVSOET", "Põhivara soetus", 1, L::Soetus, 1),
                 kind("PVULEK", "Põhivara üleminek", 1, L::Uleminek, 2),
                 kind("PVYH", "Põhivara ümberhindlus", 2, L::Ymberhindlus, 3),
                 kind("PVMAHA", "Põhivara mahakandmine", 3, L::Mahakandmine, 4),
                 kind("PVAMORT", "Põhivara amortisatsioon", 4, L::Amortisatsioon, 5) })
            seed << s.split(QStringLiteral(";\n"));
        addCompany({ .code = QStringLiteral("PVK"), .file = QStringLiteral("pvk.fdb"), .seed = seed });
    }

protected:
    void opened() override
    {
        PvSuite::opened();
        otsija = std::make_unique<TdmOtsijaPV>(*dm);
        pv->SetMooduliAlgus(QDate(2025, 1, 1));
    }
    void closing() override
    {
        otsija.reset();
        PvSuite::closing();
    }

    std::unique_ptr<TdmPvAkt> newAkt(int liik)
    {
        auto akt = liik == 2 ? std::make_unique<TdmPvAktYmberH>(*dm, *pv, otsija.get())
                             : std::make_unique<TdmPvAkt>(*dm, *pv, otsija.get());
        // No user to link the components: each gets a sub-account of its own.
        akt->AllkontoKasutajalt = false;
        akt->AktiLiik = liik;
        akt->Open(true);
        akt->New();
        return akt;
    }
    static void head(TdmPvAkt &akt, const char *field, const QVariant &value)
    {
        db::Field *f = akt.quPvAktiHead.FieldByName(QLatin1String(field));
        if (QLatin1String(field) == QLatin1String("PV_NIMI"))
            f->setText(value.toString());
        else
            f->setValue(value);
    }

    // A machine of two components bought on 10.03.2025, on the asset's
    // contract or the components' own when one is given: the act's id.
    int buy(const QString &name, int contract, int rowContract = 0)
    {
        auto akt = newAkt(1);
        head(*akt, "DOK_KUUP", QDate(2025, 3, 10));
        head(*akt, "PV_NIMI", name);
        head(*akt, "PV_GR_KOOD", QStringLiteral("MASIN"));
        head(*akt, "TEH_LIIK_KOOD", QStringLiteral("PVSOET"));
        if (contract) head(*akt, "LEPING_ID", contract);
        for (const auto &[komp, cost] :
            { std::pair { "Pink", 12000.0 }, std::pair { "Juhtplokk", 3450.55 } }) {
            akt->quPvAktiRead.Append();
            akt->quPvAktiRead.FieldByName(QStringLiteral("PVK_NIMI"))->setText(QString::fromUtf8(komp));
            akt->quPvAktiRead.FieldByName(QStringLiteral("SOETUSMAKSUMUS"))->setAsFloat(cost);
            if (rowContract)
                akt->quPvAktiRead.FieldByName(QStringLiteral("LEPING_ID"))->setAsInteger(rowContract);
            akt->quPvAktiRead.Post();
        }
        EXPECT_TRUE(akt->Save()) << shown().join(QLatin1Char('|')).toStdString();
        return akt->AktiID;
    }
    // An act on every component of the act's asset, each row given its
    // values: the act's id.
    int actOn(int liik, const char *tehLiik, int asset, const QDate &day,
        const std::function<void(db::DataSet &, int)> &fill = {})
    {
        auto akt = newAkt(liik);
        head(*akt, "DOK_KUUP", day);
        head(*akt, "PV_ID", asset);
        head(*akt, "TEH_LIIK_KOOD", QString::fromLatin1(tehLiik));
        if (liik == 3) head(*akt, "PV_ARVELE_MAHA", 1);
        int i = 0;
        for (int komp : components(asset)) {
            akt->quPvAktiRead.Append();
            akt->quPvAktiRead.FieldByName(QStringLiteral("PV_KOMP_ID"))->setAsInteger(komp);
            if (fill) fill(akt->quPvAktiRead, i++);
            akt->quPvAktiRead.Post();
        }
        EXPECT_TRUE(akt->Save()) << shown().join(QLatin1Char('|')).toStdString();
        return akt->AktiID;
    }
    int assetOf(int akt)
    {
        return value(QStringLiteral("SELECT PV_ID FROM PV_AKT_HEAD WHERE PV_AKT_HEAD_ID = %1").arg(akt))
            .toInt();
    }
    QList<int> components(int asset)
    {
        QList<int> out;
        for (const QVariantList &r :
            rows(QStringLiteral("SELECT PV_KOMP_ID FROM POHIVARA_KOMPONENT WHERE PV_ID = "
                                "%1 ORDER BY PV_KOMP_ID")
                     .arg(asset)))
            out << r[0].toInt();
        return out;
    }
    // The components' sub-accounts, in their order.
    QStringList subAccounts(int asset)
    {
        QStringList out;
        for (const QVariantList &r :
            rows(QStringLiteral("SELECT ALLKONTO_NUMBER FROM POHIVARA_KOMPONENT WHERE "
                                "PV_ID = %1 ORDER BY PV_KOMP_ID")
                     .arg(asset)))
            out << r[0].toString();
        return out;
    }
    // The act's entry rows: "account/sub-account debit credit", the
    // reference's purchase number and the contract after them when set.
    QStringList entry(int akt)
    {
        QStringList out;
        for (const QVariantList &r : rows(QStringLiteral(
                 "SELECT TRIM(R.KONTO_NR), R.ALLKONTO_NR, R.D_SUM, R.K_SUM, A.OSTU_VIIDE, "
                 "R.LEPING_ID FROM KANDE_READ R JOIN PV_AKT_HEAD H ON H.KANDE_HEAD_ID = R.HEAD_ID "
                 "LEFT JOIN ARVE A ON A.ARVE_ID = R.ARVE_ID WHERE H.PV_AKT_HEAD_ID = %1 ORDER BY "
                 "R.REA_ID")
                                              .arg(akt))) {
            QString line = r[0].toString();
            if (!r[1].isNull()) line += QLatin1Char('/') + r[1].toString();
            line += QStringLiteral(" %1 %2").arg(r[2].toDouble(), 0, 'f', 2).arg(r[3].toDouble(), 0, 'f', 2);
            if (!r[4].isNull()) line += QLatin1Char(' ') + r[4].toString().trimmed();
            if (!r[5].isNull()) line += QStringLiteral(" L") + r[5].toString();
            out << line;
        }
        return out;
    }
    // Per account and sub-account, the journal's balance next to what the
    // register holds: the cost of the components on the register on the
    // asset account, their cost less residual on the accumulated
    // depreciation (a credit).
    QList<QVariantList> ledgerAgainstRegister(const QDate &day)
    {
        const QString d = day.toString(Qt::ISODate);
        return rows(QStringLiteral(
            "SELECT L.KONTO_NR, L.ALLKONTO_NR, L.SALDO, COALESCE(G.SALDO, 0) FROM (SELECT TRIM(R.KONTO_NR) "
            "KONTO_NR, "
            "R.ALLKONTO_NR, SUM(R.D_SUM - R.K_SUM) SALDO FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = "
            "R.HEAD_ID WHERE H.STATE = 0 AND R.KONTO_NR IN ('1920', '1921') AND H.KANDE_KUUP <= '%1' GROUP "
            "BY 1, "
            "2) L LEFT JOIN (SELECT '1920' KONTO_NR, K.ALLKONTO_NUMBER ALLKONTO_NR, SUM(S.SOETUSMAKSUMUS) "
            "SALDO "
            "FROM POHIVARA_KOMPONENT K JOIN PV_KOMP_SUMMAD(K.PV_KOMP_ID, '%1', 0, NULL) S ON 1=1 WHERE "
            "S.SOETUSM_KUUP IS NOT NULL AND (S.ARVEL_KUNI IS NULL OR S.ARVEL_KUNI > '%1') GROUP BY 2 UNION "
            "ALL "
            "SELECT '1921', NULL, -SUM(S.SOETUSMAKSUMUS - S.JAAKVAARTUS) FROM POHIVARA_KOMPONENT K JOIN "
            "PV_KOMP_SUMMAD(K.PV_KOMP_ID, '%1', 0, NULL) S ON 1=1 WHERE S.SOETUSM_KUUP IS NOT NULL AND "
            "(S.ARVEL_KUNI IS NULL OR S.ARVEL_KUNI > '%1')) G ON G.KONTO_NR = L.KONTO_NR AND G.ALLKONTO_NR "
            "IS "
            "NOT DISTINCT FROM L.ALLKONTO_NR ORDER BY 1, 2")
                        .arg(d));
    }
    QStringList shown() const { return (*boxes)->texts(); }

    std::unique_ptr<TdmOtsijaPV> otsija;
};

TEST_F(PvKonteering, APurchaseOwesTheSellerOnItsInvoiceAndEachComponentCostsOnItsOwnSubAccount)
{
    const int onContract = buy(QStringLiteral("Treipink"), 5);
    const QStringList subs = subAccounts(assetOf(onContract));
    ASSERT_EQ(subs.size(), 2);
    EXPECT_NE(subs[0], subs[1]);
    EXPECT_EQ(entry(onContract),
        (QStringList { QStringLiteral("1920/%1 12000.00 0.00").arg(subs[0]),
            QStringLiteral("2010/41 0.00 12000.00 TP-77 L5"),
            QStringLiteral("1920/%1 3450.55 0.00").arg(subs[1]),
            QStringLiteral("2010/41 0.00 3450.55 TP-77 L5") }));
    // Both rows owe on the one reference of the seller's invoice.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT COUNT(DISTINCT R.ARVE_ID), MAX(A.PART_ID), MAX(A.ALLKONTO_NR) FROM "
                            "KANDE_READ R JOIN ARVE A ON A.ARVE_ID = R.ARVE_ID WHERE R.KONTO_NR = '2010'")),
        (QList<QVariantList> { { 1, 40, 41 } }));

    // The components' own contract names the seller as well.
    const int ownContract = buy(QStringLiteral("Frees"), 0, 5);
    const QStringList own = subAccounts(assetOf(ownContract));
    EXPECT_EQ(entry(ownContract),
        (QStringList { QStringLiteral("1920/%1 12000.00 0.00").arg(own[0]),
            QStringLiteral("2010/41 0.00 12000.00 TP-77 L5"),
            QStringLiteral("1920/%1 3450.55 0.00").arg(own[1]),
            QStringLiteral("2010/41 0.00 3450.55 TP-77 L5") }));
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();

    // Bought with no contract at all, a payable would name nobody: the act
    // is kept, unposted, and the bookkeeper reads why.
    const int without = buy(QStringLiteral("Puur"), 0);
    EXPECT_EQ(entry(without), QStringList());
    EXPECT_EQ(
        rows(QStringLiteral("SELECT KANDE_HEAD_ID FROM PV_AKT_HEAD WHERE PV_AKT_HEAD_ID = %1").arg(without)),
        (QList<QVariantList> { { QVariant() } }));
    EXPECT_EQ(shown(),
        QStringList {
            QString::fromUtf8("Viga: Aktil puudub konteeringuks vajalik väärtus \"Hankija (komponendi "
                              "või põhivara leping)\" (komponent 'Pink')") });
}

// The old register's two machines come over on 01.01.2025 with the
// depreciation they had; a year on, one is revalued up on one component
// and down on the other, and the other machine is written off.
TEST_F(PvKonteering, TransitionRevaluationAndWriteOffLeaveTheAccountsAtTheRegistersFigures)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("register.csv"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("Põhivara grupp;Põhivara nimi;Soetusmaksumus;Amordimäär;Esmane "
                                  "arvelevõtt;jääkväärtus\r\nMASIN;Press;20000,00;10%;01.01.2021;12000,00\r\n"
                                  "MASIN;Lõikur;5000,40;20%;01.07.2022;2500,20\r\n")
                       .toUtf8());
    }
    TdmPohivaradImp imp(*dm, *pv, otsija.get());
    imp.TehLiik = QStringLiteral("PVULEK");
    imp.tiImportija.SetFileName(path);
    QStringList errors;
    ASSERT_TRUE(imp.Loe(errors)) << errors.join('\n').toStdString();
    imp.UleminekuKuup = QDate(2025, 1, 1);
    ASSERT_TRUE(imp.KontrolliRead(errors)) << errors.join('\n').toStdString();
    const QList<int> acts = imp.LooPohivarad(errors);
    imp.Konteeri(acts, errors);
    ASSERT_EQ(acts.size(), 2) << errors.join('\n').toStdString();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const int press = assetOf(acts[0]);
    const int cutter = assetOf(acts[1]);
    // The sub-accounts are made on the group's asset account, where the
    // entries post them.
    const QString pressSub = subAccounts(press).value(0);
    const QString cutterSub = subAccounts(cutter).value(0);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM ALLKONTOD WHERE KONTO_NR = '1920' AND ALLKONTO_NR IN "
                                  "(%1, %2)")
                       .arg(pressSub, cutterSub)),
        (QList<QVariantList> { { 2 } }));
    // Cost and depreciation so far as opening balances; nothing owed.
    EXPECT_EQ(entry(acts[0]),
        (QStringList { QStringLiteral("1920/%1 20000.00 0.00").arg(pressSub),
            QStringLiteral("3300 0.00 20000.00"), QStringLiteral("3300 8000.00 0.00"),
            QStringLiteral("1921 0.00 8000.00") }));
    EXPECT_EQ(entry(acts[1]),
        (QStringList { QStringLiteral("1920/%1 5000.40 0.00").arg(cutterSub),
            QStringLiteral("3300 0.00 5000.40"), QStringLiteral("3300 2500.20 0.00"),
            QStringLiteral("1921 0.00 2500.20") }));

    // A second component bought for the press, then both revalued: the
    // press up from 12,000.00 to 13,000.00, the new part down from
    // 1,000.00 to 750.25.
    auto part = newAkt(1);
    head(*part, "DOK_KUUP", QDate(2025, 6, 1));
    head(*part, "PV_ID", press);
    head(*part, "TEH_LIIK_KOOD", QStringLiteral("PVSOET"));
    part->quPvAktiRead.Append();
    part->quPvAktiRead.FieldByName(QStringLiteral("PVK_NIMI"))->setText(QStringLiteral("Stants"));
    part->quPvAktiRead.FieldByName(QStringLiteral("SOETUSMAKSUMUS"))->setAsFloat(1000);
    // Bought from a seller of its own, on its own contract.
    part->quPvAktiRead.FieldByName(QStringLiteral("LEPING_ID"))->setAsInteger(5);
    part->quPvAktiRead.Post();
    ASSERT_TRUE(part->Save()) << shown().join('|').toStdString();
    const QString partSub = subAccounts(press).value(1);
    EXPECT_EQ(entry(part->AktiID),
        (QStringList { QStringLiteral("1920/%1 1000.00 0.00").arg(partSub),
            QStringLiteral("2010/41 0.00 1000.00 TP-77 L5") }));

    const double revalued[] = { 13000, 750.25 };
    const int revaluation = actOn(2, "PVYH", press, QDate(2026, 1, 31), [&](db::DataSet &r, int i) {
        r.FieldByName(QStringLiteral("JAAKVAARTUS"))->setAsFloat(revalued[i]);
    });
    EXPECT_EQ(entry(revaluation),
        (QStringList { QStringLiteral("1921 1000.00 0.00"), QStringLiteral("4850 0.00 1000.00"),
            QStringLiteral("6850 249.75 0.00"), QStringLiteral("1921 0.00 249.75") }));

    // The cutter goes: cost and depreciation cleared, its residual the loss.
    const int writeOff = actOn(3, "PVMAHA", cutter, QDate(2026, 2, 28));
    EXPECT_EQ(entry(writeOff),
        (QStringList { QStringLiteral("1921 2500.20 0.00"), QStringLiteral("6860 2500.20 0.00"),
            QStringLiteral("1920/%1 0.00 5000.40").arg(cutterSub) }));

    // Each account and sub-account holds what the register says; the
    // cutter's sub-account holds nothing.
    const QList<QVariantList> books = ledgerAgainstRegister(QDate(2026, 3, 31));
    ASSERT_FALSE(books.isEmpty());
    for (const QVariantList &r : books) {
        EXPECT_NEAR(r[2].toDouble(), r[3].toDouble(), 0.005)
            << r[0].toString().toStdString() << "/" << r[1].toString().toStdString();
        if (r[1].toString() == cutterSub) {
            EXPECT_NEAR(r[2].toDouble(), 0, 0.005);
        }
    }
    // What the register holds: 20,000.00 and 1,000.00 of cost, 8,000.00 less
    // the 1,000.00 written back plus the 249.75 written down.
    EXPECT_NEAR(books.back()[2].toDouble(), -7249.75, 0.005);
}

// A revaluation of the useful life moves nothing in the books: saved, it
// has no entry and nothing is said; one whose write-down is taken back has
// its entry deleted.
TEST_F(PvKonteering, ARevaluationThatMovesNoValueHasNoEntry)
{
    const int asset = assetOf(buy(QStringLiteral("Frees"), 5));
    const int life = actOn(2, "PVYH", asset, QDate(2025, 6, 30),
        [](db::DataSet &r, int) { r.FieldByName(QStringLiteral("KASULIK_ELUIGA"))->setAsFloat(8); });
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(
        rows(QStringLiteral("SELECT KANDE_HEAD_ID FROM PV_AKT_HEAD WHERE PV_AKT_HEAD_ID = %1").arg(life)),
        (QList<QVariantList> { { QVariant() } }));

    const int down = actOn(2, "PVYH", asset, QDate(2025, 7, 31), [](db::DataSet &r, int i) {
        r.FieldByName(QStringLiteral("JAAKVAARTUS"))->setAsFloat(i ? 3000 : 11000);
    });
    EXPECT_EQ(entry(down),
        (QStringList { QStringLiteral("6850 1000.00 0.00"), QStringLiteral("1921 0.00 1000.00"),
            QStringLiteral("6850 450.55 0.00"), QStringLiteral("1921 0.00 450.55") }));
    const int kanne
        = value(QStringLiteral("SELECT KANDE_HEAD_ID FROM PV_AKT_HEAD WHERE PV_AKT_HEAD_ID = %1").arg(down))
              .toInt();
    TdmPvAktYmberH again(*dm, *pv, otsija.get());
    again.AktiID = down;
    again.Open(false);
    ASSERT_TRUE(again.BeginChange());
    db::DataSet &r = again.quPvAktiRead;
    for (r.First(); !r.Eof(); r.Next()) {
        r.Edit();
        r.FieldByName(QStringLiteral("JAAKVAARTUS"))->Clear();
        r.Post();
    }
    ASSERT_TRUE(again.Save()) << shown().join('|').toStdString();
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(
        rows(QStringLiteral("SELECT KANDE_HEAD_ID FROM PV_AKT_HEAD WHERE PV_AKT_HEAD_ID = %1").arg(down)),
        (QList<QVariantList> { { QVariant() } }));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE KANDE_NR = (SELECT KANDE_NR FROM "
                                  "KANDE_HEAD WHERE HEAD_ID = %1) AND STATE = 0")
                       .arg(kanne)),
        (QList<QVariantList> { { 0 } }));
}

} // namespace
} // namespace pvkonteeringtest
