/*
 * Shows and answers small questions about stock, prices, document versions, cash desks and
 * reference numbers, and turns a chosen recipe into document rows. The queries are long-lived
 * members: buildViews gives them their SQL and handlers once and must run before any view method.
 * A view method then binds its query to a transaction, sets the parameters, opens it, and either
 * reads the first rows or hands the query to an installed list. Since the queries are shared by
 * all callers, a view must be finished before the same one is started again. Lookups without a
 * list mostly go through readRows or firstInteger, which leave these queries alone.
 */
#include "common/dbcore/maindata.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/warehouses.h"
#include "common/registers/choosers.h"
#include "common/registers/registerlinks.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/finder/otsijaladu.h"

#include <QDate>
#include <utility>
#include <vector>

namespace
{

// The view's query is the caller's for the time of one view: bound to its
// transaction and closed afterwards, however the view ends.
struct ViewClosing {
    db::DataSet &dataSet;
    ~ViewClosing()
    {
        // A destructor is noexcept by default, so an exception from Close that got out here would
        // end the program. Swallowing it also lets an error already on its way out of the view
        // reach the caller unchanged.
        try {
            dataSet.Close();
        } catch (...) {
        }
    }
};

// Call this before setting parameters and opening. It does not close a query that is already bound
// to the same transaction, so the view methods also call Close themselves before they set new
// parameters.
void bindTo(db::Query &query, db::Transaction &transaction)
{
    if (query.transaction() != &transaction) {
        // The query must let go of the rows it read in the old transaction before it is moved to
        // another one.
        query.Close();
        query.setTransaction(&transaction);
    }
    // Runs on the unchanged path too, because the transaction may have been ended since the query
    // was last used.
    transaction.ensureStarted();
}

// The numbers are the TYYP values that quArtHinnad's three selects produce, so a new kind there
// needs a case here. Until it has one, the bare number is shown; null shows as nothing.
QString priceKindText(const db::Field &field, bool)
{
    if (field.IsNull()) return QString();
    switch (field.AsInteger()) {
    case 0:
        return _(QStringLiteral("Baashind"));
    case 1:
        return _(QStringLiteral("Vaikimisi hinnakiri"));
    case 2:
        return _(QStringLiteral("Soodushinnakiri"));
    case 3:
        return _(QStringLiteral("Hinnakiri"));
    case 4:
        return _(QStringLiteral("Partneri erihind"));
    default:
        return QString::number(field.AsInteger());
    }
}

// The per-warehouse part of both stock views: the warehouse, its name with
// the address, its storage places and minimum quantity.
const char *const stockColumns = "select coalesce(L.OMA_LADU_ID, 0) as OMA_LADU_ID,\n"
                                 "  cast(L.NIMI || iif(coalesce(trim(L.AADR), '') = '', '', ' - ' || "
                                 "trim(L.AADR)) as varchar(260)) as NIMI,\n";
// Goes in after the LAOJAAK column and ends without a comma, so a view that adds a column after it
// must begin with one, as quArtLaoJaagidTell does. Both subqueries depend on the alias L and the
// parameter ART_ID of the surrounding statement.
const char *const stockPlaces
    = "  (select cast(K.KOHAD as varchar(200)) from ART_LAO_KOHAD(:ART_ID, L.OMA_LADU_ID) K) as "
      "ART_LAO_KOHAD,\n"
      "  (select Q.MIN_KOGUS from ART_LADU_KOGUS Q\n"
      "    where Q.ART_ID = :ART_ID and Q.OMA_LADU_ID = L.OMA_LADU_ID) as MIN_KOGUS\n";

// AfterOpen handler of both stock views. M_TELL_VOLG is selected only by quArtLaoJaagidTell, yet
// it is listed here for both.
void labelStock(db::DataSet &dataSet)
{
    db::SetDisplayLabels(dataSet,
        { { "OMA_LADU_ID", QStringLiteral("LaoID") }, { "NIMI", QStringLiteral("Ladu") },
            { "LAOJAAK", QStringLiteral("LaoJääk") }, { "ART_LAO_KOHAD", QStringLiteral("Asukohad laos") },
            { "MIN_KOGUS", QStringLiteral("MinLaojääk") },
            { "M_TELL_VOLG", QStringLiteral("MüügiTellVõlg") } });
    // Whole quantities show without decimals, others with up to four.
    stockfields::SetDisplayFormat(
        dataSet, { "LAOJAAK", "MIN_KOGUS", "M_TELL_VOLG" }, QStringLiteral("#0.####"));
}

} // namespace

