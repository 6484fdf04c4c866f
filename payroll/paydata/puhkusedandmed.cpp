/*
 * Builds the open lists for absences of the payroll firm: vacation plans, actual vacations,
 * corrections of earned vacation days and contract suspensions, and keeps an actual vacation tied
 * to its suspension row. The lists share the firm module's transaction, while the suspension kinds
 * are read from the common database through a transaction of their own. Posting a vacation writes
 * its row, then its suspension, then the link to the work schedule, the first two steps and the
 * link under one savepoint. A suspension that came from a vacation or a sick-leave row is locked
 * in its own list and is changed through its source. The kinds and public holidays are cached
 * until CloseAll, which also closes the lists.
 */
#include "payroll/paydata/puhkusedandmed.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "payroll/paydata/toograafikud.h"
#include "platform/db/columns.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/ui/uiservice.h"

namespace
{

// The longest comment a suspension keeps.
constexpr int PdPeatumiseKommentaar = 255;

// Does not return, so a check that calls it needs no else branch: the statements after it may take
// the value as present.
[[noreturn]] void pdRefuse(const QString &text)
{
    throw EAppError(_(text));
}

// The person, the dates and their order of an absence row, in the words the
// user reads; the database keeps the same rules for every other writer.
void pdCheckAbsence(const db::DataSet &ds, const QString &start, const QString &end, bool endRequired)
{
    // An id of 0 counts as no person chosen.
    if (db::col::integer(ds, QStringLiteral("I_K_ID")) == 0) pdRefuse(QStringLiteral("Isik on kohustuslik!"));
    const QDate from = db::col::date(ds, start);
    const QDate to = db::col::date(ds, end);
    if (!from.isValid()) pdRefuse(QStringLiteral("Perioodi alguskuupäev on kohustuslik!"));
    // With endRequired false an empty end passes, which leaves the absence open-ended.
    if (endRequired && !to.isValid()) pdRefuse(QStringLiteral("Perioodi lõpukuupäev on kohustuslik!"));
    // Equal dates pass, as a one-day absence. An open end has nothing to be compared with and
    // skips this test.
    if (to.isValid() && from > to)
        pdRefuse(QStringLiteral("Perioodi alguskuupäev ei saa olla lõpukuupäevast suurem!"));
}

// Statements for a row read with joined columns: the table's own columns
// are written, and a posted row is read back whole, so that a new person or
// kind shows its name at once.
void pdKeyed(
    TPalkQuery &q, const QString &table, const QString &key, const QStringList &joined, const QString &select)
{
    // The names are captured by value because the handler runs long after this function has
    // returned. The cast requires that only a db::Query is ever given this handler. A list that
    // sets an AfterOpen of its own must call this one from it, or it loses its update statements.
    q.AfterOpen = [table, key, joined, select](db::DataSet &ds) {
        auto &query = static_cast<db::Query &>(ds);
        db::SetTableUpdateSql(query, table, { key }, joined);
        // The where clause is appended to select as it stands, so select must end with its joins
        // and hold no where or order by of its own. For the plans it becomes "where
        // PUHKUSE_GRAAFIK.PUHKUSE_GR_ID = :PUHKUSE_GR_ID".
        query.Update.RefreshSQL = select + QStringLiteral("\nwhere ") + table + QLatin1Char('.') + key
            + QStringLiteral(" = :") + key;
    };
}

} // namespace

// --- TPalkSeotudQuery ---------------------------------------------------------------------

void TPalkSeotudQuery::internalPost(const db::Row &oldRow, db::Row &newRow, bool inserting)
{
    // Without a transaction or a linked write there is nothing to bind together, and the row is
    // posted in the ordinary way.
    db::Transaction *t = transaction();
    if (!t || !SeotudKirjutus) {
        TPalkQuery::internalPost(oldRow, newRow, inserting);
        return;
    }
    t->ensureStarted();
    // The savepoint covers both the row and what SeotudKirjutus writes after it. If the second
    // fails, the first is undone too, and earlier work in the same transaction stays.
    db::Savepoint both(*t, QStringLiteral("SEOTUD_RIDA"));
    try {
        // Calls the db::Query version directly, so nothing that TPalkQuery adds to a post runs on
        // this path; OnPostError is raised below for that reason.
        db::Query::internalPost(oldRow, newRow, inserting);
        SeotudKirjutus(*this);
        both.release();
    } catch (const db::DbError &error) {
        both.rollback();
        // The handler is told only after the rollback, so it sees the database without the
        // half-written pair. The error is then thrown on, and the post fails.
        if (OnPostError) OnPostError(*this, error);
        throw;
    }
}

// --- the module ---------------------------------------------------------------------------

TdmPuhkused &TdmTooPalkFirma::Puhkused()
{
    // One module serves each firm module: the first call creates it, later calls find it among the
    // direct children. The constructor makes the firm module its QObject parent, which therefore
    // owns and deletes it.
    auto *own = findChild<TdmPuhkused *>(QString(), Qt::FindDirectChildrenOnly);
    return own ? *own : *new TdmPuhkused(*this);
}

