/*
 * Prepares the stock-side datasets: warehouses with their lookup, the storage places and minimum
 * quantities of articles, the finders for cash and stock documents and stock counts, and the
 * document log insert. Build runs first and gives the datasets their SQL, written columns, key
 * generators and handlers. What belongs to single fields (labels, typed input, shown text) is
 * attached in the AfterOpen handlers, which look the fields up by name in the opened dataset. From
 * then on control arrives through dataset events: typed text goes to the finder, number and date
 * handlers of the owner dm, while posts and deletes keep the lookup and the main-place flags in
 * step.
 */
#include "common/masterdata/warehouses.h"

#include "common/shell/helperfun.h"

#include "common/dbcore/finance.h"
#include "common/masterdata/articles.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/ui/uiservice.h"

using finance::KeyFromGenerator;
using finance::MakeEditable;

// --- field set-up shared by the stock-side areas ---------------------------------------

namespace stockfields
{

// A name without a field in the dataset is passed over silently, so one list can serve datasets
// with differing columns. The price is that a misspelt name gives no error; the field just keeps
// its former input handling.
void BindSetText(db::DataSet &dataSet, std::initializer_list<const char *> names,
    const std::function<void(db::Field &, const QString &)> &handler)
{
    for (const char *name : names)
        if (db::Field *f = dataSet.FindField(QLatin1String(name))) f->OnSetText = handler;
}

// The handler's second argument tells text for display (true) from text for editing (false). A
// handler that ignores it shows the same words in both cases.
void BindGetText(db::DataSet &dataSet, std::initializer_list<const char *> names,
    const std::function<QString(const db::Field &, bool)> &handler)
{
    for (const char *name : names)
        if (db::Field *f = dataSet.FindField(QLatin1String(name))) f->OnGetText = handler;
}

void SetDisplayFormat(db::DataSet &dataSet, std::initializer_list<const char *> names, const QString &format)
{
    for (const char *name : names)
        if (db::Field *f = dataSet.FindField(QLatin1String(name))) f->DisplayFormat = format;
}

} // namespace stockfields

// Runs the ordinary delete and, when the database refuses it, lets OnDeleteError see the error
// first. The handler may replace the error by throwing its own exception; if it just returns, the
// original one goes on to the caller.
void TDeleteCheckedQuery::internalDelete(const db::Row &row)
{
    try {
        db::Query::internalDelete(row);
    } catch (const db::DbError &error) {
        if (OnDeleteError) OnDeleteError(*this, error);
        // A bare throw passes on the same exception object. Without it a failed delete would
        // return normally, and the caller would take the row as deleted.
        throw;
    }
}

