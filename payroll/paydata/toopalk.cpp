/*
 * Sets up the queries behind the payroll code registers and binds them to two databases. The
 * constructor only fixes SQL, column titles and handlers; BindRegisters then attaches each query
 * to the common or the company database, and OpenRegisters reads the main lists, so the calls
 * belong in that order. Registers of the common database share trTooPalkYld, while the company's
 * three run in a transaction the caller passes in. GetAlusTasuliik is a separate lookup through
 * its own statement on trTooPalkYld.
 */
#include "payroll/paydata/toopalk.h"

#include "common/shell/language.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"

#include <QList>
#include <QPair>

#include <initializer_list>
#include <utility>

namespace
{

// Installs an AfterOpen handler that gives the query its update statements for one table. It
// replaces a handler already set, so it has to run before labelled on the same query. Columns in
// joined come from another table of the select.
void editable(db::Query &query, const char *table, const char *keys, const QStringList &joined = {})
{
    const QString name = QLatin1String(table);
    const QStringList keyFields = db::ColumnList(keys);
    // Captured by value, because the handler runs at each open, long after this call has returned.
    query.AfterOpen = [name, keyFields, joined](db::DataSet &ds) {
        db::SetTableUpdateSql(static_cast<db::Query &>(ds), name, keyFields, joined);
    };
}

// Column titles of the register lists, set on each open after the update
// statements.
void labelled(db::Query &query, std::initializer_list<std::pair<const char *, const char *>> labels)
{
    // The pairs are copied into a list the handler can own; the array behind an initializer_list
    // does not outlive the call.
    QList<QPair<QString, QString>> texts;
    for (const auto &[field, label] : labels)
        texts.append({ QLatin1String(field), QString::fromUtf8(label) });
    // Keeps the earlier handler, such as the one from editable, so that it still runs first.
    const db::DataSet::Event opened = query.AfterOpen;
    query.AfterOpen = [opened, texts](db::DataSet &ds) {
        if (opened) opened(ds);
        // Titles are translated at open time, not at setup, and a column the select does not
        // return is skipped.
        for (const auto &[field, label] : texts)
            if (db::Field *f = ds.FindField(field)) f->DisplayLabel = _(label);
    };
}

} // namespace