void TdmOtsijaLadu::buildViews()
{
    quKassaNimi.Name = QStringLiteral("quKassaNimi");
    quKassaNimi.setSQL(QStringLiteral("select KASSA_NIMI from OMA_KASSAD where KASSA_ID = :KASSA_ID"));

    quOtsiLDokID.Name = QStringLiteral("quOtsiLDokID");
    // The descending order is what makes the first row the newest version, and FindLDokByNr reads
    // only that row. The 250 characters of the cast are the same limit that FindLDokByNr checks
    // before it binds the type code.
    quOtsiLDokID.setSQL(QStringLiteral("SELECT L_DOK_HEAD_ID, VERSIOON, STATE FROM L_DOK_HEAD\n"
                                       "WHERE DOK_NR = :DOK_NR AND DOK_TYYP_KOOD = "
                                       "CAST(:DOK_TYYP_KOOD AS VARCHAR(250) CHARACTER SET UTF8)\n"
                                       "order by VERSIOON DESC"));

    quLDokAjalugu.Name = QStringLiteral("quLDokAjalugu");
    // D is the given head and H every head with the same number and type, D itself among them. So
    // any version's id brings up the whole history, newest first, and an unknown id gives no rows.
    // ShowLDokHistory depends on that order to recognise the newest version.
    quLDokAjalugu.setSQL(QStringLiteral(
        "select H.L_DOK_HEAD_ID, H.VERSIOON, H.STATE, H.MADE, cast(H.MADE_BY as varchar(30)) as MADE_BY,\n"
        "  H.DELETED, cast(H.DELETED_BY as varchar(30)) as DELETED_BY, H.RECALCULATED,\n"
        "  cast(H.RECALCULATED_BY as varchar(30)) as RECALCULATED_BY, H.L_DOK_KINNITATUD,\n"
        "  cast(H.L_DOK_KINNITAJA as varchar(30)) as L_DOK_KINNITAJA\n"
        "from L_DOK_HEAD D\n"
        "join L_DOK_HEAD H on H.DOK_NR = D.DOK_NR and H.DOK_TYYP_KOOD = D.DOK_TYYP_KOOD\n"
        "where D.L_DOK_HEAD_ID = :L_DOK_HEAD_ID\n"
        "order by H.VERSIOON desc"));
    quLDokAjalugu.AfterOpen = [](db::DataSet &dataSet) {
        db::SetDisplayLabels(dataSet,
            { { "L_DOK_HEAD_ID", QStringLiteral("ID") }, { "VERSIOON", QStringLiteral("Versioon") },
                { "STATE", QStringLiteral("Seisund") }, { "MADE", QStringLiteral("Koostatud") },
                { "MADE_BY", QStringLiteral("Koostaja") }, { "DELETED", QStringLiteral("Kustutatud") },
                { "DELETED_BY", QStringLiteral("Kustutaja") },
                { "RECALCULATED", QStringLiteral("ÜleArvutatud") },
                { "RECALCULATED_BY", QStringLiteral("ÜleArvutaja") },
                { "L_DOK_KINNITATUD", QStringLiteral("Kinnitatud") },
                { "L_DOK_KINNITAJA", QStringLiteral("Kinnitaja") } });
        // STATE keeps its number in the data and only its displayed text is replaced, so code may
        // still read it as an integer.
        stockfields::BindGetText(dataSet, { "STATE" }, &TdmLaduMainData::OnDokStateFieldGetText);
    };

    quLDokReaPaiseInfo.Name = QStringLiteral("quLDokReaPaiseInfo");
    quLDokReaPaiseInfo.setSQL(QStringLiteral("select H.DOK_NR, H.L_DOK_HEAD_ID from L_DOK_READ R\n"
                                             "join L_DOK_HEAD H on H.L_DOK_HEAD_ID = R.L_DOK_HEAD_ID\n"
                                             "where R.L_DOK_READ_ID = :L_DOK_READ_ID"));
    quLDokReaNumPaiseInfo.Name = QStringLiteral("quLDokReaNumPaiseInfo");
    // Starts from the row number instead of the row id, so the id is selected as well for the
    // caller. Only rows in state 0 or 4 are considered.
    quLDokReaNumPaiseInfo.setSQL(
        QStringLiteral("select H.DOK_NR, H.L_DOK_HEAD_ID, R.L_DOK_READ_ID from L_DOK_READ R\n"
                       "join L_DOK_HEAD H on H.L_DOK_HEAD_ID = R.L_DOK_HEAD_ID\n"
                       "where R.L_DOK_REA_NUM = :L_DOK_REA_NUM and R.STATE in (0, 4)"));

    // A row moving stock between two own warehouses joins both: it takes
    // from its source and adds to its target.
    quArtLaoJaagid.Name = QStringLiteral("quArtLaoJaagid");
    // A move of 5 from warehouse 1 to warehouse 2 is joined twice: in the group of 1 it counts 0 -
    // 5 = -5, in the group of 2 it counts 5 - 0 = 5. The left join keeps rows that match no
    // warehouse; they gather under id 0 with a stock of 0, since comparing with a null id is never
    // true.
    quArtLaoJaagid.setSQL(QLatin1String(stockColumns)
        + QStringLiteral("  sum(iif(R.SIHT_LADU = L.OMA_LADU_ID, R.KOGUS, 0))\n"
                         "    - sum(iif(R.LAHTE_LADU = L.OMA_LADU_ID, R.KOGUS, 0)) as LAOJAAK,\n")
        + QLatin1String(stockPlaces)
        + QStringLiteral(
            "from L_DOK_READ R\n"
            "left join OMA_LADU L on L.OMA_LADU_ID = R.LAHTE_LADU or L.OMA_LADU_ID = R.SIHT_LADU\n"
            "where R.ART_ID = :ART_ID and R.STATE in (0, 5) and R.MUUDAB_LADU = 1\n"
            "group by L.OMA_LADU_ID, L.NIMI, L.AADR\n"
            "order by 1"));
    quArtLaoJaagid.AfterOpen = labelStock;

    quArtLaoJaagidTell.Name = QStringLiteral("quArtLaoJaagidTell");
    // The where clause lets in state 4 and rows that do not change stock, because the order column
    // needs them. The stock conditions therefore move into each iif, so that LAOJAAK still counts
    // the same rows as in quArtLaoJaagid. M_TELL_VOLG adds the TELL_OPT 1 rows and subtracts the
    // TELL_OPT 2 rows that carry a TELL_REA_NUM: 10 added and 4 subtracted leaves 6. A document
    // without a matching TEH_LIIK stays in and adds 0 there.
    quArtLaoJaagidTell.setSQL(QLatin1String(stockColumns)
        + QStringLiteral("  sum(iif(R.MUUDAB_LADU = 1 and R.STATE in (0, 5) and R.SIHT_LADU = L.OMA_LADU_ID, "
                         "R.KOGUS, 0))\n"
                         "    - sum(iif(R.MUUDAB_LADU = 1 and R.STATE in (0, 5) and R.LAHTE_LADU = "
                         "L.OMA_LADU_ID, R.KOGUS, 0))"
                         " as LAOJAAK,\n")
        + QLatin1String(stockPlaces)
        + QStringLiteral(
            "  , coalesce(sum(iif(T.TELL_OPT = 1 and R.STATE in (0, 4), R.KOGUS, 0)), 0)\n"
            "    - coalesce(sum(iif(T.TELL_OPT = 2 and R.STATE in (0, 5) and R.TELL_REA_NUM is not null,"
            " R.KOGUS, 0)), 0) as M_TELL_VOLG\n"
            "from L_DOK_READ R\n"
            "join L_DOK_HEAD H on H.L_DOK_HEAD_ID = R.L_DOK_HEAD_ID\n"
            "left join TEH_LIIK T on T.TEH_LIIK_KOOD = H.TEH_LIIK_KOOD\n"
            "left join OMA_LADU L on L.OMA_LADU_ID = R.LAHTE_LADU or L.OMA_LADU_ID = R.SIHT_LADU\n"
            "where R.ART_ID = :ART_ID and R.STATE in (0, 4, 5)\n"
            "group by L.OMA_LADU_ID, L.NIMI, L.AADR\n"
            "order by 1"));
    quArtLaoJaagidTell.AfterOpen = labelStock;

    // A list that is both the default and a discount list shows as a
    // discount list; a list replacing a default list counts as default.
    quArtHinnad.Name = QStringLiteral("quArtHinnad");
    // Three sources share one column layout: the article's base price, its price list rows and its
    // partner prices. The first select names the columns, and its casts give the null and empty
    // placeholders a type. The end date is inclusive, so a price ending today is still listed; one
    // that starts later is listed as well, with its start date. Rows sort by the kind number and
    // then by name, which puts the base price first.
    quArtHinnad.setSQL(QStringLiteral(
        "select cast(0 as smallint) as TYYP, cast('' as varchar(163)) as NIMI, A.BAASHIND as HIND,\n"
        "  A.VAL_KOOD, ESITUS_SUM(current_date, A.VAL_KOOD, :POHI_VAL, A.BAASHIND) as HIND_PVAL,\n"
        "  cast(null as integer) as FIX_HIND, cast(null as date) as KEHTIV_ALATES,\n"
        "  cast(null as date) as KEHTIV_KUNI\n"
        "from ARTIKKEL A where A.ART_ID = :ART_ID\n"
        "union all\n"
        "select cast(case when P.VAIKIMISI_SOODUS > 0 then 2\n"
        "    when P.KASUTA_VAIKIMISI > 0 or exists (select 1 from HK_PAIS D\n"
        "      where D.ASENDUS_HK_ID = P.HK_ID and D.KASUTA_VAIKIMISI = 1) then 1\n"
        "    else 3 end as smallint),\n"
        "  cast(P.NIMI as varchar(163)), R.HIND, P.VAL_KOOD,\n"
        "  ESITUS_SUM(current_date, P.VAL_KOOD, :POHI_VAL, R.HIND), P.FIX_HIND, P.HK_KASUTUSEL_ALATES,\n"
        "  P.HK_KASUTUSEL_KUNI\n"
        "from HK_RIDA R join HK_PAIS P on P.HK_ID = R.HK_ID\n"
        "where R.ART_ID = :ART_ID and R.HIND is not null\n"
        "  and (P.HK_KASUTUSEL_KUNI is null or P.HK_KASUTUSEL_KUNI >= current_date)\n"
        "union all\n"
        "select cast(4 as smallint), cast(PA.FULL_NAME as varchar(163)), E.HIND, E.VAL_KOOD,\n"
        "  ESITUS_SUM(current_date, E.VAL_KOOD, :POHI_VAL, E.HIND), E.FIX_HIND, E.KEHTIV_ALATES,\n"
        "  E.KEHTIV_KUNI\n"
        "from PART_ART_ERIHIND E join PARTNER PA on PA.PART_ID = E.PART_ID\n"
        "where E.ART_ID = :ART_ID and E.HIND is not null\n"
        "  and (E.KEHTIV_KUNI is null or E.KEHTIV_KUNI >= current_date)\n"
        "order by 1, 2"));
    // Parameters are set here because ShowArtPrices hands the query over closed and does not open
    // it itself. Whoever opens it gets the article last stored in m_pricesArticle and today's base
    // currency.
    quArtHinnad.BeforeOpen = [this](db::DataSet &) {
        quArtHinnad.ParamByName(QStringLiteral("ART_ID")).setAsString(m_pricesArticle);
        quArtHinnad.ParamByName(QStringLiteral("POHI_VAL"))
            .setAsString(Main->GetBaseCurrency(QDate::currentDate()));
    };
    quArtHinnad.AfterOpen = [this](db::DataSet &dataSet) {
        db::SetDisplayLabels(dataSet,
            { { "TYYP", QStringLiteral("Tüüp") }, { "NIMI", QStringLiteral("Nimi") },
                { "HIND", QStringLiteral("Hind") }, { "VAL_KOOD", QStringLiteral("Val") },
                { "FIX_HIND", QStringLiteral("FiksHind") },
                { "KEHTIV_ALATES", QStringLiteral("KasutuselAlates") },
                { "KEHTIV_KUNI", QStringLiteral("KasutuselKuni") } });
        // The currency code is appended directly to HIND's display name, so the labels above must
        // be set first. The label is rebuilt at each opening, because the base currency is asked
        // for by date.
        dataSet.FieldByName(QStringLiteral("HIND_PVAL"))->DisplayLabel
            = dataSet.FieldByName(QStringLiteral("HIND"))->DisplayName()
            + Main->GetBaseCurrency(QDate::currentDate());
        stockfields::BindGetText(dataSet, { "TYYP" }, &priceKindText);
        // At least two and at most four decimals: 12.5 shows as 12.50, while 1.2345 keeps all its
        // digits.
        stockfields::SetDisplayFormat(dataSet, { "HIND", "HIND_PVAL" }, QStringLiteral("#0.00##"));
    };

    // The text is cast to its own type so that a reference longer than the
    // columns matches nothing instead of failing the statement.
    quViideOlemasLadu.Name = QStringLiteral("quViideOlemasLadu");
    // Gives one count per table in a single column, and IsViitenumberUsed needs just one of them
    // above zero. Documents whose LAHTE_LADU, or SIHT_KASSA in R_DOK, is negative or null do not
    // count as using the reference.
    quViideOlemasLadu.setSQL(QStringLiteral(
        "select count(*) from PARTNER where VIITENUMBER = cast(:VIITENUMBER as varchar(8191))\n"
        "union all\n"
        "select count(*) from L_DOK_HEAD where VIITENUMBER = cast(:VIITENUMBER as varchar(8191))"
        " and LAHTE_LADU >= 0\n"
        "union all\n"
        "select count(*) from R_DOK where VIITENUMBER = cast(:VIITENUMBER as varchar(8191))"
        " and SIHT_KASSA >= 0"));
}

