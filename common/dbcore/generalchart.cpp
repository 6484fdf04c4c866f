/*
 * Sets up the datasets of the general chart of accounts, the import definitions and the copies
 * into a company, and holds the event handlers that fill, check and refresh their rows. The chart
 * kind is the master: accounts, cash-flow classes and problem accounts follow its current row, and
 * the two allowed lists follow the current account. SetupGeneralChartDatasets has to run before
 * these datasets are opened, since it supplies their SQL and handlers. Posting an account can add
 * rows to its allowed lists, and a change in those lists reads the account again. The copy methods
 * at the end take rows from the common chart and write them to the company.
 */
#include "common/dbcore/accounts.h"
#include "common/dbcore/maindata.h"
#include "common/shell/datasetfun.h"
#include "common/shell/dateinput.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/generalchart.h"
#include "common/dbcore/rates.h"
#include "platform/rtl/scopeguard.h"
#include <QCryptographicHash>
#include <utility>
#include <vector>

namespace
{

// The dimension columns a new general-chart account allows ("Lubatud").
const char *const NewAccountDimensions[] = { "ARVE_K", "ISIK_K", "LEPING_K", "PROJEKT_K", "AK_K", "KM_KOOD_K",
    "RIIGI_KOOD_K", "PVK_KOOD_K", "R_TEH_PART_K", "R_ALLIKAS_K", "R_TEGEVUSALA_K", "R_RAHAVOOG_K" };

// The stored columns of a general-chart account.
const QStringList &generalAccountColumns()
{
    // One list feeds both the select and the generated update of quKPlaan, so a column added here
    // is read and written together. The two LUBATUD_RVK lists are left out because a procedure
    // computes them and they must not be written to KONTOPLAAN.
    static const QStringList columns = {
        QStringLiteral("KPLAAN_ID"),
        QStringLiteral("KONTO_NR"),
        QStringLiteral("KONTO_NIMI"),
        QStringLiteral("KONTO_NIMI2"),
        QStringLiteral("KONTO_NIMI3"),
        QStringLiteral("KT_KOOD"),
        QStringLiteral("KL_KOOD"),
        QStringLiteral("AKG_ID"),
        QStringLiteral("DEFAULT_IN"),
        QStringLiteral("ON_RAHA_KONTO"),
        QStringLiteral("ARVE_K"),
        QStringLiteral("ISIK_K"),
        QStringLiteral("LEPING_K"),
        QStringLiteral("PROJEKT_K"),
        QStringLiteral("AK_K"),
        QStringLiteral("KM_KOOD_K"),
        QStringLiteral("RIIGI_KOOD_K"),
        QStringLiteral("PVK_KOOD_K"),
        QStringLiteral("R_TEH_PART_K"),
        QStringLiteral("R_ALLIKAS_K"),
        QStringLiteral("R_TEGEVUSALA_K"),
        QStringLiteral("R_RAHAVOOG_K"),
        QStringLiteral("OMAKAPIT_K"),
        QStringLiteral("OBJKL_K"),
        QStringLiteral("TEGEVUSALA_K"),
        QStringLiteral("EMTAK_K"),
        QStringLiteral("KASUTUSEL_ALATES"),
        QStringLiteral("KASUTUSEL_KUNI"),
        QStringLiteral("DEF_RVK_ID_D"),
        QStringLiteral("DEF_RVK_ID_K"),
    };
    return columns;
}

// Puts the alias before each column and joins them for a select: KPLAAN_ID and KONTO_NR with alias
// K give "K.KPLAAN_ID, K.KONTO_NR".
QString prefixed(const QStringList &columns, const QString &alias)
{
    QStringList out;
    for (const QString &c : columns)
        out << alias + QLatin1Char('.') + c;
    return out.join(QStringLiteral(", "));
}

// Prepares one side's allowed list; the debit and credit tables are read through the same columns,
// so only table and dataset name differ. The two where parameters carry the names of the account's
// key columns, which is how the master link set later can fill them.
void setupAllowedList(db::Query &q, const QString &table, const char *name)
{
    q.Name = QLatin1String(name);
    q.setSQL(QStringLiteral("select KONTO_NR, KPLAAN_ID, RVK_ID from %1\n"
                            "where KONTO_NR = :KONTO_NR and KPLAAN_ID = :KPLAAN_ID\n"
                            "order by RVK_ID")
                 .arg(table));
    q.Update = db::TableUpdateSql(table,
        { QStringLiteral("KONTO_NR"), QStringLiteral("KPLAAN_ID"), QStringLiteral("RVK_ID") },
        { QStringLiteral("KONTO_NR"), QStringLiteral("KPLAAN_ID"), QStringLiteral("RVK_ID") });
}

QString currentChartKind(TdmMainData *dm)
{
    if (!dm->GeneralChart->quKPLiigid.Active() || dm->GeneralChart->quKPLiigid.IsEmpty()) return QString();
    return dm->GeneralChart->quKPLiigid.FieldByName(QStringLiteral("KPLAAN_ID"))->AsString();
}

} // namespace

// The side's default joins the side's allowed list of the current account
// when the list does not hold it yet.
bool AddDefaultClassToAllowed(db::DataSet &account, const QString &defaultField, db::DataSet &allowed)
{
    db::Field *def = account.FieldByName(defaultField);
    if (def->IsNull() || def->AsString().isEmpty()) return false;
    if (!allowed.Active()) allowed.Open();
    const QString value = def->AsString();
    if (allowed.Locate(QStringLiteral("RVK_ID"), value)) return false;
    allowed.Append();
    // Only the class is set here: the list is a detail of the account, and the new row takes
    // KONTO_NR and KPLAAN_ID from that master.
    allowed.FieldByName(QStringLiteral("RVK_ID"))->setAsString(value);
    allowed.Post();
    return true;
}

