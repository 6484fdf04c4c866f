// The finance program's register datasets of the main data module and the
// rules their events add.

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"

using finance::ChainAfterOpen;
using finance::KeyFromGenerator;
using finance::MakeEditable;

namespace
{

// The trimmed first column of the statement's first row, or empty; the
// transaction is started when it is not active.
QString firstText(db::SqlStatement &statement, const QString &sql)
{
    statement.transaction()->ensureStarted();
    // The SQL is set and prepared on the first call and reused afterwards. A statement object must
    // therefore be passed the same text every time, because a different text would be ignored once
    // it is prepared.
    if (!statement.Prepared()) {
        statement.setSQL(sql);
        statement.Prepare();
    }
    statement.ExecQuery();
    // The value is taken before Close. If several rows carry the mark, only the first one returned
    // counts, and no row gives an empty text.
    const QString value = statement.Eof() ? QString() : statement.AsString(0).trimmed();
    statement.Close();
    return value;
}

// After the default mark of a code changed to set, the database cleared the
// mark of the others: reopen and stand on the code again.
void reopenOnNewDefault(db::DataSet &ds, const QString &codeField, int oldDefault)
{
    const int now = ds.FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))->AsInteger();
    // With an old mark of 0 and a new one of 1 the list is read again. An unchanged mark (1 and 1)
    // or a cleared one (1 and 0) cannot have taken the mark from another row, and with fewer than
    // two rows there is no other row to bring up to date.
    if (now == oldDefault || now < 1 || ds.RecordCount() < 2) return;
    // The code is kept before Close because the current row goes with it; Locate needs it to find
    // the same row in the newly read list.
    const QString code = ds.FieldByName(codeField)->AsString().trimmed();
    ds.Close();
    ds.Open();
    ds.Locate(codeField, code);
}

// A dataset of the windows that only reads.
void nameAndSql(db::Query &q, const char *name, const QString &sql)
{
    // Only the name and the text are set here. The caller decides afterwards whether the query
    // reads only (ReadOnly) or also writes (MakeEditable).
    q.Name = QLatin1String(name);
    q.setSQL(sql);
}

} // namespace

// --- rules ------------------------------------------------------------------------------

void TFinanceModule::quLepingBeforeOpen(db::DataSet &)
{
    // Contracts that the leasing program keeps: only their name is ours.
    quLeping.Update = dm->HasContracts ? upLepingShort : upLepingFull;
}

void TFinanceModule::quLepingAfterOpen(db::DataSet &dataSet)
{
    // The field settings are made again after each open. NIMI has to be in whatever select is set;
    // PART_NIMI may be missing, as it is in the select given by buildReferenceDatasets, and is
    // then skipped.
    dataSet.FieldByName(QStringLiteral("NIMI"))->Required = true;
    if (db::Field *partner = dataSet.FindField(QStringLiteral("PART_NIMI"))) partner->ReadOnly = false;
}

void TFinanceModule::quFirTegevusaladAfterPost(db::DataSet &dataSet)
{
    // OldTegevusalaDefault was filled when the edit or the new row began, which is the only time
    // the earlier mark could still be read.
    reopenOnNewDefault(dataSet, QStringLiteral("TEGEVUSALA_KOOD"), OldTegevusalaDefault);
}

void TFinanceModule::quFirEMTAKIDAfterPost(db::DataSet &dataSet)
{
    // The EMTAK register remembers its mark separately, so an edit under way in the activity codes
    // cannot disturb the comparison here.
    reopenOnNewDefault(dataSet, QStringLiteral("EMTAK_KOOD"), OldEmtakDefault);
}

void TFinanceModule::quSoiduAutodREGISTRIMARKSetText(db::Field &field, const QString &text)
{
    // A mark typed as "123 abc" is stored as "123ABC", so the same car is written one way however
    // it was typed.
    field.setAsString(RemoveSpaces(text).toUpper());
}

QString TFinanceModule::quSoiduAutodKASUTUSOTSTARVEGetText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    const int use = field.AsInteger();
    // An editor gets the bare number, so a stored 1 is edited as "1" while the grid shows its
    // text. Codes without a text of their own are shown as numbers and not hidden.
    if (!display) return QString::number(use);
    switch (use) {
    case 0:
        return QStringLiteral("?");
    case 1:
        return _(QStringLiteral("100% ettevõtluseks"));
    case 2:
        return _(QStringLiteral("ettevõtlus/mitteettevõtlus"));
    default:
        return QString::number(use);
    }
}

void TFinanceModule::quSoiduAutodNewRecord(db::DataSet &dataSet)
{
    // The group is hidden from the user, so it has to be filled here. The select looks up
    // ALLKONTO_NIMI by the number together with AKG_ID and would find no name without it.
    dataSet.FieldByName(QStringLiteral("AKG_ID"))->setAsInteger(7);
}

// Bound to both AfterPost and AfterDelete of the accounts, since adding, changing and removing an
// account each alter the KONTOD text of the group. A closed group register is left alone.
void TFinanceModule::quVolaGrKontodAfterPost(db::DataSet &)
{
    // The group's account text is the database's: read the group row again.
    if (quVolaGrupid.Active()) quVolaGrupid.Refresh();
}

void TFinanceModule::quYldAruBeforeOpen(db::DataSet &)
{
    // The value is set before every open, so a change of ChartId takes effect at the next one. A
    // select without this parameter is opened as it is.
    if (db::Param *chart = quYldAru.params().FindParam(QStringLiteral("KPLAAN_ID")))
        chart->setAsString(dm->ChartId.trimmed());
}

// The mark is read from the table and not from quFirTegevusalad, so the register need not be open
// and its current row does not matter.
QString TFinanceModule::GetDefaultActivityCode()
{
    return firstText(sqlGetFirDefTegevusala,
        QStringLiteral("SELECT TEGEVUSALA_KOOD FROM TEGEVUSALAD WHERE KASUTA_VAIKIMISI=1"));
}

// This needs a statement of its own. Since firstText keeps the first prepared text, sharing
// sqlGetFirDefTegevusala would return the activity code here.
QString TFinanceModule::GetDefaultEmtakCode()
{
    return firstText(
        sqlGetFirDefEMTAK, QStringLiteral("SELECT EMTAK_KOOD FROM EMTAKID WHERE KASUTA_VAIKIMISI=1"));
}

