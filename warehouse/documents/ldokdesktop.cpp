// The warehouse document module: its datasets, the kind it serves, the rules
// that run when head and rows are saved, the row totals and the caches of
// merged and ordered rows. The life cycle is in ldoklifecycle.cpp.

#include "warehouse/documents/ldokdesktop.h"

#include "common/dbcore/preferences.h"
#include "common/docdesc/screenform.h"
#include "common/journal/docdep.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scopeguard.h"
#include "warehouse/mainwin/docrouter.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace warehouse
{

namespace
{

const QString &HeadIdName()
{
    static const QString name = QStringLiteral("L_DOK_HEAD_ID");
    return name;
}

double RowNumber(const db::DataSet &ds, int row, int field)
{
    if (field < 0) return 0;
    const QVariant v = ds.valueAt(row, field);
    return v.isValid() && !v.isNull() ? v.toDouble() : 0;
}

// Clears a field without running its change rule: a zero that means "none"
// is stored as null, and nothing else is to follow from that.
void ClearQuietly(db::Field *field)
{
    auto rule = std::exchange(field->OnChange, {});
    field->Clear();
    field->OnChange = std::move(rule);
}

// A date whose day number is 0 (the start of the date count) is no date.
bool IsZeroDate(const db::Field *field)
{
    if (field->IsNull()) return false;
    const QDateTime value = field->AsDateTime();
    return value.isValid() && int(rtl::toDateTime(value)) == 0;
}

// A document's datasets are opened again at every document and after
// changes of its head, with the columns of the last opening: the update
// statements a table's dataset was given then, made of the names and kinds
// of its fields and the database's definitions, stand as they were.
class TKeptTableSql
{
public:
    template <class Make> void Set(db::Query &query, Make &&make)
    {
        if (!SameAsKept(query)) {
            make();
            Keep(query);
            return;
        }
        query.Update.InsertSQL = FMade.InsertSQL;
        query.Update.ModifySQL = FMade.ModifySQL;
        query.Update.DeleteSQL = FMade.DeleteSQL;
        query.Update.ChangedOnly = FMade.ChangedOnly;
        query.Update.GivenOnly = FMade.GivenOnly;
    }

private:
    struct TColumn {
        QString name;
        bool lookup, calculated;
    };
    static std::tuple<bool, quint64, quint64> DatabaseKey(const db::Query &query)
    {
        const db::Database *d = query.database();
        if (!d || !d->Connected()) return { false, 0, 0 };
        return { true, d->connectionId(), d->definitionsStamp() };
    }
    bool SameAsKept(const db::Query &query) const
    {
        if (!FKept || DatabaseKey(query) != FDatabase || query.FieldCount() != int(FColumns.size()))
            return false;
        for (int i = 0; i < query.FieldCount(); ++i) {
            const db::Field *f = query.Fields(i);
            const TColumn &c = FColumns[size_t(i)];
            if (f->IsLookup() != c.lookup || f->IsCalculated() != c.calculated || f->FieldName() != c.name)
                return false;
        }
        return true;
    }
    void Keep(const db::Query &query)
    {
        FColumns.clear();
        FColumns.reserve(size_t(query.FieldCount()));
        for (int i = 0; i < query.FieldCount(); ++i) {
            const db::Field *f = query.Fields(i);
            FColumns.push_back({ f->FieldName(), f->IsLookup(), f->IsCalculated() });
        }
        FDatabase = DatabaseKey(query);
        FMade = query.Update;
        FKept = true;
    }

    bool FKept = false;
    std::tuple<bool, quint64, quint64> FDatabase;
    std::vector<TColumn> FColumns;
    db::UpdateSql FMade;
};

} // namespace

const double *TLDokReaSummad::Find(const QString &name) const
{
    struct Entry {
        const char *name;
        double TLDokReaSummad::*member;
    };
    static const Entry entries[] = {
        { "SUM_HIND", &TLDokReaSummad::SUM_HIND },
        { "SUM_HIND_VAL", &TLDokReaSummad::SUM_HIND_VAL },
        { "SUM_KM_MAKSUST", &TLDokReaSummad::SUM_KM_MAKSUST },
        { "SUM_KM_MAKSUST_VAL", &TLDokReaSummad::SUM_KM_MAKSUST_VAL },
        { "SUM_ETTEM_KM_MAKSUST", &TLDokReaSummad::SUM_ETTEM_KM_MAKSUST },
        { "SUM_ETTEM_KM_MAKSUST_VAL", &TLDokReaSummad::SUM_ETTEM_KM_MAKSUST_VAL },
        { "SUM_MAKSMATA_KM_MAKSUST", &TLDokReaSummad::SUM_MAKSMATA_KM_MAKSUST },
        { "SUM_MAKSMATA_KM_MAKSUST_VAL", &TLDokReaSummad::SUM_MAKSMATA_KM_MAKSUST_VAL },
        { "SUM_KOGUS", &TLDokReaSummad::SUM_KOGUS },
        { "SUM_KOKKU", &TLDokReaSummad::SUM_KOKKU },
        { "SUM_KOKKU_VAL", &TLDokReaSummad::SUM_KOKKU_VAL },
        { "SUM_KOKKU_SOOD", &TLDokReaSummad::SUM_KOKKU_SOOD },
        { "SUM_KOKKU_SOOD_VAL", &TLDokReaSummad::SUM_KOKKU_SOOD_VAL },
        { "SUM_SOETUS_SISSE", &TLDokReaSummad::SUM_SOETUS_SISSE },
        { "SUM_SOETUS_VALJA", &TLDokReaSummad::SUM_SOETUS_VALJA },
        { "SUM_SS_KOKKU", &TLDokReaSummad::SUM_SS_KOKKU },
        { "SUM_SV_KOKKU", &TLDokReaSummad::SUM_SV_KOKKU },
        { "SUM_SS_YHIK", &TLDokReaSummad::SUM_SS_YHIK },
        { "SUM_SV_YHIK", &TLDokReaSummad::SUM_SV_YHIK },
        { "SUM_SOODUSTUS", &TLDokReaSummad::SUM_SOODUSTUS },
        { "SUM_NETO_KAAL", &TLDokReaSummad::SUM_NETO_KAAL },
        { "SUM_BRUTO_KAAL", &TLDokReaSummad::SUM_BRUTO_KAAL },
        { "SUM_KAUBAD_KOKKU_VAL", &TLDokReaSummad::SUM_KAUBAD_KOKKU_VAL },
        { "SUM_SOETUSE_LISAKULUD_VAL", &TLDokReaSummad::SUM_SOETUSE_LISAKULUD_VAL },
        { "SUM_MUUD_LISAKULUD_VAL", &TLDokReaSummad::SUM_MUUD_LISAKULUD_VAL },
    };
    for (const Entry &e : entries)
        if (name == QLatin1String(e.name)) return &(this->*e.member);
    return nullptr;
}

// --- construction

TdmLDokDesktop::TdmLDokDesktop(TdmTolvarMainData &mainData, TdmLaduMainData &ladu, QObject *owner)
    : TdmDokKanneDesktop(mainData, ladu, quLDokHead, { "L_DOK_HEAD", "L_DOK_HEAD_ID", 2 }, owner)
    , LaduData(ladu)
    , quLDokHead(&mainData.dbFirma, &trKanne)
    , quLDokRead(&mainData.dbFirma, &trKanne)
    , quLDokKM(&mainData.dbFirma, &trKanne)
    , quKMStatic(&mainData.dbFirma, &trKanne)
    , quLDokLisa(&mainData.dbFirma, &trKanne)
    , quLDokSaldod(&mainData.dbFirma, &trKanne)
    , quLDokLog(&mainData.dbFirma, &trKanne)
    , quMyygiKaardiLaek(&mainData.dbFirma, &trKanne)
    , quUusLDok(&mainData.dbFirma, &trKanne)
    , quEditLDok(&mainData.dbFirma, &trKanne)
    , quCancelLDok(&mainData.dbFirma, &trKanne)
    , quKustutaLDok(&mainData.dbFirma, &trKanne)
    , quKoondaRead(&mainData.dbFirma, &trKanne)
    , quLDokEelmVerID(&mainData.dbFirma, &trKanne)
    , quMasterID(&mainData.dbFirma, &trKanne)
{
    Paritolu = 42;
    KMGrupid.reserve(100);
    BuildDataSets();
    FDepRows.Head = &quLDokHead;
    FDepRows.Rows = &quLDokRead;
    FDepRows.RowsAfterPost = [this] { ReaSummadChanged(); };
    FDepRows.WriteStamp = [this] { return quLDokHead.ChangeStamp() + FDepRows.RowsWriteStamp(); };
    FDepRows.RowsWriteStamp = [this] {
        quint64 stamp = 0;
        for (const db::DataSet *ds : { static_cast<db::DataSet *>(&quLDokRead),
                 static_cast<db::DataSet *>(&quLDokLisa), static_cast<db::DataSet *>(&quLDokKM) })
            stamp += ds->ChangeStamp();
        return stamp;
    };
    FDepRows.ReadsStoredHead = [](const QString &sql) { return StatementReadsStoredHead(sql); };
    FDepRows.HeadPendingIsTotals = [this] { return HeadPendingIsKeptTotals(); };
    FDepRows.KeepHeadTotals = [this] { return KeepHeadTotals(); };
    FDepRows.KeepRowInHand = [this] { return !CommitsEveryChange(); };
    // A program filling the rows reads the head after it stores them, or
    // through the document's values.
    FDepRows.HeadWaitsForRow = [this] { return ProgramFillsRows(); };
    // And past each row's post: the filling's end works the head out once,
    // unless the stored head must agree with the stored rows at every commit.
    FDepRows.HeadWaitsForFill = [this] { return ProgramFillsRows() && !CommitsEveryChange(); };
    // What the head fields' change rules (ldokfieldrules.cpp) read of the
    // head, so that a program's changes of a new head wait past them.
    FDepRows.HeadRuleReads
        = [](const QString &field, QStringList &reads) { return HeadRuleReads(field, reads); };
    // What the variables, the row prices and the field rules bind to the datasets.
    BindVariableEvents();
    InitRowPrices();
    BindFieldRules();
    // The calculated fields of the head and of the stored VAT rows.
    BindCalcFields();
}

TdmLDokDesktop::~TdmLDokDesktop()
{
    // The dependency engine holds handlers on these datasets; it goes first.
    SetDocDep(nullptr);
}

void TdmLDokDesktop::BuildDataSets()
{
    quLDokHead.setSQL(QStringLiteral("SELECT * FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = :L_DOK_HEAD_ID"));
    SetRowsSQL();
    // KM_NIMI and KM_MAAR are the module's own (ldokcalcfields.cpp).
    quLDokKM.setSQL(
        QStringLiteral("SELECT * FROM L_DOK_KM WHERE L_DOK_HEAD_ID = :L_DOK_HEAD_ID ORDER BY L_DOK_KM_ID"));
    quKMStatic.setSQL(QStringLiteral(
        "SELECT CAST(NULL AS INTEGER) AS L_DOK_KM_ID, R.L_DOK_HEAD_ID, R.KM_ID, M.KOOD, M.NIMI, M.MAAR, "
        "M.NIMI AS KM_NIMI, M.MAAR AS KM_MAAR, "
        "SUM(R.KM_MAKSUST_VAL) AS ALUNE_SUMMA, "
        "SUM(CAST(R.KM_MAKSUST_VAL * M.MAAR / 100 AS NUMERIC(18,4))) AS MAKSU_SUMMA, "
        "SUM(R.ETTEM_KM_MAKSUST_VAL) AS ETTEM_ALUNE_SUMMA, "
        "SUM(CAST(R.ETTEM_KM_MAKSUST_VAL * M.MAAR / 100 AS NUMERIC(18,4))) AS ETTEM_MAKSU_SUMMA, "
        "SUM(R.MAKSMATA_KM_MAKSUST_VAL) AS MAKSMATA_ALUNE_SUMMA, "
        "SUM(CAST(R.MAKSMATA_KM_MAKSUST_VAL * M.MAAR / 100 AS NUMERIC(18,4))) AS MAKSMATA_MAKSU_SUMMA "
        "FROM L_DOK_READ R JOIN KM_MAARAD M ON M.KM_ID = R.KM_ID WHERE R.L_DOK_HEAD_ID = :L_DOK_HEAD_ID "
        "GROUP BY R.L_DOK_HEAD_ID, R.KM_ID, M.KOOD, M.NIMI, M.MAAR"));
    quKMStatic.ReadOnly = true;
    // The cost document is shown as its newest version that is not
    // corrected, so that a link follows the document's later versions.
    quLDokLisa.setSQL(QStringLiteral(
        "SELECT K.LISAK_ID, K.OMANIK_ID, COALESCE((SELECT MAX(V.L_DOK_HEAD_ID) FROM L_DOK_HEAD C "
        "JOIN L_DOK_HEAD V ON V.DOK_NR = C.DOK_NR AND V.DOK_TYYP_KOOD = C.DOK_TYYP_KOOD AND V.STATE <> 1 "
        "WHERE C.L_DOK_HEAD_ID = K.KULUDOK_ID), K.KULUDOK_ID) AS KULUDOK_ID, K.LISA_DOK_TEG_NIMI, "
        "K.KULUDOK_LISAKULUD_KOKKU, K.LISA_SOETUSE_LISAKULUD FROM L_LISA_KULUD K "
        "WHERE K.OMANIK_ID = :L_DOK_HEAD_ID ORDER BY K.LISAK_ID"));
    quLDokSaldod.setSQL(QStringLiteral(
        "SELECT * FROM L_DOK_SALDOD WHERE L_DOK_HEAD_ID = :L_DOK_HEAD_ID ORDER BY JRK, L_DOK_SALDOD_ID"));
    quLDokLog.setSQL(
        QStringLiteral("SELECT G.* FROM L_DOK_LOG G JOIN L_DOK_HEAD H ON H.L_DOK_HEAD_ID = G.L_DOK_HEAD_ID "
                       "WHERE H.DOK_NR = :DOK_NR AND H.DOK_TYYP_KOOD = :DOK_TYYP_KOOD "
                       "ORDER BY G.MADE DESC, G.L_DOK_LOG_ID"));
    quLDokLog.ReadOnly = true;
    quMyygiKaardiLaek.setSQL(
        QStringLiteral("SELECT * FROM L_MYYK_KAART WHERE DOK_NR = :DOK_NR AND DOK_TYYP_KOOD = :DOK_TYYP_KOOD "
                       "ORDER BY L_MYYK_KAART_ID"));

    // The change counters come with the new head: the opening that follows
    // checks the caches against them, where it read them with a statement
    // of its own.
    quUusLDok.setSQL(QStringLiteral("SELECT U.HEAD_ID AS L_DOK_HEAD_ID, C.VAL AS LOENDUR_VAL, "
                                    "C.SETUP_PARAMS_VAL AS LOENDUR_SETUP_VAL FROM UUS_L_DOK(:DOK_NR, "
                                    ":DOK_TYYP_KOOD, :DOK_PEREKOND_ID, :TEH_LIIK_KOOD, :MUUDAB_LADU, "
                                    ":MUUDAB_BRONNI, :TAHAB_LAEKUMIST, :TAHAB_TASUMIST, :YMARDA, "
                                    ":ISTAT_TEH_LIIK_KOOD, :VIITENUMBER, :VAL_KOOD) U "
                                    "CROSS JOIN MUUTUSTE_LOENDURID C"));
    quEditLDok.setSQL(QStringLiteral("SELECT NEW_HEAD_ID FROM EDIT_L_DOK(:L_DOK_HEAD_ID)"));
    quCancelLDok.setSQL(QStringLiteral("SELECT PREV_HEAD_ID FROM CANCEL_L_DOK(:L_DOK_HEAD_ID)"));
    quKustutaLDok.setSQL(QStringLiteral("SELECT DELETE_RESULT FROM KUSTUTA_L_DOK(:HEAD_ID)"));
    quKoondaRead.setSQL(QStringLiteral(
        "EXECUTE PROCEDURE KOONDA_LDOK_READ(:SRC_HEAD_ID, :DEST_HEAD_ID, :VALKURSS, :PVALKURSS)"));
    quLDokEelmVerID.setSQL(
        QStringLiteral("SELECT MAX(L_DOK_HEAD_ID) AS L_DOK_HEAD_ID FROM L_DOK_HEAD WHERE DOK_NR = :DOK_NR "
                       "AND DOK_TYYP_KOOD = :DOK_TYYP_KOOD AND VERSIOON < :VERSIOON"));
    quMasterID.setSQL(QStringLiteral(
        "SELECT O.L_DOK_HEAD_ID, O.STATE, O.DOK_TEG_NIMI, O.DOK_TYYP_KOOD, O.DOK_TEG_NR, O.DOK_NR "
        "FROM L_LISA_KULUD K JOIN L_DOK_HEAD O ON O.L_DOK_HEAD_ID = K.OMANIK_ID "
        "JOIN L_DOK_HEAD C ON C.L_DOK_HEAD_ID = K.KULUDOK_ID "
        "WHERE C.DOK_TYYP_KOOD = :DOK_TYYP_KOOD AND C.DOK_NR = :DOK_NR AND C.STATE <> 1 "
        "AND O.STATE NOT IN (1, 2, 4) ORDER BY O.L_DOK_HEAD_ID DESC"));

    for (db::Query *detail : { &quLDokRead, &quLDokKM, &quKMStatic, &quLDokLisa, &quLDokSaldod })
        detail->setMaster(&quLDokHead);
    // The head's post changes none of the stored rows, which the module
    // itself writes and reads back (their insert returns what its trigger
    // set, an article brings its unit): reading them all again after each
    // change of a row, which posts the head with its new totals, cost a
    // full select of the rows a row.
    quLDokRead.FollowsMasterPosts = false;

    BindHeadEvents();
    BindRowEvents();

    // The VAT rows, extra-cost links and balances take their keys from their
    // generators; their statements follow the table's columns.
    struct Detail {
        db::Query *query;
        const char *table, *key, *generator;
        db::UpdateSql *statements;
        QStringList notStored;
    };
    const Detail details[] = {
        { &quLDokKM, "L_DOK_KM", "L_DOK_KM_ID", "L_DOK_KM_ID_GEN", &upLDokKM, {} },
        { &quLDokLisa, "L_LISA_KULUD", "LISAK_ID", "LISAK_ID_GEN", &upLDokLisa, {} },
        { &quLDokSaldod, "L_DOK_SALDOD", "L_DOK_SALDOD_ID", "GEN_L_DOK_SALDOD_ID", nullptr, {} },
    };
    for (const Detail &d : details) {
        db::Query *q = d.query;
        const QString table = QLatin1String(d.table), key = QLatin1String(d.key),
                      generator = QLatin1String(d.generator);
        db::UpdateSql *statements = d.statements;
        const QStringList notStored = d.notStored;
        auto kept = std::make_shared<TKeptTableSql>();
        ChainEvent(q->AfterOpen, [this, q, table, key, statements, notStored, kept](db::DataSet &) {
            kept->Set(*q, [&] { db::SetTableUpdateSql(*q, table, { key }, notStored); });
            if (statements) {
                *statements = q->Update;
                if (!FEditable) q->Update = {};
                q->ReadOnly = !FEditable;
            }
        });
        ChainEvent(q->BeforePost, [key, generator](db::DataSet &ds) {
            if (ds.State() == db::DataSetState::Insert) db::AssignGeneratedKey(ds, key, generator);
        });
    }
}

void TdmLDokDesktop::SetRowsSQL()
{
    const QString order = RowOrderField == QLatin1String("REA_NR") && RowOrderDir == QLatin1String("ASC")
        ? QStringLiteral("ORDER BY  L_DOK_READ.REA_NR, L_DOK_READ_ID")
        : QStringLiteral("ORDER BY L_DOK_READ.%1 %2, L_DOK_READ_ID").arg(RowOrderField, RowOrderDir);
    const QString sql = QStringLiteral("SELECT L_DOK_READ.*, ARTIKKEL.YHIK FROM L_DOK_READ "
                                       "LEFT JOIN ARTIKKEL ON ARTIKKEL.ART_ID = L_DOK_READ.ART_ID "
                                       "WHERE L_DOK_READ.L_DOK_HEAD_ID = :L_DOK_HEAD_ID ")
        + order;
    if (quLDokRead.sqlText() != sql) quLDokRead.setSQL(sql);
}

void TdmLDokDesktop::BindHeadEvents()
{
    ChainEvent(quLDokHead.AfterOpen, [this, kept = std::make_shared<TKeptTableSql>()](db::DataSet &) {
        // A post writes the columns it changed: the totals after a row,
        // the partner and dates of a new document.
        kept->Set(quLDokHead, [this] {
            db::SetTableUpdateSql(quLDokHead, QStringLiteral("L_DOK_HEAD"), { HeadIdName() }, {}, {},
                db::TableWrites::ChangedColumns);
        });
        upLDokHead = quLDokHead.Update;
        quLDokHead.ReadOnly = !FEditable;
    });
    ChainEvent(quLDokHead.BeforeClose, [this](db::DataSet &) {
        FKeptHeadTotals.reset();
        quMyygiKaardiLaek.Close();
    });
    ChainEvent(quLDokHead.BeforePost, [this](db::DataSet &ds) { quLDokHeadBeforePost(ds); });
    ChainEvent(quLDokHead.BeforeCancel, [this](db::DataSet &) {
        // What a program's changes of the head give it is taken back with them.
        if (DocDep *dep = GetDocDep()) dep->WorkOutHeadChanges();
        KeepTotalsOnCancel();
    });
    for (db::DataSet::Event *after :
        { &quLDokHead.AfterPost, &quLDokHead.AfterCancel, &quLDokHead.AfterDelete })
        ChainEvent(*after, [this](db::DataSet &) {
            FKeptHeadTotals.reset();
            CommitAfterHeadChange();
        });
}

std::vector<QVariant> TdmLDokDesktop::HeadBuffer() const
{
    std::vector<QVariant> values;
    values.reserve(size_t(quLDokHead.FieldCount()));
    for (int i = 0; i < quLDokHead.FieldCount(); ++i)
        values.push_back(quLDokHead.Fields(i)->Value());
    return values;
}

bool TdmLDokDesktop::HeadPendingIsKeptTotals() const
{
    return FKeptHeadTotals && quLDokHead.Active() && quLDokHead.State() == db::DataSetState::Edit
        && HeadBuffer() == *FKeptHeadTotals;
}

// A cancel takes back what was typed into the head, not the totals its rows
// gave it: the head is written as it stood with them, which the stored rows
// agree with, and the cancel has nothing left to do.
void TdmLDokDesktop::KeepTotalsOnCancel()
{
    if (!FKeptHeadTotals || quLDokHead.State() != db::DataSetState::Edit) return;
    const std::vector<QVariant> kept = std::move(*FKeptHeadTotals);
    FKeptHeadTotals.reset();
    for (int i = 0; i < quLDokHead.FieldCount() && i < int(kept.size()); ++i) {
        db::Field *f = quLDokHead.Fields(i);
        if (f->IsCalculated() || f->IsLookup() || f->ReadOnly || f->Value() == kept[size_t(i)]) continue;
        auto rule = std::exchange(f->OnChange, {});
        const auto restore = rtl::onScopeExit([&] { f->OnChange = std::move(rule); });
        f->setValue(kept[size_t(i)]);
    }
    quLDokHead.Post();
}

bool TdmLDokDesktop::CommitsEveryChange() const
{
    const auto &prefs = ProgramPreferences();
    return prefs && prefs->CommitWarehouseDocuments;
}

bool TdmLDokDesktop::KeepHeadTotals()
{
    // Every change committed at once must find the stored head agreeing with
    // the stored rows.
    if (CommitsEveryChange()) return false;
    FKeptHeadTotals = HeadBuffer();
    return true;
}

void TdmLDokDesktop::BindRowEvents()
{
    ChainEvent(quLDokRead.AfterOpen, [this, kept = std::make_shared<TKeptTableSql>()](db::DataSet &) {
        // The rows' insert triggers (L_DOK_READ_BI, L_DOK_READ_BI_ARU)
        // key and number the row and copy the head's state, type, currency
        // and kind and the weights to it: the insert returns those, and the
        // rows are written whole after their formulas. A new row's insert
        // names the columns it gives a value and those with a default.
        kept->Set(quLDokRead, [this] {
            db::SetTableUpdateSql(quLDokRead, QStringLiteral("L_DOK_READ"),
                { QStringLiteral("L_DOK_READ_ID") }, { QStringLiteral("YHIK") },
                db::ColumnList("L_DOK_READ_ID,REA_NR,L_DOK_REA_NUM,STATE,DOK_TYYP_KOOD,PVAL_KOOD,"
                               "TEH_LIIK_KOOD,NETOKAAL,BRUTOKAAL,KN_KOGUS"),
                db::TableWrites::GivenColumns);
        });
        upLDokRead = quLDokRead.Update;
        if (!FEditable) quLDokRead.Update = {};
        quLDokRead.ReadOnly = !FEditable;
    });
    ChainEvent(quLDokRead.BeforeInsert, [this](db::DataSet &ds) { quLDokReadBeforeInsert(ds); });
    ChainEvent(quLDokRead.BeforePost, [this](db::DataSet &ds) { quLDokReadBeforePost(ds); });
    for (db::DataSet::Event *after :
        { &quLDokRead.AfterPost, &quLDokRead.AfterCancel, &quLDokRead.AfterDelete })
        ChainEvent(*after, [this](db::DataSet &) {
            // A recalculation of every row by the screen form totals them
            // once, at its end.
            if (!FDepRows.RowsRecalculating) ReaSummadChanged();
        });
}

void TdmLDokDesktop::CommitAfterHeadChange()
{
    CommitByPref(2);
}

// --- editing mode

void TdmLDokDesktop::AttachUpdateObjects()
{
    FEditable = true;
    quLDokHead.ReadOnly = false;
    if (quLDokHead.Active()) quLDokHead.Update = upLDokHead;
    struct Pair {
        db::Query *query;
        db::UpdateSql *statements;
    };
    for (const Pair &p : { Pair { &quLDokRead, &upLDokRead }, Pair { &quLDokKM, &upLDokKM },
             Pair { &quLDokLisa, &upLDokLisa } }) {
        p.query->ReadOnly = false;
        if (p.query->Active()) p.query->Update = *p.statements;
    }
}

void TdmLDokDesktop::DetachUpdateObjects()
{
    FEditable = false;
    quLDokHead.ReadOnly = true;
    for (db::Query *q : { &quLDokRead, &quLDokKM, &quLDokLisa }) {
        q->Update = {};
        q->ReadOnly = true;
    }
}

// --- the kind

void TdmLDokDesktop::SetDocForm(TDocFormDesc *form)
{
    FForm = form;
    SetDocDep(nullptr);
    DocForm = form;
    if (!form) return;
    // The engine binds to the fields of open datasets; a closed head gets it
    // when a version opens.
    if (quLDokHead.Active()) SetDocDepWithGrids(form);
    if (auto *ldok = dynamic_cast<LDokForm *>(form)) {
        MuudabLadu = ldok->MuudabLadu;
        MuudabBronni = ldok->MuudabBronni;
        TahabLaekumist = ldok->TahabLaekumist;
        TahabTasumist = ldok->TahabTasumist;
        Ymarda = ldok->Ymarda;
    }
}

void TdmLDokDesktop::BindDesc(TDocDesc &desc)
{
    SetDocForm(&ScreenFormOf(desc));
    if (!desc.PostingLoaded) desc.LoadPart(ddpPosting, false);
    BindPosting(desc, static_cast<TStockDocDescSet::Desc &>(desc).Posting.get());
    DokTyypKood = desc.DOK_TYYP_KOOD.trimmed();
    TehLiikKood = desc.TEH_LIIK_KOOD.trimmed();
}

void TdmLDokDesktop::SetTehLiik(const QString &tehLiik)
{
    const QString kood = tehLiik.trimmed();
    const QString dokTyyp = LaduData.DokTyypOfTehLiik(kood, 2);
    TDocDesc *desc
        = LaduData.DocDescs ? LaduData.DocDescs->StockDocDescs.FindDesc({ dokTyyp, kood, 2 }) : nullptr;
    if (dokTyyp.isEmpty() || !desc)
        throw EAppError(_(QStringLiteral("Puudub tehinguliigi '")) + kood + _(QStringLiteral("' kirjeldus")));
    BindDesc(*desc);
}

int TdmLDokDesktop::GetLDokState()
{
    if (!quLDokHead.Active() || quLDokHead.IsEmpty()) return -1;
    return quLDokHead.FieldByName(QStringLiteral("STATE"))->AsInteger();
}

// --- saving head and rows

std::vector<std::pair<const char *, bool>> TdmLDokDesktop::KindFlags() const
{
    return {
        { "MUUDAB_LADU", MuudabLadu },
        { "MUUDAB_BRONNI", MuudabBronni },
        { "TAHAB_LAEKUMIST", TahabLaekumist },
        { "TAHAB_TASUMIST", TahabTasumist },
        { "YMARDA", Ymarda },
    };
}

void TdmLDokDesktop::WriteKindFlags(bool always)
{
    for (const auto &[name, on] : KindFlags()) {
        db::Field *f = quLDokHead.FieldByName(QLatin1String(name));
        if (always || f->IsNull() || f->AsInteger() != int(on)) f->setAsInteger(on ? 1 : 0);
    }
}

void TdmLDokDesktop::quLDokHeadBeforePost(db::DataSet &ds)
{
    // A program's changes of a new head are worked out before it is stored.
    if (DocDep *dep = GetDocDep()) dep->WorkOutHeadChanges();
    // What is written here reaches the rows' formulas, which must not post
    // the head again from inside its own post.
    FDepRows.HeadPosting = true;
    const auto posted = rtl::onScopeExit([this] { FDepRows.HeadPosting = false; });
    if (ds.FieldByName(QStringLiteral("DOK_TYYP_KOOD"))->IsNull())
        ds.FieldByName(QStringLiteral("DOK_TYYP_KOOD"))->setAsString(DokTyypKood);
    if (ds.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->IsNull())
        ds.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->setAsString(TehLiikKood);
    WriteKindFlags();
    const db::Field *kuup = ds.FieldByName(QStringLiteral("DOK_KUUP"));
    const rtl::TDateTime dokKuup = kuup->IsNull() ? 0 : rtl::toDateTime(kuup->AsDate());
    for (const char *name : { "VAL_KOOD", "PVAL_KOOD" }) {
        db::Field *f = ds.FieldByName(QLatin1String(name));
        if (f->IsNull()) {
            const QString baas = GetPValKood(dokKuup);
            if (!baas.isEmpty()) f->setAsString(baas);
        }
    }
    for (const char *name : { "L_DOK_KIRJELDUS1", "L_DOK_KIRJELDUS2", "L_DOK_KIRJELDUS3" }) {
        db::Field *f = ds.FieldByName(QLatin1String(name));
        if (!f->IsNull() && f->AsString().trimmed().isEmpty()) f->Clear();
    }
    const int state = GetLDokState();
    if ((state == ksRedigeerimisel || state == ksUus) && !Recalculate) {
        EnsureReaSummad();
        const int eri = IsDomesticReverseCharge() && PoordArtikkel ? 3 : 0;
        db::Field *f = ds.FieldByName(QStringLiteral("DOK_KMS_ERI"));
        if (f->IsNull() || f->AsInteger() != eri) f->setAsInteger(eri);
    }
}

void TdmLDokDesktop::quLDokReadBeforeInsert(db::DataSet &)
{
    // The first row reads the head as a program's changes leave it.
    if (DocDep *dep = GetDocDep()) dep->WorkOutHeadChanges();
    if (!quLDokHead.Active() || !quLDokHead.Editing()) return;
    // The rows' insert reads the stored head's state, type, kind, currency
    // and date, none of which the totals kept for the next save are.
    if ((quLDokHead.Modified() && !HeadPendingIsKeptTotals()) || quLDokRead.IsEmpty()) {
        quLDokHead.Post();
        quLDokHead.Edit();
    }
}

void TdmLDokDesktop::quLDokReadBeforePost(db::DataSet &ds)
{
    // A new row a program fills has its formulas worked out once, here.
    WorkOutRow();
    // A row is numbered by its key, so that rows keep the order they were
    // entered in. A new row without a key gets both from the insert
    // trigger, and the insert takes them back; only where a formula of the
    // form reads either is the key asked for first, so that the formula is
    // worked out with it as before.
    db::Field *key = ds.FieldByName(QStringLiteral("L_DOK_READ_ID"));
    db::Field *reaNr = ds.FieldByName(QStringLiteral("REA_NR"));
    if (ds.State() == db::DataSetState::Insert && key->IsNull() && RowKeyIsRead())
        db::AssignGeneratedKey(ds, QStringLiteral("L_DOK_READ_ID"), QStringLiteral("L_DOK_READ_ID"));
    if (reaNr->IsNull() && !key->IsNull()) reaNr->setValue(key->Value());

    if (quLDokHead.Active() && !quLDokHead.IsEmpty()) {
        const auto copy = [&](const char *name) {
            db::Field *row = ds.FieldByName(QLatin1String(name));
            const db::Field *head = quLDokHead.FieldByName(QLatin1String(name));
            if (head->IsNull())
                row->Clear();
            else
                row->setValue(head->Value());
        };
        for (const char *name :
            { "MUUDAB_BRONNI", "TAHAB_LAEKUMIST", "TAHAB_TASUMIST", "DOK_KUUP", "PART_ID", "MUUDAB_LADU" })
            copy(name);
        if (ds.FieldByName(QStringLiteral("LAHTE_LADU_ERINEV"))->AsInteger() == 0) copy("LAHTE_LADU");
        if (ds.FieldByName(QStringLiteral("SIHT_LADU_ERINEV"))->AsInteger() == 0) copy("SIHT_LADU");
    }
    for (const char *name : { "KOLBLIK_KUNI", "PARTII_TOOTM_AEG" }) {
        db::Field *f = ds.FieldByName(QLatin1String(name));
        if (IsZeroDate(f)) ClearQuietly(f);
    }
    for (const char *name : { "KM_ID", "RIDA_LEPING_ID", "RIDA_PROJEKT_ID" }) {
        db::Field *f = ds.FieldByName(QLatin1String(name));
        if (!f->IsNull() && f->AsInteger() == 0) ClearQuietly(f);
    }
}

bool TdmLDokDesktop::RowKeyIsRead()
{
    DocDep *dep = GetDocDep();
    if (!dep) return false;
    for (DepBase *node : *dep) {
        DepGrid *grid = node->AsGrid();
        if (!grid || grid->DataSet != &quLDokRead) continue;
        for (DepBase *column : *grid) {
            const auto *field = dynamic_cast<DepField *>(column);
            const db::Field *bound = field ? field->BoundField() : nullptr;
            if (bound && column->Dependents.Count() > 0
                && (bound->FieldName() == QLatin1String("L_DOK_READ_ID")
                    || bound->FieldName() == QLatin1String("REA_NR")))
                return true;
        }
    }
    return false;
}

bool TdmLDokDesktop::FieldAcceptsChar(const db::Field &field, QChar ch) const
{
    static const QStringList headKeys = { QStringLiteral("PART_ID"), QStringLiteral("PART_KOHT_ID"),
        QStringLiteral("LEPING_ID"), QStringLiteral("PROJEKT_ID"), QStringLiteral("AGENT_ID"),
        QStringLiteral("ISIK_ID"), QStringLiteral("W_TRANSPORT_METHODS_ID") };
    static const QStringList rowKeys
        = { QStringLiteral("ART_ID"), QStringLiteral("KM_ID"), QStringLiteral("RIDA_LEPING_ID"),
              QStringLiteral("RIDA_PROJEKT_ID"), QStringLiteral("LAHTE_LADU"), QStringLiteral("SIHT_LADU") };
    static const QStringList headAmounts = { QStringLiteral("ETTEMAKS_LAEKUNUD_KMTA_VAL"),
        QStringLiteral("ETTEMAKS_LAEKUNUD_KMTA"), QStringLiteral("ETTEMAKS_VAL"), QStringLiteral("ETTEMAKS"),
        QStringLiteral("ETTEMAKS_LAEKUNUD_VAL"), QStringLiteral("ETTEMAKS_LAEKUNUD"),
        QStringLiteral("ETTEMAKSU_PROTSENT"), QStringLiteral("KLIENT_MAKSIS_VAL"),
        QStringLiteral("KLIENDILE_TAGASI_VAL") };
    static const QStringList rowAmounts = { QStringLiteral("HIND_VAL"), QStringLiteral("KOGUS"),
        QStringLiteral("KOKKU_VAL"), QStringLiteral("SOODUSTUS"), QStringLiteral("KOKKU_SOOD_VAL"),
        QStringLiteral("HIND_VAL_KM"), QStringLiteral("KOKKU_VAL_KM"), QStringLiteral("HIND_MAX_VAL") };
    static const QStringList kmAmounts = { QStringLiteral("MAKSU_SUMMA"), QStringLiteral("ALUNE_SUMMA") };

    const QString &name = field.FieldName();
    const db::DataSet *ds = field.dataSet();
    const bool head = ds == &quLDokHead, rows = ds == &quLDokRead, km = ds == &quLDokKM;
    if ((head && headKeys.contains(name)) || (rows && rowKeys.contains(name))
        || (km && name == QLatin1String("KM_ID")))
        return true;
    const bool numberChar = ch.isDigit() || ch == QLatin1Char('-') || ch == QLatin1Char('+')
        || ch == QLatin1Char(',') || ch == QLatin1Char('.');
    if ((head && headAmounts.contains(name)) || (rows && rowAmounts.contains(name))
        || (km && kmAmounts.contains(name)))
        return numberChar || QStringLiteral("()*/ ").contains(ch);
    switch (field.DataType()) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::BigInt:
    case db::FieldType::Float:
        return numberChar;
    default:
        return true;
    }
}