// The lists take the firm's database and transaction by address, so the firm module must outlive
// this object, as a parent does.
TdmPuhkused::TdmPuhkused(TdmTooPalkFirma &firma)
    : QObject(&firma)
    , quPuhkuseGraafik(&firma.Main().dbFirma, &firma.trTooPalkFirma)
    , quTegelikPuhkus(&firma.Main().dbFirma, &firma.trTooPalkFirma)
    , quTegPuhTLPeat(&firma.Main().dbFirma, &firma.trTooPalkFirma)
    , quVtpKorr(&firma.Main().dbFirma, &firma.trTooPalkFirma)
    , quTLPeatumised(&firma.Main().dbFirma, &firma.trTooPalkFirma)
    , m_firma(&firma)
    , m_trYld(&firma.Main().dbMainData)
{
    // Set before build and before any read, so the first read of the kinds already runs with these
    // parameters.
    m_trYld.Params = db::ReadCommittedNoWait();
    build();
}

TdmPuhkused::~TdmPuhkused()
{
    CloseAll();
}

void TdmPuhkused::CloseAll()
{
    // The suspensions shown under a vacation are closed before their master list, so the detail is
    // never left open on a closed master.
    for (db::DataSet *ds : std::initializer_list<db::DataSet *> {
             &quTegPuhTLPeat, &quTegelikPuhkus, &quPuhkuseGraafik, &quVtpKorr, &quTLPeatumised })
        ds->Close();
    // The common-database transaction only reads here, so committing merely ends it.
    if (m_trYld.InTransaction()) m_trYld.Commit();
    // Dropping both caches makes the next opening read the kinds and the holidays afresh;
    // otherwise changes to them would stay unseen for the life of the module.
    m_liigidLoetud = false;
    m_pyhad.clear();
}

namespace
{

// The start and end of an absence pass the period-lock checks as typed.
void checkDates(TdmTooPalkFirma &firma, db::DataSet &ds, const char *start, const char *end)
{
    // The handlers sit on the field objects, so this is called from AfterOpen, when the fields are
    // there to be found.
    ds.FieldByName(QString::fromLatin1(start))->OnSetText
        = [&firma](db::Field &f, const QString &text) { firma.OnAlgusKuupCheckSetText(f, text); };
    ds.FieldByName(QString::fromLatin1(end))->OnSetText
        = [&firma](db::Field &f, const QString &text) { firma.OnLopuKuupCheckSetText(f, text); };
}

// The person's columns each list joins, which are not stored with its rows.
QStringList personColumns()
{
    // Both come from ISIKUTE_POHI. pdKeyed passes them on as joined columns, which keeps them out
    // of the written statements; a further joined column in a select must be added to its list in
    // the same way.
    return { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("I_K_VERSIOON") };
}

} // namespace

void TdmPuhkused::build()
{
    buildPlaanid();
    buildPuhkused();
    buildKorrektsioonid();
    buildPeatumised();
}

// Vacation plans.
void TdmPuhkused::buildPlaanid()
{
    TdmTooPalkFirma &firma = *m_firma;
    const auto commit = [&firma](db::DataSet &ds) { firma.SaveChangesAfterPost(ds); };
    // Used twice: with an order by for the list, and with a key condition for reading back one
    // row. That is why the ordering is added only at setSQL.
    const QString planSelect = QStringLiteral(
        "select PUHKUSE_GRAAFIK.PUHKUSE_GR_ID, PUHKUSE_GRAAFIK.I_K_ID, ISIKUTE_POHI.ISIK_KOGUNIMI,\n"
        "ISIKUTE_POHI.I_K_VERSIOON, PUHKUSE_GRAAFIK.PUHKUSE_LIIK_KOOD, PUHKUSE_LIIGID.PUHKUSE_LIIK_NIMI,\n"
        "PUHKUSE_GRAAFIK.P_G_ALGUS, PUHKUSE_GRAAFIK.P_G_LOPP, PUHKUSE_GRAAFIK.P_G_KOMMENT\n"
        "from PUHKUSE_GRAAFIK\n"
        "left join ISIKUTE_POHI on ISIKUTE_POHI.I_K_ID = PUHKUSE_GRAAFIK.I_K_ID\n"
        "left join PUHKUSE_LIIGID on PUHKUSE_LIIGID.PUHKUSE_LIIK_KOOD = PUHKUSE_GRAAFIK.PUHKUSE_LIIK_KOOD");
    quPuhkuseGraafik.Name = QStringLiteral("quPuhkuseGraafik");
    quPuhkuseGraafik.setSQL(
        planSelect + QStringLiteral("\norder by PUHKUSE_GRAAFIK.P_G_ALGUS, ISIKUTE_POHI.ISIK_KOGUNIMI"));
    pdKeyed(quPuhkuseGraafik, QStringLiteral("PUHKUSE_GRAAFIK"), QStringLiteral("PUHKUSE_GR_ID"),
        personColumns() + QStringList { QStringLiteral("PUHKUSE_LIIK_NIMI") }, planSelect);
    // The handler set by pdKeyed is captured before it is replaced and is called first; without
    // that call the list would have no update statements.
    quPuhkuseGraafik.AfterOpen = [inner = quPuhkuseGraafik.AfterOpen](db::DataSet &ds) {
        inner(ds);
        db::HideFields(ds, { "I_K_ID", "I_K_VERSIOON" });
    };
    quPuhkuseGraafik.BeforePost = [](db::DataSet &ds) {
        pdCheckAbsence(ds, QStringLiteral("P_G_ALGUS"), QStringLiteral("P_G_LOPP"), true);
        if (db::col::trimmed(ds, QStringLiteral("PUHKUSE_LIIK_KOOD")).isEmpty())
            pdRefuse(QStringLiteral("Puhkuseliik on kohustuslik!"));
        // The key is drawn last, so a row refused by the checks above uses up no generator value.
        db::AssignGeneratedKey(ds, QStringLiteral("PUHKUSE_GR_ID"), QStringLiteral("PUHKUSE_GRAAFIK_ID_GEN"));
    };
    quPuhkuseGraafik.AfterPost = commit;
    quPuhkuseGraafik.AfterDelete = commit;
}