namespace
{

// The exception a trigger or procedure of the schema raises: the database's
// own refusal, worded for the user.
constexpr int SchemaExceptionSqlCode = -836;

// Only columns of OMA_LADU itself, as MakeEditable gets this list for writing. The joined MM_NIMI,
// REALIS_PART_NIMI and REALIS_PART_KOHT_NIMI of the select must stay out of it, because the table
// has no such columns. A new table column that users may edit has to be added both here and in
// WarehouseSelect.
const char *const WarehouseColumns
    = "OMA_LADU_ID,NIMI,AADR,POSTAADR,TEL,TEL2,FAX,E_POST,JUHT_NIMI,JUHT_PERE,RAAMV_NIMI,RAAMV_PERE,REGNR,"
      "KMREGNR,KMREG_KUUP,KMREG_KUSTUT_KUUP,RIIGI_KOOD,KOMMENT,SOETRUSE_ARVESTUS,TULEVIKUOSTUD_SOETUSES,"
      "TOLLITSOONIS,MM_KOOD,REALIS_PART_ID,REALIS_PART_KOHT_ID,USE_IN_WEBSHOP";

// The left joins keep a warehouse in the list when it has no MM_KOOD, partner or partner place;
// the joined name is then null.
const char *const WarehouseSelect
    = "select OL.OMA_LADU_ID, OL.NIMI, OL.AADR, OL.POSTAADR, OL.TEL, OL.TEL2, "
      "OL.FAX, OL.E_POST, OL.JUHT_NIMI, OL.JUHT_PERE, OL.RAAMV_NIMI, "
      "OL.RAAMV_PERE, OL.REGNR, OL.KMREGNR, OL.KMREG_KUUP, OL.KMREG_KUSTUT_KUUP, "
      "OL.RIIGI_KOOD, OL.KOMMENT, OL.SOETRUSE_ARVESTUS, OL.TULEVIKUOSTUD_SOETUSES, "
      "OL.TOLLITSOONIS, OL.MM_KOOD, MM.MM_NIMI, OL.REALIS_PART_ID, "
      "P.FULL_NAME as REALIS_PART_NIMI, OL.REALIS_PART_KOHT_ID, "
      "PK.NIMI as REALIS_PART_KOHT_NIMI, OL.USE_IN_WEBSHOP\n"
      "from OMA_LADU OL\n"
      "left join MYYGIMAKSUD MM on MM.MM_KOOD = OL.MM_KOOD\n"
      "left join PARTNER P on P.PART_ID = OL.REALIS_PART_ID\n"
      "left join PARTNER_KOHT PK on PK.PART_KOHT_ID = OL.REALIS_PART_KOHT_ID";

// Serves both as the list and, with a where clause appended in Build, as the refresh of a single
// row, so it must end without a where or order by of its own. LDOK_PERE_ESIMENE_INFO is a
// procedure run for each document; the left join on 1=1 keeps the document when the procedure
// gives no row. ALUSDOK_ID comes as 0 rather than null.
const char *const WarehouseDocumentSelect
    = "select LH1.DOK_KUUP, LH1.DOK_NR, LH1.DOK_SEERIA, LH1.DOK_TYYP_KOOD,\n"
      "LH1.LAHTE_LADU, LH1.PART_ID, LH1.L_DOK_HEAD_ID, LH1.KANDE_HEAD_ID, LH1.SELGITUS,\n"
      "LH1.SIHT_LADU, LH1.STATE, LH1.KOIK_KOKKU_VAL, LH1.TEH_LIIK_KOOD, LH1.VAL_KOOD, "
      "PARTNER.FULL_NAME AS PART_NIMI, PARTNER.KOOD AS PART_KOOD,\n"
      "LH1.DOK_TEG_NR, LH1.DOK_TEG_NIMI, LH1.VERSIOON, PARTNER.ARVE_EPOSTIGA, PARTNER.ARVE_EPOST, "
      "PARTNER.E_POST AS PART_EPOST,\n"
      "PARTNER.ARVE_POSTIGA, PARTNER.ARVE_FAKSIGA, PARTNER.ARVE_EARVEGA, PARTNER.KASUTA_TEIST_KEELT, "
      "PARTNER_KOHT.NIMI AS PARTNER_KOHT_NIMI,\n"
      "LH1.PROJEKT_ID, PR1.NIMI AS PROJ_NIMI, LH1.MAKSE_T_ID, MT1.NIMI AS MAKSE_T_NIMI,\n"
      "LP1.PERE_ALUSDOK_ID, LP1.PERE_ALUSDOK_KUUP,\n"
      "COALESCE(LH1.ALUSDOK_ID, 0) AS ALUSDOK_ID,\n"
      "LH1.YLD_KULUD_VAL, LH1.YLD_KULUD, LH1.KAUBA_SOETUS, DOK_AGENT.NIMI AS DOK_AGENT_NIMI, "
      "LH1.KOKKU_KM_TA_VAL, LH1.KAIBEMAKS_VAL\n"
      "from L_DOK_HEAD LH1\n"
      "left join LDOK_PERE_ESIMENE_INFO(LH1.L_DOK_HEAD_ID) LP1 on 1=1\n"
      "left outer join PARTNER ON PARTNER.PART_ID=LH1.PART_ID\n"
      "left outer join PARTNER_KOHT ON PARTNER_KOHT.PART_KOHT_ID=LH1.PART_KOHT_ID\n"
      "left outer join PROJEKT PR1 on PR1.PROJEKT_ID=LH1.PROJEKT_ID\n"
      "left outer join MAKSE_T MT1 on MT1.MAKSE_T_ID=LH1.MAKSE_T_ID\n"
      "left outer join PARTN_AGENDID DOK_AGENT on DOK_AGENT.PART_ID=LH1.AGENT_ID";

// Build appends a where clause to this text too, so the statement has to end with its joins.
const char *const CashDocumentSelect
    = "select R_DOK.*, PARTNER.FULL_NAME AS PART_NIMI, PARTNER.KOOD AS PART_KOOD\n"
      "from R_DOK\n"
      "left outer join PARTNER ON PARTNER.PART_ID=R_DOK.PART_ID";

// L_DOK_HEAD is joined twice, once for the shortage and once for the surplus document, and both
// joins are optional because an act may have neither. The warehouse join is an inner one: an act
// without a matching warehouse does not appear. The aliases ending in _DOK_TYYP and _DOK_STATE are
// looked up by name when the document numbers are shown, so renaming one here would blank the text
// or lose the deleted mark.
const char *const StockCountSelect
    = "select INV_PAIS.*, OMA_LADU.NIMI as OMA_LADU_NIMI,\n"
      "PUUDU.DOK_TYYP_KOOD as PUUDU_DOK_TYYP, PUUDU.DOK_NR as PUUDU_DOK_NR, PUUDU.STATE as PUUDU_DOK_STATE,\n"
      "YLE.DOK_TYYP_KOOD as YLE_DOK_TYYP, YLE.DOK_NR as YLE_DOK_NR, YLE.STATE as YLE_DOK_STATE\n"
      "from INV_PAIS\n"
      "join OMA_LADU on OMA_LADU.OMA_LADU_ID = INV_PAIS.OMA_LADU_ID\n"
      "left join L_DOK_HEAD PUUDU on PUUDU.L_DOK_HEAD_ID = INV_PAIS.PUUDU_L_DOK_ID\n"
      "left join L_DOK_HEAD YLE on YLE.L_DOK_HEAD_ID = INV_PAIS.YLE_L_DOK_ID";

// The shortage or surplus document of a stock-count act as its type and
// number; deleted ones (state 2) say so.
QString stockCountDocumentText(const db::Field &numberField, const char *typeColumn, const char *stateColumn)
{
    // The type and state are taken from the same current row as the number, through the dataset
    // the field belongs to.
    const db::DataSet &ds = *numberField.dataSet();
    const db::Field *type = ds.FindField(QLatin1String(typeColumn));
    const db::Field *state = ds.FindField(QLatin1String(stateColumn));
    const QString typeText = type ? type->AsString().trimmed() : QString();
    // An act without such a document has nulls from the left join and shows nothing, not a lone
    // type or number.
    if (typeText.isEmpty() || numberField.IsNull()) return QString();
    QString text = typeText + QLatin1Char(' ') + numberField.AsString();
    // A missing or null state counts as not deleted. With type "AB", number 17 and state 2 the
    // result is "AB 17 (kustutatud)", the word in brackets being translated; with state 1 it is
    // "AB 17".
    if (state && !state->IsNull() && state->AsInteger() == 2)
        text += QStringLiteral(" (") + _(QStringLiteral("kustutatud")) + QLatin1Char(')');
    return text;
}

// The field's value in a buffered row of the dataset.
QVariant warehouseRowValue(const db::DataSet &ds, int row, const char *column)
{
    // Reads by row index and does not move the dataset, so no scroll happens and the current row
    // stays current.
    return ds.valueAt(row, ds.FieldByName(QLatin1String(column))->Index());
}

} // namespace

