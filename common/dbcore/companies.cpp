/*
 * Runs the company card and its datasets, looks up users through a cache, and keeps the finance
 * program's company context. TCompaniesModule::Build gives the queries their SQL and hooks.
 * OpenCompanyList then starts the card's transaction, opens the companies and ties the detail
 * queries to the current one, and endCompanyEdit finishes the edit. Changes in the company row and
 * in many of its details meet in quFirmadAfterPost, which raises CompanyDataChanged until the edit
 * ends. TFinanceCompaniesModule reuses the same list narrowed to one company and reads the
 * subledger check dates in a transaction of its own.
 */
#include "common/dbcore/companies.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/financecompanies.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/preferences.h"
#include "common/dbcore/taxregisters.h"
#include "common/shell/dateinput.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <initializer_list>

namespace
{

// The company row with the name of its kind of capital. Every column of
// the company view is read, so that the card sees the columns the other
// modules added to the row; the view leaves out the row's secrets, which
// the card never shows.
const char *const CompanyListSql = "select F.*, KL.NIMI as KAPITALI_LIIK\n"
                                   "from FIRMAD_VIEW F\n"
                                   "left join KAPITALI_LIIK KL on KL.KAPITALI_LIIK_ID = F.KAPITALI_LIIK_ID\n";

// The columns of the company view that the connection may change, as the
// server granted them to its role or user; empty when nothing limits them
// to some columns (a grant of the whole view, or the owner). An update
// naming a column not granted is refused whole, even when its value stays,
// so the card's update names only these.
QStringList ChangeableCompanyColumns(db::Query &company)
{
    // Uses the connection and transaction of the company query, so the grants read are those of
    // the user and role that will do the update.
    db::Query privileges(company.database(), company.transaction());
    // The system table holds a row for each granted column. The names are trimmed because system
    // names can come padded with blanks, which would spoil the comparison with the field names.
    privileges.setSQL(QStringLiteral("select trim(P.RDB$FIELD_NAME) from RDB$USER_PRIVILEGES P\n"
                                     "where P.RDB$RELATION_NAME = 'FIRMAD_VIEW' and P.RDB$PRIVILEGE = 'U'\n"
                                     "  and P.RDB$USER in (CURRENT_ROLE, CURRENT_USER)"));
    privileges.ReadOnly = true;
    privileges.Open();
    QStringList columns;
    for (; !privileges.Eof(); privileges.Next()) {
        const db::Field *column = privileges.Fields(0);
        // A grant of the whole view has no column name. It outweighs the column grants collected
        // so far, so the list is dropped and the empty result means no limit.
        if (column->IsNull()) return {};
        columns << column->AsString();
    }
    return columns;
}

bool TodayOrLater(const QDate &day)
{
    // Today itself counts as yes. The day is taken from this computer's clock, not from the
    // database server.
    return day >= QDate::currentDate();
}

// The shared field handlers bound by column name; a column the dataset lacks is
// skipped.
void BindDateText(TdmMainData *dm, db::DataSet &ds, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        if (db::Field *f = ds.FindField(QLatin1String(name)))
            f->OnSetText = [dm](db::Field &field, const QString &text) {
                // FieldHandlers is reached through dm when text is typed, not when the field is
                // bound, so dm has to outlive the dataset.
                dm->FieldHandlers->OnDateFieldSetText(field, text);
            };
}

void BindNumericText(db::DataSet &ds, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        if (db::Field *f = ds.FindField(QLatin1String(name)))
            f->OnSetText = &TFieldHandlers::OnNumericFieldSetText;
}

// The company row (quFirmad and the open company's quAktiivneFirma): the
// status and test/demo flags show "Jah"/"Ei" (display only), the dates take
// date text, the share values number text, the reference-number length 4 to
// 20. The dates are the company row's date columns, the manager's and the
// substitute's dates under the names the schema keeps them by.
void BindCompanyRowHandlers(TdmMainData *dm, db::DataSet &ds)
{
    for (const char *name : { "STAATUS", "ON_TEST_DEMO_MUU" })
        TFieldHandlers::BindJahEiField(ds, QLatin1String(name), false);
    BindDateText(dm, ds,
        { "HALDAB_ALATES", "ASENDAB_ALATES", "ASENDAB_KUNI", "FIR_LISATUD", "FIR_LAHKUNUD",
            "KONTROLLIB_ALATES", "KONTOKL_KOHUST_RANGE_ALATES", "KMREG_KUUP", "KMREG_KUSTUT_KUUP",
            "HALDUR_ALATES", "ASENDUSHALDUR_ALATES", "ASENDUSHALDUR_KUNI" });
    BindNumericText(ds, { "AKTSIAD_VAARTUS", "AKTSIAD_VAARTUS_REGTA" });
    if (db::Field *length = ds.FindField(QStringLiteral("VIITE_NR_PIKKUS")))
        length->OnSetText = &TFieldHandlers::OnVIITE_NR_PIKKUSSetText;
}

} // namespace

// --- shared helpers -------------------------------------------------------------

void BindInsertOfSetColumns(db::Query &query, const QString &table, const QStringList &notStored)
{
    // Wraps the BeforePost the query has at this moment, so it must be called after that hook is
    // set; one assigned later would drop this wrapper. The query's own hook runs first because it
    // may fill the key. A key still null when the columns are collected would be missing from the
    // insert.
    query.BeforePost = [table, notStored, own = query.BeforePost](db::DataSet &ds) {
        if (own) own(ds);
        if (ds.State() != db::DataSetState::Insert) return;
        QStringList columns, params;
        for (const QString &name : ds.FieldNames()) {
            // A null column is left out, so that the table's default applies; naming it would
            // store the null. A row with FIR_KOOD and ALGUS set and LOPP null gives (FIR_KOOD,
            // ALGUS) values (:FIR_KOOD, :ALGUS).
            if (notStored.contains(name, Qt::CaseInsensitive) || ds.FieldByName(name)->IsNull()) continue;
            columns << name;
            params << QLatin1Char(':') + name;
        }
        // The statement is made anew for each inserted row, as the set columns differ from row to
        // row. The cast holds because the hook is attached to a db::Query.
        static_cast<db::Query &>(ds).Update.InsertSQL
            = QStringLiteral("insert into %1 (%2)\nvalues (%3)")
                  .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
    };
}

// --- the datasets ------------------------------------------------------------------