// Actual vacations.
void TdmPuhkused::buildPuhkused()
{
    TdmTooPalkFirma &firma = *m_firma;
    const auto commit = [&firma](db::DataSet &ds) { firma.SaveChangesAfterPost(ds); };
    const QString vacationSelect = QStringLiteral(
        "select TEGELIK_PUHKUS.TEGELIK_PUHKUS_ID, TEGELIK_PUHKUS.I_K_ID, ISIKUTE_POHI.ISIK_KOGUNIMI,\n"
        "ISIKUTE_POHI.I_K_VERSIOON, TEGELIK_PUHKUS.PUHKUSE_LIIK_KOOD, PUHKUSE_LIIGID.PUHKUSE_LIIK_NIMI,\n"
        "TEGELIK_PUHKUS.T_P_ALGUS, TEGELIK_PUHKUS.T_P_LOPP, TEGELIK_PUHKUS.T_P_ALUS, "
        "TEGELIK_PUHKUS.T_P_KOMMENT,\n"
        "PUHKUSE_LIIGID.TL_PEAT_LIIK_KOOD, PUHKUSE_LIIGID.ON_TASUSTATUD, TEGELIK_PUHKUS.PALGA_AK_NR\n"
        "from TEGELIK_PUHKUS\n"
        "left join ISIKUTE_POHI on ISIKUTE_POHI.I_K_ID = TEGELIK_PUHKUS.I_K_ID\n"
        "left join PUHKUSE_LIIGID on PUHKUSE_LIIGID.PUHKUSE_LIIK_KOOD = TEGELIK_PUHKUS.PUHKUSE_LIIK_KOOD");
    quTegelikPuhkus.Name = QStringLiteral("quTegelikPuhkus");
    quTegelikPuhkus.setSQL(
        vacationSelect + QStringLiteral("\norder by TEGELIK_PUHKUS.T_P_ALGUS, ISIKUTE_POHI.ISIK_KOGUNIMI"));
    // Calculated in OnCalcFields and not stored; it counts only the days that fall within the
    // bounds given to SetTegelikPuhkusPaevad.
    quTegelikPuhkus.AddCalcField(QStringLiteral("PUHKUSEPAEVI"), db::FieldType::Integer);
    pdKeyed(quTegelikPuhkus, QStringLiteral("TEGELIK_PUHKUS"), QStringLiteral("TEGELIK_PUHKUS_ID"),
        personColumns()
            + QStringList { QStringLiteral("PUHKUSE_LIIK_NIMI"), QStringLiteral("TL_PEAT_LIIK_KOOD"),
                QStringLiteral("ON_TASUSTATUD") },
        vacationSelect);
    quTegelikPuhkus.AfterOpen = [this, inner = quTegelikPuhkus.AfterOpen](db::DataSet &ds) {
        inner(ds);
        db::HideFields(ds, { "I_K_ID", "I_K_VERSIOON" });
        // These two belong to the vacation kind, not to the vacation, and are not written with the
        // row, so typing in them would have no effect.
        ds.FieldByName(QStringLiteral("TL_PEAT_LIIK_KOOD"))->ReadOnly = true;
        ds.FieldByName(QStringLiteral("ON_TASUSTATUD"))->ReadOnly = true;
        ds.FieldByName(QStringLiteral("PUHKUSEPAEVI"))->Visible = m_paevadNaha;
        TFieldHandlers::BindJahEiField(ds, QStringLiteral("ON_TASUSTATUD"), false);
        checkDates(*m_firma, ds, "T_P_ALGUS", "T_P_LOPP");
        // The suspensions of the current vacation follow this list's life: opened here, closed in
        // BeforeClose.
        if (!quTegPuhTLPeat.Active()) quTegPuhTLPeat.Open();
    };
    quTegelikPuhkus.BeforeClose = [this](db::DataSet &) { quTegPuhTLPeat.Close(); };
    // Leaves the field empty while the column is hidden, which also spares the holiday lookup, and
    // while either date is missing, as in a row still being typed.
    quTegelikPuhkus.OnCalcFields = [this](db::DataSet &ds) {
        if (!m_paevadNaha) return;
        const QDate start = db::col::date(ds, QStringLiteral("T_P_ALGUS"));
        const QDate end = db::col::date(ds, QStringLiteral("T_P_LOPP"));
        if (!start.isValid() || !end.isValid()) return;
        ds.FieldByName(QStringLiteral("PUHKUSEPAEVI"))
            ->setAsInteger(PuhkusePaevi(start, end, m_paevadAlates, m_paevadKuni));
    };
    quTegelikPuhkus.BeforePost = [](db::DataSet &ds) {
        pdCheckAbsence(ds, QStringLiteral("T_P_ALGUS"), QStringLiteral("T_P_LOPP"), true);
        if (db::col::trimmed(ds, QStringLiteral("PUHKUSE_LIIK_KOOD")).isEmpty())
            pdRefuse(QStringLiteral("Puhkuseliik on kohustuslik!"));
        db::AssignGeneratedKey(
            ds, QStringLiteral("TEGELIK_PUHKUS_ID"), QStringLiteral("TEGELIK_PUHKUS_ID_GEN"));
    };
    // Runs inside the post, after the vacation row is written and before the savepoint is
    // released, so a vacation is not stored without its suspension.
    quTegelikPuhkus.SeotudKirjutus = [this](db::DataSet &ds) { kirjutaPuhkusePeatumine(ds); };
    quTegelikPuhkus.AfterPost = [this, commit](db::DataSet &ds) {
        commit(ds);
        // The suspension was written by a separate statement that the open detail list knows
        // nothing of, so it has to be read again.
        if (quTegPuhTLPeat.Active()) quTegPuhTLPeat.Refresh();
    };
    quTegelikPuhkus.AfterDelete = commit;
    TdmTooPalkFirma::CheckPeriodLockErrors(quTegelikPuhkus);

    quTegPuhTLPeat.Name = QStringLiteral("quTegPuhTLPeat");
    // The parameter bears the name of the master's key field, which is how the master link fills
    // it for the current vacation.
    quTegPuhTLPeat.setSQL(QStringLiteral(
        "select TL_PEATUMISE_ID, TL_P_ALGUS, TL_P_LOPP, TL_P_KOMMENT, I_K_ID, TL_PEAT_LIIK_KOOD,\n"
        "TEGELIK_PUHKUS_ID from TL_PEATUMISED where TEGELIK_PUHKUS_ID = :TEGELIK_PUHKUS_ID"));
    quTegPuhTLPeat.setMaster(&quTegelikPuhkus);
    // These rows are written by kirjutaPeatumine when the vacation is posted; here they are only
    // shown.
    quTegPuhTLPeat.ReadOnly = true;
}

