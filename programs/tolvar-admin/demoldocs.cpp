#include "programs/tolvar-admin/demoldocs.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demodocwriter.h"
#include "programs/tolvar-admin/demorows.h"

#include "common/docdesc/builtinforms.h"
#include "common/docdesc/descbuilders.h"
#include "common/docdesc/screenform.h"
#include "common/docdesc/vardata.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QBuffer>
#include <QDate>
#include <QVariant>

#include <cmath>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace ldocrows
{

// Sale and purchase return take goods out to a partner, purchase brings them
// in from one, a movement takes them from one warehouse into another, and
// an issue hands them out for the shop's own use.
enum class Flow { Sale, Purchase, PurchaseReturn, Move, Issue };

bool goesOut(Flow flow)
{
    return flow != Flow::Purchase;
}

bool comesIn(Flow flow)
{
    return flow == Flow::Purchase || flow == Flow::Move;
}

// The kind bills nobody: no prices, terms or VAT.
bool internal(Flow flow)
{
    return flow == Flow::Move || flow == Flow::Issue;
}

// What the kind's documents are in the warehouse subledger: a purchase is
// our debt to the supplier, a return to him lessens it as a payment does.
int subledgerOption(Flow flow)
{
    switch (flow) {
    case Flow::Sale:
        return 2;
    case Flow::Purchase:
        return 1;
    case Flow::PurchaseReturn:
        return 3;
    default:
        return 0;
    }
}

// The demo chart's accounts that the documents post to.
const char kReceivables[] = "1200"; // Nõuded ostjate vastu
const char kGoods[] = "1510"; // Kaubad
const char kInputVat[] = "1560"; // Sisendkäibemaks
const char kPayables[] = "2010"; // Võlad tarnijatele
const char kOutputVat[] = "2210"; // Käibemaksuvõlg
const char kSales[] = "4000"; // Müügitulu
const char kCostOfGoods[] = "5000"; // Kaubad, toore ja materjal

const char kMainWarehouse[] = "1"; // Põhiladu

const struct {
    const char *kind;
    const char *name; // of the form and of the posting description
    const char *documentName; // what the document calls itself
    Flow flow;
} kKinds[] = {
    { "MYYK", "Müügiarve", "Müügiarve", Flow::Sale },
    { "OST", "Ostuarve", "Ostuarve", Flow::Purchase },
    // Goods sent back to their supplier.
    { "OSTTAG", "Ostu tagastus", "Tagastusleht", Flow::PurchaseReturn },
    { "LIIK", "Liikumine", "Laoliikumine", Flow::Move },
    // The goods issue: goods handed out for the shop's own use.
    { "VALJ", "Väljastus", "Väljastusleht", Flow::Issue },
};

// What the shop had in stock when the year began, at its purchase cost of
// one unit: timber, fasteners and power tools; the services have no stock.
const struct {
    int warehouse; // 1 Põhiladu, 2 Tartu ladu
    const char *article;
    double quantity;
    double cost;
} kOpeningStock[] = {
    { 1, "PRUSS50", 1200, 2.35 },
    { 1, "LAUD22", 340, 8.60 },
    { 1, "KRUVI45", 150, 6.10 },
    { 1, "NAEL70", 220, 2.95 },
    { 1, "TRELL18", 14, 92.00 },
    { 1, "LIHV125", 9, 48.50 },
    { 2, "PRUSS50", 400, 2.35 },
    { 2, "LAUD22", 90, 8.60 },
    { 2, "KRUVI45", 40, 6.10 },
    { 2, "TRELL18", 5, 92.00 },
};
const QDate kOpeningDay(2026, 1, 2);

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// --- screen forms ------------------------------------------------------------------------

void setFormula(TDocFormDesc &form, const char *field, const QString &formula)
{
    if (TFormControlDesc *c = form.FindControl(QLatin1String(field))) c->CalcFormula = formula;
}

void showField(TDocFormDesc &form, const char *field, bool shown)
{
    if (TFormControlDesc *c = form.FindControl(QLatin1String(field))) c->Visible = c->Enabled = shown;
}

TGridColDesc &column(TGridDesc &grid, const char *sysName)
{
    TGridColDesc *c = grid.FindColumn(QLatin1String(sysName));
    if (!c) throw AdminError(QStringLiteral("The demo form has no column %1").arg(QLatin1String(sysName)));
    return *c;
}

// The VAT lines summed from the rows by rate, as the built-in sales form
// has them: every kind's VAT then follows from its rows.
void vatFromRows(TGridDesc &vat)
{
    LDokForm sales;
    sales.MakeDefault(kWarehouseFormSales);
    const TGridDesc *from = sales.FindGrid(QStringLiteral("L_DOK_KM"));
    if (!from) throw AdminError(QStringLiteral("The built-in sales form has no VAT grid"));
    vat.SQL = from->SQL;
    vat.GridEnabled = false;
    vat.Columns.Clear();
    for (const TGridColDesc *c : from->Columns)
        vat.DefineColumn(c->FieldName, c->Label, c->SysName, c->Visible, c->Enabled, c->Align, c->Width,
            false, c->CalcFormula, c->Required);
}

// A warehouse the document must name: the workstation's own, else the main
// warehouse, so that a document made on a workstation without one still
// moves stock and is costed.
void warehouseField(TDocFormDesc &form, const char *field, const char *label, bool byDefault)
{
    TFormControlDesc *c = form.FindControl(QLatin1String(field));
    if (!c)
        throw AdminError(QStringLiteral("The built-in warehouse form has no %1").arg(QLatin1String(field)));
    c->Label = QString::fromUtf8(label);
    c->Visible = c->Enabled = c->Required = true;
    c->CalcFormula
        = byDefault ? QStringLiteral("MAX($DEF_LADU(); %1)").arg(QLatin1String(kMainWarehouse)) : QString();
}

// The built-in form of the kind's side, with the totals worked out from the
// rows, the rows' VAT rate, discount and sums with VAT in sight, the cost of
// what goes out, and the kind's switches.
QByteArray screenForm(Flow flow, const QString &name, const QString &documentName)
{
    // A return to the supplier is laid out as the purchase it undoes.
    const bool purchaseSide = flow == Flow::Purchase || flow == Flow::PurchaseReturn;
    LDokForm form;
    form.MakeDefault(purchaseSide ? 0 : kWarehouseFormSales);
    form.Name = name;
    form.Caption = name;
    form.MuudabLadu = true;
    form.MuudabBronni = false;
    form.TahabLaekumist = flow == Flow::Sale;
    form.TahabTasumist = flow == Flow::Purchase;
    form.Ymarda = !internal(flow);
    if (goesOut(flow)) warehouseField(form, "LAHTE_LADU", "Lähteladu", true);
    if (comesIn(flow)) warehouseField(form, "SIHT_LADU", "Sihtladu", flow == Flow::Purchase);
    if (flow == Flow::PurchaseReturn) {
        showField(form, "SIHT_LADU", false);
        setFormula(form, "SIHT_LADU", QString());
    }

    setFormula(form, "DOK_TEG_NIMI", documentName);
    // A sale gets its payment reference number from the company's counter,
    // with its check digit, when it is made; a number a generator fixes for
    // its document stays.
    if (flow == Flow::Sale) setFormula(form, "VIITENUMBER", QStringLiteral("$VIITENUMBER_AUTO"));
    // The sum variables come unrounded from rows whose discount leaves
    // fractions of a cent; a kind that rounds keeps its totals to the cent,
    // as its entry posts them.
    const auto total = [&form](const QString &formula) {
        return form.Ymarda ? QStringLiteral("ROUNDCENT(%1)").arg(formula) : formula;
    };
    setFormula(form, "KAUBAD_KOKKU_VAL", total(QStringLiteral("SUM_KAUBAD_KOKKU_VAL")));
    setFormula(form, "SOETUSE_LISAKULUD_VAL", total(QStringLiteral("SUM_SOETUSE_LISAKULUD_VAL")));
    setFormula(form, "MUUD_LISAKULUD_VAL", total(QStringLiteral("SUM_MUUD_LISAKULUD_VAL")));
    setFormula(form, "KOKKU_KM_TA_VAL",
        QStringLiteral("KAUBAD_KOKKU_VAL + SOETUSE_LISAKULUD_VAL + MUUD_LISAKULUD_VAL"));
    setFormula(form, "KAIBEMAKS_VAL", QStringLiteral("ROUNDCENT(SUM_KM_VAL)"));
    setFormula(form, "KOIK_KOKKU_VAL", QStringLiteral("KOKKU_KM_TA_VAL + KAIBEMAKS_VAL"));
    for (const char *sum : { "KAUBAD_KOKKU", "KOKKU_KM_TA", "KAIBEMAKS", "KOIK_KOKKU" })
        setFormula(form, sum, total(QLatin1String(sum) + QStringLiteral("_VAL * VAL_KURSS")));
    // The extra costs in the base currency are those of the document's own
    // rows: the built-in purchase form's share of other documents' costs
    // names variables no document answers.
    setFormula(form, "SOETUSE_LISAKULUD", total(QStringLiteral("SOETUSE_LISAKULUD_VAL * VAL_KURSS")));
    setFormula(form, "MUUD_LISAKULUD", total(QStringLiteral("MUUD_LISAKULUD_VAL * VAL_KURSS")));
    // A row's cost in is the cost of one unit, its cost out that of the whole
    // row.
    setFormula(form, "KAUBA_SOETUS",
        flow == Flow::Purchase ? QStringLiteral("SUM_SS_KOKKU") : QStringLiteral("SUM_SOETUS_VALJA"));
    // Goods moved or written off are neither priced to anyone nor paid for.
    if (internal(flow))
        for (const char *field : { "MAKSE_T_ID", "TARNE_T_ID", "HK_ID", "PART_KOHT_ID", "VIITENUMBER",
                 "SOODUSTUS", "DOK_TASUMISELE_KUULUB_VAL", "DOK_TASUMISELE_KUULUB" })
            showField(form, field, false);

    TGridDesc *rows = form.FindGrid(QStringLiteral("L_DOK_READ"));
    TGridDesc *vat = form.FindGrid(QStringLiteral("L_DOK_KM"));
    if (!rows || !vat) throw AdminError(QStringLiteral("The built-in warehouse form has no row or VAT grid"));
    const QString withVat = QStringLiteral(" * (100 + $KM_MAAR(KM_ID)) / 100");
    TGridColDesc &rate = column(*rows, "KM_ID");
    rate.Visible = rate.Enabled = !internal(flow);
    if (internal(flow)) rate.CalcFormula.clear();
    TGridColDesc &discount = column(*rows, "REA_SOODUSTUS");
    discount.Label = QStringLiteral("Ale %");
    discount.Visible = discount.Enabled = !internal(flow);
    TGridColDesc &sum = column(*rows, "KOKKU_SOOD_VAL");
    sum.Label = QStringLiteral("Summa");
    sum.Visible = true;
    // A kind that rounds keeps each row's sum to the cent, before and after
    // its discount: the VAT lines, the totals and the entry then add up the
    // same cents.
    if (form.Ymarda) {
        column(*rows, "KOKKU_VAL").CalcFormula = QStringLiteral("ROUNDCENT(HIND_VAL * KOGUS)");
        column(*rows, "KOKKU_SOOD_VAL").CalcFormula
            = QStringLiteral("ROUNDCENT(KOKKU_VAL * (100 - REA_SOODUSTUS) / 100)");
    }
    column(*rows, "HIND_VAL_KM").CalcFormula = QStringLiteral("HIND_VAL") + withVat;
    column(*rows, "KOKKU_VAL_KM").CalcFormula = QStringLiteral("KOKKU_VAL") + withVat;
    TGridColDesc &gross = column(*rows, "KOKKU_SOOD_VAL_KM");
    gross.Label = QStringLiteral("Summa KM-ga");
    gross.Visible = !internal(flow);
    gross.CalcFormula = QStringLiteral("KOKKU_SOOD_VAL") + withVat;
    const QString unitCost = QStringLiteral("KOGUS <> 0 ? SOETUS_VALJA / KOGUS : 0");
    if (goesOut(flow)) {
        // The cost of the whole row at the average cost of the goods in the
        // warehouse they leave; the stock reports and the entry read it so.
        TGridColDesc &cost = column(*rows, "SOETUS_VALJA");
        cost.Label = QStringLiteral("Soetussumma");
        cost.Visible = internal(flow);
        cost.CalcFormula = QStringLiteral("$LAO_SOETUS_S_RIDA(ART_ID; LAHTE_LADU; DOK_KUUP; KOGUS)");
    }
    // What is moved or written off is priced at its cost; moved goods come
    // into their new warehouse at the cost of one unit they left the old at.
    if (internal(flow)) column(*rows, "HIND_VAL").CalcFormula = unitCost;
    if (flow == Flow::Move) column(*rows, "SOETUS_SISSE").CalcFormula = unitCost;
    if (flow == Flow::PurchaseReturn) {
        // Goods sent back go out at the price they were bought at, their
        // cost in the warehouse, unless the supplier agrees another; the
        // rate is that of the goods' own country, the one they leave; and
        // nothing comes in at a cost.
        column(*rows, "HIND_VAL").CalcFormula
            = QStringLiteral("KOGUS <> 0 ? SOETUS_VALJA / KOGUS / VAL_KURSS : 0");
        rate.CalcFormula.replace(QStringLiteral("SIHT_LADU"), QStringLiteral("LAHTE_LADU"));
        column(*rows, "SOETUS_SISSE").CalcFormula.clear();
        if (TGridDesc *extra = form.FindGrid(QStringLiteral("L_LISA_KULUD")))
            extra->GridIsVisible = extra->GridEnabled = false;
    }

    if (purchaseSide) vatFromRows(*vat);
    vat->GridIsVisible = !internal(flow);

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    form.SaveToStream(out);
    return out.data();
}

// --- posting descriptions ----------------------------------------------------------------

void partnerRow(
    ContVarGroup &head, const QString &name, const char *account, bool debit, const QString &explanation)
{
    TRowDesc *row = AddRow(head, name, QLatin1String(account));
    row->ReaString = explanation;
    row->Allkonto = QStringLiteral("<#PART_ID.PART_AK#>");
    // The document's own reference on the partner's sub-account.
    row->ViiteOtsing = 4;
    (debit ? row->Dsumma : row->Ksumma) = QStringLiteral("KOIK_KOKKU_VAL");
}

// A row of each VAT rate the document's rows use, with the rate's code.
void vatGroupRow(ContVarGroup &group, const QString &name, const char *account, const QString &sum,
    bool debit, const QString &explanation)
{
    TRowDesc *row = AddRow(group, name, QLatin1String(account));
    row->ReaString = explanation;
    row->UseCond = sum;
    (debit ? row->Dsumma : row->Ksumma) = sum;
    row->KMMaar = QStringLiteral("$KM_KOOD(KM_ID.ID)");
}

// The cost of what leaves the warehouse, in the base currency the rows'
// costs are kept in.
void costRows(ContVarGroup &head, const QString &expense)
{
    TRowDesc *cost = AddRow(head, expense, QLatin1String(kCostOfGoods));
    TRowDesc *goods = AddRow(head, QStringLiteral("Laokaup"), QLatin1String(kGoods));
    for (TRowDesc *row : { cost, goods }) {
        row->UseCond = QStringLiteral("KAUBA_SOETUS");
        row->ValVar = QStringLiteral("$POHI_VAL(DOK_KUUP)");
    }
    cost->Dsumma = goods->Ksumma = QStringLiteral("KAUBA_SOETUS");
}

// Sales invoice: the customer owes the total; the net goes to revenue and
// the tax to the VAT owed, by rate; the goods' cost leaves the inventory.
// Purchase invoice: the goods and the input VAT by rate against the
// supplier's payable. Purchase return: the supplier owes back the total;
// the goods leave the inventory at their cost, the input VAT by rate is
// given back and what the return's price differs from the cost goes to the
// cost of goods. Goods issue: the cost against the inventory. A movement
// stays on the inventory account and is not posted.
QByteArray postingDesc(Flow flow, const QString &kind, const QString &name)
{
    ContDesc desc;
    ContVarGroup *head = demoPostingHead(desc, kind, name);

    if (flow == Flow::Issue) {
        desc.Header.KandeSelgitus = QStringLiteral("Mahakandmise akt <#DOK_TEG_NR#>");
        AddVar(*head, QStringLiteral("KAUBA_SOETUS"), vtFloat);
        costRows(*head, QStringLiteral("Mahakantud kaup"));
        return desc.SaveToBytes();
    }

    const bool sale = flow == Flow::Sale, back = flow == Flow::PurchaseReturn;
    desc.Header.MakseKuupVar = QStringLiteral("MAKSE_KUUP");
    desc.Header.ValVar = QStringLiteral("VAL_KOOD");
    desc.Header.KandeSelgitus = (sale          ? QStringLiteral("Müügiarve")
                                        : back ? QStringLiteral("Ostu tagastus")
                                               : QStringLiteral("Ostuarve"))
        + QStringLiteral(" nr <#DOK_TEG_NR#>: <#PART_ID.PART_NIMI#>");
    AddVar(*head, QStringLiteral("MAKSE_KUUP"), vtDate);
    AddVar(*head, QStringLiteral("PART_ID"), vtInt);
    AddVar(*head, QStringLiteral("VAL_KOOD"), vtText);
    AddVar(*head, QStringLiteral("KOIK_KOKKU_VAL"), vtFloat);
    if (sale) {
        partnerRow(*head, QStringLiteral("Ostja"), kReceivables, true, QStringLiteral("Arve ostjale"));
        AddVar(*head, QStringLiteral("KAUBA_SOETUS"), vtFloat);
        costRows(*head, QStringLiteral("Müüdud kauba soetusmaksumus"));
    } else if (back) {
        partnerRow(*head, QStringLiteral("Hankija"), kPayables, true, QStringLiteral("Tagastus tarnijale"));
        AddVar(*head, QStringLiteral("KAUBA_SOETUS"), vtFloat);
        AddVar(*head, QStringLiteral("KAUBAD_KOKKU"), vtFloat);
        TRowDesc *goods = AddRow(*head, QStringLiteral("Laokaup"), QLatin1String(kGoods));
        goods->Ksumma = goods->UseCond = QStringLiteral("KAUBA_SOETUS");
        // What the supplier takes the goods back for above their cost lowers
        // the cost of goods, what he takes them back for below it adds to
        // it: either way a positive amount, in cents as the rows are, from
        // the difference's positive or negative part (the other one is 0).
        const QString difference = QStringLiteral("(ROUNDCENT(KAUBAD_KOKKU) - ROUNDCENT(KAUBA_SOETUS))");
        const QString above = QStringLiteral("(ABS%1 + %1) / 2").arg(difference),
                      below = QStringLiteral("(ABS%1 - %1) / 2").arg(difference);
        TRowDesc *gain = AddRow(*head, QStringLiteral("Hinnavahe"), QLatin1String(kCostOfGoods));
        gain->Ksumma = gain->UseCond = above;
        TRowDesc *loss = AddRow(*head, QStringLiteral("Hinnavahe alla soetuse"), QLatin1String(kCostOfGoods));
        loss->Dsumma = loss->UseCond = below;
        for (TRowDesc *row : { goods, gain, loss }) {
            row->ReaString = QStringLiteral("Tagastatud kaup");
            row->ValVar = QStringLiteral("$POHI_VAL(DOK_KUUP)");
        }
    } else {
        partnerRow(*head, QStringLiteral("Hankija"), kPayables, false, QStringLiteral("Võlg tarnijale"));
    }

    ContVarGroup *rates = AddGroup(desc, QStringLiteral("KAIBEMAKSU_ASJAD"));
    AddVar(*rates, QStringLiteral("KM_ID.ID"), vtInt);
    AddVar(*rates, QStringLiteral("ALUNE_SUMMA"), vtFloat);
    AddVar(*rates, QStringLiteral("MAKSU_SUMMA"), vtFloat);
    const QString net = QStringLiteral("ALUNE_SUMMA"), tax = QStringLiteral("MAKSU_SUMMA");
    if (sale) {
        vatGroupRow(*rates, QStringLiteral("Müügitulu"), kSales, net, false, QStringLiteral("Kaupade müük"));
        vatGroupRow(*rates, QStringLiteral("Käibemaks"), kOutputVat, tax, false, QStringLiteral("Käibemaks"));
    } else if (back) {
        vatGroupRow(*rates, QStringLiteral("Sisendkäibemaks"), kInputVat, tax, false,
            QStringLiteral("Sisendkäibemaks"));
    } else {
        vatGroupRow(*rates, QStringLiteral("Laokaup"), kGoods, net, true, QStringLiteral("Kaupade ost"));
        vatGroupRow(*rates, QStringLiteral("Sisendkäibemaks"), kInputVat, tax, true,
            QStringLiteral("Sisendkäibemaks"));
    }
    return desc.SaveToBytes();
}

// --- opening stock -----------------------------------------------------------------------

struct OpeningRow {
    QString article;
    double quantity;
    double cost;
};

// The group data's goods, where the company has them: enough for what
// the year's sales take out of each warehouse, in tens, at the share of
// their catalogue price they were bought for. They are in stock before the
// first of those sales, so that each leaves at the cost the stock gives.
const struct {
    int warehouse;
    const char *article;
    double quantity;
} kGroupOpeningStock[] = {
    { 1, "EM-010", 1500 },
    { 1, "EM-020", 1070 },
    { 1, "OT-001", 50 },
    { 1, "OT-002", 40 },
    { 1, "TR-100", 160 },
    { 1, "TR-200", 80 },
    { 2, "EM-010", 540 },
    { 2, "EM-020", 310 },
};

QList<OpeningRow> groupOpeningStock(db::Transaction &t, int warehouse)
{
    QList<OpeningRow> rows;
    for (const auto &g : kGroupOpeningStock) {
        if (g.warehouse != warehouse) continue;
        const QVariant price = demoValue(t,
            QStringLiteral("SELECT BAASHIND FROM ARTIKKEL WHERE ART_ID = :P0 AND LADUSTATUD = 1"),
            { QLatin1String(g.article) });
        if (price.isNull()) continue;
        rows.append({ QLatin1String(g.article), g.quantity, std::round(price.toDouble() * 68) / 100 });
    }
    return rows;
}

// What the opening stock documents post: the stock account's opening comes
// in with the goods, against the earlier periods' result, so that the
// account follows the warehouse from its first document on and the opening
// entry of the books leaves it out.
QByteArray openingStockPosting()
{
    ContDesc desc;
    ContVarGroup *head = demoPostingHead(desc, QStringLiteral("OST"), QStringLiteral("Laoseisu algjääk"));
    desc.Header.KandeSelgitus = QStringLiteral("Laoseisu algjääk <#DOK_TEG_NR#>");
    AddVar(*head, QStringLiteral("KAUBA_SOETUS"), vtFloat);
    TRowDesc *goods = AddRow(*head, QStringLiteral("Laokaup"), QLatin1String(kGoods));
    TRowDesc *equity = AddRow(*head, QStringLiteral("Algsaldo"), "3300");
    goods->ReaString = QStringLiteral("Kaubavaru algsaldo");
    equity->ReaString = QStringLiteral("Eelmiste perioodide jaotamata kasum");
    for (TRowDesc *row : { goods, equity }) {
        row->UseCond = QStringLiteral("KAUBA_SOETUS");
        row->ValVar = QStringLiteral("$POHI_VAL(DOK_KUUP)");
    }
    goods->Dsumma = equity->Ksumma = QStringLiteral("KAUBA_SOETUS");
    return desc.SaveToBytes();
}

// The kind of the opening stock, as a company starting its warehouse makes
// one: the purchase kind's form, posted by the opening's own description,
// no debt; closed once the warehouse is open.
const char kOpeningKind[] = "ALGJAAK";

void makeOpeningStockKind(db::Transaction &t)
{
    if (!demoValue(t, QStringLiteral("SELECT 1 FROM TEH_LIIK WHERE TEH_LIIK_KOOD = :P0"),
            { QLatin1String(kOpeningKind) })
             .isNull())
        return;
    // Goods counted in, not bought: no rate, no one to pay.
    const QByteArray purchaseForm = demoValue(t,
        QStringLiteral(
            "SELECT E.VORM_SISU FROM EKRAANIVORMID E JOIN TEH_LIIK T ON T.EKR_VORMI_ID = E.VORM_ID "
            "WHERE T.TEH_LIIK_KOOD = 'OST'"))
                                        .toByteArray();
    const int form = storeDemoScreenForm(t, purchaseForm, QStringLiteral("Algjääk"), [](LDokForm &f) {
        f.TahabTasumist = false;
        if (TGridDesc *rows = f.FindGrid(QStringLiteral("L_DOK_READ")))
            for (const char *taxed : { "KM_ID", "KM_MAKSUST_VAL", "KM_MAKSUST" })
                if (TGridColDesc *c = rows->FindColumn(QLatin1String(taxed))) {
                    c->CalcFormula.clear();
                    c->Visible = c->Enabled = false;
                }
    });
    ContDesc posting;
    posting.LoadFromBytes(openingStockPosting());
    posting.TehLiikKood = QLatin1String(kOpeningKind);
    const int id = int(db::GenId(t, QStringLiteral("KONT_ID_GEN")));
    execDemo(t,
        QStringLiteral("INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (:P0, :P1, :P2)"),
        { id, posting.Name, posting.SaveToBytes() });
    execDemo(t,
        QStringLiteral(
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, DOK_MENYYGRUPP_ID, AKTIIVNE, "
            "EKR_VORMI_ID, EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, RES_OPT) SELECT :P0, :P1, "
            "DOK_TYYP_KOOD, DOK_MENYYGRUPP_ID, 0, :P3, 2, :P2, 2, 1, 0 FROM TEH_LIIK WHERE "
            "TEH_LIIK_KOOD = 'OST'"),
        { QLatin1String(kOpeningKind), QStringLiteral("Laoseisu algjääk"), id, form });
}

// One receipt per warehouse on the opening's kind, without a supplier: the
// goods were there before the warehouse's books began.
void receiveOpeningStock(db::Transaction &t, int warehouse, const QString &warehouseName)
{
    QList<OpeningRow> rows;
    for (const auto &s : kOpeningStock)
        if (s.warehouse == warehouse) rows.append({ QString::fromLatin1(s.article), s.quantity, s.cost });
    rows += groupOpeningStock(t, warehouse);

    makeOpeningStockKind(t);
    DemoDocument d;
    d.kind = QLatin1String(kOpeningKind);
    d.date = kOpeningDay;
    d.to = warehouse;
    d.number = QStringLiteral("AJ-%1").arg(warehouse);
    d.name = QStringLiteral("Algjääk");
    d.text = QStringLiteral("Laoseisu algjääk: ") + warehouseName;
    for (const OpeningRow &r : rows) {
        DemoDocRow row { r.article, r.quantity, r.cost };
        row.cost = r.cost;
        d.rows.append(row);
    }
    d.untaxed = true;
    writeDemoDocument(t, d);
}

// Estonia's standard VAT rate of the day: 20 % until 2023, 22 % from 2024
// and 24 % from July 2025. The rows' VAT rate follows from it by the
// document's date.
const struct {
    const char *code;
    QDate from; // null: from the beginning
} kStandardRates[] = { { "20", QDate() }, { "22", QDate(2024, 1, 1) }, { "24", QDate(2025, 7, 1) } };

QVariant rateStart(const QDate &from)
{
    return from.isValid() ? QVariant(from) : QVariant(QMetaType(QMetaType::QDate));
}

// Every article of the catalogue is taxed at the standard rate.
void standardVatOfArticles(db::Transaction &t)
{
    for (const auto &r : kStandardRates)
        execDemo(t,
            QStringLiteral(
                "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
                "SELECT NEXT VALUE FOR GEN_ART_KM_MAARAD_ID, A.ART_ID, :P0, :P1 FROM ARTIKKEL A"),
            { QLatin1String(r.code), rateStart(r.from) });
}

} // namespace ldocrows
} // namespace

