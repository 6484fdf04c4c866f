/*
 * Maintains delivery and payment terms in two editable registers and answers the questions that
 * documents ask about a term by its id. Build has to run first, since it gives the datasets their
 * SQL and handlers. After that the two kinds of term take different paths: delivery reads position
 * the shared lookup quluTarneTingimus on the term and read its current row, while payment reads
 * search the records in PaymentTerms and find nothing until LoadPaymentTerms has run. Posting or
 * deleting a register row brings both paths up to date through the AfterPost handlers.
 */
#include "common/masterdata/terms.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/tradelookups.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/rtl/scopeguard.h"

namespace
{

// A field of the open dataset, or null when it has no such column.
db::Field *termField(db::DataSet &dataSet, const char *name)
{
    // The AfterOpen handlers in Build use the result without a null check, so each name they pass
    // has to be a column of that dataset's select.
    return dataSet.FindField(QLatin1String(name));
}

// The columns of TARNE_T that the register may write. ART_NIMI is left out because it comes from
// the joined ARTIKKEL. Build spells out the select separately, so a new column has to be added in
// both places.
const char *const deliveryTermColumns
    = "TARNE_T_ID,NIMI,NIMI_2,VEDAJA_VAJALIK,KASUTA_VAIKIMISI,INCOTERM_KOOD,"
      "INCOTERM_KOHT,TRANSP_LIIK_ID,MTAMVV,KSEOM,KPKKMS,KAUGMYYK,ART_ID";
// Used twice: as the columns the payment register writes to MAKSE_T and as the select list of
// quMakseTingimusList. Removing a name that LoadFromRow reads would therefore break the filling of
// the cache as well as the register. PANGA_NIMI is absent because it belongs to PANGAD.
const char *const paymentTermColumns
    = "MAKSE_T_ID,NIMI,AEG,ALE_ETTE,VIIVIS,ETTEMAKSU_PROTSENT,TRYKI_DOKUMENDIL,"
      "TRYKI_DOKUMENDIL_2,KASUTA_VAIKIMISI,MAKSE_VIIS,PANK_ID";

} // namespace

// --- the payment-term record --------------------------------------------------------

void TMakTInfo::LoadFromRow(const db::DataSet &ds)
{
    // Columns are found by name, so their order in the select does not matter.
    const auto field = [&ds](const char *name) { return ds.FieldByName(QLatin1String(name)); };
    MakseTId = field("MAKSE_T_ID")->AsInteger();
    Nimi = field("NIMI")->AsString().trimmed();
    Aeg = field("AEG")->AsInteger();
    Viivis = field("VIIVIS")->AsFloat();
    AleEtte = field("ALE_ETTE")->AsFloat();
    TrykiDokumendil = field("TRYKI_DOKUMENDIL")->AsString().trimmed();
    KasutaVaikimisi = field("KASUTA_VAIKIMISI")->AsInteger();
    EttemaksuProtsent = field("ETTEMAKSU_PROTSENT")->AsFloat();
    MakseViis = field("MAKSE_VIIS")->AsInteger();
    PankId = field("PANK_ID")->AsInteger();
}

// --- the payment-term cache -----------------------------------------------------------

void TTermsModule::LoadPaymentTerms(db::DataSet *storedBy)
{
    PaymentTerms->Clear();
    // The flag goes up again only after the last row is stored. If the read throws, it stays down,
    // and quMakseTAfterPost then leaves the cache alone until LoadPaymentTerms is called again and
    // succeeds.
    m_paymentTermsLoaded = false;
    // A row that is posted but not yet committed can be read only in the transaction that wrote
    // it. After a save in the register the list therefore has to be read there, or the cache would
    // be rebuilt with the former values.
    quMakseTingimusList.setTransaction(&dm->LookupTransaction(storedBy));
    const bool wasOpen = quMakseTingimusList.Active();
    if (wasOpen)
        quMakseTingimusList.Refresh();
    else
        quMakseTingimusList.Open();
    // The guard also runs when a row fails to load. A list that was already open stays open,
    // because someone else may be using it; its current row has still been moved to the end by the
    // loop.
    const auto close = rtl::onScopeExit([this, wasOpen] {
        if (!wasOpen) quMakseTingimusList.Close();
    });
    for (quMakseTingimusList.First(); !quMakseTingimusList.Eof(); quMakseTingimusList.Next()) {
        auto term = std::make_unique<TMakTInfo>();
        term->LoadFromRow(quMakseTingimusList);
        PaymentTerms->Insert(term.release(), -1);
    }
    m_paymentTermsLoaded = true;
}

