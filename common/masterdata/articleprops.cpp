/*
 * Sets up and runs the datasets of article properties: the property types with their choice values
 * and use rows, the values entered for an article, and three views that list the rows of a group,
 * a sub-group or a base article together with the inherited ones. Build wires everything once, and
 * after that the work happens in dataset handlers. A row's reach is held in ART_G_ID, ART_SUB_ID
 * and BAAS_ART_ID; with all three empty it is general. The property's type number picks the column
 * that holds a value, and showing, typing and the check before saving all go through that one
 * mapping. In each view the use rows are the master of the choice values, and both run in the
 * transaction of the set above them.
 */
#include "common/masterdata/articleprops.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/finance.h"
#include "common/masterdata/articlegroups.h"
#include "common/masterdata/articles.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/ui/uiservice.h"

#include <algorithm>
#include <cmath>

namespace
{

// The columns of ART_VAR_USE that are written back. The names joined in by propUseSelect and the
// YLDINE column are left out because they do not belong to this table.
const QStringList &propUseColumns()
{
    static const QStringList columns = { QStringLiteral("ART_VAR_USE_ID"), QStringLiteral("ART_VAR_TYYP_ID"),
        QStringLiteral("ART_VAR_REQUIRED"), QStringLiteral("ART_G_ID"), QStringLiteral("ART_SUB_ID"),
        QStringLiteral("BAAS_ART_ID") };
    return columns;
}

// The same list for ART_VAR_VAR. A column added to the table has to be added both here and in
// propVarSelect, or it is either never saved or never read.
const QStringList &propVarColumns()
{
    static const QStringList columns = { QStringLiteral("ART_VAR_VAR_ID"), QStringLiteral("ART_VAR_TYYP_ID"),
        QStringLiteral("ART_VAR_VAR_VALUE_0"), QStringLiteral("ART_VAR_VAR_VALUE_0_2"),
        QStringLiteral("ART_VAR_VAR_VALUE_0_3"), QStringLiteral("ART_G_ID"), QStringLiteral("ART_SUB_ID"),
        QStringLiteral("BAAS_ART_ID") };
    return columns;
}

// Use rows (U) and choice values (V) with the names of their scope: the group
// shown is the row's own or, for a sub-group's row, the sub-group's.
const char *const propUseSelect
    = "select U.ART_VAR_USE_ID, U.ART_VAR_TYYP_ID, T.ART_VAR_TYYP_NIMI, U.ART_VAR_REQUIRED, U.ART_G_ID,\n"
      "  G.NIMI as ART_G_NIMI, U.ART_SUB_ID, S.NIMI as ART_SUB_NIMI, U.BAAS_ART_ID, A.NIMI as "
      "BAAS_ART_NIMI,\n"
      "  cast(null as varchar(20)) as YLDINE\n"
      "from ART_VAR_USE U\n"
      "join ART_VAR_TYYBID T on T.ART_VAR_TYYP_ID = U.ART_VAR_TYYP_ID\n"
      "left join ART_ALAMGRUPP S on S.ART_SUB_ID = U.ART_SUB_ID\n"
      "left join ART_GRUPP G on G.ART_G_ID = coalesce(U.ART_G_ID, S.ART_G_ID)\n"
      "left join ARTIKKEL A on A.ART_ID = U.BAAS_ART_ID\n";
// Both selects stop before their where clause: callers append a scope or a key condition. YLDINE
// is read as null and only gives the grid a field, whose text the views work out from the scope
// columns. The type's name is not joined here, so handlers shared with the use rows must allow for
// its absence.
const char *const propVarSelect
    = "select V.ART_VAR_VAR_ID, V.ART_VAR_TYYP_ID, V.ART_VAR_VAR_VALUE_0, V.ART_VAR_VAR_VALUE_0_2,\n"
      "  V.ART_VAR_VAR_VALUE_0_3, V.ART_G_ID, G.NIMI as ART_G_NIMI, V.ART_SUB_ID, S.NIMI as ART_SUB_NIMI,\n"
      "  V.BAAS_ART_ID, A.NIMI as BAAS_ART_NIMI, cast(null as varchar(20)) as YLDINE\n"
      "from ART_VAR_VAR V\n"
      "left join ART_ALAMGRUPP S on S.ART_SUB_ID = V.ART_SUB_ID\n"
      "left join ART_GRUPP G on G.ART_G_ID = coalesce(V.ART_G_ID, S.ART_G_ID)\n"
      "left join ARTIKKEL A on A.ART_ID = V.BAAS_ART_ID\n";
// The coalesce sorts a sub-group's row under its group even when its own ART_G_ID is empty. The
// text relies on the aliases U and S of propUseSelect.
const char *const propUseOrder = "coalesce(U.ART_G_ID, S.ART_G_ID), U.ART_SUB_ID, U.BAAS_ART_ID";
// The value comes first, so equal values defined at different levels stand next to each other.
const char *const propVarOrder
    = "V.ART_VAR_VAR_VALUE_0, coalesce(V.ART_G_ID, S.ART_G_ID), V.ART_SUB_ID, V.BAAS_ART_ID";

// The rows that reach a group (:G): general ones, the group's, its
// sub-groups' and those of base articles in the group.
QString propGroupScope(const char *x, const char *group)
{
    // With x "U" and group "ART_G_ID" the second line reads "U.ART_G_ID = :ART_G_ID or S.ART_G_ID
    // = :ART_G_ID ...". The outer parentheses are needed because the value views put
    // "ART_VAR_TYYP_ID = ... and" in front; without them the or branches would let in values of
    // other types.
    return QStringLiteral("((%1.ART_G_ID is null and %1.ART_SUB_ID is null and %1.BAAS_ART_ID is null)\n"
                          "  or %1.ART_G_ID = :%2 or S.ART_G_ID = :%2 or A.ART_G_ID = :%2)")
        .arg(QLatin1String(x), QLatin1String(group));
}

// The rows that reach a sub-group: general ones, the group's own, the
// sub-group's and those of the group's base articles without a sub-group or
// in this one.
QString propSubGroupScope(const char *x, const char *group, const char *subGroup)
{
    // For group 5 and sub-group 12, a row of group 5 with no sub-group passes, a row of sub-group
    // 13 does not, and a base article of group 5 passes if its sub-group is 12 or empty. The outer
    // parentheses hold the or branches together behind a leading "and".
    return QStringLiteral("((%1.ART_G_ID is null and %1.ART_SUB_ID is null and %1.BAAS_ART_ID is null)\n"
                          "  or (%1.ART_G_ID = :%2 and %1.ART_SUB_ID is null and %1.BAAS_ART_ID is null)\n"
                          "  or %1.ART_SUB_ID = :%3\n"
                          "  or (A.ART_G_ID = :%2 and (A.ART_SUB_ID is null or A.ART_SUB_ID = :%3)))")
        .arg(QLatin1String(x), QLatin1String(group), QLatin1String(subGroup));
}

// The rows that apply to an article: each scope column empty or the
// article's.
QString propArticleScope(const char *x, const char *group, const char *subGroup, const char *article)
{
    // A comparison with a null parameter is never true in SQL, so an article without a sub-group
    // gets only the rows whose ART_SUB_ID is empty. A row that names just its sub-group passes the
    // group test because its ART_G_ID is empty.
    return QStringLiteral("(%1.ART_G_ID is null or %1.ART_G_ID = :%2)\n"
                          "  and (%1.ART_SUB_ID is null or %1.ART_SUB_ID = :%3)\n"
                          "  and (%1.BAAS_ART_ID is null or %1.BAAS_ART_ID = :%4)")
        .arg(QLatin1String(x), QLatin1String(group), QLatin1String(subGroup), QLatin1String(article));
}

// A missing field, a null and a text of blanks alone all count as empty, so a caller may ask about
// a column that the set does not have.
bool propEmpty(const db::DataSet &row, const char *name)
{
    const db::Field *f = row.FindField(QLatin1String(name));
    return !f || f->IsNull() || f->AsString().trimmed().isEmpty();
}

// A field that the set lacks is skipped silently, which lets one handler serve both use rows and
// choice values. Callers pass an empty QVariant to blank a column.
void propSet(db::DataSet &dataSet, const char *name, const QVariant &value)
{
    if (db::Field *f = dataSet.FindField(QLatin1String(name))) f->setValue(value);
}

// The current value of a view's scope: the master's field while the master
// is open, else the parameter the view was last opened with.
QVariant propScopeValue(db::Query &view, const char *name)
{
    const QString field = QLatin1String(name);
    // An empty master still counts while a row is being inserted into it, so a new group or
    // article gives its own fields to the details. With no usable master field the last parameter
    // is taken, and failing that an empty value.
    if (db::DataSet *master = view.master())
        if (master->Active() && (!master->IsEmpty() || master->State() == db::DataSetState::Insert))
            if (const db::Field *f = master->FindField(field)) return f->Value();
    if (const db::Param *p = view.params().FindParam(field)) return p->Value();
    return QVariant();
}

void propSetParam(db::Query &query, const char *name, const QVariant &value)
{
    query.ParamByName(QLatin1String(name)).setValue(value);
}

// Returns -1 when the field is missing or no type is chosen yet. That number matches no case in
// ArtVarValueFieldName, so such a row has no value column.
int propType(const db::DataSet &dataSet)
{
    const db::Field *type = dataSet.FindField(QStringLiteral("ART_VAR_TYPE"));
    return !type || type->IsNull() ? -1 : type->AsInteger();
}

// Common setup of the sets that edit use rows. The caller supplies the whole select with its own
// where and order; writing, rereading and the key are the same for all of them.
void propUseEditable(db::Query &query, const char *name, const QString &sql)
{
    query.Name = QLatin1String(name);
    query.setSQL(sql);
    query.Update = db::TableUpdateSql(
        QStringLiteral("ART_VAR_USE"), propUseColumns(), { QStringLiteral("ART_VAR_USE_ID") });
    // Set after Update has been assigned as a whole, because that assignment would overwrite it.
    // It repeats the full select so that a reread row brings back the joined names of group,
    // sub-group and article, not just the table's own columns.
    query.Update.RefreshSQL
        = QString::fromLatin1(propUseSelect) + QStringLiteral("where U.ART_VAR_USE_ID = :ART_VAR_USE_ID");
    finance::KeyFromGenerator(query, QStringLiteral("ART_VAR_USE_ID"), QStringLiteral("GEN_ART_VAR_USE_ID"));
}

// The counterpart of propUseEditable for choice values, with its own table, key and generator.
void propVarEditable(db::Query &query, const char *name, const QString &sql)
{
    query.Name = QLatin1String(name);
    query.setSQL(sql);
    query.Update = db::TableUpdateSql(
        QStringLiteral("ART_VAR_VAR"), propVarColumns(), { QStringLiteral("ART_VAR_VAR_ID") });
    // As with the use rows, this must follow the assignment of Update and must select the same
    // columns as the main query.
    query.Update.RefreshSQL
        = QString::fromLatin1(propVarSelect) + QStringLiteral("where V.ART_VAR_VAR_ID = :ART_VAR_VAR_ID");
    finance::KeyFromGenerator(query, QStringLiteral("ART_VAR_VAR_ID"), QStringLiteral("GEN_ART_VAR_VAR_ID"));
}

} // namespace

