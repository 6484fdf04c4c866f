/*
 * Runs the article register: composes its select, fills in new records, checks codes as they are
 * typed and keeps price, VAT, group and minimum fields in step. Build wires the event handlers
 * once, and each opening then fits the write statements and field rules to the columns that the
 * select returned. A save passes through two handlers that share members: the one before the post
 * notes the chosen VAT rate, and the one after it copies the extras of a source article, if there
 * is one, and then has the rate written. Registered detail queries follow the register's
 * transaction and are closed with it.
 */
#include "common/masterdata/articles.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/referencecaches.h"
#include "common/dbcore/tradelookups.h"
#include "common/masterdata/articlevat.h"
#include "common/masterdata/vatrates.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <cmath>

namespace
{

// The columns of ARTIKKEL the register writes. The single-supplier columns
// (PART_ID, PART_ART_ID, MIN_TELLIMUS, TELL_KORDSUSE_KOGUS) are read only:
// an article's suppliers are kept apart.
const QStringList &articleWrittenColumns()
{
    // KM_ID and BAASHIND_KM are left out because they are no columns of ARTIKKEL in the select:
    // the first comes from GET_ART_KM_MAAR and is written after the post, the second is calculated
    // from the price.
    static const QStringList columns = QString::fromLatin1(
        "ART_G_ID,ART_ID,ART_SUB_ID,BAASHIND,VAL_KOOD,CN8,IMG_TYYP,JOON_KOOD,KIRJELDUS,KIRJELDUS_2,"
        "KIRJELDUS_3,LADUSTATUD,LISAKULU_KONTO,LISAKULU_OPT,LISAKULU_POOL,ART_KONT_KLASS_ID,"
        "ARVESTUS_MEETOD,NIMI,NIMI_2,NIMI_3,ON_AKTIIVNE,PAKENDAB_ID,PAKENDAV_KOGUS,MIN_KOGUS,"
        "PARTII_KOHUSTUSLIK,TRYKI_KIRJELDUS,VALI_ALATI_PARTII,YHIKU_BRUTOKAAL,YHIKU_NETOKAAL,"
        "RIIGI_KOOD_P,YHIK,YHIK_2,YHIK_3,KN_YHIK_KOOD,KN_YHIK_KOEF,ART_KMS_ERI,ART_SAILIVUSAEG,"
        "TEGEVUSALA_KOOD,EMTAK_KOOD,AGENT_ID,ART_KASUTUS,ART_AVALIK,MAHUB_PAKIAUTOMAATI,"
        "VAJAB_ERITRANSPORTI,ART_G_ID_2,ART_G_ID_3,PROJEKT_ID,OBJKL_KOOD,LEPING_ID,BAASARTIKKEL,"
        "BAAS_ART_ID,SELGITUS_OMALE,ART_TOOTJA_BRAND")
                                           .split(QLatin1Char(','));
    return columns;
}

// "%s" placeholders filled in order.
QString articleMessage(QString text, const QStringList &values)
{
    // Each value takes the first placeholder still in the text. Values left over when the
    // placeholders run out are ignored, and placeholders without a value stay as they are.
    for (const QString &value : values) {
        const qsizetype at = text.indexOf(QLatin1String("%s"));
        if (at < 0) break;
        text.replace(at, 2, value);
    }
    return text;
}

// Skips a column that the current select does not have, so the rules below can serve both the
// narrow and the wide select. An empty QVariant is passed to clear a field.
void articleFieldSet(db::DataSet &dataSet, const char *name, const QVariant &value)
{
    if (db::Field *f = dataSet.FindField(QLatin1String(name))) f->setValue(value);
}

// A missing column, a null and 0 all count as inactive, so a filtered set must select ON_AKTIIVNE
// or its rows are hidden.
bool articleIsActive(const db::DataSet &dataSet)
{
    const db::Field *active = dataSet.FindField(QStringLiteral("ON_AKTIIVNE"));
    return active && !active->IsNull() && active->AsInteger() > 0;
}

} // namespace

// --- the select ------------------------------------------------------------------------------

