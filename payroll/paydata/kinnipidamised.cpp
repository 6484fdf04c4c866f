/*
 * Sets up the editable query of deductions from pay and hangs its rules on the query's events.
 * Opening attaches the field handlers, which look up typed names and keep a person and a partner
 * from both being the recipient. Posting checks the required columns and draws the key, and a
 * finished post or delete goes on to the firm's SaveChangesAfterPost. The object is made on first
 * request and lives as a child of the firm's data module.
 */
#include "payroll/paydata/kinnipidamised.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"

namespace
{

// Serves both the opening of the list and, with a condition on the key added, the re-reading of
// one row. It must therefore stay without a WHERE clause of its own.
const QString kSelect = QStringLiteral(
    "select KINNIPIDAMISED.KINNIPIDAMISED_ID, KINNIPIDAMISED.I_K_ID, IP.ISIK_KOGUNIMI, IP.I_K_VERSIOON,\n"
    "KINNIPIDAMISED.KP_KIRJELDUS, KINNIPIDAMISED.KP_ALATES, KINNIPIDAMISED.KP_KUNI, "
    "KINNIPIDAMISED.KP_VALEM,\n"
    "KINNIPIDAMISED.VAL_KOOD, KINNIPIDAMISED.KP_ENNE_TULUMAKSU, KINNIPIDAMISED.KP_SAAJA_I_K_ID,\n"
    "KP_SAAJA.ISIK_KOGUNIMI as KP_SAAJA_KOGUNIMI, KP_SAAJA.I_K_VERSIOON as KP_SAAJA_I_K_VERSIOON,\n"
    "KINNIPIDAMISED.KP_SAAJA_PART_ID, PARTNER.FULL_NAME as KP_SAAJA_PART_NIMI\n"
    "from KINNIPIDAMISED\n"
    "left join ISIKUTE_POHI IP on IP.I_K_ID = KINNIPIDAMISED.I_K_ID\n"
    "left join ISIKUTE_POHI KP_SAAJA on KP_SAAJA.I_K_ID = KINNIPIDAMISED.KP_SAAJA_I_K_ID\n"
    "left join PARTNER on PARTNER.PART_ID = KINNIPIDAMISED.KP_SAAJA_PART_ID");

// Names the first required column left empty, in the words of its form,
// before the database refuses it in its own.
void kpCheckRequired(const db::DataSet &ds)
{
    // The order here decides which message is shown when several columns are empty. Values are
    // trimmed, so one made up of spaces counts as empty.
    const struct {
        const char *field;
        const char *message;
    } required[] = {
        { "I_K_ID", "Isik on kohustuslik!" },
        { "KP_KIRJELDUS", "Kinnipidamise kirjeldus on kohustuslik!" },
        { "KP_ALATES", "Alguskuupäev on kohustuslik!" },
        { "KP_VALEM", "Valem on kohustuslik!" },
        { "KP_ENNE_TULUMAKSU", "Enne makse on kohustuslik!" },
    };
    for (const auto &r : required)
        if (db::col::trimmed(ds, r.field).isEmpty()) throw EAppError(_(QString::fromUtf8(r.message)));
}

// A deduction has at most one recipient: the one just chosen stays.
void kpDropOther(db::Field &chosen, const char *otherId, const char *otherName)
{
    // Stopping on an emptied field means that clearing one recipient never touches the other.
    // Choosing a partner clears the person, and the person's own change then ends here.
    if (chosen.IsNull()) return;
    db::DataSet &ds = *chosen.dataSet();
    db::Field *id = ds.FindField(QLatin1String(otherId));
    if (!id || id->IsNull()) return;
    id->Clear();
    if (db::Field *name = ds.FindField(QLatin1String(otherName))) name->Clear();
}

// A typed person, partner or currency is looked up as the finder would
// choose it, so that the key follows the name; an emptied one clears both.
void kpLookupTyped(db::Field &field, const QString &text, db::Transaction *transaction)
{
    // Without the finder, or for a field it has no lookup for, the text is stored as typed.
    finders::TLookupKind kind;
    if (!dmOtsija || !dmOtsija->GetLookupKind(field.FieldName().toUpper(), kind)) {
        field.setAsString(text);
        return;
    }
    dmOtsija->ClearLookupFields(field, text.trimmed(), transaction);
}

} // namespace