int TTermsModule::GetPaymentTermDueDays(int paymentTermId)
{
    // An unknown id gives 0, the same answer as a term with no payment days, so a caller that must
    // tell them apart has to check the id itself. The same answer comes for every id while the
    // cache is not loaded.
    const TMakTInfo *term = PaymentTerms->FindObject(paymentTermId);
    return term ? term->Aeg : 0;
}

double TTermsModule::GetPaymentTermPrepaymentPercent(int paymentTermId)
{
    const TMakTInfo *term = PaymentTerms->FindObject(paymentTermId);
    return term ? term->EttemaksuProtsent : 0;
}

int TTermsModule::GetPaymentTermMethod(int paymentTermId)
{
    const TMakTInfo *term = PaymentTerms->FindObject(paymentTermId);
    // The fallback is -1 and not 0 as in the neighbouring reads, because 0 is a real method here
    // ("Muud").
    return term ? term->MakseViis : -1;
}

int TTermsModule::GetPaymentTermBank(int paymentTermId)
{
    const TMakTInfo *term = PaymentTerms->FindObject(paymentTermId);
    return term ? term->PankId : 0;
}

int TTermsModule::GetDefaultPaymentTerm()
{
    // First and Next move a position kept in the list itself, so nothing called inside this loop
    // may walk the same list. Only the exact value 1 marks a default; with two marked terms the
    // one that comes first in the list wins.
    for (const TMakTInfo *term = PaymentTerms->First(); term; term = PaymentTerms->Next())
        if (term->KasutaVaikimisi == 1) return term->MakseTId;
    return 0;
}

// --- delivery-term reads ----------------------------------------------------------------

bool TTermsModule::FindDeliveryTerm(int deliveryTermId)
{
    if (deliveryTermId == 0) return false;
    // A document may ask before any window opened the lookup; a closed one
    // would answer "not found" for every term.
    if (!quluTarneTingimus.Active()) quluTarneTingimus.Open();
    // Documents often ask several things about one term in a row. When the lookup already stands
    // on it, the search is skipped: after GetDeliveryTermMTAMVV(5), GetDeliveryTermKSEOM(5) reads
    // the same row at once. The emptiness check comes first because an empty lookup has no row to
    // compare.
    if (!quluTarneTingimus.IsEmpty()
        && quluTarneTingimus.FieldByName(QStringLiteral("TARNE_T_ID"))->AsInteger() == deliveryTermId)
        return true;
    return quluTarneTingimus.Locate(QStringLiteral("TARNE_T_ID"), deliveryTermId);
}

QString TTermsModule::deliveryTermText(int deliveryTermId, const char *column)
{
    if (!FindDeliveryTerm(deliveryTermId)) return QString();
    // FindDeliveryTerm has left the lookup on the term, so its current row holds the answer. The
    // column has to be in the select of quluTarneTingimus.
    return quluTarneTingimus.FieldByName(QLatin1String(column))->AsString().trimmed();
}

bool TTermsModule::deliveryTermFlag(int deliveryTermId, const char *column)
{
    if (!FindDeliveryTerm(deliveryTermId)) return false;
    // An empty flag reads as 0 and so counts as not set, which a caller cannot tell from a term
    // that was not found.
    return quluTarneTingimus.FieldByName(QLatin1String(column))->AsInteger() > 0;
}

QString TTermsModule::GetDeliveryTermIncoterm(int deliveryTermId)
{
    return deliveryTermText(deliveryTermId, "INCOTERM_KOOD");
}

QString TTermsModule::GetDeliveryTermIncotermPlace(int deliveryTermId)
{
    return deliveryTermText(deliveryTermId, "INCOTERM_KOHT");
}

QString TTermsModule::GetDeliveryTermTransportKind(int deliveryTermId)
{
    // An empty transport kind stays empty rather than reading as "0".
    if (!FindDeliveryTerm(deliveryTermId)) return QString();
    const db::Field *kind = quluTarneTingimus.FieldByName(QStringLiteral("TRANSP_LIIK_ID"));
    return kind->IsNull() ? QString() : QString::number(kind->AsInteger());
}