QString TArticlesModule::ArticleSelectSql(const QString &condition, bool withAllColumns)
{
    // MIN_KOGUS_ALK is null, not 0, for an article without rows in ART_LADU_KOGUS, and the minimum
    // rules rely on that difference. A missing VAT rate counts as 0 percent in BAASHIND_KM; a
    // price of 10 at 22 percent gives 12.20. RIIGI_NIMI_P and KN_MOOTYHIK are typed nulls that
    // only make room for a field, whose text a handler supplies. The last purchase cost comes from
    // the newest matching row by date, and the higher document id decides within one day.
    QString sql = QStringLiteral(
        "select A.ART_ID, A.NIMI, A.NIMI_2, A.NIMI_3, A.ART_G_ID, G.NIMI as ART_G_NIMI, A.ART_SUB_ID,\n"
        "  S.NIMI as ART_SUB_NIMI, A.ART_G_ID_2, A.ART_G_ID_3, A.YHIK, A.YHIK_2, A.YHIK_3, A.BAASHIND,\n"
        "  A.VAL_KOOD, cast(A.BAASHIND * (1 + coalesce(KM.KM_MAAR, 0) / 100.0) as numeric(18,2)) as "
        "BAASHIND_KM,\n"
        "  cast(null as numeric(18,4)) as BAASHIND_PVAL, KM.KM_ID, KM.ART_KM_MAARAD_ID, KM.KM_MAAR,\n"
        "  A.JOON_KOOD, A.LADUSTATUD, A.ON_AKTIIVNE, A.ART_AVALIK, A.ART_KASUTUS, A.ARVESTUS_MEETOD,\n"
        "  A.ART_KONT_KLASS_ID, A.MIN_KOGUS,\n"
        "  (select sum(LK.MIN_KOGUS) from ART_LADU_KOGUS LK where LK.ART_ID = A.ART_ID) as MIN_KOGUS_ALK,\n"
        "  A.MIN_TELLIMUS, A.TELL_KORDSUSE_KOGUS, A.PART_ID, P.FULL_NAME as PART_NIMI, A.PART_ART_ID,\n"
        "  A.PAKENDAB_ID, A.PAKENDAV_KOGUS, A.LISAKULU_KONTO, A.LISAKULU_OPT, A.LISAKULU_POOL,\n"
        "  A.CN8, CN.NIMI as CN8_NIMI, A.KN_YHIK_KOOD, A.KN_YHIK_KOEF, cast(null as varchar(15)) as "
        "KN_MOOTYHIK,\n"
        "  A.RIIGI_KOOD_P, cast(null as varchar(100)) as RIIGI_NIMI_P, A.YHIKU_NETOKAAL, A.YHIKU_BRUTOKAAL,\n"
        "  A.MAHUB_PAKIAUTOMAATI, A.VAJAB_ERITRANSPORTI, A.KIRJELDUS, A.KIRJELDUS_2, A.KIRJELDUS_3,\n"
        "  A.TRYKI_KIRJELDUS, A.PARTII_KOHUSTUSLIK, A.VALI_ALATI_PARTII, A.ART_KMS_ERI, A.ART_SAILIVUSAEG,\n"
        "  A.TEGEVUSALA_KOOD, T.TEGEVUSALA_NIMI, A.EMTAK_KOOD, E.EMTAK_NIMI, A.AGENT_ID, AG.NIMI as "
        "AGENT_NIMI,\n"
        "  A.ART_TOOTJA_BRAND, A.SELGITUS_OMALE, A.IMG_TYYP,\n"
        "  (select first 1 R.SOETUS_SISSE from L_DOK_READ R\n"
        "    where R.ART_ID = A.ART_ID and R.DOK_TYYP_KOOD = 'OAR' and R.PART_ID is not null\n"
        "      and R.LAHTE_LADU is null and R.SIHT_LADU is not null and R.STATE = 0 and R.MUUDAB_LADU = 1\n"
        "      and R.KOGUS > 0 and R.SOETUS_SISSE > 0\n"
        "    order by R.DOK_KUUP desc, R.L_DOK_HEAD_ID desc) as VIIMANE_OSTU_SOETUS");
    // These columns use the aliases PR, OK, L, G2 and G3, which exist only when the joins under
    // the same flag below are added too.
    if (withAllColumns)
        sql += QStringLiteral(
            ",\n"
            "  A.PROJEKT_ID, PR.NIMI as PROJEKT_NIMI, A.OBJKL_KOOD, OK.OBJKL_NIMI, A.LEPING_ID,\n"
            "  L.NIMI as LEPING_NIMI, A.BAASARTIKKEL, A.BAAS_ART_ID, G2.NIMI as ART_G_NIMI_2,\n"
            "  G3.NIMI as ART_G_NIMI_3");
    sql += QStringLiteral("\nfrom ARTIKKEL A\n"
                          "left join PARTNER P on P.PART_ID = A.PART_ID\n"
                          "left join PARTNER AG on AG.PART_ID = A.AGENT_ID\n"
                          "left join ART_GRUPP G on G.ART_G_ID = A.ART_G_ID\n"
                          "left join ART_ALAMGRUPP S on S.ART_SUB_ID = A.ART_SUB_ID\n"
                          "left join CN8_KOOD CN on CN.CN8 = A.CN8\n"
                          "left join TEGEVUSALAD T on T.TEGEVUSALA_KOOD = A.TEGEVUSALA_KOOD\n"
                          "left join EMTAKID E on E.EMTAK_KOOD = A.EMTAK_KOOD\n");
    if (withAllColumns)
        sql += QStringLiteral("left join PROJEKT PR on PR.PROJEKT_ID = A.PROJEKT_ID\n"
                              "left join OBJ_KLASS OK on OK.OBJKL_KOOD = A.OBJKL_KOOD\n"
                              "left join LEPING L on L.LEPING_ID = A.LEPING_ID\n"
                              "left join ART_GRUPP_2 G2 on G2.ART_G_ID_2 = A.ART_G_ID_2\n"
                              "left join ART_GRUPP_3 G3 on G3.ART_G_ID_3 = A.ART_G_ID_3\n");
    // The procedure is called per article, so it must stand after ARTIKKEL A in the from list. The
    // left join on a condition that is true keeps an article for which it returns no rate.
    sql += QStringLiteral("left join GET_ART_KM_MAAR(A.ART_ID, :VAIKIMISI_RIIK, CURRENT_DATE) KM on 1 = 1\n");
    // The condition is passed without the word where; a blank one selects all articles.
    if (!condition.trimmed().isEmpty()) sql += QStringLiteral("where ") + condition + QLatin1Char('\n');
    sql += QStringLiteral("order by A.ART_ID");
    return sql;
}

// --- the datasets ----------------------------------------------------------------------------

void TArticlesModule::Build()
{
    quArtiklid.Name = QStringLiteral("quArtiklid");
    quArtiklid.setSQL(ArticleSelectSql(QString(), false));
    // This assigns the whole update object, so the refresh text has to be set after it.
    quArtiklid.Update = db::TableUpdateSql(
        QStringLiteral("ARTIKKEL"), articleWrittenColumns(), { QStringLiteral("ART_ID") });
    // The refresh uses the wide select although the list opens with the narrow one; RefreshRecord
    // drops the columns that the open set lacks.
    quArtiklid.Update.RefreshSQL = ArticleSelectSql(QStringLiteral("A.ART_ID = :ART_ID"), true);
    quArtiklid.OnFilterRecord = [this](db::DataSet &ds) { return quArtiklidFilterRecord(ds); };
    quArtiklid.setFiltered(true);
    quArtiklid.BeforeOpen = [this](db::DataSet &ds) { quArtiklidBeforeOpen(ds); };
    quArtiklid.AfterOpen = [this](db::DataSet &ds) { quArtiklidAfterOpen(ds); };
    quArtiklid.AfterClose = [this](db::DataSet &ds) { quArtiklidAfterClose(ds); };
    quArtiklid.OnNewRecord = [this](db::DataSet &ds) { quArtiklidNewRecord(ds); };
    quArtiklid.BeforeEdit = [this](db::DataSet &ds) { quArtiklidBeforeEdit(ds); };
    quArtiklid.BeforePost = [this](db::DataSet &ds) { quArtiklidBeforePost(ds); };
    quArtiklid.AfterPost = [this](db::DataSet &ds) { quArtiklidAfterPost(ds); };
    quArtiklid.AfterCancel = [this](db::DataSet &ds) { quArtiklidAfterCancel(ds); };

    quArtiklidLU.Name = QStringLiteral("quArtiklidLU");
    quArtiklidLU.ReadOnly = true;
    // For this set the filter passes active articles only, because the exception for a just saved
    // inactive article is limited to quArtiklid.
    quArtiklidLU.OnFilterRecord = [this](db::DataSet &ds) { return quArtiklidFilterRecord(ds); };
    quArtiklidLU.AfterOpen = [this](db::DataSet &ds) {
        if (db::Field *f = ds.FindField(QStringLiteral("ARVESTUS_MEETOD")))
            f->OnGetText = &TArticlesModule::quArtiklidARVESTUS_MEETODGetText;
        if (db::Field *f = ds.FindField(QStringLiteral("ART_KONT_KLASS_ID")))
            f->OnGetText = [this](const db::Field &field, bool display) {
                return quArtiklidART_KONT_KLASS_IDGetText(field, display);
            };
    };

    quArtInvValik.Name = QStringLiteral("quArtInvValik");
    // Only stocked articles are offered. Inactive ones are included, with ON_AKTIIVNE in the
    // result to tell them apart.
    quArtInvValik.setSQL(QStringLiteral("select ART_ID, NIMI, JOON_KOOD, ON_AKTIIVNE, ART_G_ID, ART_SUB_ID, "
                                        "LADUSTATUD\nfrom ARTIKKEL\nwhere LADUSTATUD = 1\norder by ART_ID"));
    quArtInvValik.ReadOnly = true;

    quCN8LU.Name = QStringLiteral("quCN8LU");
    quCN8LU.setSQL(QStringLiteral("select CN8, NIMI as CN8_NIMI from CN8_KOOD where CN8 = :CN8"));
    quCN8LU.ReadOnly = true;
}