TdmKinniPidamised &KinniPidamisteAndmed(TdmTooPalkFirma &firma)
{
    auto *own = firma.findChild<TdmKinniPidamised *>(QString(), Qt::FindDirectChildrenOnly);
    // The new object passes the firm to QObject as its parent, so the next call finds it among the
    // children and the firm deletes it.
    return own ? *own : *new TdmKinniPidamised(firma);
}

TdmKinniPidamised::TdmKinniPidamised(TdmTooPalkFirma &firma)
    : QObject(&firma)
    , quKinniPidamised(&firma.Main().dbFirma, &firma.trTooPalkFirma)
    , m_firma(&firma)
{
    build();
}

TdmKinniPidamised::~TdmKinniPidamised()
{
    CloseAll();
}

void TdmKinniPidamised::CloseAll()
{
    quKinniPidamised.Close();
}

void TdmKinniPidamised::build()
{
    TdmTooPalkFirma &firma = *m_firma;
    db::Query &q = quKinniPidamised;
    q.Name = QStringLiteral("quKinniPidamised");
    q.setSQL(kSelect);
    // The handlers are set at each opening, since they belong to the fields of the opened query.
    // They hold the firm by reference, which is sound because the firm is this object's parent and
    // outlives it.
    q.AfterOpen = [&firma](db::DataSet &ds) {
        auto &query = static_cast<db::Query &>(ds);
        // The last list names the columns that come from the joined tables and not from
        // KINNIPIDAMISED.
        db::SetTableUpdateSql(query, QStringLiteral("KINNIPIDAMISED"),
            { QStringLiteral("KINNIPIDAMISED_ID") },
            { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("I_K_VERSIOON"),
                QStringLiteral("KP_SAAJA_KOGUNIMI"), QStringLiteral("KP_SAAJA_I_K_VERSIOON"),
                QStringLiteral("KP_SAAJA_PART_NIMI") });
        // A saved row is read back whole, so that a chosen person or
        // partner shows its name from the database.
        query.Update.RefreshSQL
            = kSelect + QStringLiteral("\nwhere KINNIPIDAMISED.KINNIPIDAMISED_ID = :KINNIPIDAMISED_ID");
        db::HideFields(
            ds, { "I_K_ID", "I_K_VERSIOON", "KP_SAAJA_I_K_ID", "KP_SAAJA_I_K_VERSIOON", "KP_SAAJA_PART_ID" });
        TFieldHandlers::BindJahEiField(ds, QStringLiteral("KP_ENNE_TULUMAKSU"), true);
        ds.FieldByName(QStringLiteral("KP_SAAJA_I_K_ID"))->OnChange
            = [](db::Field &f) { kpDropOther(f, "KP_SAAJA_PART_ID", "KP_SAAJA_PART_NIMI"); };
        ds.FieldByName(QStringLiteral("KP_SAAJA_PART_ID"))->OnChange
            = [](db::Field &f) { kpDropOther(f, "KP_SAAJA_I_K_ID", "KP_SAAJA_KOGUNIMI"); };
        for (const char *name : { "ISIK_KOGUNIMI", "KP_SAAJA_KOGUNIMI", "KP_SAAJA_PART_NIMI", "VAL_KOOD" })
            ds.FieldByName(QLatin1String(name))->OnSetText = [&firma](db::Field &f, const QString &text) {
                kpLookupTyped(f, text, &firma.trTooPalkFirma);
            };
    };
    q.OnNewRecord = [&firma](db::DataSet &ds) {
        // A new deduction starts in the base currency of the current day, and with
        // KP_ENNE_TULUMAKSU at 0, so that required column is filled from the start.
        ds.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(firma.GetBaasValuuta(QDate::currentDate()));
        ds.FieldByName(QStringLiteral("KP_ENNE_TULUMAKSU"))->setAsInteger(0);
    };
    q.BeforePost = [](db::DataSet &ds) {
        // The check throws before a key is drawn, so a refused row uses up no number.
        kpCheckRequired(ds);
        db::AssignGeneratedKey(
            ds, QStringLiteral("KINNIPIDAMISED_ID"), QStringLiteral("KINNIPIDAMISED_ID_GEN"));
    };
    const auto commit = [&firma](db::DataSet &ds) { firma.SaveChangesAfterPost(ds); };
    q.AfterPost = commit;
    q.AfterDelete = commit;
}
