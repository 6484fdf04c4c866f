/*
 * Configures the datasets behind schedule descriptions, persons' assignments, schedule rows,
 * working times and totals, and reads descriptions and holidays for the shift arithmetic. The
 * constructor only sets SQL and handlers. keyedTable gives a dataset its key, update SQL and
 * commit handlers first, and the build methods then wrap or replace some of these, so that order
 * has to stay. Opening the descriptions opens their rows and then the rows' pauses, and closing
 * runs the other way. LoeKirjeldus and Pyhad bypass the datasets with their own statements and
 * return plain values that LooGraafikKirjeldusest takes.
 */
#include "payroll/paydata/toograafikud.h"
#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/maindata.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/tablesql.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

namespace
{

QString FreeDayNote()
{
    return _(QStringLiteral("NB!")) + QLatin1Char(' ')
        + _(QStringLiteral("Vabade päevade real ei saa olla pause!"));
}

bool IsFreeDayRow(const db::DataSet &ds)
{
    return ds.FieldByName(QStringLiteral("TGKR_VABAD_PAEVAD"))->AsInteger() > 0;
}

// Uses FindField, so a name the dataset lacks is passed over without an error; a misspelt name
// would leave its field without the handler.
void bindTimes(
    db::DataSet &ds, std::initializer_list<const char *> names, void (*handler)(db::Field &, const QString &))
{
    for (const char *name : names)
        if (db::Field *f = ds.FindField(QString::fromLatin1(name))) f->OnSetText = handler;
}

} // namespace

// The datasets share the payroll module's database and transaction, and their handlers hold a
// reference to palk. The palk object must therefore outlive this one, whose destructor still
// closes the datasets. m_palk has to be set before build() runs, since the build methods read it.
TdmTooGraafikud::TdmTooGraafikud(TdmTooPalkFirma &palk)
    : quTgKirjeldused(&palk.Main().dbFirma, &palk.trTooPalkFirma)
    , quTgkRead(&palk.Main().dbFirma, &palk.trTooPalkFirma)
    , quTgkReaPaus(&palk.Main().dbFirma, &palk.trTooPalkFirma)
    , quIsikuTooGraafikud(&palk.Main().dbFirma, &palk.trTooPalkFirma)
    , quTooGraafik(&palk.Main().dbFirma, &palk.trTooPalkFirma)
    , quTooGrPausid(&palk.Main().dbFirma, &palk.trTooPalkFirma)
    , quTooAeg(&palk.Main().dbFirma, &palk.trTooPalkFirma)
    , quTooAegKokku(&palk.Main().dbFirma, &palk.trTooPalkFirma)
    , m_palk(&palk)
{
    build();
}

// Closing here, while all the members still exist, matters because the BeforeClose handlers reach
// through this to the detail datasets.
TdmTooGraafikud::~TdmTooGraafikud()
{
    CloseAll();
}

void TdmTooGraafikud::CloseAll()
{
    // Details come before their masters: pauses before rows, rows before descriptions, so no
    // detail is left open on a closed master.
    for (db::DataSet *ds : std::initializer_list<db::DataSet *> { &quTooAegKokku, &quTooAeg, &quTooGrPausid,
             &quTooGraafik, &quIsikuTooGraafikud, &quTgkReaPaus, &quTgkRead, &quTgKirjeldused })
        ds->Close();
}

// Without display, as when the text is to be edited, the bare number is returned. A kind outside
// the two known ones shows as its number as well, and a null as empty text.
QString TdmTooGraafikud::KirjelduseLiikText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    const int kind = field.AsInteger();
    if (display && kind == TgNadalapaevad) return _(QStringLiteral("Nädalapäevad"));
    if (display && kind == TgPerioodiline) return _(QStringLiteral("Perioodiline"));
    return QString::number(kind);
}

// Blank text empties the field. Typed text goes through TgKellaaeg, so "830" is stored as 08:30.
// Text that is no time raises the conversion error before the field is touched, so the old value
// stays.
void TdmTooGraafikud::OnTimeFieldSetText(db::Field &field, const QString &text)
{
    if (text.trimmed().isEmpty()) {
        field.Clear();
        return;
    }
    const std::optional<QTime> time = TgKellaaeg(text);
    if (!time)
        throw EConvertError(
            _(QStringLiteral("%s ei ole sobiv kellaaeg")).replace(QLatin1String("%s"), text.trimmed()));
    field.setValue(*time);
}