// --- the datasets -----------------------------------------------------------------------

void TFinanceModule::Build()
{
    const QStringList readCommittedWait = db::ReadCommittedWait();
    const QStringList readCommittedNoWait = db::ReadCommittedNoWait();
    // Import sessions do not wait for a row locked by another transaction but fail at once; the
    // four transactions below wait until the lock is released. The module's remaining transactions
    // get no parameters in this method.
    trImpSess.Params = readCommittedNoWait;
    trRRmtpFir.Params = readCommittedWait;
    trAvaKanne.Params = readCommittedWait;
    trYldDok.Params = readCommittedWait;
    trFirmaDok.Params = readCommittedWait;
    buildReferenceDatasets();
    buildCarAndDebtDatasets();
    buildAccountDatasets();
    buildImportDatasets();
    buildClassifierDatasets();
}

// References, contracts and the activity and EMTAK codes.
void TFinanceModule::buildReferenceDatasets()
{
    quArve.Name = QStringLiteral("quArve");
    quArve.setSQL(QStringLiteral("select ARVE_ID, MADE, MADE_BY, NIMI, ALLKONTO_NR, AKG_ID, PART_ID, "
                                 "KLIENDI_VIIDE, OSTU_VIIDE, EXT_ARVE_ID\nfrom ARVE"));
    MakeEditable(quArve, QStringLiteral("ARVE"),
        db::ColumnList("ARVE_ID,NIMI,ALLKONTO_NR,AKG_ID,PART_ID,KLIENDI_VIIDE,OSTU_VIIDE,EXT_ARVE_ID"),
        { QStringLiteral("ARVE_ID") });
    // Replaces the refresh that MakeEditable has just built from the writable columns. MADE and
    // MADE_BY are in none of the write statements, so reading them here is what brings their
    // stored values back. It must follow MakeEditable, which sets the whole Update anew.
    quArve.Update.RefreshSQL
        = QStringLiteral("select ARVE_ID, MADE, MADE_BY, NIMI, ALLKONTO_NR, AKG_ID, PART_ID, "
                         "KLIENDI_VIIDE, OSTU_VIIDE, EXT_ARVE_ID from ARVE where ARVE_ID = :ARVE_ID");
    // KeyFromGenerator wraps this rule, so quArveBeforePost sees a new row that may still lack its
    // ARVE_ID.
    quArve.BeforePost = [this](db::DataSet &ds) { quArveBeforePost(ds); };
    KeyFromGenerator(quArve, QStringLiteral("ARVE_ID"), QStringLiteral("ARVE_ID_GEN"));

    // Contracts: the contracts list sets its own select.
    const QStringList contractColumns
        = db::ColumnList("LEPING_ID,NIMI,PART_ID,VIITE_NR,OSTU_VIIDE,MAKSE_T_ID,HK_ID,"
                         "TARNE_T_ID,ARVE_YLEMPIIR,SOLMITUD,LOPETATUD,LEP_KOMMENT");
    quLeping.Name = QStringLiteral("quLeping");
    quLeping.setSQL(QStringLiteral("select ") + contractColumns.join(QStringLiteral(", "))
        + QStringLiteral(", MADE, MADE_BY from LEPING"));
    MakeEditable(quLeping, QStringLiteral("LEPING"), contractColumns, { QStringLiteral("LEPING_ID") });
    // MakeEditable serves here to build two sets of statements, each copied out of quLeping.Update
    // before the next call overwrites it. The full set is put back at the end, and
    // quLepingBeforeOpen chooses between the two again before each open.
    upLepingFull = quLeping.Update;
    MakeEditable(quLeping, QStringLiteral("LEPING"), db::ColumnList("LEPING_ID,NIMI"),
        { QStringLiteral("LEPING_ID") });
    upLepingShort = quLeping.Update;
    // The list brings its own select, and the built refreshes would read only the columns named
    // here, in the short set just LEPING_ID and NIMI. Both are emptied.
    upLepingShort.RefreshSQL.clear();
    upLepingFull.RefreshSQL.clear();
    quLeping.Update = upLepingFull;
    quLeping.BeforeOpen = [this](db::DataSet &ds) { quLepingBeforeOpen(ds); };
    quLeping.AfterOpen = [this](db::DataSet &ds) { quLepingAfterOpen(ds); };
    // LEPING_ID is in the full and in the short column list, so the key given at posting reaches
    // the insert with either set.
    KeyFromGenerator(quLeping, QStringLiteral("LEPING_ID"), QStringLiteral("LEPING_ID_GEN"));

    // Activity and EMTAK codes.
    quFirTegevusalad.Name = QStringLiteral("quFirTegevusalad");
    quFirTegevusalad.setSQL(QStringLiteral("select TEGEVUSALA_KOOD, TEGEVUSALA_NIMI, KASUTA_VAIKIMISI "
                                           "from TEGEVUSALAD order by TEGEVUSALA_KOOD"));
    // The code is itself the key and is typed by the user, so no generator is attached; the same
    // holds for the EMTAK codes below.
    MakeEditable(quFirTegevusalad, QStringLiteral("TEGEVUSALAD"),
        db::ColumnList("TEGEVUSALA_KOOD,TEGEVUSALA_NIMI,KASUTA_VAIKIMISI"),
        { QStringLiteral("TEGEVUSALA_KOOD") });
    // The mark has to be taken before the edit starts, as AfterPost can only read the new value.
    quFirTegevusalad.BeforeEdit = [this](db::DataSet &ds) {
        OldTegevusalaDefault = ds.FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))->AsInteger();
    };
    // A new row had no mark before. If a 1 were left over from an earlier edit, a new code posted
    // as default would look unchanged and the other rows would go on showing their old mark.
    quFirTegevusalad.OnNewRecord = [this](db::DataSet &) { OldTegevusalaDefault = 0; };
    quFirTegevusalad.AfterPost = [this](db::DataSet &ds) { quFirTegevusaladAfterPost(ds); };

    quFirEMTAKID.Name = QStringLiteral("quFirEMTAKID");
    quFirEMTAKID.setSQL(
        QStringLiteral("select EMTAK_KOOD, EMTAK_NIMI, KASUTA_VAIKIMISI from EMTAKID order by EMTAK_KOOD"));
    MakeEditable(quFirEMTAKID, QStringLiteral("EMTAKID"),
        db::ColumnList("EMTAK_KOOD,EMTAK_NIMI,KASUTA_VAIKIMISI"), { QStringLiteral("EMTAK_KOOD") });
    quFirEMTAKID.BeforeEdit = [this](db::DataSet &ds) {
        OldEmtakDefault = ds.FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))->AsInteger();
    };
    quFirEMTAKID.OnNewRecord = [this](db::DataSet &) { OldEmtakDefault = 0; };
    quFirEMTAKID.AfterPost = [this](db::DataSet &ds) { quFirEMTAKIDAfterPost(ds); };
}

