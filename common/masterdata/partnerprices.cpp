/*
 * Runs the special prices of a partner's articles, their delivery terms, the history of both, and
 * the partner's contract discounts, as datasets that follow the current partner. Build sets up the
 * SQL, keys and events and has to run before any of them is opened; the field handlers are
 * attached after each opening. While a row is edited the handlers keep it consistent: entering a
 * price clears the discount and recalculates the price with VAT, and entering a discount clears
 * the price. These handlers trigger one another, and their early returns on empty values are what
 * stops them from undoing the user's input. The delivery terms open and close along with the
 * prices they belong to.
 */
#include "common/masterdata/partnerprices.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/finance.h"
#include "common/masterdata/partners.h"
#include "common/masterdata/vatrates.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"

namespace
{

// Callers use the result without a null test, so each name asked for must be among the columns of
// the dataset's select.
db::Field *priceField(const db::DataSet &dataSet, const char *name)
{
    return dataSet.FieldByName(QLatin1String(name));
}

// The columns of a special price with the article's name, unit, active
// flag, VAT rate and price with VAT, as both the special prices and their
// history read them; T is the alias of the special-price table.
QString specialPriceColumns(const char *t)
{
    // The order of these 18 columns matters: the history query sorts by column number and appends
    // its own columns after them. A column added or moved here shifts those numbers. An article
    // without a VAT rate counts as 0 %, so HIND_KM then equals HIND.
    return QStringLiteral(
        "%1.PA_AR_ER_ID, %1.PART_ID, %1.ART_ID, A.NIMI as ART_NIMI, %1.VAL_KOOD, %1.HIND,\n"
        "  cast(%1.HIND * (1 + coalesce(AKM.KM_MAAR, 0) / 100) as numeric(18,4)) as HIND_KM,\n"
        "  %1.FIX_HIND, %1.SOODUSTUS, %1.KEHTIV_ALATES, %1.KEHTIV_KUNI, %1.MAX_MAKSE_PAEVI,\n"
        "  %1.MIN_KOGUS, A.YHIK, %1.MADE, %1.MADE_BY, AKM.KM_ID, A.ON_AKTIIVNE")
        .arg(QLatin1String(t));
}

QString specialPriceJoins(const char *t)
{
    // The procedure takes the article as an argument, so there is nothing left to join on; "on 1 =
    // 1" with a left join keeps the price row even when no rate comes back. CURRENT_DATE means
    // that history rows too show the price with today's rate. Each query using this needs a value
    // for :VAIKIMISI_RIIK.
    return QStringLiteral(
        "left join ARTIKKEL A on A.ART_ID = %1.ART_ID\n"
        "left join GET_ART_KM_MAAR(%1.ART_ID, :VAIKIMISI_RIIK, CURRENT_DATE) AKM on 1 = 1\n")
        .arg(QLatin1String(t));
}

} // namespace

// --- special prices -----------------------------------------------------------------------

double TSpecialPricesModule::vatFactor(const db::DataSet &dataSet)
{
    // The factor between a price without and with VAT: a rate of 22 % gives 1.22. An empty or zero
    // KM_ID gives 1, so both prices are then equal.
    const int vatRateId = priceField(dataSet, "KM_ID")->AsInteger();
    if (vatRateId < 1) return 1;
    return 1 + dm->Vat->GetVatRatePercent(vatRateId) / 100;
}

// Finds the VAT rate of an article in a country on a date. The result 0 stands for no article or
// no rate, which vatFactor treats as no VAT.
int TSpecialPricesModule::GetArticleVatRateId(
    const QString &articleId, const QString &country, const QDate &date)
{
    if (articleId.trimmed().isEmpty()) return 0;
    // The statement follows the price dataset's transaction, set anew on each call, and the
    // transaction must be running before the statement is prepared or executed. Preparation is
    // done once and reused.
    sqlArtKmMaar.setTransaction(quPartnEriHinnad.transaction());
    sqlArtKmMaar.transaction()->ensureStarted();
    if (!sqlArtKmMaar.Prepared()) sqlArtKmMaar.Prepare();
    sqlArtKmMaar.ParamByName(QStringLiteral("ART_ID")).setAsString(articleId.trimmed());
    sqlArtKmMaar.ParamByName(QStringLiteral("RIIGI_KOOD")).setAsString(country.trimmed());
    sqlArtKmMaar.ParamByName(QStringLiteral("KUUP")).setAsDate(date);
    sqlArtKmMaar.ExecQuery();
    const int vatRateId = sqlArtKmMaar.Eof() ? 0 : sqlArtKmMaar.AsInteger(0);
    sqlArtKmMaar.Close();
    return vatRateId;
}