void taxDemoArticleAtStandardRate(db::Transaction &t, const QString &article)
{
    using namespace ldocrows;
    for (const auto &r : kStandardRates)
        execDemo(t,
            QStringLiteral(
                "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
                "VALUES (NEXT VALUE FOR GEN_ART_KM_MAARAD_ID, :P0, :P1, :P2)"),
            { article, QLatin1String(r.code), rateStart(r.from) });
}

ContVarGroup *demoPostingHead(ContDesc &desc, const QString &kind, const QString &name)
{
    desc.Name = name;
    desc.DokTyypKood = QStringLiteral("LADU");
    desc.TehLiikKood = kind;
    desc.Header.KandeKuupVar = QStringLiteral("DOK_KUUP");
    desc.Header.DokKuupVar = QStringLiteral("DOK_KUUP");
    desc.Header.DokTegNrVar = QStringLiteral("DOK_TEG_NR");
    desc.Header.DefVal = QStringLiteral("EUR");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("DOK_KUUP"), vtDate);
    AddVar(*head, QStringLiteral("DOK_TEG_NR"), vtText);
    return head;
}

// A description row under a new id of its table's generator; the id.
int insertDemoDescription(db::Transaction &t, const char *generator, const QString &sql, const QString &name,
    const QByteArray &content)
{
    const int id = int(db::GenId(t, QLatin1String(generator)));
    db::SqlStatement s(&t);
    s.setSQL(sql);
    s.ParamByName(QStringLiteral("ID")).setAsInteger(id);
    s.ParamByName(QStringLiteral("NIMI")).setAsString(name);
    s.ParamByName(QStringLiteral("SISU")).setAsBytes(content);
    s.ExecQuery();
    s.Close();
    return id;
}

