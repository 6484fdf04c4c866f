#include "programs/tolvar-admin/demoarticlereports.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demodocwriter.h"
#include "programs/tolvar-admin/demoldocs.h"
#include "programs/tolvar-admin/demorows.h"

#include "platform/db/transaction.h"

#include <QDate>
#include <QVariant>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace articlereportrows
{

const struct {
    const char *code;
    const char *name;
    const char *unit;
    double basePrice;
} kArticles[] = {
    { "KOHV1KG", "Kohvioad 1 kg", "pk", 14.90 },
    { "TEE100G", "Roheline tee 100 g", "pk", 3.90 },
};

// Kilograms of each material in one unit of the article.
const struct {
    const char *article;
    const char *material;
    double quantity;
} kPackaging[] = {
    { "KOHV1KG", "Kohvi- ja teepakend: paber", 0.040 },
    { "KOHV1KG", "Kohvi- ja teepakend: plast", 0.012 },
    { "TEE100G", "Kohvi- ja teepakend: paber", 0.015 },
};

// Each bought twice from the supplier into the main warehouse, the second
// time at another cost: the coffee dearer, the tea cheaper.
const struct {
    QDate day;
    const char *article;
    double quantity, cost;
} kPurchases[] = {
    { QDate(2026, 2, 3), "KOHV1KG", 10, 8.00 },
    { QDate(2026, 2, 3), "TEE100G", 20, 2.00 },
    { QDate(2026, 3, 2), "KOHV1KG", 10, 9.50 },
    { QDate(2026, 3, 2), "TEE100G", 10, 1.80 },
};

// Coffee short in Tartu, which has none; the tea at its minimum in the main
// warehouse (30). Over both warehouses there is enough of each, so no
// purchase is needed.
const struct {
    const char *article;
    int warehouse;
    double minimum, purchase;
} kMinimums[] = {
    { "KOHV1KG", 2, 5, 10 },
    { "TEE100G", 1, 30, 20 },
};

constexpr const char *kSupplier = "Kohvitarne OÜ";
constexpr const char *kPurchaseKind = "OSTUARVE";

int arValue(db::Transaction &t, const QString &sql, const QVariantList &values = {})
{
    const QVariant v = demoValue(t, sql, values);
    return v.isNull() ? -5 : v.toInt();
}

} // namespace articlereportrows
} // namespace

void fillDemoArticleReports(db::Transaction &t)
{
    using namespace articlereportrows;
    for (const auto &a : kArticles)
        execDemo(t,
            QStringLiteral(
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, BAASHIND, VAL_KOOD, LADUSTATUD, ART_G_ID) "
                "VALUES (:P0, :P1, :P2, :P3, 'EUR', 1, (SELECT MIN(ART_G_ID) FROM ART_GRUPP WHERE "
                "NIMI = 'Muud kaubad'))"),
            { QString::fromLatin1(a.code), QString::fromUtf8(a.name), QString::fromUtf8(a.unit),
                a.basePrice });

    const int supplier = arValue(t, QStringLiteral("SELECT NEXT VALUE FOR PART_ID_GEN FROM RDB$DATABASE"));
    execDemo(t, QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD) VALUES (:P0, :P1, 'EE')"),
        { supplier, QString::fromUtf8(kSupplier) });
    // Taxed at the standard rate of the day, as the catalogue's articles.
    for (const auto &a : kArticles)
        taxDemoArticleAtStandardRate(t, QString::fromLatin1(a.code));

    int material = arValue(t, QStringLiteral("SELECT COALESCE(MAX(PAK_MAT_ID), 0) FROM PAK_MAT"));
    const int firstMaterial = material + 1;
    QStringList materials;
    for (const auto &p : kPackaging)
        if (!materials.contains(QString::fromUtf8(p.material))) materials << QString::fromUtf8(p.material);
    for (const QString &name : materials)
        execDemo(t, QStringLiteral("INSERT INTO PAK_MAT (PAK_MAT_ID, PAK_MAT_NIMI) VALUES (:P0, :P1)"),
            { ++material, name });
    int packaging = arValue(t, QStringLiteral("SELECT COALESCE(MAX(MY_P_ID), 0) FROM MYYGI_PAKENDID"));
    for (const auto &p : kPackaging)
        execDemo(t,
            QStringLiteral("INSERT INTO MYYGI_PAKENDID (MY_P_ID, ART_ID, PAK_MAT_ID, MY_P_KOGUS) "
                           "VALUES (:P0, :P1, :P2, :P3)"),
            { ++packaging, QString::fromLatin1(p.article),
                firstMaterial + int(materials.indexOf(QString::fromUtf8(p.material))), p.quantity });
    passDemoSequence(t, "GEN_MYYGI_PAKENDID_ID", packaging);

    int minimumRow
        = arValue(t, QStringLiteral("SELECT COALESCE(MAX(ART_LADU_KOGUS_ID), 0) FROM ART_LADU_KOGUS"));
    for (const auto &m : kMinimums)
        execDemo(t,
            QStringLiteral("INSERT INTO ART_LADU_KOGUS (ART_LADU_KOGUS_ID, ART_ID, OMA_LADU_ID, MIN_KOGUS, "
                           "OSTU_KOGUS) VALUES (:P0, :P1, :P2, :P3, :P4)"),
            { ++minimumRow, QString::fromLatin1(m.article), m.warehouse, m.minimum, m.purchase });
    passDemoSequence(t, "GEN_ART_LADU_KOGUS_ID", minimumRow);

    // The purchase invoices of the kind the price deviations take the last
    // purchase from, one document a day.
    execDemo(t,
        QStringLiteral(
            "UPDATE OR INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU, DOK_KLASS) "
            "VALUES ('OAR', :P0, 0, 2) MATCHING (DOK_TYYP_KOOD)"),
        { QStringLiteral("Ostuarve") });
    // Their kind is of that type, so that Norvic opens them; it is closed for
    // new ones, takes the purchase kind's form and posts as it does.
    execDemo(t,
        QStringLiteral(
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, DOK_MENYYGRUPP_ID, AKTIIVNE, "
            "EKR_VORMI_ID, EKR_OMA, RES_OPT) SELECT :P0, 'Ostuarve laost', 'OAR', DOK_MENYYGRUPP_ID, 0, "
            "EKR_VORMI_ID, EKR_OMA, RES_OPT FROM TEH_LIIK WHERE TEH_LIIK_KOOD = 'OST'"),
        { QLatin1String(kPurchaseKind) });
    postDemoKindAs(t, QLatin1String(kPurchaseKind), QStringLiteral("OST"));
    QList<QDate> days;
    for (const auto &p : kPurchases)
        if (!days.contains(p.day)) days << p.day;
    int number = 0;
    for (const QDate &day : days) {
        DemoDocument purchase;
        purchase.type = QStringLiteral("OAR");
        purchase.kind = QLatin1String(kPurchaseKind);
        purchase.date = day;
        purchase.partner = supplier;
        purchase.to = 1;
        purchase.number = QStringLiteral("KT-%1").arg(++number);
        purchase.text = QStringLiteral("Kohv ja tee: ") + QString::fromUtf8(kSupplier);
        for (const auto &p : kPurchases)
            if (p.day == day) purchase.rows.append({ QString::fromLatin1(p.article), p.quantity, p.cost });
        writeDemoDocument(t, purchase);
    }
}

} // namespace admin