bool TTermsModule::GetDeliveryTermMTAMVV(int deliveryTermId)
{
    return deliveryTermFlag(deliveryTermId, "MTAMVV");
}

bool TTermsModule::GetDeliveryTermKSEOM(int deliveryTermId)
{
    return deliveryTermFlag(deliveryTermId, "KSEOM");
}

bool TTermsModule::GetDeliveryTermKPKKMS(int deliveryTermId)
{
    return deliveryTermFlag(deliveryTermId, "KPKKMS");
}

bool TTermsModule::GetDeliveryTermKAUGMYYK(int deliveryTermId)
{
    return deliveryTermFlag(deliveryTermId, "KAUGMYYK");
}

// --- handlers --------------------------------------------------------------------------

void TTermsModule::quTarneTAfterPost(db::DataSet &dataSet)
{
    // Build attaches this to deletion as well as to posting. A closed lookup needs nothing, since
    // FindDeliveryTerm reads fresh rows when it opens it.
    if (quluTarneTingimus.Active()) dm->ReopenLookup(quluTarneTingimus, &dataSet);
}

void TTermsModule::quMakseTAfterPost(db::DataSet &dataSet)
{
    if (quluMakseTingimus.Active()) dm->ReopenLookup(quluMakseTingimus, &dataSet);
    // The register's dataset is passed on so that the reload runs in its transaction and sees the
    // change just made. A cache that was never loaded is not loaded from here.
    if (m_paymentTermsLoaded) LoadPaymentTerms(&dataSet);
}

QString TTermsModule::quTarneTINCOTERM_KOODGetText(const db::Field &field, bool display)
{
    const QString code = field.AsString().trimmed();
    // Editing has to start from the stored code; offering the name instead would put the name back
    // into the code column.
    if (code.isEmpty() || !display) return code;
    // A code the clause list does not know still shows itself.
    const QString name = dm->Main->TradeLookups->GetIncotermName(code, 0);
    return name.isEmpty() ? code : name;
}

QString TTermsModule::quTarneTINCOTERM_KOHTGetText(const db::Field &field, bool display)
{
    const QString place = field.AsString();
    // The test trims, so a place of spaces only counts as blank, but a place that has text is
    // returned exactly as stored.
    if (!display || !place.trimmed().isEmpty()) return place;
    const db::Field *clause = field.dataSet()->FindField(QStringLiteral("INCOTERM_KOOD"));
    const QString code = clause ? clause->AsString().trimmed() : QString();
    if (code.isEmpty()) return place;
    const QString defaultPlace = dm->Main->TradeLookups->GetIncotermPlace(code).trimmed();
    // The parentheses tell a suggested place from a stored one: if the clause's default were
    // Tallinn, a blank place would show as (Tallinn) while the column stays empty. Editing never
    // gets this text, because of the display test above.
    return defaultPlace.isEmpty() ? place : QLatin1Char('(') + defaultPlace + QLatin1Char(')');
}

QString TTermsModule::quTarneTTRANSP_LIIK_IDGetText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    const int kind = field.AsInteger();
    if (!display) return QString::number(kind);
    // A kind that has no name shows its number, so the cell does not look empty when a value is
    // stored.
    const QString name = dm->Main->TradeLookups->GetTransportKindName(kind);
    return name.isEmpty() ? QString::number(kind) : name;
}

QString TTermsModule::quMakseTMAKSE_VIISGetText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    const int method = field.AsInteger();
    if (!display) return QString::number(method);
    switch (method) {
    case 0:
        return _(QStringLiteral("Muud"));
    case 1:
        return _(QStringLiteral("Sulas"));
    case 2:
        return _(QStringLiteral("Kaardiga"));
    case 3:
        return _(QStringLiteral("Pangalink"));
    case 4:
        return _(QStringLiteral("COD (tasumine kauba kättesaamisel)"));
    default:
        return QString::number(method);
    }
}

void TTermsModule::quluMakseTingimusAfterOpen(db::DataSet &)
{
}

void TTermsModule::quluTarneTingimusAfterOpen(db::DataSet &)
{
}