void RefuseDefaultClassDelete(db::DataSet &allowed, db::DataSet &account, const QString &defaultField)
{
    // Runs before the delete, so the exception stops it. Both sides are trimmed: a class stored as
    // "12  " still counts as the default "12", and padding cannot make the two look different.
    if (allowed.FieldByName(QStringLiteral("RVK_ID"))->AsString().trimmed()
        == account.FieldByName(defaultField)->AsString().trimmed())
        throw EAppError(
            _(QStringLiteral("Vaikimisi kasutatavat rahavoo klassifikaatorit ei saa kustutada!")));
}

namespace
{
// The chart kinds with their accounts, the accounts' allowed cash-flow classes,
// the classes and the problem accounts.
void setupChartDatasets(TdmMainData *dm)
{
    dm->GeneralChart->quKPLiigid.Name = QStringLiteral("quKPLiigid");
    dm->GeneralChart->quKPLiigid.setSQL(
        QStringLiteral("select KPLAAN_ID, KPLAAN_NIMI, KPLAAN_LIIK_R from KPLAAN_TYYP order by KPLAAN_ID"));
    dm->GeneralChart->quKPLiigid.Update = db::TableUpdateSql(QStringLiteral("KPLAAN_TYYP"),
        { QStringLiteral("KPLAAN_ID"), QStringLiteral("KPLAAN_NIMI"), QStringLiteral("KPLAAN_LIIK_R") },
        { QStringLiteral("KPLAAN_ID") });
    dm->GeneralChart->quKPLiigid.AfterScroll
        = [dm](db::DataSet &ds) { dm->GeneralChart->sdKPLiigidDataChange(ds); };

    const QStringList &columns = generalAccountColumns();
    dm->GeneralChart->quKPlaan.Name = QStringLiteral("quKPlaan");
    // The left join on 1=1 keeps an account in the result even when LUBATUD_RVK_LIST returns no
    // row for it; an inner join would drop that account from the chart. The procedure takes the
    // account's own number and chart, so the lists are worked out per row.
    dm->GeneralChart->quKPlaan.setSQL(
        QStringLiteral("select %1,\n  L.LUBATUD_RVK_D_LIST, L.LUBATUD_RVK_K_LIST\n"
                       "from KONTOPLAAN K\n"
                       "left join LUBATUD_RVK_LIST(K.KONTO_NR, K.KPLAAN_ID) L on 1=1\n"
                       "where K.KPLAAN_ID = :KPLAAN_ID\n"
                       "order by K.KONTO_NR")
            .arg(prefixed(columns, QStringLiteral("K"))));
    dm->GeneralChart->quKPlaan.Update = db::TableUpdateSql(
        QStringLiteral("KONTOPLAAN"), columns, { QStringLiteral("KPLAAN_ID"), QStringLiteral("KONTO_NR") });
    dm->GeneralChart->quKPlaan.Update.RefreshSQL = QStringLiteral(
        "select LUBATUD_RVK_D_LIST, LUBATUD_RVK_K_LIST from LUBATUD_RVK_LIST(:KONTO_NR, :KPLAAN_ID)");
    dm->GeneralChart->quKPlaan.setMaster(&dm->GeneralChart->quKPLiigid);
    dm->GeneralChart->quKPlaan.AfterInsert
        = [dm](db::DataSet &ds) { dm->GeneralChart->quKPlaanAfterInsert(ds); };
    dm->GeneralChart->quKPlaan.BeforePost
        = [dm](db::DataSet &ds) { dm->GeneralChart->quKPlaanBeforePost(ds); };
    dm->GeneralChart->quKPlaan.AfterPost = [dm](db::DataSet &ds) { dm->GeneralChart->quKPlaanAfterPost(ds); };
    // The lists come from the procedure and appear in no update, so typing into them would be
    // lost; they are changed through quLubatRvkDeb and quLubatRvkKre instead. The flag is set
    // after opening, when the fields exist.
    dm->GeneralChart->quKPlaan.AfterOpen = [](db::DataSet &ds) {
        for (const char *name : { "LUBATUD_RVK_D_LIST", "LUBATUD_RVK_K_LIST" })
            ds.FieldByName(QLatin1String(name))->ReadOnly = true;
    };

    setupAllowedList(dm->GeneralChart->quLubatRvkDeb, QStringLiteral("LUBATUD_RVK_D"), "quLubatRvkDeb");
    setupAllowedList(dm->GeneralChart->quLubatRvkKre, QStringLiteral("LUBATUD_RVK_K"), "quLubatRvkKre");
    // Both sides share one handler after a post or delete, since either change only requires the
    // account row to be read again. The delete check further down is separate per side, because
    // each side compares with its own default column.
    for (db::Query *q : { &dm->GeneralChart->quLubatRvkDeb, &dm->GeneralChart->quLubatRvkKre }) {
        q->setMaster(&dm->GeneralChart->quKPlaan);
        q->AfterPost = [dm](db::DataSet &ds) { dm->GeneralChart->quLubatRvkDebAfterPost(ds); };
        q->AfterDelete = [dm](db::DataSet &ds) { dm->GeneralChart->quLubatRvkDebAfterPost(ds); };
        q->BeforeInsert = &TFieldHandlers::PostMasterBeforeDetailChange;
    }
    dm->GeneralChart->quLubatRvkDeb.BeforeDelete
        = [dm](db::DataSet &ds) { dm->GeneralChart->quLubatRvkDebBeforeDelete(ds); };
    dm->GeneralChart->quLubatRvkKre.BeforeDelete
        = [dm](db::DataSet &ds) { dm->GeneralChart->quLubatRvkKreBeforeDelete(ds); };

    dm->GeneralChart->quRVKlass.Name = QStringLiteral("quRVKlass");
    dm->GeneralChart->quRVKlass.setSQL(
        QStringLiteral("select RVK_ID, DEFAULT_IN, NIMI, KPLAAN_ID from RV_KLASS\nwhere "
                       "KPLAAN_ID = :KPLAAN_ID\norder by RVK_ID"));
    // The chart is part of the key, so the same class number may exist in two charts: changing
    // class 10 of one must not touch class 10 of the other.
    dm->GeneralChart->quRVKlass.Update = db::TableUpdateSql(QStringLiteral("RV_KLASS"),
        { QStringLiteral("RVK_ID"), QStringLiteral("DEFAULT_IN"), QStringLiteral("NIMI"),
            QStringLiteral("KPLAAN_ID") },
        { QStringLiteral("KPLAAN_ID"), QStringLiteral("RVK_ID") });
    dm->GeneralChart->quRVKlass.setMaster(&dm->GeneralChart->quKPLiigid);
    dm->GeneralChart->quRVKlass.AfterInsert
        = [dm](db::DataSet &ds) { dm->GeneralChart->quRVKlassAfterInsert(ds); };
    dm->GeneralChart->quRVKlass.BeforePost
        = [dm](db::DataSet &ds) { dm->GeneralChart->quRVKlassBeforePost(ds); };
    dm->GeneralChart->quRVKlass.AfterOpen
        = [dm](db::DataSet &ds) { dm->GeneralChart->quRVKlassAfterOpen(ds); };

    const QStringList problemColumns
        = { QStringLiteral("ALGNE_KONTO"), QStringLiteral("PROBLEEMI_KONTO"), QStringLiteral("SUUND"),
              QStringLiteral("LISASTR"), QStringLiteral("NIMI"), QStringLiteral("KPLAAN_ID"),
              QStringLiteral("VIIVISE_TULUKONTO"), QStringLiteral("VIIVISE_NOUDEKONTO"),
              QStringLiteral("VIIVISE_TASAKAALUKONTO"), QStringLiteral("SISSENOUDEKULU_TULUKONTO"),
              QStringLiteral("SISSENOUDEKULU_NOUDEKONTO"), QStringLiteral("SISSENOUDEKULU_TASAKAALUKONTO"),
              QStringLiteral("VIIVISE_TK_SELGITUS"), QStringLiteral("VIIVISE_NK_SELGITUS"),
              QStringLiteral("VIIVISE_TKK_SELGITUS"), QStringLiteral("SISSENOUDEKULU_TK_SELGITUS"),
              QStringLiteral("SISSENOUDEKULU_NK_SELGITUS"), QStringLiteral("SISSENOUDEKULU_TKK_SELGITUS") };
    dm->GeneralChart->quProbleemiKontod.Name = QStringLiteral("quProbleemiKontod");
    dm->GeneralChart->quProbleemiKontod.setSQL(
        QStringLiteral("select %1 from PROBLEEMI_KONTOD\nwhere KPLAAN_ID = :KPLAAN_ID\n"
                       "order by ALGNE_KONTO")
            .arg(problemColumns.join(QStringLiteral(", "))));
    // The key pairs the original account with the problem account within a chart, so one original
    // account may have several problem accounts. An update that matched ALGNE_KONTO alone would
    // change them together.
    dm->GeneralChart->quProbleemiKontod.Update = db::TableUpdateSql(QStringLiteral("PROBLEEMI_KONTOD"),
        problemColumns,
        { QStringLiteral("ALGNE_KONTO"), QStringLiteral("PROBLEEMI_KONTO"), QStringLiteral("KPLAAN_ID") });
    dm->GeneralChart->quProbleemiKontod.setMaster(&dm->GeneralChart->quKPLiigid);
    dm->GeneralChart->quProbleemiKontod.AfterInsert
        = [dm](db::DataSet &ds) { dm->GeneralChart->quProbleemiKontodAfterInsert(ds); };
    dm->GeneralChart->quProbleemiKontod.BeforePost
        = [dm](db::DataSet &ds) { dm->GeneralChart->quProbleemiKontodBeforePost(ds); };

    // The exchange-difference accounts of the chart (made with the rates)
    // are details of the chart kinds as well: a new row takes the kind's
    // KPLAAN_ID, and the most-used accounts answer for the current kind.
    for (db::Query *q :
        { &dm->Rates->quKorrKontodMain, &dm->Rates->quKorrKontodTulu, &dm->Rates->quKorrKontodKulu })
        q->setMaster(&dm->GeneralChart->quKPLiigid);
}

// The import libraries, the import definitions and their transactions.
void setupImportDefinitions(TdmMainData *dm)
{
    dm->GeneralChart->quImpDll.Name = QStringLiteral("quImpDll");
    dm->GeneralChart->quImpDll.setSQL(QStringLiteral(
        "select DLL_ID, DLL_NAME, DLL_BIN, DLL_VERSION, DLL_SHA256 from IMP_DLL order by DLL_ID"));
    dm->GeneralChart->quImpDll.Update = db::TableUpdateSql(QStringLiteral("IMP_DLL"),
        { QStringLiteral("DLL_ID"), QStringLiteral("DLL_NAME"), QStringLiteral("DLL_BIN"),
            QStringLiteral("DLL_VERSION"), QStringLiteral("DLL_SHA256") },
        { QStringLiteral("DLL_ID") });
    // The hash goes with the bytes on every write: a library is loaded only
    // when its bytes still match the hash stored beside them.
    dm->GeneralChart->quImpDll.BeforePost = [](db::DataSet &ds) {
        const db::Field *bin = ds.FieldByName(QStringLiteral("DLL_BIN"));
        db::Field *hash = ds.FieldByName(QStringLiteral("DLL_SHA256"));
        // A row without library bytes gets no hash. Otherwise the 32 bytes of SHA-256 are stored
        // as 64 lower-case hex characters, so DLL_SHA256 must hold that many and a comparison must
        // use the same form.
        if (bin->IsNull())
            hash->Clear();
        else
            hash->setAsString(QString::fromLatin1(
                QCryptographicHash::hash(bin->AsBytes(), QCryptographicHash::Sha256).toHex()));
    };
    dm->GeneralChart->quImpDll.AfterPost = [dm](db::DataSet &ds) { dm->GeneralChart->quImpDllAfterPost(ds); };
    dm->GeneralChart->quImpDll.AfterDelete
        = [dm](db::DataSet &ds) { dm->GeneralChart->quImpDllAfterPost(ds); };
    dm->GeneralChart->quImpDll.AfterOpen = [dm](db::DataSet &ds) {
        dm->GeneralChart->quImpDllAfterOpen(ds);
        ds.FieldByName(QStringLiteral("DLL_NAME"))->OnSetText = &TGeneralChartModule::quImpDllDLL_NAMESetText;
        ds.FieldByName(QStringLiteral("DLL_NAME"))->Required = true;
    };
    dm->GeneralChart->quImpDllLookup.Name = QStringLiteral("quImpDllLookup");
    // The lookup leaves out DLL_BIN, so offering a library for choice does not fetch its bytes.
    dm->GeneralChart->quImpDllLookup.setSQL(
        QStringLiteral("select DLL_ID, DLL_NAME, DLL_VERSION from IMP_DLL order by DLL_NAME"));
    dm->GeneralChart->quImpDllLookup.ReadOnly = true;

    dm->GeneralChart->quImpDefs.Name = QStringLiteral("quImpDefs");
    dm->GeneralChart->quImpDefs.setSQL(
        QStringLiteral("select IMP_DEF_ID, IMP_DEF_NIMI, DLL_ID, PVV_VAHETABEL, "
                       "ARVESTA_TEHINGUID from IMP_DEFS order by IMP_DEF_ID"));
    dm->GeneralChart->quImpDefs.Update = db::TableUpdateSql(QStringLiteral("IMP_DEFS"),
        { QStringLiteral("IMP_DEF_ID"), QStringLiteral("IMP_DEF_NIMI"), QStringLiteral("DLL_ID"),
            QStringLiteral("PVV_VAHETABEL"), QStringLiteral("ARVESTA_TEHINGUID") },
        { QStringLiteral("IMP_DEF_ID") });
    dm->GeneralChart->quImpDefs.OnNewRecord = [](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("PVV_VAHETABEL"))->setAsInteger(0);
        ds.FieldByName(QStringLiteral("ARVESTA_TEHINGUID"))->setAsInteger(1);
    };
    dm->GeneralChart->quImpDefs.BeforePost = [dm](db::DataSet &ds) {
        // The name is checked before a number is drawn, because a generator value taken for a
        // refused row would not come back.
        CheckRequiredFields(QStringLiteral("IMP_DEF_NIMI"), &ds);
        db::Field *id = ds.FieldByName(QStringLiteral("IMP_DEF_ID"));
        if (id->IsNull())
            id->setAsInteger(int(db::GenId(dm->GeneralChart->trImpordid, QStringLiteral("GEN_IMP_DEFS_ID"))));
    };