void TCompaniesModule::Build()
{
    trServerid.Params = db::ReadCommittedNoWait();
    // The four builders come first, because they set the BeforePost hooks that
    // BindInsertOfSetColumns wraps below.
    buildCompanyList();
    buildCompanyHistories();
    buildCompanyDetails();
    buildLookups();
    // New rows leave to the tables the defaults of what they do not set.
    BindInsertOfSetColumns(quFirmad, QStringLiteral("FIRMAD"),
        { QStringLiteral("FIR_KOGUNIMI"), QStringLiteral("KAPITALI_LIIK") });
    BindInsertOfSetColumns(
        quFirHaldurAjal, QStringLiteral("HALDURITE_AJALUGU"), { QStringLiteral("HALDUR_NIMI") });
    BindInsertOfSetColumns(
        quFirKontrollijaAjal, QStringLiteral("KONTROLLIJA_AJALUGU"), { QStringLiteral("KONTROLLIJA_NIMI") });
    BindInsertOfSetColumns(quFirVolikirjad, QStringLiteral("FIR_HALD_VOLIKIRJAD"),
        { QStringLiteral("KAS_NIMI"), QStringLiteral("VOLIKIRJA_LIIK_NIMI"),
            QStringLiteral("KASUTAJA_LAHKUNUD"), QStringLiteral("SEISUND") });
    BindInsertOfSetColumns(quFirKontIsik, QStringLiteral("PART_KONT"),
        { QStringLiteral("KOGUNIMI"), QStringLiteral("TEL_ISIK"), QStringLiteral("TEL2_ISIK"),
            QStringLiteral("E_POST_ISIK"), QStringLiteral("ESINDUSE_ALUS_NIMI") });
    BindInsertOfSetColumns(
        quYldKontIsikud, QStringLiteral("ISIKUD_REGISTER"), { QStringLiteral("KOGUNIMI") });
    BindInsertOfSetColumns(quFirMajAastad, QStringLiteral("MAJ_AASTAD"), {});
    BindInsertOfSetColumns(quFirPvArveleAlamp, QStringLiteral("PV_ARVELE_ALAMPIIR"), {});
    BindInsertOfSetColumns(quServerid, QStringLiteral("SERVERS"), {});

    SetUpCompanyBankAccounts(dm);
}

// The company list, the open company and the charts to choose from.
void TCompaniesModule::buildCompanyList()
{
    db::Query &firmad = quFirmad;
    firmad.Name = QStringLiteral("quFirmad");
    firmad.setSQL(QString::fromLatin1(CompanyListSql) + QStringLiteral("order by F.FIR_KOOD"));
    // The field names are known only once the query is open, so the update statement is put
    // together here and not in the builder.
    firmad.AfterOpen = [](db::DataSet &ds) {
        auto &q = static_cast<db::Query &>(ds);
        QStringList notStored { QStringLiteral("FIR_KOGUNIMI"), QStringLiteral("KAPITALI_LIIK") };
        // Each column outside the grant joins those that are not written: if just TEL and FAX are
        // granted, the update names no others. An empty list adds nothing.
        if (const QStringList changeable = ChangeableCompanyColumns(q); !changeable.isEmpty())
            for (const QString &name : ds.FieldNames())
                if (!changeable.contains(name, Qt::CaseInsensitive)) notStored << name;
        // Updates go through the view, whereas new rows are inserted into the table FIRMAD by the
        // statement BindInsertOfSetColumns makes.
        db::SetTableUpdateSql(q, QStringLiteral("FIRMAD_VIEW"), { QStringLiteral("FIR_KOOD") }, notStored);
    };
    firmad.OnNewRecord = [this](db::DataSet &ds) { quFirmadNewRecord(ds); };
    firmad.BeforePost = [this](db::DataSet &ds) { quFirmadBeforePost(ds); };
    firmad.AfterPost = [this](db::DataSet &ds) { quFirmadAfterPost(ds); };
    firmad.AfterEdit = [this](db::DataSet &ds) { quFirmadAfterEdit(ds); };
    // The registry code is looked up in the business register as it is typed.
    const auto bindRegistryCode = [this](db::DataSet &ds) {
        if (db::Field *regnr = ds.FindField(QStringLiteral("REGNR")))
            regnr->OnSetText = [this](db::Field &f, const QString &text) { quFirmadREGNRSetText(f, text); };
    };
    // With it the shared field handlers on the company row.
    firmad.AfterOpen = [this, bindRegistryCode, previous = firmad.AfterOpen](db::DataSet &ds) {
        // The earlier hook was copied before being replaced, so the update statement is still set
        // up first and the field handlers follow.
        previous(ds);
        bindRegistryCode(ds);
        BindCompanyRowHandlers(dm, ds);
    };

    db::Query &aktiivne = quAktiivneFirma;
    aktiivne.Name = QStringLiteral("quAktiivneFirma");
    aktiivne.setSQL(QString::fromLatin1(CompanyListSql) + QStringLiteral("where F.FIR_KOOD = :FIR_KOOD"));
    // Takes over the finished hook, so this line must stay below the one that extends it. The open
    // company then gets the same update statement and field handlers as the list.
    aktiivne.AfterOpen = firmad.AfterOpen;
    aktiivne.AfterPost = [this](db::DataSet &ds) { quAktiivneFirmaAfterPost(ds); };

    quKontoLU.Name = QStringLiteral("quKontoLU");
    quKontoLU.setSQL(QStringLiteral("select KPLAAN_ID, KPLAAN_NIMI, KPLAAN_LIIK_R from KPLAAN_TYYP"));
    quKontoLU.ReadOnly = true;
    quKontoLU.AfterOpen = [](db::DataSet &ds) { ds.FetchAll(); };
}