// --- cash desks and reminder kinds -----------------------------------------------------

void TdmOtsijaLadu::KassaNimi(db::Field &idField, db::Field &nameField)
{
    if (idField.IsNull()) {
        nameField.Clear();
        return;
    }
    // Reads in the transaction of the dataset that owns the id field, so a cash desk added there
    // but not yet committed is found too. A dataset that is no query, or has no transaction, falls
    // back to the base-data transaction.
    const auto *query = dynamic_cast<const db::Query *>(idField.dataSet());
    db::Transaction *transaction = query && query->transaction() ? query->transaction() : &Main->trBaasAndmed;
    QString name;
    if (KassaNimiById(idField.AsInteger(), name, *transaction))
        nameField.setAsString(name);
    else
        nameField.Clear();
}

// The result tells whether the cash desk exists. On false the name is empty, not left at its
// former value.
bool TdmOtsijaLadu::KassaNimiById(int cashDeskId, QString &name, db::Transaction &transaction)
{
    bindTo(quKassaNimi, transaction);
    ViewClosing closing { quKassaNimi };
    quKassaNimi.Close();
    quKassaNimi.ParamByName(QStringLiteral("KASSA_ID")).setAsInteger(cashDeskId);
    quKassaNimi.Open();
    name.clear();
    if (quKassaNimi.IsEmpty()) return false;
    name = quKassaNimi.FieldByName(QStringLiteral("KASSA_NIMI"))->AsString().trimmed();
    return true;
}

