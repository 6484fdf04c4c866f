/*
 * Sets up the datasets for article groups, sub-groups, extra groupings, suppliers, packaging and
 * recipes, and handles their events. Build has to run before any of them opens: it assigns the
 * SQL, the writable columns, the master links and the hooks. From then on the dataset events drive
 * the work: opening labels the fields, posting checks or completes the record, and an EAppError
 * thrown there refuses it. Suppliers, packaging and recipe follow the current record of
 * dm->Articles->quArtiklid, so that query must exist before Build is called.
 */
#include "common/masterdata/articlegroups.h"

#include "common/dbcore/finance.h"
#include "common/masterdata/articleprops.h"
#include "common/masterdata/articles.h"
#include "common/shell/datasetfun.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/rtl/scopeguard.h"

#include <QHash>

namespace
{

db::Field &groupField(db::DataSet &dataSet, const char *name)
{
    // The result is dereferenced at once, so the name has to be a field of the dataset.
    // LookupListValue uses FindField and tests for null instead, since its column names come from
    // the caller.
    return *dataSet.FieldByName(QLatin1String(name));
}

void hideGroupFields(db::DataSet &dataSet, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        groupField(dataSet, name).Visible = false;
}

// These lists name the columns handed to MakeEditable for writing. Joined columns such as
// PART_NIMI, PAK_MAT_NIMI, ART_NIMI_RETSEPT and YHIK are not among them, because they belong to
// other tables.
const char *const groupTableColumns = "NIMI,NIMI_2,NIMI_3,KIRJELDUS,KIRJELDUS_2,KIRJELDUS_3,IMG_TYYP";
const char *const supplierColumns
    = "ART_HANKIJAD_ID,ART_ID,PART_ID,POHIHANKIJA,PART_ART_ID,MIN_TELLIMUS,TELL_KORDSUSE_KOGUS";
const char *const packagingColumns = "MY_P_ID,ART_ID,PAK_MAT_ID,MY_P_KOGUS,MY_P_ALATES_KUUP,MY_P_KUNI_KUUP";
const char *const recipeColumns = "ART_RETSEPT_ID,ART_ID,ART_ID_RETSEPT,KOGUS";

} // namespace

QVariant LookupListValue(
    db::DataSet &list, const QString &keyField, const QVariant &key, const QString &resultField)
{
    // An invalid QVariant is the answer for a closed list, a null key, an unknown column and a key
    // that is not found, so the caller cannot tell these cases apart.
    if (!list.Active() || key.isNull() || !key.isValid()) return QVariant();
    const db::Field *keyColumn = list.FindField(keyField);
    const db::Field *result = list.FindField(resultField);
    if (!keyColumn || !result) return QVariant();
    // The loop runs up to RecordCount, so the rest of the rows is fetched first; a match further
    // down could be missed otherwise.
    list.FetchAll();
    // Values are read by row number, which leaves the list's current record where the user has it.
    // If a key occurs twice, the first row wins.
    for (int row = 0; row < list.RecordCount(); ++row)
        if (db::compareValues(list.valueAt(row, keyColumn->Index()), key) == 0)
            return list.valueAt(row, result->Index());
    return QVariant();
}

// --- groups ------------------------------------------------------------------------------

int TArticleGroupsModule::MakeArtGruppId(int level, int method, int mainGroup, db::Transaction *transaction)
{
    // The query is shared between calls, so its own transaction is remembered and it is closed
    // before a caller's transaction is lent to it. With a null argument it runs on its own.
    db::Transaction *const own = quGroupIdMaker.transaction();
    quGroupIdMaker.Close();
    if (transaction) quGroupIdMaker.setTransaction(transaction);
    // The guard also runs when Open or a parameter throws, so the query does not keep a caller's
    // transaction that may be gone by the next call. On the normal way out UUS_ID is read before
    // the guard closes the query.
    const auto restore = rtl::onScopeExit([this, own, transaction] {
        quGroupIdMaker.Close();
        if (transaction) quGroupIdMaker.setTransaction(own);
    });
    quGroupIdMaker.ParamByName(QStringLiteral("GRUPP")).setAsInteger(level);
    quGroupIdMaker.ParamByName(QStringLiteral("MEETOD")).setAsInteger(method);
    quGroupIdMaker.ParamByName(QStringLiteral("POHIGRUPP")).setAsInteger(mainGroup);
    quGroupIdMaker.Open();
    return quGroupIdMaker.FieldByName(QStringLiteral("UUS_ID"))->AsInteger();
}