// --- warehouses ----------------------------------------------------------------------------

void TWarehousesModule::quOmaLaodBeforeOpen(db::DataSet &)
{
    // A transaction assigned earlier by a caller is kept; trBaasAndmed is only the fallback.
    if (!quOmaLaod.transaction()) quOmaLaod.setTransaction(&dm->Main->trBaasAndmed);
}

void TWarehousesModule::quOmaLaodAfterOpen(db::DataSet &dataSet)
{
    db::RequireFields(dataSet, { "NIMI" });
    // Codes, ids and names share one handler, which receives the field along with the text and so
    // can tell which of them was typed into.
    const auto finder = [this](db::Field &f, const QString &text) { dm->OnSetInputTextCheck(f, text); };
    stockfields::BindSetText(dataSet,
        { "RIIGI_KOOD", "MM_KOOD", "REALIS_PART_ID", "REALIS_PART_NIMI", "REALIS_PART_KOHT_ID",
            "REALIS_PART_KOHT_NIMI" },
        finder);
    // A partner is found by typing its name.
    dataSet.FieldByName(QStringLiteral("REALIS_PART_NIMI"))->ReadOnly = false;
    const auto date = [this](db::Field &f, const QString &text) { dm->OnDateFieldSetText(f, text); };
    stockfields::BindSetText(dataSet, { "KMREG_KUUP", "KMREG_KUSTUT_KUUP" }, date);
    stockfields::BindGetText(
        dataSet, { "TULEVIKUOSTUD_SOETUSES", "USE_IN_WEBSHOP" }, &TdmLaduMainData::OnBoolJahEiGetText);
}

