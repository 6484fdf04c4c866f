#include "programs/tolvar-admin/demostockcount.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demoldocs.h"
#include "programs/tolvar-admin/demorows.h"

#include "common/docdesc/builtinforms.h"
#include "common/docdesc/descbuilders.h"
#include "common/docdesc/screenform.h"
#include "common/docdesc/vardata.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace stockcountrows
{

const char kGoods[] = "1510"; // Kaubad
const char kCostOfGoods[] = "5000"; // Kaubad, toore ja materjal

// The counts' kinds: the surplus comes into the counted warehouse, the
// shortage leaves it, both at the goods' cost and without a partner.
const struct {
    const char *kind;
    const char *name;
    bool incoming;
    const char *flag; // the first count's role of the kind
} kCountKinds[] = {
    { "INVPEALE", "Inventuuri ülejääk", true, "INV_YLE" },
    { "INVMAHA", "Inventuuri puudujääk", false, "INV_PUUDU" },
};

const int kMainWarehouse = 1; // Põhiladu
const int kTartuWarehouse = 2; // Tartu ladu
const QDate kCountDay(2026, 12, 15); // Tartu's count

// How a row of an act was counted: against the book quantity of the count
// day, or not at all.
enum class Counted { No, Surplus, Shortage, AsBooked };

struct CountRow {
    const char *article;
    Counted counted;
    double difference; // the surplus or shortage, in the article's units
    bool confirmed; // a second count's row whose quantity was confirmed
};

// The main warehouse's first count, half way through: one article over,
// one short, one right, one not yet counted.
const CountRow kFirstCount[] = {
    { "PRUSS50", Counted::Surplus, 12, false },
    { "LAUD22", Counted::Shortage, 4, false },
    { "NAEL70", Counted::AsBooked, 0, false },
    { "KRUVI45", Counted::No, 0, false },
};

// Tartu's second count: the timber confirmed, the boards counted short and
// waiting for confirmation, the screws not counted.
const CountRow kSecondCount[] = {
    { "PRUSS50", Counted::AsBooked, 0, true },
    { "LAUD22", Counted::Shortage, 2, false },
    { "KRUVI45", Counted::No, 0, false },
};

// A count of the summer that was cancelled before anything was counted.
const CountRow kCancelledCount[] = {
    { "TRELL18", Counted::No, 0, false },
    { "LIHV125", Counted::No, 0, false },
};

void setFormula(TDocFormDesc &form, const char *field, const QString &formula)
{
    if (TFormControlDesc *c = form.FindControl(QLatin1String(field))) c->CalcFormula = formula;
}

void hideField(TDocFormDesc &form, const char *field)
{
    if (TFormControlDesc *c = form.FindControl(QLatin1String(field))) c->Visible = c->Enabled = false;
}

TGridColDesc &column(TGridDesc &grid, const char *sysName)
{
    TGridColDesc *c = grid.FindColumn(QLatin1String(sysName));
    if (!c) throw AdminError(QStringLiteral("The demo form has no column %1").arg(QLatin1String(sysName)));
    return *c;
}

// The built-in form of the kind's side, priced at cost: the incoming one
// keeps the purchase variant's target warehouse, the outgoing one the sales
// variant's source warehouse; no partner, no prices to a customer, no VAT.
QByteArray screenForm(bool incoming, const QString &name)
{
    LDokForm form;
    form.MakeDefault(incoming ? 0 : kWarehouseFormSales);
    form.Name = name;
    form.Caption = name;
    form.MuudabLadu = true;
    form.MuudabBronni = false;
    form.TahabLaekumist = false;
    form.TahabTasumist = false;
    form.Ymarda = false;
    setFormula(form, "DOK_TEG_NIMI", name);
    setFormula(form, "KAUBAD_KOKKU_VAL", QStringLiteral("SUM_KAUBAD_KOKKU_VAL"));
    setFormula(form, "KOKKU_KM_TA_VAL", QStringLiteral("KAUBAD_KOKKU_VAL"));
    setFormula(form, "KAIBEMAKS_VAL", QStringLiteral("0"));
    setFormula(form, "KOIK_KOKKU_VAL", QStringLiteral("KOKKU_KM_TA_VAL"));
    for (const char *total : { "KAUBAD_KOKKU", "KOKKU_KM_TA", "KAIBEMAKS", "KOIK_KOKKU" })
        setFormula(form, total, QLatin1String(total) + QStringLiteral("_VAL * VAL_KURSS"));
    setFormula(form, "SOETUSE_LISAKULUD", QStringLiteral("0"));
    setFormula(form, "MUUD_LISAKULUD", QStringLiteral("0"));
    // In, the unit cost times the quantity; out, the rows' whole costs.
    setFormula(
        form, "KAUBA_SOETUS", incoming ? QStringLiteral("SUM_SS_KOKKU") : QStringLiteral("SUM_SOETUS_VALJA"));
    for (const char *field : { "PART_ID", "MAKSE_T_ID", "TARNE_T_ID", "HK_ID", "PART_KOHT_ID", "VIITENUMBER",
             "SOODUSTUS", "DOK_TASUMISELE_KUULUB_VAL", "DOK_TASUMISELE_KUULUB" })
        hideField(form, field);

    TGridDesc *rows = form.FindGrid(QStringLiteral("L_DOK_READ"));
    TGridDesc *vat = form.FindGrid(QStringLiteral("L_DOK_KM"));
    TGridDesc *extra = form.FindGrid(QStringLiteral("L_LISA_KULUD"));
    if (!rows || !vat) throw AdminError(QStringLiteral("The built-in warehouse form has no row or VAT grid"));
    TGridColDesc &rate = column(*rows, "KM_ID");
    rate.Visible = rate.Enabled = false;
    rate.CalcFormula.clear();
    TGridColDesc &discount = column(*rows, "REA_SOODUSTUS");
    discount.Visible = discount.Enabled = false;
    TGridColDesc &sum = column(*rows, "KOKKU_SOOD_VAL");
    sum.Label = QStringLiteral("Summa");
    sum.Visible = true;
    // The count gives the row its cost; the sales form's price-list formula
    // would put the selling price in its place.
    TGridColDesc &price = column(*rows, "HIND_VAL");
    price.Label = QStringLiteral("Soetushind");
    price.CalcFormula.clear();
    if (!incoming) {
        // What leaves is valued at the warehouse's average cost of the day,
        // the row's whole cost.
        TGridColDesc &cost = column(*rows, "SOETUS_VALJA");
        cost.CalcFormula = QStringLiteral("$LAO_SOETUS_S_RIDA(ART_ID; LAHTE_LADU; DOK_KUUP; KOGUS)");
    }
    vat->GridIsVisible = vat->GridEnabled = false;
    if (extra) extra->GridIsVisible = extra->GridEnabled = false;

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    form.SaveToStream(out);
    return out.data();
}

// The goods' cost against the cost of goods: a surplus lowers it, a
// shortage is a cost of its own.
QByteArray postingDesc(bool incoming, const QString &kind, const QString &name)
{
    ContDesc desc;
    ContVarGroup *head = demoPostingHead(desc, kind, name);
    desc.Header.KandeSelgitus = name + QStringLiteral(" <#DOK_TEG_NR#>");
    AddVar(*head, QStringLiteral("KAUBA_SOETUS"), vtFloat);
    TRowDesc *goods = AddRow(*head, QStringLiteral("Laokaup"), QLatin1String(kGoods));
    TRowDesc *cost = AddRow(*head,
        incoming ? QStringLiteral("Inventuuri ülejääk") : QStringLiteral("Inventuuri puudujääk"),
        QLatin1String(kCostOfGoods));
    for (TRowDesc *row : { goods, cost }) {
        row->UseCond = QStringLiteral("KAUBA_SOETUS");
        row->ValVar = QStringLiteral("$POHI_VAL(DOK_KUUP)");
    }
    if (incoming)
        goods->Dsumma = cost->Ksumma = QStringLiteral("KAUBA_SOETUS");
    else
        cost->Dsumma = goods->Ksumma = QStringLiteral("KAUBA_SOETUS");
    return desc.SaveToBytes();
}

QVariant firstValue(db::Transaction &t, const QString &sql, const QVariantList &values)
{
    db::SqlStatement s(&t);
    s.setSQL(sql);
    for (int i = 0; i < values.size(); ++i)
        s.ParamByName(QStringLiteral("P%1").arg(i)).setValue(values[i]);
    s.ExecQuery();
    const QVariant value = s.Eof() || s.IsNull(0) ? QVariant() : s.Value(0);
    s.Close();
    return value;
}

// The article's stock in the warehouse at the end of the day, from the
// confirmed rows that moved it.
double bookQuantity(db::Transaction &t, int warehouse, const QString &article, const QDate &day)
{
    return firstValue(t,
        QStringLiteral("SELECT SUM(IIF(R.SIHT_LADU = :P0, R.KOGUS, 0) - IIF(R.LAHTE_LADU = :P0, R.KOGUS, 0)) "
                       "FROM L_DOK_READ R WHERE R.ART_ID = :P1 AND R.STATE = 0 AND R.MUUDAB_LADU = 1 AND "
                       "R.DOK_KUUP <= :P2 AND (R.SIHT_LADU = :P0 OR R.LAHTE_LADU = :P0)"),
        { warehouse, article, day })
        .toDouble();
}

// The head under a new id and its rows through the database's own table,
// the book quantity left for the database to fill in; the head's id.
template <size_t N>
int makeAct(db::Transaction &t, int type, int state, int warehouse, const QDate &day, const QString &name,
    const CountRow (&rows)[N])
{
    const int act
        = firstValue(t, QStringLiteral("SELECT NEXT VALUE FOR GEN_INV_PAIS_ID FROM RDB$DATABASE"), {})
              .toInt();
    execDemo(t,
        QStringLiteral(
            "INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, INV_TYYP, "
            "ARTIKKEL_COND, PVAL_KOOD) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, 1, 'EUR')"),
        { act, day, warehouse, name, state, type });
    for (const CountRow &r : rows) {
        const QString article = QLatin1String(r.article);
        QVariant counted;
        const double booked = bookQuantity(t, warehouse, article, day);
        switch (r.counted) {
        case Counted::No:
            break;
        case Counted::Surplus:
            counted = booked + r.difference;
            break;
        case Counted::Shortage:
            counted = qMax(0.0, booked - r.difference);
            break;
        case Counted::AsBooked:
            counted = booked;
            break;
        }
        execDemo(t,
            QStringLiteral("INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, LOET_KOGUS, "
                           "KOGUS_KINNITATUD) VALUES (NEXT VALUE FOR GEN_INV_READ_ID, :P0, :P1, NULL, :P2, "
                           "IIF(:P3 = 1, CAST(:P4 AS TIMESTAMP), NULL))"),
            { act, article, counted.isValid() ? counted : QVariant(QMetaType(QMetaType::Double)),
                r.confirmed ? 1 : 0, QDateTime(day, QTime(16, 30)) });
    }
    return act;
}

} // namespace stockcountrows
} // namespace