void TSpecialPricesModule::quPartnEriHinnadNewRecord(db::DataSet &dataSet)
{
    // A new row starts as a fixed price; quPartnEriHinnadBeforePost takes the mark away again if
    // no price was entered.
    priceField(dataSet, "FIX_HIND")->setAsInteger(1);
}

// Runs on a change of HIND and also of KM_ID, so it fetches its fields by name and uses the
// argument only to reach the dataset.
void TSpecialPricesModule::quPartnEriHinnadHINDChange(db::Field &field)
{
    db::DataSet &ds = *field.dataSet();
    db::Field *price = priceField(ds, "HIND");
    db::Field *priceWithVat = priceField(ds, "HIND_KM");
    // The return here protects a discount: entering one clears HIND, which calls this handler
    // again, and going on would clear the discount just typed. It also lets the article of a
    // discount row change without losing the discount.
    if (price->IsNull()) {
        priceWithVat->Clear();
        return;
    }
    priceWithVat->setAsFloat(price->AsFloat() * vatFactor(ds));
    db::Field *currency = priceField(ds, "VAL_KOOD");
    // An empty currency becomes the base currency of the day the price starts to apply, or of
    // today when no start date is given. A currency already chosen is kept.
    if (currency->AsString().trimmed().isEmpty()) {
        const QDate from = priceField(ds, "KEHTIV_ALATES")->AsDate();
        currency->setAsString(dm->Main->GetBaseCurrency(from.isValid() ? from : QDate::currentDate()));
    }
    db::Field *discount = priceField(ds, "SOODUSTUS");
    // Clearing calls the discount's own handler, which returns at once on an empty value and so
    // does not clear the price in turn.
    if (!discount->IsNull()) discount->Clear();
    db::Field *fixed = priceField(ds, "FIX_HIND");
    // Only an empty mark is set, so a 0 chosen by the user survives a change of price.
    if (fixed->IsNull()) fixed->setAsInteger(1);
}

// The typed price with VAT is not stored as such but converted to HIND, whose change handler then
// writes HIND_KM. With a rate of 22 %, typing 12.2 stores 10 and shows 12.2 again.
void TSpecialPricesModule::quPartnEriHinnadHIND_KMSetText(db::Field &field, const QString &text)
{
    db::DataSet &ds = *field.dataSet();
    db::Field *price = priceField(ds, "HIND");
    if (text.trimmed().isEmpty()) {
        // Clearing HIND is enough, as its change handler empties HIND_KM as well.
        price->Clear();
        return;
    }
    // The text goes through EvalNumericText because this handler takes the place of the numeric
    // input handler the other number fields have.
    price->setAsFloat(dm->EvalNumericText(text) / vatFactor(ds));
}

void TSpecialPricesModule::quPartnEriHinnadSOODUSTUSChange(db::Field &field)
{
    // An emptied discount must leave the price alone: quPartnEriHinnadHINDChange clears the
    // discount precisely because a price was entered.
    if (field.IsNull()) return;
    db::DataSet &ds = *field.dataSet();
    db::Field *price = priceField(ds, "HIND");
    // Clearing the price also empties HIND_KM through the change handler of HIND.
    if (!price->IsNull()) price->Clear();
    db::Field *fixed = priceField(ds, "FIX_HIND");
    if (!fixed->IsNull()) fixed->Clear();
}

// A new article may have another VAT rate. Writing KM_ID triggers quPartnEriHinnadHINDChange, so
// HIND stays as entered and HIND_KM is recalculated.
void TSpecialPricesModule::quPartnEriHinnadART_IDChange(db::Field &field)
{
    db::DataSet &ds = *field.dataSet();
    const int vatRateId
        = GetArticleVatRateId(field.AsString(), dm->Main->GetCompanyCountryCode(), QDate::currentDate());
    db::Field *vatRate = priceField(ds, "KM_ID");
    // Written only when different, which avoids a needless recalculation. An empty KM_ID reads as
    // 0, so an article without a rate leaves it empty.
    if (vatRate->AsInteger() != vatRateId) vatRate->setAsInteger(vatRateId);
}

