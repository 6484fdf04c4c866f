/*
 * Sets up two editable queries, performed work and made products, on the company database and
 * transaction of a TdmTooPalkFirma. The constructor runs build(), which gives both queries their
 * select text and event handlers but opens neither; opening is left to the user of the class. A
 * post passes BeforePost, where a work row is checked against its pay period and then gets its
 * key, and ends in AfterPost, which hands the change to SaveChangesAfterPost. The handlers keep a
 * reference to the TdmTooPalkFirma, so it must outlive this object.
 */
#include "payroll/tooaeg/tehtudandmed.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/tablesql.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

TTehtudTood::TTehtudTood(TdmTooPalkFirma &palk)
    : quTehtudTooYhikuid(&palk.Main().dbFirma, &palk.trTooPalkFirma)
    , quTehtudTooteid(&palk.Main().dbFirma, &palk.trTooPalkFirma)
    , m_palk(&palk)
{
    build();
}

TTehtudTood::~TTehtudTood()
{
    CloseAll();
}

void TTehtudTood::CloseAll()
{
    quTehtudTooYhikuid.Close();
    quTehtudTooteid.Close();
}

// Tests the rules in a fixed order and returns the first broken one, so a row with several faults
// shows one message at a time. Invalid dates count as not given, and a row without a sub-period
// can fail on the repeat rule alone.
QString TTehtudTood::EriperioodiViga(const QDate &perAlgus, const QDate &perLopp, const QDate &eriAlgus,
    const QDate &eriLopp, bool kordub, bool imporditud)
{
    // Both ends belong to the period: with a period from the 1st to the 31st, a sub-period
    // starting on the 31st passes. If either period date is missing the range test is off, but the
    // later rules still apply.
    const auto inside = [&](const QDate &day) {
        return !perAlgus.isValid() || !perLopp.isValid() || (day >= perAlgus && day <= perLopp);
    };
    if (eriAlgus.isValid() && !inside(eriAlgus))
        return _(QStringLiteral("Eriperioodi alguskuupäev peab jääma palgaperioodi sisse"));
    if (eriLopp.isValid() && !inside(eriLopp))
        return _(QStringLiteral("Eriperioodi lõpukuupäev peab jääma palgaperioodi sisse"));
    // Equal dates pass, which allows a sub-period of one day.
    if (eriAlgus.isValid() && eriLopp.isValid() && eriAlgus > eriLopp)
        return _(QStringLiteral("Eriperioodi alguskuupäev ei saa olla suurem eriperioodi lõpukuupäevast"));
    // One of the two dates is enough to refuse a repeating row.
    if (kordub && (eriAlgus.isValid() || eriLopp.isValid() || imporditud))
        return _(QStringLiteral("Eriperioodiga ja/või imporditud read ei saa olla 'kordub perioodides'"));
    return QString();
}

namespace
{

// Has to run on an open data set, because it looks the field up by name and changes that field
// object. A missing field is skipped.
void tehtudNumbers(db::DataSet &ds, const char *name)
{
    if (db::Field *f = ds.FindField(QLatin1String(name))) {
        f->DisplayFormat = QStringLiteral("#,##0.0000");
        f->OnSetText = &TFieldHandlers::OnNumericFieldSetText;
    }
}

} // namespace