void TArticleGroupsModule::quArtGruppAfterOpen(db::DataSet &dataSet)
{
    groupField(dataSet, "ART_G_ID").DisplayLabel = QStringLiteral("Kood");
}

void TArticleGroupsModule::quArtGruppBeforeClose(db::DataSet &)
{
    // The property uses shown for the group would go on following a closed set.
    dm->ArticleProps->quArtGVarUse.Close();
}

void TArticleGroupsModule::quArtAllGruppAfterOpen(db::DataSet &dataSet)
{
    groupField(dataSet, "ART_SUB_ID").DisplayLabel = QStringLiteral("Kood");
}

void TArticleGroupsModule::quArtAllGruppBeforeClose(db::DataSet &)
{
    // As with the groups, the property uses shown for the sub-group must not outlive the set they
    // follow.
    dm->ArticleProps->quArtAllGVarUse.Close();
}

void TArticleGroupsModule::quArtAllGruppBeforePost(db::DataSet &dataSet)
{
    db::Field &group = groupField(dataSet, "ART_G_ID");
    // A group already entered is kept. If the group list is closed or empty there is nothing to
    // take, and the field stays null.
    if (!group.IsNull() || !quArtGrupp.Active() || quArtGrupp.IsEmpty()) return;
    group.setValue(quArtGrupp.FieldByName(QStringLiteral("ART_G_ID"))->Value());
}

void TArticleGroupsModule::quArtGruppLookupBeforeOpen(db::DataSet &)
{
    // Set again at each open, so the lookup reads in whatever transaction the articles use at that
    // time.
    quArtGruppLookup.setTransaction(dm->Articles->quArtiklid.transaction());
}

// --- suppliers ---------------------------------------------------------------------------

void TArticleGroupsModule::quArtHankijadAfterOpen(db::DataSet &dataSet)
{
    // Both lambdas keep the module's this pointer, so the module has to outlive the fields they
    // are assigned to.
    const auto inputCheck = [this](db::Field &f, const QString &t) { dm->OnSetInputTextCheck(f, t); };
    const auto numeric = [this](db::Field &f, const QString &t) { dm->OnNumericFieldSetText(f, t); };
    hideGroupFields(dataSet, { "ART_HANKIJAD_ID", "ART_ID", "PART_ID" });
    groupField(dataSet, "ART_ID").Required = true;
    db::Field &partner = groupField(dataSet, "PART_ID");
    partner.Required = true;
    partner.DisplayLabel = QStringLiteral("PartId");
    partner.OnSetText = inputCheck;
    db::Field &name = groupField(dataSet, "PART_NIMI");
    name.DisplayLabel = QStringLiteral("Hankija");
    name.OnSetText = inputCheck;
    db::Field &main = groupField(dataSet, "POHIHANKIJA");
    main.DisplayLabel = QStringLiteral("Vaikimisi");
    // The two handlers work as a pair: POHIHANKIJA holds 1 or 0, and the user reads and types it
    // as text.
    main.OnGetText = &TdmLaduMainData::OnBoolJahEiGetText;
    main.OnSetText = &TdmLaduMainData::MyBoolFieldSetText;
    db::Field &code = groupField(dataSet, "PART_ART_ID");
    code.DisplayLabel = QStringLiteral("HankijaArtikliKood");
    code.OnSetText = &TdmLaduMainData::OnAsjaNimiSetText;
    db::Field &minimum = groupField(dataSet, "MIN_TELLIMUS");
    minimum.DisplayLabel = QStringLiteral("MinTellimus");
    minimum.OnSetText = numeric;
    db::Field &multiple = groupField(dataSet, "TELL_KORDSUSE_KOGUS");
    multiple.DisplayLabel = QStringLiteral("TellKordsuseKogus");
    multiple.OnSetText = numeric;
}

void TArticleGroupsModule::quArtHankijadNewRecord(db::DataSet &dataSet)
{
    // The first supplier of an article starts as the main one: with no records in the list the
    // value is 1, with one or more it is 0.
    groupField(dataSet, "POHIHANKIJA").setAsInteger(dataSet.RecordCount() == 0 ? 1 : 0);
}