void TWarehousesModule::quOmaLaodAfterPost(db::DataSet &dataSet)
{
    // The lookup builds its text from the warehouse's name and address, so an open one would go on
    // showing the old values after a post or delete. A closed one is left closed and reads fresh
    // rows when it is next opened.
    if (quluSihtLadu.Active()) dm->ReopenLookup(quluSihtLadu, &dataSet);
}

void TWarehousesModule::quOmaLaodDeleteError(db::DataSet &, const db::DbError &error)
{
    // Errors other than the schema's own exceptions, such as a lost connection, return from here
    // and are rethrown unchanged by TDeleteCheckedQuery::internalDelete.
    if (error.sqlCode() != SchemaExceptionSqlCode) return;
    ui::ShowMessage(_(QStringLiteral("Viga:")) + QLatin1Char(' ') + error.raisedText());
    // The user has already seen the reason, so Abort takes the place of the database error; it
    // still stops the delete, as a plain return would let the original error through as well.
    throw db::Abort();
}

// --- places of an article -------------------------------------------------------------------

void TWarehousesModule::quArtLaoKohadNewRecord(db::DataSet &dataSet)
{
    // The new row is not among the buffered rows yet.
    dataSet.FieldByName(QStringLiteral("POHIKOHT"))->setAsInteger(dataSet.RecordCount() == 0 ? 1 : 0);
}

// Refuses to delete the main place of an article in a warehouse while other places there are not
// main ones. The extra places have to go first; a main place that stands alone in its warehouse
// may be deleted.
void TWarehousesModule::quArtLaoKohadBeforeDelete(db::DataSet &dataSet)
{
    TdmLaduMainData::PostMasterBeforeDetailChange(dataSet);
    // All rows are needed before counting and comparing: an extra place not yet fetched would be
    // missed and the delete let through.
    dataSet.FetchAll();
    if (dataSet.RecordCount() < 2) return;
    // Extra places may be deleted at any time; only a main place needs the check below.
    if (dataSet.FieldByName(QStringLiteral("POHIKOHT"))->AsInteger() != 1) return;
    // The rows are read where they stand, so the current row stays as it was.
    const QVariant warehouse = dataSet.FieldByName(QStringLiteral("OMA_LADU_ID"))->Value();
    const int current = dataSet.RecNo();
    // Suppose warehouse 3 has a main place and one extra, and warehouse 5 only a main one.
    // Deleting the main place of 3 meets the extra row with POHIKOHT 0 and throws. Deleting that
    // of 5 finds no other row of warehouse 5, so the loop ends quietly.
    for (int row = 0; row < dataSet.RecordCount(); ++row) {
        // Skipping the row itself only saves work: it is a main place, so it could not raise the
        // error anyway.
        if (row == current) continue;
        if (db::compareValues(warehouseRowValue(dataSet, row, "OMA_LADU_ID"), warehouse) != 0) continue;
        if (warehouseRowValue(dataSet, row, "POHIKOHT").toInt() != 1)
            throw EAppError(_(QStringLiteral("Enne artikli põhikoha kustutamist tuleb kustutada lisakohad")));
    }
}

// Posting a main place can make the database change the flags of the article's other places, which
// the buffered rows do not show. The set is therefore read again, but only when there are other
// rows and the posted one is a main place.
void TWarehousesModule::quArtLaoKohadAfterPost(db::DataSet &dataSet)
{
    if (dataSet.RecordCount() < 2) return;
    if (dataSet.FieldByName(QStringLiteral("POHIKOHT"))->AsInteger() != 1) return;
    // The key is saved before Close, since the field has no row to read afterwards. Reopening
    // starts at the first row, and Locate brings the user back to the place just posted.
    const QVariant place = dataSet.FieldByName(QStringLiteral("ART_LAOKOHAD_ID"))->Value();
    dataSet.Close();
    dataSet.Open();
    dataSet.Locate(QStringLiteral("ART_LAOKOHAD_ID"), place);
}