// --- row totals

double TdmLDokDesktop::KmMaar(int kmId)
{
    if (const auto known = FKmMaarad.find(kmId); known != FKmMaarad.end()) return known->second;
    db::SqlStatement &q = FKmMaar;
    q.setSQL(QStringLiteral("SELECT MAAR FROM KM_MAARAD WHERE KM_ID = :KM_ID"));
    q.ParamByName(QStringLiteral("KM_ID")).setValue(kmId);
    q.ExecQuery();
    const double maar = q.Eof() ? 0 : q.AsFloat(0);
    q.Close();
    FKmMaarad.emplace(kmId, maar);
    return maar;
}

void TdmLDokDesktop::ReaSummadChanged()
{
    if (ProgramFillsRows() && !OnReadChanged && !CommitsEveryChange()) {
        FReaSummadWaits = true;
        return;
    }
    CalcReaSummad();
}

void TdmLDokDesktop::CalcReaSummad()
{
    FReaSummadWaits = false;
    ReaSummad = {};
    KMGrupid.clear();
    PoordArtikkel = false;
    if (!quLDokRead.Active()) return;

    quLDokRead.DisableControls();
    {
        auto enable = rtl::onScopeExit([this] { quLDokRead.EnableControls(); });
        quLDokRead.FetchAll();
        // The columns are looked up once for each set of the rows' fields: the
        // totals are summed again after every change of a row.
        static const char *const names[] = { "HIND", "HIND_VAL", "KM_MAKSUST", "KM_MAKSUST_VAL",
            "ETTEM_KM_MAKSUST", "ETTEM_KM_MAKSUST_VAL", "MAKSMATA_KM_MAKSUST", "MAKSMATA_KM_MAKSUST_VAL",
            "KOGUS", "KOKKU", "KOKKU_VAL", "KOKKU_SOOD", "KOKKU_SOOD_VAL", "SOETUS_SISSE", "SOETUS_VALJA",
            "SOODUSTUS", "KM_ID", "ART_ID" };
        static_assert(std::size(names) == std::tuple_size_v<decltype(FReaSummadCols)>);
        if (FReaSummadColsOf != quLDokRead.fieldsGeneration()) {
            for (size_t i = 0; i < std::size(names); ++i) {
                const db::Field *f = quLDokRead.FindField(QLatin1String(names[i]));
                FReaSummadCols[i] = f ? f->Index() : -1;
            }
            FReaSummadColsOf = quLDokRead.fieldsGeneration();
        }
        const auto &cols = FReaSummadCols;
        const int cHind = cols[0], cHindVal = cols[1], cKm = cols[2], cKmVal = cols[3], cEt = cols[4],
                  cEtVal = cols[5], cMm = cols[6], cMmVal = cols[7], cKogus = cols[8], cKokku = cols[9],
                  cKokkuVal = cols[10], cSood = cols[11], cSoodVal = cols[12], cSs = cols[13], cSv = cols[14],
                  cSoodustus = cols[15], cKmId = cols[16], cArt = cols[17];
        TLDokReaSummad &s = ReaSummad;
        int prevKmId = -1;
        double maar = 0;
        // A row in hand counts as it stands in its edit.
        const int n = quLDokRead.shownRowCount();
        for (int r = 0; r < n; ++r) {
            const auto v = [&](int c) { return RowNumber(quLDokRead, r, c); };
            const double kogus = v(cKogus), ss = v(cSs), sv = v(cSv);
            s.SUM_HIND += v(cHind);
            s.SUM_HIND_VAL += v(cHindVal);
            s.SUM_KM_MAKSUST += v(cKm);
            s.SUM_KM_MAKSUST_VAL += v(cKmVal);
            s.SUM_ETTEM_KM_MAKSUST += v(cEt);
            s.SUM_ETTEM_KM_MAKSUST_VAL += v(cEtVal);
            s.SUM_MAKSMATA_KM_MAKSUST += v(cMm);
            s.SUM_MAKSMATA_KM_MAKSUST_VAL += v(cMmVal);
            s.SUM_KOGUS += kogus;
            s.SUM_KOKKU += v(cKokku);
            s.SUM_KOKKU_SOOD += v(cSood);
            s.SUM_KOKKU_SOOD_VAL += v(cSoodVal);
            s.SUM_KOKKU_VAL += v(cKokkuVal);
            s.SUM_SOETUS_SISSE += ss;
            s.SUM_SOETUS_VALJA += sv;
            s.SUM_SS_KOKKU += ss * kogus;
            s.SUM_SV_KOKKU += sv * kogus;
            if (kogus != 0) {
                s.SUM_SS_YHIK += ss / kogus;
                s.SUM_SV_YHIK += sv / kogus;
            }
            s.SUM_SOODUSTUS += v(cSoodustus);

            const QVariant kmValue = cKmId >= 0 ? quLDokRead.valueAt(r, cKmId) : QVariant();
            const int kmId = kmValue.isValid() && !kmValue.isNull() ? kmValue.toInt() : 0;
            if (kmId != prevKmId) {
                maar = kmId > 0 ? KmMaar(kmId) : 0;
                prevKmId = kmId;
            }
            const QString artId = cArt >= 0 ? quLDokRead.valueAt(r, cArt).toString().trimmed() : QString();
            if (!PoordArtikkel && maar != 0 && !artId.isEmpty() && GetArtKMSEri(artId, 0) > 2)
                PoordArtikkel = true;

            auto group = std::find_if(
                KMGrupid.begin(), KMGrupid.end(), [kmId](const TKMMaksustatav &g) { return g.KmId == kmId; });
            if (group == KMGrupid.end()) {
                KMGrupid.push_back({ kmId, maar });
                group = KMGrupid.end() - 1;
            }
            group->KmMaksust += v(cKm);
            group->KmMaksustVal += v(cKmVal);
            group->EttemKmMaksust += v(cEt);
            group->EttemKmMaksustVal += v(cEtVal);
            group->MaksmataKmMaksust += v(cMm);
            group->MaksmataKmMaksustVal += v(cMmVal);

            if (!artId.isEmpty()) {
                s.SUM_NETO_KAAL += GetArtNetoKaal(artId) * kogus;
                s.SUM_BRUTO_KAAL += GetArtBrutoKaal(artId) * kogus;
            }
            const auto art = artId.isEmpty() ? nullptr : GetArtData(artId);
            switch (art ? art->LisakuluOpt : 0) {
            case 0:
                s.SUM_KAUBAD_KOKKU_VAL += v(cSoodVal);
                break;
            case 1:
                s.SUM_SOETUSE_LISAKULUD_VAL += v(cSoodVal);
                break;
            case 2:
                s.SUM_MUUD_LISAKULUD_VAL += v(cSoodVal);
                break;
            default:
                break;
            }
        }
    }
    CommitByPref(2);
    if (OnReadChanged) OnReadChanged(this);
}