void fillDemoLDocs(db::Transaction &t)
{
    using namespace ldocrows;
    standardVatOfArticles(t);
    for (const auto &k : kKinds) {
        const QString kind = QString::fromLatin1(k.kind), name = text(k.name);
        const int form = insertDemoDescription(t, "VORM_ID_GEN",
            QStringLiteral("INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES "
                           "(:ID, 2, :NIMI, :SISU)"),
            name, screenForm(k.flow, name, text(k.documentName)));
        if (k.flow == Flow::Move) {
            execDemo(t,
                QStringLiteral(
                    "UPDATE TEH_LIIK SET EKR_VORMI_ID = :P0, EKR_OMA = 2 WHERE TEH_LIIK_KOOD = :P1"),
                { form, kind });
            continue;
        }
        const int posting = insertDemoDescription(t, "KONT_ID_GEN",
            QStringLiteral(
                "INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (:ID, :NIMI, :SISU)"),
            name, postingDesc(k.flow, kind, name));
        // Both live in the company database (2), where the kinds name them;
        // a confirmed document is posted at once, so its entry is there to
        // see.
        execDemo(t,
            QStringLiteral(
                "UPDATE TEH_LIIK SET EKR_VORMI_ID = :P0, EKR_OMA = 2, KONT_ID = :P1, KONT_OMA = 2, "
                "KONTEERI_KOHE = 1, RES_OPT = :P3 WHERE TEH_LIIK_KOOD = :P2"),
            { form, posting, kind, subledgerOption(k.flow) });
    }
    // The till's term: a sale on it is paid by card at the till (MAKSE_VIIS
    // 2), into the account at Swedbank (1). The terminal itself is the
    // workstation's, in its preferences.
    execDemo(t,
        QStringLiteral("INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG, MAKSE_VIIS, PANK_ID) "
                       "VALUES (GEN_ID(MAKSE_T_ID_GEN, 1), :P0, 0, 2, 1)"),
        { QStringLiteral("Kaardimakse") });
}

QDate demoWarehouseStart()
{
    return ldocrows::kOpeningDay;
}

void fillDemoOpeningStock(db::Transaction &t)
{
    using namespace ldocrows;
    receiveOpeningStock(t, 1, QStringLiteral("Põhiladu"));
    receiveOpeningStock(t, 2, QStringLiteral("Tartu ladu"));
}

} // namespace admin