void TdmTooGraafikud::OnSetTimeStampFieldText(db::Field &field, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        field.Clear();
        return;
    }
    // The first blank divides date from time; any further blanks before the time are trimmed by
    // TgKellaaeg.
    const int blank = trimmed.indexOf(QLatin1Char(' '));
    const QDate date = TdmTooPalkFirma::TextToDate(blank < 0 ? trimmed : trimmed.left(blank));
    // A date typed alone means its midnight. Only a time part that was typed and could not be read
    // leaves this empty and leads to the error below.
    std::optional<QTime> time = QTime(0, 0);
    if (blank >= 0) time = TgKellaaeg(trimmed.mid(blank + 1));
    if (!time)
        throw EConvertError(
            _(QStringLiteral("%s ei ole sobiv kuupäev ja kellaaeg")).replace(QLatin1String("%s"), trimmed));
    field.setAsDateTime(QDateTime(date, *time));
}

namespace
{

// A dataset of one table, its key from the generator, every change
// committed at once.
void keyedTable(TdmTooPalkFirma &palk, TPalkQuery &q, const QString &table, const QString &key,
    const QString &gen, const QStringList &notStored)
{
    // The handlers outlive this call, so the names are captured by value. Only palk is held by
    // reference, which is why it must live as long as the datasets.
    const auto commit = [&palk](db::DataSet &ds) { palk.SaveChangesAfterPost(ds); };
    // The columns in notStored come from joins or are otherwise not to be written, and are left
    // out of the update SQL. A column added to a select from a joined table has to be added to
    // that list too.
    q.AfterOpen = [table, key, notStored](db::DataSet &ds) {
        db::SetTableUpdateSql(static_cast<db::Query &>(ds), table, { key }, notStored);
    };
    // The key is filled in just before the post, so a new row has no generated key until then.
    // Detail rows depend on this, as they refer to the master by that key.
    q.BeforePost = [key, gen](db::DataSet &ds) { db::AssignGeneratedKey(ds, key, gen); };
    q.AfterPost = commit;
    q.AfterDelete = commit;
}

// A change the pay-period lock refuses is abandoned after its message.
void refuseLocked(db::DataSet &ds, const db::DbError &error)
{
    // Only the Abort answer is turned into an exception here; after any other answer the handler
    // simply returns to the dataset.
    if (TdmTooPalkFirma::HandlePostDeleteError(ds, error) == TPalkErrorAction::Abort) throw db::Abort();
}

} // namespace

void TdmTooGraafikud::build()
{
    // No dataset is opened by these calls. Handlers may refer to datasets configured later,
    // because they run only once a caller opens or edits something.
    buildKirjeldused();
    buildIsikuGraafikud();
    buildGraafikud();
    buildTooAeg();
}