void TArticleGroupsModule::quArtHankijadAfterPost(db::DataSet &dataSet)
{
    // Posting a main supplier can concern the other rows as well, so the list is read again; this
    // also reapplies the order that puts the main supplier first. A record posted with 0 needs no
    // reload.
    if (groupField(dataSet, "POHIHANKIJA").AsInteger() != 1) return;
    dataSet.FetchAll();
    // With a single record there are no others to bring up to date. The count is taken after
    // FetchAll, so that rows not yet read are included.
    if (dataSet.RecordCount() < 2) return;
    // Reopening loses the current record, so its key is saved first and the record is found again
    // by it.
    const QVariant id = groupField(dataSet, "ART_HANKIJAD_ID").Value();
    dm->ReopenQuery(dataSet);
    dataSet.Locate(QStringLiteral("ART_HANKIJAD_ID"), id);
}

// --- packaging ---------------------------------------------------------------------------

void TArticleGroupsModule::quArtMyygiPakendBeforeOpen(db::DataSet &)
{
    // The OnChange handler looks names up in this list, and LookupListValue gives nothing for a
    // closed one.
    if (!quPakendiMaterjalid.Active()) quPakendiMaterjalid.Open();
}

void TArticleGroupsModule::quArtMyygiPakendAfterOpen(db::DataSet &dataSet)
{
    const auto dateText = [this](db::Field &f, const QString &t) { dm->OnDateFieldSetText(f, t); };
    hideGroupFields(dataSet, { "MY_P_ID", "ART_ID", "PAK_MAT_ID" });
    for (const char *name : { "MY_P_ID", "ART_ID", "PAK_MAT_ID", "MY_P_KOGUS" })
        groupField(dataSet, name).Required = true;
    // The material's name follows its id from the materials list.
    groupField(dataSet, "PAK_MAT_ID").OnChange = [this](db::Field &id) {
        // The dataset is taken from the changed field, not from a captured reference. A null or
        // unknown id clears the name, so no name of an earlier material is left beside it.
        db::Field &name = groupField(*id.dataSet(), "PAK_MAT_NIMI");
        name.setValue(LookupListValue(
            quPakendiMaterjalid, QStringLiteral("PAK_MAT_ID"), id.Value(), QStringLiteral("PAK_MAT_NIMI")));
    };
    groupField(dataSet, "PAK_MAT_NIMI").DisplayLabel = QStringLiteral("PakendiMaterjal");
    db::Field &quantity = groupField(dataSet, "MY_P_KOGUS");
    quantity.DisplayLabel = QStringLiteral("Kogus (kg)");
    quantity.DisplayFormat = QStringLiteral("#,##0.### ###");
    quantity.OnSetText = [this](db::Field &f, const QString &t) { dm->OnNumericFieldSetText(f, t); };
    db::Field &from = groupField(dataSet, "MY_P_ALATES_KUUP");
    from.DisplayLabel = QStringLiteral("KehtivAlates");
    from.OnSetText = dateText;
    db::Field &until = groupField(dataSet, "MY_P_KUNI_KUUP");
    until.DisplayLabel = QStringLiteral("KehtivKuni");
    until.OnSetText = dateText;
}

void TArticleGroupsModule::quArtMyygiPakendBeforePost(db::DataSet &dataSet)
{
    TdmLaduMainData::FixFMTBCDBeforePost(dataSet);
    const QDate from = groupField(dataSet, "MY_P_ALATES_KUUP").AsDate();
    const QDate until = groupField(dataSet, "MY_P_KUNI_KUUP").AsDate();
    // Either end may stay open, and then no check is made. Equal dates pass as a validity of one
    // day: from the 10th until the 10th is accepted, from the 10th until the 9th is refused.
    if (from.isValid() && until.isValid() && from > until)
        throw EAppError(QStringLiteral("Kehtivuse lõpukuupäev ei saa olla väiksem alguskuupäevast"));
}

void TArticleGroupsModule::quPakendiMaterjalidAfterOpen(db::DataSet &dataSet)
{
    groupField(dataSet, "PAK_MAT_ID").DisplayLabel = QStringLiteral("ID");
    db::Field &name = groupField(dataSet, "PAK_MAT_NIMI");
    name.DisplayLabel = QStringLiteral("PakendiMaterjal");
    name.Required = true;
}

