#include "programs/tolvar-admin/demopricelists.h"

#include "programs/tolvar-admin/demopartnerprices.h"
#include "programs/tolvar-admin/demorows.h"

#include "platform/db/transaction.h"

#include <QVariant>

namespace admin
{

namespace
{

// The articles of the shared catalogue; other rows the group data brought
// stay out of the lists.
const char *const DemoArticles
    = "('PRUSS50', 'LAUD22', 'KRUVI45', 'NAEL70', 'TRELL18', 'LIHV125', 'TRANSP', 'PAIGALD')";

} // namespace

void fillDemoPriceLists(db::Transaction &t)
{
    // Both lists were calculated at the same moment; the rows carry it as
    // the calculation stamps them.
    const QString head = QStringLiteral(
        "UPDATE OR INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD, KASUTA_VAIKIMISI, VAIKIMISI_SOODUS, "
        "ART_AVALIK_FILT, BAASHIND_ALLIKAS, FIX_HIND, YMARDA, ARVUTATUD) "
        "VALUES (:P0, :P1, 'EUR', :P2, :P3, 1, :P4, :P5, 1, '2026-01-05 09:00:00') MATCHING (HK_ID)");
    execDemo(t, head, { 1, QStringLiteral("Jaehinnad"), 1, 0, 0, 0 });
    execDemo(t, head, { 2, QStringLiteral("Ehitajate hinnakiri"), 0, 1, 1, QVariant() });
    passDemoSequence(t, "HK_ID_GEN", 2);

    const QString rule = QStringLiteral(
        "UPDATE OR INSERT INTO HK_KIR (HK_KIR_ID, HK_ID, JARJEKORD, TUNNUS_SONA, GRUP_FILT, KOEF) "
        "VALUES (:P0, :P1, :P2, :P3, :P4, :P5) MATCHING (HK_KIR_ID)");
    execDemo(t, rule, { 1, 1, 1.0, QStringLiteral("Ehitusmaterjalid"), QStringLiteral("1"), 1.35 });
    execDemo(t, rule, { 2, 1, 2.0, QString::fromUtf8("Tööriistad"), QStringLiteral("2"), 1.5 });
    execDemo(t, rule, { 3, 1, 3.0, QStringLiteral("Teenused"), QStringLiteral("3"), 1.0 });
    execDemo(t, rule, { 4, 2, 1.0, QStringLiteral("Ehitajad"), QVariant(), 0.9 });
    passDemoSequence(t, "HK_KIR_ID_GEN", 4);

    // The rows as a calculation writes them: the rule's price of the base
    // price rounded to cents; the discount list takes the default list's
    // price as its base.
    execDemo(t, QStringLiteral("DELETE FROM HK_RIDA WHERE HK_ID IN (1, 2)"));
    execDemo(t,
        QStringLiteral(
            "INSERT INTO HK_RIDA (HKR_ID, HK_ID, HK_KIR_ID, ART_ID, HIND, KASITSI_KIRJUTATUD, "
            "PAIS_ARVUTATUD) "
            "SELECT GEN_ID(HKR_ID_GEN, 1), 1, R.HK_KIR_ID, A.ART_ID, ROUNDCENT(A.BAASHIND * R.KOEF), 0, "
            "P.ARVUTATUD FROM ARTIKKEL A "
            "JOIN HK_KIR R ON R.HK_ID = 1 AND R.GRUP_FILT = CAST(A.ART_G_ID AS VARCHAR(20)) "
            "JOIN HK_PAIS P ON P.HK_ID = 1 "
            "WHERE A.ON_AKTIIVNE = 1 AND A.ART_ID IN %1")
            .arg(QLatin1String(DemoArticles)));
    execDemo(t,
        QStringLiteral(
            "INSERT INTO HK_RIDA (HKR_ID, HK_ID, HK_KIR_ID, ART_ID, HIND, KASITSI_KIRJUTATUD, "
            "PAIS_ARVUTATUD) "
            "SELECT GEN_ID(HKR_ID_GEN, 1), 2, 4, D.ART_ID, ROUNDCENT(D.HIND * 0.9), 0, P.ARVUTATUD "
            "FROM HK_RIDA D JOIN HK_PAIS P ON P.HK_ID = 2 WHERE D.HK_ID = 1"));
    // The company's print form of price lists: the list's name above, a line per article.
    insertDemoPrintForm(t, 3, QStringLiteral("Hinnakiri"),
        demoTableForm(QStringLiteral("Hinnakiri"), QStringLiteral("HINNAKIRI"),
            QStringLiteral("DOKUMENDI_PAIS.NIMI"), QStringLiteral("DOKUMENDI_READ"),
            { { "Kood", "ART_ID", 80 }, { "Nimetus", "NIMI", 220 }, { "Hind", "HIND", 70 },
                { "Hind KM-ga", "HIND_KM", 80 } }));
    // A short one for the counter: code, name and the price with VAT.
    insertDemoPrintForm(t, 3, QString::fromUtf8("Hinnakiri (lühike)"),
        demoTableForm(QString::fromUtf8("Hinnakiri (lühike)"), QStringLiteral("HINNAD"),
            QStringLiteral("DOKUMENDI_PAIS.NIMI"), QStringLiteral("DOKUMENDI_READ"),
            { { "Kood", "ART_ID", 80 }, { "Nimetus", "NIMI", 220 }, { "Hind KM-ga", "HIND_KM", 80 } }));
}

} // namespace admin