// Descriptions, their rows and the rows' pauses.
void TdmTooGraafikud::buildKirjeldused()
{
    TdmTooPalkFirma &palk = *m_palk;
    const auto keyed = [&palk](TPalkQuery &q, const QString &table, const QString &key, const QString &gen,
                           const QStringList &notStored) { keyedTable(palk, q, table, key, gen, notStored); };
    quTgKirjeldused.Name = QStringLiteral("quTgKirjeldused");
    quTgKirjeldused.setSQL(
        QStringLiteral("select TG_KIRJELDUS_ID, TG_KIRJELDUS_NIMI, TG_RIIGIPYHAD_VABAD, TG_KIRJELDUSE_LIIK\n"
                       "from TOOGRAAFIKU_KIRJELDUS order by TG_KIRJELDUS_ID"));
    keyed(quTgKirjeldused, QStringLiteral("TOOGRAAFIKU_KIRJELDUS"), QStringLiteral("TG_KIRJELDUS_ID"),
        QStringLiteral("GEN_TOOGRAAFIKU_KIRJELDUS_ID"), {});
    // The capture copies the handler keyedTable installed before this assignment replaces it.
    // Without the inner call the dataset would lose its update SQL. The rows are opened last, when
    // the master already stands on a record that can supply their parameter.
    quTgKirjeldused.AfterOpen = [this, inner = quTgKirjeldused.AfterOpen](db::DataSet &ds) {
        inner(ds);
        db::SetDisplayLabels(ds,
            { { "TG_KIRJELDUSE_LIIK", QStringLiteral("KIRJELDUSE_LIIK") },
                { "TG_RIIGIPYHAD_VABAD", QStringLiteral("RIIGIPYHAD_VABAD") } });
        ds.FieldByName(QStringLiteral("TG_KIRJELDUSE_LIIK"))->OnGetText = &KirjelduseLiikText;
        TFieldHandlers::BindJahEiField(ds, QStringLiteral("TG_RIIGIPYHAD_VABAD"), true);
        quTgkRead.Open();
    };
    // The rows close before the master does, and their own BeforeClose closes the pauses in turn.
    quTgKirjeldused.BeforeClose = [this](db::DataSet &) { quTgkRead.Close(); };
    // These are the same defaults a TgKirjeldus has: weekday cycle, public holidays free.
    quTgKirjeldused.OnNewRecord = [](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("TG_RIIGIPYHAD_VABAD"))->setAsInteger(1);
        ds.FieldByName(QStringLiteral("TG_KIRJELDUSE_LIIK"))->setAsInteger(TgNadalapaevad);
    };

    quTgkRead.Name = QStringLiteral("quTgkRead");
    quTgkRead.setSQL(QStringLiteral(
        "select TG_KIRJELDUSE_READ_ID, TG_KIRJELDUS_ID, TG_KIRJELDUSE_READ_PAEVAD, TOO_ALGUS, TOO_LOPP,\n"
        "TGKR_VABAD_PAEVAD from TG_KIRJELDUSE_READ where TG_KIRJELDUS_ID = :TG_KIRJELDUS_ID\n"
        "order by TG_KIRJELDUSE_READ_ID"));
    // The parameter in the SQL above bears the name of the master's key column, which is how the
    // rows follow the current description. Renaming one means renaming the other.
    quTgkRead.setMaster(&quTgKirjeldused);
    keyed(quTgkRead, QStringLiteral("TG_KIRJELDUSE_READ"), QStringLiteral("TG_KIRJELDUSE_READ_ID"),
        QStringLiteral("GEN_TG_KIRJELDUSE_READ_ID"), {});
    // Continues the cascade: opening the rows opens the pauses of the current row.
    quTgkRead.AfterOpen = [this, inner = quTgkRead.AfterOpen](db::DataSet &ds) {
        inner(ds);
        db::SetDisplayLabels(ds, { { "TGKR_VABAD_PAEVAD", QStringLiteral("ON_VABAD_PAEVAD") } });
        bindTimes(ds, { "TOO_ALGUS", "TOO_LOPP" }, &OnTimeFieldSetText);
        TFieldHandlers::BindJahEiField(ds, QStringLiteral("TGKR_VABAD_PAEVAD"), true);
        quTgkReaPaus.Open();
    };
    quTgkRead.BeforeClose = [this](db::DataSet &) { quTgkReaPaus.Close(); };
    // A new row begins as a working row, so posting it without both times is refused below until
    // it is marked as free days.
    quTgkRead.OnNewRecord
        = [](db::DataSet &ds) { ds.FieldByName(QStringLiteral("TGKR_VABAD_PAEVAD"))->setAsInteger(0); };
    quTgkRead.BeforeInsert = &TFieldHandlers::PostMasterBeforeDetailChange;
    // The checks run before the key is assigned, so a refused row uses up no generator value. A
    // working row must have both times, or the post is aborted. A free-day row with times is not
    // refused: the user is told, the times are cleared and the post goes on. This keeps the stored
    // rows in line with LoeKirjeldus, which treats a row without both times as free.
    quTgkRead.BeforePost = [key = quTgkRead.BeforePost](db::DataSet &ds) {
        db::Field *start = ds.FieldByName(QStringLiteral("TOO_ALGUS"));
        db::Field *end = ds.FieldByName(QStringLiteral("TOO_LOPP"));
        if (!IsFreeDayRow(ds)) {
            if (start->IsNull() || end->IsNull()) {
                ui::ShowMessage(_(QStringLiteral("VIGA:")) + QLatin1Char(' ')
                    + _(QStringLiteral("Tööpäevadele vaja määrata tööaeg!")));
                throw db::Abort();
            }
        } else if (!start->IsNull() || !end->IsNull()) {
            ui::ShowMessage(FreeDayNote());
            start->Clear();
            end->Clear();
        }
        key(ds);
    };
    // Replaces the commit handler from keyedTable instead of wrapping it, so it has to call
    // SaveChangesAfterPost itself. The pauses are removed after the post and not before it, so a
    // row whose post fails keeps them.
    quTgkRead.AfterPost = [this](db::DataSet &ds) {
        // A row turned into free days keeps no pauses.
        if (IsFreeDayRow(ds) && quTgkReaPaus.Active() && !quTgkReaPaus.IsEmpty()) {
            ui::ShowMessage(FreeDayNote());
            // Each Delete runs the pause dataset's own AfterDelete and so is saved separately,
            // before the row's own changes are saved at the end.
            quTgkReaPaus.First();
            while (!quTgkReaPaus.IsEmpty())
                quTgkReaPaus.Delete();
        }
        m_palk->SaveChangesAfterPost(ds);
    };

    quTgkReaPaus.Name = QStringLiteral("quTgkReaPaus");
    quTgkReaPaus.setSQL(QStringLiteral(
        "select TG_KIRJELDUSE_PAUSID_ID, TG_KIRJELDUSE_READ_ID, PAUSI_NIMI, PAUSI_ALGUS, PAUSI_LOPP\n"
        "from TG_KIRJELDUSE_PAUSID where TG_KIRJELDUSE_READ_ID = :TG_KIRJELDUSE_READ_ID\n"
        "order by PAUSI_ALGUS, TG_KIRJELDUSE_PAUSID_ID"));
    quTgkReaPaus.setMaster(&quTgkRead);
    keyed(quTgkReaPaus, QStringLiteral("TG_KIRJELDUSE_PAUSID"), QStringLiteral("TG_KIRJELDUSE_PAUSID_ID"),
        QStringLiteral("GEN_TG_KIRJELDUSE_PAUSID_ID"), {});
    // Pauses are the last level, so this handler opens nothing further.
    quTgkReaPaus.AfterOpen = [inner = quTgkReaPaus.AfterOpen](db::DataSet &ds) {
        inner(ds);
        bindTimes(ds, { "PAUSI_ALGUS", "PAUSI_LOPP" }, &OnTimeFieldSetText);
    };
    // The master is dealt with first and its free-day flag read afterwards, so the test sees the
    // row as it stands after any pending edit. A pause for a free-day row is then refused, the
    // counterpart of the clean-up in the AfterPost of quTgkRead.
    quTgkReaPaus.BeforeInsert = [this](db::DataSet &ds) {
        TFieldHandlers::PostMasterBeforeDetailChange(ds);
        if (quTgkRead.Active() && !quTgkRead.IsEmpty() && IsFreeDayRow(quTgkRead)) {
            ui::ShowMessage(FreeDayNote());
            throw db::Abort();
        }
    };
}