// The company's administrators, controllers and powers of attorney over time.
void TCompaniesModule::buildCompanyHistories()
{
    // A change in a detail row counts as a change of the card, so it ends in the same flag as a
    // post of the company row.
    const auto markChanged = [this](db::DataSet &ds) { quFirmadAfterPost(ds); };
    db::Query &haldur = quFirHaldurAjal;
    haldur.Name = QStringLiteral("quFirHaldurAjal");
    // The left join keeps a history row whose user is not found; its name is then null. The name
    // belongs to another table, so it is left out of the update here and out of the insert in
    // Build.
    haldur.setSQL(QStringLiteral(
        "select H.HALDURITE_AJALUGU_ID, H.FIR_KOOD, H.HALDUR, K.KOGUNIMI as HALDUR_NIMI, H.ALATES, H.MARKUS\n"
        "from HALDURITE_AJALUGU H\n"
        "left join KASUTAJAD_VIEW K on K.KAS_KOOD = H.HALDUR\n"
        "where H.FIR_KOOD = :FIR_KOOD\n"
        "order by H.ALATES"));
    haldur.AfterOpen = [](db::DataSet &ds) {
        db::SetTableUpdateSql(static_cast<db::Query &>(ds), QStringLiteral("HALDURITE_AJALUGU"),
            { QStringLiteral("HALDURITE_AJALUGU_ID") }, { QStringLiteral("HALDUR_NIMI") });
    };
    // The key is given at the post, before the wrapper from BindInsertOfSetColumns collects the
    // columns that have a value.
    haldur.BeforePost = [](db::DataSet &ds) {
        db::AssignGeneratedKey(
            ds, QStringLiteral("HALDURITE_AJALUGU_ID"), QStringLiteral("GEN_HALDURITE_AJALUGU_ID"));
    };
    haldur.AfterPost = markChanged;
    haldur.AfterDelete = markChanged;
    haldur.BeforeInsert = &TFieldHandlers::PostMasterBeforeDetailChange;

    db::Query &kontrollija = quFirKontrollijaAjal;
    kontrollija.Name = QStringLiteral("quFirKontrollijaAjal");
    kontrollija.setSQL(QStringLiteral("select H.KONTROLLIJA_AJALUGU_ID, H.FIR_KOOD, H.KONTROLLIJA, "
                                      "K.KOGUNIMI as KONTROLLIJA_NIMI, H.ALATES,\n"
                                      "  H.MARKUS\n"
                                      "from KONTROLLIJA_AJALUGU H\n"
                                      "left join KASUTAJAD_VIEW K on K.KAS_KOOD = H.KONTROLLIJA\n"
                                      "where H.FIR_KOOD = :FIR_KOOD\n"
                                      "order by H.ALATES"));
    kontrollija.AfterOpen = [](db::DataSet &ds) {
        db::SetTableUpdateSql(static_cast<db::Query &>(ds), QStringLiteral("KONTROLLIJA_AJALUGU"),
            { QStringLiteral("KONTROLLIJA_AJALUGU_ID") }, { QStringLiteral("KONTROLLIJA_NIMI") });
    };
    kontrollija.BeforePost = [](db::DataSet &ds) {
        db::AssignGeneratedKey(
            ds, QStringLiteral("KONTROLLIJA_AJALUGU_ID"), QStringLiteral("GEN_KONTROLLIJA_AJALUGU_ID"));
    };
    kontrollija.AfterPost = markChanged;
    kontrollija.AfterDelete = markChanged;
    kontrollija.BeforeInsert = &TFieldHandlers::PostMasterBeforeDetailChange;

    TFilterQuery &volikirjad = quFirVolikirjad;
    volikirjad.Name = QStringLiteral("quFirVolikirjad");
    // SEISUND is selected as a null just to have a field the text handler can be attached to. It
    // holds no value, so it must stay out of both the update and the insert, and sorting or
    // filtering by it would find nothing. KASUTAJA_LAHKUNUD is read for the same handler and for
    // the filter.
    volikirjad.setSQL(QStringLiteral(
        "select V.F_H_VOLIKIRI_ID, V.FIR_KOOD, V.KAS_KOOD, K.KOGUNIMI as KAS_NIMI, V.VOLIKIRJA_LIIK_ID,\n"
        "  L.VOLIKIRJA_LIIK_NIMI, V.ALATES_KUUP, V.KUNI_KUUP, K.LAHKUNUD_KUUP as KASUTAJA_LAHKUNUD,\n"
        "  cast(null as varchar(40)) as SEISUND\n"
        "from FIR_HALD_VOLIKIRJAD V\n"
        "left join KASUTAJAD_VIEW K on K.KAS_KOOD = V.KAS_KOOD\n"
        "left join VOLIKIRJA_LIIGID L on L.VOLIKIRJA_LIIK_ID = V.VOLIKIRJA_LIIK_ID\n"
        "where V.FIR_KOOD = :FIR_KOOD\n"
        "order by V.ALATES_KUUP, V.F_H_VOLIKIRI_ID"));
    volikirjad.AfterOpen = [](db::DataSet &ds) {
        db::SetTableUpdateSql(static_cast<db::Query &>(ds), QStringLiteral("FIR_HALD_VOLIKIRJAD"),
            { QStringLiteral("F_H_VOLIKIRI_ID") },
            { QStringLiteral("KAS_NIMI"), QStringLiteral("VOLIKIRJA_LIIK_NIMI"),
                QStringLiteral("KASUTAJA_LAHKUNUD"), QStringLiteral("SEISUND") });
        // SEISUND is worked out from the row each time it is shown.
        ds.FieldByName(QStringLiteral("SEISUND"))->OnGetText = [](const db::Field &f, bool) {
            return TCompaniesModule::quFirVolikirjadCalcFields(*f.dataSet());
        };
    };
    volikirjad.OnFilterRecord = [this](db::DataSet &ds) { return quFirVolikirjadFilterRecord(ds); };
    volikirjad.BeforePost = [](db::DataSet &ds) {
        db::AssignGeneratedKey(
            ds, QStringLiteral("F_H_VOLIKIRI_ID"), QStringLiteral("GEN_FIR_HALD_VOLIKIRJAD_ID"));
    };
    volikirjad.AfterPost = markChanged;
    volikirjad.AfterDelete = markChanged;
    volikirjad.BeforeInsert = &TFieldHandlers::PostMasterBeforeDetailChange;
}