// --- value types -----------------------------------------------------------------------------

QString TArticlePropsModule::ArtVarTypeText(int type)
{
    // A number outside the list is shown as itself, so 7 gives "7" and an unexpected type stays
    // visible instead of looking blank.
    switch (type) {
    case 0:
        return QStringLiteral("Tekst");
    case 1:
        return QStringLiteral("Arv");
    case 2:
        return QStringLiteral("JahEi");
    case 3:
        return QStringLiteral("Valik");
    case 4:
        return QStringLiteral("PikkTekst");
    default:
        return QString::number(type);
    }
}

// Maps a type number to the column that carries its value. A choice has two: the id is what is
// stored with the article, the text is joined in for showing. An unknown type gives an empty name,
// which callers must treat as "no value column".
QString TArticlePropsModule::ArtVarValueFieldName(int type, bool choiceId)
{
    switch (type) {
    case 0:
        return QStringLiteral("ART_VAR_VALUE_0");
    case 1:
        return QStringLiteral("ART_VAR_VALUE_1");
    case 2:
        return QStringLiteral("ART_VAR_VALUE_2");
    case 3:
        return choiceId ? QStringLiteral("ART_VAR_VAR_ID") : QStringLiteral("ART_VAR_VAR_VALUE_0");
    case 4:
        return QStringLiteral("ART_VAR_VALUE_4");
    default:
        return QString();
    }
}

// Null when the type is unknown or the values are closed, so the result has to be tested before
// use.
db::Field *TArticlePropsModule::ArtVarValueField(int type, bool choiceId)
{
    const QString name = ArtVarValueFieldName(type, choiceId);
    return name.isEmpty() || !quArtVarValues.Active() ? nullptr : quArtVarValues.FindField(name);
}

double TArticlePropsModule::RoundArtVarNumber(double value, int decimals)
{
    // The scaled value is read back at 15 digits first, so that a typed
    // 1.005 counts as the half it was meant to be and not as the binary
    // 100.49999... it becomes.
    const double scale = std::pow(10.0, decimals);
    // For 1.005 with 2 decimals the 15-digit text is "100.5", which rounds to 101 and gives 1.01;
    // rounding the raw product would give 1.00. Digits of the scaled value beyond the fifteenth
    // are dropped by this step.
    const double scaled = QString::number(value * scale, 'g', 15).toDouble();
    return RoundHalfAway(scaled) / scale;
}

// The grid shows the type's name, while an editor gets the bare number, which is what the column
// stores.
QString TArticlePropsModule::ART_VAR_TYPEGetText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    return display ? ArtVarTypeText(field.AsInteger()) : QString::number(field.AsInteger());
}

// --- describing a type, replacing a choice value ----------------------------------------------------

namespace
{
// Holds the one chooser shared by all instances of the module. As a static inside a function it is
// created on first use, so it can be set at any point of program start.
TArticlePropsModule::TValueChooser &replacingValueChooser()
{
    static TArticlePropsModule::TValueChooser chooser;
    return chooser;
}
} // namespace

// Replaces the chooser that quArtVarVarBeforeDelete calls. Until one is set, deleting a value with
// a replacement ends in an EAppError; a plain delete works without it.
void TArticlePropsModule::SetReplacingValueChooser(TValueChooser chooser)
{
    replacingValueChooser() = std::move(chooser);
}

// Finds the type in quluArtVarTyybid, opening the list if needed and leaving it on that type's
// row. Returns false without touching the outputs when the type does not exist. The list of values
// is optional; passing null avoids reading ART_VAR_VAR.
bool TArticlePropsModule::LoadArtVarValues(
    int typeId, bool &isChoice, int &type, QString &valueField, QList<TArtVarChoice> *values)
{
    if (!quluArtVarTyybid.Active()) quluArtVarTyybid.Open();
    // Skips the search when the list already stands on the type, as it does on repeated calls for
    // the same one.
    const bool onIt = !quluArtVarTyybid.IsEmpty()
        && quluArtVarTyybid.FieldByName(QStringLiteral("ART_VAR_TYYP_ID"))->AsInteger() == typeId;
    if (!onIt && !quluArtVarTyybid.Locate(QStringLiteral("ART_VAR_TYYP_ID"), typeId)) return false;
    const db::Field *kind = quluArtVarTyybid.FieldByName(QStringLiteral("ART_VAR_TYPE"));
    // A missing type counts as text here, unlike in propType, which returns -1 for it.
    type = kind->IsNull() ? 0 : kind->AsInteger();
    isChoice = type == 2 || type == 3;
    // Asks for the id column, because the choices returned below are identified by id: for type 3
    // this is ART_VAR_VAR_ID, and for type 2 it is ART_VAR_VALUE_2 with 1 or 0.
    valueField = ArtVarValueFieldName(type, true);
    if (!values) return true;
    values->clear();
    // Yes/no has no rows in the database, so its two choices are made here with the numbers that
    // ART_VAR_VALUE_2 stores.
    if (type == 2) {
        values->append({ _(QStringLiteral("Jah")), 1 });
        values->append({ _(QStringLiteral("Ei")), 0 });
    } else if (type == 3) {
        db::SqlStatement read(quluArtVarTyybid.transaction());
        // Takes part in the list's transaction if one is already running, so this read does not
        // end work the caller has in progress.
        db::TransactionScope scope(*quluArtVarTyybid.transaction(), db::TransactionScope::Join);
        // Reads every value of the type, whatever group, sub-group or base article it is meant
        // for. The id in the ordering keeps values with equal text in a fixed order.
        read.setSQL(QStringLiteral("select ART_VAR_VAR_ID, ART_VAR_VAR_VALUE_0 from ART_VAR_VAR\n"
                                   "where ART_VAR_TYYP_ID = :ART_VAR_TYYP_ID\n"
                                   "order by ART_VAR_VAR_VALUE_0, ART_VAR_VAR_ID"));
        read.ParamByName(QStringLiteral("ART_VAR_TYYP_ID")).setAsInteger(typeId);
        read.ExecQuery();
        while (!read.Eof()) {
            values->append({ read.AsString(1), read.AsInteger(0) });
            read.Next();
        }
        // The cursor is finished before the scope commits, since it reads inside that transaction.
        read.Close();
        scope.commit();
    }
    return true;
}