// Corrections of the earned vacation.
void TdmPuhkused::buildKorrektsioonid()
{
    TdmTooPalkFirma &firma = *m_firma;
    const auto commit = [&firma](db::DataSet &ds) { firma.SaveChangesAfterPost(ds); };
    const QString correctionSelect = QStringLiteral(
        "select VTP_KORR.VTP_KORR_ID, VTP_KORR.VTP_KORR_KUUP, VTP_KORR.I_K_ID, ISIKUTE_POHI.ISIK_KOGUNIMI,\n"
        "ISIKUTE_POHI.I_K_VERSIOON, VTP_KORR.VTP_KORR_PAEVI, VTP_KORR.VTP_KORR_ALUS, "
        "VTP_KORR.VTP_KORR_KOMMENT,\n"
        "VTP_KORR.PALGA_AK_NR\n"
        "from VTP_KORR\n"
        "left join ISIKUTE_POHI on ISIKUTE_POHI.I_K_ID = VTP_KORR.I_K_ID");
    quVtpKorr.Name = QStringLiteral("quVtpKorr");
    quVtpKorr.setSQL(
        correctionSelect + QStringLiteral("\norder by VTP_KORR.VTP_KORR_KUUP, ISIKUTE_POHI.ISIK_KOGUNIMI"));
    pdKeyed(quVtpKorr, QStringLiteral("VTP_KORR"), QStringLiteral("VTP_KORR_ID"), personColumns(),
        correctionSelect);
    quVtpKorr.AfterOpen = [inner = quVtpKorr.AfterOpen](db::DataSet &ds) {
        inner(ds);
        db::HideFields(ds, { "I_K_ID", "I_K_VERSIOON" });
    };
    quVtpKorr.BeforePost = [](db::DataSet &ds) {
        if (db::col::integer(ds, QStringLiteral("I_K_ID")) == 0)
            pdRefuse(QStringLiteral("Isik on kohustuslik!"));
        if (!db::col::date(ds, QStringLiteral("VTP_KORR_KUUP")).isValid())
            pdRefuse(QStringLiteral("Kuupäev on kohustuslik!"));
        // Tests for null and not for zero, so 0 or a negative correction passes this check.
        if (ds.FieldByName(QStringLiteral("VTP_KORR_PAEVI"))->IsNull())
            pdRefuse(QStringLiteral("Päevade arv on kohustuslik!"));
        db::AssignGeneratedKey(ds, QStringLiteral("VTP_KORR_ID"), QStringLiteral("GEN_VTP_KORR_ID"));
    };
    quVtpKorr.AfterPost = commit;
    quVtpKorr.AfterDelete = commit;
    TdmTooPalkFirma::CheckPeriodLockErrors(quVtpKorr);
}