void TTehtudTood::build()
{
    TdmTooPalkFirma &palk = *m_palk;
    const auto commit = [&palk](db::DataSet &ds) { palk.SaveChangesAfterPost(ds); };
    // An Abort answer becomes a db::Abort exception; any other answer returns normally to the data
    // set that raised the error.
    const auto refusal = [](db::DataSet &ds, const db::DbError &error) {
        if (TdmTooPalkFirma::HandlePostDeleteError(ds, error) == TPalkErrorAction::Abort) throw db::Abort();
    };
    // The handlers run long after this call, so the strings are captured by value. The two char
    // pointers are copied as pointers, so callers must pass string literals.
    const auto keyed = [&](TPalkQuery &q, const QString &table, const QString &key, const QString &gen,
                           const QStringList &notStored, const char *quantity, const char *repeats) {
        // Runs on each open and sets up the update statements and field handlers anew. The names
        // in notStored are the joined name columns and the period dates, which this row does not
        // write itself.
        q.AfterOpen = [table, key, notStored, quantity, repeats](db::DataSet &ds) {
            db::SetTableUpdateSql(static_cast<db::Query &>(ds), table, { key }, notStored);
            tehtudNumbers(ds, quantity);
            TFieldHandlers::BindJahEiField(ds, QLatin1String(repeats), true);
        };
        // The key is drawn at the post and not at the append, so a new row that is cancelled uses
        // up no generator value.
        q.BeforePost = [key, gen](db::DataSet &ds) { db::AssignGeneratedKey(ds, key, gen); };
        q.OnNewRecord
            = [repeats](db::DataSet &ds) { ds.FieldByName(QLatin1String(repeats))->setAsInteger(0); };
        q.AfterPost = commit;
        q.AfterDelete = commit;
        q.OnPostError = refusal;
        q.OnDeleteError = refusal;
    };

    quTehtudTooYhikuid.Name = QStringLiteral("quTehtudTooYhikuid");
    quTehtudTooYhikuid.setSQL(QStringLiteral(
        "select TTY_ID, TEHTUD_TOOYHIKUID.TOO_YHIK_KOOD, TEHTUD_TOOYHIKUID.I_K_ID, TTY_KOGUS, TTY_SELGITUS,\n"
        "P_PER_ID, P_PER_ALGUS, P_PER_LOPP, TTY_KORDUB_PERIOODIDES, TEHTUD_TOOYHIKUID.TT_ID,\n"
        "ISIKUTE_POHI.ISIK_KOGUNIMI, ISIKUTE_POHI.I_K_VERSIOON, TOO_YHIKUD.TOO_YHIK_NIMI, OBJKL_KOOD,\n"
        "PROJEKT_ID, LEPING_ID, P_PER_ALGUS_ERI, P_PER_LOPP_ERI, IMP_SESS_ID\n"
        "from TEHTUD_TOOYHIKUID\n"
        "left join ISIKUTE_POHI on ISIKUTE_POHI.I_K_ID = TEHTUD_TOOYHIKUID.I_K_ID\n"
        "left join TOO_YHIKUD on TOO_YHIKUD.TOO_YHIK_KOOD = TEHTUD_TOOYHIKUID.TOO_YHIK_KOOD\n"
        "order by P_PER_ID, TEHTUD_TOOYHIKUID.I_K_ID, TTY_ID"));
    keyed(quTehtudTooYhikuid, QStringLiteral("TEHTUD_TOOYHIKUID"), QStringLiteral("TTY_ID"),
        QStringLiteral("TEHTUD_TOOYHIKUID_ID_GEN"),
        { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("I_K_VERSIOON"), QStringLiteral("TOO_YHIK_NIMI"),
            QStringLiteral("P_PER_ALGUS"), QStringLiteral("P_PER_LOPP") },
        "TTY_KOGUS", "TTY_KORDUB_PERIOODIDES");
    // The capture copies the handler keyed() has just set before the assignment replaces it, so
    // keyed() must run first. Without that copy new rows would lose their generated key.
    quTehtudTooYhikuid.BeforePost = [this, key = quTehtudTooYhikuid.BeforePost](db::DataSet &ds) {
        // The period's own dates: the row's copies are the trigger's, and
        // a lookup may not have filled them yet.
        QDate perAlgus, perLopp;
        // With no period chosen, or none found under the id, both dates stay invalid and
        // EriperioodiViga skips its range test.
        if (const db::Field *per = ds.FindField(QStringLiteral("P_PER_ID")); per && !per->IsNull()) {
            db::SqlStatement sql(&m_palk->trTooPalkFirma);
            sql.setSQL(
                QStringLiteral("select P_PER_ALGUS, P_PER_LOPP from PALGA_PERIOODID where P_PER_ID = :ID"));
            sql.ParamByName(QStringLiteral("ID")).setAsInteger(per->AsInteger());
            sql.ExecQuery();
            if (!sql.Eof()) {
                perAlgus = sql.AsDate(0);
                perLopp = sql.AsDate(1);
            }
            sql.Close();
        }
        const QString refused = EriperioodiViga(perAlgus, perLopp, db::col::date(ds, "P_PER_ALGUS_ERI"),
            db::col::date(ds, "P_PER_LOPP_ERI"),
            ds.FieldByName(QStringLiteral("TTY_KORDUB_PERIOODIDES"))->AsInteger() > 0,
            ds.FieldByName(QStringLiteral("IMP_SESS_ID"))->AsInteger() > 0);
        // The user reads the reason here, and the exception then stops the post before the key
        // handler has run.
        if (!refused.isEmpty()) {
            ui::ShowMessage(refused);
            throw db::Abort();
        }
        key(ds);
    };

    quTehtudTooteid.Name = QStringLiteral("quTehtudTooteid");
    quTehtudTooteid.setSQL(QStringLiteral(
        "select TT_ID, TEHTUD_TOOTEID.TOOTE_YHIK_KOOD, TEHTUD_TOOTEID.I_K_ID, TT_KOGUS, TT_SELGITUS,\n"
        "P_PER_ID, P_PER_ALGUS, P_PER_LOPP, TT_KORDUB_PERIOODIDES, ISIKUTE_POHI.ISIK_KOGUNIMI,\n"
        "ISIKUTE_POHI.I_K_VERSIOON, TOOTE_YHIKUD.TOOTE_YHIK_NIMI\n"
        "from TEHTUD_TOOTEID\n"
        "left join ISIKUTE_POHI on ISIKUTE_POHI.I_K_ID = TEHTUD_TOOTEID.I_K_ID\n"
        "left join TOOTE_YHIKUD on TOOTE_YHIKUD.TOOTE_YHIK_KOOD = TEHTUD_TOOTEID.TOOTE_YHIK_KOOD\n"
        "order by P_PER_ID, TEHTUD_TOOTEID.I_K_ID, TT_ID"));
    // This select has no sub-period or import columns, so the BeforePost set by keyed() stays as
    // it is.
    keyed(quTehtudTooteid, QStringLiteral("TEHTUD_TOOTEID"), QStringLiteral("TT_ID"),
        QStringLiteral("TEHTUD_TOOTEID_ID_GEN"),
        { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("I_K_VERSIOON"), QStringLiteral("TOOTE_YHIK_NIMI"),
            QStringLiteral("P_PER_ALGUS"), QStringLiteral("P_PER_LOPP") },
        "TT_KOGUS", "TT_KORDUB_PERIOODIDES");
}