// Company cars, debt groups and statement definitions.
void TFinanceModule::buildCarAndDebtDatasets()
{
    // Company cars; the user is a sub-account of the car's group.
    const auto inputText = [this](db::Field &f, const QString &t) { dm->SetInputText(&f, t); };
    // The handlers below capture these two functions by copy, because they run long after this
    // method has returned. The field handlers are looked up through dm only when a date is typed.
    const auto dateText
        = [this](db::Field &f, const QString &t) { dm->FieldHandlers->OnDateFieldSetText(f, t); };
    quSoiduAutod.Name = QStringLiteral("quSoiduAutod");
    // A sub-account number can stand under several accounts of one group. "first 1" keeps the
    // subselect to a single row, as more than one would be an error; which name is taken when they
    // differ is not fixed.
    quSoiduAutod.setSQL(QStringLiteral(
        "select S.SOIDUAUTOD_ID, S.REGISTRIMARK, S.KASUTUSOTSTARVE, S.ALATES_KUUP, S.KUNI_KUUP, "
        "S.MARK_MUDEL,\n"
        "  S.ALLKONTO_NR,\n"
        "  (select first 1 A.ALLKONTO_NIMI from ALLKONTOD A join KONTOPLAAN K on K.KONTO_NR = A.KONTO_NR\n"
        "   where A.ALLKONTO_NR = S.ALLKONTO_NR and K.AKG_ID = S.AKG_ID) as ALLKONTO_NIMI,\n"
        "  S.AKG_ID, S.OBJKL_KOOD, S.SELGITUS\n"
        "from SOIDUAUTOD S order by S.REGISTRIMARK"));
    MakeEditable(quSoiduAutod, QStringLiteral("SOIDUAUTOD"),
        db::ColumnList(
            "SOIDUAUTOD_ID,REGISTRIMARK,KASUTUSOTSTARVE,ALATES_KUUP,KUNI_KUUP,MARK_MUDEL,ALLKONTO_NR,AKG_ID,"
            "OBJKL_KOOD,SELGITUS"),
        { QStringLiteral("SOIDUAUTOD_ID") });
    // The built refresh would read table columns only, and ALLKONTO_NIMI is not one of them, so it
    // is emptied.
    quSoiduAutod.Update.RefreshSQL.clear();
    quSoiduAutod.OnNewRecord = &TFinanceModule::quSoiduAutodNewRecord;
    quSoiduAutod.AfterOpen = [inputText, dateText](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "SOIDUAUTOD_ID", QStringLiteral("ID") }, { "REGISTRIMARK", QStringLiteral("Registrimärk") },
                { "KASUTUSOTSTARVE", QStringLiteral("Kasutusotstarve") },
                { "ALATES_KUUP", QStringLiteral("Alates_kuup") },
                { "KUNI_KUUP", QStringLiteral("Kuni_kuup") }, { "MARK_MUDEL", QStringLiteral("Mark_mudel") },
                { "ALLKONTO_NR", QStringLiteral("KasutajaAllkNr") },
                { "ALLKONTO_NIMI", QStringLiteral("Kasutaja") }, { "OBJKL_KOOD", QStringLiteral("Obkl") },
                { "SELGITUS", QStringLiteral("Märkus") } });
        // AKG_ID stays in the select although it is hidden: the insert and update write it, and
        // the name lookup depends on it.
        db::HideFields(ds, { "AKG_ID" });
        ds.FieldByName(QStringLiteral("REGISTRIMARK"))->Required = true;
        // Field handlers are bound after the open, when the columns of the select exist as fields
        // and can be found by name.
        ds.FieldByName(QStringLiteral("REGISTRIMARK"))->OnSetText
            = &TFinanceModule::quSoiduAutodREGISTRIMARKSetText;
        ds.FieldByName(QStringLiteral("KASUTUSOTSTARVE"))->Required = true;
        ds.FieldByName(QStringLiteral("KASUTUSOTSTARVE"))->OnGetText
            = &TFinanceModule::quSoiduAutodKASUTUSOTSTARVEGetText;
        ds.FieldByName(QStringLiteral("ALATES_KUUP"))->OnSetText = dateText;
        ds.FieldByName(QStringLiteral("KUNI_KUUP"))->OnSetText = dateText;
        // The user and the object code are coded fields, so what is typed goes to SetInputText of
        // the main data module and not straight into the field.
        ds.FieldByName(QStringLiteral("ALLKONTO_NR"))->OnSetText = inputText;
        ds.FieldByName(QStringLiteral("OBJKL_KOOD"))->OnSetText = inputText;
        // The name comes from the subselect and is in no write statement, so text typed into it
        // could not be saved.
        ds.FieldByName(QStringLiteral("ALLKONTO_NIMI"))->ReadOnly = true;
    };
    KeyFromGenerator(quSoiduAutod, QStringLiteral("SOIDUAUTOD_ID"), QStringLiteral("GEN_SOIDUAUTOD_ID"));

    // Debt groups and their accounts.
    quVolaGrupid.Name = QStringLiteral("quVolaGrupid");
    // Accounts 1210 and 1220 are shown as "1210;1220". The aggregate gives a text of any length,
    // which is cut to 250 characters, so a group with many accounts may show an incomplete list.
    // KONTOD is for reading; the accounts themselves are kept through quVolaGrKontod.
    quVolaGrupid.setSQL(QStringLiteral(
        "select G.VOLA_GR_ID, G.VOLA_GR_NIMI, G.VOLA_KATMISE_PRIORITEET, G.VOLA_KATMISE_EELIS_JRK,\n"
        "  (select cast(substring(list(trim(K.KONTO_NR), ';') from 1 for 250) as varchar(250))\n"
        "   from VOLA_GR_KONTOD K where K.VOLA_GR_ID = G.VOLA_GR_ID) as KONTOD\n"
        "from VOLA_GRUPID G order by G.VOLA_GR_ID"));
    MakeEditable(quVolaGrupid, QStringLiteral("VOLA_GRUPID"),
        db::ColumnList("VOLA_GR_ID,VOLA_GR_NIMI,VOLA_KATMISE_PRIORITEET,VOLA_KATMISE_EELIS_JRK"),
        { QStringLiteral("VOLA_GR_ID") });
    // KONTOD is not a column of VOLA_GRUPID, so the built refresh would leave it out. The refresh
    // after a change of accounts is made for exactly that column.
    quVolaGrupid.Update.RefreshSQL.clear();
    quVolaGrupid.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "VOLA_KATMISE_PRIORITEET", QStringLiteral("KATMISE_PRIORITEET") },
                { "VOLA_KATMISE_EELIS_JRK", QStringLiteral("KATMISE_EELISJARJEKORD") } });
        ds.FieldByName(QStringLiteral("KONTOD"))->ReadOnly = true;
    };
    KeyFromGenerator(quVolaGrupid, QStringLiteral("VOLA_GR_ID"), QStringLiteral("GEN_VOLA_GRUPID_ID"));

    quVolaGrKontod.Name = QStringLiteral("quVolaGrKontod");
    // The left join keeps an account that is no longer in KONTOPLAAN in the list, with an empty
    // name; an inner join would hide the row and it could not be deleted here.
    quVolaGrKontod.setSQL(
        QStringLiteral("select D.VOLA_GR_KONTOD_ID, D.VOLA_GR_ID, D.KONTO_NR, K.KONTO_NIMI\n"
                       "from VOLA_GR_KONTOD D left join KONTOPLAAN K on K.KONTO_NR = D.KONTO_NR\n"
                       "where D.VOLA_GR_ID = :VOLA_GR_ID order by D.KONTO_NR"));
    MakeEditable(quVolaGrKontod, QStringLiteral("VOLA_GR_KONTOD"),
        db::ColumnList("VOLA_GR_KONTOD_ID,VOLA_GR_ID,KONTO_NR"), { QStringLiteral("VOLA_GR_KONTOD_ID") });
    quVolaGrKontod.Update.RefreshSQL.clear();
    // The parameter VOLA_GR_ID follows the current row of quVolaGrupid, so the list shows one
    // group's accounts at a time.
    quVolaGrKontod.setMaster(&quVolaGrupid);
    quVolaGrKontod.AfterOpen = [inputText](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("KONTO_NR"))->Required = true;
        ds.FieldByName(QStringLiteral("KONTO_NR"))->OnSetText = inputText;
        ds.FieldByName(QStringLiteral("KONTO_NIMI"))->ReadOnly = true;
    };
    quVolaGrKontod.AfterPost = [this](db::DataSet &ds) { quVolaGrKontodAfterPost(ds); };
    // A delete changes the group's account text just as a post does, so the same handler serves
    // both.
    quVolaGrKontod.AfterDelete = [this](db::DataSet &ds) { quVolaGrKontodAfterPost(ds); };
    KeyFromGenerator(
        quVolaGrKontod, QStringLiteral("VOLA_GR_KONTOD_ID"), QStringLiteral("GEN_VOLA_GR_KONTOD_ID"));

    // Statement definitions: every chart's and the company chart's.
    quYldAru.Name = QStringLiteral("quYldAru");
    // Definitions with a null KPLAAN_ID come with every chart. The null test has to be written
    // out, because a comparison with "=" is never true for null.
    quYldAru.setSQL(QStringLiteral("select ARU_BIN, ARU_ID, ARU_NIMI, ARU_TIITEL, KPLAAN_ID,\n"
                                   "KEHTIV_ALATES, KEHTIV_KUNI\n"
                                   "from ARU_TIITEL\n"
                                   "WHERE (KPLAAN_ID IS NULL OR KPLAAN_ID = :KPLAAN_ID)"));
    // The refresh built here looks a row up by ARU_ID alone, so a definition moved to another
    // chart stays in view until the query is opened again.
    MakeEditable(quYldAru, QStringLiteral("ARU_TIITEL"),
        db::ColumnList("ARU_ID,ARU_BIN,ARU_NIMI,ARU_TIITEL,KPLAAN_ID,KEHTIV_ALATES,KEHTIV_KUNI"),
        { QStringLiteral("ARU_ID") });
    quYldAru.BeforeOpen = [this](db::DataSet &ds) { quYldAruBeforeOpen(ds); };
    KeyFromGenerator(quYldAru, QStringLiteral("ARU_ID"), QStringLiteral("ARU_ID_GEN"));
}