// Contract suspensions.
void TdmPuhkused::buildPeatumised()
{
    TdmTooPalkFirma &firma = *m_firma;
    const auto commit = [&firma](db::DataSet &ds) { firma.SaveChangesAfterPost(ds); };
    const QString suspensionSelect = QStringLiteral(
        "select TL_PEATUMISED.TL_PEATUMISE_ID, TL_PEATUMISED.I_K_ID, ISIKUTE_POHI.ISIK_KOGUNIMI,\n"
        "ISIKUTE_POHI.I_K_VERSIOON, TL_PEATUMISED.TL_PEAT_LIIK_KOOD, TL_PEATUMISED.TL_P_ALGUS,\n"
        "TL_PEATUMISED.TL_P_LOPP, TL_PEATUMISED.TL_P_KOMMENT, TL_PEATUMISED.TL_P_TOR_KANNE_OK,\n"
        "TL_PEATUMISED.TEGELIK_PUHKUS_ID, TL_PEATUMISED.HL_RIDA_ID\n"
        "from TL_PEATUMISED\n"
        "left join ISIKUTE_POHI on ISIKUTE_POHI.I_K_ID = TL_PEATUMISED.I_K_ID");
    quTLPeatumised.Name = QStringLiteral("quTLPeatumised");
    quTLPeatumised.setSQL(
        suspensionSelect + QStringLiteral("\norder by TL_PEATUMISED.TL_P_ALGUS, ISIKUTE_POHI.ISIK_KOGUNIMI"));
    // The kinds live in the common database: no join reaches them.
    quTLPeatumised.AddCalcField(QStringLiteral("TL_PEAT_LIIK_NIMI"), db::FieldType::String, 100);
    // Stays empty for a kind without such a code; the display text and SetTlPeatumTorKanneOk both
    // read that as no register entry being needed.
    quTLPeatumised.AddCalcField(QStringLiteral("TOR_TL_PEAT_KOOD"), db::FieldType::String, 10);
    pdKeyed(quTLPeatumised, QStringLiteral("TL_PEATUMISED"), QStringLiteral("TL_PEATUMISE_ID"),
        personColumns(), suspensionSelect);
    // The kinds must be in m_liigid before the first row is calculated, hence before opening and
    // not after.
    quTLPeatumised.BeforeOpen = [this](db::DataSet &) { loePeatumiseLiigid(); };
    quTLPeatumised.AfterOpen = [this, inner = quTLPeatumised.AfterOpen](db::DataSet &ds) {
        inner(ds);
        db::HideFields(ds, { "I_K_ID", "I_K_VERSIOON" });
        checkDates(*m_firma, ds, "TL_P_ALGUS", "TL_P_LOPP");
        ds.FieldByName(QStringLiteral("TL_P_TOR_KANNE_OK"))->OnGetText = [](const db::Field &f,
                                                                             bool display) {
            // For editing, the raw stored number is given; the words below are for display only
            // and could not be read back as a number.
            if (!display) return f.IsNull() ? QString() : QString::number(f.AsInteger());
            return TorKandeTekst(f.dataSet()->FieldByName(QStringLiteral("TOR_TL_PEAT_KOOD"))->AsString(),
                f.IsNull() ? QVariant() : QVariant(f.AsInteger()));
        };
    };
    quTLPeatumised.OnCalcFields = [this](db::DataSet &ds) {
        const auto kind = m_liigid.constFind(db::col::trimmed(ds, QStringLiteral("TL_PEAT_LIIK_KOOD")));
        // A kind that is not in the cache leaves both calculated fields empty instead of failing
        // the row.
        if (kind == m_liigid.constEnd()) return;
        ds.FieldByName(QStringLiteral("TL_PEAT_LIIK_NIMI"))->setAsString(kind->nimi);
        if (!kind->torKood.isEmpty())
            ds.FieldByName(QStringLiteral("TOR_TL_PEAT_KOOD"))->setAsString(kind->torKood);
    };
    // Guards both editing and deleting. A suspension with a source row would otherwise differ from
    // its source, and the next post of the vacation would overwrite the change. m_torLipp lets
    // SetTlPeatumTorKanneOk through, since the flag it sets belongs to the suspension alone.
    const auto sourceLock = [this](db::DataSet &ds) {
        if (m_torLipp) return;
        const QString why = AllikaLukuTeade(db::col::integer(ds, QStringLiteral("TEGELIK_PUHKUS_ID")),
            db::col::integer(ds, QStringLiteral("HL_RIDA_ID")));
        if (why.isEmpty()) return;
        // The user is told the reason here; Abort then only stops the edit or delete.
        ui::ShowMessage(why);
        throw db::Abort();
    };
    quTLPeatumised.BeforeEdit = sourceLock;
    quTLPeatumised.BeforeDelete = sourceLock;
    quTLPeatumised.BeforePost = [this](db::DataSet &ds) { kontrolliTLPeatumine(ds); };
    quTLPeatumised.AfterPost = [this, commit](db::DataSet &ds) {
        // Links the schedule before the row is handed to SaveChangesAfterPost, so that the link is
        // part of the same work in the firm's transaction.
        seoGraafik(db::col::integer(ds, QStringLiteral("TL_PEATUMISE_ID")),
            db::col::integer(ds, QStringLiteral("I_K_ID")), db::col::date(ds, QStringLiteral("TL_P_ALGUS")),
            db::col::date(ds, QStringLiteral("TL_P_LOPP")));
        commit(ds);
    };
    quTLPeatumised.AfterDelete = commit;
    TdmTooPalkFirma::CheckPeriodLockErrors(quTLPeatumised);
}