// The persons' descriptions.
void TdmTooGraafikud::buildIsikuGraafikud()
{
    TdmTooPalkFirma &palk = *m_palk;
    const auto keyed = [&palk](TPalkQuery &q, const QString &table, const QString &key, const QString &gen,
                           const QStringList &notStored) { keyedTable(palk, q, table, key, gen, notStored); };
    quIsikuTooGraafikud.Name = QStringLiteral("quIsikuTooGraafikud");
    // The left joins keep an assignment in the list even when its person or description is not
    // found; the joined columns are then null.
    quIsikuTooGraafikud.setSQL(
        QStringLiteral("select ISIKU_TOOGRAAFIKUD.ISIKU_TOOGRAAFIKUD_ID, ISIKU_TOOGRAAFIKUD.I_K_ID,\n"
                       "ISIKU_TOOGRAAFIKUD.TG_KIRJELDUS_ID, ISIKU_TOOGRAAFIKUD.KEHTIV_ALATES, "
                       "ISIKU_TOOGRAAFIKUD.KEHTIV_KUNI,\n"
                       "ISIKUTE_POHI.ISIK_KOGUNIMI, ISIKUTE_POHI.I_K_VERSIOON,\n"
                       "TOOGRAAFIKU_KIRJELDUS.TG_KIRJELDUS_NIMI, TOOGRAAFIKU_KIRJELDUS.TG_KIRJELDUSE_LIIK\n"
                       "from ISIKU_TOOGRAAFIKUD\n"
                       "left join ISIKUTE_POHI on ISIKUTE_POHI.I_K_ID = ISIKU_TOOGRAAFIKUD.I_K_ID\n"
                       "left join TOOGRAAFIKU_KIRJELDUS on TOOGRAAFIKU_KIRJELDUS.TG_KIRJELDUS_ID = "
                       "ISIKU_TOOGRAAFIKUD.TG_KIRJELDUS_ID\n"
                       "order by ISIKU_TOOGRAAFIKUD.I_K_ID, ISIKU_TOOGRAAFIKUD.KEHTIV_ALATES, "
                       "ISIKU_TOOGRAAFIKUD.KEHTIV_KUNI"));
    // The name, version and description columns come from the joined tables, so they are listed as
    // not stored.
    keyed(quIsikuTooGraafikud, QStringLiteral("ISIKU_TOOGRAAFIKUD"), QStringLiteral("ISIKU_TOOGRAAFIKUD_ID"),
        QStringLiteral("GEN_ISIKU_TOOGRAAFIKUD_ID"),
        { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("I_K_VERSIOON"),
            QStringLiteral("TG_KIRJELDUS_NIMI"), QStringLiteral("TG_KIRJELDUSE_LIIK") });
    quIsikuTooGraafikud.AfterOpen = [inner = quIsikuTooGraafikud.AfterOpen](db::DataSet &ds) {
        inner(ds);
        db::SetDisplayLabels(ds,
            { { "TG_KIRJELDUSE_LIIK", QStringLiteral("GraafikuKirjelduseLiik") },
                { "KEHTIV_ALATES", QStringLiteral("KehtivAlates") },
                { "KEHTIV_KUNI", QStringLiteral("KehtivKuni") },
                { "TG_KIRJELDUS_NIMI", QStringLiteral("GraafikuKirjeldus") },
                { "ISIK_KOGUNIMI", QStringLiteral("Isik") } });
        ds.FieldByName(QStringLiteral("TG_KIRJELDUSE_LIIK"))->OnGetText = &KirjelduseLiikText;
        // These fields take a date with an optional time, and blank text clears them.
        bindTimes(ds, { "KEHTIV_ALATES", "KEHTIV_KUNI" }, &OnSetTimeStampFieldText);
    };
}

