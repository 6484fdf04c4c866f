/*
 * Keeps an article's dated VAT codes and its sales-tax exemptions as two detail sets of the
 * article register, each following the register's current article. Build must run before anything
 * else here, because it supplies the SQL, the keys and the handlers, and AddArticleVatCode borrows
 * its insert text from there. A saved or deleted rate goes back to the register through
 * RefreshArticleRow, so the article row shows the rate now in force. WriteArticleVatRate travels
 * the other way: it takes the values the register kept before its post and turns them into a row
 * of the rate set. AddArticleVatCode bypasses both sets and commits through its own transaction.
 */
#include "common/masterdata/articlevat.h"

#include "common/dbcore/finance.h"
#include "common/masterdata/articles.h"
#include "common/masterdata/vatrates.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"

namespace
{

// RIIGI_KOOD and KM_NIMI come from KM_MAARAD through the join and are not stored in ART_KM_MAARAD,
// so the insert and update below leave them out. The left join keeps a row whose code has no match
// there. The list and the single-row refresh share this text, so both return the same columns.
const char *const artKmMaaradSelect
    = "select AKM.ART_KM_MAARAD_ID, AKM.ART_ID, KM.RIIGI_KOOD, AKM.KM_KOOD, KM.NIMI as KM_NIMI,\n"
      "  AKM.ART_KM_ALATES_KUUP\n"
      "from ART_KM_MAARAD AKM\n"
      "left join KM_MAARAD KM on KM.KOOD = AKM.KM_KOOD\n";

const char *const artMmVabastSelect = "select V.ART_MM_VABAST_ID, V.ART_ID, V.MM_KOOD, M.MM_NIMI\n"
                                      "from ART_MM_VABAST V\n"
                                      "left join MYYGIMAKSUD M on M.MM_KOOD = V.MM_KOOD\n";

} // namespace