void TArticleGroupsModule::quPakendiMaterjalidAfterClose(db::DataSet &)
{
    // The in-memory copy closes together with its source, so it does not go on showing a list that
    // has been closed.
    tamPakendiMaterjalid.Close();
}

void TArticleGroupsModule::tamPakendiMaterjalidBeforeOpen(db::DataSet &)
{
    // Noted before the open, for AfterOpen to act on: that handler opens the source list itself,
    // which changes the very state tested here.
    m_loadMaterials = !quPakendiMaterjalid.Active();
}

void TArticleGroupsModule::tamPakendiMaterjalidAfterOpen(db::DataSet &dataSet)
{
    if (!m_loadMaterials) return;
    // The flag is cleared before the loading starts, so one request leads to one load even if a
    // later step throws.
    m_loadMaterials = false;
    quPakendiMaterjalid.Open();
    CopyAllRecords(quPakendiMaterjalid, dataSet, true);
    // Copying moves through the records, so the cursor is put back at the start for whoever opened
    // the list.
    dataSet.First();
}

// --- recipe ------------------------------------------------------------------------------

void TArticleGroupsModule::quArtRetseptAfterOpen(db::DataSet &dataSet)
{
    const auto inputCheck = [this](db::Field &f, const QString &t) { dm->OnSetInputTextCheck(f, t); };
    hideGroupFields(dataSet, { "ART_RETSEPT_ID", "ART_ID" });
    // ART_ID_RETSEPT being required is what lets quArtRetseptBeforePost leave an empty component
    // without a message of its own.
    for (const char *name : { "ART_RETSEPT_ID", "ART_ID", "ART_ID_RETSEPT", "KOGUS" })
        groupField(dataSet, name).Required = true;
    db::Field &component = groupField(dataSet, "ART_ID_RETSEPT");
    component.DisplayLabel = QStringLiteral("R_ArtikliKood");
    component.OnSetText = inputCheck;
    db::Field &name = groupField(dataSet, "ART_NIMI_RETSEPT");
    name.DisplayLabel = QStringLiteral("R_ArtikliNimi");
    name.OnSetText = inputCheck;
    db::Field &quantity = groupField(dataSet, "KOGUS");
    quantity.DisplayLabel = QStringLiteral("R_Kogus");
    // Shows at least two and at most four decimals: 1.5 appears with 1.50's digits, while 0.125
    // keeps its three.
    quantity.DisplayFormat = QStringLiteral("#,##0.00##");
    quantity.OnSetText = [this](db::Field &f, const QString &t) { dm->OnNumericFieldSetText(f, t); };
    groupField(dataSet, "YHIK").DisplayLabel = QStringLiteral("R_Ühik");
}

void TArticleGroupsModule::quArtRetseptBeforePost(db::DataSet &dataSet)
{
    // Both codes are trimmed, since padding blanks would make equal codes differ and let an
    // article through as its own component.
    const QString article = groupField(dataSet, "ART_ID").AsString().trimmed();
    const QString component = groupField(dataSet, "ART_ID_RETSEPT").AsString().trimmed();
    if (component.isEmpty()) return; // the required field says so
    // The direct case is settled without a query and gets its own message; the search below is for
    // the indirect ones.
    if (component == article) throw EAppError(_(QStringLiteral("Artikkel ei saa olla iseenda koostisosa!")));
    db::Transaction *transaction = quArtRetsept.transaction();
    // The search reads the recipes in the transaction of the record being posted, and so sees
    // changes made there that are not committed yet. Without a transaction it is skipped.
    if (!transaction) return;
    // A component made, at any depth, of the article itself would make the
    // article of itself: the recipe could never be resolved.
    const QStringList path = FindRecipePath(component, article, *transaction);
    if (path.isEmpty()) return;
    // The path starts at the component and ends at the article, so the article is put in front to
    // show the full circle. If B contains C and C contains A, adding B to A gives the path B, C, A
    // and the text A → B → C → A.
    throw EAppError(_(QStringLiteral("Retsept ei saa sisaldada iseennast")) + QStringLiteral(": ") + article
        + QStringLiteral(" → ") + path.join(QStringLiteral(" → ")));
}