// Closing an open quArtiklid runs its close handler, which goes through m_details, so it is done
// here while the members still exist. Each set has its own try, so a failure in the first does not
// keep the second open, and no exception leaves the destructor.
TArticlesModule::~TArticlesModule()
{
    for (db::Query *set :
        { static_cast<db::Query *>(&quArtiklid), static_cast<db::Query *>(&quArtiklidLU) }) {
        try {
            set->Close();
        } catch (...) {
            // Closing a cursor whose attachment is gone; nothing to report.
        }
    }
}

// Only a pointer is kept; the query stays owned by its module and the life token tells when it is
// gone. A query already registered keeps its first withTransaction value.
void TArticlesModule::RegisterArticleDetail(db::Query &detail, bool withTransaction)
{
    // The address alone is not enough: a new query can be created where a destroyed one was, and
    // the expired token of the old entry then lets it be registered.
    for (const TArticleDetail &known : m_details)
        if (known.query == &detail && !known.life.expired()) return;
    m_details.push_back({ &detail, detail.lifeToken(), withTransaction });
}

// Returns copies, so a registration made while a caller loops over the result does not disturb
// that loop. Expired entries stay in m_details and are passed over here.
std::vector<TArticlesModule::TArticleDetail> TArticlesModule::liveDetails() const
{
    std::vector<TArticleDetail> live;
    for (const TArticleDetail &detail : m_details)
        if (!detail.life.expired()) live.push_back(detail);
    return live;
}

// --- rules of the register -----------------------------------------------------------------------

void TArticlesModule::quArtiklidBeforeOpen(db::DataSet &)
{
    // The article list sets the country; an opener that did not still gets
    // today's rate of the company's country.
    if (db::Param *country = quArtiklid.params().FindParam(QStringLiteral("VAIKIMISI_RIIK")))
        if (country->IsNull()) country->setAsString(dm->Main->GetCompanyCountryCode());
}

// Runs for each new record, before the user types. Values are set through articleFieldSet, so a
// default whose column was not selected is left out.
void TArticlesModule::quArtiklidNewRecord(db::DataSet &dataSet)
{
    articleFieldSet(dataSet, "BAASARTIKKEL", 0);
    // A negative DefaultStocked means no preset, and LADUSTATUD then stays empty for the user to
    // fill, as the field is required.
    if (DefaultStocked >= 0) articleFieldSet(dataSet, "LADUSTATUD", DefaultStocked > 0 ? 1 : 0);
    for (const char *name : { "MAHUB_PAKIAUTOMAATI", "VAJAB_ERITRANSPORTI", "PARTII_KOHUSTUSLIK",
             "VALI_ALATI_PARTII", "ART_KASUTUS" })
        articleFieldSet(dataSet, name, 0);
    articleFieldSet(dataSet, "ON_AKTIIVNE", 1);
    articleFieldSet(dataSet, "ART_AVALIK", 1);
    articleFieldSet(dataSet, "VAL_KOOD", dm->Main->GetBaseCurrency(QDate::currentDate()));
    const int vatRate = dm->Vat->GetDefaultVatRateId();
    // Setting KM_ID runs its change rule, which posts only in the edit state, so the default rate
    // does not save a record that is still being inserted.
    if (vatRate > 0) articleFieldSet(dataSet, "KM_ID", vatRate);
    const QString activity = dm->Main->Finance->GetDefaultActivityCode();
    if (!activity.isEmpty()) articleFieldSet(dataSet, "TEGEVUSALA_KOOD", activity);
    const QString emtak = dm->Main->Finance->GetDefaultEmtakCode();
    if (!emtak.isEmpty()) articleFieldSet(dataSet, "EMTAK_KOOD", emtak);
}

// Keeps the code under which the article is stored. The duplicate checks leave that row out, since
// the article would otherwise clash with itself, and they need the stored code even after ART_ID
// has been retyped.
void TArticlesModule::quArtiklidBeforeEdit(db::DataSet &dataSet)
{
    EditStartArtId = dataSet.FieldByName(QStringLiteral("ART_ID"))->AsString();
}

// The copy source must go as well, or the next post would give some other article the extras of
// this abandoned copy.
void TArticlesModule::quArtiklidAfterCancel(db::DataSet &)
{
    EditStartArtId.clear();
    CopySourceArtId.clear();
}