// Schedule rows and their pauses.
void TdmTooGraafikud::buildGraafikud()
{
    TdmTooPalkFirma &palk = *m_palk;
    const auto keyed = [&palk](TPalkQuery &q, const QString &table, const QString &key, const QString &gen,
                           const QStringList &notStored) { keyedTable(palk, q, table, key, gen, notStored); };
    quTooGraafik.Name = QStringLiteral("quTooGraafik");
    // The key column is spelled TOOGRAFFIK_ID, unlike the table TOOGRAAFIK and its generator. The
    // pauses' SQL below uses the same spelling for its link, so the names have to be changed
    // together or not at all.
    quTooGraafik.setSQL(QStringLiteral(
        "select TOOGRAAFIK.TOOGRAFFIK_ID, TOOGRAAFIK.I_K_ID, TOOGRAAFIK.TG_ALGUS, TOOGRAAFIK.TG_LOPP,\n"
        "ISIKUTE_POHI.ISIK_KOGUNIMI, ISIKUTE_POHI.I_K_VERSIOON, TOOGRAAFIK.TL_PEATUMISE_ID\n"
        "from TOOGRAAFIK\n"
        "left join ISIKUTE_POHI on ISIKUTE_POHI.I_K_ID = TOOGRAAFIK.I_K_ID\n"
        "order by TOOGRAAFIK.I_K_ID, TOOGRAAFIK.TG_ALGUS"));
    keyed(quTooGraafik, QStringLiteral("TOOGRAAFIK"), QStringLiteral("TOOGRAFFIK_ID"),
        QStringLiteral("GEN_TOOGRAAFIK_ID"),
        { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("I_K_VERSIOON") });
    quTooGraafik.AfterOpen = [inner = quTooGraafik.AfterOpen](db::DataSet &ds) {
        inner(ds);
        bindTimes(ds, { "TG_ALGUS", "TG_LOPP" }, &OnSetTimeStampFieldText);
    };
    // Schedule rows, their pauses, working times and totals get this handler for both posts and
    // deletes. The descriptions and the persons' assignments do not have it.
    quTooGraafik.OnPostError = &refuseLocked;
    quTooGraafik.OnDeleteError = &refuseLocked;

    quTooGrPausid.Name = QStringLiteral("quTooGrPausid");
    quTooGrPausid.setSQL(QStringLiteral(
        "select TOOGRAAFIKU_PAUS_ID, TOOGRAFFIK_ID, TG_P_ALGUS, TG_P_LOPP from TOOGRAAFIKU_PAUSID\n"
        "where TOOGRAFFIK_ID = :TOOGRAFFIK_ID order by TG_P_ALGUS, TG_P_LOPP"));
    // The pauses follow the current schedule row, but no handler here opens them with it, unlike
    // the description datasets: whoever opens quTooGraafik has to open quTooGrPausid too.
    quTooGrPausid.setMaster(&quTooGraafik);
    keyed(quTooGrPausid, QStringLiteral("TOOGRAAFIKU_PAUSID"), QStringLiteral("TOOGRAAFIKU_PAUS_ID"),
        QStringLiteral("GEN_TOOGRAAFIKU_PAUSID_ID"), {});
    quTooGrPausid.AfterOpen = [inner = quTooGrPausid.AfterOpen](db::DataSet &ds) {
        inner(ds);
        bindTimes(ds, { "TG_P_ALGUS", "TG_P_LOPP" }, &OnSetTimeStampFieldText);
    };
    // Edits and deletes are hooked here as well as inserts, whereas the pauses of a description
    // row hook only the insert.
    quTooGrPausid.BeforeInsert = &TFieldHandlers::PostMasterBeforeDetailChange;
    quTooGrPausid.BeforeEdit = &TFieldHandlers::PostMasterBeforeDetailChange;
    quTooGrPausid.BeforeDelete = &TFieldHandlers::PostMasterBeforeDetailChange;
    quTooGrPausid.OnPostError = &refuseLocked;
    quTooGrPausid.OnDeleteError = &refuseLocked;
}