void TArticleVatModule::Build()
{
    trLisaArtKmKood.Params = db::ReadCommittedNoWait();
    db::Query &articles = dm->Articles->quArtiklid;

    // The sort order is also a rule for deleting: quArtKMMaaradBeforeDelete takes the first row it
    // meets for a country as that country's newest. Changing the order by clause would change
    // which rate may be deleted.
    quArtKMMaarad.Name = QStringLiteral("quArtKMMaarad");
    // The company's country sorts first ('0'), the others by their code.
    quArtKMMaarad.setSQL(QString::fromLatin1(artKmMaaradSelect)
        + QStringLiteral(
            "where AKM.ART_ID = :ART_ID\n"
            "order by case when KM.RIIGI_KOOD = :VAIKIMISI_RIIK then '0' else KM.RIIGI_KOOD end,\n"
            "  AKM.ART_KM_ALATES_KUUP desc"));
    quArtKMMaarad.Update.InsertSQL
        = QStringLiteral("insert into ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP)\n"
                         "values (:ART_KM_MAARAD_ID, :ART_ID, :KM_KOOD, :ART_KM_ALATES_KUUP)");
    // The OLD_ parameter carries the key as it was read, so the statement finds the stored row by
    // its original key.
    quArtKMMaarad.Update.ModifySQL
        = QStringLiteral("update ART_KM_MAARAD set ART_ID = :ART_ID, KM_KOOD = :KM_KOOD,\n"
                         "  ART_KM_ALATES_KUUP = :ART_KM_ALATES_KUUP\n"
                         "where ART_KM_MAARAD_ID = :OLD_ART_KM_MAARAD_ID");
    quArtKMMaarad.Update.DeleteSQL
        = QStringLiteral("delete from ART_KM_MAARAD where ART_KM_MAARAD_ID = :OLD_ART_KM_MAARAD_ID");
    quArtKMMaarad.Update.RefreshSQL = QString::fromLatin1(artKmMaaradSelect)
        + QStringLiteral("where AKM.ART_KM_MAARAD_ID = :ART_KM_MAARAD_ID");
    quArtKMMaarad.setMaster(&articles);
    quArtKMMaarad.BeforeOpen = [this](db::DataSet &ds) { quArtKMMaaradBeforeOpen(ds); };
    quArtKMMaarad.AfterOpen = [this](db::DataSet &ds) { quArtKMMaaradAfterOpen(ds); };
    quArtKMMaarad.BeforeInsert = &TdmLaduMainData::PostMasterBeforeDetailChange;
    quArtKMMaarad.BeforeEdit = &TdmLaduMainData::PostMasterBeforeDetailChange;
    // Deleting has its own rule, while inserting and editing share the handler that the exemption
    // set uses too.
    quArtKMMaarad.BeforeDelete = [this](db::DataSet &ds) { quArtKMMaaradBeforeDelete(ds); };
    quArtKMMaarad.AfterPost = [this](db::DataSet &ds) { quArtKMMaaradAfterPost(ds); };
    quArtKMMaarad.AfterDelete = [this](db::DataSet &ds) { quArtKMMaaradAfterDelete(ds); };
    // AddArticleVatCode draws its ids from the same generator, so rows added there and rows added
    // in this set cannot receive the same key.
    finance::KeyFromGenerator(
        quArtKMMaarad, QStringLiteral("ART_KM_MAARAD_ID"), QStringLiteral("GEN_ART_KM_MAARAD_ID"));
    dm->Articles->RegisterArticleDetail(quArtKMMaarad);

    quArtMMVabast.Name = QStringLiteral("quArtMMVabast");
    quArtMMVabast.setSQL(QString::fromLatin1(artMmVabastSelect)
        + QStringLiteral("where V.ART_ID = :ART_ID\norder by V.MM_KOOD"));
    // The statements are built from the table's own three columns; MM_NIMI is only joined for
    // display and must stay out of the list.
    quArtMMVabast.Update = db::TableUpdateSql(QStringLiteral("ART_MM_VABAST"),
        { QStringLiteral("ART_MM_VABAST_ID"), QStringLiteral("ART_ID"), QStringLiteral("MM_KOOD") },
        { QStringLiteral("ART_MM_VABAST_ID") });
    quArtMMVabast.Update.RefreshSQL = QString::fromLatin1(artMmVabastSelect)
        + QStringLiteral("where V.ART_MM_VABAST_ID = :ART_MM_VABAST_ID");
    quArtMMVabast.setMaster(&articles);
    quArtMMVabast.AfterOpen = [this](db::DataSet &ds) { quArtMMVabastAfterOpen(ds); };
    quArtMMVabast.BeforeInsert = &TdmLaduMainData::PostMasterBeforeDetailChange;
    quArtMMVabast.BeforeEdit = &TdmLaduMainData::PostMasterBeforeDetailChange;
    finance::KeyFromGenerator(
        quArtMMVabast, QStringLiteral("ART_MM_VABAST_ID"), QStringLiteral("GEN_ART_MM_VABAST_ID"));
    dm->Articles->RegisterArticleDetail(quArtMMVabast);
}

// --- rules ---------------------------------------------------------------------------------

void TArticleVatModule::quArtKMMaaradBeforeOpen(db::DataSet &)
{
    // The article comes from the master row, but the country used for sorting does not, so it is
    // set before each opening. A changed company country therefore takes effect the next time the
    // set opens.
    quArtKMMaarad.ParamByName(QStringLiteral("VAIKIMISI_RIIK"))
        .setAsString(dm->Main->GetCompanyCountryCode());
}

void TArticleVatModule::quArtKMMaaradAfterOpen(db::DataSet &dataSet)
{
    // Labels, visibility and text handlers are attached to the fields after each opening,
    // including the reopenings done by the delete and post rules.
    const auto field = [&dataSet](const char *name) { return dataSet.FieldByName(QLatin1String(name)); };
    field("ART_KM_MAARAD_ID")->Visible = false;
    db::Field *article = field("ART_ID");
    article->Visible = false;
    article->Required = true;
    field("RIIGI_KOOD")->DisplayLabel = _(QStringLiteral("RIIK"));
    db::Field *code = field("KM_KOOD");
    code->DisplayLabel = _(QStringLiteral("KOOD"));
    code->Required = true;
    code->OnSetText = [this](db::Field &f, const QString &text) { quArtKMMaaradKM_KOODSetText(f, text); };
    db::Field *name = field("KM_NIMI");
    name->DisplayLabel = _(QStringLiteral("NIMI"));
    name->OnSetText = [this](db::Field &f, const QString &text) { dm->OnSetInputTextCheck(f, text); };
    db::Field *from = field("ART_KM_ALATES_KUUP");
    from->DisplayLabel = _(QStringLiteral("ALATES_KUUP"));
    from->OnSetText = [this](db::Field &f, const QString &text) { dm->OnDateFieldSetText(f, text); };
}