// The company's contact persons, the persons register, the financial years and
// the fixed-asset threshold.
void TCompaniesModule::buildCompanyDetails()
{
    const auto markChanged = [this](db::DataSet &ds) { quFirmadAfterPost(ds); };
    db::Query &kontIsik = quFirKontIsik;
    kontIsik.Name = QStringLiteral("quFirKontIsik");
    // The row has two sets of phone and e-mail columns: those of the contact and, with the ending
    // _ISIK, those of the person. Only the first set is written to PART_KONT. A contact needs a
    // person to appear at all, but not a basis of representation, which is joined with a left
    // join.
    kontIsik.setSQL(QStringLiteral(
        "select PK.PART_KONT_ID, PK.FIR_KOOD, PK.ISIK_ID, I.KOGUNIMI, PK.AMET, PK.TEL, PK.TEL2, PK.E_POST,\n"
        "  I.TEL as TEL_ISIK, I.TEL2 as TEL2_ISIK, I.E_POST as E_POST_ISIK, PK.ON_ESINDUSOIGUS,\n"
        "  PK.SAAB_MASSPOSTITUSI, PK.ESINDUSE_ALUS_ID, EA.ESINDUSE_ALUS_NIMI\n"
        "from PART_KONT PK\n"
        "join ISIKUD I on I.ISIK_ID = PK.ISIK_ID\n"
        "left join ESINDUSE_ALUS EA on EA.ESINDUSE_ALUS_ID = PK.ESINDUSE_ALUS_ID\n"
        "where PK.FIR_KOOD = :FIR_KOOD\n"
        "order by I.PERENIMI, I.EESNIMI, PK.PART_KONT_ID"));
    kontIsik.AfterOpen = [this](db::DataSet &ds) {
        db::SetTableUpdateSql(static_cast<db::Query &>(ds), QStringLiteral("PART_KONT"),
            { QStringLiteral("PART_KONT_ID") },
            { QStringLiteral("KOGUNIMI"), QStringLiteral("TEL_ISIK"), QStringLiteral("TEL2_ISIK"),
                QStringLiteral("E_POST_ISIK"), QStringLiteral("ESINDUSE_ALUS_NIMI") });
        for (const char *name : { "TEL", "TEL2", "E_POST" })
            ds.FieldByName(QLatin1String(name))->OnGetText = &TCompaniesModule::quFirKontIsikTELGetText;
        ds.FieldByName(QStringLiteral("ESINDUSE_ALUS_NIMI"))->OnSetText
            = [this](db::Field &f, const QString &text) { quFirKontIsikESINDUSE_ALUS_NIMISetText(f, text); };
        TFieldHandlers::BindJahEiField(ds, QStringLiteral("ON_ESINDUSOIGUS"), true);
        TFieldHandlers::BindJahEiField(ds, QStringLiteral("SAAB_MASSPOSTITUSI"), true);
    };
    kontIsik.BeforePost = [](db::DataSet &ds) {
        db::AssignGeneratedKey(ds, QStringLiteral("PART_KONT_ID"), QStringLiteral("GEN_PART_KONT_ID"));
    };
    kontIsik.AfterPost = [this](db::DataSet &ds) { quFirKontIsikAfterPost(ds); };
    // Removing a contact is handled just as a change to one.
    kontIsik.AfterDelete = kontIsik.AfterPost;
    kontIsik.BeforeInsert = &TFieldHandlers::PostMasterBeforeDetailChange;

    db::Query &isikud = quYldKontIsikud;
    isikud.Name = QStringLiteral("quYldKontIsikud");
    isikud.setSQL(QStringLiteral("select * from ISIKUD order by PERENIMI, EESNIMI, ISIK_ID"));
    isikud.AfterOpen = [](db::DataSet &ds) {
        // The roles only read the table: its rows are written through the
        // view whose triggers hold the write rights.
        db::SetTableUpdateSql(static_cast<db::Query &>(ds), QStringLiteral("ISIKUD_REGISTER"),
            { QStringLiteral("ISIK_ID") }, { QStringLiteral("KOGUNIMI") });
    };
    isikud.OnNewRecord = [this](db::DataSet &ds) { quYldKontIsikudNewRecord(ds); };
    isikud.BeforePost = [](db::DataSet &ds) {
        db::AssignGeneratedKey(ds, QStringLiteral("ISIK_ID"), QStringLiteral("GEN_ISIKUD_ID"));
    };
    // The contact list shows the person's name, phones and e-mail, so a change in the register
    // goes to the same handler as a change of a contact.
    isikud.AfterPost = [this](db::DataSet &ds) { quFirKontIsikAfterPost(ds); };
    isikud.AfterDelete = isikud.AfterPost;

    db::Query &aastad = quFirMajAastad;
    aastad.Name = QStringLiteral("quFirMajAastad");
    aastad.setSQL(QStringLiteral("select MAJ_AASTA_ID, FIR_KOOD, ALGUS, LOPP from MAJ_AASTAD\n"
                                 "where FIR_KOOD = :FIR_KOOD\n"
                                 "order by ALGUS"));
    aastad.AfterOpen = [this](db::DataSet &ds) {
        db::SetTableUpdateSql(static_cast<db::Query &>(ds), QStringLiteral("MAJ_AASTAD"),
            { QStringLiteral("MAJ_AASTA_ID") }, {});
        // MA_ALGUS and MA_LOPP are kept as ALGUS and LOPP in the schema.
        BindDateText(dm, ds, { "MA_ALGUS", "MA_LOPP", "ALGUS", "LOPP" });
    };
    aastad.BeforePost = [](db::DataSet &ds) {
        db::AssignGeneratedKey(ds, QStringLiteral("MAJ_AASTA_ID"), QStringLiteral("GEN_MAJ_AASTAD_ID"));
    };
    aastad.AfterPost = markChanged;
    aastad.AfterDelete = markChanged;
    aastad.BeforeInsert = &TFieldHandlers::PostMasterBeforeDetailChange;

    db::Query &alampiir = quFirPvArveleAlamp;
    alampiir.Name = QStringLiteral("quFirPvArveleAlamp");
    alampiir.setSQL(QStringLiteral("select * from PV_ARVELE_ALAMPIIR\n"
                                   "where FIR_KOOD = :FIR_KOOD\n"
                                   "order by KEHTIV_ALATES"));
    alampiir.AfterOpen = [this](db::DataSet &ds) {
        // The key is the company together with the start date, so there is no generated number and
        // no BeforePost of its own. Two thresholds of one company cannot start on the same day.
        db::SetTableUpdateSql(static_cast<db::Query &>(ds), QStringLiteral("PV_ARVELE_ALAMPIIR"),
            { QStringLiteral("FIR_KOOD"), QStringLiteral("KEHTIV_ALATES") }, {});
        ds.FieldByName(QStringLiteral("KEHTIV_ALATES"))->OnChange
            = [this](db::Field &f) { dm->quFirPvArveleAlampKEHTIV_ALATESChange(f); };
        BindDateText(dm, ds, { "KEHTIV_ALATES" });
        BindNumericText(ds, { "SUMMA" });
    };
    alampiir.AfterPost = markChanged;
    alampiir.AfterDelete = markChanged;
}