TdmTooPalk::TdmTooPalk(QObject *owner)
    : QObject(owner)
    , sqlGetTTLSiseProp(&trTooPalkYld)
    , sqlGetAlusTasuLiikArv(&trTooPalkYld)
{
    trTooPalkYld.Params = db::ReadCommittedNoWait();
    sqlGetTTLSiseProp.setSQL(QStringLiteral(
        "select PUHKUSE_TASULIIK, PUHKUSEKOMP_TASULIIK, HAIGUSHYV_TASULIIK, SISALDUB_PUHKUSES, "
        "SISALDUB_KESKMISES "
        "from TOOTASU_LIIGID_SISE left join TOOTASU_LIIGID_PSEAD on "
        "TOOTASU_LIIGID_PSEAD.TOOTASU_LIIGID_PSEAD_KOOD=TOOTASU_LIIGID_SISE.TOOTASU_LIIGID_PSEAD_KOOD "
        "where TOOTASU_LIIGID_KOOD = :TOOTASU_LIIGID_KOOD"));
    // An aggregate without group by returns one row even when nothing matches, so the count can be
    // read without an end-of-data test. A kind naming the code in two of its three columns counts
    // once.
    sqlGetAlusTasuLiikArv.setSQL(QStringLiteral(
        "select count(*), max(TOOTASU_LIIGID_KOOD) from TOOTASU_LIIGID_SISE\n"
        "where PUHKUSE_TASULIIK = :K1 or PUHKUSEKOMP_TASULIIK = :K2 or HAIGUSHYV_TASULIIK = :K3"));

    quTTLSise.Name = QStringLiteral("quTTLSise");
    quTTLSise.setSQL(TTLSiseSelect() + QStringLiteral("\norder by TTLS.TOOTASU_LIIGID_KOOD"));
    // The three listed columns are read from TOOTASU_LIIGID_PSEAD through the join and do not
    // belong to the table being updated.
    editable(quTTLSise, "TOOTASU_LIIGID_SISE", "TOOTASU_LIIGID_KOOD",
        { QStringLiteral("SISALDUB_PUHKUSES"), QStringLiteral("SISALDUB_KESKMISES"),
            QStringLiteral("TTLPS_NIMI") });

    quTTLPSead.Name = QStringLiteral("quTTLPSead");
    quTTLPSead.setSQL(
        QStringLiteral("select * from TOOTASU_LIIGID_PSEAD order by TOOTASU_LIIGID_PSEAD_KOOD"));
    quTTLTsd.Name = QStringLiteral("quTTLTsd");
    quTTLTsd.setSQL(QStringLiteral("select * from TOOTASU_LIIGID_TSD order by TOOTASU_LIIGID_TSD_KOOD"));
    quTTLTsdML.Name = QStringLiteral("quTTLTsdML");
    quTTLTsdML.setSQL(QStringLiteral("select T.*, M.ML_NIMI from TTL_TSD_ML T\n"
                                     "left join MAKSU_LIIGID M on M.ML_KOOD = T.ML_KOOD\n"
                                     "where T.TOOTASU_LIIGID_TSD_KOOD = :TOOTASU_LIIGID_TSD_KOOD\n"
                                     "order by T.ML_KOOD"));
    // The detail query takes its TOOTASU_LIIGID_TSD_KOOD parameter from the current row of
    // quTTLTsd.
    quTTLTsdML.setMaster(&quTTLTsd);

    quTTLSisePuhkLU.Name = QStringLiteral("quTTLSisePuhkLU");
    // A kind without a matching TTLPS row has null here, and null = 0 is not true, so it is left
    // out. The next lookup coalesces its flag and keeps such kinds.
    quTTLSisePuhkLU.setSQL(TTLSiseSelect()
        + QStringLiteral("\nwhere TTLPS.SISALDUB_PUHKUSES = 0 and coalesce(TTLS.POTENTSIAALNE, 0) = 0"
                         "\norder by TTLS.TOOTASU_LIIGID_KOOD"));
    quTTLSiseHaigusHyvitLU.Name = QStringLiteral("quTTLSiseHaigusHyvitLU");
    quTTLSiseHaigusHyvitLU.setSQL(TTLSiseSelect()
        + QStringLiteral(
            "\nwhere coalesce(TTLPS.SISALDUB_KESKMISES, 0) = 0 and coalesce(TTLS.POTENTSIAALNE, 0) = 0"
            "\norder by TTLS.TOOTASU_LIIGID_KOOD"));
    quPalgaMaksuLiigidLU.Name = QStringLiteral("quPalgaMaksuLiigidLU");
    quPalgaMaksuLiigidLU.setSQL(
        QStringLiteral("select ML_KOOD, ML_NIMI, RIIGI_KOOD, MAKSU_VALEM, ARVUTUSE_JRK "
                       "from MAKSU_LIIGID order by ML_KOOD"));

    quMaksuKonst.Name = QStringLiteral("quMaksuKonst");
    // One row per code: a constant stored twice with the names "A" and "B" appears once, as "B".
    quMaksuKonst.setSQL(
        QStringLiteral("select MAKSU_KONST_KOOD, max(NIMETUS) as KIRJELDUS from MAKSU_KONSTANDID "
                       "group by MAKSU_KONST_KOOD order by MAKSU_KONST_KOOD"));

    quTooYhikud.Name = QStringLiteral("quTooYhikud");
    quTooYhikud.setSQL(QStringLiteral("select * from TOO_YHIKUD order by TOO_YHIK_KOOD"));
    editable(quTooYhikud, "TOO_YHIKUD", "TOO_YHIK_KOOD");
    labelled(quTooYhikud,
        { { "TOO_YHIK_KOOD", "Kood" }, { "TOO_YHIK_NIMI", "Nimi" }, { "TOO_YHIK_LYHEND", "Lühend" },
            { "TOO_YHIK_AKTIIVNE", "Aktiivne" }, { "TOO_YHIK_ARU_GR_ID", "AruandeGrupp" },
            { "TOO_YHIK_KOOD_RP", "RiigipühadeTööÜhik" }, { "EXT_TOO_YHIK_KOOD", "VälineKood" } });
    // A new unit starts as active; with the field null the filter below would hide it.
    quTooYhikud.OnNewRecord = [](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("TOO_YHIK_AKTIIVNE"))->setAsInteger(1);
        ds.FieldByName(QStringLiteral("TOO_YHIK_YLD_COPY"))->setAsInteger(0);
    };
    quTooYhikud.OnFilterRecord = [](db::DataSet &ds) {
        const db::Field *active = ds.FieldByName(QStringLiteral("TOO_YHIK_AKTIIVNE"));
        return !active->IsNull() && active->AsInteger() > 0;
    };
    // Whatever looks a unit up here is offered the units in use; the
    // register list lets the user see the retired ones too.
    quTooYhikud.Filtered = true;
    quTooteYhikud.Name = QStringLiteral("quTooteYhikud");
    quTooteYhikud.setSQL(
        QStringLiteral("select TOOTE_YHIK_KOOD, TOOTE_YHIK_NIMI, TOOTE_YHIK_LYHEND, TOO_YHIK_KOOD, "
                       "TOO_YHIKU_KOGUS from TOOTE_YHIKUD order by TOOTE_YHIK_KOOD"));
    editable(quTooteYhikud, "TOOTE_YHIKUD", "TOOTE_YHIK_KOOD");
    labelled(quTooteYhikud,
        { { "TOOTE_YHIK_KOOD", "Kood" }, { "TOOTE_YHIK_NIMI", "Nimi" }, { "TOOTE_YHIK_LYHEND", "Lühend" },
            { "TOO_YHIK_KOOD", "TööÜhikKood" }, { "TOO_YHIKU_KOGUS", "TööÜhikuteKogus" } });
    quPuhkuseLiigid.Name = QStringLiteral("quPuhkuseLiigid");
    quPuhkuseLiigid.setSQL(QStringLiteral("select * from PUHKUSE_LIIGID order by PUHKUSE_LIIK_KOOD"));
    editable(quPuhkuseLiigid, "PUHKUSE_LIIGID", "PUHKUSE_LIIK_KOOD");
    quTLPeatumLiigid.Name = QStringLiteral("quTLPeatumLiigid");
    quTLPeatumLiigid.setSQL(QStringLiteral("select * from TL_PEATUM_LIIGID order by TL_PEAT_LIIK_KOOD"));
    editable(quTLPeatumLiigid, "TL_PEATUM_LIIGID", "TL_PEAT_LIIK_KOOD");
}