void TArticleVatModule::quArtKMMaaradKM_KOODSetText(db::Field &field, const QString &text)
{
    const QString code = text.trimmed();
    // Blank input is ignored and the field keeps the code it had; the code is a required field.
    if (code.isEmpty()) return;
    dm->OnSetInputTextCheck(field, code);
}

void TArticleVatModule::quArtKMMaaradBeforeDelete(db::DataSet &dataSet)
{
    // All rows must be loaded before counting, otherwise RecordCount could reflect only the part
    // fetched so far. An article's single remaining rate may be deleted without the check below.
    dataSet.FetchAll();
    if (dataSet.RecordCount() < 2) return;
    // The id and country are remembered now because the reopening below loses the current row.
    const int id = dataSet.FieldByName(QStringLiteral("ART_KM_MAARAD_ID"))->AsInteger();
    const QVariant country = dataSet.FieldByName(QStringLiteral("RIIGI_KOOD"))->Value();
    // Read again: another user may have added a newer rate meanwhile.
    dataSet.Close();
    dataSet.Open();
    bool found = false;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        // Rows of a country stand together with the latest start date first, so the search stops
        // at its newest. If a country has row 7 from 2024 and row 3 from 2020, it stops at 7:
        // deleting 3 is refused, while deleting 7 goes on with the cursor already on that row.
        if (db::compareValues(dataSet.FieldByName(QStringLiteral("RIIGI_KOOD"))->Value(), country) == 0) {
            found = true;
            break;
        }
    }
    // No row of that country is left after rereading, so there is nothing to delete and the
    // operation ends quietly.
    if (!found) throw db::Abort();
    if (dataSet.FieldByName(QStringLiteral("ART_KM_MAARAD_ID"))->AsInteger() != id)
        throw EAppError(_(QStringLiteral("Kustutada saab ainult riigis kehtivuselt uusimat määra!")));
}

void TArticleVatModule::quArtKMMaaradAfterPost(db::DataSet &dataSet)
{
    // The id is taken first, since refreshing the article and reopening this set can both move or
    // drop the current row.
    const int id = dataSet.FieldByName(QStringLiteral("ART_KM_MAARAD_ID"))->AsInteger();
    // The article's rate for today and its price with VAT follow the row.
    dm->Articles->RefreshArticleRow();
    // The refresh of the master may have closed or emptied this set; then there is no row to
    // return to.
    if (!dataSet.Active() || dataSet.IsEmpty()) return;
    // Reopening puts the saved row in its sorted place and reads the joined country and name
    // again; Locate then returns to it.
    dataSet.Close();
    dataSet.Open();
    dataSet.Locate(QStringLiteral("ART_KM_MAARAD_ID"), id);
}

void TArticleVatModule::quArtKMMaaradAfterDelete(db::DataSet &)
{
    // The removed row may have been the one in force, so the article's rate is read again.
    dm->Articles->RefreshArticleRow();
}

void TArticleVatModule::quArtMMVabastAfterOpen(db::DataSet &dataSet)
{
    dataSet.FieldByName(QStringLiteral("ART_MM_VABAST_ID"))->Visible = false;
    dataSet.FieldByName(QStringLiteral("ART_ID"))->Visible = false;
    db::Field *code = dataSet.FieldByName(QStringLiteral("MM_KOOD"));
    code->DisplayLabel = _(QStringLiteral("Mmkl"));
    code->Required = true;
    code->OnSetText = [this](db::Field &f, const QString &text) { dm->OnSetInputTextCheck(f, text); };
    dataSet.FieldByName(QStringLiteral("MM_NIMI"))->DisplayLabel = _(QStringLiteral("Müügimaksu nimetus"));
}

// --- operations -------------------------------------------------------------------------------