// Notes what the handler after the post needs, then checks the price and tidies the minimum. The
// notes are members because the two handlers share nothing else.
void TArticlesModule::quArtiklidBeforePost(db::DataSet &dataSet)
{
    TdmLaduMainData::FixFMTBCDBeforePost(dataSet);
    const QString code = dataSet.FieldByName(QStringLiteral("ART_ID"))->AsString();
    // An article saved as inactive would drop out of the filtered list at once. Its code is kept
    // as an exception to the filter until a later post sets the member again.
    KeepVisibleArtId
        = (&dataSet == &quArtiklid && quArtiklid.Filtered() && !articleIsActive(dataSet)) ? code : QString();
    const db::Field *vat = dataSet.FindField(QStringLiteral("KM_ID"));
    const db::Field *vatRow = dataSet.FindField(QStringLiteral("ART_KM_MAARAD_ID"));
    // 0 stands for no chosen rate, and nothing is then written after the post.
    KmIdBeforePost = vat ? vat->AsInteger() : 0;
    ArtKmMaaradIdBeforePost = vatRow ? vatRow->AsInteger() : 0;

    const db::Field *price = dataSet.FindField(QStringLiteral("BAASHIND"));
    const db::Field *currency = dataSet.FindField(QStringLiteral("VAL_KOOD"));
    // Only a price other than 0 needs a currency; an empty or zero price passes without one.
    if (price && price->AsFloat() != 0 && (!currency || currency->AsString().trimmed().isEmpty()))
        throw EAppError(_(QStringLiteral("Baashinna valuuta on kohustustuslik")));

    // An own minimum that only repeats the per-warehouse sum (or is 0
    // without one) is not stored.
    db::Field *minimum = dataSet.FindField(QStringLiteral("MIN_KOGUS"));
    const db::Field *sum = dataSet.FindField(QStringLiteral("MIN_KOGUS_ALK"));
    if (minimum && !minimum->IsNull()) {
        const double perWarehouse = sum ? sum->AsFloat() : 0;
        // Both sides are compared as whole ten-thousandths, so binary rounding does not matter:
        // 0.1 + 0.2 and 0.3 both give 3000. An own minimum of 5 beside a sum of 5 is cleared, and
        // so is 0 without a sum, while 5 without a sum is kept.
        if (std::llround(minimum->AsFloat() * 10000) == std::llround(perWarehouse * 10000)) minimum->Clear();
    }
}

// For a copied article the extras are inserted first, then the row is reread, and only then is it
// decided whether the chosen rate still has to be written. An ordinary save goes straight to the
// last line.
void TArticlesModule::quArtiklidAfterPost(db::DataSet &dataSet)
{
    if (!CopySourceArtId.isEmpty()) {
        const QString source = CopySourceArtId;
        // The source is forgotten at the end of this block even if the copying throws, so a later
        // post does not copy the same rows again.
        const auto forget = rtl::onScopeExit([this] { CopySourceArtId.clear(); });
        // The copied rate rows get new ids from the generator, so the id noted before the post
        // cannot be one of them.
        ArtKmMaaradIdBeforePost = 0;
        const QString code = dataSet.FieldByName(QStringLiteral("ART_ID"))->AsString();
        if (CopyArticleExtras(source, code)) {
            if (KmIdBeforePost > 0) {
                // The rate rows have just been inserted by SQL, so KM_ID and ART_KM_MAARAD_ID in
                // the current row are stale until this reread. If the chosen rate is 3 and the
                // copied rows also give 3, the note becomes 0 and nothing is written; if they give
                // 5, the 3 stays and the id of the copied row goes with it.
                RefreshArticleRow();
                // The copied rows may already give the chosen rate.
                if (quArtiklid.FieldByName(QStringLiteral("KM_ID"))->AsInteger() == KmIdBeforePost)
                    KmIdBeforePost = 0;
                else
                    ArtKmMaaradIdBeforePost
                        = quArtiklid.FieldByName(QStringLiteral("ART_KM_MAARAD_ID"))->AsInteger();
            }
            // Open details that share the transaction are reopened to show the copied rows.
            for (const TArticleDetail &detail : liveDetails())
                if (detail.withTransaction && detail.query->Active()) dm->ReopenQuery(*detail.query);
        }
    }
    if (KmIdBeforePost > 0) dm->ArticleVat->WriteArticleVatRate();
}

// Runs after the fields exist, because the statements and rules below depend on which columns were
// selected.
void TArticlesModule::quArtiklidAfterOpen(db::DataSet &dataSet)
{
    // With the register's own transaction, these details also see article changes that are not
    // committed yet.
    for (const TArticleDetail &detail : liveDetails())
        if (detail.withTransaction) detail.query->setTransaction(quArtiklid.transaction());

    // The opener's text decides which columns there are: only those are
    // written.
    QStringList written;
    // The narrow select has no PROJEKT_ID, for example, so a save from it leaves that column alone
    // instead of writing it without a value.
    for (const QString &column : articleWrittenColumns())
        if (dataSet.FindField(column)) written << column;
    const db::UpdateSql edits
        = db::TableUpdateSql(QStringLiteral("ARTIKKEL"), written, { QStringLiteral("ART_ID") });
    // The three statements are replaced one by one because assigning the whole object would lose
    // the RefreshSQL set in Build.
    quArtiklid.Update.InsertSQL = edits.InsertSQL;
    quArtiklid.Update.ModifySQL = edits.ModifySQL;
    quArtiklid.Update.DeleteSQL = edits.DeleteSQL;

    bindFieldRules(dataSet);
}

// Closes the live details whatever their withTransaction value, as there is no current article
// left for them to follow.
void TArticlesModule::quArtiklidAfterClose(db::DataSet &)
{
    for (const TArticleDetail &detail : liveDetails())
        if (detail.query->Active()) detail.query->Close();
}

// Active articles pass in both sets. The single exception is the inactive article that was last
// saved in quArtiklid, which stays visible there under its code.
bool TArticlesModule::quArtiklidFilterRecord(db::DataSet &dataSet)
{
    if (articleIsActive(dataSet)) return true;
    if (&dataSet != &quArtiklid || KeepVisibleArtId.isEmpty()) return false;
    return dataSet.FieldByName(QStringLiteral("ART_ID"))->AsString() == KeepVisibleArtId;
}