    dm->GeneralChart->quImpTehingud.Name = QStringLiteral("quImpTehingud");
    // The kind's name is joined for display. The left join keeps a transaction whose TEH_LIIK_KOOD
    // has no match in TEH_LIIK, which then shows with an empty name.
    dm->GeneralChart->quImpTehingud.setSQL(QStringLiteral(
        "select T.IMP_TEH_ID, T.SYS_NIMI, T.TEH_LIIK_KOOD, L.TEH_LIIK_NIMI, T.IMP_DEF_ID, T.SELGITUS\n"
        "from IMP_TEHINGUD T\n"
        "left join TEH_LIIK L on L.TEH_LIIK_KOOD = T.TEH_LIIK_KOOD\n"
        "where T.IMP_DEF_ID = :IMP_DEF_ID\n"
        "order by T.IMP_TEH_ID"));
    dm->GeneralChart->quImpTehingud.Update = db::TableUpdateSql(QStringLiteral("IMP_TEHINGUD"),
        { QStringLiteral("IMP_TEH_ID"), QStringLiteral("SYS_NIMI"), QStringLiteral("TEH_LIIK_KOOD"),
            QStringLiteral("IMP_DEF_ID"), QStringLiteral("SELGITUS") },
        { QStringLiteral("IMP_TEH_ID") });
    // When the kind's code changes, the joined name is read again by the new code; without this
    // the row would keep showing the old name.
    dm->GeneralChart->quImpTehingud.Update.RefreshSQL
        = QStringLiteral("select TEH_LIIK_NIMI from TEH_LIIK where TEH_LIIK_KOOD = :TEH_LIIK_KOOD");
    dm->GeneralChart->quImpTehingud.setMaster(&dm->GeneralChart->quImpDefs);
    dm->GeneralChart->quImpTehingud.BeforeOpen
        = [dm](db::DataSet &ds) { dm->GeneralChart->quImpTehingudBeforeOpen(ds); };
    dm->GeneralChart->quImpTehingud.AfterOpen = [](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("SYS_NIMI"))->OnSetText
            = &TGeneralChartModule::quImpTehingudSYS_NIMISetText;
        ds.FieldByName(QStringLiteral("TEH_LIIK_NIMI"))->ReadOnly = true;
    };
    dm->GeneralChart->quImpTehingud.BeforeInsert = &TFieldHandlers::PostMasterBeforeDetailChange;
    dm->GeneralChart->quImpTehingud.BeforePost = [dm](db::DataSet &ds) {
        db::Field *id = ds.FieldByName(QStringLiteral("IMP_TEH_ID"));
        if (id->IsNull())
            id->setAsInteger(
                int(db::GenId(dm->GeneralChart->trImpordid, QStringLiteral("GEN_IMP_TEHINGUD_ID"))));
    };
    dm->GeneralChart->quValiImpTehinguLiik.Name = QStringLiteral("quValiImpTehinguLiik");
    dm->GeneralChart->quValiImpTehinguLiik.setSQL(
        QStringLiteral("select TEH_LIIK_KOOD, TEH_LIIK_NIMI from TEH_LIIK where "
                       "KONT_ID is not null order by TEH_LIIK_KOOD"));
    dm->GeneralChart->quValiImpTehinguLiik.ReadOnly = true;
}