// Further datasets of the windows: persons, projects, accounts, currencies.
void TFinanceModule::buildAccountDatasets()
{
    nameAndSql(quIsik, "quIsik",
        QStringLiteral(
            "select ISIK_ID, NIMI, KOOD, AADRESS, TEL, FAX, EPOST, KISIK, MADE, MADE_BY from ISIK"));
    // MADE and MADE_BY are read but left out of the writable columns, so an edit of a person
    // cannot overwrite them. Projects below are handled the same way.
    MakeEditable(quIsik, QStringLiteral("ISIK"),
        db::ColumnList("ISIK_ID,NIMI,KOOD,AADRESS,TEL,FAX,EPOST,KISIK"), { QStringLiteral("ISIK_ID") });
    KeyFromGenerator(quIsik, QStringLiteral("ISIK_ID"), QStringLiteral("ISIK_ID_GEN"));
    // No ISIK_ID is named, and the generator rule of quIsik does not apply to a bare statement.
    // The key has to come from the database; this is equally true of the three inserts that
    // follow.
    sqLisaIsik.setSQL(QStringLiteral("INSERT INTO ISIK(AADRESS, EPOST, FAX, KISIK, KOOD, NIMI, TEL) "
                                     "VALUES(:AADRESS, :EPOST, :FAX, :KISIK, :KOOD, :NIMI, :TEL)"));

    nameAndSql(quProjekt, "quProjekt", QStringLiteral("select PROJEKT_ID, NIMI, MADE, MADE_BY from PROJEKT"));
    MakeEditable(quProjekt, QStringLiteral("PROJEKT"), db::ColumnList("PROJEKT_ID,NIMI"),
        { QStringLiteral("PROJEKT_ID") });
    KeyFromGenerator(quProjekt, QStringLiteral("PROJEKT_ID"), QStringLiteral("PROJEKT_ID_GEN"));
    sqLisaProjekt.setSQL(QStringLiteral("INSERT INTO PROJEKT(NIMI) VALUES(:NIMI)"));
    // A contract added this way has only its name, and its other columns keep what the database
    // gives them.
    sqLisaLeping.setSQL(QStringLiteral("INSERT INTO LEPING(NIMI) VALUES(:NIMI)"));
    // ALLKONTO_NR has to be bound together with its AKG_ID, since a sub-account number tells which
    // sub-account is meant only within a group.
    sqLisaArve.setSQL(
        QStringLiteral("INSERT INTO ARVE(NIMI, ALLKONTO_NR, AKG_ID, PART_ID, KLIENDI_VIIDE, OSTU_VIIDE)"
                       "VALUES(:NIMI, :ALLKONTO_NR, :AKG_ID, :PART_ID, :KLIENDI_VIIDE, :OSTU_VIIDE)"));

    nameAndSql(quAllkonto, "quAllkonto",
        QStringLiteral("SELECT ALLKONTO_NR, ALLKONTO_NIMI FROM OTSI_ALLKONTO(:KONTO_NR,NULL, NULL)"));
    // The rows come from a procedure, so the write statements name the table themselves. KONTO_NR
    // is the parameter of the select and not one of its columns.
    quAllkonto.Update.InsertSQL
        = QStringLiteral("insert into ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) values (:KONTO_NR, "
                         ":ALLKONTO_NR, :ALLKONTO_NIMI)");
    // OLD_ALLKONTO_NR is the number before the edit, which lets the number itself be changed:
    // going from 10 to 12 sets 12 on the row still stored as 10. With the new number in the
    // condition no row would match.
    quAllkonto.Update.ModifySQL
        = QStringLiteral("update ALLKONTOD set ALLKONTO_NR = :ALLKONTO_NR, "
                         "ALLKONTO_NIMI = :ALLKONTO_NIMI\n"
                         "where KONTO_NR = :KONTO_NR and ALLKONTO_NR = :OLD_ALLKONTO_NR");
    quAllkonto.Update.DeleteSQL = QStringLiteral(
        "delete from ALLKONTOD where KONTO_NR = :KONTO_NR and ALLKONTO_NR = :OLD_ALLKONTO_NR");
    // The select is the same as that of quAllkonto, but a separate query lets a replacement be
    // looked up without moving the list being edited or changing its account.
    nameAndSql(quAllkontoAsendamiseks, "quAllkontoAsendamiseks",
        QStringLiteral("SELECT ALLKONTO_NR, ALLKONTO_NIMI FROM OTSI_ALLKONTO(:KONTO_NR,NULL, NULL)"));
    quAllkontoAsendamiseks.ReadOnly = true;
    // Distinct covers number and name together, so a number that has two names under different
    // accounts appears twice.
    nameAndSql(quAllkontoKontota, "quAllkontoKontota",
        QStringLiteral("SELECT DISTINCT ALLKONTO_NR, ALLKONTO_NIMI FROM ALLKONTOD"));
    quAllkontoKontota.ReadOnly = true;
    // Lists sub-accounts that carry the same number in one group but different names. Number 10
    // named "A" under one account and "B" under another gives both rows. "is distinct from" also
    // counts a null name against a filled one, which "<>" would miss. Group 0 is left out.
    nameAndSql(quHaigedAllkontod, "quHaigedAllkontod",
        QStringLiteral("select K.AKG_ID, A.KONTO_NR, A.ALLKONTO_NR, A.ALLKONTO_NIMI\n"
                       "from ALLKONTOD A join KONTOPLAAN K on K.KONTO_NR = A.KONTO_NR\n"
                       "where K.AKG_ID <> 0 and exists (select 1 from ALLKONTOD A2\n"
                       "  join KONTOPLAAN K2 on K2.KONTO_NR = A2.KONTO_NR\n"
                       "  where K2.AKG_ID = K.AKG_ID and A2.ALLKONTO_NR = A.ALLKONTO_NR\n"
                       "    and A2.ALLKONTO_NIMI is distinct from A.ALLKONTO_NIMI)\n"
                       "order by K.AKG_ID, A.ALLKONTO_NR, A.ALLKONTO_NIMI"));
    quHaigedAllkontod.ReadOnly = true;
    spKontrolliSalvestaAllkonto.StoredProcName = QStringLiteral("SALVESTA_PUUDUV_ALLKONTO");

    nameAndSql(quAllkontoGrupp, "quAllkontoGrupp",
        QStringLiteral("select AKG_ID, AKG_NIMI from AKGRUPP order by AKG_ID"));
    nameAndSql(quKontoTyybid, "quKontoTyybid",
        QStringLiteral("select KT_KOOD, KT_NIMI from K_TYYP order by KT_KOOD"));
    nameAndSql(quKontoKlass, "quKontoKlass",
        QStringLiteral("select KL_KOOD, KL_NIMI from K_KLASS order by KL_KOOD"));
    // These three only feed choices, so they get no write statements.
    for (db::Query *q : { &quAllkontoGrupp, &quKontoTyybid, &quKontoKlass })
        q->ReadOnly = true;

    const QString currencySql = QStringLiteral(
        "select VAL_KOOD, NIMI, FIX_KURSS, YMARDUSTAPSUS, YMARDUSTAPSUSSULA from VALUUTAD order by VAL_KOOD");
    nameAndSql(quValuuta, "quValuuta", currencySql);
    // The same currencies are read from the common database, in the transaction of the banks
    // module. The member takes that transaction's address when it is constructed, so Banks has to
    // exist before this module does.
    nameAndSql(quLeiaValuuta, "quLeiaValuuta", currencySql);
    quValuuta.ReadOnly = true;
    quLeiaValuuta.ReadOnly = true;
    spSalvestaValuuta.StoredProcName = QStringLiteral("STORE_VAL");

    nameAndSql(quKandeAjalugu, "quKandeAjalugu",
        QStringLiteral("SELECT HEAD_ID, VERSIOON, STATE_STR, MADE_BY, MADE, DELETED_BY, DELETED\n"
                       "FROM KANDE_AJALUGU(243)"));
    quKandeAjalugu.ReadOnly = true;
}