void TSpecialPricesModule::quPartnEriHinnadBeforePost(db::DataSet &dataSet)
{
    db::Field *price = priceField(dataSet, "HIND");
    // The exception stops the post. Although entering a price fills in a currency, the user can
    // empty it afterwards, so it is tested again here; a currency of blanks counts as missing.
    if (!price->IsNull() && priceField(dataSet, "VAL_KOOD")->AsString().trimmed().isEmpty())
        throw EAppError(_(QStringLiteral("Konkreetse erihinna korral tuleb määrata ka valuuta!")));
    db::Field *fixed = priceField(dataSet, "FIX_HIND");
    // FIX_HIND has a meaning only beside a price: a discount row is stored with NULL, a price row
    // with 1 unless the user chose otherwise.
    if (price->IsNull())
        fixed->Clear();
    else if (fixed->IsNull())
        fixed->setAsInteger(1);
    // MADE is not among the columns the update SQL writes, so this empties just the value held in
    // the dataset; RefreshSQL selects it from the table again.
    priceField(dataSet, "MADE")->Clear();
}

// Dresses the fields and attaches their handlers, then opens the delivery terms. The fields belong
// to the opened dataset, so this is done after each opening.
void TSpecialPricesModule::quPartnEriHinnadAfterOpen(db::DataSet &dataSet)
{
    const auto numeric = [this](db::Field &f, const QString &t) { dm->OnNumericFieldSetText(f, t); };
    const auto date = [this](db::Field &f, const QString &t) { dm->OnDateFieldSetText(f, t); };

    db::HideFields(dataSet, { "PA_AR_ER_ID", "PART_ID", "KM_ID" });
    // The partner's id is hidden from the user, yet a row cannot do without it.
    priceField(dataSet, "PART_ID")->Required = true;
    db::Field *article = priceField(dataSet, "ART_ID");
    article->Required = true;
    article->DisplayLabel = QStringLiteral("ArtKood");
    article->OnSetText = [this](db::Field &f, const QString &t) { dm->OnSetInputTextCheck(f, t); };
    article->OnChange = [this](db::Field &f) { quPartnEriHinnadART_IDChange(f); };
    db::SetDisplayLabels(
        dataSet, { { "ART_NIMI", QStringLiteral("ArtikliNimi") }, { "VAL_KOOD", QStringLiteral("Val") } });

    db::Field *price = priceField(dataSet, "HIND");
    price->DisplayLabel = QStringLiteral("Hind");
    price->DisplayFormat = QStringLiteral("#,##0.0000");
    price->OnSetText = numeric;
    price->OnChange = [this](db::Field &f) { quPartnEriHinnadHINDChange(f); };
    // The rate shares the price's handler, since either one changes the price with VAT. This is
    // how a new article reaches HIND_KM.
    priceField(dataSet, "KM_ID")->OnChange = [this](db::Field &f) { quPartnEriHinnadHINDChange(f); };

    db::Field *priceWithVat = priceField(dataSet, "HIND_KM");
    priceWithVat->DisplayLabel = QStringLiteral("Hind KM-ga");
    priceWithVat->DisplayFormat = QStringLiteral("#,##0.0000");
    // HIND_KM has an input handler but no change handler, so the value that
    // quPartnEriHinnadHINDChange writes into it does not start another round.
    priceWithVat->OnSetText
        = [this](db::Field &f, const QString &t) { quPartnEriHinnadHIND_KMSetText(f, t); };

    db::Field *discount = priceField(dataSet, "SOODUSTUS");
    discount->DisplayLabel = QStringLiteral("Soodustus %");
    discount->OnSetText = numeric;
    discount->OnChange = &TSpecialPricesModule::quPartnEriHinnadSOODUSTUSChange;

    db::SetDisplayLabels(dataSet, { { "FIX_HIND", QStringLiteral("FiksHind") } });
    TFieldHandlers::BindJahEiField(dataSet, QStringLiteral("FIX_HIND"), false);
    db::SetDisplayLabels(dataSet, { { "ON_AKTIIVNE", QStringLiteral("ArtikkelAktiivne") } });
    TFieldHandlers::BindJahEiField(dataSet, QStringLiteral("ON_AKTIIVNE"), false);
    priceField(dataSet, "MIN_KOGUS")->OnSetText = numeric;
    priceField(dataSet, "KEHTIV_ALATES")->OnSetText = date;
    priceField(dataSet, "KEHTIV_KUNI")->OnSetText = date;
    priceField(dataSet, "PART_NIMI")->ReadOnly = true;

    // The terms are a detail of this dataset and take their PA_AR_ER_ID from its current row, so
    // they are opened after it.
    if (!quPartnEriHTarneTing.Active()) quPartnEriHTarneTing.Open();
}