// Transaction kinds copied into a company: the columns that describe
// the kind and its description links (db/common/038_transkinds.sql); the
// columns the company sets for itself (e-mail form, menu group, document
// switches) stay the company's
void setupCopyDatasets(TdmMainData *dm)
{
    // The same columns are selected and written, keyed by TEH_LIIK_KOOD. A further column of
    // TEH_LIIK is copied only when it is named here, and naming one of the company's own settings
    // would let a copy overwrite it.
    const QStringList kindColumns = { QStringLiteral("TEH_LIIK_KOOD"), QStringLiteral("TEH_LIIK_NIMI"),
        QStringLiteral("DOK_TYYP_KOOD"), QStringLiteral("KONT_ID"), QStringLiteral("KONT_OMA"),
        QStringLiteral("EKR_VORMI_ID"), QStringLiteral("EKR_OMA"), QStringLiteral("TRYKIVORM_ID"),
        QStringLiteral("TRYKIVORM_OMA"), QStringLiteral("TRYKIVORM_ID_2"), QStringLiteral("TRYKIVORM_OMA_2"),
        QStringLiteral("TRYKIVORM_ID_3"), QStringLiteral("TRYKIVORM_OMA_3"), QStringLiteral("DEFAULT_IN"),
        QStringLiteral("TELL_OPT"), QStringLiteral("ISTAT_TEH_LIIK_KOOD"), QStringLiteral("RES_OPT"),
        QStringLiteral("MAN_TYYPLAUSEND") };
    dm->GeneralChart->quInsTehLiik.Name = QStringLiteral("quInsTehLiik");
    dm->GeneralChart->quInsTehLiik.setSQL(
        QStringLiteral("select %1 from TEH_LIIK where TEH_LIIK_KOOD = :TEH_LIIK_KOOD")
            .arg(kindColumns.join(QStringLiteral(", "))));
    dm->GeneralChart->quInsTehLiik.Update
        = db::TableUpdateSql(QStringLiteral("TEH_LIIK"), kindColumns, { QStringLiteral("TEH_LIIK_KOOD") });
    dm->GeneralChart->quInsTehLiik.BeforePost = &TGeneralChartModule::quInsTehLiikBeforePost;

    // --- cash-flow class copy; the source's text is set per copy
    dm->GeneralChart->quSelDefRVKlass.Name = QStringLiteral("quSelDefRVKlass");
    dm->GeneralChart->quSelDefRVKlass.ReadOnly = true;
    dm->GeneralChart->quInsDefRVKLass.Name = QStringLiteral("quInsDefRVKLass");
    dm->GeneralChart->quInsDefRVKLass.setSQL(
        QStringLiteral("select RVK_ID, NIMI from RV_KLASS where RVK_ID = :RVK_ID"));
    dm->GeneralChart->quInsDefRVKLass.Update = db::TableUpdateSql(QStringLiteral("RV_KLASS"),
        { QStringLiteral("RVK_ID"), QStringLiteral("NIMI") }, { QStringLiteral("RVK_ID") });
}

} // namespace