// The automatic-reference list sets the procedure call with its own
// arguments; the labels are the module's.
void TFinanceModule::buildImportDatasets()
{
    quAutoRef.Name = QStringLiteral("quAutoRef");
    quAutoRef.ReadOnly = true;
    quAutoRef.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "ARVE_NIMI", QStringLiteral("Viite nimi") }, { "SELGITUS", QStringLiteral("Selgitus") },
                { "DOK_SUMMA", QStringLiteral("Dok.summa") }, { "DOK_VOLG", QStringLiteral("Dok.saldo") },
                { "VAL_KOOD", QStringLiteral("Val") }, { "RES_KUUP", QStringLiteral("Res.kuup") },
                { "DOK_TEG_NR", QStringLiteral("Dok.teg.nr") }, { "KM_KOOD", QStringLiteral("Km.kood") },
                { "KONTO_NR_OUT", QStringLiteral("Konto nr") }, { "LEPING_ID", QStringLiteral("Leping") },
                { "PROJEKT_ID", QStringLiteral("Projekt") }, { "RIIGI_KOOD", QStringLiteral("Riik") } });
        // The ids stay in the rows, where code can read them, and are only kept out of the grid.
        db::HideFields(ds, { "ARVE_ID", "HEAD_ID" });
        for (const char *amount : { "DOK_SUMMA", "DOK_VOLG" })
            if (db::Field *f = ds.FindField(QLatin1String(amount)))
                f->DisplayFormat = QStringLiteral("### ### ### ### ##0.00");
    };

    // Import sessions and their errors.
    nameAndSql(quImpSess, "quImpSess",
        QStringLiteral(
            "select S.IMP_SESS_ID, S.MADE_BY, S.STARTED, S.FINISHED, S.IMP_FILE_NAME, S.DELETED,\n"
            "  S.DELETED_BY, S.IMP_DEF_ID, S.IMP_CHECKSUM, S.COMMENTS,\n"
            "  (select KANDEID from LOENDA_IMP_SESS_KANDED(S.IMP_SESS_ID)) as KANDEID,\n"
            "  (select count(*) from IMP_SESS_ERRORS E where E.IMP_SESS_ID = S.IMP_SESS_ID) as VIGADE_ARV\n"
            "from IMP_SESS S order by S.IMP_SESS_ID"));
    // KANDEID and VIGADE_ARV are worked out by subselects while the sessions are read, so errors
    // recorded later show only after another read. The one around LOENDA_IMP_SESS_KANDED needs the
    // procedure to return at most one row for a session.
    quImpSess.ReadOnly = true;
    nameAndSql(quImpSessErr, "quImpSessErr",
        QStringLiteral("select IMP_ERR_ID, IMP_SESS_ID, ERR_TEXT, ERR_DATA, KANDE_NR from IMP_SESS_ERRORS\n"
                       "where IMP_SESS_ID = :IMP_SESS_ID order by IMP_ERR_ID"));
    quImpSessErr.ReadOnly = true;
    // The errors follow the current session through IMP_SESS_ID. Both queries use trImpSess, so
    // they read within the same transaction.
    quImpSessErr.setMaster(&quImpSess);
    quImpSessErr.AfterOpen = [](db::DataSet &ds) { db::HideFields(ds, { "ERR_DATA" }); };
    spKustutaSessiooniKanded.StoredProcName = QStringLiteral("KUSTUTA_SESSIOONI_KANDED");

    nameAndSql(
        quFirmaImpDefs, "quFirmaImpDefs", QStringLiteral("select * from IMP_DEFS order by IMP_DEF_ID"));
    nameAndSql(quFirmaImpDef, "quFirmaImpDef",
        QStringLiteral("select * from IMP_DEFS where IMP_DEF_ID = :IMP_DEF_ID"));
    // The left join keeps an import transaction whose kind is empty or unknown; RES_OPT is then
    // null.
    nameAndSql(quFirmaImpTehingud, "quFirmaImpTehingud",
        QStringLiteral(
            "select I.IMP_DEF_ID, I.IMP_TEH_ID, I.SYS_NIMI, I.SELGITUS, I.TEH_LIIK_KOOD, T.RES_OPT\n"
            "from IMP_TEHINGUD I left join TEH_LIIK T on T.TEH_LIIK_KOOD = I.TEH_LIIK_KOOD\n"
            "where I.IMP_DEF_ID = :IMP_DEF_ID order by I.IMP_TEH_ID"));
    // The master is the single definition in quFirmaImpDef and not the list quFirmaImpDefs, so
    // moving through the list alone does not change these rows.
    quFirmaImpTehingud.setMaster(&quFirmaImpDef);
    nameAndSql(quTyypLausendidMan, "quTyypLausendidMan",
        QStringLiteral("select T.TEH_LIIK_KOOD, T.TEH_LIIK_NIMI, T.DOK_TYYP_KOOD, D.DOK_TYYP_NIMI\n"
                       "from TEH_LIIK T left join DOK_TYYP D on D.DOK_TYYP_KOOD = T.DOK_TYYP_KOOD\n"
                       "where T.MAN_TYYPLAUSEND = 1 order by T.TEH_LIIK_KOOD"));
    for (db::Query *q : { &quFirmaImpDefs, &quFirmaImpDef, &quFirmaImpTehingud, &quTyypLausendidMan })
        q->ReadOnly = true;

    nameAndSql(quDokTypes, "quDokTypes", QStringLiteral("select DOK_TYYP_KOOD, DOK_TYYP_NIMI from DOK_TYYP"));
    // The document type code is the key and is entered by the user, so no key is generated.
    MakeEditable(quDokTypes, QStringLiteral("DOK_TYYP"), db::ColumnList("DOK_TYYP_KOOD,DOK_TYYP_NIMI"),
        { QStringLiteral("DOK_TYYP_KOOD") });
    quDokTypes.Update.RefreshSQL = QStringLiteral("select DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU "
                                                  "from DOK_TYYP where DOK_TYYP_KOOD = :DOK_TYYP_KOOD");

    const QString vatSql = QStringLiteral(
        "select KM_ID, MAAR, NIMI, KOOD, KASUTA_VAIKIMISI, RIIGI_KOOD, KM_LIIK from KM_MAARAD");
    nameAndSql(quKMMaarad, "quKMMaarad", vatSql);
    // No generator rule is attached, so nothing in this setup fills KM_ID for a new rate.
    MakeEditable(quKMMaarad, QStringLiteral("KM_MAARAD"),
        db::ColumnList("KM_ID,MAAR,NIMI,KOOD,KASUTA_VAIKIMISI,RIIGI_KOOD,KM_LIIK"),
        { QStringLiteral("KM_ID") });
    // The shared text keeps the columns of both queries alike, which matters when a rate of the
    // common database is taken over into the company's. Only this one adds an order.
    nameAndSql(quKMMaarLisamiseks, "quKMMaarLisamiseks", vatSql + QStringLiteral(" order by MAAR"));
    quKMMaarLisamiseks.ReadOnly = true;

    nameAndSql(quCN8Koodid, "quCN8Koodid",
        QStringLiteral("select CN8, NIMI, ALATES_AASTA, KUNI_AASTA from CN8_KOOD"));
    MakeEditable(quCN8Koodid, QStringLiteral("CN8_KOOD"), db::ColumnList("CN8,NIMI,ALATES_AASTA,KUNI_AASTA"),
        { QStringLiteral("CN8") });
    nameAndSql(quFRVKlass, "quFRVKlass", QStringLiteral("select NIMI, RVK_ID from RV_KLASS order by RVK_ID"));
    MakeEditable(
        quFRVKlass, QStringLiteral("RV_KLASS"), db::ColumnList("RVK_ID,NIMI"), { QStringLiteral("RVK_ID") });
    // The same classes are read from the common database in a transaction of the accounts module,
    // which therefore has to exist before this module is constructed. Only the company's copy can
    // be edited.
    nameAndSql(
        quValiRVKlass, "quValiRVKlass", QStringLiteral("select NIMI, RVK_ID from RV_KLASS order by RVK_ID"));
    quValiRVKlass.ReadOnly = true;
    nameAndSql(quPVKlassFir, "quPVKlassFir",
        QStringLiteral("select PVK_KOOD, PVK_NIMI from PV_KLASS order by PVK_KOOD"));
    MakeEditable(quPVKlassFir, QStringLiteral("PV_KLASS"), db::ColumnList("PVK_KOOD,PVK_NIMI"),
        { QStringLiteral("PVK_KOOD") });
    nameAndSql(quObjKl, "quObjKl",
        QStringLiteral("select OBJKL_KOOD, OBJKL_NIMI from OBJ_KLASS order by OBJKL_KOOD"));
    MakeEditable(quObjKl, QStringLiteral("OBJ_KLASS"), db::ColumnList("OBJKL_KOOD,OBJKL_NIMI"),
        { QStringLiteral("OBJKL_KOOD") });
    // Adding to the chain keeps a handler that was set earlier, where a plain assignment would
    // drop it.
    ChainAfterOpen(quObjKl, [](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("OBJKL_KOOD"))->Required = true;
        ds.FieldByName(QStringLiteral("OBJKL_NIMI"))->Required = true;
    });
}