void fillDemoStockCounts(db::Transaction &t)
{
    using namespace stockcountrows;
    for (const auto &k : kCountKinds) {
        const QString kind = QString::fromLatin1(k.kind), name = QString::fromUtf8(k.name);
        const bool described
            = firstValue(t,
                  QStringLiteral(
                      "SELECT COUNT(*) FROM TEH_LIIK WHERE TEH_LIIK_KOOD = :P0 AND EKR_VORMI_ID IS NOT "
                      "NULL AND KONT_ID IS NOT NULL"),
                  { kind })
                  .toInt()
            > 0;
        if (!described) {
            const int form = insertDemoDescription(t, "VORM_ID_GEN",
                QStringLiteral("INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES "
                               "(:ID, 2, :NIMI, :SISU)"),
                name, screenForm(k.incoming, name));
            const int posting = insertDemoDescription(t, "KONT_ID_GEN",
                QStringLiteral(
                    "INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (:ID, :NIMI, :SISU)"),
                name, postingDesc(k.incoming, kind, name));
            execDemo(t,
                QStringLiteral(
                    "UPDATE TEH_LIIK SET EKR_VORMI_ID = :P0, EKR_OMA = 2, KONT_ID = :P1, KONT_OMA = 2, "
                    "KONTEERI_KOHE = 1 WHERE TEH_LIIK_KOOD = :P2"),
                { form, posting, kind });
        }
        // The flag names a column of the kinds' table, never typed input.
        execDemo(t,
            QStringLiteral("UPDATE TEH_LIIK SET %1 = 1 WHERE TEH_LIIK_KOOD = :P0").arg(QLatin1String(k.flag)),
            { kind });
    }

    // The year-end count is being prepared for the end of next year: an open
    // count leaves the main warehouse's stock uncosted from its date on, so
    // it is dated after every document the demo's users write in the year
    // they begin, its last day included.
    const QDate yearEnd(QDate::currentDate().year() + 1, 12, 31);
    makeAct(t, 1, 0, kMainWarehouse, yearEnd, QStringLiteral("Põhilao aastalõpu inventuur"), kFirstCount);
    makeAct(t, 2, 0, kTartuWarehouse, kCountDay, QStringLiteral("Tartu lao inventuur"), kSecondCount);
    makeAct(
        t, 2, 2, kMainWarehouse, QDate(2026, 6, 30), QStringLiteral("Poolaasta inventuur"), kCancelledCount);
}

} // namespace admin