// The output texts are valid only when this returns true. A blank id returns before anything is
// written, but a kind that has no article has already set transactionKind by the time false comes
// back.
bool TdmOtsijaLadu::GetResMkLiikData(const QString &kindId, db::Transaction &transaction,
    QString &secondInvoiceText, QString &invoiceText, QString &article, QString &transactionKind)
{
    const QString id = kindId.trimmed();
    if (id.isEmpty()) return false;
    bool result = false;
    readRows(
        QStringLiteral("select TEH_LIIK_KOOD, ART_ID, TEKST_ARVEL, TEKST_ARVEL_2 from RES_MK_LIIGID "
                       "where RES_MK_LIIGID_ID = cast(:ID as varchar(8191))"),
        &transaction, [&](db::SqlStatement &s) { s.ParamByName(QStringLiteral("ID")).setAsString(id); },
        [&](db::SqlStatement &s) {
            transactionKind = s.IsNull(0) ? QString() : s.AsString(0).trimmed();
            if (transactionKind.isEmpty()) return false;
            article = s.IsNull(1) ? QString() : s.AsString(1).trimmed();
            if (article.isEmpty()) return false;
            invoiceText = s.IsNull(2) ? QString() : s.AsString(2);
            secondInvoiceText = s.IsNull(3) ? QString() : s.AsString(3);
            result = true;
            // One row is enough, as the id names a single kind; ChooseRecipe's reader returns true
            // instead because it wants every row.
            return false;
        });
    return result;
}