// --- lookups for the datasets

db::DataSet *TdmLDokDesktop::GetGroupDataSet(const QString &name, const TGridDesc *grid)
{
    const QString n = name.trimmed();
    if (n.isEmpty()) return &quLDokHead;
    if (n == QLatin1String("L_DOK_READ")) return &quLDokRead;
    if (n == QLatin1String("L_DOK_KM"))
        return grid && !grid->SQL.join(QString()).trimmed().isEmpty() ? &quKMStatic : &quLDokKM;
    if (n == QLatin1String("L_LISA_KULUD")) return &quLDokLisa;
    return nullptr;
}

db::DataSet *TdmLDokDesktop::GetDataSetByName(const QString &name)
{
    auto *grids = dynamic_cast<TDocFormDescGrids *>(FForm);
    return GetGroupDataSet(name, grids ? grids->FindGrid(name.trimmed()) : nullptr);
}

TGridColDesc *TdmLDokDesktop::GetPriceInputField(bool preferNoFormula)
{
    auto *grids = dynamic_cast<TDocFormDescGrids *>(FForm);
    TGridDesc *rows = grids ? grids->FindGrid(QStringLiteral("L_DOK_READ")) : nullptr;
    if (!rows) return nullptr;
    const auto hasFormula = [](const TGridColDesc *c) { return !c->CalcFormula.trimmed().isEmpty(); };
    TGridColDesc *candidate = rows->FindColumn(QStringLiteral("HIND_VAL"));
    if (candidate && !candidate->Enabled) candidate = nullptr;
    if (candidate && (!preferNoFormula || !hasFormula(candidate))) return candidate;
    TGridColDesc *withVat = rows->FindColumn(QStringLiteral("HIND_VAL_KM"));
    if (!withVat || !withVat->Enabled) return candidate;
    if (!candidate) return withVat;
    return hasFormula(withVat) ? candidate : withVat;
}