// Each rule is guarded by a lookup, since the select may lack the column. A rule that needs the
// module captures this; the others are static functions.
void TArticlesModule::bindFieldRules(db::DataSet &ds)
{
    // This helper holds a reference to the data set and is used only within this method; the
    // handlers stored in the fields must not capture it.
    const auto field = [&ds](const char *name) { return ds.FindField(QLatin1String(name)); };
    const auto inputCheck = [this](db::Field &f, const QString &text) { dm->OnSetInputTextCheck(f, text); };
    const auto numeric = [this](db::Field &f, const QString &text) { dm->OnNumericFieldSetText(f, text); };

    if (db::Field *f = field("ART_ID")) {
        f->Required = true;
        f->DisplayLabel = _(QStringLiteral("ArtikliKood"));
        f->OnSetText = [this](db::Field &fl, const QString &text) { quArtiklidART_IDSetText(fl, text); };
    }
    if (db::Field *f = field("NIMI")) {
        f->Required = true;
        f->OnSetText = &TdmLaduMainData::OnAsjaNimiSetText;
    }
    if (db::Field *f = field("JOON_KOOD"))
        f->OnSetText = [this](db::Field &fl, const QString &text) { quArtiklidJOON_KOODSetText(fl, text); };
    if (db::Field *f = field("ART_G_ID")) {
        f->DisplayLabel = _(QStringLiteral("ArtGrID"));
        f->OnSetText = inputCheck;
        f->OnChange = &TArticlesModule::quArtiklidART_G_IDChange;
    }
    if (db::Field *f = field("ART_SUB_ID")) {
        f->DisplayLabel = _(QStringLiteral("ArtAlamGrID"));
        f->OnSetText = [this](db::Field &fl, const QString &text) { quArtiklidART_SUB_IDSetText(fl, text); };
    }
    if (db::Field *f = field("BAASHIND")) {
        f->DisplayFormat = QStringLiteral("#,##0.0000");
        f->OnSetText = numeric;
        f->OnChange = [this](db::Field &fl) { quArtiklidBAASHINDChange(fl); };
    }
    if (db::Field *f = field("BAASHIND_KM")) {
        f->DisplayFormat = QStringLiteral("#,##0.00");
        f->OnSetText = [this](db::Field &fl, const QString &text) { quArtiklidBAASHIND_KMSetText(fl, text); };
    }
    if (db::Field *f = field("KM_ID")) {
        // The rate id is hidden from the user, but setting it still runs the rule that saves an
        // edited article.
        f->Visible = false;
        f->OnChange = &TArticlesModule::quArtiklidKM_IDChange;
    }
    if (db::Field *f = field("BAAS_ART_ID")) {
        f->DisplayLabel = _(QStringLiteral("BaasArtikkel"));
        f->OnSetText = inputCheck;
        f->OnChange = [this](db::Field &fl) { quArtiklidBAAS_ART_IDChange(fl); };
    }
    if (db::Field *f = field("MIN_KOGUS")) {
        f->OnGetText = &TArticlesModule::quArtiklidMIN_KOGUSGetText;
        f->OnSetText = [this](db::Field &fl, const QString &text) { quArtiklidMIN_KOGUSSetText(fl, text); };
    }
    if (db::Field *f = field("PART_ART_ID")) {
        f->DisplayLabel = _(QStringLiteral("HankijaArtikliKood"));
        f->OnSetText = &TArticlesModule::quArtiklidPART_ART_IDSetText;
    }
    if (db::Field *f = field("ART_KASUTUS")) {
        f->DisplayLabel = _(QStringLiteral("Kasutus"));
        f->OnGetText = &TArticlesModule::quArtiklidART_KASUTUSGetText;
    }
    if (db::Field *f = field("ARVESTUS_MEETOD")) {
        f->DisplayLabel = _(QStringLiteral("ArvestusMeetod"));
        f->OnGetText = &TArticlesModule::quArtiklidARVESTUS_MEETODGetText;
    }
    if (db::Field *f = field("ART_KONT_KLASS_ID")) {
        f->DisplayLabel = _(QStringLiteral("ArtikliKlass"));
        f->OnSetText = inputCheck;
        f->OnGetText = [this](const db::Field &fl, bool display) {
            return quArtiklidART_KONT_KLASS_IDGetText(fl, display);
        };
    }
    if (db::Field *f = field("RIIGI_NIMI_P"))
        f->OnGetText = [this](const db::Field &fl, bool display) {
            return quArtiklidRIIGI_NIMI_PGetText(fl, display);
        };
    if (db::Field *f = field("KN_MOOTYHIK"))
        f->OnGetText
            = [this](const db::Field &fl, bool display) { return quArtiklidKN_MOOTYHIKGetText(fl, display); };
    if (db::Field *f = field("VIIMANE_OSTU_SOETUS")) {
        f->DisplayLabel = _(QStringLiteral("ViimaneOstuHind"));
        f->DisplayFormat = QStringLiteral("#,##0.00");
    }

    // Coded fields that take a code or name through the finder.
    for (const char *name : { "ART_G_ID_2", "ART_G_ID_3", "ART_G_NIMI_2", "ART_G_NIMI_3", "VAL_KOOD",
             "PART_ID", "PAKENDAB_ID", "LISAKULU_KONTO", "CN8", "KN_YHIK_KOOD", "RIIGI_KOOD_P",
             "TEGEVUSALA_KOOD", "EMTAK_KOOD", "AGENT_ID", "PROJEKT_ID", "PROJEKT_NIMI", "OBJKL_KOOD",
             "OBJKL_NIMI", "LEPING_ID", "LEPING_NIMI" })
        if (db::Field *f = field(name)) f->OnSetText = inputCheck;
    for (const char *name : { "MIN_TELLIMUS", "TELL_KORDSUSE_KOGUS", "PAKENDAV_KOGUS", "YHIKU_NETOKAAL",
             "YHIKU_BRUTOKAAL", "KN_YHIK_KOEF" })
        if (db::Field *f = field(name)) f->OnSetText = numeric;
    // Hiding does not remove the input rules set above, so PAKENDAB_ID and PAKENDAV_KOGUS still
    // check a text they are given.
    for (const char *name : { "ART_KM_MAARAD_ID", "PAKENDAB_ID", "PAKENDAV_KOGUS", "IMG_TYYP" })
        if (db::Field *f = field(name)) f->Visible = false;
    if (db::Field *f = field("LADUSTATUD")) f->Required = true;
    for (const char *name :
        { "LADUSTATUD", "ON_AKTIIVNE", "ART_AVALIK", "MAHUB_PAKIAUTOMAATI", "VAJAB_ERITRANSPORTI",
            "TRYKI_KIRJELDUS", "PARTII_KOHUSTUSLIK", "VALI_ALATI_PARTII", "BAASARTIKKEL" })
        TFieldHandlers::BindJahEiField(ds, QLatin1String(name), false);

    const std::pair<const char *, const char *> labels[] = { { "ART_G_NIMI", "Artikligrupp" },
        { "ART_SUB_NIMI", "Alamgrupp" }, { "ART_G_ID_2", "LisaGrId2" }, { "ART_G_ID_3", "LisaGrId3" },
        { "YHIK", "Ühik" }, { "VAL_KOOD", "Val" }, { "ART_AVALIK", "Avalik" }, { "PART_ID", "HankijaID" },
        { "PART_NIMI", "Hankija" }, { "RIIGI_KOOD_P", "VaikimisiPäritoluriik" },
        { "TRYKI_KIRJELDUS", "Trüki kirjeldus dokumentidel" },
        { "VALI_ALATI_PARTII", "Vali müügil partii alati käsitsi" }, { "ART_TOOTJA_BRAND", "Tootja/bränd" },
        { "BAASARTIKKEL", "OnBaasArtikkel" } };
    // Labels are read as UTF-8 because some hold letters such as Ü, while the field names are
    // plain ASCII.
    for (const auto &[name, label] : labels)
        if (db::Field *f = field(name)) f->DisplayLabel = _(QString::fromUtf8(label));
}