// Unlike a vacation, a suspension may be posted without an end date. The key comes after the
// checks, as in the other lists.
void TdmPuhkused::kontrolliTLPeatumine(db::DataSet &ds)
{
    pdCheckAbsence(ds, QStringLiteral("TL_P_ALGUS"), QStringLiteral("TL_P_LOPP"), false);
    if (db::col::trimmed(ds, QStringLiteral("TL_PEAT_LIIK_KOOD")).isEmpty())
        pdRefuse(QStringLiteral("Töölepingu peatumise liik on kohustuslik!"));
    db::AssignGeneratedKey(ds, QStringLiteral("TL_PEATUMISE_ID"), QStringLiteral("TL_PEATUMISED_ID_GEN"));
}

void TdmPuhkused::loePeatumiseLiigid()
{
    // Read once and kept until CloseAll clears the flag.
    if (m_liigidLoetud) return;
    m_liigid.clear();
    db::TransactionScope scope(m_trYld, db::TransactionScope::Join);
    db::SqlStatement q(&m_trYld);
    q.setSQL(QStringLiteral(
        "select TL_PEAT_LIIK_KOOD, TL_PEAT_LIIK_NIMI, TOR_TL_PEAT_KOOD from TL_PEATUM_LIIGID"));
    // Codes are trimmed on the way in because the lookup in OnCalcFields trims too; padded keys
    // would not be found. A null register code becomes an empty text.
    for (q.ExecQuery(); !q.Eof(); q.Next())
        m_liigid.insert(q.AsString(0).trimmed(),
            { q.AsString(1).trimmed(), q.IsNull(2) ? QString() : q.AsString(2).trimmed() });
    q.Close();
    scope.commit();
    // Set only after the whole read has succeeded, so a failed read is tried again at the next
    // opening, and the clear above drops what it had gathered.
    m_liigidLoetud = true;
}

// Gives the reason why a suspension is locked, or an empty text when it has no source. The
// vacation is tested first and wins if both ids are given. For vacation 57 the untranslated text
// reads "Töölepingu peatumise aluseks on puhkuse rida id=57. Muutmine käib tabelis 'Tegelikud
// puhkused'!"
QString TdmPuhkused::AllikaLukuTeade(int tegelikPuhkusId, int hlRidaId)
{
    const auto message = [](const QString &basis, int id, const QString &where) {
        // The id is put in after translation, so a translated text must keep its %s or the id is
        // lost.
        return _(basis).replace(QLatin1String("%s"), QStringLiteral("id=") + QString::number(id))
            + QLatin1Char(' ') + _(where);
    };
    if (tegelikPuhkusId != 0)
        return message(QStringLiteral("Töölepingu peatumise aluseks on puhkuse rida %s."), tegelikPuhkusId,
            QStringLiteral("Muutmine käib tabelis 'Tegelikud puhkused'!"));
    if (hlRidaId != 0)
        return message(QStringLiteral("Töölepingu peatumise aluseks on töövõimetuslehe rida %s."), hlRidaId,
            QStringLiteral("Muutmine käib tabelis 'Töövõimetuslehed'!"));
    return QString();
}

// An empty code gives an empty text whatever the flag says. With a code, 1 gives "+", while null,
// 0 or any other number gives the word for not done.
QString TdmPuhkused::TorKandeTekst(const QString &torKood, const QVariant &kanneOk)
{
    if (torKood.trimmed().isEmpty()) return QString();
    if (!kanneOk.isNull() && kanneOk.toInt() == 1) return QStringLiteral("+");
    return _(QStringLiteral("TEGEMATA"));
}

// Counts calendar days, both ends included, less the public holidays among them, within the
// optional bounds; an invalid bound does not limit. An absence of 28 June to 5 July counted from 1
// July to 31 July is cut to 1 to 5 July: 4 days apart plus 1 makes 5, before holidays.
int TdmPuhkused::PuhkusePaevi(const QDate &start, const QDate &end, const QDate &from, const QDate &to)
{
    const QDate first = from.isValid() && from > start ? from : start;
    const QDate last = to.isValid() && to < end ? to : end;
    int days = int(first.daysTo(last)) + 1;
    // When the absence lies outside the bounds, first falls after last and the result is zero or
    // less. It is returned before any holidays are looked up.
    if (days <= 0) return days;
    // Goes year by year because the holidays are cached by year. For 30 December to 2 January the
    // count is 4 and both years are looked up; if only 1 January is a holiday, 3 remain.
    for (int year = first.year(); year <= last.year(); ++year) {
        auto known = m_pyhad.find(year);
        if (known == m_pyhad.end()) {
            QList<QDate> holidays;
            m_firma->Main().GetHolidays(holidays, QDate(year, 1, 1), QDate(year, 12, 31));
            known = m_pyhad.insert(year, holidays);
        }
        QList<QDate> counted;
        // A date listed twice among the holidays is taken off only once.
        for (const QDate &day : std::as_const(*known))
            if (day >= first && day <= last && !counted.contains(day)) counted << day;
        days -= int(counted.size());
    }
    return days;
}

// Keeps the bounds for OnCalcFields, so they should be set before the list is opened or its rows
// recalculated. The visibility is applied at once to an open list, and by AfterOpen to one opened
// later.
void TdmPuhkused::SetTegelikPuhkusPaevad(bool shown, const QDate &from, const QDate &to)
{
    m_paevadNaha = shown;
    m_paevadAlates = from;
    m_paevadKuni = to;
    if (db::Field *f
        = quTegelikPuhkus.Active() ? quTegelikPuhkus.FindField(QStringLiteral("PUHKUSEPAEVI")) : nullptr)
        f->Visible = shown;
}