// --- stock-count finder ---------------------------------------------------------------------

void TWarehousesModule::quOtsiInvAktBeforeOpen(db::DataSet &)
{
    // Opening the finder opens the warehouse set as well, which runs quOmaLaodBeforeOpen and so
    // settles its transaction first.
    quOmaLaod.Open();
}

// Bound in Build as a plain function pointer, so it has to stay static, like the other text
// handlers of this finder. Unknown states show their number, for example 4 as "4", and a null
// shows nothing.
QString TWarehousesModule::quOtsiInvAktKINNITATUDGetText(const db::Field &field, bool)
{
    if (field.IsNull()) return QString();
    switch (const int state = field.AsInteger()) {
    case 0:
        return _(QStringLiteral("Pooleli"));
    case 1:
        return _(QStringLiteral("Kinnitatud"));
    case 2:
        return _(QStringLiteral("Tühistatud"));
    default:
        return QString::number(state);
    }
}

// The words are for display only. Stage 1 reads "Esimene" in the grid but "1" in the editor, so
// what is typed back remains a number; a stage such as 3 is "3" in both.
QString TWarehousesModule::quOtsiInvAktINV_TYYPGetText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    const int stage = field.AsInteger();
    if (display && stage == 1) return _(QStringLiteral("Esimene"));
    if (display && stage == 2) return _(QStringLiteral("Teine"));
    return QString::number(stage);
}

QString TWarehousesModule::quOtsiInvAktPUUDU_DOK_NRGetText(const db::Field &field, bool)
{
    return stockCountDocumentText(field, "PUUDU_DOK_TYYP", "PUUDU_DOK_STATE");
}

QString TWarehousesModule::quOtsiInvAktYLE_DOK_NRGetText(const db::Field &field, bool)
{
    return stockCountDocumentText(field, "YLE_DOK_TYYP", "YLE_DOK_STATE");
}

// --- the datasets ---------------------------------------------------------------------------