// --- field rules --------------------------------------------------------------------------------

QString TArticlesModule::normalisedCode(const QString &text)
{
    // The duplicate checks search for this form and the same form is stored, so two spellings that
    // differ only in what is normalised here count as one code.
    return NormalizeWhiteSpace(text, true, true, true);
}

// Counts the other articles that hold the value. During an edit the article's own stored row is
// left out; with an empty EditStartArtId all rows count.
int TArticlesModule::countArticlesWith(const QString &column, const QString &value)
{
    db::Transaction *transaction = quArtiklid.transaction();
    transaction->ensureStarted();
    db::SqlStatement count(transaction);
    // A column name cannot be a bound parameter, so it is put into the text; the callers pass
    // fixed names. The value itself is bound.
    QString sql = QStringLiteral("select count(*) from ARTIKKEL where %1 = :VALUE").arg(column);
    if (!EditStartArtId.isEmpty()) sql += QStringLiteral(" and ART_ID <> :EDIT_START_ART_ID");
    count.setSQL(sql);
    count.ParamByName(QStringLiteral("VALUE")).setAsString(value);
    if (!EditStartArtId.isEmpty())
        count.ParamByName(QStringLiteral("EDIT_START_ART_ID")).setAsString(EditStartArtId);
    count.ExecQuery();
    const int found = count.Eof() ? 0 : count.AsInteger(0);
    count.Close();
    return found;
}

// Works like the count above but returns the code of a holder, which the barcode message needs. An
// empty result means that the value is free. With several holders there is no order to say which
// one is returned.
QString TArticlesModule::firstArticleWith(const QString &column, const QString &value)
{
    db::Transaction *transaction = quArtiklid.transaction();
    transaction->ensureStarted();
    db::SqlStatement first(transaction);
    QString sql = QStringLiteral("select first 1 ART_ID from ARTIKKEL where %1 = :VALUE").arg(column);
    if (!EditStartArtId.isEmpty()) sql += QStringLiteral(" and ART_ID <> :EDIT_START_ART_ID");
    first.setSQL(sql);
    first.ParamByName(QStringLiteral("VALUE")).setAsString(value);
    if (!EditStartArtId.isEmpty())
        first.ParamByName(QStringLiteral("EDIT_START_ART_ID")).setAsString(EditStartArtId);
    first.ExecQuery();
    const QString code = first.Eof() ? QString() : first.AsString(0);
    first.Close();
    return code;
}

// A free code is stored and an empty one clears the field. For a taken code the handler decides,
// if one is set; without a handler the exception refuses the input.
void TArticlesModule::quArtiklidART_IDSetText(db::Field &field, const QString &text)
{
    const QString code = normalisedCode(text);
    if (code.isEmpty()) {
        field.Clear();
        return;
    }
    db::DataSet &dataSet = *field.dataSet();
    // A post does not clear EditStartArtId, so it can still hold the article edited before. A new
    // record has no stored row to leave out, and the old code would hide a clash with that
    // article.
    if (dataSet.State() == db::DataSetState::Insert) EditStartArtId.clear();
    // Someone who edits A1, types A2 and then goes back to A1 gets 0 here, because the stored row
    // is left out, and A1 is accepted again.
    if (countArticlesWith(QStringLiteral("ART_ID"), code) == 0) {
        field.setAsString(code);
        return;
    }
    if (OnArticleCodeExists) {
        // The field is not set here and the handler's result is not used: unlike a barcode, a
        // taken article code cannot be kept.
        OnArticleCodeExists(dataSet, code, true, QString());
        return;
    }
    throw EAppError(articleMessage(_(QStringLiteral("Artikkel koodiga '%s' on juba olemas")), { code }));
}

// A barcode used by another article is a question or a warning, not an error: without a handler
// the message is shown and the barcode is stored all the same.
void TArticlesModule::quArtiklidJOON_KOODSetText(db::Field &field, const QString &text)
{
    const QString barcode = normalisedCode(text);
    if (barcode.isEmpty()) {
        field.Clear();
        return;
    }
    // Entering the same barcode again ends here, so the user is not asked twice about a duplicate
    // already accepted.
    if (barcode == field.AsString()) return;
    db::DataSet &dataSet = *field.dataSet();
    if (dataSet.State() == db::DataSetState::Insert) EditStartArtId.clear();
    const QString other = firstArticleWith(QStringLiteral("JOON_KOOD"), barcode);
    if (other.isEmpty()) {
        field.setAsString(barcode);
        return;
    }
    if (OnArticleCodeExists) {
        // The card asks the user; a refused barcode leaves the field as it was.
        if (OnArticleCodeExists(dataSet, other, false, barcode)) field.setAsString(barcode);
        return;
    }
    ui::messageBox(ui::mtWarning, _(QStringLiteral("Hoiatus")),
        articleMessage(_(QStringLiteral("Artikkel joonkoodiga '%s' on juba olemas (artiklikood '%s')")),
            { barcode, other }));
    field.setAsString(barcode);
}

// A sub-group needs a group first. Without one the typed text is dropped and the field keeps its
// value.
void TArticlesModule::quArtiklidART_SUB_IDSetText(db::Field &field, const QString &text)
{
    const db::Field *group = field.dataSet()->FindField(QStringLiteral("ART_G_ID"));
    if (!group || group->IsNull()) return;
    dm->OnSetInputTextCheck(field, text);
}

// The old sub-group belongs to the old group, so its code and name are cleared together. Code that
// sets both must therefore set the group first.
void TArticlesModule::quArtiklidART_G_IDChange(db::Field &field)
{
    db::DataSet &dataSet = *field.dataSet();
    articleFieldSet(dataSet, "ART_SUB_ID", QVariant());
    articleFieldSet(dataSet, "ART_SUB_NIMI", QVariant());
}

double TArticlesModule::CurrentVatPercent(const db::DataSet &dataSet) const
{
    const db::Field *vat = dataSet.FindField(QStringLiteral("KM_ID"));
    const int id = vat ? vat->AsInteger() : 0;
    // No rate, or an id below 1, gives 0 percent, so the price with VAT then equals the price
    // without it.
    return id < 1 ? 0 : dm->Vat->GetVatRatePercent(id);
}