// Marks the register entry of the current suspension as done or not done, even when the row is
// locked by its source. With no current row it does nothing; for a kind that needs no entry it
// throws.
void TdmPuhkused::SetTlPeatumTorKanneOk(bool done)
{
    db::DataSet &ds = quTLPeatumised;
    if (!ds.Active() || ds.IsEmpty()) return;
    if (db::col::trimmed(ds, QStringLiteral("TOR_TL_PEAT_KOOD")).isEmpty())
        throw EAppError(_(QStringLiteral("TÖR kanne pole vajalik")));
    const db::Field *flag = ds.FieldByName(QStringLiteral("TL_P_TOR_KANNE_OK"));
    // Null is taken as -1, which equals neither 0 nor 1, so a flag never set is written even when
    // done is false. A flag that already has the wanted value causes no edit.
    const int stored = flag->IsNull() ? -1 : flag->AsInteger();
    if (stored == (done ? 1 : 0)) return;
    m_torLipp = true;
    // If the user is already editing the row, only the field is set, and posting or cancelling
    // stays with the user. Otherwise the edit is begun and posted here, with the usual checks and
    // handlers of a post.
    const bool ownEdit = ds.State() == db::DataSetState::Browse;
    try {
        if (ownEdit) ds.Edit();
        ds.FieldByName(QStringLiteral("TL_P_TOR_KANNE_OK"))->setAsInteger(done ? 1 : 0);
        if (ownEdit) ds.Post();
    } catch (...) {
        // Must be cleared on failure as well, or the source lock would stay lifted for every later
        // edit.
        m_torLipp = false;
        // Cancels only an edit begun here; the user's own unfinished changes are left alone.
        if (ownEdit && ds.Editing()) ds.Cancel();
        throw;
    }
    m_torLipp = false;
}

// Takes the values from the posted vacation row, whose key is already set by BeforePost. It writes
// in the list's own transaction, so the savepoint of TPalkSeotudQuery covers it.
void TdmPuhkused::kirjutaPuhkusePeatumine(db::DataSet &puhkus)
{
    TUusTegelikPuhkus row;
    row.isik = db::col::integer(puhkus, QStringLiteral("I_K_ID"));
    row.liik = db::col::trimmed(puhkus, QStringLiteral("PUHKUSE_LIIK_KOOD"));
    row.algus = db::col::date(puhkus, QStringLiteral("T_P_ALGUS"));
    row.lopp = db::col::date(puhkus, QStringLiteral("T_P_LOPP"));
    row.alus = db::col::trimmed(puhkus, QStringLiteral("T_P_ALUS"));
    row.kommentaar = db::col::trimmed(puhkus, QStringLiteral("T_P_KOMMENT"));
    kirjutaPeatumine(
        m_firma->trTooPalkFirma, db::col::integer(puhkus, QStringLiteral("TEGELIK_PUHKUS_ID")), row);
}

// Adds a vacation without an open list, in the caller's transaction, and returns its new id.
// Nothing is committed and no savepoint is set here: if the suspension step throws, the vacation
// row is already inserted, and the caller has to roll back.
int TdmPuhkused::LisaTegelikPuhkus(db::Transaction &t, const TUusTegelikPuhkus &row)
{
    t.ensureStarted();
    if (row.isik == 0) pdRefuse(QStringLiteral("Isik on kohustuslik!"));
    if (row.liik.trimmed().isEmpty()) pdRefuse(QStringLiteral("Puhkuseliik on kohustuslik!"));
    const int id = int(db::GenId(t, QStringLiteral("TEGELIK_PUHKUS_ID_GEN")));
    db::SqlStatement q(&t);
    q.setSQL(QStringLiteral(
        "insert into TEGELIK_PUHKUS (TEGELIK_PUHKUS_ID, I_K_ID, PUHKUSE_LIIK_KOOD, T_P_ALGUS, T_P_LOPP,\n"
        "T_P_ALUS, T_P_KOMMENT, PALGA_AK_NR) values (:ID, :I_K_ID, :LIIK, :ALGUS, :LOPP, :ALUS, :KOMMENT, "
        ":NR)"));
    q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
    q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(row.isik);
    q.ParamByName(QStringLiteral("LIIK")).setAsString(row.liik.trimmed());
    q.ParamByName(QStringLiteral("ALGUS")).setAsDate(row.algus);
    q.ParamByName(QStringLiteral("LOPP")).setAsDate(row.lopp);
    // A text of blanks alone is stored as null; any other is stored as given, blanks at its ends
    // included.
    const auto textOrNull = [&q](const char *name, const QString &text) {
        if (text.trimmed().isEmpty())
            q.ParamByName(QLatin1String(name)).Clear();
        else
            q.ParamByName(QLatin1String(name)).setAsString(text);
    };
    textOrNull("ALUS", row.alus);
    textOrNull("KOMMENT", row.kommentaar);
    // A number of 0 means that none was given and is stored as null.
    if (row.palgaAkNr != 0)
        q.ParamByName(QStringLiteral("NR")).setAsInteger(row.palgaAkNr);
    else
        q.ParamByName(QStringLiteral("NR")).Clear();
    q.ExecQuery();
    q.Close();
    kirjutaPeatumine(t, id, row);
    return id;
}