// Hands the replacement to a stored procedure and reports failure itself, so the caller only has
// to act on the result. True also covers the cases with nothing to do: no old id, or both ids the
// same. The new id is not checked here; it has to be a real value's id.
bool TArticlePropsModule::ReplaceArtVarValue(int oldId, int newId, db::Transaction &transaction)
{
    if (oldId == 0 || oldId == newId) return true;
    db::TransactionScope scope(transaction, db::TransactionScope::Join);
    try {
        db::SqlStatement replace(&transaction);
        replace.setSQL(QStringLiteral("EXECUTE PROCEDURE ASENDA_ART_VAR_VAR (:OLD_ID, :NEW_ID)"));
        replace.ParamByName(QStringLiteral("OLD_ID")).setAsInteger(oldId);
        replace.ParamByName(QStringLiteral("NEW_ID")).setAsInteger(newId);
        replace.ExecQuery();
        scope.commit();
        return true;
    } catch (const std::exception &e) {
        // The rollback has its own try, because a second exception would otherwise leave this
        // handler and hide the first error from the user.
        try {
            scope.rollback();
        } catch (...) {
            // The error that brought us here is the one to show.
        }
        QString message = ui::exceptionText(e).text;
        if (message.isEmpty()) message = _(QStringLiteral("Tundmatu viga"));
        ui::messageBox(ui::mtError, _(QStringLiteral("Teade")),
            _(QStringLiteral("Tekkis viga:")) + QStringLiteral("\r\n") + message);
        return false;
    }
}

// Lets the dataset's own delete continue only when the user wants no replacement. Every other way
// out throws: Abort when the user backs out or the replacement has been carried out, EAppError
// when no chooser is set.
void TArticlePropsModule::quArtVarVarBeforeDelete(db::DataSet &dataSet)
{
    // Deleting while the row is being edited or inserted only drops those changes; the stored
    // value is left alone.
    if (dataSet.Editing()) {
        dataSet.Cancel();
        throw db::Abort();
    }
    if (dataSet.IsEmpty()) throw db::Abort();
    const QString value = dataSet.FieldByName(QStringLiteral("ART_VAR_VAR_VALUE_0"))->AsString();
    const QString caption = _(QStringLiteral("Lisaomaduse valikväärtust kustutamine"));
    if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
            _(QStringLiteral("Kas soovite lisaomaduse valikväärtust '")) + value + QStringLiteral("' ")
                + _(QStringLiteral("kustutada?")),
            ui::mbYes | ui::mbNo, ui::mbNo)
        != ui::mrYes)
        throw db::Abort();
    const int answer = ui::messageBox(ui::mtConfirmation, caption,
        _(QStringLiteral("Kas soovite valida asendava väärtuse (asendab kustutatava igal pool)?")),
        ui::mbYesNoCancel, ui::mbCancel);
    if (answer == ui::mrNo) return; // the dataset's own delete
    if (answer != ui::mrYes) throw db::Abort();

    // The handler receives a plain DataSet, and the transaction belongs to the query type, hence
    // the cast. A set without one of its own falls back to the master data transaction.
    auto *values = dynamic_cast<db::Query *>(&dataSet);
    db::Transaction &transaction
        = values && values->transaction() ? *values->transaction() : dm->Main->trBaasAndmed;
    const int oldId = dataSet.FieldByName(QStringLiteral("ART_VAR_VAR_ID"))->AsInteger();
    const int typeId = dataSet.FieldByName(QStringLiteral("ART_VAR_TYYP_ID"))->AsInteger();
    const TValueChooser &choose = replacingValueChooser();
    if (!choose) throw EAppError(_(QStringLiteral("Lisaomaduse väärtuse valik ei ole saadaval")));
    QString newText;
    const int newId = choose(typeId, transaction, newText);
    // The chooser returns zero or less when nothing was picked.
    if (newId <= 0) throw db::Abort();
    if (newId == oldId) {
        ui::ShowMessage(_(QStringLiteral("Lisaomaduse valikväärtust ei saa iseendaga asendada!")));
        throw db::Abort();
    }
    // Keeps the work done so far in this transaction before the replacement starts, so that the
    // RollbackRetaining on failure takes back only the replacement. The retaining form leaves the
    // open datasets usable.
    if (transaction.Active()) transaction.CommitRetaining();
    if (ui::messageBox(ui::mtWarning, caption,
            _(QStringLiteral("Kustutame lisaomaduse valikväärtuse '")) + value + QStringLiteral("'\r\n")
                + _(QStringLiteral("ja asendame igal pool väärtusega '")) + newText + QStringLiteral("' ?")
                + QStringLiteral("\r\n\r\n") + _(QStringLiteral("NB! Kustutamine ei ole tagasi pööratav!")),
            ui::mbOKCancel, ui::mbCancel)
        != ui::mrOk)
        throw db::Abort();
    // The set is reopened after the commit because the procedure changed the rows behind the
    // dataset's back.
    if (ReplaceArtVarValue(oldId, newId, transaction)) {
        if (transaction.Active()) transaction.CommitRetaining();
        dm->ReopenQuery(dataSet);
    } else if (transaction.Active()) {
        transaction.RollbackRetaining();
    }
    // Reached after success and failure alike. The procedure has taken the place of the ordinary
    // delete, so the dataset must not delete its current row as well.
    throw db::Abort();
}

// --- origin and inherited rows -------------------------------------------------------------------

QString TArticlePropsModule::OriginText(TPropView view, const db::DataSet &row)
{
    // The most specific level is tested first, because a base article's use row also stores its
    // group and sub-group. A row of the view's own level gives an empty text: in the sub-group
    // view, a row with ART_SUB_ID shows nothing and one with only ART_G_ID shows "Grupp".
    const bool base = !propEmpty(row, "BAAS_ART_ID");
    const bool subGroup = !propEmpty(row, "ART_SUB_ID");
    const bool group = !propEmpty(row, "ART_G_ID");
    switch (view) {
    case TPropView::Group:
        if (base) return QStringLiteral("Baasartikkel");
        if (subGroup) return QStringLiteral("Allgrupp");
        return group ? QString() : QStringLiteral("Üldine");
    case TPropView::SubGroup:
        if (base) return QStringLiteral("Baasartikkel");
        if (subGroup) return QString();
        return group ? QStringLiteral("Grupp") : QStringLiteral("Üldine");
    case TPropView::BaseArticle:
        if (base) return QString();
        if (subGroup) return QStringLiteral("Alamgrupp");
        return group ? QStringLiteral("Grupp") : QStringLiteral("Üldine");
    }
    return QString();
}