QStringList TArticleGroupsModule::FindRecipePath(
    const QString &component, const QString &article, db::Transaction &transaction)
{
    // An empty list means that no path exists, and blank codes get the same answer. The record
    // being posted need not be in the table, as the search starts from its component.
    if (component.isEmpty() || article.isEmpty()) return {};
    if (component == article) return { component };
    // The statement below runs directly on this transaction, which therefore has to be active.
    transaction.ensureStarted();
    db::SqlStatement parts(&transaction);
    parts.setSQL(QStringLiteral("select distinct ART_ID_RETSEPT from ART_RETSEPT where ART_ID = :ART_ID"));
    // Prepared once and run again for each article in the queue with a new ART_ID.
    parts.Prepare();
    // Breadth first, each article once, so that a cycle the data may
    // already hold elsewhere cannot keep the search going.
    QHash<QString, QString> listedBy { { component, QString() } };
    // The queue grows while it is being walked. The loop therefore goes by index and asks for the
    // size on each turn; appending would invalidate iterators.
    QStringList queue { component };
    for (qsizetype i = 0; i < queue.size(); ++i) {
        parts.ParamByName(QStringLiteral("ART_ID")).setAsString(queue.at(i));
        parts.ExecQuery();
        // Closes the statement at the end of each turn, ready for the next article, and also when
        // the path is returned from inside the loop.
        const auto close = rtl::onScopeExit([&parts] { parts.Close(); });
        for (; !parts.Eof(); parts.Next()) {
            const QString next = parts.AsString(0).trimmed();
            // The map serves both as the set of articles already seen and as the link from each
            // one to the article that listed it. The first link is kept, so the path found is one
            // of the shortest.
            if (listedBy.contains(next)) continue;
            listedBy.insert(next, queue.at(i));
            if (next == article) {
                QStringList path;
                // Walks the links back from the article until the component, whose link is the
                // empty string. With B listing C and D, and C listing A, the links are C to B, D
                // to B and A to C; from A the steps are A, C, B, and prepending turns them into B,
                // C, A.
                for (QString step = next; !step.isEmpty(); step = listedBy.value(step))
                    path.prepend(step);
                return path;
            }
            queue << next;
        }
    }
    // Everything below the component has been read without meeting the article.
    return {};
}

// --- the datasets ------------------------------------------------------------------------