void SetupGeneralChartDatasets(TdmMainData *dm)
{
    // Read committed lets these transactions see what others have committed meanwhile, and no wait
    // makes a lock conflict fail at once instead of blocking the program until the other side
    // ends.
    const QStringList readCommittedNoWait = db::ReadCommittedNoWait();
    dm->GeneralChart->trKontoplaan.Params = readCommittedNoWait;
    dm->GeneralChart->trImpordid.Params = readCommittedNoWait;
    // dm->Rates must already exist, because the chart setup also links its three
    // exchange-difference queries to the chart kinds.
    setupChartDatasets(dm);
    setupImportDefinitions(dm);
    setupCopyDatasets(dm);
}

// --- chart rows ----------------------------------------------------------------------

void TGeneralChartModule::quKPlaanAfterInsert(db::DataSet &dataSet)
{
    dataSet.FieldByName(QStringLiteral("KPLAAN_ID"))->setAsString(currentChartKind(dm));
    dataSet.FieldByName(QStringLiteral("ON_RAHA_KONTO"))->setAsInteger(0);
    // The twelve listed dimensions start at 2. Five of them (ARVE_K, ISIK_K, LEPING_K, PROJEKT_K
    // and AK_K) are also required by quKPlaanBeforePost, so a new account passes that part of the
    // check without the user filling them in.
    for (const char *name : NewAccountDimensions)
        dataSet.FieldByName(QLatin1String(name))->setAsInteger(2);
}