// Throws when the row comes from a level above the view, and lets rows of the same or a lower
// level through. In the group view a sub-group's row may be changed, but in the sub-group view a
// row with only ART_G_ID 5 is refused with the group's message. Counting a sub-group as a group
// matters for values saved with ART_SUB_ID alone.
void TArticlePropsModule::CheckInheritedRow(TPropView view, const db::DataSet &row)
{
    const bool base = !propEmpty(row, "BAAS_ART_ID");
    const bool subGroup = !propEmpty(row, "ART_SUB_ID");
    // A sub-group's row shows its group too.
    const bool group = !propEmpty(row, "ART_G_ID") || subGroup;
    const QString general = QStringLiteral("Üldine omadus, ei saa siin muuta!");
    const QString ofGroup = QStringLiteral("Artikligrupi omadus, ei saa siin muuta!");
    switch (view) {
    case TPropView::Group:
        if (!group && !base) throw EAppError(general);
        break;
    case TPropView::SubGroup:
        if (!subGroup && !base) throw EAppError(group ? ofGroup : general);
        break;
    case TPropView::BaseArticle:
        if (!base) throw EAppError(group ? ofGroup : general);
        break;
    }
}

// --- the datasets ----------------------------------------------------------------------------

TArticlePropsModule::~TArticlePropsModule()
{
    // Details stand before their masters, so when a master closes, the handler that would close
    // its details finds them closed already.
    for (db::Query *set : { &quBaasArtVarVar, &quBaasArtVarUse, &quArtAllGVarVar, &quArtAllGVarUse,
             &quArtGVarVar, &quArtGVarUse, &quArtVarValues, &quValiArtVarVar, &quluArtVarVar,
             &quluArtVarTyybid, &quArtVarUse, &quArtVarVar, &quArtVarTyybid }) {
        // Each set has its own try, so one failure does not keep the rest open and no exception
        // leaves the destructor.
        try {
            set->Close();
        } catch (...) {
            // Closing a cursor whose attachment is gone; nothing to report.
        }
    }
}

// Needs the owner's Articles and ArticleGroups to exist, since their datasets become masters here.
// It must run once only: buildViews adds observers, and a second run would add them again.
void TArticlePropsModule::Build()
{
    buildTypes();
    buildValues();
    buildViews();
}

void TArticlePropsModule::buildTypes()
{
    quArtVarTyybid.Name = QStringLiteral("quArtVarTyybid");
    // One list feeds both the select and the update statements, so a column added here is read and
    // written together.
    const QStringList columns = QString::fromLatin1(
        "ART_VAR_TYYP_ID,ART_VAR_TYYP_NIMI,ART_VAR_TYYP_NIMI_2,ART_VAR_TYYP_NIMI_3,ART_VAR_TYPE,"
        "ART_VAR_DECIMALS,ART_VAR_TYYP_SELGITUS,ART_VAR_TYYP_YHIK,ART_VAR_TYYP_YHIK_2,ART_VAR_TYYP_YHIK_3,"
        "ART_VAR_IS_HIGHLIGHT,ART_VAR_IS_SEARCHABLE,ART_VAR_TYYP_LUBA_MITU")
                                    .split(QLatin1Char(','));
    // ART_VAR_REQUIRED is a null column added outside the list, so it is never saved with the
    // type. The id in the ordering keeps types of equal name in a fixed order.
    quArtVarTyybid.setSQL(QStringLiteral("select ") + columns.join(QStringLiteral(", "))
        + QStringLiteral(",\n  cast(null as smallint) as ART_VAR_REQUIRED\n"
                         "from ART_VAR_TYYBID\norder by ART_VAR_TYYP_NIMI, ART_VAR_TYYP_ID"));
    finance::MakeEditable(
        quArtVarTyybid, QStringLiteral("ART_VAR_TYYBID"), columns, { QStringLiteral("ART_VAR_TYYP_ID") });
    quArtVarTyybid.OnNewRecord = [this](db::DataSet &ds) { quArtVarTyybidNewRecord(ds); };
    quArtVarTyybid.AfterOpen = [this](db::DataSet &ds) { quArtVarTyybidAfterOpen(ds); };
    // The details are closed while the type row is still there, before the master goes.
    quArtVarTyybid.BeforeClose = [this](db::DataSet &) {
        if (quArtVarVar.Active()) quArtVarVar.Close();
        if (quArtVarUse.Active()) quArtVarUse.Close();
    };
    // The rules also run when the type number changes. Running them again here catches a flag
    // switched on after the type was chosen.
    quArtVarTyybid.BeforePost = [](db::DataSet &ds) { ApplyTypeRules(ds); };
    finance::KeyFromGenerator(
        quArtVarTyybid, QStringLiteral("ART_VAR_TYYP_ID"), QStringLiteral("GEN_ART_VAR_TYYBID_ID"));
    // Keeps an open lookup list in step with saved and deleted types; a closed one reads fresh
    // data when it is next opened.
    const auto reopenLookup = [this](db::DataSet &) {
        if (quluArtVarTyybid.Active()) dm->ReopenQuery(quluArtVarTyybid);
    };
    quArtVarTyybid.AfterPost = reopenLookup;
    quArtVarTyybid.AfterDelete = reopenLookup;

    // Ties a set to the current type: its ART_VAR_TYYP_ID parameter comes from the type's row, and
    // a type still being inserted is saved first so that its details have a stored row to refer
    // to.
    const auto scopeSet = [this](db::Query &query) {
        query.setMaster(&quArtVarTyybid);
        TdmLaduMainData::PostMasterFirst(query);
        query.AfterOpen = [this](db::DataSet &ds) { bindScopeFields(ds); };
    };
    propVarEditable(quArtVarVar, "quArtVarVar",
        QString::fromLatin1(propVarSelect)
            + QStringLiteral("where V.ART_VAR_TYYP_ID = :ART_VAR_TYYP_ID\norder by ")
            + QLatin1String(propVarOrder));
    scopeSet(quArtVarVar);
    // Assigned after scopeSet, since an assignment replaces the handler that was there. It
    // therefore makes the call that saves the type itself, before any question is put to the user.
    quArtVarVar.BeforeDelete = [this](db::DataSet &ds) {
        TdmLaduMainData::PostMasterBeforeDetailChange(ds);
        quArtVarVarBeforeDelete(ds);
    };
    propUseEditable(quArtVarUse, "quArtVarUse",
        QString::fromLatin1(propUseSelect)
            + QStringLiteral("where U.ART_VAR_TYYP_ID = :ART_VAR_TYYP_ID\norder by ")
            + QLatin1String(propUseOrder));
    scopeSet(quArtVarUse);
    // A property is optional until the user marks it as required.
    quArtVarUse.OnNewRecord = [](db::DataSet &ds) { propSet(ds, "ART_VAR_REQUIRED", 0); };

    quluArtVarTyybid.Name = QStringLiteral("quluArtVarTyybid");
    quluArtVarTyybid.setSQL(
        QStringLiteral("select ART_VAR_TYYP_ID, ART_VAR_TYYP_NIMI, ART_VAR_TYPE, "
                       "ART_VAR_TYYP_SELGITUS\nfrom ART_VAR_TYYBID\norder by ART_VAR_TYYP_NIMI"));
    quluArtVarTyybid.ReadOnly = true;
    quluArtVarTyybid.AfterOpen = [](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("ART_VAR_TYPE"))->OnGetText = &TArticlePropsModule::ART_VAR_TYPEGetText;
    };

    // Every value of a type without regard to scope, unlike quValiArtVarVar below, which narrows
    // the values to one article.
    quluArtVarVar.Name = QStringLiteral("quluArtVarVar");
    quluArtVarVar.setSQL(
        QStringLiteral("select ART_VAR_VAR_ID, ART_VAR_TYYP_ID, ART_VAR_VAR_VALUE_0, "
                       "ART_VAR_VAR_VALUE_0_2, ART_VAR_VAR_VALUE_0_3\nfrom ART_VAR_VAR\n"
                       "where ART_VAR_TYYP_ID = :ART_VAR_TYYP_ID\norder by ART_VAR_VAR_VALUE_0"));
    quluArtVarVar.ReadOnly = true;

    quValiArtVarVar.Name = QStringLiteral("quValiArtVarVar");
    // The join fetches the single article :ART_ID so that each scope column can be compared with
    // it; an unknown article gives no rows. An article without a base article sees only values
    // whose BAAS_ART_ID is empty, as a comparison with null is never true.
    quValiArtVarVar.setSQL(QStringLiteral(
        "select V.ART_VAR_VAR_ID, V.ART_VAR_TYYP_ID, V.ART_VAR_VAR_VALUE_0, V.ART_VAR_VAR_VALUE_0_2,\n"
        "  V.ART_VAR_VAR_VALUE_0_3, V.ART_G_ID, V.ART_SUB_ID, V.BAAS_ART_ID\n"
        "from ART_VAR_VAR V\n"
        "join ARTIKKEL A on A.ART_ID = :ART_ID\n"
        "where V.ART_VAR_TYYP_ID = :ART_VAR_TYYP_ID\n"
        "  and (V.ART_G_ID is null or V.ART_G_ID = A.ART_G_ID)\n"
        "  and (V.ART_SUB_ID is null or V.ART_SUB_ID = A.ART_SUB_ID)\n"
        "  and (V.BAAS_ART_ID is null or V.BAAS_ART_ID = A.BAAS_ART_ID)\n"
        "order by V.ART_VAR_VAR_VALUE_0"));
    quValiArtVarVar.ReadOnly = true;
    // The finder's chooser shows the values; the keys it returns stay out of
    // sight.
    quValiArtVarVar.AfterOpen = [](db::DataSet &ds) {
        db::HideFields(ds, { "ART_VAR_TYYP_ID", "ART_VAR_VAR_ID", "ART_G_ID", "ART_SUB_ID", "BAAS_ART_ID" });
        const std::pair<const char *, const char *> labels[] = { { "ART_VAR_VAR_VALUE_0", "Väärtus" },
            { "ART_VAR_VAR_VALUE_0_2", "Väärtus_Keel_2" }, { "ART_VAR_VAR_VALUE_0_3", "Väärtus_Keel_3" } };
        // The labels contain letters outside ASCII and are therefore read as UTF-8, while the
        // field names can be taken as Latin-1.
        for (const auto &[name, label] : labels)
            if (db::Field *f = ds.FindField(QLatin1String(name))) f->DisplayLabel = QString::fromUtf8(label);
    };
}