void TArticleGroupsModule::Build()
{
    db::Query &articles = dm->Articles->quArtiklid;
    // The article's details take its transaction when it opens and close with it.
    for (db::Query *detail : { &quArtHankijad, &quArtMyygiPakend, &quArtRetsept })
        dm->Articles->RegisterArticleDetail(*detail);

    // Groups and sub-groups: the picture is read, never written here.
    quArtGrupp.Name = QStringLiteral("quArtGrupp");
    quArtGrupp.setSQL(QStringLiteral("select ART_G_ID, NIMI, NIMI_2, NIMI_3, KIRJELDUS, KIRJELDUS_2, "
                                     "KIRJELDUS_3, IMG_TYYP, IMB_BIN\nfrom ART_GRUPP\norder by ART_G_ID"));
    // ART_G_ID is both the key and a writable column, so its value can be entered by the user.
    finance::MakeEditable(quArtGrupp, QStringLiteral("ART_GRUPP"),
        QStringList { QStringLiteral("ART_G_ID") } + db::ColumnList(groupTableColumns),
        { QStringLiteral("ART_G_ID") });
    quArtGrupp.AfterOpen = [this](db::DataSet &ds) { quArtGruppAfterOpen(ds); };
    // The group's property uses may have hooked the close already.
    quArtGrupp.BeforeClose = [this, before = quArtGrupp.BeforeClose](db::DataSet &ds) {
        // The earlier handler was copied into the lambda before the assignment replaced it, so it
        // still runs, and runs first. It is empty if nothing was hooked, and calling an empty
        // function would throw.
        if (before) before(ds);
        quArtGruppBeforeClose(ds);
    };

    quArtAllGrupp.Name = QStringLiteral("quArtAllGrupp");
    quArtAllGrupp.setSQL(QStringLiteral(
        "select ART_G_ID, ART_SUB_ID, NIMI, NIMI_2, NIMI_3, KIRJELDUS, KIRJELDUS_2, KIRJELDUS_3, IMG_TYYP, "
        "IMB_BIN\nfrom ART_ALAMGRUPP\nwhere ART_G_ID = :ART_G_ID\norder by ART_SUB_ID"));
    // The key is ART_SUB_ID alone, without ART_G_ID, so a sub-group's code has to be unique across
    // the groups and not just within its own.
    finance::MakeEditable(quArtAllGrupp, QStringLiteral("ART_ALAMGRUPP"),
        QStringList { QStringLiteral("ART_G_ID"), QStringLiteral("ART_SUB_ID") }
            + db::ColumnList(groupTableColumns),
        { QStringLiteral("ART_SUB_ID") });
    // The master supplies :ART_G_ID from its current record, so the parameter has to carry the
    // name of the master's field.
    quArtAllGrupp.setMaster(&quArtGrupp);
    TdmLaduMainData::PostMasterFirst(quArtAllGrupp);
    quArtAllGrupp.AfterOpen = [this](db::DataSet &ds) { quArtAllGruppAfterOpen(ds); };
    quArtAllGrupp.BeforeClose = [this, before = quArtAllGrupp.BeforeClose](db::DataSet &ds) {
        // Chained as for the groups, so a handler set before Build is kept.
        if (before) before(ds);
        quArtAllGruppBeforeClose(ds);
    };
    quArtAllGrupp.BeforePost = [this](db::DataSet &ds) { quArtAllGruppBeforePost(ds); };

    quArtGruppLookup.Name = QStringLiteral("quArtGruppLookup");
    quArtGruppLookup.setSQL(QStringLiteral("select ART_G_ID, NIMI from ART_GRUPP order by NIMI"));
    quArtGruppLookup.ReadOnly = true;
    quArtGruppLookup.BeforeOpen = [this](db::DataSet &ds) { quArtGruppLookupBeforeOpen(ds); };

    quArtAllGruppLookup.Name = QStringLiteral("quArtAllGruppLookup");
    // There is no condition on ART_G_ID, so this lookup offers the sub-groups of all groups
    // together.
    quArtAllGruppLookup.setSQL(QStringLiteral("select ART_SUB_ID, NIMI from ART_ALAMGRUPP order by NIMI"));
    quArtAllGruppLookup.ReadOnly = true;

    // The extra groupings; their codes are typed and may change.
    const struct {
        // The table holds references to the member queries and exists only while Build runs.
        db::Query &query;
        const char *name;
        const char *table;
        const char *key;
        const char *label;
    } extras[] = {
        { quArtGrupp2, "quArtGrupp2", "ART_GRUPP_2", "ART_G_ID_2", "LisaGrupiNimi2" },
        { quArtGrupp3, "quArtGrupp3", "ART_GRUPP_3", "ART_G_ID_3", "LisaGrupiNimi3" },
    };
    for (const auto &extra : extras) {
        const QString key = QLatin1String(extra.key);
        const QString label = QLatin1String(extra.label);
        extra.query.Name = QLatin1String(extra.name);
        // Names of tables and columns cannot be bound as parameters, so they are put into the
        // text; they come from the constants above, not from input. For quArtGrupp2 this gives
        // select ART_G_ID_2, NIMI, NIMI_2 from ART_GRUPP_2 order by ART_G_ID_2.
        extra.query.setSQL(QStringLiteral("select %1, NIMI, NIMI_2 from %2 order by %1")
                               .arg(key, QLatin1String(extra.table)));
        finance::MakeEditable(extra.query, QLatin1String(extra.table),
            { key, QStringLiteral("NIMI"), QStringLiteral("NIMI_2") }, { key });
        // key and label are captured by value, because the handler runs long after the loop's
        // locals are gone. For quArtGrupp2 the second label becomes LisaGrupiNimi2_keel2.
        extra.query.AfterOpen = [key, label](db::DataSet &ds) {
            ds.FieldByName(key)->Required = true;
            ds.FieldByName(QStringLiteral("NIMI"))->DisplayLabel = label;
            ds.FieldByName(QStringLiteral("NIMI_2"))->DisplayLabel = label + QStringLiteral("_keel2");
        };
    }

    quGroupIdMaker.Name = QStringLiteral("quGroupIdMaker");
    // The result column UUS_ID and the three parameter names are used by MakeArtGruppId and have
    // to change together with it.
    quGroupIdMaker.setSQL(QStringLiteral("select UUS_ID from MAKE_ARTG_ID(:GRUPP, :MEETOD, :POHIGRUPP)"));
    quGroupIdMaker.ReadOnly = true;
    buildArticleDetailQueries(articles);
}