// Working times and their totals.
void TdmTooGraafikud::buildTooAeg()
{
    TdmTooPalkFirma &palk = *m_palk;
    const auto keyed = [&palk](TPalkQuery &q, const QString &table, const QString &key, const QString &gen,
                           const QStringList &notStored) { keyedTable(palk, q, table, key, gen, notStored); };
    quTooAeg.Name = QStringLiteral("quTooAeg");
    quTooAeg.setSQL(
        QStringLiteral("select TOOAEG.TOOAEG_ID, TOOAEG.I_K_ID, TOOAEG.TA_ALGUS, TOOAEG.TA_LOPP,\n"
                       "ISIKUTE_POHI.ISIK_KOGUNIMI\n"
                       "from TOOAEG\n"
                       "left join ISIKUTE_POHI on ISIKUTE_POHI.I_K_ID = TOOAEG.I_K_ID\n"
                       "order by TOOAEG.I_K_ID, TOOAEG.TA_ALGUS"));
    keyed(quTooAeg, QStringLiteral("TOOAEG"), QStringLiteral("TOOAEG_ID"), QStringLiteral("GEN_TOOAEG_ID"),
        { QStringLiteral("ISIK_KOGUNIMI") });
    // As elsewhere, the inner handler sets the update SQL first; the time handlers are added to
    // the opened dataset's fields.
    quTooAeg.AfterOpen = [inner = quTooAeg.AfterOpen](db::DataSet &ds) {
        inner(ds);
        bindTimes(ds, { "TA_ALGUS", "TA_LOPP" }, &OnSetTimeStampFieldText);
    };
    quTooAeg.OnPostError = &refuseLocked;
    quTooAeg.OnDeleteError = &refuseLocked;

    // The carried overtime and the balance leave out what was paid,
    // cancelled or given as time off, in every period alike, so that a
    // period's balance is the next period's carried overtime.
    quTooAegKokku.Name = QStringLiteral("quTooAegKokku");
    // The subselect sums the person's periods that ended before this one starts. The inner
    // coalesce calls keep one null figure from voiding a whole period, and the outer one gives 0
    // for a first period. The card is joined on person and version together, since a join on the
    // person alone would repeat a totals row for each further card version.
    quTooAegKokku.setSQL(QStringLiteral(
        "select K.TOOAEG_KOKKU_ID, K.I_K_ID, K.P_PER_ID, K.P_PER_ALGUS, K.P_PER_LOPP, K.TG_NORM_TUNDE,\n"
        "K.TG_KOKKU_TUNDE, K.TA_KOKKU_TUNDE, K.TA_YLE_TUNDE, K.TA_YLE_TUNDE_TASUDA, K.TA_YLE_T_TYHIST,\n"
        "K.TA_YLE_T_AJA_KOMP, K.TA_PYHAD_TUNDE, K.TA_PUHKEP_TUNDE, K.TA_OO_TUNDE, K.TA_OHTU_TUNDE,\n"
        "K.TA_PAEV_TUNDE, K.TA_KASITSI_OK, ISIKUTE_POHI.ISIK_KOGUNIMI, ISIKU_KAARDID.TOOAEG_KASITSI,\n"
        "(select coalesce(sum(coalesce(E.TA_YLE_TUNDE, 0) - coalesce(E.TA_YLE_TUNDE_TASUDA, 0)\n"
        "- coalesce(E.TA_YLE_T_TYHIST, 0) - coalesce(E.TA_YLE_T_AJA_KOMP, 0)), 0)\n"
        "from TOOAEG_KOKKU E where E.I_K_ID = K.I_K_ID and E.P_PER_LOPP < K.P_PER_ALGUS) as "
        "TA_YLE_TUNDE_ALG\n"
        "from TOOAEG_KOKKU K\n"
        "left join ISIKUTE_POHI on ISIKUTE_POHI.I_K_ID = K.I_K_ID\n"
        "left join ISIKU_KAARDID on ISIKU_KAARDID.I_K_ID = ISIKUTE_POHI.I_K_ID\n"
        "and ISIKU_KAARDID.VERSIOON = ISIKUTE_POHI.I_K_VERSIOON\n"
        "order by K.P_PER_ALGUS, K.I_K_ID"));
    // P_PER_ALGUS and P_PER_LOPP are read from the totals row itself, yet they are kept out of the
    // updates just like the joined name, the card's flag and the subselect.
    keyed(quTooAegKokku, QStringLiteral("TOOAEG_KOKKU"), QStringLiteral("TOOAEG_KOKKU_ID"),
        QStringLiteral("GEN_TOOAEG_KOKKU_ID"),
        { QStringLiteral("P_PER_ALGUS"), QStringLiteral("P_PER_LOPP"), QStringLiteral("ISIK_KOGUNIMI"),
            QStringLiteral("TOOAEG_KASITSI"), QStringLiteral("TA_YLE_TUNDE_ALG") });
    // The balance exists only in the dataset and not in the SQL, so the field is added before any
    // open.
    quTooAegKokku.AddCalcField(QStringLiteral("TA_YLE_TUNDE_JAAK"), db::FieldType::Float);
    // With 5 hours carried, 8 of overtime, 3 paid, none cancelled and 2 given as time off, the
    // balance is 8. The subselect gives the next period the same 8: the earlier 5 plus this
    // period's 8 - 3 - 0 - 2. A new deduction column has to enter both formulas, or the balances
    // stop matching the carried figures.
    quTooAegKokku.OnCalcFields = [](db::DataSet &ds) {
        const auto v = [&ds](const char *name) { return db::col::number(ds, name); };
        ds.FieldByName(QStringLiteral("TA_YLE_TUNDE_JAAK"))
            ->setAsFloat(v("TA_YLE_TUNDE_ALG") + v("TA_YLE_TUNDE") - v("TA_YLE_TUNDE_TASUDA")
                - v("TA_YLE_T_TYHIST") - v("TA_YLE_T_AJA_KOMP"));
    };
    quTooAegKokku.AfterOpen = [inner = quTooAegKokku.AfterOpen](db::DataSet &ds) {
        inner(ds);
        db::SetDisplayLabels(ds,
            { { "P_PER_ID", QStringLiteral("PPerID") }, { "P_PER_ALGUS", QStringLiteral("PalgaPerAlgus") },
                { "P_PER_LOPP", QStringLiteral("PalgaPerLõpp") },
                { "TG_NORM_TUNDE", QStringLiteral("NormTunnid") },
                { "TG_KOKKU_TUNDE", QStringLiteral("GraafikuTunnid") },
                { "TA_KOKKU_TUNDE", QStringLiteral("TegelikudTunnid") },
                { "TA_YLE_TUNDE", QStringLiteral("ÜleTunnidPer") },
                { "TA_YLE_TUNDE_TASUDA", QStringLiteral("ÜleTunnidTasuda") },
                { "TA_YLE_T_TYHIST", QStringLiteral("ÜleTunnidTühist") },
                { "TA_YLE_T_AJA_KOMP", QStringLiteral("ÜleTunnidAndaVabaAeg") },
                { "TA_PYHAD_TUNDE", QStringLiteral("RiigipühaTunnid") },
                { "TA_PUHKEP_TUNDE", QStringLiteral("PuhkepäevaTunnid") },
                { "TA_OO_TUNDE", QStringLiteral("ÖöTunnid") },
                { "TA_OHTU_TUNDE", QStringLiteral("ÕhtuTunnid") },
                { "TA_PAEV_TUNDE", QStringLiteral("PäevasedTuunid") },
                { "TA_KASITSI_OK", QStringLiteral("TööaegKontrollitud") },
                { "ISIK_KOGUNIMI", QStringLiteral("Isik") } });
        TFieldHandlers::BindJahEiField(ds, QStringLiteral("TA_KASITSI_OK"), true);
    };
    quTooAegKokku.OnPostError = &refuseLocked;
    quTooAegKokku.OnDeleteError = &refuseLocked;
}