void TArticlePropsModule::quArtVarTyybidNewRecord(db::DataSet &dataSet)
{
    // No type number is preset, so propType gives -1 until the user picks one.
    propSet(dataSet, "ART_VAR_IS_SEARCHABLE", 1);
    propSet(dataSet, "ART_VAR_IS_HIGHLIGHT", 0);
    propSet(dataSet, "ART_VAR_TYYP_LUBA_MITU", 0);
}

// Only text (0) and choice (3) may have several values per article, and long text (4) is neither
// searchable nor highlighted. Changing a type from 0 to 1 turns ART_VAR_TYYP_LUBA_MITU from 1 to
// 0; changing it back does not restore the flag.
void TArticlePropsModule::ApplyTypeRules(db::DataSet &dataSet)
{
    const int type = propType(dataSet);
    if (type != 0 && type != 3) propSet(dataSet, "ART_VAR_TYYP_LUBA_MITU", 0);
    if (type == 4) {
        propSet(dataSet, "ART_VAR_IS_SEARCHABLE", 0);
        propSet(dataSet, "ART_VAR_IS_HIGHLIGHT", 0);
    }
}

void TArticlePropsModule::quArtVarTyybidAfterOpen(db::DataSet &dataSet)
{
    // The details move to whatever transaction the types were opened in, so that they see a type
    // saved there but not yet committed.
    quArtVarVar.setTransaction(quArtVarTyybid.transaction());
    quArtVarUse.setTransaction(quArtVarTyybid.transaction());

    const auto field = [&dataSet](const char *name) { return dataSet.FieldByName(QLatin1String(name)); };
    const std::pair<const char *, const char *> labels[]
        = { { "ART_VAR_TYYP_ID", "ID" }, { "ART_VAR_TYYP_NIMI", "Nimi" },
              { "ART_VAR_TYYP_NIMI_2", "Nimi_Keel_2" }, { "ART_VAR_TYYP_NIMI_3", "Nimi_Keel_3" },
              { "ART_VAR_TYPE", "Tüüp" }, { "ART_VAR_DECIMALS", "Komakohti" },
              { "ART_VAR_TYYP_SELGITUS", "Selgitus" }, { "ART_VAR_TYYP_YHIK", "Ühik" },
              { "ART_VAR_TYYP_YHIK_2", "Ühik_Keel_2" }, { "ART_VAR_TYYP_YHIK_3", "Ühik_Keel_3" },
              { "ART_VAR_IS_HIGHLIGHT", "Esiletõstetud" }, { "ART_VAR_IS_SEARCHABLE", "Otsitav" },
              { "ART_VAR_TYYP_LUBA_MITU", "LubaMitu" }, { "ART_VAR_REQUIRED", "Kohustuslik" } };
    for (const auto &[name, label] : labels)
        field(name)->DisplayLabel = QString::fromUtf8(label);
    db::Field *name = field("ART_VAR_TYYP_NIMI");
    name->Required = true;
    name->OnSetText = &TdmLaduMainData::OnAsjaNimiSetText;
    db::Field *type = field("ART_VAR_TYPE");
    type->OnGetText = &TArticlePropsModule::ART_VAR_TYPEGetText;
    // The rules set other fields but never the type itself, so this handler does not trigger
    // itself.
    type->OnChange = [](db::Field &f) { ApplyTypeRules(*f.dataSet()); };
    // Searching and highlighting are the web shop's.
    const bool webShop = dm->Main->WebShopEnabled;
    field("ART_VAR_IS_SEARCHABLE")->Visible = webShop;
    field("ART_VAR_IS_HIGHLIGHT")->Visible = webShop;
    // In this set the column is the null placeholder of the select, so there is nothing to show.
    field("ART_VAR_REQUIRED")->Visible = false;
    for (const char *flag :
        { "ART_VAR_IS_HIGHLIGHT", "ART_VAR_IS_SEARCHABLE", "ART_VAR_TYYP_LUBA_MITU", "ART_VAR_REQUIRED" })
        TFieldHandlers::BindJahEiField(dataSet, QLatin1String(flag), true);
}

// Serves use rows and choice values of the type editor and of all three views. The columns differ
// between them (only use rows have ART_VAR_REQUIRED, only values have ART_VAR_VAR_VALUE_0), so
// fields are looked up with FindField and skipped when absent.
void TArticlePropsModule::bindScopeFields(db::DataSet &dataSet)
{
    const auto inputCheck = [this](db::Field &f, const QString &text) { dm->OnSetInputTextCheck(f, text); };
    for (const char *name : { "ART_G_ID", "ART_G_NIMI", "ART_SUB_ID", "ART_SUB_NIMI", "BAAS_ART_ID",
             "BAAS_ART_NIMI", "ART_VAR_TYYP_NIMI" })
        if (db::Field *f = dataSet.FindField(QLatin1String(name))) f->OnSetText = inputCheck;
    if (db::Field *group = dataSet.FindField(QStringLiteral("ART_G_ID"))) {
        group->DisplayLabel = QStringLiteral("ArtGr");
        // A sub-group belongs to one group, so a new group empties it. Code that fills in both
        // must therefore set the group first.
        group->OnChange = [](db::Field &f) {
            propSet(*f.dataSet(), "ART_SUB_ID", QVariant());
            propSet(*f.dataSet(), "ART_SUB_NIMI", QVariant());
        };
    }
    if (db::Field *f = dataSet.FindField(QStringLiteral("ART_SUB_ID")))
        f->DisplayLabel = QStringLiteral("AlamGr");
    if (db::Field *f = dataSet.FindField(QStringLiteral("BAAS_ART_ID")))
        f->DisplayLabel = QStringLiteral("BaasArtID");
    if (db::Field *value = dataSet.FindField(QStringLiteral("ART_VAR_VAR_VALUE_0"))) {
        value->DisplayLabel = QStringLiteral("Väärtus");
        value->Required = true;
        value->OnSetText = &TdmLaduMainData::OnAsjaNimiSetText;
    }
    if (db::Field *f = dataSet.FindField(QStringLiteral("ART_VAR_REQUIRED")))
        f->DisplayLabel = QStringLiteral("Kohustuslik");
    TFieldHandlers::BindJahEiField(dataSet, QStringLiteral("ART_VAR_REQUIRED"), true);
    if (db::Field *f = dataSet.FindField(QStringLiteral("YLDINE")))
        f->DisplayLabel = QStringLiteral("Päritolu");
}