// The authorities, the servers and the user finder; the tax kinds on the card.
void TCompaniesModule::buildLookups()
{
    db::Query *bodies[] = { &quAmetiAsut1LU, &quAmetiAsut2LU, &quAmetiAsut3LU };
    // The number picks the query, its name and the kind it selects: 2 takes bodies[1],
    // quAmetiAsut2LU, with AM_ASUT_LIIK = 2. The order of the array must therefore follow the
    // kinds.
    for (int kind = 1; kind <= 3; ++kind) {
        db::Query &lookup = *bodies[kind - 1];
        lookup.Name = QStringLiteral("quAmetiAsut%1LU").arg(kind);
        lookup.setSQL(QStringLiteral("select AM_ASUT_ID, NIMI, AADR from AMETIASUTUSED\n"
                                     "where AM_ASUT_LIIK = %1\n"
                                     "order by NIMI")
                          .arg(kind));
        lookup.ReadOnly = true;
    }

    db::Query &serverid = quServerid;
    serverid.Name = QStringLiteral("quServerid");
    serverid.setSQL(QStringLiteral("select * from SERVERS order by SERVER_ID"));
    serverid.AfterOpen = [](db::DataSet &ds) {
        db::SetTableUpdateSql(
            static_cast<db::Query &>(ds), QStringLiteral("SERVERS"), { QStringLiteral("SERVER_ID") }, {});
    };
    serverid.OnNewRecord = [this](db::DataSet &ds) { quServeridNewRecord(ds); };
    serverid.BeforePost = [](db::DataSet &ds) {
        db::AssignGeneratedKey(ds, QStringLiteral("SERVER_ID"), QStringLiteral("SERVERS_ID_GEN"));
    };

    quLeiaKasutaja.Name = QStringLiteral("quLeiaKasutaja");
    // FindUserData reads its values from this row by name, so a column it uses must be selected
    // here as well.
    quLeiaKasutaja.setSQL(QStringLiteral(
        "select E_POST, EESNIMI, FAX, FULL_ACC, IS_ADMIN, KAS_KOOD, PERENIMI, SYSNIMI, TEL, TOLVAR_KOOD,\n"
        "  ISIKUKOOD, SYNNIAEG, OMA_TOOTAJA, TS_EKSPERT, TS_KORRASTAJA, LAHKUNUD, SMTP_SERVER, SMTP_AUTH\n"
        "from KASUTAJAD_VIEW where KAS_KOOD = :KAS_KOOD"));
    quLeiaKasutaja.ReadOnly = true;

    // The company's tax kinds belong to the tax registers; on the card their
    // changes count as the card's.
    for (db::DataSet::Event *event :
        { &dm->TaxRegisters->quFirMaksuLiigid.AfterPost, &dm->TaxRegisters->quFirMaksuLiigid.AfterDelete })
        *event = [this, own = *event](db::DataSet &ds) {
            // The handler that was in place when Build ran still runs, and runs first. A handler
            // assigned to these events later would replace this one, and the card would no longer
            // notice changes of the tax kinds.
            if (own) own(ds);
            quFirmadAfterPost(ds);
        };
}

// --- the company list ---------------------------------------------------------------

void TdmMainData::OpenCompanyList()
{
    // A running transaction is kept, so the list can be opened again during an edit. The company
    // query opens before the details, which take their FIR_KOOD from its current row.
    if (!trFirmad.InTransaction()) trFirmad.StartTransaction();
    Companies->quFirmad.Open();
    Companies->quKontoLU.Open();

    for (db::Query *detail : { &Companies->quFirHaldurAjal, &Companies->quFirKontrollijaAjal }) {
        detail->setMaster(&Companies->quFirmad);
        // A query is moved to another transaction only when it differs, and is closed before the
        // move, as an open result belongs to the transaction it was read in.
        if (detail->transaction() != &trFirmad) {
            detail->Close();
            detail->setTransaction(&trFirmad);
        }
        detail->Open();
    }
    for (db::Query *detail :
        { static_cast<db::Query *>(&Companies->quFirVolikirjad), &Companies->quFirKontIsik }) {
        // The cast in the list above is needed because quFirVolikirjad has a type of its own, and
        // the elements of such a list must all have the same type.
        detail->setMaster(&Companies->quFirmad);
        detail->Open();
    }

    // The tax kinds are kept by the tax registers in their own transaction;
    // on the company card they go with the company row.
    if (TaxRegisters->quMaksuLiigiGr.transaction() != &trFirmad) {
        TaxRegisters->quMaksuLiigiGr.Close();
        TaxRegisters->quMaksuLiigiGr.setTransaction(&trFirmad);
    }
    if (TaxRegisters->quFirMaksuLiigid.transaction() != &trFirmad) {
        TaxRegisters->quFirMaksuLiigid.Close();
        TaxRegisters->quFirMaksuLiigid.setTransaction(&trFirmad);
    }
    for (db::Query *detail :
        { &TaxRegisters->quFirMaksuLiigid, &Companies->quFirMajAastad, &Companies->quFirPvArveleAlamp }) {
        detail->setMaster(&Companies->quFirmad);
        detail->Open();
    }

    for (db::Query *lookup :
        { &Companies->quAmetiAsut1LU, &Companies->quAmetiAsut2LU, &Companies->quAmetiAsut3LU }) {
        if (lookup->transaction() != &trFirmad) {
            lookup->Close();
            lookup->setTransaction(&trFirmad);
        }
        lookup->Open();
        // Reads the whole list at once, so that a lookup finds any authority and not just those
        // fetched so far.
        lookup->FetchAll();
    }

    Companies->quServerid.Open();
    // Values remembered for an earlier opening of the card must not be taken for those of the rows
    // just read.
    ForgetCompanyCardValues();
}

// Ends the company card's edit either way; a full end also closes the
// card's datasets, which live in the edit transaction.
static void endCompanyEdit(TdmMainData &dm, bool commit, bool retaining)
{
    // Without a running transaction there is nothing to commit or undo, but the flags and
    // remembered values below are reset all the same.
    if (dm.trFirmad.InTransaction()) {
        // A retaining end leaves the transaction running and the datasets open, so work on the
        // card can go on. A full end closes the company list, and the next use has to go through
        // OpenCompanyList again.
        if (retaining) {
            commit ? dm.trFirmad.CommitRetaining() : dm.trFirmad.RollbackRetaining();
        } else {
            commit ? dm.trFirmad.Commit() : dm.trFirmad.Rollback();
            dm.Companies->quFirmad.Close();
            dm.Companies->quKontoLU.Close();
            dm.Companies->quFirHaldurAjal.Close();
        }
    }
    // Reached only when the commit or rollback succeeded. If it throws, the flags stay set and the
    // card still counts as changed.
    dm.Companies->CompanyDataChanged = false;
    dm.Companies->CompanyContactsChanged = false;
    dm.ForgetCompanyCardValues();
}