// --- caches

std::shared_ptr<TKoondatudDokData> TdmLDokDesktop::GetKoondatudDokData(int reaId)
{
    if (reaId == 0) return nullptr;
    if (!FKoondatudCache) FKoondatudCache = std::make_unique<TSharedCache<TKoondatudDokData, int>>(100);
    if (auto hit = FKoondatudCache->Find(reaId)) return hit;
    db::SqlStatement q(&trKanne);
    q.setSQL(
        QStringLiteral("SELECT H.DOK_NR, H.L_DOK_HEAD_ID FROM L_DOK_READ R "
                       "JOIN L_DOK_HEAD H ON H.L_DOK_HEAD_ID = R.L_DOK_HEAD_ID WHERE R.L_DOK_READ_ID = :ID"));
    q.ParamByName(QStringLiteral("ID")).setValue(reaId);
    q.ExecQuery();
    auto data = std::make_shared<TKoondatudDokData>();
    data->ReaId = reaId;
    if (!q.Eof()) {
        data->DokNr = q.AsInteger(0);
        data->HeadId = q.AsInteger(1);
    }
    q.Close();
    if (data->HeadId == 0) return nullptr;
    FKoondatudCache->Add(data);
    return data;
}

std::shared_ptr<TTellDokData> TdmLDokDesktop::GetTellDokData(int reaNum)
{
    if (reaNum == 0) return nullptr;
    if (!FTellCache) FTellCache = std::make_unique<TSharedCache<TTellDokData, int>>(100);
    if (auto hit = FTellCache->Find(reaNum)) return hit;
    db::SqlStatement q(&trKanne);
    q.setSQL(QStringLiteral("SELECT H.DOK_NR, H.L_DOK_HEAD_ID, R.L_DOK_READ_ID FROM L_DOK_READ R "
                            "JOIN L_DOK_HEAD H ON H.L_DOK_HEAD_ID = R.L_DOK_HEAD_ID "
                            "WHERE R.L_DOK_REA_NUM = :NUM AND H.STATE IN (0, 4)"));
    q.ParamByName(QStringLiteral("NUM")).setValue(reaNum);
    q.ExecQuery();
    auto data = std::make_shared<TTellDokData>();
    data->ReaNum = reaNum;
    if (!q.Eof()) {
        data->DokNr = q.AsInteger(0);
        data->HeadId = q.AsInteger(1);
        data->ReaId = q.AsInteger(2);
    }
    q.Close();
    if (data->HeadId == 0) return nullptr;
    FTellCache->Add(data);
    return data;
}