void TSpecialPricesModule::quPartnEriHinnadAfterClose(db::DataSet &)
{
    if (quPartnEriHTarneTing.Active()) quPartnEriHTarneTing.Close();
}

void TSpecialPricesModule::quPartnEriHTarneTingBeforePost(db::DataSet &dataSet)
{
    // As with the prices, MADE is not written by the update SQL; the table's own value is selected
    // by RefreshSQL.
    priceField(dataSet, "MADE")->Clear();
}

// --- history ------------------------------------------------------------------------------

void TSpecialPricesModule::quPartnEriHinnadAjaluguBeforeOpen(db::DataSet &)
{
    // Both halves of the history query look up VAT rates by this country, so it has to be set
    // before the query runs.
    quPartnEriHinnadAjalugu.ParamByName(QStringLiteral("VAIKIMISI_RIIK"))
        .setAsString(dm->Main->GetCompanyCountryCode());
}

void TSpecialPricesModule::quPartnEriHinnadAjaluguAfterOpen(db::DataSet &dataSet)
{
    db::SetDisplayLabels(dataSet,
        { { "ART_NIMI", QStringLiteral("ArtikliNimi") }, { "HIND_KM", QStringLiteral("Hind KM-ga") } });
    TFieldHandlers::BindJahEiField(dataSet, QStringLiteral("FIX_HIND"), false);
    TFieldHandlers::BindJahEiField(dataSet, QStringLiteral("KEHTIV"), false);
    if (!quPartnEriHTarneTingAjal.Active()) quPartnEriHTarneTingAjal.Open();
}

// The detail is closed while its master is still open, so it does not outlive the history row it
// belongs to.
void TSpecialPricesModule::quPartnEriHinnadAjaluguBeforeClose(db::DataSet &)
{
    if (quPartnEriHTarneTingAjal.Active()) quPartnEriHTarneTingAjal.Close();
}

// --- contract discounts ---------------------------------------------------------------------

void TSpecialPricesModule::quPartLepSoodustAfterPost(db::DataSet &dataSet)
{
    // Reads the partner's row again after a discount was stored or deleted. Without an open master
    // there is nothing to refresh.
    db::DataSet *partner = dataSet.master();
    if (partner && partner->Active()) partner->Refresh();
}

// --- the datasets -----------------------------------------------------------------------------