void TCompaniesModule::CommitCompanyEdit(bool retaining)
{
    endCompanyEdit(*dm, true, retaining);
}

void TCompaniesModule::RollbackCompanyEdit(bool retaining)
{
    endCompanyEdit(*dm, false, retaining);
}

// --- rules of the company card --------------------------------------------------------

void TCompaniesModule::quFirmadNewRecord(db::DataSet &dataSet)
{
    // Values set here are not null, so they go into the insert; columns not listed stay null and
    // get the table's default. The reference-number length of 7 lies within the 4 to 20 its text
    // handler takes. A name in this list must be a column of the company query.
    static const std::pair<const char *, int> Defaults[] = {
        { "USE_ISIK", 0 },
        { "MAKAEG", 7 },
        { "VIITE_NR_PIKKUS", 7 },
        { "J2_ON_TEENINDAV", 0 },
        { "KASUTA_TEIST_KEELT", 0 },
        { "KASUTA_LADU", 1 },
        { "KASUTA_RESK", 1 },
        { "KASUTA_LIISINGUT", 0 },
        { "KASUTA_JUHT", 0 },
        { "KASUTA_PALK", 0 },
        { "KASUTA_POHIVARA", 1 },
        { "KASUTA_FINANTS", 1 },
        { "MOODUL_LIISING", 0 },
        { "MOODUL_JUHT", 0 },
        { "PDF_EMAIL_LUBATUD", 1 },
        { "OTSEKORR_LUBATUD", 0 },
        { "STAATUS", 1 },
        { "PALGAPERIOODI_ALGUS", 1 },
        { "PV_AMORDI_PER", 0 },
        { "KASUTAB_ARVEL_SALDOSID", 0 },
        { "PUHASTA_DOK_LUBATUD", 0 },
        { "ON_TEST_DEMO_MUU", 0 },
        { "ON_ALUSBAAS", 0 },
    };
    for (const auto &[name, value] : Defaults)
        dataSet.FieldByName(QLatin1String(name))->setAsInteger(value);
    dataSet.FieldByName(QStringLiteral("FIR_LISATUD"))->setAsDate(QDate::currentDate());
    dataSet.FieldByName(QStringLiteral("KONTOKL_KOHUST_RANGE_ALATES"))->setAsDate(QDate(2009, 1, 1));
}

// Adds no rule, but Build still wraps this hook, so the insert statement is made after it returns.
void TCompaniesModule::quFirmadBeforePost(db::DataSet &)
{
}

void TCompaniesModule::quFirmadAfterPost(db::DataSet &)
{
    // Also called by the detail datasets and the tax kinds, so nothing here may rely on the
    // dataset being the company list.
    CompanyDataChanged = true;
}

void TCompaniesModule::quFirmadAfterEdit(db::DataSet &dataSet)
{
    // What the modules were when the edit began, so that the card can tell
    // a module being switched on or off.
    dm->OldKASUTA_PALK = dataSet.FieldByName(QStringLiteral("KASUTA_PALK"))->AsInteger();
    dm->OldKASUTA_POHIVARA = dataSet.FieldByName(QStringLiteral("KASUTA_POHIVARA"))->AsInteger();
    dm->OldKASUTAB_ARVEL_SALDOSID
        = dataSet.FieldByName(QStringLiteral("KASUTAB_ARVEL_SALDOSID"))->AsInteger();
}

void TCompaniesModule::quAktiivneFirmaAfterPost(db::DataSet &)
{
    // The open company has no card edit to wait for, so a post is made permanent at once, along
    // with whatever else is pending in trDefault. The retaining commit keeps the datasets open.
    dm->trDefault.CommitRetaining();
}

void TCompaniesModule::quFirKontIsikESINDUSE_ALUS_NIMISetText(db::Field &field, const QString &text)
{
    // The basis is chosen from its list; typing only clears it.
    if (text.trimmed().isEmpty()) {
        field.Clear();
        // Name and code are cleared together: the name is only joined in for display, and
        // ESINDUSE_ALUS_ID is what the update stores.
        field.dataSet()->FieldByName(QStringLiteral("ESINDUSE_ALUS_ID"))->Clear();
    }
}

namespace
{

// Valid: not ended before today and the user has not left by today.
bool PowerOfAttorneyValid(const db::DataSet &dataSet)
{
    const db::Field *until = dataSet.FieldByName(QStringLiteral("KUNI_KUUP"));
    const db::Field *left = dataSet.FieldByName(QStringLiteral("KASUTAJA_LAHKUNUD"));
    // The two dates treat today differently. If today is the 10th, a power ending on the 10th
    // still holds, but one whose user left on the 10th does not; a leaving date of the 11th does
    // no harm yet. A null date means no end, or a user who has not left.
    const bool notEnded = until->IsNull() || TodayOrLater(until->AsDate());
    const bool userStays = left->IsNull() || left->AsDate() > QDate::currentDate();
    return notEnded && userStays;
}

} // namespace

bool TCompaniesModule::quFirVolikirjadFilterRecord(db::DataSet &dataSet) const
{
    // Zero and below show every row, 1 the valid ones, and any higher number the rest.
    if (PowerOfAttorneyFilter <= 0) return true;
    const bool valid = PowerOfAttorneyValid(dataSet);
    return PowerOfAttorneyFilter == 1 ? valid : !valid;
}

QString TCompaniesModule::quFirVolikirjadCalcFields(const db::DataSet &dataSet)
{
    const db::Field *until = dataSet.FieldByName(QStringLiteral("KUNI_KUUP"));
    // The end date is tested first, so a power that has ended shows as ended even if its user has
    // left too. The "+" appears for just the rows PowerOfAttorneyValid accepts; a change to the
    // date rules has to be made in both places, or the filter and the shown state will disagree.
    if (!until->IsNull() && until->AsDate() < QDate::currentDate()) return _(QStringLiteral("Lõppenud"));
    const db::Field *left = dataSet.FieldByName(QStringLiteral("KASUTAJA_LAHKUNUD"));
    if (left->IsNull() || left->AsDate() > QDate::currentDate()) return QStringLiteral("+");
    return _(QStringLiteral("Kasutaja lahkunud!"));
}