TgKirjeldus TdmTooGraafikud::LoeKirjeldus(int kirjeldusId)
{
    TgKirjeldus kirjeldus;
    db::Transaction &t = m_palk->trTooPalkFirma;
    // Both ways out close the statement and commit the scope, so a new early return has to do the
    // same.
    db::TransactionScope scope(t, db::TransactionScope::Join);
    db::SqlStatement head(&t);
    head.setSQL(QStringLiteral("select TG_RIIGIPYHAD_VABAD, TG_KIRJELDUSE_LIIK from TOOGRAAFIKU_KIRJELDUS\n"
                               "where TG_KIRJELDUS_ID = :ID"));
    head.ParamByName(QStringLiteral("ID")).setAsInteger(kirjeldusId);
    head.ExecQuery();
    // An unknown id gives the default description without rows, from which LooGraafikKirjeldusest
    // makes no shifts.
    if (head.Eof()) {
        head.Close();
        scope.commit();
        return kirjeldus;
    }
    kirjeldus.riigipyhadVabad = head.AsInteger(QStringLiteral("TG_RIIGIPYHAD_VABAD")) > 0;
    kirjeldus.liik = head.AsInteger(QStringLiteral("TG_KIRJELDUSE_LIIK"));
    head.Close();

    db::SqlStatement rows(&t);
    // A row comes back once for each of its pauses, or once with null pause columns when it has
    // none. Ordering by row id first keeps those lines together, and the pauses arrive by their
    // start time.
    rows.setSQL(QStringLiteral(
        "select R.TG_KIRJELDUSE_READ_ID, R.TG_KIRJELDUSE_READ_PAEVAD, R.TOO_ALGUS,\n"
        "R.TOO_LOPP, P.PAUSI_ALGUS, P.PAUSI_LOPP\n"
        "from TG_KIRJELDUSE_READ R\n"
        "left join TG_KIRJELDUSE_PAUSID P on P.TG_KIRJELDUSE_READ_ID = R.TG_KIRJELDUSE_READ_ID\n"
        "where R.TG_KIRJELDUS_ID = :ID\n"
        "order by R.TG_KIRJELDUSE_READ_ID, P.PAUSI_ALGUS, P.TG_KIRJELDUSE_PAUSID_ID"));
    rows.ParamByName(QStringLiteral("ID")).setAsInteger(kirjeldusId);
    for (rows.ExecQuery(); !rows.Eof(); rows.Next()) {
        const int id = rows.AsInteger(QStringLiteral("TG_KIRJELDUSE_READ_ID"));
        // Comparing with the last row read is enough because of that order: a row 7 with two
        // pauses gives two lines, of which the first appends the row and both append a pause.
        if (kirjeldus.read.isEmpty() || kirjeldus.read.last().id != id) {
            TgKirjelduseRida rida;
            rida.id = id;
            rida.paevad = rows.AsString(QStringLiteral("TG_KIRJELDUSE_READ_PAEVAD"));
            // Times are taken only as a pair. A row with one of them keeps both invalid, which is
            // the mark of a free-day row in LooGraafikKirjeldusest.
            if (!rows.IsNull(QStringLiteral("TOO_ALGUS")) && !rows.IsNull(QStringLiteral("TOO_LOPP"))) {
                rida.algus = rows.Value(QStringLiteral("TOO_ALGUS")).toTime();
                rida.lopp = rows.Value(QStringLiteral("TOO_LOPP")).toTime();
            }
            kirjeldus.read.append(rida);
        }
        // A free-day row keeps no pauses, whatever the table holds.
        if (!rows.IsNull(QStringLiteral("PAUSI_ALGUS")) && kirjeldus.read.last().algus.isValid())
            kirjeldus.read.last().pausid.append({ rows.Value(QStringLiteral("PAUSI_ALGUS")).toTime(),
                rows.Value(QStringLiteral("PAUSI_LOPP")).toTime() });
    }
    rows.Close();
    scope.commit();
    return kirjeldus;
}