void TSpecialPricesModule::Build()
{
    // The partner dataset is master of the prices, the history and the discounts, so the partners'
    // area must exist before Build is called.
    db::DataSet *partner = &dm->Partners->quPartner;
    sqlArtKmMaar.setSQL(QStringLiteral("select KM_ID from GET_ART_KM_MAAR(:ART_ID, :RIIGI_KOOD, :KUUP)"));
    // Hooked to insert, edit and delete of each editable detail, so that a pending change of the
    // master row is posted first and a new detail row has a stored master to refer to.
    const auto postMaster = &TdmLaduMainData::PostMasterBeforeDetailChange;

    // Special prices.
    const QString priceSelect = QStringLiteral("select ") + specialPriceColumns("E")
        + QStringLiteral(", P.NIMI as PART_NIMI\n"
                         "from PART_ART_ERIHIND E\n"
                         "left join PARTNER P on P.PART_ID = E.PART_ID\n")
        + specialPriceJoins("E");
    quPartnEriHinnad.Name = QStringLiteral("quPartnEriHinnad");
    quPartnEriHinnad.setSQL(priceSelect + QStringLiteral("where E.PART_ID = :PART_ID\norder by E.ART_ID"));
    // Just the table's own columns are listed. The article's and partner's names, HIND_KM and
    // KM_ID come from joins or calculation and are not written back.
    quPartnEriHinnad.Update = db::TableUpdateSql(QStringLiteral("PART_ART_ERIHIND"),
        QString::fromLatin1("ART_ID,HIND,SOODUSTUS,KEHTIV_ALATES,KEHTIV_KUNI,MAX_MAKSE_PAEVI,MIN_KOGUS,"
                            "PA_AR_ER_ID,PART_ID,VAL_KOOD,FIX_HIND")
            .split(QLatin1Char(',')),
        { QStringLiteral("PA_AR_ER_ID") });
    // Built from the same select as the list, so a refreshed row gets the same columns, joined and
    // calculated ones included.
    quPartnEriHinnad.Update.RefreshSQL = priceSelect + QStringLiteral("where E.PA_AR_ER_ID = :PA_AR_ER_ID");
    quPartnEriHinnad.setMaster(partner);
    quPartnEriHinnad.OnNewRecord = &TSpecialPricesModule::quPartnEriHinnadNewRecord;
    quPartnEriHinnad.BeforeInsert = postMaster;
    quPartnEriHinnad.BeforeEdit = postMaster;
    quPartnEriHinnad.BeforeDelete = postMaster;
    quPartnEriHinnad.BeforePost = [this](db::DataSet &ds) { quPartnEriHinnadBeforePost(ds); };
    finance::KeyFromGenerator(
        quPartnEriHinnad, QStringLiteral("PA_AR_ER_ID"), QStringLiteral("GEN_PART_ART_ERIHIND_ID"));
    quPartnEriHinnad.AfterOpen = [this](db::DataSet &ds) { quPartnEriHinnadAfterOpen(ds); };
    quPartnEriHinnad.AfterClose = [this](db::DataSet &ds) { quPartnEriHinnadAfterClose(ds); };

    // Their delivery terms. A changed pair is stored too (the database keeps
    // the former one in the history), rather than the edit being lost.
    const QString termSelect = QStringLiteral("select TT.PA_AR_ER_ID, TT.TARNE_T_ID, T.NIMI as TARNE_T_NIMI, "
                                              "TT.MADE, TT.MADE_BY\n"
                                              "from PART_ART_ERIH_TARNE_T TT\n"
                                              "left join TARNE_T T on T.TARNE_T_ID = TT.TARNE_T_ID\n");
    quPartnEriHTarneTing.Name = QStringLiteral("quPartnEriHTarneTing");
    quPartnEriHTarneTing.setSQL(
        termSelect + QStringLiteral("where TT.PA_AR_ER_ID = :PA_AR_ER_ID\norder by T.NIMI"));
    quPartnEriHTarneTing.Update = db::TableUpdateSql(QStringLiteral("PART_ART_ERIH_TARNE_T"),
        { QStringLiteral("PA_AR_ER_ID"), QStringLiteral("TARNE_T_ID") },
        { QStringLiteral("PA_AR_ER_ID"), QStringLiteral("TARNE_T_ID") });
    quPartnEriHTarneTing.Update.RefreshSQL
        = termSelect + QStringLiteral("where TT.PA_AR_ER_ID = :PA_AR_ER_ID and TT.TARNE_T_ID = :TARNE_T_ID");
    // This makes a chain of partner, price and term. Adding a term first posts the price row, and
    // so runs its checks: a price without a currency prevents the term from being added.
    quPartnEriHTarneTing.setMaster(&quPartnEriHinnad);
    quPartnEriHTarneTing.BeforeInsert = postMaster;
    quPartnEriHTarneTing.BeforeEdit = postMaster;
    quPartnEriHTarneTing.BeforeDelete = postMaster;
    quPartnEriHTarneTing.BeforePost = &TSpecialPricesModule::quPartnEriHTarneTingBeforePost;
    quPartnEriHTarneTing.AfterOpen = [this](db::DataSet &ds) {
        db::Field *term = priceField(ds, "TARNE_T_ID");
        // The id must be filled in although it is hidden; the user sees the term's name from the
        // join instead.
        term->Required = true;
        term->Visible = false;
        term->OnSetText = [this](db::Field &f, const QString &t) { dm->OnSetInputTextCheck(f, t); };
        priceField(ds, "PA_AR_ER_ID")->Visible = false;
        db::SetDisplayLabels(ds,
            { { "TARNE_T_NIMI", QStringLiteral("TarneTingimus") }, { "MADE", QStringLiteral("Lisatud") },
                { "MADE_BY", QStringLiteral("Kasutaja") } });
    };

    // History: the rows the database keeps, then the rows in force.
    quPartnEriHinnadAjalugu.Name = QStringLiteral("quPartnEriHinnadAjalugu");
    // The columns after the 18 shared ones are 19 DELETED, 20 DELETED_BY, 21 LAST_CHANGE and 22
    // KEHTIV, so the rows sort by article, then by last change, and on a tie the former row (0)
    // comes before the one in force (1). The casts give the empty columns of the second half the
    // types of the first. LAST_CHANGE is the deletion time, or MADE when there is none.
    quPartnEriHinnadAjalugu.setSQL(QStringLiteral("select ") + specialPriceColumns("H")
        + QStringLiteral(", H.DELETED, H.DELETED_BY,\n"
                         "  coalesce(H.DELETED, H.MADE) as LAST_CHANGE, 0 as KEHTIV\n"
                         "from PART_ART_ERIHIND_HIST H\n")
        + specialPriceJoins("H")
        + QStringLiteral("where H.PART_ID = :PART_ID\n"
                         "union all\n"
                         "select ")
        + specialPriceColumns("E")
        + QStringLiteral(", cast(null as timestamp) as DELETED, cast(null as varchar(30)) as DELETED_BY,\n"
                         "  E.MADE as LAST_CHANGE, 1 as KEHTIV\n"
                         "from PART_ART_ERIHIND E\n")
        + specialPriceJoins("E")
        + QStringLiteral("where E.PART_ID = :PART_ID\n"
                         "order by 3, 21, 22"));
    quPartnEriHinnadAjalugu.ReadOnly = true;
    quPartnEriHinnadAjalugu.setMaster(partner);
    quPartnEriHinnadAjalugu.BeforeOpen = [this](db::DataSet &ds) { quPartnEriHinnadAjaluguBeforeOpen(ds); };
    quPartnEriHinnadAjalugu.AfterOpen = [this](db::DataSet &ds) { quPartnEriHinnadAjaluguAfterOpen(ds); };
    quPartnEriHinnadAjalugu.BeforeClose = [this](db::DataSet &ds) { quPartnEriHinnadAjaluguBeforeClose(ds); };

    quPartnEriHTarneTingAjal.Name = QStringLiteral("quPartnEriHTarneTingAjal");
    // Both halves are searched by the same id, so terms in force and former terms of a price
    // appear together whichever kind of history row is current. Sorting by column 4, then 3, means
    // by MADE and then by the term's name.
    quPartnEriHTarneTingAjal.setSQL(QStringLiteral(
        "select TT.PA_AR_ER_ID, TT.TARNE_T_ID, T.NIMI as TARNE_T_NIMI, TT.MADE, TT.MADE_BY,\n"
        "  cast(null as timestamp) as DELETED, cast(null as varchar(30)) as DELETED_BY,\n"
        "  TT.MADE as LAST_CHANGE, 1 as KEHTIV\n"
        "from PART_ART_ERIH_TARNE_T TT\n"
        "left join TARNE_T T on T.TARNE_T_ID = TT.TARNE_T_ID\n"
        "where TT.PA_AR_ER_ID = :PA_AR_ER_ID\n"
        "union all\n"
        "select TH.PA_AR_ER_ID, TH.TARNE_T_ID, T.NIMI, TH.MADE, TH.MADE_BY, TH.DELETED, TH.DELETED_BY,\n"
        "  coalesce(TH.DELETED, TH.MADE), 0\n"
        "from PART_ART_ERIH_TARNE_T_HIST TH\n"
        "left join TARNE_T T on T.TARNE_T_ID = TH.TARNE_T_ID\n"
        "where TH.PA_AR_ER_ID = :PA_AR_ER_ID\n"
        "order by 4, 3"));
    quPartnEriHTarneTingAjal.ReadOnly = true;
    // The master is the history and not the editable prices, so moving through one list does not
    // shift the terms shown for the other.
    quPartnEriHTarneTingAjal.setMaster(&quPartnEriHinnadAjalugu);
    quPartnEriHTarneTingAjal.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "TARNE_T_NIMI", QStringLiteral("TarneTingimus") }, { "MADE", QStringLiteral("Lisatud") },
                { "MADE_BY", QStringLiteral("Kasutaja") } });
    };

    // Contract discounts.
    const QString discountSelect
        = QStringLiteral("select S.PART_LEP_SOODUST_ID, S.PART_ID, S.LEPING_ID, L.NIMI as LEPING_NIMI, "
                         "S.SOODUSTUS, S.KEHTIV_ALATES, S.KEHTIV_KUNI\n"
                         "from PART_LEP_SOODUST S\n"
                         "left join LEPING L on L.LEPING_ID = S.LEPING_ID\n");
    quPartLepSoodust.Name = QStringLiteral("quPartLepSoodust");
    // Discounts starting on the same day are ordered by their id, which keeps the list stable.
    quPartLepSoodust.setSQL(discountSelect
        + QStringLiteral("where S.PART_ID = :PART_ID\norder by S.KEHTIV_ALATES, S.PART_LEP_SOODUST_ID"));
    // LEPING_NIMI is left out of the written columns, since it comes from the joined contract.
    quPartLepSoodust.Update = db::TableUpdateSql(QStringLiteral("PART_LEP_SOODUST"),
        QString::fromLatin1("PART_LEP_SOODUST_ID,PART_ID,LEPING_ID,SOODUSTUS,KEHTIV_ALATES,KEHTIV_KUNI")
            .split(QLatin1Char(',')),
        { QStringLiteral("PART_LEP_SOODUST_ID") });
    quPartLepSoodust.Update.RefreshSQL
        = discountSelect + QStringLiteral("where S.PART_LEP_SOODUST_ID = :PART_LEP_SOODUST_ID");
    quPartLepSoodust.setMaster(partner);
    quPartLepSoodust.BeforeInsert = postMaster;
    quPartLepSoodust.BeforeEdit = postMaster;
    quPartLepSoodust.BeforeDelete = postMaster;
    finance::KeyFromGenerator(
        quPartLepSoodust, QStringLiteral("PART_LEP_SOODUST_ID"), QStringLiteral("GEN_PART_LEP_SOODUST_ID"));
    // Storing and deleting share one handler, because either one changes the discounts of the
    // partner whose row is refreshed.
    quPartLepSoodust.AfterPost = &TSpecialPricesModule::quPartLepSoodustAfterPost;
    quPartLepSoodust.AfterDelete = &TSpecialPricesModule::quPartLepSoodustAfterPost;
    quPartLepSoodust.AfterOpen = [this](db::DataSet &ds) {
        db::HideFields(ds, { "PART_LEP_SOODUST_ID", "PART_ID" });
        priceField(ds, "PART_ID")->Required = true;
        db::Field *contract = priceField(ds, "LEPING_ID");
        contract->DisplayLabel = QStringLiteral("LepingID");
        contract->OnSetText = [this](db::Field &f, const QString &t) { dm->OnSetInputTextCheck(f, t); };
        db::Field *discount = priceField(ds, "SOODUSTUS");
        discount->DisplayLabel = QStringLiteral("Soodustus %");
        // Shows at least two and at most four decimals: 5 appears as 5.00 and 2.125 as 2.125.
        discount->DisplayFormat = QStringLiteral("#,##0.00##");
        discount->OnSetText = [this](db::Field &f, const QString &t) { dm->OnNumericFieldSetText(f, t); };
        const auto date = [this](db::Field &f, const QString &t) { dm->OnDateFieldSetText(f, t); };
        priceField(ds, "KEHTIV_ALATES")->OnSetText = date;
        priceField(ds, "KEHTIV_KUNI")->OnSetText = date;
    };
}