void TCompaniesModule::SetPowerOfAttorneyFilter(int mode)
{
    if (mode == PowerOfAttorneyFilter) return;
    PowerOfAttorneyFilter = mode;
    // Filtering is switched off before it is switched on again, so that going from mode 1 to mode
    // 2 makes every row be tested anew with the new mode. The mode is stored first because the
    // filter reads it.
    quFirVolikirjad.setFiltered(false);
    if (mode > 0) quFirVolikirjad.setFiltered(true);
}

void TCompaniesModule::quServeridNewRecord(db::DataSet &dataSet)
{
    // The first server entered becomes the primary one, and rows added to a list that already has
    // servers do not.
    dataSet.FieldByName(QStringLiteral("IS_PRIMARY"))->setAsInteger(dataSet.RecordCount() == 0 ? 1 : 0);
}

// --- the user cache -------------------------------------------------------------------

KasutajaAndmed *TCompaniesModule::FindUserData(const QString &userCode)
{
    // The trimmed code is used for both the cache and the query, so a padded code finds the same
    // entry. The object returned belongs to the cache and must not be deleted by the caller. An
    // unknown code gives null and is not remembered, so the next call asks the database again.
    const QString code = userCode.trimmed();
    if (KasutajaAndmed *cached = dm->UserCache->FindObject(code)) return cached;

    struct CloseAfter {
        db::Query &q;
        ~CloseAfter()
        {
            // Closes the query on every way out. The destructor may run while an exception is
            // already on its way, and a second one leaving it would end the program, so errors are
            // swallowed.
            try {
                q.Close();
            } catch (...) {
            }
        }
    } closer { quLeiaKasutaja };

    // Closed before the parameter changes, so that Open reads the new user even if an earlier
    // result was still there.
    quLeiaKasutaja.Close();
    quLeiaKasutaja.ParamByName(QStringLiteral("KAS_KOOD")).setAsString(code);
    quLeiaKasutaja.Open();
    if (quLeiaKasutaja.IsEmpty()) return nullptr;

    const db::DataSet &row = quLeiaKasutaja;
    // Held by a unique_ptr while the columns are read, so that an exception frees the half-filled
    // object; it is released just before the cache takes it over.
    auto user = std::make_unique<KasutajaAndmed>();
    user->Eesnimi = db::col::trimmed(row, "EESNIMI");
    user->Perenimi = db::col::trimmed(row, "PERENIMI");
    user->KasKood = db::col::trimmed(row, "KAS_KOOD");
    user->Tel = db::col::trimmed(row, "TEL");
    user->EPost = db::col::trimmed(row, "E_POST");
    user->SmtpServer = db::col::trimmed(row, "SMTP_SERVER");
    user->Fax = db::col::trimmed(row, "FAX");
    user->Isikukood = db::col::trimmed(row, "ISIKUKOOD");
    user->SysNimi = db::col::trimmed(row, "SYSNIMI");
    user->TolvarKood = db::col::trimmed(row, "TOLVAR_KOOD");
    user->Synniaeg = db::col::date(row, "SYNNIAEG");
    user->FullAcc = db::col::integer(row, "FULL_ACC") != 0;
    user->OmaTootaja = db::col::integer(row, "OMA_TOOTAJA") != 0;
    user->IsAdmin = db::col::integer(row, "IS_ADMIN") != 0;
    // Unlike the flags above, a negative value counts as off here.
    user->SmtpAuth = db::col::integer(row, "SMTP_AUTH") > 0;
    KasutajaAndmed *added = user.release();
    dm->UserCache->Insert(added, -1);
    return added;
}

QString TCompaniesModule::GetUserName(const QString &userCode)
{
    // A user that is not found gives an empty name, not an error.
    const KasutajaAndmed *user = FindUserData(userCode);
    return user ? user->FullName() : QString();
}

// --- finance overrides and company context ----------------------------------------------

void TFinanceCompaniesModule::Build()
{
    trReskKorras.Params = db::ReadCommittedNoWait();
    // Takes the row with the highest key, the one stored last, and not the one with the latest
    // date. A check date can therefore be moved back by adding a row. If there are no rows for the
    // kind, the maximum is null and the result is empty.
    const QString checkSql = QStringLiteral(
        "select rk1.KORRAS_KUNI from RES_KORRAS_KUNI rk1\n"
        "where rk1.RES_KORRAS_KUNI_ID = (select max(rk2.RES_KORRAS_KUNI_ID) from RES_KORRAS_KUNI rk2\n"
        "where rk2.RES_OPT = %1)");
    quORKorras.Name = QStringLiteral("quORKorras");
    // The numbers 1 and 2 put into the text are the same as the kinds GetSubledgerCheckDate
    // accepts.
    quORKorras.setSQL(checkSql.arg(1));
    quORKorras.ReadOnly = true;
    quMRKorras.Name = QStringLiteral("quMRKorras");
    quMRKorras.setSQL(checkSql.arg(2));
    quMRKorras.ReadOnly = true;

    trNameLookup.Params = db::ReadCommittedNoWait();
    quNameLinkLookup.Name = QStringLiteral("quNameLinkLookup");
    // Finds the names a sub-account number has under accounts of group 1. The left join keeps a
    // name that has no IMP_AK, which is then null, and DISTINCT merges equal pairs found under
    // several accounts.
    quNameLinkLookup.setSQL(QStringLiteral(
        "select distinct V.IMP_AK, A.ALLKONTO_NIMI\n"
        "from ALLKONTOD A\n"
        "join KONTOPLAAN K on K.KONTO_NR = A.KONTO_NR and K.AKG_ID = 1\n"
        "left join IMP_AK_VAST V on V.KONTO_NR = A.KONTO_NR and V.ALLKONTO_NR = A.ALLKONTO_NR\n"
        "where A.ALLKONTO_NR = :ALLKONTO_NR\n"
        "order by A.ALLKONTO_NIMI"));
    quNameLinkLookup.ReadOnly = true;
    quLisaSeos.Name = QStringLiteral("quLisaSeos");
}

void TdmTolvarMainData::OpenCompanyList()
{
    TdmMainData::OpenCompanyList();
    // Moves to the open company after everything has been opened; the details follow the list's
    // current row.
    Companies->quFirmad.Locate(QStringLiteral("FIR_KOOD"), CompanyCode);
}