// Keeps the price with VAT and the currency in step with the base price. Clearing the price clears
// both of them.
void TArticlesModule::quArtiklidBAASHINDChange(db::Field &field)
{
    db::DataSet &dataSet = *field.dataSet();
    if (field.IsNull()) {
        articleFieldSet(dataSet, "BAASHIND_KM", QVariant());
        articleFieldSet(dataSet, "VAL_KOOD", QVariant());
        return;
    }
    // A price of 10 at 22 percent gives 12.20. BAASHIND_KM has no change rule of its own, so this
    // write does not lead back here.
    articleFieldSet(
        dataSet, "BAASHIND_KM", RoundTo2Dec(field.AsFloat() * (1 + CurrentVatPercent(dataSet) / 100)));
    db::Field *currency = dataSet.FindField(QStringLiteral("VAL_KOOD"));
    // Only an empty currency is filled in; one the user has chosen stays when the price changes.
    if (currency && currency->AsString().trimmed().isEmpty())
        currency->setAsString(dm->Main->GetBaseCurrency(QDate::currentDate()));
}

// The typed price with VAT is not stored in its own field. It is turned into BAASHIND, whose
// change rule then calculates the shown value again.
void TArticlesModule::quArtiklidBAASHIND_KMSetText(db::Field &field, const QString &text)
{
    db::DataSet &dataSet = *field.dataSet();
    db::Field *price = dataSet.FieldByName(QStringLiteral("BAASHIND"));
    if (text.trimmed().isEmpty()) {
        price->Clear();
        return;
    }
    const double withVat = dm->EvalNumericText(text);
    // At 22 percent, 12.20 becomes 10, and the change rule turns that back into 12.20.
    price->setAsFloat(withVat / (1 + CurrentVatPercent(dataSet) / 100));
}

void TArticlesModule::quArtiklidKM_IDChange(db::Field &field)
{
    // A rate chosen on the card of a saved article is written at once (by
    // the rules after the save).
    db::DataSet &dataSet = *field.dataSet();
    // This post also saves the other pending changes of the record. It runs the handlers that note
    // KM_ID and then have it written. In the insert state the rate waits for the record's own
    // save.
    if (dataSet.State() == db::DataSetState::Edit) dataSet.Post();
}

// Takes the group and sub-group of the chosen base article. An empty or unknown base code leaves
// the present groups as they are.
void TArticlesModule::quArtiklidBAAS_ART_IDChange(db::Field &field)
{
    const QString base = field.AsString().trimmed();
    if (base.isEmpty()) return;
    db::Transaction *transaction = quArtiklid.transaction();
    transaction->ensureStarted();
    db::SqlStatement read(transaction);
    read.setSQL(
        QStringLiteral("select A.ART_G_ID, G.NIMI as ART_G_NIMI, A.ART_SUB_ID, S.NIMI as ART_SUB_NIMI\n"
                       "from ARTIKKEL A\n"
                       "left join ART_GRUPP G on G.ART_G_ID = A.ART_G_ID\n"
                       "left join ART_ALAMGRUPP S on S.ART_SUB_ID = A.ART_SUB_ID\n"
                       "where A.ART_ID = :ART_ID"));
    read.ParamByName(QStringLiteral("ART_ID")).setAsString(base);
    read.ExecQuery();
    if (read.Eof()) {
        read.Close();
        return;
    }
    // All four values are taken out before the statement is closed and before any field is
    // changed.
    const QVariant group = read.Value(QStringLiteral("ART_G_ID"));
    const QVariant groupName = read.Value(QStringLiteral("ART_G_NIMI"));
    const QVariant subGroup = read.Value(QStringLiteral("ART_SUB_ID"));
    const QVariant subGroupName = read.Value(QStringLiteral("ART_SUB_NIMI"));
    read.Close();

    db::DataSet &dataSet = *field.dataSet();
    // The group first: its change clears the sub-group.
    db::Field *ownGroup = dataSet.FieldByName(QStringLiteral("ART_G_ID"));
    // An equal group is not set again. The name is written separately, since the group's change
    // rule touches only the sub-group fields.
    if (db::compareValues(ownGroup->Value(), group) != 0) {
        ownGroup->setValue(group);
        articleFieldSet(dataSet, "ART_G_NIMI", groupName);
    }
    db::Field *ownSubGroup = dataSet.FieldByName(QStringLiteral("ART_SUB_ID"));
    // If the group has just changed, the own sub-group is already empty here, so the one of the
    // base article is filled in. If the group was the same, only a different sub-group is
    // replaced.
    if (db::compareValues(ownSubGroup->Value(), subGroup) != 0) {
        ownSubGroup->setValue(subGroup);
        articleFieldSet(dataSet, "ART_SUB_NIMI", subGroupName);
    }
}

// Shows the per-warehouse sum in place of the own value while there is one, even if the sum is 0.
// With an own minimum of 5 and warehouse minimums of 3 and 4 the user sees 7.
QString TArticlesModule::quArtiklidMIN_KOGUSGetText(const db::Field &field, bool display)
{
    const db::Field *sum = field.dataSet()->FindField(QStringLiteral("MIN_KOGUS_ALK"));
    if (sum && !sum->IsNull()) return sum->Text(display);
    if (field.IsNull()) return QString();
    return db::formatFloat(display ? field.DisplayFormat : QString(), field.AsFloat());
}

void TArticlesModule::quArtiklidMIN_KOGUSSetText(db::Field &field, const QString &text)
{
    // The per-warehouse minimums decide while there are any.
    const db::Field *sum = field.dataSet()->FindField(QStringLiteral("MIN_KOGUS_ALK"));
    // While the sum is shown, typed text is dropped, as it would change an own minimum that the
    // user cannot see.
    if (sum && !sum->IsNull()) return;
    dm->OnNumericFieldSetText(field, text);
}

// The supplier's code is normalised like the article's own, but it is not checked for duplicates.
void TArticlesModule::quArtiklidPART_ART_IDSetText(db::Field &field, const QString &text)
{
    const QString code = NormalizeWhiteSpace(text, true, true, true);
    if (code.isEmpty())
        field.Clear();
    else
        field.setAsString(code);
}

QString TArticlesModule::quArtiklidART_KASUTUSGetText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    const int use = field.AsInteger();
    // Names are for display only. The text for editing is the number, and so is the display of a
    // value without a name.
    if (display) {
        switch (use) {
        case 0:
            return QStringLiteral("(vaba)");
        case 1:
            return QStringLiteral("Ainult müük");
        case 2:
            return QStringLiteral("Ainult ost");
        default:
            break;
        }
    }
    return QString::number(use);
}