// --- documents ------------------------------------------------------------------------

int TdmOtsijaLadu::FindLDokByNr(int documentNumber, const QString &typeCode, int *state)
{
    // A type from outside (a link) longer than any code finds nothing, as
    // the parameter cannot carry it.
    if (typeCode.size() > 250) {
        if (state) *state = 0;
        return 0;
    }
    // There is no transaction parameter, so the search sees what the base-data transaction sees.
    bindTo(quOtsiLDokID, Main->trBaasAndmed);
    ViewClosing closing { quOtsiLDokID };
    quOtsiLDokID.Close();
    quOtsiLDokID.ParamByName(QStringLiteral("DOK_NR")).setAsInteger(documentNumber);
    quOtsiLDokID.ParamByName(QStringLiteral("DOK_TYYP_KOOD")).setAsString(typeCode);
    quOtsiLDokID.Open();
    // When nothing is found, the state is 0 as well, so callers must test the returned head id and
    // not the state.
    int head = 0, found = 0;
    if (!quOtsiLDokID.IsEmpty()) {
        head = quOtsiLDokID.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->AsInteger();
        found = quOtsiLDokID.FieldByName(QStringLiteral("STATE"))->AsInteger();
    }
    if (state) *state = found;
    return head;
}

// With versions 30, 20 and 10, newest first, and skipWhenNewest set, head 30 returns 30 at once,
// while head 20 brings up the list standing on 20. States are not filtered, so the newest version
// counts whatever its state is.
int TdmOtsijaLadu::ShowLDokHistory(int headId, db::Transaction &transaction, bool skipWhenNewest)
{
    bindTo(quLDokAjalugu, transaction);
    ViewClosing closing { quLDokAjalugu };
    quLDokAjalugu.Close();
    quLDokAjalugu.ParamByName(QStringLiteral("L_DOK_HEAD_ID")).setAsInteger(headId);
    if (skipWhenNewest) {
        quLDokAjalugu.Open();
        if (!quLDokAjalugu.IsEmpty()
            && quLDokAjalugu.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->AsInteger() == headId)
            return headId;
    }
    // The query is already open when the check above did not return; otherwise this is its first
    // opening.
    if (!quLDokAjalugu.Active()) quLDokAjalugu.Open();
    quLDokAjalugu.FetchAll();
    const auto &show = registers::Require(registers::Links().LihtValikuList, "Laodokumendi ajalugu");
    const QString initial = QString::number(headId);
    QString code, name;
    if (!show(_(QStringLiteral("Laodokumendi ajalugu")), quLDokAjalugu, QStringLiteral("L_DOK_HEAD_ID"),
            QStringLiteral("L_DOK_HEAD_ID"), QStringLiteral("L_DOK_AJALUGU"), QString(), nullptr, &initial,
            code, name))
        return 0;
    // A code that is not a number gives 0, the same answer as a cancelled list.
    bool ok = false;
    const int chosen = code.trimmed().toInt(&ok);
    return ok ? chosen : 0;
}