QString TdmLDokDesktop::DocDisplayName(
    const QString &tegNimi, const QString &dokTyyp, const QString &tegNr, const QString &dokNr)
{
    const QString nimi = tegNimi.trimmed(), nr = tegNr.trimmed();
    return (nimi.isEmpty() ? dokTyyp.trimmed() : nimi) + QLatin1Char(' ')
        + (nr.isEmpty() ? dokNr.trimmed() : nr);
}

int TdmLDokDesktop::ListExtraCostOwners(QString &names, int &count)
{
    int first = -1;
    auto close = rtl::onScopeExit([this] { quMasterID.Close(); });
    quMasterID.Close();
    quMasterID.ParamByName(QStringLiteral("DOK_TYYP_KOOD")).setValue(HeadText("DOK_TYYP_KOOD"));
    quMasterID.ParamByName(QStringLiteral("DOK_NR")).setValue(HeadInt("DOK_NR"));
    quMasterID.Open();
    for (quMasterID.First(); !quMasterID.Eof(); quMasterID.Next()) {
        const auto text
            = [this](const char *f) { return quMasterID.FieldByName(QLatin1String(f))->AsString(); };
        if (first < 0) first = quMasterID.FieldByName(HeadIdName())->AsInteger();
        if (!names.isEmpty()) names += QStringLiteral(", ");
        names += DocDisplayName(
            text("DOK_TEG_NIMI"), text("DOK_TYYP_KOOD"), text("DOK_TEG_NR"), text("DOK_NR"));
        ++count;
    }
    return first;
}