// --- values of an article --------------------------------------------------------------------------

void TArticlePropsModule::buildValues()
{
    // The left joins keep a value visible even when its type or choice row is not found.
    // ART_VAR_VALUE_IO has no column behind it; its handlers pass reading and typing on to the
    // column that fits the type.
    const QString select = QStringLiteral(
        "select V.ART_VAR_VALUE_ID, V.ART_ID, V.ART_VAR_TYYP_ID, V.ART_VAR_VALUE_TYPE, V.ART_VAR_VALUE_0,\n"
        "  V.ART_VAR_VALUE_0_2, V.ART_VAR_VALUE_0_3, V.ART_VAR_VALUE_1, V.ART_VAR_VALUE_2, "
        "V.ART_VAR_VAR_ID,\n"
        "  V.ART_VAR_VALUE_4, T.ART_VAR_TYYP_NIMI, T.ART_VAR_TYPE, T.ART_VAR_DECIMALS, T.ART_VAR_TYYP_YHIK,\n"
        "  VV.ART_VAR_VAR_VALUE_0, cast(null as varchar(50)) as ART_VAR_VALUE_IO\n"
        "from ART_VAR_VALUES V\n"
        "left join ART_VAR_TYYBID T on T.ART_VAR_TYYP_ID = V.ART_VAR_TYYP_ID\n"
        "left join ART_VAR_VAR VV on VV.ART_VAR_VAR_ID = V.ART_VAR_VAR_ID\n");
    quArtVarValues.Name = QStringLiteral("quArtVarValues");
    // The base article's rows, then the article's own.
    quArtVarValues.setSQL(select
        + QStringLiteral("where V.ART_ID = :BAAS_ART_ID or V.ART_ID = :ART_ID\n"
                         "order by T.ART_VAR_TYYP_NIMI, V.ART_VAR_VALUE_ID"));
    // The kind of the value is written from the type's.
    const QString values
        = QStringLiteral("ART_VAR_VALUE_0 = :ART_VAR_VALUE_0, ART_VAR_VALUE_0_2 = :ART_VAR_VALUE_0_2,\n"
                         "  ART_VAR_VALUE_0_3 = :ART_VAR_VALUE_0_3, ART_VAR_VALUE_1 = :ART_VAR_VALUE_1,\n"
                         "  ART_VAR_VALUE_2 = :ART_VAR_VALUE_2, ART_VAR_VAR_ID = :ART_VAR_VAR_ID,\n"
                         "  ART_VAR_VALUE_4 = :ART_VAR_VALUE_4");
    quArtVarValues.Update.InsertSQL = QStringLiteral(
        "insert into ART_VAR_VALUES (ART_VAR_VALUE_ID, ART_ID, ART_VAR_TYYP_ID, ART_VAR_VALUE_TYPE,\n"
        "  ART_VAR_VALUE_0, ART_VAR_VALUE_0_2, ART_VAR_VALUE_0_3, ART_VAR_VALUE_1, ART_VAR_VALUE_2,\n"
        "  ART_VAR_VAR_ID, ART_VAR_VALUE_4)\n"
        "values (:ART_VAR_VALUE_ID, :ART_ID, :ART_VAR_TYYP_ID, :ART_VAR_TYPE, :ART_VAR_VALUE_0,\n"
        "  :ART_VAR_VALUE_0_2, :ART_VAR_VALUE_0_3, :ART_VAR_VALUE_1, :ART_VAR_VALUE_2, :ART_VAR_VAR_ID,\n"
        "  :ART_VAR_VALUE_4)");
    // The OLD_ parameter carries the key as it was before the edit, so the stored row is found
    // whatever the record holds now.
    quArtVarValues.Update.ModifySQL
        = QStringLiteral("update ART_VAR_VALUES set ART_ID = :ART_ID, ART_VAR_TYYP_ID = :ART_VAR_TYYP_ID,\n"
                         "  ART_VAR_VALUE_TYPE = :ART_VAR_TYPE, ")
        + values + QStringLiteral("\nwhere ART_VAR_VALUE_ID = :OLD_ART_VAR_VALUE_ID");
    quArtVarValues.Update.DeleteSQL
        = QStringLiteral("delete from ART_VAR_VALUES where ART_VAR_VALUE_ID = :OLD_ART_VAR_VALUE_ID");
    quArtVarValues.Update.RefreshSQL
        = select + QStringLiteral("where V.ART_VAR_VALUE_ID = :ART_VAR_VALUE_ID");
    quArtVarValues.setMaster(&dm->Articles->quArtiklid);
    quArtVarValues.AfterOpen = [this](db::DataSet &ds) { quArtVarValuesAfterOpen(ds); };
    quArtVarValues.BeforeInsert = &TdmLaduMainData::PostMasterBeforeDetailChange;
    // The article is saved first so that CheckBaseArticleValue compares the row with the article's
    // code as it stands after saving.
    const auto guarded = [this](db::DataSet &ds) {
        TdmLaduMainData::PostMasterBeforeDetailChange(ds);
        CheckBaseArticleValue(ds);
    };
    quArtVarValues.BeforeEdit = guarded;
    quArtVarValues.BeforeDelete = guarded;
    quArtVarValues.BeforePost = [this](db::DataSet &ds) { quArtVarValuesBeforePost(ds); };
    finance::KeyFromGenerator(
        quArtVarValues, QStringLiteral("ART_VAR_VALUE_ID"), QStringLiteral("GEN_ART_VAR_VALUES_ID"));
    // The flag is raised only when the web shop is off; with it on, saving a value leaves
    // ArtVarValuesChanged as it was.
    quArtVarValues.AfterPost = [this](db::DataSet &) {
        if (!dm->Main->WebShopEnabled) ArtVarValuesChanged = true;
    };
    dm->Articles->RegisterArticleDetail(quArtVarValues);
}

void TArticlePropsModule::quArtVarValuesAfterOpen(db::DataSet &dataSet)
{
    const auto field = [&dataSet](const char *name) { return dataSet.FieldByName(QLatin1String(name)); };
    const auto inputCheck = [this](db::Field &f, const QString &text) { dm->OnSetInputTextCheck(f, text); };
    // A value of any kind is shown and typed in ART_VAR_VALUE_IO; the stored
    // columns behind it are not the user's.
    for (const char *name : { "ART_VAR_VALUE_ID", "ART_ID", "ART_VAR_VALUE_TYPE", "ART_VAR_DECIMALS",
             "ART_VAR_TYYP_ID", "ART_VAR_VALUE_0", "ART_VAR_VALUE_0_2", "ART_VAR_VALUE_0_3",
             "ART_VAR_VALUE_1", "ART_VAR_VALUE_2", "ART_VAR_VALUE_4", "ART_VAR_VAR_ID" })
        field(name)->Visible = false;

    db::Field *type = field("ART_VAR_TYYP_ID");
    type->Required = true;
    type->OnSetText = inputCheck;
    // A choice value belongs to one type, so neither its id nor its text may survive a change of
    // type.
    type->OnChange = [](db::Field &f) {
        propSet(*f.dataSet(), "ART_VAR_VAR_ID", QVariant());
        propSet(*f.dataSet(), "ART_VAR_VAR_VALUE_0", QVariant());
    };
    db::Field *typeName = field("ART_VAR_TYYP_NIMI");
    typeName->DisplayLabel = QStringLiteral("Omadus");
    typeName->OnSetText = inputCheck;
    db::Field *kind = field("ART_VAR_TYPE");
    kind->DisplayLabel = QStringLiteral("Tüüp");
    kind->OnGetText = &TArticlePropsModule::ART_VAR_TYPEGetText;
    // Changing the kind clears every value, so code that fills a row has to set the type before
    // the value.
    kind->OnChange = &TArticlePropsModule::quArtVarValuesART_VAR_TYPEChange;
    field("ART_VAR_TYYP_YHIK")->DisplayLabel = QStringLiteral("Ühik");

    db::Field *io = field("ART_VAR_VALUE_IO");
    io->DisplayLabel = QStringLiteral("Väärtus");
    io->OnGetText = [this](const db::Field &f, bool display) {
        return quArtVarValuesART_VAR_VALUE_IOGetText(f, display);
    };
    io->OnSetText
        = [this](db::Field &f, const QString &text) { quArtVarValuesART_VAR_VALUE_IOSetText(f, text); };

    db::Field *choice = field("ART_VAR_VAR_VALUE_0");
    choice->DisplayLabel = QStringLiteral("ValikVäärtus");
    choice->OnSetText = inputCheck;
    // Carries a picked choice over to the visible value field. For other types the choice text has
    // no part in the value and is ignored.
    choice->OnChange = [](db::Field &f) {
        if (propType(*f.dataSet()) == 3) propSet(*f.dataSet(), "ART_VAR_VALUE_IO", f.Value());
    };
    for (const char *name : { "ART_VAR_VALUE_0_2", "ART_VAR_VALUE_0_3" })
        field(name)->OnSetText = [](db::Field &f, const QString &text) {
            // Only a text has its other languages.
            if (propType(*f.dataSet()) != 0) return;
            if (text.isEmpty())
                f.Clear();
            else
                f.setAsString(text);
        };
    db::Field *number = field("ART_VAR_VALUE_1");
    number->OnSetText = &TArticlePropsModule::quArtVarValuesART_VAR_VALUE_1SetText;
    number->OnGetText = &TArticlePropsModule::quArtVarValuesART_VAR_VALUE_1GetText;
    TFieldHandlers::BindJahEiField(dataSet, QStringLiteral("ART_VAR_VALUE_2"), true);
    // The long text is returned in full, whether for showing or for editing.
    field("ART_VAR_VALUE_4")->OnGetText = [](const db::Field &f, bool) { return f.AsString(); };
}