// State-accounting classifiers: read and refreshed here, kept by the
// state-accounting registers.
void TFinanceModule::buildClassifierDatasets()
{
    const auto inputText = [this](db::Field &f, const QString &t) { dm->SetInputText(&f, t); };
    // Captured by copy in the handlers below, as these locals end with the method.
    const auto dateText
        = [this](db::Field &f, const QString &t) { dm->FieldHandlers->OnDateFieldSetText(f, t); };
    // Table and column prefix are passed separately because they differ: R_ALLIKAD with R_ALLIKAS
    // gives "select R_ALLIKAS_KOOD, R_ALLIKAS_NIMI from R_ALLIKAD order by R_ALLIKAS_KOOD". Every
    // %1 is replaced by the prefix, so a table fits only if its code and name columns share one.
    const auto classifier = [](db::Query &q, const char *name, const QString &table, const QString &prefix) {
        nameAndSql(
            q, name, QStringLiteral("select %1_KOOD, %1_NIMI from %2 order by %1_KOOD").arg(prefix, table));
        q.ReadOnly = true;
        // A query that only reads still needs this, so that one row can be read again by its code
        // after the registers that keep it have changed it.
        q.Update.RefreshSQL
            = QStringLiteral("select %1_KOOD, %1_NIMI from %2 where %1_KOOD = :%1_KOOD").arg(prefix, table);
    };
    classifier(
        quRRmtpAllikadFir, "quRRmtpAllikadFir", QStringLiteral("R_ALLIKAD"), QStringLiteral("R_ALLIKAS"));
    classifier(quRRmtpRVKoodidFir, "quRRmtpRVKoodidFir", QStringLiteral("R_RAHAVOO_KOODID"),
        QStringLiteral("R_RAHAVOO"));
    classifier(quRRmtpTegAladFir, "quRRmtpTegAladFir", QStringLiteral("R_TEGEVUSALAD"),
        QStringLiteral("R_TEGEVUSALA"));
    // Transaction partners have a registration number and a validity period besides code and name,
    // so the two-column helper does not fit them.
    nameAndSql(quRRmtpTehPartneridFir, "quRRmtpTehPartneridFir",
        QStringLiteral(
            "select R_TEH_PART_KOOD, R_TEH_PART_NIMI, R_TEH_PART_REGNR, R_TEH_PART_ALATES, R_TEH_PART_KUNI\n"
            "from R_TEH_PARTNERID order by R_TEH_PART_KOOD"));
    quRRmtpTehPartneridFir.ReadOnly = true;
    quRRmtpTehPartneridFir.AfterOpen = [dateText](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("R_TEH_PART_ALATES"))->OnSetText = dateText;
        ds.FieldByName(QStringLiteral("R_TEH_PART_KUNI"))->OnSetText = dateText;
    };

    // Bank-statement partner names linked to sub-accounts.
    nameAndSql(quPvvPartVast, "quPvvPartVast",
        QStringLiteral(
            "select V.PVV_PART_V_ID, V.PVV_PARTNER, V.ALLKONTO_NR, V.AKG_ID, V.PART_ID, V.KASUTATUD,\n"
            "  (select first 1 A.ALLKONTO_NIMI from ALLKONTOD A join KONTOPLAAN K on K.KONTO_NR = "
            "A.KONTO_NR\n"
            "   where A.ALLKONTO_NR = V.ALLKONTO_NR and K.AKG_ID = V.AKG_ID) as ALLKONTO_NIMI\n"
            "from PVV_PART_VAST V order by V.PVV_PARTNER"));
    MakeEditable(quPvvPartVast, QStringLiteral("PVV_PART_VAST"),
        db::ColumnList("PVV_PART_V_ID,PVV_PARTNER,ALLKONTO_NR,AKG_ID,PART_ID,KASUTATUD"),
        { QStringLiteral("PVV_PART_V_ID") });
    // ALLKONTO_NIMI comes from a subselect, and a refresh built from the table's columns would not
    // bring it.
    quPvvPartVast.Update.RefreshSQL.clear();
    // The group is hidden in the grid and needed by the name lookup, so a new link gets it before
    // the user types anything.
    quPvvPartVast.OnNewRecord
        = [](db::DataSet &ds) { ds.FieldByName(QStringLiteral("AKG_ID"))->setAsInteger(1); };
    quPvvPartVast.AfterOpen = [inputText](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "PVV_PARTNER", QStringLiteral("PVV partneri nimi") },
                { "ALLKONTO_NR", QStringLiteral("AllkontoNr") }, { "KASUTATUD", QStringLiteral("Kasutatud") },
                { "ALLKONTO_NIMI", QStringLiteral("Allkonto nimi") } });
        db::HideFields(ds, { "PVV_PART_V_ID", "AKG_ID", "PART_ID" });
        ds.FieldByName(QStringLiteral("PVV_PARTNER"))->Required = true;
        // A link needs both ends, the name from the bank statement and the sub-account it stands
        // for, so neither may be left empty at posting.
        ds.FieldByName(QStringLiteral("ALLKONTO_NR"))->Required = true;
        ds.FieldByName(QStringLiteral("ALLKONTO_NR"))->OnSetText = inputText;
        ds.FieldByName(QStringLiteral("ALLKONTO_NIMI"))->ReadOnly = true;
    };
    KeyFromGenerator(quPvvPartVast, QStringLiteral("PVV_PART_V_ID"), QStringLiteral("GEN_PVV_PART_VAST_ID"));

    // The text is an insert, so the query is executed with both parameters bound and returns no
    // rows. It shares trReskKorras with quORKorras and quMRKorras, so they can see a new check
    // date before it is committed. FinanceCompanies must exist before this module is constructed.
    quUusKuupaev.Name = QStringLiteral("quUusKuupaev");
    quUusKuupaev.setSQL(QStringLiteral("insert into RES_KORRAS_KUNI(KORRAS_KUNI, RES_OPT)\n"
                                       "values(:KORRAS_KUNI, :RES_OPT)"));

    // Statement definitions of the company, print forms and report
    // descriptions of both databases.
    nameAndSql(quFirmaAru, "quFirmaAru",
        QStringLiteral(
            "select ARU_BIN, ARU_ID, ARU_NIMI, ARU_TIITEL, KEHTIV_ALATES, KEHTIV_KUNI from ARU_TIITEL"));
    // Unlike quYldAru there is no KPLAAN_ID here, so the company's own definitions are not divided
    // by chart.
    MakeEditable(quFirmaAru, QStringLiteral("ARU_TIITEL"),
        db::ColumnList("ARU_ID,ARU_BIN,ARU_NIMI,ARU_TIITEL,KEHTIV_ALATES,KEHTIV_KUNI"),
        { QStringLiteral("ARU_ID") });
    KeyFromGenerator(quFirmaAru, QStringLiteral("ARU_ID"), QStringLiteral("ARU_ID_GEN"));
    // Both databases hold the table with the same columns, so one setup serves the two queries;
    // only the name differs. Each database needs its own VORM_ID_GEN, as the key is drawn through
    // the query being posted.
    for (db::Query *q : { &quYldTrykiVorm, &quFirTrykiVorm }) {
        nameAndSql(*q, q == &quYldTrykiVorm ? "quYldTrykiVorm" : "quFirTrykiVorm",
            QStringLiteral("select DOK_KLASS, VORM_ID, VORM_NIMI, VORM_SISU from TRYKIVORMID"));
        MakeEditable(*q, QStringLiteral("TRYKIVORMID"),
            db::ColumnList("VORM_ID,DOK_KLASS,VORM_NIMI,VORM_SISU"), { QStringLiteral("VORM_ID") });
        KeyFromGenerator(*q, QStringLiteral("VORM_ID"), QStringLiteral("VORM_ID_GEN"));
    }
    // Ids are given out separately in each database, so an L_ARU_ID of 5 may exist in both and
    // mean two different reports. Code that keeps such an id must also keep which of the two
    // queries it came from.
    for (db::Query *q : { &quYldLAru, &quFirLAru }) {
        nameAndSql(*q, q == &quYldLAru ? "quYldLAru" : "quFirLAru",
            QStringLiteral("select ARU_BIN, ARU_NIMI, ARU_TIITEL, ARU_TYYP, L_ARU_ID from L_ARU"));
        MakeEditable(*q, QStringLiteral("L_ARU"),
            db::ColumnList("L_ARU_ID,ARU_BIN,ARU_NIMI,ARU_TIITEL,ARU_TYYP"), { QStringLiteral("L_ARU_ID") });
        KeyFromGenerator(*q, QStringLiteral("L_ARU_ID"), QStringLiteral("L_ARU_ID_GEN"));
    }
}