void TArticleVatModule::WriteArticleVatRate()
{
    const TArticlesModule &articles = *dm->Articles;
    // The register saved this id before its post; zero or less means that no rate was chosen and
    // nothing is written.
    const int vatRate = articles.KmIdBeforePost;
    if (vatRate <= 0) return;
    if (!quArtKMMaarad.Active()) quArtKMMaarad.Open();
    const QString country = dm->Vat->GetVatRateCountry(vatRate);
    const QString code = dm->Vat->GetVatRateCode(vatRate);
    db::Field *rowCode = quArtKMMaarad.FieldByName(QStringLiteral("KM_KOOD"));
    // A zero id means the article had no rate row, so the search is skipped. A row that can no
    // longer be found leads to an added row as well.
    if (articles.ArtKmMaaradIdBeforePost != 0
        && quArtKMMaarad.Locate(QStringLiteral("ART_KM_MAARAD_ID"), articles.ArtKmMaaradIdBeforePost)) {
        // Leaving before Edit avoids a post, and with it the refresh that quArtKMMaaradAfterPost
        // would start. For example, row 12 with code A and a chosen rate of code A stays
        // untouched; with code B, row 12 is edited and its start date is not touched.
        if (rowCode->AsString().trimmed() == code) return;
        quArtKMMaarad.Edit();
    } else {
        quArtKMMaarad.Append();
    }
    // The country is not among the stored columns; setting it only keeps the row in memory
    // consistent with its code until it is read again.
    db::Field *rowCountry = quArtKMMaarad.FieldByName(QStringLiteral("RIIGI_KOOD"));
    if (rowCountry->AsString().trimmed() != country) rowCountry->setAsString(country);
    rowCode->setAsString(code);
    // Posting runs quArtKMMaaradAfterPost, which refreshes the article row and reopens this set.
    quArtKMMaarad.Post();
}

int TArticleVatModule::AddArticleVatCode(const QString &artId, const QString &vatCode)
{
    // The text is taken from the editing set at the first call, so Build must have run by then.
    if (sqlLisaArtKmKood.SQL().trimmed().isEmpty()) sqlLisaArtKmKood.setSQL(quArtKMMaarad.Update.InsertSQL);
    db::TransactionScope work(trLisaArtKmKood);
    if (!sqlLisaArtKmKood.Prepared()) sqlLisaArtKmKood.Prepare();
    // The id is drawn before the insert because it is also the return value.
    const int id = int(db::GenId(trLisaArtKmKood, QStringLiteral("GEN_ART_KM_MAARAD_ID")));
    sqlLisaArtKmKood.ParamByName(QStringLiteral("ART_KM_MAARAD_ID")).setAsInteger(id);
    sqlLisaArtKmKood.ParamByName(QStringLiteral("ART_ID")).setAsString(artId);
    sqlLisaArtKmKood.ParamByName(QStringLiteral("KM_KOOD")).setAsString(vatCode);
    // The prepared statement is reused between calls, so the start date is explicitly made null
    // each time.
    sqlLisaArtKmKood.ParamByName(QStringLiteral("ART_KM_ALATES_KUUP")).Clear();
    sqlLisaArtKmKood.ExecQuery();
    sqlLisaArtKmKood.Close();
    work.commit();
    return id;
}

int TArticleVatModule::AdjustVatKindForDate(int code, const QDate &date)
{
    // A missing or invalid date is replaced by today. Code 36 on 31 December 2016 gives 0, on 1
    // January 2017 it stays 36; other codes pass through unchanged whatever the date.
    const QDate day = date.isValid() ? date : QDate::currentDate();
    return code == 36 && day < QDate(2017, 1, 1) ? 0 : code;
}

const std::vector<TArticleVatModule::TVatKind> &TArticleVatModule::ArticleVatKinds()
{
    // There is no 35.
    static const std::vector<TVatKind> kinds = {
        { 0, QStringLiteral("ei ole") },
        { 1, QStringLiteral("Uus transpordivahend") },
        { 2, QStringLiteral("Erikorra alusel kasutatud kaup") },
        { 3, QStringLiteral("Täpsusta! Erikorra järgi maksustatav kaup") },
        { 31, QStringLiteral("Erikord: kinnisasi") },
        { 32, QStringLiteral("Erikord: investeeringukuld") },
        { 33, QStringLiteral("Erikord: metallijäätmed") },
        { 34, QStringLiteral("Erikord: väärismetall") },
        { 36, QStringLiteral("Erikord: metalltooted") },
    };
    // The list is built at the first call and lives until the program ends, so callers may keep
    // the reference.
    return kinds;
}