void TWarehousesModule::Build()
{
    // These handlers are kept by the datasets and called long after Build has returned, so they
    // capture this and reach the owner through dm at the time of the call. The articles area must
    // already exist, because its dataset becomes the master of quArtLaoKohad below.
    const auto finder = [this](db::Field &f, const QString &text) { dm->OnSetInputTextCheck(f, text); };
    const auto numeric = [this](db::Field &f, const QString &text) { dm->OnNumericFieldSetText(f, text); };
    const auto date = [this](db::Field &f, const QString &text) { dm->OnDateFieldSetText(f, text); };

    // Warehouses.
    quOmaLaod.Name = QStringLiteral("quOmaLaod");
    quOmaLaod.setSQL(QString::fromLatin1(WarehouseSelect));
    MakeEditable(quOmaLaod, QStringLiteral("OMA_LADU"), db::ColumnList(WarehouseColumns),
        { QStringLiteral("OMA_LADU_ID") });
    // The joined names stay as typed; the refresh gives back the table's own columns.
    KeyFromGenerator(quOmaLaod, QStringLiteral("OMA_LADU_ID"), QStringLiteral("OMA_LADU_ID_GEN"));
    quOmaLaod.BeforeOpen = [this](db::DataSet &ds) { quOmaLaodBeforeOpen(ds); };
    quOmaLaod.AfterOpen = [this](db::DataSet &ds) { quOmaLaodAfterOpen(ds); };
    quOmaLaod.AfterPost = [this](db::DataSet &ds) { quOmaLaodAfterPost(ds); };
    // Copies the handler assigned just above, so this line has to come after it. A deleted
    // warehouse then leaves the open lookup too.
    quOmaLaod.AfterDelete = quOmaLaod.AfterPost;
    quOmaLaod.OnDeleteError = [this](db::DataSet &ds, const db::DbError &e) { quOmaLaodDeleteError(ds, e); };

    quluSihtLadu.Name = QStringLiteral("quluSihtLadu");
    // The text is the name, then " - " and the address if there is one: "Ladu A" with address
    // "Tartu" gives "Ladu A - Tartu", with an empty address just "Ladu A". Warehouses without a
    // REALIS_PART_ID come first; the 2 in the order is the second column, LIST_FIELD.
    quluSihtLadu.setSQL(QStringLiteral(
        "select OMA_LADU_ID, cast(trim(NIMI) || case when trim(coalesce(AADR, '')) <> '' then ' - ' || "
        "trim(AADR) else '' end as varchar(260)) as LIST_FIELD\n"
        "from OMA_LADU\n"
        "order by case when REALIS_PART_ID is null then 0 else 1 end, 2"));
    quluSihtLadu.ReadOnly = true;

    // Places of an article; the article set is its master.
    quArtLaoKohad.Name = QStringLiteral("quArtLaoKohad");
    quArtLaoKohad.setMaster(&dm->Articles->quArtiklid);
    dm->Articles->RegisterArticleDetail(quArtLaoKohad);
    // The ART_ID parameter ties the rows to the current article of the master. Places of all its
    // warehouses come together, which is why the delete check compares OMA_LADU_ID. Within a
    // warehouse the descending order puts the main place (1) before the extra ones (0).
    quArtLaoKohad.setSQL(QStringLiteral(
        "select AL.ART_LAOKOHAD_ID, AL.ART_ID, AL.OMA_LADU_ID, OL.NIMI as OMA_LADU_NIMI, AL.LAOKOHT_KOOD, "
        "AL.POHIKOHT\n"
        "from ART_LAOKOHAD AL\n"
        "left join OMA_LADU OL on OL.OMA_LADU_ID = AL.OMA_LADU_ID\n"
        "where AL.ART_ID = :ART_ID\n"
        "order by AL.OMA_LADU_ID, AL.POHIKOHT desc"));
    MakeEditable(quArtLaoKohad, QStringLiteral("ART_LAOKOHAD"),
        db::ColumnList("ART_LAOKOHAD_ID,ART_ID,OMA_LADU_ID,LAOKOHT_KOOD,POHIKOHT"),
        { QStringLiteral("ART_LAOKOHAD_ID") });
    // What the database changed in the other places shows after the set is read again.
    quArtLaoKohad.Update.RefreshSQL.clear();
    KeyFromGenerator(quArtLaoKohad, QStringLiteral("ART_LAOKOHAD_ID"), QStringLiteral("GEN_ART_LAOKOHAD_ID"));
    // The finder is captured by value, as it is a local of Build; a reference would dangle by the
    // time the dataset opens.
    quArtLaoKohad.AfterOpen = [finder](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "OMA_LADU_NIMI", "Ladu" }, { "LAOKOHT_KOOD", "Asukoht laos" }, { "POHIKOHT", "Põhikoht" } });
        db::HideFields(ds, { "ART_LAOKOHAD_ID", "ART_ID", "OMA_LADU_ID" });
        // ART_ID and OMA_LADU_ID are required although hidden above, so a row lacking one of them
        // fails on a column the user cannot see.
        db::RequireFields(ds, { "ART_ID", "OMA_LADU_ID", "LAOKOHT_KOOD" });
        stockfields::BindSetText(ds, { "OMA_LADU_ID", "OMA_LADU_NIMI" }, finder);
        stockfields::BindSetText(ds, { "LAOKOHT_KOOD" }, &TdmLaduMainData::OnKoodiVeergSetText);
        stockfields::BindSetText(ds, { "POHIKOHT" }, &TdmLaduMainData::MyBoolFieldSetText);
        stockfields::BindGetText(ds, { "POHIKOHT" }, &TdmLaduMainData::OnBoolJahEiGetText);
    };
    quArtLaoKohad.OnNewRecord = [this](db::DataSet &ds) { quArtLaoKohadNewRecord(ds); };
    // Insert and edit use the owner's handler directly. BeforeDelete has a check of its own, and a
    // dataset event holds one handler, so quArtLaoKohadBeforeDelete calls the same function
    // itself.
    quArtLaoKohad.BeforeInsert = &TdmLaduMainData::PostMasterBeforeDetailChange;
    quArtLaoKohad.BeforeEdit = &TdmLaduMainData::PostMasterBeforeDetailChange;
    quArtLaoKohad.BeforeDelete = [this](db::DataSet &ds) { quArtLaoKohadBeforeDelete(ds); };
    quArtLaoKohad.AfterPost = [this](db::DataSet &ds) { quArtLaoKohadAfterPost(ds); };

    // Minimum and purchase quantities.
    quArtLaduKogused.Name = QStringLiteral("quArtLaduKogused");
    quArtLaduKogused.setSQL(
        QStringLiteral("select K.ART_LADU_KOGUS_ID, K.ART_ID, A.NIMI as ART_NIMI, A.YHIK, K.OMA_LADU_ID, "
                       "OL.NIMI as OMA_LADU_NIMI, K.MIN_KOGUS, K.OSTU_KOGUS, K.MADE, K.MADE_BY\n"
                       "from ART_LADU_KOGUS K\n"
                       "left join ARTIKKEL A on A.ART_ID = K.ART_ID\n"
                       "left join OMA_LADU OL on OL.OMA_LADU_ID = K.OMA_LADU_ID\n"
                       "order by K.ART_ID, K.OMA_LADU_ID"));
    // MADE and MADE_BY are selected for display but left out of the written columns, as are the
    // joined article and warehouse names.
    MakeEditable(quArtLaduKogused, QStringLiteral("ART_LADU_KOGUS"),
        db::ColumnList("ART_LADU_KOGUS_ID,ART_ID,OMA_LADU_ID,MIN_KOGUS,OSTU_KOGUS"),
        { QStringLiteral("ART_LADU_KOGUS_ID") });
    quArtLaduKogused.Update.RefreshSQL.clear();
    KeyFromGenerator(
        quArtLaduKogused, QStringLiteral("ART_LADU_KOGUS_ID"), QStringLiteral("GEN_ART_LADU_KOGUS_ID"));
    quArtLaduKogused.AfterOpen = [finder, numeric](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "ART_ID", "ArtKood" }, { "ART_NIMI", "ArtikliNimi" }, { "YHIK", "Ühik" },
                { "OMA_LADU_NIMI", "Ladu" }, { "MIN_KOGUS", "MinKogus" }, { "OSTU_KOGUS", "OstuKogus" },
                { "MADE", "Lisatud" }, { "MADE_BY", "Kasutaja" } });
        db::HideFields(ds, { "ART_LADU_KOGUS_ID", "OMA_LADU_ID" });
        db::RequireFields(ds, { "ART_ID", "OMA_LADU_ID" });
        stockfields::BindSetText(ds, { "ART_ID", "ART_NIMI", "OMA_LADU_NIMI" }, finder);
        stockfields::BindSetText(ds, { "MIN_KOGUS", "OSTU_KOGUS" }, numeric);
    };

    // Document finders.
    quOtsiRDok.Name = QStringLiteral("quOtsiRDok");
    quOtsiRDok.setSQL(QString::fromLatin1(CashDocumentSelect));
    // Refreshing a row runs the same select narrowed to its key, so the refreshed row has the same
    // columns as the list, joined partner names included.
    quOtsiRDok.Update.RefreshSQL = QString::fromLatin1(CashDocumentSelect)
        + QStringLiteral("\nwhere R_DOK.R_DOK_HEAD_ID = :R_DOK_HEAD_ID");
    quOtsiRDok.ReadOnly = true;
    quOtsiRDok.AfterOpen = [](db::DataSet &ds) {
        stockfields::BindGetText(ds, { "STATE" }, &TdmLaduMainData::OnDokStateFieldGetText);
        stockfields::SetDisplayFormat(ds, { "SUMMA" }, QStringLiteral("#,##0.00"));
    };

    quOtsiLDok.Name = QStringLiteral("quOtsiLDok");
    quOtsiLDok.setSQL(QString::fromLatin1(WarehouseDocumentSelect));
    // The condition uses the alias LH1 of the select; renaming the alias there breaks this
    // refresh, while the list itself would still open.
    quOtsiLDok.Update.RefreshSQL = QString::fromLatin1(WarehouseDocumentSelect)
        + QStringLiteral("\nwhere LH1.L_DOK_HEAD_ID = :L_DOK_HEAD_ID");
    quOtsiLDok.ReadOnly = true;
    quOtsiLDok.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "DOK_KUUP", "Kuup." }, { "DOK_NR", "Dok.nr" }, { "DOK_TYYP_KOOD", "Dok.tüüp" },
                { "PART_ID", "Part.id" }, { "SELGITUS", "Selgitus" }, { "STATE", "Seisund" },
                { "KOIK_KOKKU_VAL", "Summa" }, { "TEH_LIIK_KOOD", "Dok.teh.liik" }, { "VAL_KOOD", "Val" },
                { "DOK_TEG_NR", "Dok.teg.nr" }, { "DOK_TEG_NIMI", "Dok.teg.nimi" },
                { "YLD_KULUD_VAL", "ÜldKuludVal" }, { "YLD_KULUD", "ÜldKulud" },
                { "KAUBA_SOETUS", "Soetushind" }, { "KOKKU_KM_TA_VAL", "KokkuKMta" },
                { "KAIBEMAKS_VAL", "KokkuKM" } });
        stockfields::BindGetText(ds, { "STATE" }, &TdmLaduMainData::OnDokStateFieldGetText);
        stockfields::SetDisplayFormat(ds,
            { "KOIK_KOKKU_VAL", "YLD_KULUD_VAL", "YLD_KULUD", "KAUBA_SOETUS", "KOKKU_KM_TA_VAL",
                "KAIBEMAKS_VAL" },
            QStringLiteral("#,##0.00"));
    };

    quOtsiDokProp.Name = QStringLiteral("quOtsiDokProp");

    quOtsiInvAkt.Name = QStringLiteral("quOtsiInvAkt");
    quOtsiInvAkt.setSQL(QString::fromLatin1(StockCountSelect));
    // The document numbers, types and states come from the joins and are not written; the act
    // stores only the ids PUUDU_L_DOK_ID and YLE_L_DOK_ID.
    MakeEditable(quOtsiInvAkt, QStringLiteral("INV_PAIS"),
        db::ColumnList("INV_PAIS_ID,ARV_KUUP,DELETED,DELETED_BY,INV_NIMI,KINNITATUD,OMA_LADU_ID,"
                       "PUUDU_L_DOK_ID,YLE_L_DOK_ID,INV_TYYP"),
        { QStringLiteral("INV_PAIS_ID") });
    quOtsiInvAkt.Update.RefreshSQL.clear();
    KeyFromGenerator(quOtsiInvAkt, QStringLiteral("INV_PAIS_ID"), QStringLiteral("GEN_INV_PAIS_ID"));
    quOtsiInvAkt.BeforeOpen = [this](db::DataSet &ds) { quOtsiInvAktBeforeOpen(ds); };
    // A new act starts as 0, shown as "Pooleli"; left null, its state would show as empty text.
    quOtsiInvAkt.OnNewRecord
        = [](db::DataSet &ds) { ds.FieldByName(QStringLiteral("KINNITATUD"))->setAsInteger(0); };
    quOtsiInvAkt.AfterOpen = [date](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "ARV_KUUP", "Arvest.kuup" }, { "OMA_LADU_ID", "Ladu" }, { "OMA_LADU_NIMI", "Ladu" },
                { "INV_NIMI", "Inv.nimi" }, { "KINNITATUD", "Seisund" }, { "INV_TYYP", "Inv.tüüp" },
                { "MADE", "Koostatud" }, { "MADE_BY", "Koostaja" }, { "PUUDU_DOK_NR", "Puudujäägi laodok." },
                { "YLE_DOK_NR", "Ülejäägi laodok." } });
        db::HideFields(ds, { "DELETED", "DELETED_BY" });
        db::RequireFields(ds, { "OMA_LADU_ID", "INV_NIMI" });
        stockfields::BindSetText(ds, { "ARV_KUUP" }, date);
        stockfields::BindGetText(ds, { "KINNITATUD" }, &TWarehousesModule::quOtsiInvAktKINNITATUDGetText);
        stockfields::BindGetText(ds, { "INV_TYYP" }, &TWarehousesModule::quOtsiInvAktINV_TYYPGetText);
        // The handler sits on the number column alone but also reads the type and state columns of
        // the row, so all three must remain in the select.
        stockfields::BindGetText(ds, { "PUUDU_DOK_NR" }, &TWarehousesModule::quOtsiInvAktPUUDU_DOK_NRGetText);
        stockfields::BindGetText(ds, { "YLE_DOK_NR" }, &TWarehousesModule::quOtsiInvAktYLE_DOK_NRGetText);
    };

    // The document log, written in the document search's transaction.
    sqlLDokLog.setSQL(QStringLiteral(
        "insert into L_DOK_LOG (L_DOK_HEAD_ID, TOIMING, SELGITUS) values (:DOK_ID, :TOIMING, :SELGITUS)"));
}