TdmTooPalk::~TdmTooPalk() = default;

QString TdmTooPalk::TTLSiseSelect()
{
    return QStringLiteral(
        "select TTLS.*, TTLPS.TTLPS_NIMI, TTLPS.SISALDUB_PUHKUSES, TTLPS.SISALDUB_KESKMISES\n"
        "from TOOTASU_LIIGID_SISE TTLS\n"
        "left join TOOTASU_LIIGID_PSEAD TTLPS on "
        "TTLPS.TOOTASU_LIIGID_PSEAD_KOOD = TTLS.TOOTASU_LIIGID_PSEAD_KOOD");
}

// Returns how many pay kinds refer to the code in any of the three columns. Base is written only
// for exactly one match: with 0 or 2 matches it keeps the caller's value. Database errors reach
// the caller after the statement is closed.
int TdmTooPalk::GetAlusTasuliik(const QString &code, QString *base)
{
    db::SqlStatement &q = sqlGetAlusTasuLiikArv;
    q.transaction()->ensureStarted();
    int count = 0;
    try {
        for (const char *name : { "K1", "K2", "K3" })
            q.ParamByName(QLatin1String(name)).setAsString(code);
        q.ExecQuery();
        count = q.AsInteger(0);
        // With a single match max() is simply that kind's code.
        if (count == 1 && base) *base = q.AsString(1).trimmed();
    } catch (...) {
        q.Close();
        throw;
    }
    q.Close();
    return count;
}

void TdmTooPalk::BindRegisters(
    db::Database &common, db::Database &company, db::Transaction &companyTransaction)
{
    // The queries are closed before they move to another database or transaction.
    CloseRegisters();
    trTooPalkYld.setDefaultDatabase(&common);
    for (db::Query *q : { &quTTLSise, &quTTLPSead, &quTTLTsd, &quTTLTsdML, &quTTLSisePuhkLU,
             &quTTLSiseHaigusHyvitLU, &quPalgaMaksuLiigidLU, &quMaksuKonst, &quTLPeatumLiigid }) {
        q->setDatabase(&common);
        q->setTransaction(&trTooPalkYld);
    }
    // These work in the caller's transaction, which therefore has to outlive their use here.
    for (db::Query *q : { &quTooYhikud, &quTooteYhikud, &quPuhkuseLiigid }) {
        q->setDatabase(&company);
        q->setTransaction(&companyTransaction);
    }
}

// Queries already open are left as they are, so a repeated call does not reread them. The detail
// query, the two filtered pay-kind lookups and quMaksuKonst are not opened here.
void TdmTooPalk::OpenRegisters()
{
    // The statutory and TSD kinds first: the pay-kind card looks its codes
    // up in them.
    for (db::Query *q : { &quTTLPSead, &quTTLTsd, &quTTLSise, &quPalgaMaksuLiigidLU, &quTooYhikud,
             &quTooteYhikud, &quTLPeatumLiigid, &quPuhkuseLiigid })
        if (!q->Active()) q->Open();
}

void TdmTooPalk::CloseRegisters()
{
    // Covers all twelve bound queries, including those OpenRegisters leaves alone, with the detail
    // quTTLTsdML closed ahead of its master quTTLTsd.
    for (db::Query *q : { &quTTLTsdML, &quTTLSise, &quTTLPSead, &quTTLTsd, &quTTLSisePuhkLU,
             &quTTLSiseHaigusHyvitLU, &quPalgaMaksuLiigidLU, &quMaksuKonst, &quTooYhikud, &quTooteYhikud,
             &quPuhkuseLiigid, &quTLPeatumLiigid })
        q->Close();
}