PyhaOtsija TdmTooGraafikud::Pyhad(const QDate &algus, const QDate &lopp)
{
    TdmTolvarMainData &dm = m_palk->Main();
    QHash<QDate, double> pyhad;
    // The holidays are read in the transaction of the general parameters, not in the payroll
    // transaction that LoeKirjeldus uses.
    db::TransactionScope scope(dm.trYldParams, db::TransactionScope::Join);
    db::SqlStatement sql(&dm.trYldParams);
    sql.setSQL(QStringLiteral("select KUUPAEV, EELN_TOOP_LYHEM_H from PYHAD\n"
                              "where KUUPAEV between :ALGUS and :LOPP and RIIGI_KOOD = :RIIGI_KOOD"));
    sql.ParamByName(QStringLiteral("ALGUS")).setAsDate(algus);
    // One day more than asked for, because the shift arithmetic looks at the day after a shift: a
    // holiday right after lopp shortens the shift on lopp.
    sql.ParamByName(QStringLiteral("LOPP")).setAsDate(lopp.addDays(1));
    sql.ParamByName(QStringLiteral("RIIGI_KOOD")).setAsString(dm.GetCompanyRegCountry().trimmed());
    // A null shortening is kept as 0 hours, so the date still counts as a holiday and merely
    // leaves the day before at full length.
    for (sql.ExecQuery(); !sql.Eof(); sql.Next())
        pyhad.insert(sql.AsDate(0), sql.IsNull(1) ? 0.0 : sql.AsFloat(1));
    sql.Close();
    scope.commit();
    // The function owns its copy of the table and can be used after the statement and the scope
    // are gone. A date outside the loaded range gives nothing, just like an ordinary day, so the
    // range asked for must cover the dates that will be looked up.
    return [pyhad](const QDate &paev) -> std::optional<double> {
        const auto it = pyhad.constFind(paev);
        if (it == pyhad.constEnd()) return std::nullopt;
        return *it;
    };
}