// The set mixes the article's rows with those of its base article, and only the former may be
// changed here. For article B2 based on B1, a row whose ART_ID is B1 is refused. When no article
// row is current, the code the values were opened with is used instead.
void TArticlePropsModule::CheckBaseArticleValue(const db::DataSet &dataSet)
{
    if (dataSet.IsEmpty()) return;
    const db::Query &articles = dm->Articles->quArtiklid;
    QString own;
    if (articles.Active() && !articles.IsEmpty())
        own = articles.FieldByName(QStringLiteral("ART_ID"))->AsString();
    else if (const db::Param *p = quArtVarValues.params().FindParam(QStringLiteral("ART_ID")))
        own = p->AsString();
    if (dataSet.FieldByName(QStringLiteral("ART_ID"))->AsString() != own)
        throw EAppError(QStringLiteral("Baasartikli omadus: ei saa siin muuta"));
}

void TArticlePropsModule::quArtVarValuesBeforePost(db::DataSet &dataSet)
{
    // For a choice this checks the text, not the id. A row without a known type has no value
    // column and is refused in the same way as a blank value.
    const QString name = ArtVarValueFieldName(propType(dataSet), false);
    if (name.isEmpty() || propEmpty(dataSet, name.toLatin1().constData()))
        throw EAppError(QStringLiteral("Lisaomaduse väärtus määramata"));
}

// Empties the columns of all kinds, so that a number typed earlier does not stay behind in a row
// that has become a text.
void TArticlePropsModule::quArtVarValuesART_VAR_TYPEChange(db::Field &field)
{
    db::DataSet &dataSet = *field.dataSet();
    for (const char *name : { "ART_VAR_VALUE_0", "ART_VAR_VALUE_1", "ART_VAR_VALUE_2", "ART_VAR_VALUE_4",
             "ART_VAR_VAR_ID", "ART_VAR_VAR_VALUE_0", "ART_VAR_VALUE_IO" })
        propSet(dataSet, name, QVariant());
    // A new yes/no value starts as yes.
    if (dataSet.State() == db::DataSetState::Insert && propType(dataSet) == 2)
        propSet(dataSet, "ART_VAR_VALUE_2", 1);
}

QString TArticlePropsModule::quArtVarValuesART_VAR_VALUE_IOGetText(const db::Field &field, bool display)
{
    const QString name = ArtVarValueFieldName(propType(*field.dataSet()), false);
    if (name.isEmpty()) return QString();
    const db::Field *value = field.dataSet()->FindField(name);
    if (!value || value->IsNull()) return QString();
    // Asks the real field for its text, so its own formatting applies: a number gets the type's
    // decimals and a yes/no value its wording.
    return value->Text(display);
}

// Passes the typed text to the column of the current type. ART_VAR_VALUE_IO itself keeps nothing,
// and while no type is chosen the input is dropped.
void TArticlePropsModule::quArtVarValuesART_VAR_VALUE_IOSetText(db::Field &field, const QString &text)
{
    db::DataSet &dataSet = *field.dataSet();
    const int type = propType(dataSet);
    const QString name = ArtVarValueFieldName(type, false);
    db::Field *value = name.isEmpty() ? nullptr : dataSet.FindField(name);
    if (!value) return;
    if (text.trimmed().isEmpty()) {
        value->Clear();
        // A choice's text goes with its row.
        if (type == 3) propSet(dataSet, "ART_VAR_VAR_ID", QVariant());
        return;
    }
    // setText, unlike a direct assignment, runs the target field's own input handler, so numbers
    // are normalised and rounded and a choice's text is checked.
    value->setText(text);
}

// Rounds to the type's decimals before storing, so the database never holds more digits than the
// type allows: with 2 decimals, 3.14159 is stored as 3.14. Blank input clears the value instead of
// storing zero.
void TArticlePropsModule::quArtVarValuesART_VAR_VALUE_1SetText(db::Field &field, const QString &text)
{
    const QString normalised = TdmLaduMainData::NormalizeDecimalText(text);
    if (normalised.trimmed().isEmpty()) {
        field.Clear();
        return;
    }
    const db::Field *decimals = field.dataSet()->FindField(QStringLiteral("ART_VAR_DECIMALS"));
    field.setAsFloat(RoundArtVarNumber(StrToFloatChecked(normalised), decimals ? decimals->AsInteger() : 0));
}

QString TArticlePropsModule::quArtVarValuesART_VAR_VALUE_1GetText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    // An editor gets the number through an empty format, without the digit grouping meant for
    // showing.
    if (!display) return db::formatFloat(QString(), field.AsFloat());
    const db::Field *decimals = field.dataSet()->FindField(QStringLiteral("ART_VAR_DECIMALS"));
    // At most four decimals are shown, although the value is stored with as many as the type asks
    // for: a type with 6 decimals keeps six and shows four.
    const int shown = std::clamp(decimals ? decimals->AsInteger() : 0, 0, 4);
    QString format = QStringLiteral("#,##0");
    // With 2 decimals the format becomes "#,##0.00"; with none the point is left off as well.
    if (shown >= 1) format += QLatin1Char('.') + QString(shown, QLatin1Char('0'));
    return db::formatFloat(format, field.AsFloat());
}

// --- group, sub-group and base-article views ---------------------------------------------------------