// Only a program with a sales order kind gets the view with the order column. The chosen row is
// not used, as the list is just for looking at.
void TdmOtsijaLadu::ShowArtStock(const QString &articleCode, db::Transaction &transaction, int warehouseId)
{
    db::Query &stock = Ladu->DocDescs->StockDocDescs.HasSalesOrderKind ? quArtLaoJaagidTell : quArtLaoJaagid;
    bindTo(stock, transaction);
    ViewClosing closing { stock };
    stock.Close();
    stock.ParamByName(QStringLiteral("ART_ID")).setAsString(articleCode);
    // Warehouse 0 is a real key here, the group of rows without a warehouse, so only negative
    // numbers mean no preference. With a preference, all rows are loaded before the list is asked
    // to stand on one of them; without it, the query is handed over closed.
    if (warehouseId >= 0) {
        stock.Open();
        stock.FetchAll();
    }
    const auto &show = registers::Require(registers::Links().LihtValikuList, "Artikli laojäägid");
    const QString initial = QString::number(warehouseId);
    QString code, name;
    show(_(QStringLiteral("Artikli '")) + articleCode + _(QStringLiteral("' laojäägid")), stock,
        QStringLiteral("OMA_LADU_ID"), QStringLiteral("NIMI"), QStringLiteral("ARTIKLI_LAOJAAGID"), QString(),
        nullptr, warehouseId >= 0 ? &initial : nullptr, code, name);
}