void TFinanceCompaniesModule::OpenActiveCompanyData()
{
    // Makes the company list hold just the open company, by giving it the text of quAktiivneFirma.
    // The list keeps this text until it is given another.
    dm->Companies->quFirmad.Close();
    QString sql = dm->Companies->quAktiivneFirma.sqlText();
    static const QRegularExpression Param(
        QStringLiteral(":FIR_KOOD\\b"), QRegularExpression::CaseInsensitiveOption);
    // The list is opened without setting a parameter, so the code goes into the text as a literal:
    // for company ABC the condition becomes F.FIR_KOOD = 'ABC'. The word boundary in the pattern
    // keeps longer parameter names that begin the same way untouched.
    sql.replace(Param, db::QuoteLiteral(dm->CompanyCode));
    dm->Companies->quFirmad.setSQL(sql);
    dm->OpenCompanyList();
}

void TdmTolvarMainData::SetInputText(db::Field *field, const QString &text)
{
    if (!field) return;
    // A finder that has registered its function takes the text in place of the base class; without
    // one the base class does the work. The function must be cleared before its finder goes away.
    if (FinanceCompanies->FinderSetInputText)
        FinanceCompanies->FinderSetInputText(*field, text);
    else
        TdmMainData::SetInputText(field, text);
}

QString TFinanceCompaniesModule::FinanceExpandDateText(const QString &text) const
{
    const auto &preferences = ProgramPreferences();
    // Before the preferences are loaded the text is filtered with no separators given.
    const QString separators = preferences ? preferences->DateSeparators : QString();
    return FilterDateText(text.trimmed(), separators);
}

void TFinanceCompaniesModule::OpenSubledgerCheckDates()
{
    if (!dm->UsesSubledger) return;
    // Opening can be repeated without harm. A running trReskKorras is also the sign that the dates
    // are open, which GetSubledgerCheckDate and SetSubledgerCheckDate both rely on.
    if (!trReskKorras.InTransaction()) trReskKorras.StartTransaction();
    quORKorras.Open();
    quMRKorras.Open();
}

void TFinanceCompaniesModule::CloseSubledgerCheckDates()
{
    if (!dm->UsesSubledger) return;
    quORKorras.Close();
    quMRKorras.Close();
    // This transaction was used for reading, so rolling it back loses nothing; the queries are
    // closed before it ends.
    if (trReskKorras.InTransaction()) trReskKorras.Rollback();
}

QDate TFinanceCompaniesModule::GetSubledgerCheckDate(int kind)
{
    // Without a subledger the answer is a null date for any kind, even an unknown one; the check
    // of the kind comes after this.
    if (!dm->UsesSubledger) return QDate();
    db::Query *query = nullptr;
    if (kind == 1)
        query = &quORKorras;
    else if (kind == 2)
        query = &quMRKorras;
    else
        throw EAppError(QStringLiteral("Tundmatu  iRES_OPT"));

    // If nobody has the dates open, they are opened for this call and closed again by the guard.
    // Otherwise the value comes from the result already read, which stays open for whoever opened
    // it.
    const bool openedHere = !trReskKorras.InTransaction();
    struct CloseAfter {
        TdmTolvarMainData *dm;
        bool active;
        ~CloseAfter()
        {
            if (!active) return;
            try {
                dm->FinanceCompanies->CloseSubledgerCheckDates();
            } catch (...) {
            }
        }
    } closer { dm, openedHere };
    if (openedHere) OpenSubledgerCheckDates();
    // A null date also stands for a kind that has no check stored yet. The date returned is taken
    // before the guard closes the queries.
    if (query->IsEmpty()) return QDate();
    return query->FieldByName(QStringLiteral("KORRAS_KUNI"))->AsDate();
}

void TdmTolvarMainData::SetSubledgerCheckDate(int side, const QDate &date)
{
    if (!UsesSubledger) return;
    db::Transaction &tr = FinanceCompanies->trReskKorras;
    // Dates that are open hold this transaction and the old value. They are closed so that the
    // insert starts with a fresh transaction, and reopened afterwards to show the new date.
    const bool reopen = tr.InTransaction();
    if (reopen) FinanceCompanies->CloseSubledgerCheckDates();
    try {
        tr.StartTransaction();
        db::Query &insert = Finance->quUusKuupaev;
        insert.ParamByName(QStringLiteral("KORRAS_KUNI")).setAsDate(date);
        insert.ParamByName(QStringLiteral("RES_OPT")).setAsInteger(side);
        insert.ExecSQL();
        tr.Commit();
    } catch (...) {
        // The first error is the one the caller hears of.
        try {
            // The rollback comes before the reopening, which would otherwise find the failed
            // transaction still running. The dates are opened again so that the caller finds them
            // as they were before the call.
            if (tr.InTransaction()) tr.Rollback();
            if (reopen) FinanceCompanies->OpenSubledgerCheckDates();
        } catch (...) {
        }
        throw;
    }
    if (reopen) FinanceCompanies->OpenSubledgerCheckDates();
}

void TdmTolvarMainData::CleanDocuments()
{
    // Both conditions must hold; otherwise the call returns without a message.
    if (!CompanyOpen || !DocumentCleanupAllowed) return;
    db::Transaction tr(&dbFirma);
    // Rows another user holds refuse at once rather than leave the program
    // waiting under the hourglass.
    tr.Params = db::ReadCommittedNoWait();
    // The clean-up has a transaction of its own, apart from whatever is being edited. If the
    // procedure fails, commit is not reached and the scope undoes the work on the way out.
    db::TransactionScope scope(tr);
    db::SqlStatement clean(&tr);
    clean.setSQL(QStringLiteral("EXECUTE PROCEDURE PUHASTA_DOK"));
    clean.ExecQuery();
    scope.commit();
}

bool TFinanceCompaniesModule::IsAddressSplitRequired() const
{
    // Before the preferences are loaded the answer is no, without an error; the two methods below
    // do the same.
    return ProgramPreferences() && ProgramPreferences()->AddressSplitRequired;
}

bool TFinanceCompaniesModule::SplitAddressAtOnce() const
{
    return ProgramPreferences() && ProgramPreferences()->SplitAddressAtOnce;
}

bool TFinanceCompaniesModule::SplitAddressAtOnceEE() const
{
    // The general setting includes this one: with SplitAddressAtOnce on, the result is true
    // whatever SplitAddressAtOnceEE says.
    return (ProgramPreferences() && ProgramPreferences()->SplitAddressAtOnceEE) || SplitAddressAtOnce();
}