void TGeneralChartModule::quKPlaanBeforePost(db::DataSet &dataSet)
{
    static const std::pair<const char *, const char *> required[] = { { "ARVE_K", "Arve" },
        { "ISIK_K", "Isisk" }, { "KONTO_NIMI", "Konto nimi" }, { "KONTO_NR", "Konto number" },
        { "KT_KOOD", "Konto liik" }, { "LEPING_K", "Leping" }, { "PROJEKT_K", "Projekt" },
        { "KL_KOOD", "Konto klass" }, { "AKG_ID", "Allkonto grupp" }, { "AK_K", "Allkonto" } };
    for (const auto &[field, label] : required)
        CheckRequiredFields(QLatin1String(field), &dataSet, QString::fromUtf8(label));
}

void TGeneralChartModule::quKPlaanAfterPost(db::DataSet &dataSet)
{
    // Each list would read the account row again after its own post, under
    // this handler; the row is read once, after both sides.
    const auto restore
        = rtl::onScopeExit([this, debit = quLubatRvkDeb.AfterPost, credit = quLubatRvkKre.AfterPost] {
              quLubatRvkDeb.AfterPost = debit;
              quLubatRvkKre.AfterPost = credit;
          });
    // The guard above took its copies first, so clearing the handlers here loses nothing, and both
    // come back even when adding a class throws.
    quLubatRvkDeb.AfterPost = nullptr;
    quLubatRvkKre.AfterPost = nullptr;
    const bool debitAdded = AddDefaultClassToAllowed(dataSet, QStringLiteral("DEF_RVK_ID_D"), quLubatRvkDeb);
    // Both calls are finished before the results are combined. Written straight into the || below,
    // the credit side would be skipped whenever the debit side had added a row.
    const bool creditAdded = AddDefaultClassToAllowed(dataSet, QStringLiteral("DEF_RVK_ID_K"), quLubatRvkKre);
    if (debitAdded || creditAdded)
        RefreshKeepingRow(dataSet, { QStringLiteral("KPLAAN_ID"), QStringLiteral("KONTO_NR") });
}

void TGeneralChartModule::quLubatRvkDebAfterPost(db::DataSet &)
{
    // Serves both lists, for posts and deletes alike. The account row carries the lists as
    // computed columns, which are out of date once a list row changes; the key pair brings the
    // cursor back to the same account.
    RefreshKeepingRow(quKPlaan, { QStringLiteral("KPLAAN_ID"), QStringLiteral("KONTO_NR") });
}

void TGeneralChartModule::quLubatRvkDebBeforeDelete(db::DataSet &dataSet)
{
    RefuseDefaultClassDelete(dataSet, quKPlaan, QStringLiteral("DEF_RVK_ID_D"));
}

void TGeneralChartModule::quLubatRvkKreBeforeDelete(db::DataSet &dataSet)
{
    RefuseDefaultClassDelete(dataSet, quKPlaan, QStringLiteral("DEF_RVK_ID_K"));
}

// --- cash-flow classes and problem accounts --------------------------------------------

void TGeneralChartModule::quRVKlassAfterInsert(db::DataSet &dataSet)
{
    dataSet.FieldByName(QStringLiteral("KPLAAN_ID"))->setAsString(currentChartKind(dm));
    dataSet.FieldByName(QStringLiteral("DEFAULT_IN"))->setAsInteger(0);
}

void TGeneralChartModule::quRVKlassBeforePost(db::DataSet &dataSet)
{
    CheckRequiredFields(QStringLiteral("RVK_ID"), &dataSet, QStringLiteral("Number"));
    CheckRequiredFields(QStringLiteral("NIMI"), &dataSet, QStringLiteral("Nimi"));
}

void TGeneralChartModule::quRVKlassAfterOpen(db::DataSet &dataSet)
{
    db::Field *id = dataSet.FieldByName(QStringLiteral("RVK_ID"));
    // Only trailing spaces go: " 12  " is shown as " 12". Showing a value does not change what is
    // stored; the setter below cuts typed text the same way, so what is entered and what is shown
    // agree.
    id->OnGetText = [](const db::Field &f, bool) {
        QString text = f.AsString();
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    };
    id->OnSetText = [](db::Field &f, const QString &text) {
        QString value = text;
        while (value.endsWith(QLatin1Char(' ')))
            value.chop(1);
        f.setAsString(value);
    };
}

void TGeneralChartModule::quProbleemiKontodAfterInsert(db::DataSet &dataSet)
{
    dataSet.FieldByName(QStringLiteral("KPLAAN_ID"))->setAsString(currentChartKind(dm));
}

void TGeneralChartModule::quProbleemiKontodBeforePost(db::DataSet &dataSet)
{
    CheckRequiredFields(QStringLiteral("ALGNE_KONTO"), &dataSet, QStringLiteral("Algne konto number"));
    CheckRequiredFields(
        QStringLiteral("PROBLEEMI_KONTO"), &dataSet, QStringLiteral("Probleemi konto number"));
    CheckRequiredFields(QStringLiteral("SUUND"), &dataSet, QStringLiteral("Kohustuse suund"));
}

// --- import definitions and transaction kinds ------------------------------------------

void TGeneralChartModule::quImpDllAfterPost(db::DataSet &)
{
    quImpDllLookup.Close();
    quImpDllLookup.Open();
}

void TGeneralChartModule::quImpDllAfterOpen(db::DataSet &)
{
    if (!quImpDllLookup.Active()) quImpDllLookup.Open();
}

void TGeneralChartModule::quImpDllDLL_NAMESetText(db::Field &field, const QString &text)
{
    field.setAsString(text);
}

void TGeneralChartModule::quImpTehingudSYS_NIMISetText(db::Field &field, const QString &text)
{
    field.setAsString(text);
}

void TGeneralChartModule::quImpTehingudBeforeOpen(db::DataSet &)
{
    if (!quValiImpTehinguLiik.Active()) quValiImpTehinguLiik.Open();
}