// --- the stock-count notice

namespace
{
TdmLDokDesktop::TStockCountNoticeShower &stockCountNoticeShower()
{
    static TdmLDokDesktop::TStockCountNoticeShower shower;
    return shower;
}

// The warehouse a dataset's current record names: its source, else its target.
int ldokNoticeWarehouse(const db::DataSet &ds)
{
    if (!ds.Active() || ds.IsEmpty()) return 0;
    for (const char *name : { "LAHTE_LADU", "SIHT_LADU" })
        if (const db::Field *f = ds.FindField(QLatin1String(name)); f && !f->IsNull() && f->AsInteger() > 0)
            return f->AsInteger();
    return 0;
}
} // namespace

void TdmLDokDesktop::SetStockCountNoticeShower(TStockCountNoticeShower shower)
{
    stockCountNoticeShower() = std::move(shower);
}

void TdmLDokDesktop::ShowStockCountNotice(const QString &artId, const QString &text)
{
    const TStockCountNoticeShower &shower = stockCountNoticeShower();
    if (!shower) return;
    int warehouse = ldokNoticeWarehouse(quLDokRead);
    if (warehouse <= 0) warehouse = ldokNoticeWarehouse(quLDokHead);
    shower(artId, text, warehouse);
}

// --- a program's filling of the rows

void TdmLDokDesktop::WorkOutRow()
{
    if (DocDep *dep = GetDocDep()) dep->WorkOutRow();
}

void TdmLDokDesktop::WorkOutHead()
{
    if (DocDep *dep = GetDocDep()) dep->WorkOutWaiting();
    EnsureReaSummad();
}

TProgramFill::TProgramFill(TdmLDokDesktop &doc)
    : FDoc(doc)
    , FExceptions(std::uncaught_exceptions())
{
    ++FDoc.FProgramFills;
}

TProgramFill::~TProgramFill() noexcept(false)
{
    if (--FDoc.FProgramFills > 0) return;
    // Leaving on an exception, the document is dropped or shown as it
    // stands; a failure here would only hide the one that goes on.
    if (std::uncaught_exceptions() > FExceptions) {
        try {
            if (DocDep *dep = FDoc.GetDocDep()) dep->WorkOutHeadChanges();
            FDoc.EnsureReaSummad();
        } catch (...) {
            // The error in hand is the one that goes on.
        }
        return;
    }
    FDoc.WorkOutHead();
}

// --- the posting-problem log

} // namespace warehouse