void TdmOtsijaLadu::ShowArtPrices(const QString &articleCode, db::Transaction &transaction)
{
    // Must be stored before the query is opened, as its BeforeOpen handler takes the article from
    // here.
    m_pricesArticle = articleCode;
    bindTo(quArtHinnad, transaction);
    ViewClosing closing { quArtHinnad };
    quArtHinnad.Close();
    const auto &show = registers::Require(registers::Links().LihtValikuList, "Artikli hinnad");
    QString code, name;
    show(_(QStringLiteral("Artikli '")) + articleCode + _(QStringLiteral("' hinnad")), quArtHinnad, QString(),
        QStringLiteral("NIMI"), QStringLiteral("ARTIKLI_HINNAD"), QString(), nullptr, nullptr, code, name);
}

bool TdmOtsijaLadu::IsViitenumberUsed(const QString &reference)
{
    // The shared finder's own check comes first, and a hit there spares the warehouse query.
    if (TdmOtsija::IsViitenumberUsed(reference)) return true;
    bindTo(quViideOlemasLadu, Main->trBaasAndmed);
    ViewClosing closing { quViideOlemasLadu };
    quViideOlemasLadu.Close();
    quViideOlemasLadu.ParamByName(QStringLiteral("VIITENUMBER")).setAsString(reference);
    quViideOlemasLadu.Open();
    // Walks the three counts and stops at the first one above zero. The guard closes the query on
    // either way out.
    for (quViideOlemasLadu.First(); !quViideOlemasLadu.Eof(); quViideOlemasLadu.Next())
        if (quViideOlemasLadu.Fields(0)->AsInteger() > 0) return true;
    return false;
}

int TdmOtsijaLadu::ChooseProblemDoc(int mode, strDokID &kind)
{
    // Calling an empty std::function would only throw bad_function_call; this error names the list
    // that is not installed.
    if (!ProblemDocList) finders::RaiseChooserNotAvailable(QStringLiteral("Probleemsed dokumendid"));
    const QString key
        = ProblemDocList(mode, kind, registers::CompanyReadOnly(), Main->trBaasAndmed).trimmed();
    bool ok = false;
    const int head = key.toInt(&ok);
    // An empty key and a key that is not a number both give -1, unlike ShowLDokHistory, where no
    // choice is 0.
    return !key.isEmpty() && ok ? head : -1;
}

// Returns the document number and gives the head id through headId; both are 0 for row 0 or an
// unknown row. Row 0 stands for no row and is answered without a query.
int TdmOtsijaLadu::LDokRowHead(int rowId, db::Transaction &transaction, int &headId)
{
    headId = 0;
    if (rowId == 0) return 0;
    bindTo(quLDokReaPaiseInfo, transaction);
    ViewClosing closing { quLDokReaPaiseInfo };
    quLDokReaPaiseInfo.Close();
    quLDokReaPaiseInfo.ParamByName(QStringLiteral("L_DOK_READ_ID")).setAsInteger(rowId);
    quLDokReaPaiseInfo.Open();
    if (quLDokReaPaiseInfo.IsEmpty()) return 0;
    headId = quLDokReaPaiseInfo.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->AsInteger();
    // The value is read before the guard's destructor closes the query, so the return expression
    // may use the open row.
    return quLDokReaPaiseInfo.FieldByName(QStringLiteral("DOK_NR"))->AsInteger();
}

// Same as LDokRowHead, but it starts from the row number and also gives the row id. All outputs
// are zeroed first, so an early return leaves no old ids behind.
int TdmOtsijaLadu::LDokRowHeadByNum(int rowNumber, db::Transaction &transaction, int &rowId, int &headId)
{
    rowId = 0;
    headId = 0;
    if (rowNumber == 0) return 0;
    bindTo(quLDokReaNumPaiseInfo, transaction);
    ViewClosing closing { quLDokReaNumPaiseInfo };
    quLDokReaNumPaiseInfo.Close();
    quLDokReaNumPaiseInfo.ParamByName(QStringLiteral("L_DOK_REA_NUM")).setAsInteger(rowNumber);
    quLDokReaNumPaiseInfo.Open();
    if (quLDokReaNumPaiseInfo.IsEmpty()) return 0;
    headId = quLDokReaNumPaiseInfo.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->AsInteger();
    rowId = quLDokReaNumPaiseInfo.FieldByName(QStringLiteral("L_DOK_READ_ID"))->AsInteger();
    return quLDokReaNumPaiseInfo.FieldByName(QStringLiteral("DOK_NR"))->AsInteger();
}