// Writes the suspension that belongs to a vacation: updates the one already linked or inserts a
// new one, then ties the schedule to it. Posting the same vacation again therefore changes its
// suspension and adds no second one.
void TdmPuhkused::kirjutaPeatumine(db::Transaction &t, int vacation, const TUusTegelikPuhkus &row)
{
    const int person = row.isik;
    const QDate start = row.algus;
    const QDate end = row.lopp;
    const QString kind = row.liik.trimmed();

    // The kind as stored now, not as the row read it: the user may have
    // chosen another kind in this edit.
    QString suspensionKind;
    {
        db::SqlStatement q(&t);
        q.setSQL(
            QStringLiteral("select TL_PEAT_LIIK_KOOD from PUHKUSE_LIIGID where PUHKUSE_LIIK_KOOD = :KOOD"));
        q.ParamByName(QStringLiteral("KOOD")).setAsString(kind);
        q.ExecQuery();
        if (!q.Eof() && !q.IsNull(0)) suspensionKind = q.AsString(0).trimmed();
        q.Close();
    }
    // Thrown as a DbError and not through pdRefuse because the catch in TPalkSeotudQuery handles
    // that type: the vacation row is rolled back and OnPostError is told.
    if (suspensionKind.isEmpty())
        throw db::DbError(_(QStringLiteral("Puhkuseliigil '%s' pole töölepingu peatumise liiki!"))
                              .replace(QLatin1String("%s"), kind));
    // Cut after joining, so the basis is kept first and the comment loses its tail: 200 and 100
    // characters with the space make 301, of which 255 stay.
    const QString comment
        = TdmTooPalkFirma::JoinNonEmpty(row.alus.trimmed(), row.kommentaar.trimmed(), QStringLiteral(" "))
              .left(PdPeatumiseKommentaar);

    int suspension = 0;
    {
        db::SqlStatement q(&t);
        // Should several rows be linked to the vacation, the one with the lowest id is taken, so
        // repeated posts settle on the same row. Without a row, suspension stays 0 and an insert
        // follows.
        q.setSQL(
            QStringLiteral("select first 1 TL_PEATUMISE_ID from TL_PEATUMISED where TEGELIK_PUHKUS_ID = :ID\n"
                           "order by TL_PEATUMISE_ID"));
        q.ParamByName(QStringLiteral("ID")).setAsInteger(vacation);
        q.ExecQuery();
        if (!q.Eof()) suspension = q.AsInteger(0);
        q.Close();
    }
    db::SqlStatement write(&t);
    if (suspension == 0) {
        suspension = int(db::GenId(t, QStringLiteral("TL_PEATUMISED_ID_GEN")));
        write.setSQL(QStringLiteral(
            "insert into TL_PEATUMISED (TL_PEATUMISE_ID, I_K_ID, TL_PEAT_LIIK_KOOD, TL_P_ALGUS, TL_P_LOPP,\n"
            "TL_P_KOMMENT, TEGELIK_PUHKUS_ID) values (:ID, :I_K_ID, :LIIK, :ALGUS, :LOPP, :KOMMENT, "
            ":PUHKUS)"));
        // Bound only for the insert; the update leaves the link as it is and has no such
        // parameter. The other parameters have the same names in both statements and are bound
        // once below.
        write.ParamByName(QStringLiteral("PUHKUS")).setAsInteger(vacation);
    } else {
        write.setSQL(QStringLiteral("update TL_PEATUMISED set I_K_ID = :I_K_ID, TL_PEAT_LIIK_KOOD = :LIIK,\n"
                                    "TL_P_ALGUS = :ALGUS, TL_P_LOPP = :LOPP, TL_P_KOMMENT = :KOMMENT\n"
                                    "where TL_PEATUMISE_ID = :ID"));
    }
    write.ParamByName(QStringLiteral("ID")).setAsInteger(suspension);
    write.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(person);
    write.ParamByName(QStringLiteral("LIIK")).setAsString(suspensionKind);
    write.ParamByName(QStringLiteral("ALGUS")).setAsDate(start);
    write.ParamByName(QStringLiteral("LOPP")).setAsDate(end);
    if (comment.isEmpty())
        write.ParamByName(QStringLiteral("KOMMENT")).Clear();
    else
        write.ParamByName(QStringLiteral("KOMMENT")).setAsString(comment);
    write.ExecQuery();
    write.Close();
    // Comes last because the schedule is linked to the suspension's id, and for a new suspension
    // the row with that id must be written first.
    seoGraafik(t, suspension, person, start, end);
}

void TdmPuhkused::seoGraafik(int peatumiseId, int isik, const QDate &algus, const QDate &lopp)
{
    seoGraafik(m_firma->trTooPalkFirma, peatumiseId, isik, algus, lopp);
}

void TdmPuhkused::seoGraafik(
    db::Transaction &t, int peatumiseId, int isik, const QDate &algus, const QDate &lopp)
{
    // An id of 0 means there is no suspension to link to.
    if (peatumiseId == 0) return;
    // Only its link statements are used: no list of its own is opened.
    if (!m_graafikud) m_graafikud = std::make_unique<TdmTooGraafikud>(*m_firma);
    // Works in the transaction given, not always the firm's own, so a vacation added through
    // LisaTegelikPuhkus and its schedule link are kept or rolled back together.
    m_graafikud->SeoGraafikPeatumisega(peatumiseId, isik, t, algus, lopp);
}