// The article card's detail lists, each following the article.
void TArticleGroupsModule::buildArticleDetailQueries(db::Query &articles)
{
    // Suppliers of the article.
    quArtHankijad.Name = QStringLiteral("quArtHankijad");
    // The left join keeps a supplier whose partner record is not found, with an empty name. The
    // main supplier comes first because 1 sorts before 0 in descending order; the key settles the
    // order of the others.
    quArtHankijad.setSQL(QStringLiteral(
        "select H.ART_HANKIJAD_ID, H.ART_ID, H.PART_ID, P.FULL_NAME as PART_NIMI, H.POHIHANKIJA, "
        "H.PART_ART_ID,\n  H.MIN_TELLIMUS, H.TELL_KORDSUSE_KOGUS\nfrom ART_HANKIJAD H\n"
        "left join PARTNER P on P.PART_ID = H.PART_ID\nwhere H.ART_ID = :ART_ID\n"
        "order by H.POHIHANKIJA desc, H.ART_HANKIJAD_ID"));
    finance::MakeEditable(quArtHankijad, QStringLiteral("ART_HANKIJAD"), db::ColumnList(supplierColumns),
        { QStringLiteral("ART_HANKIJAD_ID") });
    // Reads one row again by its own key instead of by the article, so that PART_NIMI fits a
    // changed PART_ID. The columns repeat those of the main select, and a column added there
    // belongs here too.
    quArtHankijad.Update.RefreshSQL = QStringLiteral(
        "select H.ART_HANKIJAD_ID, H.ART_ID, H.PART_ID, P.FULL_NAME as PART_NIMI, H.POHIHANKIJA, "
        "H.PART_ART_ID,\n  H.MIN_TELLIMUS, H.TELL_KORDSUSE_KOGUS\nfrom ART_HANKIJAD H\n"
        "left join PARTNER P on P.PART_ID = H.PART_ID\nwhere H.ART_HANKIJAD_ID = :ART_HANKIJAD_ID");
    // The current article supplies :ART_ID, so the list changes with the article.
    quArtHankijad.setMaster(&articles);
    TdmLaduMainData::PostMasterFirst(quArtHankijad);
    quArtHankijad.AfterOpen = [this](db::DataSet &ds) { quArtHankijadAfterOpen(ds); };
    quArtHankijad.OnNewRecord = [this](db::DataSet &ds) { quArtHankijadNewRecord(ds); };
    quArtHankijad.AfterPost = [this](db::DataSet &ds) { quArtHankijadAfterPost(ds); };
    // New records take their key from the generator, so the hidden ART_HANKIJAD_ID does not have
    // to be entered.
    finance::KeyFromGenerator(
        quArtHankijad, QStringLiteral("ART_HANKIJAD_ID"), QStringLiteral("GEN_ART_HANKIJAD_ID"));

    quHankijaNimi.Name = QStringLiteral("quHankijaNimi");
    // This query has no master here, so the caller has to set PART_ID before opening it. It
    // returns NIMI, while the supplier list shows FULL_NAME.
    quHankijaNimi.setSQL(QStringLiteral("select NIMI from PARTNER where PART_ID = :PART_ID"));
    quHankijaNimi.ReadOnly = true;

    // Packaging of the article and the materials.
    quArtMyygiPakend.Name = QStringLiteral("quArtMyygiPakend");
    // Nulls first puts packaging without an end date at the top, followed by the latest end dates.
    quArtMyygiPakend.setSQL(QStringLiteral(
        "select P.MY_P_ID, P.ART_ID, P.PAK_MAT_ID, M.PAK_MAT_NIMI, P.MY_P_KOGUS, P.MY_P_ALATES_KUUP, "
        "P.MY_P_KUNI_KUUP\nfrom MYYGI_PAKENDID P\nleft join PAK_MAT M on M.PAK_MAT_ID = P.PAK_MAT_ID\n"
        "where P.ART_ID = :ART_ID\norder by P.MY_P_KUNI_KUUP desc nulls first, P.MY_P_ID"));
    finance::MakeEditable(quArtMyygiPakend, QStringLiteral("MYYGI_PAKENDID"),
        db::ColumnList(packagingColumns), { QStringLiteral("MY_P_ID") });
    // With no statement to read the row again, the material name of an edited record is the one
    // the OnChange handler of PAK_MAT_ID has put there.
    quArtMyygiPakend.Update.RefreshSQL.clear();
    quArtMyygiPakend.setMaster(&articles);
    TdmLaduMainData::PostMasterFirst(quArtMyygiPakend);
    quArtMyygiPakend.BeforeOpen = [this](db::DataSet &ds) { quArtMyygiPakendBeforeOpen(ds); };
    quArtMyygiPakend.AfterOpen = [this](db::DataSet &ds) { quArtMyygiPakendAfterOpen(ds); };
    quArtMyygiPakend.BeforePost = [this](db::DataSet &ds) { quArtMyygiPakendBeforePost(ds); };
    finance::KeyFromGenerator(
        quArtMyygiPakend, QStringLiteral("MY_P_ID"), QStringLiteral("GEN_MYYGI_PAKENDID_ID"));

    quPakendiMaterjalid.Name = QStringLiteral("quPakendiMaterjalid");
    quPakendiMaterjalid.setSQL(
        QStringLiteral("select PAK_MAT_ID, PAK_MAT_NIMI from PAK_MAT order by PAK_MAT_NIMI"));
    quPakendiMaterjalid.ReadOnly = true;
    quPakendiMaterjalid.AfterOpen = [this](db::DataSet &ds) { quPakendiMaterjalidAfterOpen(ds); };
    quPakendiMaterjalid.AfterClose = [this](db::DataSet &ds) { quPakendiMaterjalidAfterClose(ds); };

    tamPakendiMaterjalid.Name = QStringLiteral("tamPakendiMaterjalid");
    // The names match those of quPakendiMaterjalid, whose records are copied in here. The copy is
    // sorted by PAK_MAT_ID, the source by name.
    tamPakendiMaterjalid.addField(QStringLiteral("PAK_MAT_ID"), db::FieldType::Integer);
    tamPakendiMaterjalid.addField(QStringLiteral("PAK_MAT_NIMI"), db::FieldType::String, 100);
    tamPakendiMaterjalid.setSortFields(QStringLiteral("PAK_MAT_ID"));
    tamPakendiMaterjalid.BeforeOpen = [this](db::DataSet &ds) { tamPakendiMaterjalidBeforeOpen(ds); };
    tamPakendiMaterjalid.AfterOpen = [this](db::DataSet &ds) { tamPakendiMaterjalidAfterOpen(ds); };

    // Recipe of the article.
    quArtRetsept.Name = QStringLiteral("quArtRetsept");
    // The name and the unit come from the component's own article record, not from the recipe row.
    // The left join keeps a row whose component is not found.
    quArtRetsept.setSQL(QStringLiteral(
        "select R.ART_RETSEPT_ID, R.ART_ID, R.ART_ID_RETSEPT, A.NIMI as ART_NIMI_RETSEPT, R.KOGUS, A.YHIK\n"
        "from ART_RETSEPT R\nleft join ARTIKKEL A on A.ART_ID = R.ART_ID_RETSEPT\n"
        "where R.ART_ID = :ART_ID\norder by R.ART_RETSEPT_ID"));
    finance::MakeEditable(quArtRetsept, QStringLiteral("ART_RETSEPT"), db::ColumnList(recipeColumns),
        { QStringLiteral("ART_RETSEPT_ID") });
    // Besides the key this reads just the two joined columns, which depend on ART_ID_RETSEPT. The
    // supplier list's statement, in contrast, reads the whole row.
    quArtRetsept.Update.RefreshSQL = QStringLiteral(
        "select R.ART_RETSEPT_ID, A.NIMI as ART_NIMI_RETSEPT, A.YHIK\nfrom ART_RETSEPT R\n"
        "left join ARTIKKEL A on A.ART_ID = R.ART_ID_RETSEPT\nwhere R.ART_RETSEPT_ID = :ART_RETSEPT_ID");
    quArtRetsept.setMaster(&articles);
    TdmLaduMainData::PostMasterFirst(quArtRetsept);
    quArtRetsept.AfterOpen = [this](db::DataSet &ds) { quArtRetseptAfterOpen(ds); };
    // The check for circles hangs on this hook, so it covers both new and edited components,
    // whichever window posts them.
    quArtRetsept.BeforePost = [this](db::DataSet &ds) { quArtRetseptBeforePost(ds); };
    finance::KeyFromGenerator(
        quArtRetsept, QStringLiteral("ART_RETSEPT_ID"), QStringLiteral("GEN_ART_RETSEPT_ID"));
}