int TdmOtsijaLadu::LDokReaNumOfRow(int rowId, db::Transaction &transaction)
{
    if (rowId == 0) return 0;
    return firstInteger(QStringLiteral("SELECT L_DOK_REA_NUM FROM L_DOK_READ WHERE L_DOK_READ_ID = :ID"),
        transaction, [&](db::SqlStatement &s) { s.ParamByName(QStringLiteral("ID")).setAsInteger(rowId); });
}

// The head id narrows the search to one document version, whereas LDokRowHeadByNum goes by the
// row's state instead.
int TdmOtsijaLadu::LDokRowIdOfNum(int rowNumber, db::Transaction &transaction, int headId)
{
    if (rowNumber == 0) return 0;
    return firstInteger(
        QStringLiteral(
            "SELECT L_DOK_READ_ID FROM L_DOK_READ WHERE L_DOK_REA_NUM = :NUM AND L_DOK_HEAD_ID=:HEAD"),
        transaction, [&](db::SqlStatement &s) {
            s.ParamByName(QStringLiteral("NUM")).setAsInteger(rowNumber);
            s.ParamByName(QStringLiteral("HEAD")).setAsInteger(headId);
        });
}

// The start date is inclusive: if list 7 replaces list 3 from the 10th, asking for list 3 gives no
// row on the 9th and 7 on the 10th. A list without a start date never matches. Only one step is
// taken, so a replacement that has itself been replaced is not followed further.
int TdmOtsijaLadu::ValidPriceList(int priceListId, db::Transaction &transaction, const QDate &date)
{
    return firstInteger(
        QStringLiteral(
            "SELECT ASENDUS_HK_ID FROM HK_PAIS WHERE HK_ID = :HK_ID AND ASENDUS_HK_ALATES<= :KUUP"),
        transaction, [&](db::SqlStatement &s) {
            s.ParamByName(QStringLiteral("HK_ID")).setAsInteger(priceListId);
            s.ParamByName(QStringLiteral("KUUP")).setAsDate(date);
        });
}

// --- recipes --------------------------------------------------------------------------

void TdmOtsijaLadu::ChooseRecipe(db::DataSet &rows, db::Transaction &transaction, const QString &initialCode)
{
    QString unit, name;
    // Offers recipe articles only, without a selection list, so a single code comes back; an empty
    // one means cancelled and leaves the rows untouched.
    const QString article = ChooseArticle(initialCode, &transaction, nullptr,
        _(QStringLiteral("Retsepti valik")), false, 0, true, &unit, &name, true);
    if (article.isEmpty()) return;

    // All components are read before the quantity is asked, so no statement stays open during the
    // dialog and a recipe without components fails before the user types anything. The optional
    // keeps a missing amount apart from an amount of 0.
    std::vector<std::pair<QString, std::optional<double>>> components;
    readRows(
        QStringLiteral("SELECT ART_ID_RETSEPT, KOGUS FROM ART_RETSEPT WHERE ART_ID = :ART_ID "
                       "ORDER BY ART_RETSEPT_ID"),
        &transaction,
        [&](db::SqlStatement &s) { s.ParamByName(QStringLiteral("ART_ID")).setAsString(article); },
        [&](db::SqlStatement &s) {
            components.emplace_back(
                s.AsString(0).trimmed(), s.IsNull(1) ? std::nullopt : std::optional<double>(s.AsFloat(1)));
            return true;
        });
    if (components.empty()) throw EAppError(_(QStringLiteral("Retsept kirjeldamata")));

    QString answer = QStringLiteral("1");
    if (!ui::InputQuery(
            article + QStringLiteral(": ") + name, _(QStringLiteral("Sisestage retsepti kogus")), answer))
        return;
    // Converted before the first Append, so a text that cannot be converted stops the work before
    // any row has been added.
    const double quantity = StrToFloatChecked(TdmLaduMainData::NormalizeDecimalText(answer));
    for (const auto &[component, perUnit] : components) {
        rows.Append();
        rows.FieldByName(QStringLiteral("ART_ID"))->setAsString(component);
        // The recipe's amounts are for a quantity of 1: with 2.5 entered, a component of 0.4 gets
        // 1.0. With quantity 0 or no amount in the recipe, the row is still added with its
        // article, but KOGUS is not set here.
        if (quantity != 0 && perUnit)
            rows.FieldByName(QStringLiteral("KOGUS"))->setAsFloat(quantity * *perUnit);
        // Each component is posted as its own row, so if one fails, those posted before it stay in
        // the dataset.
        rows.Post();
    }
}