// Static, because both the register and the lookup set use it. Only 0 and 1 have a name, and other
// values are shown as numbers.
QString TArticlesModule::quArtiklidARVESTUS_MEETODGetText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    const int method = field.AsInteger();
    if (display && method == 0) return QStringLiteral("Läbi lao");
    if (display && method == 1) return QStringLiteral("Otse kuluks");
    return QString::number(method);
}

QString TArticlesModule::quArtiklidART_KONT_KLASS_IDGetText(const db::Field &field, bool display)
{
    // A hidden field gives an empty text at once, which saves looking up the class name.
    if (!field.Visible || field.IsNull()) return QString();
    int id = field.AsInteger();
    if (id == 0) {
        // 0 is the default class of a stocked or of another article.
        const db::Field *stocked = field.dataSet()->FindField(QStringLiteral("LADUSTATUD"));
        // The stored value stays 0; only the text shows the default class. A set without
        // LADUSTATUD is treated as not stocked. The text for editing also gives the id of the
        // default class, not 0.
        id = dm->GetDefaultArticleAccountClass(stocked && stocked->AsInteger() > 0);
    }
    if (display) {
        const QString name = dm->GetArticleAccountClassName(id);
        if (!name.isEmpty()) return name;
    }
    return QString::number(id);
}

QString TArticlesModule::quArtiklidRIIGI_NIMI_PGetText(const db::Field &field, bool)
{
    // The field itself is null in the select. The name is looked up from the country code in the
    // same row, so it follows a changed code without rereading the row.
    const db::Field *country = field.dataSet()->FindField(QStringLiteral("RIIGI_KOOD_P"));
    if (!country || country->AsString().trimmed().isEmpty()) return QString();
    return dm->Main->Caches->GetCountryName(country->AsString(), 0);
}

QString TArticlesModule::quArtiklidKN_MOOTYHIKGetText(const db::Field &field, bool)
{
    // As with the country name, the text comes from the code beside it and not from the field's
    // own null.
    const db::Field *unit = field.dataSet()->FindField(QStringLiteral("KN_YHIK_KOOD"));
    if (!unit || unit->AsString().trimmed().isEmpty()) return QString();
    return dm->Main->TradeLookups->GetCnUnitName(unit->AsString().trimmed());
}

// --- copies and refresh ----------------------------------------------------------------------------

bool TArticlesModule::CopyArticleExtras(const QString &sourceArtId, const QString &newArtId)
{
    // The validity dates of packaging rows are not copied.
    static const char *const statements[] = {
        "insert into MYYGI_PAKENDID (MY_P_ID, ART_ID, PAK_MAT_ID, MY_P_KOGUS)\n"
        "select next value for GEN_MYYGI_PAKENDID_ID, cast(:UUS_ART_ID as varchar(20)), PAK_MAT_ID, "
        "MY_P_KOGUS\n"
        "from MYYGI_PAKENDID where ART_ID = :ALLIKAS_ART_ID",
        "insert into ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP)\n"
        "select next value for GEN_ART_KM_MAARAD_ID, cast(:UUS_ART_ID as varchar(20)), KM_KOOD, "
        "ART_KM_ALATES_KUUP\n"
        "from ART_KM_MAARAD where ART_ID = :ALLIKAS_ART_ID",
        "insert into ART_MM_VABAST (ART_MM_VABAST_ID, ART_ID, MM_KOOD)\n"
        "select next value for GEN_ART_MM_VABAST_ID, cast(:UUS_ART_ID as varchar(20)), MM_KOOD\n"
        "from ART_MM_VABAST where ART_ID = :ALLIKAS_ART_ID",
    };
    // The rows are inserted in the register's transaction and nothing is committed here, so they
    // are kept or rolled back together with the other work in it.
    db::Transaction *transaction = quArtiklid.transaction();
    transaction->ensureStarted();
    bool copied = false;
    for (const char *sql : statements) {
        db::SqlStatement copy(transaction);
        copy.setSQL(QString::fromLatin1(sql));
        // The statements cast this parameter because a bare parameter in a select list has no
        // column to take its type from.
        copy.ParamByName(QStringLiteral("UUS_ART_ID")).setAsString(newArtId);
        copy.ParamByName(QStringLiteral("ALLIKAS_ART_ID")).setAsString(sourceArtId);
        copy.ExecQuery();
        // One inserted row in any of the three tables is enough for true. False tells the caller
        // that the source had no extras, so nothing needs to be reread.
        if (copy.RowsAffected() > 0) copied = true;
        copy.Close();
    }
    return copied;
}

void TArticlesModule::RefreshArticleRow()
{
    quArtiklid.RefreshRecord();
}

// Rereads the current row from the database without reopening the set, so the position and the
// other rows stay. It does nothing in a closed or empty set, without a refresh text, or outside
// the browse state, where it would overwrite pending input.
void TArticlesQuery::RefreshRecord()
{
    if (!Active() || IsEmpty() || State() != db::DataSetState::Browse
        || Update.RefreshSQL.trimmed().isEmpty())
        return;
    db::Transaction *t = transaction();
    t->ensureStarted();
    db::SqlStatement read(t);
    read.setSQL(Update.RefreshSQL);
    db::Params &values = read.params();
    for (int i = 0; i < values.Count(); ++i) {
        const QString &name = values[i].Name();
        // A field of the same name goes first, so ART_ID comes from the current row.
        // VAIKIMISI_RIIK is no field and takes the value the set was opened with, which keeps the
        // VAT rate for the same country.
        if (const db::Field *f = FindField(name))
            values[i].setValue(f->Value());
        else if (const db::Param *own = params().FindParam(name))
            values[i].setValue(own->Value());
    }
    read.ExecQuery();
    // If the article no longer exists or no longer matches, the row keeps its old values.
    if (read.Eof()) {
        read.Close();
        return;
    }
    // Values go straight into the stored row and not through the fields, so no change rule runs
    // and the set stays in the browse state.
    db::Row &row = rows()[size_t(RecNo())];
    for (int c = 0; c < read.FieldCount(); ++c)
        if (const db::Field *f = FindField(read.FieldName(c))) row[size_t(f->Index())] = read.Value(c);
    read.Close();
    // Writing into the stored row tells nobody, so listeners are notified here that the row has
    // changed.
    notify(db::DataEvent::RowChanged, RecNo());
}