// --- the datasets ---------------------------------------------------------------------------

void TTermsModule::Build()
{
    // Shared by the fields whose typed text goes through the master data module's check. It is
    // copied into the AfterOpen handlers, since it goes out of scope when Build returns.
    const auto inputCheck = [this](db::Field &f, const QString &t) { dm->OnSetInputTextCheck(f, t); };

    // Delivery terms.
    const QString deliverySelect = QStringLiteral(
        "select T.TARNE_T_ID, T.NIMI, T.NIMI_2, T.VEDAJA_VAJALIK, T.KASUTA_VAIKIMISI, T.INCOTERM_KOOD,\n"
        "  T.INCOTERM_KOHT, T.TRANSP_LIIK_ID, T.MTAMVV, T.KSEOM, T.KPKKMS, T.KAUGMYYK, T.ART_ID,\n"
        "  A.NIMI as ART_NIMI\n"
        "from TARNE_T T\n"
        "left join ARTIKKEL A on A.ART_ID = T.ART_ID\n");
    quTarneT.Name = QStringLiteral("quTarneT");
    // The select text carries no condition or order of its own, so that the list can add its order
    // here and the refresh below its key condition. The left join keeps terms that have no
    // transport-cost article.
    quTarneT.setSQL(deliverySelect + QStringLiteral("order by T.NIMI"));
    finance::MakeEditable(quTarneT, QStringLiteral("TARNE_T"), db::ColumnList(deliveryTermColumns),
        { QStringLiteral("TARNE_T_ID") });
    // Rereads one row with the same joined columns as the list, so ART_NIMI comes from the
    // database again along with the term's own columns.
    quTarneT.Update.RefreshSQL = deliverySelect + QStringLiteral("where T.TARNE_T_ID = :TARNE_T_ID");
    finance::KeyFromGenerator(quTarneT, QStringLiteral("TARNE_T_ID"), QStringLiteral("TARNE_T_ID_GEN"));
    quTarneT.AfterPost = [this](db::DataSet &ds) { quTarneTAfterPost(ds); };
    quTarneT.AfterDelete = [this](db::DataSet &ds) { quTarneTAfterPost(ds); };
    // Field settings are made after each opening because the fields they touch exist only then.
    quTarneT.AfterOpen = [this, inputCheck](db::DataSet &ds) {
        termField(ds, "TARNE_T_ID")->Required = true;
        TFieldHandlers::BindJahEiField(ds, QStringLiteral("KASUTA_VAIKIMISI"), false);
        db::Field *clause = termField(ds, "INCOTERM_KOOD");
        clause->OnSetText = inputCheck;
        clause->OnGetText
            = [this](const db::Field &f, bool display) { return quTarneTINCOTERM_KOODGetText(f, display); };
        termField(ds, "INCOTERM_KOHT")->OnGetText
            = [this](const db::Field &f, bool display) { return quTarneTINCOTERM_KOHTGetText(f, display); };
        db::Field *transport = termField(ds, "TRANSP_LIIK_ID");
        transport->OnSetText = inputCheck;
        transport->OnGetText
            = [this](const db::Field &f, bool display) { return quTarneTTRANSP_LIIK_IDGetText(f, display); };
        db::Field *article = termField(ds, "ART_ID");
        article->Visible = false;
        article->DisplayLabel = QStringLiteral("TranspKuluArtikkel");
        // The joined names are never stored; they stay writable for the
        // finder, which fills them with the id it finds.
        termField(ds, "ART_NIMI")->DisplayLabel = QStringLiteral("TranspKuluArtikliNimi");
    };

    // Payment terms.
    const QString paymentSelect
        = QStringLiteral("select M.MAKSE_T_ID, M.NIMI, M.AEG, M.ALE_ETTE, M.VIIVIS, M.ETTEMAKSU_PROTSENT, "
                         "M.TRYKI_DOKUMENDIL,\n"
                         "  M.TRYKI_DOKUMENDIL_2, M.KASUTA_VAIKIMISI, M.MAKSE_VIIS, M.PANK_ID, P.PANGA_NIMI\n"
                         "from MAKSE_T M\n"
                         "left join PANGAD P on P.PANK_ID = M.PANK_ID\n");
    quMakseT.Name = QStringLiteral("quMakseT");
    quMakseT.setSQL(paymentSelect + QStringLiteral("order by M.AEG"));
    finance::MakeEditable(quMakseT, QStringLiteral("MAKSE_T"), db::ColumnList(paymentTermColumns),
        { QStringLiteral("MAKSE_T_ID") });
    // Must keep the same columns as the list above, including PANGA_NIMI from the join; hence the
    // shared select text.
    quMakseT.Update.RefreshSQL = paymentSelect + QStringLiteral("where M.MAKSE_T_ID = :MAKSE_T_ID");
    finance::KeyFromGenerator(quMakseT, QStringLiteral("MAKSE_T_ID"), QStringLiteral("MAKSE_T_ID_GEN"));
    quMakseT.OnNewRecord = [](db::DataSet &ds) {
        // The insert writes every column, so the table's default method
        // ("other") would not reach a new term by itself.
        termField(ds, "MAKSE_VIIS")->setAsInteger(0);
    };
    quMakseT.AfterPost = [this](db::DataSet &ds) { quMakseTAfterPost(ds); };
    quMakseT.AfterDelete = [this](db::DataSet &ds) { quMakseTAfterPost(ds); };
    quMakseT.AfterOpen = [inputCheck](db::DataSet &ds) {
        termField(ds, "MAKSE_T_ID")->Required = true;
        TFieldHandlers::BindJahEiField(ds, QStringLiteral("KASUTA_VAIKIMISI"), false);
        db::Field *method = termField(ds, "MAKSE_VIIS");
        method->DisplayLabel = QStringLiteral("Makseviis");
        // The same static handler serves quMakseTingimusList below, so both show a method in the
        // same words.
        method->OnGetText = &TTermsModule::quMakseTMAKSE_VIISGetText;
        db::Field *prepayment = termField(ds, "ETTEMAKSU_PROTSENT");
        prepayment->DisplayLabel = QStringLiteral("Ettemaksu %");
        // Shows two decimals at least and four at most: 12.5 appears with two decimals, 12.3456
        // with four.
        prepayment->DisplayFormat = QStringLiteral("#,##0.00##");
        termField(ds, "PANK_ID")->OnSetText = inputCheck;
        termField(ds, "PANGA_NIMI")->DisplayLabel = QStringLiteral("KaardilaekumPank");
    };

    // Lookups of documents.
    quluMakseTingimus.Name = QStringLiteral("quluMakseTingimus");
    // Carries only what a choice list needs. Prepayment, method and bank are read from the
    // PaymentTerms cache instead.
    quluMakseTingimus.setSQL(QStringLiteral("select MAKSE_T_ID, NIMI, AEG from MAKSE_T order by AEG"));
    quluMakseTingimus.ReadOnly = true;
    quluMakseTingimus.AfterOpen = &TTermsModule::quluMakseTingimusAfterOpen;

    quluTarneTingimus.Name = QStringLiteral("quluTarneTingimus");
    // Besides id and name, these are the columns the delivery-term reads ask for by name; a new
    // read needs its column added here too.
    quluTarneTingimus.setSQL(QStringLiteral(
        "select TARNE_T_ID, NIMI, INCOTERM_KOOD, INCOTERM_KOHT, TRANSP_LIIK_ID, MTAMVV, KSEOM,\n"
        "  KPKKMS, KAUGMYYK\n"
        "from TARNE_T order by NIMI"));
    quluTarneTingimus.ReadOnly = true;
    quluTarneTingimus.AfterOpen = &TTermsModule::quluTarneTingimusAfterOpen;

    quMakseTingimusList.Name = QStringLiteral("quMakseTingimusList");
    // Takes its columns from the register's own list, so a column added there reaches this query
    // without a change here.
    quMakseTingimusList.setSQL(QStringLiteral("select ")
        + db::ColumnList(paymentTermColumns).join(QStringLiteral(", "))
        + QStringLiteral("\nfrom MAKSE_T order by AEG"));
    quMakseTingimusList.ReadOnly = true;
    quMakseTingimusList.AfterOpen = [](db::DataSet &ds) {
        termField(ds, "MAKSE_VIIS")->OnGetText = &TTermsModule::quMakseTMAKSE_VIISGetText;
    };
}