void TGeneralChartModule::dsTehLiikDataChange(db::DataSet &quTehLiik)
{
    if (!quTehLiik.Active()) return;
    db::Field *kontId = quTehLiik.FindField(QStringLiteral("KONT_ID"));
    db::Field *template_ = quTehLiik.FindField(QStringLiteral("MAN_TYYPLAUSEND"));
    // The flag is set both ways on each call, so moving from a kind without KONT_ID to one with it
    // makes MAN_TYYPLAUSEND editable again.
    if (kontId && template_) template_->ReadOnly = kontId->IsNull();
}

void TGeneralChartModule::quInsTehLiikBeforePost(db::DataSet &dataSet)
{
    static const std::pair<const char *, const char *> links[]
        = { { "KONT_ID", "KONT_OMA" }, { "EKR_VORMI_ID", "EKR_OMA" }, { "TRYKIVORM_ID", "TRYKIVORM_OMA" },
              { "TRYKIVORM_ID_2", "TRYKIVORM_OMA_2" }, { "TRYKIVORM_ID_3", "TRYKIVORM_OMA_3" } };
    for (const auto &[idName, ownName] : links) {
        db::Field *id = dataSet.FieldByName(QLatin1String(idName));
        db::Field *own = dataSet.FieldByName(QLatin1String(ownName));
        // A link that is present needs a mark of at least 1. KONT_ID 7 with KONT_OMA 0 is stored
        // with KONT_OMA 1, while KONT_OMA 2 is kept; a null id or KONT_ID 0 leaves the mark
        // untouched.
        if (!id->IsNull() && id->AsInteger() >= 1 && own->AsInteger() < 1) own->setAsInteger(1);
    }
}

void TGeneralChartModule::sdKPLiigidDataChange(db::DataSet &)
{
}

bool TGeneralChartModule::DescribeLinkedTransactionKind(
    int linkKind, QString &idColumn, QString &nameColumn, QString &ownColumn, int &count, QString &caption)
{
    // The answers name the columns, so one caller can handle the three link kinds with the same
    // code. For another number the result is false and the output arguments keep whatever the
    // caller had in them, so they may be relied on only after true.
    switch (linkKind) {
    case 1:
        idColumn = QStringLiteral("KONT_ID");
        nameColumn = QStringLiteral("KONTEERING_NIMI");
        ownColumn = QStringLiteral("KONT_OMA");
        count = 1;
        caption = QStringLiteral("Konteering");
        return true;
    case 2:
        idColumn = QStringLiteral("EKR_VORMI_ID");
        nameColumn = QStringLiteral("EKR_VORM_NIMI");
        ownColumn = QStringLiteral("EKR_OMA");
        count = 1;
        caption = QStringLiteral("Ekraanivorm");
        return true;
    case 3:
        idColumn = QStringLiteral("TRYKIVORM_ID");
        nameColumn = QStringLiteral("TRYKIVORM_NIMI");
        ownColumn = QStringLiteral("TRYKIVORM_OMA");
        count = 2;
        caption = QStringLiteral("Trükivorm");
        return true;
    default:
        return false;
    }
}

// --- copying classes and allowed lists into the company -----------------------------------

void TGeneralChartModule::CopyAllowedCashFlowLists(const QString &account, db::Transaction *companyTr,
    bool deleteFirst, db::Transaction *commonTr, const QString &chartId, bool withAssetAccounts)
{
    // Handles the debit table and then the credit table with the same steps. A filled account
    // copies that account alone; an empty one copies the accounts marked DEFAULT_IN = 1, plus
    // those named in the asset groups when withAssetAccounts is set. Transactions are started as
    // needed but not committed here, so the caller has to commit companyTr for the copy to last.
    for (const QString &table : { QStringLiteral("LUBATUD_RVK_D"), QStringLiteral("LUBATUD_RVK_K") }) {
        // Without an account nothing is deleted, even when deleteFirst is set. The delete comes
        // before the source is read, so an account whose common list is empty ends with an empty
        // list in the company too.
        if (deleteFirst && !account.isEmpty()) {
            companyTr->ensureStarted();
            db::SqlStatement del(companyTr);
            del.setSQL(QStringLiteral("delete from %1 where KONTO_NR = :KONTO_NR").arg(table));
            del.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
            del.ExecQuery();
        }

        commonTr->ensureStarted();
        db::SqlStatement sel(commonTr);
        // The join to KONTOPLAAN brings in DEFAULT_IN and drops list rows whose account is not in
        // the chart. The text ends in "and", so one of the branches below must complete it.
        QString sql
            = QStringLiteral("select L.KONTO_NR, L.RVK_ID from %1 L\n"
                             "join KONTOPLAAN K on K.KONTO_NR = L.KONTO_NR and K.KPLAAN_ID = L.KPLAAN_ID\n"
                             "where L.KPLAAN_ID = :KPLAAN_ID and ")
                  .arg(table);
        if (!account.isEmpty()) {
            sql += QStringLiteral("L.KONTO_NR = :KONTO_NR");
        } else {
            // The bracket opened here holds the alternatives together: "and" binds tighter than
            // "or", and without it the asset-account part would let through rows of other charts
            // that have the same account number.
            sql += QStringLiteral("(K.DEFAULT_IN = 1");
            if (withAssetAccounts)
                sql += QStringLiteral(
                    " or exists (select 1 from POHIVARA_GRUPP G where G.KPLAAN_ID = :KPLAAN_ID\n"
                    "  and K.KONTO_NR in (G.AMORDI_KULUKONTO, G.YH_KULUKONTO, G.YH_TULUKONTO,\n"
                    "                     G.PV_AKTIVAKONTO, G.PV_KONTRAAKTIVAKONTO))");
            sql += QLatin1Char(')');
        }
        sel.setSQL(sql);
        sel.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(chartId);
        if (!account.isEmpty()) sel.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
        // The rows are gathered and the source is closed before the inserts begin, so reading and
        // writing do not overlap within a table.
        std::vector<std::pair<QString, QString>> rows;
        for (sel.ExecQuery(); !sel.Eof(); sel.Next())
            rows.emplace_back(sel.AsString(0), sel.AsString(1));
        sel.Close();
        if (rows.empty()) continue;

        companyTr->ensureStarted();
        db::SqlStatement ins(companyTr);
        // KPLAAN_ID is a condition on the common side only; the inserted rows carry just account
        // and class. The text is set once and the statement runs again with new values for each
        // pair.
        ins.setSQL(
            QStringLiteral("insert into %1 (KONTO_NR, RVK_ID) values (:KONTO_NR, :RVK_ID)").arg(table));
        for (const auto &[konto, rvk] : rows) {
            ins.ParamByName(QStringLiteral("KONTO_NR")).setAsString(konto);
            ins.ParamByName(QStringLiteral("RVK_ID")).setAsString(rvk);
            ins.ExecQuery();
        }
    }
}