void TArticlePropsModule::buildViews()
{
    const QString useSelect = QString::fromLatin1(propUseSelect);
    const QString varSelect = QString::fromLatin1(propVarSelect);
    // Sorting by type first keeps the rows of one property together, from the general one to the
    // narrower ones.
    const QString useOrder
        = QStringLiteral("order by T.ART_VAR_TYYP_NIMI, U.ART_VAR_TYYP_ID, ") + QLatin1String(propUseOrder);
    const QString varOrder = QStringLiteral("order by ") + QLatin1String(propVarOrder);
    // The type comes from the current use row, the master of the values, so moving to another
    // property shows that property's choices.
    const QString ofType = QStringLiteral("where V.ART_VAR_TYYP_ID = :ART_VAR_TYYP_ID\n  and ");

    propUseEditable(quArtGVarUse, "quArtGVarUse",
        useSelect + QStringLiteral("where ") + propGroupScope("U", "ART_G_ID") + QLatin1Char('\n')
            + useOrder);
    // The P_ prefix keeps the parameter from sharing a name with a field of the use row. That
    // row's own ART_G_ID is empty for a general property, while the query needs the group being
    // viewed.
    propVarEditable(quArtGVarVar, "quArtGVarVar",
        varSelect + ofType + propGroupScope("V", "P_ART_G_ID") + QLatin1Char('\n') + varOrder);
    propUseEditable(quArtAllGVarUse, "quArtAllGVarUse",
        useSelect + QStringLiteral("where ") + propSubGroupScope("U", "ART_G_ID", "ART_SUB_ID")
            + QLatin1Char('\n') + useOrder);
    propVarEditable(quArtAllGVarVar, "quArtAllGVarVar",
        varSelect + ofType + propSubGroupScope("V", "P_ART_G_ID", "P_ART_SUB_ID") + QLatin1Char('\n')
            + varOrder);
    propUseEditable(quBaasArtVarUse, "quBaasArtVarUse",
        useSelect + QStringLiteral("where ") + propArticleScope("U", "ART_G_ID", "ART_SUB_ID", "ART_ID")
            + QLatin1Char('\n') + useOrder);
    propVarEditable(quBaasArtVarVar, "quBaasArtVarVar",
        varSelect + ofType + propArticleScope("V", "P_ART_G_ID", "P_ART_SUB_ID", "P_ART_ID")
            + QLatin1Char('\n') + varOrder);

    // What every view's sets share: the origin text, the guard on inherited
    // rows, the master posted first, the values closing with their use set.
    const auto view = [this](db::Query &uses, db::Query &values, TPropView kind) {
        for (db::Query *set : { &uses, &values }) {
            set->AfterOpen = [this, kind](db::DataSet &ds) {
                bindScopeFields(ds);
                ds.FieldByName(QStringLiteral("YLDINE"))->OnGetText
                    = [kind](const db::Field &f, bool) { return OriginText(kind, *f.dataSet()); };
            };
            set->BeforeInsert = &TdmLaduMainData::PostMasterBeforeDetailChange;
            // The inherited-row check comes first, so a refused change does not save the master as
            // a side effect.
            const auto guarded = [kind](db::DataSet &ds) {
                CheckInheritedRow(kind, ds);
                TdmLaduMainData::PostMasterBeforeDetailChange(ds);
            };
            set->BeforeEdit = guarded;
            set->BeforeDelete = guarded;
        }
        values.setMaster(&uses);
        // Without this the values would stay open with no use row to follow.
        uses.AfterClose = [&values](db::DataSet &) {
            if (values.Active()) values.Close();
        };
    };
    view(quArtGVarUse, quArtGVarVar, TPropView::Group);
    view(quArtAllGVarUse, quArtAllGVarVar, TPropView::SubGroup);
    view(quBaasArtVarUse, quBaasArtVarVar, TPropView::BaseArticle);

    // Group view.
    db::Query &groups = dm->ArticleGroups->quArtGrupp;
    quArtGVarUse.setMaster(&groups);
    // An observer is used because the group set's own handlers belong to the groups module, and
    // assigning one here would replace it.
    groups.addObserver([this](db::DataEvent e, int) {
        if (e == db::DataEvent::Closed && quArtGVarUse.Active()) quArtGVarUse.Close();
    });
    // Done at every opening, since the group set may have been moved to another transaction since
    // the last one.
    quArtGVarUse.BeforeOpen
        = [this, &groups](db::DataSet &) { quArtGVarUse.setTransaction(groups.transaction()); };
    quArtGVarUse.OnNewRecord = [this](db::DataSet &ds) {
        propSet(ds, "ART_VAR_REQUIRED", 0);
        propSet(ds, "ART_G_ID", propScopeValue(quArtGVarUse, "ART_G_ID"));
    };
    quArtGVarVar.BeforeOpen = [this](db::DataSet &) {
        quArtGVarVar.setTransaction(quArtGVarUse.transaction());
        // The group is taken from the view's scope, not from the current use row: while group 5 is
        // shown and the cursor is on a general property, the parameter is still 5.
        propSetParam(quArtGVarVar, "P_ART_G_ID", propScopeValue(quArtGVarUse, "ART_G_ID"));
    };
    quArtGVarVar.OnNewRecord
        = [this](db::DataSet &ds) { propSet(ds, "ART_G_ID", propScopeValue(quArtGVarUse, "ART_G_ID")); };

    // Sub-group view.
    db::Query &subGroups = dm->ArticleGroups->quArtAllGrupp;
    quArtAllGVarUse.setMaster(&subGroups);
    subGroups.addObserver([this](db::DataEvent e, int) {
        if (e == db::DataEvent::Closed && quArtAllGVarUse.Active()) quArtAllGVarUse.Close();
    });
    quArtAllGVarUse.BeforeOpen
        = [this, &subGroups](db::DataSet &) { quArtAllGVarUse.setTransaction(subGroups.transaction()); };
    quArtAllGVarUse.OnNewRecord = [this](db::DataSet &ds) {
        propSet(ds, "ART_VAR_REQUIRED", 0);
        // The group has to come before the sub-group, because the change handler of ART_G_ID
        // empties ART_SUB_ID.
        propSet(ds, "ART_G_ID", propScopeValue(quArtAllGVarUse, "ART_G_ID"));
        propSet(ds, "ART_SUB_ID", propScopeValue(quArtAllGVarUse, "ART_SUB_ID"));
    };
    quArtAllGVarVar.BeforeOpen = [this](db::DataSet &) {
        quArtAllGVarVar.setTransaction(quArtAllGVarUse.transaction());
        // As in the group view, both parameters describe the sub-group being viewed and stay the
        // same while the cursor moves over inherited use rows.
        propSetParam(quArtAllGVarVar, "P_ART_G_ID", propScopeValue(quArtAllGVarUse, "ART_G_ID"));
        propSetParam(quArtAllGVarVar, "P_ART_SUB_ID", propScopeValue(quArtAllGVarUse, "ART_SUB_ID"));
    };
    // A sub-group's value: the sub-group alone, its group stays empty.
    quArtAllGVarVar.OnNewRecord = [this](db::DataSet &ds) {
        propSet(ds, "ART_SUB_ID", propScopeValue(quArtAllGVarUse, "ART_SUB_ID"));
    };

    // Base-article view.
    db::Query &articles = dm->Articles->quArtiklid;
    quBaasArtVarUse.setMaster(&articles);
    dm->Articles->RegisterArticleDetail(quBaasArtVarUse, false);
    quBaasArtVarUse.BeforeOpen
        = [this, &articles](db::DataSet &) { quBaasArtVarUse.setTransaction(articles.transaction()); };
    // A use row of a base article stores all three levels, again with the group set before the
    // sub-group. BAAS_ART_ID receives the current article's own code, as the article itself is the
    // base here.
    quBaasArtVarUse.OnNewRecord = [this](db::DataSet &ds) {
        propSet(ds, "ART_VAR_REQUIRED", 0);
        propSet(ds, "ART_G_ID", propScopeValue(quBaasArtVarUse, "ART_G_ID"));
        propSet(ds, "ART_SUB_ID", propScopeValue(quBaasArtVarUse, "ART_SUB_ID"));
        propSet(ds, "BAAS_ART_ID", propScopeValue(quBaasArtVarUse, "ART_ID"));
    };
    // Runs before each opening, so the values are always read for the article and the transaction
    // that the use rows have at that moment.
    quBaasArtVarVar.BeforeOpen = [this](db::DataSet &) {
        quBaasArtVarVar.setTransaction(quBaasArtVarUse.transaction());
        propSetParam(quBaasArtVarVar, "P_ART_G_ID", propScopeValue(quBaasArtVarUse, "ART_G_ID"));
        propSetParam(quBaasArtVarVar, "P_ART_SUB_ID", propScopeValue(quBaasArtVarUse, "ART_SUB_ID"));
        propSetParam(quBaasArtVarVar, "P_ART_ID", propScopeValue(quBaasArtVarUse, "ART_ID"));
    };
    // A value row names only the base article. Its empty group and sub-group pass the scope
    // condition, so the new value still shows up in this view when it is read again.
    quBaasArtVarVar.OnNewRecord
        = [this](db::DataSet &ds) { propSet(ds, "BAAS_ART_ID", propScopeValue(quBaasArtVarUse, "ART_ID")); };
}