bool TGeneralChartModule::CopyCashFlowClassesFromGeneralChart(
    const QString &classId, db::Transaction *companyTr, const QString &question, const QString &account)
{
    // One of the two must say what to copy. False also comes back when the user declines or when
    // no class is found, so it does not by itself mean an error.
    if (classId.isEmpty() && account.isEmpty()) return false;
    if (!question.isEmpty()
        && ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")), question, ui::mbYesNo)
            != ui::mrYes)
        return false;

    // Texts and transaction are kept because both queries belong to the module and are used again
    // by later copies. The guard refers to these locals, so they must be declared before it:
    // locals are destroyed in reverse order, and the guard still finds them.
    const QString sourceSql = quSelDefRVKlass.sqlText();
    const QString targetSql = quInsDefRVKLass.sqlText();
    db::Transaction *targetOwn = quInsDefRVKLass.transaction();
    const auto restore = rtl::onScopeExit([&] {
        quSelDefRVKlass.Close();
        quInsDefRVKLass.Close();
        quSelDefRVKlass.setSQL(sourceSql);
        quInsDefRVKLass.setSQL(targetSql);
        quInsDefRVKLass.setTransaction(targetOwn);
    });

    // A given class wins over a given account: with classId "10" and account "1000" only class 10
    // is copied. After the check at the top an empty account implies a filled classId, so this
    // branch is in effect the case of a given class.
    if (account.isEmpty() || !classId.isEmpty()) {
        quSelDefRVKlass.setSQL(QStringLiteral(
            "select RVK_ID, NIMI from RV_KLASS\nwhere KPLAAN_ID = :KPLAAN_ID and RVK_ID = :RVK_ID"));
        quSelDefRVKlass.ParamByName(QStringLiteral("RVK_ID")).setAsString(classId);
    } else {
        // A pattern filled four times below; the first use becomes "select X.DEF_RVK_ID_D from
        // KONTOPLAAN X where ...". Together they cover the account's two defaults and its two
        // allowed lists.
        const QString uses
            = QStringLiteral("select %1 from %2 X where X.KPLAAN_ID = :KPLAAN_ID and X.KONTO_NR = :KONTO_NR");
        // The conditions are tests on R, not joins, so a class that is the debit default and also
        // stands in both lists comes back once.
        quSelDefRVKlass.setSQL(
            QStringLiteral("select R.RVK_ID, R.NIMI from RV_KLASS R\n"
                           "where R.KPLAAN_ID = :KPLAAN_ID and (\n"
                           "  R.RVK_ID in (%1) or R.RVK_ID in (%2)\n"
                           "  or R.RVK_ID in (%3) or R.RVK_ID in (%4))\n"
                           "order by R.RVK_ID")
                .arg(uses.arg(QStringLiteral("X.DEF_RVK_ID_D"), QStringLiteral("KONTOPLAAN")),
                    uses.arg(QStringLiteral("X.DEF_RVK_ID_K"), QStringLiteral("KONTOPLAAN")),
                    uses.arg(QStringLiteral("X.RVK_ID"), QStringLiteral("LUBATUD_RVK_D")),
                    uses.arg(QStringLiteral("X.RVK_ID"), QStringLiteral("LUBATUD_RVK_K"))));
        quSelDefRVKlass.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
    }
    // The chart comes from dm->ChartId, not from the current row of quKPLiigid, so the copy does
    // not depend on the chart kind selected there.
    quSelDefRVKlass.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(dm->ChartId);

    // Without a transaction from the caller the target keeps its own. The switch is made before
    // the first open, and the guard puts the old one back.
    if (companyTr && companyTr != targetOwn) quInsDefRVKLass.setTransaction(companyTr);
    bool copied = false;
    for (quSelDefRVKlass.Open(); !quSelDefRVKlass.Eof(); quSelDefRVKlass.Next()) {
        quInsDefRVKLass.ParamByName(QStringLiteral("RVK_ID"))
            .setAsString(quSelDefRVKlass.FieldByName(QStringLiteral("RVK_ID"))->AsString());
        quInsDefRVKLass.Open();
        // A class the company already has is edited, so copying it again renews its name instead
        // of adding a second row.
        if (quInsDefRVKLass.IsEmpty())
            quInsDefRVKLass.Append();
        else
            quInsDefRVKLass.Edit();
        CopyChangedFields(quSelDefRVKlass, quInsDefRVKLass);
        quInsDefRVKLass.Post();
        // Closed so that the next round can run it with the next class number; left open it would
        // still hold the previous class.
        quInsDefRVKLass.Close();
        copied = true;
    }
    return copied;
}
