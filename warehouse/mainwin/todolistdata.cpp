#include "warehouse/mainwin/todolistdata.h"

#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"

#include <QPointer>

namespace
{

const QString todoTable = QStringLiteral("PART_TODO");
const QString defaultOrder = QStringLiteral("KUUPAEV");

// The names read from their registers with the row; never written.
const QStringList todoNameFields = { QStringLiteral("PART_NIMI"), QStringLiteral("ISIK_NIMI"),
    QStringLiteral("AGENT_NIMI"), QStringLiteral("PROJEKT_NIMI"), QStringLiteral("LEPING_NIMI"),
    QStringLiteral("KOOSTAJA_AGENT_NIMI") };

// Stands in for the dataset's fields while the query is closed, so that the first select can
// already be sorted by a saved column. A column left out here would fall back to KUUPAEV in that
// select.
const QStringList todoTableColumns = { QStringLiteral("TODO_ID"), QStringLiteral("KUUPAEV"),
    QStringLiteral("TEEMA"), QStringLiteral("TEHTUD"), QStringLiteral("PART_ID"), QStringLiteral("ISIK_ID"),
    QStringLiteral("AGENT_ID"), QStringLiteral("PROJEKT_ID"), QStringLiteral("LEPING_ID"),
    QStringLiteral("KOOSTAJA_AGENT_ID"), QStringLiteral("KOMMENT"), QStringLiteral("MADE"),
    QStringLiteral("MADE_BY"), QStringLiteral("PARITOLU"), QStringLiteral("PART_NIMI"),
    QStringLiteral("ISIK_NIMI"), QStringLiteral("AGENT_NIMI"), QStringLiteral("PROJEKT_NIMI"),
    QStringLiteral("LEPING_NIMI"), QStringLiteral("KOOSTAJA_AGENT_NIMI") };

// Owned by the master data module, so that it goes with the company.
QPointer<TfdmTodoListLadu> &todoModuleSlot()
{
    // Becomes null when the module is destroyed, whoever does it, so the next CreateTodoListModule
    // makes a new one instead of returning a dead pointer.
    static QPointer<TfdmTodoListLadu> module;
    return module;
}

// Compares by name, so the order of the parameters does not matter. The count is compared first,
// as the loop alone would not notice a parameter that only the query has.
bool sameParams(const db::Params &current, const QList<TFilterParam> &wanted)
{
    if (current.Count() != wanted.size()) return false;
    for (const TFilterParam &param : wanted) {
        const db::Param *have = current.FindParam(param.name);
        if (!have || have->Value() != param.value) return false;
    }
    return true;
}

} // namespace

QString TodoListSelect(const TTodoFilter &filter, const QStringList &columns, QList<TFilterParam> &params)
{
    // The list must hold this select's parameters and no others, since SetSelect looks each of
    // them up in the query by name.
    params.clear();
    QStringList conditions;
    const QString partner = filter.Partner.trimmed();
    if (!partner.isEmpty())
        conditions << FilterTextToParamSQL(
            partner, QStringLiteral("PART_ID"), false, fvkInteger, false, QStringLiteral("PART"), params);
    const QString agent = filter.Agent.trimmed();
    if (!agent.isEmpty())
        conditions << QLatin1Char('(')
                + FilterTextToParamSQL(agent, QStringLiteral("AGENT_ID"), false, fvkInteger, false,
                    QStringLiteral("AGENT"), params)
                + QLatin1Char(')');
    if (!filter.Date.trimmed().isEmpty())
        conditions << QLatin1Char('(')
                + FilterTextToParamSQL(filter.Date, QStringLiteral("KUUPAEV"), true, fvkDate, false,
                    QStringLiteral("KP"), params)
                + QLatin1Char(')');
    // Undone alone gives TEHTUD=0 and Done alone TEHTUD=1. When the two are equal, the state does
    // not limit the rows.
    if (filter.Undone != filter.Done)
        conditions << (filter.Done ? QStringLiteral("TEHTUD=1") : QStringLiteral("TEHTUD=0"));

    // With only Done ticked and "teema" as the order, the result is: select * from PART_TODO WHERE
    // TEHTUD=1 ORDER BY PART_TODO.TEEMA.
    QString sql = QStringLiteral("select * from PART_TODO");
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Only a column of the table's own goes into the order, whatever a saved
    // setting says.
    QString order = defaultOrder;
    // The match takes the spelling from columns, not from the filter, so the setting's own text
    // does not reach the SQL. A blank or unknown name matches nothing and leaves KUUPAEV.
    for (const QString &column : columns)
        if (column.compare(filter.OrderBy.trimmed(), Qt::CaseInsensitive) == 0) {
            order = column;
            break;
        }
    return sql + QStringLiteral(" ORDER BY ") + todoTable + QLatin1Char('.') + order;
}

// The transaction is declared before the query in the class, so it is ready when the query takes
// its address and is destroyed after it.
TfdmTodoListLadu::TfdmTodoListLadu(TdmLaduMainData &masterData, QObject *owner)
    : QObject(owner)
    , md(masterData)
    , trTodo(&masterData.Main->dbFirma)
    , quTodo(&masterData.Main->dbFirma, &trTodo)
{
    setObjectName(QStringLiteral("fdmTodoListLadu"));
    trTodo.Params = db::ReadCommittedNoWait();
    quTodo.Name = QStringLiteral("quTodo");
    // An empty filter binds nothing, so the list stays empty and is dropped. The select set here
    // lets the query be opened before the list window has set one of its own.
    QList<TFilterParam> none;
    quTodo.setSQL(TodoListSelect(TTodoFilter(), todoTableColumns, none));

    // Runs at every opening, because SetSelect closes and reopens the query with another text and
    // the settings below are made on the fields of the open dataset.
    quTodo.AfterOpen = [this](db::DataSet &ds) {
        // These columns are read and shown but kept out of the statements that write the row.
        QStringList notStored = todoNameFields;
        notStored << QStringLiteral("MADE") << QStringLiteral("MADE_BY");
        db::SetTableUpdateSql(quTodo, todoTable, { QStringLiteral("TODO_ID") }, notStored);
        // Finds the row by its key alone, without the filter's conditions, so a task that an edit
        // has moved out of the filter can still be read back.
        quTodo.Update.RefreshSQL = QStringLiteral("select * from PART_TODO where TODO_ID = :TODO_ID");
        db::SetDisplayLabels(ds,
            { { "TODO_ID", QStringLiteral("ID") }, { "KUUPAEV", QStringLiteral("Kuupäev") },
                { "TEEMA", QStringLiteral("Teema") }, { "TEHTUD", QStringLiteral("Tehtud") },
                { "PART_NIMI", QStringLiteral("Partner") }, { "ISIK_NIMI", QStringLiteral("Kontaktisik") },
                { "AGENT_NIMI", QStringLiteral("Kliendihaldur") },
                { "PROJEKT_NIMI", QStringLiteral("Projekt") }, { "LEPING_NIMI", QStringLiteral("Leping") },
                { "KOOSTAJA_AGENT_NIMI", QStringLiteral("Koostaja") },
                { "KOMMENT", QStringLiteral("Komment") }, { "MADE", QStringLiteral("Salvestatud") },
                { "MADE_BY", QStringLiteral("Kasutaja") } });
        db::HideFields(ds,
            { "PART_ID", "ISIK_ID", "AGENT_ID", "PROJEKT_ID", "LEPING_ID", "KOOSTAJA_AGENT_ID", "PARITOLU" });
        db::RequireFields(ds, { "KUUPAEV" });
        attachFieldHandlers();
    };
    quTodo.OnNewRecord = [this](db::DataSet &ds) {
        // A new task is undone. The value has to be set, as a null would meet neither TEHTUD=0 nor
        // TEHTUD=1 in the filter.
        ds.FieldByName(QStringLiteral("TEHTUD"))->setAsInteger(0);
        const TPartnersModule &partners = *md.Partners;
        // The current user's agent becomes both the task's account manager and its author, id and
        // name together. Without such an agent all four fields stay empty.
        if (partners.CurrentAgentId > 0)
            for (const char *prefix : { "AGENT", "KOOSTAJA_AGENT" }) {
                const QString name = QLatin1String(prefix);
                ds.FieldByName(name + QStringLiteral("_ID"))->setAsInteger(partners.CurrentAgentId);
                ds.FieldByName(name + QStringLiteral("_NIMI"))->setAsString(partners.CurrentAgentName);
            }
    };
    // A new row has no earlier partner, so the first one chosen counts as a change.
    quTodo.AfterInsert = [this](db::DataSet &) { m_partnerSeen = QVariant(); };
    quTodo.AfterEdit
        = [this](db::DataSet &ds) { m_partnerSeen = ds.FieldByName(QStringLiteral("PART_ID"))->Value(); };
    // The key is drawn at the post and not at the insertion, so a new row that is given up takes
    // no number.
    quTodo.BeforePost = [](db::DataSet &ds) {
        db::AssignGeneratedKey(ds, QStringLiteral("TODO_ID"), QStringLiteral("GEN_PART_TODO_ID"));
    };
    // A retaining commit makes the change lasting but keeps the transaction's context, so the
    // list's open rows need not be read again. A plain commit would end the transaction under the
    // open query.
    const auto commit = [this](db::DataSet &) {
        if (trTodo.InTransaction()) trTodo.CommitRetaining();
    };
    quTodo.AfterPost = commit;
    quTodo.AfterDelete = commit;
}

TfdmTodoListLadu::~TfdmTodoListLadu()
{
    // What was posted is committed already; a transaction that ends on its
    // own commits too, as the list's work is never to be thrown away.
    if (quTodo.Active()) quTodo.Close();
    // Comes after the query is closed, so that no open dataset is left on the transaction when it
    // ends.
    if (trTodo.InTransaction()) trTodo.Commit();
}

// Called from AfterOpen, when the fields can be looked up by name.
void TfdmTodoListLadu::attachFieldHandlers()
{
    TdmLaduMainData *masterData = &md;
    for (const QString &name : todoNameFields)
        quTodo.FieldByName(name)->OnSetText = [masterData](db::Field &field, const QString &text) {
            masterData->OnSetInputTextCheck(field, text);
        };
    quTodo.FieldByName(QStringLiteral("KUUPAEV"))->OnSetText =
        [masterData](db::Field &field, const QString &text) { masterData->OnDateFieldSetText(field, text); };
    quTodo.FieldByName(QStringLiteral("TEHTUD"))->OnGetText = &TdmLaduMainData::OnBoolJahEiGetText;
    // Changes only the text shown: a task without an author agent shows the user who saved it, and
    // the field itself stays empty.
    quTodo.FieldByName(QStringLiteral("KOOSTAJA_AGENT_NIMI"))->OnGetText = [](const db::Field &field, bool) {
        return field.IsNull() || field.AsString().isEmpty()
            ? field.dataSet()->FieldByName(QStringLiteral("MADE_BY"))->AsString()
            : field.AsString();
    };
    // Another partner's contact person does not belong to the new one.
    quTodo.FieldByName(QStringLiteral("PART_ID"))->OnChange = [this](db::Field &field) {
        const QVariant now = field.Value();
        // Setting the same partner again must keep the contact person. With 12 remembered, setting
        // 12 returns here, while 15 is remembered in its place and clears both ISIK fields.
        if (now == m_partnerSeen) return;
        m_partnerSeen = now;
        db::DataSet &ds = *field.dataSet();
        ds.FieldByName(QStringLiteral("ISIK_ID"))->Clear();
        ds.FieldByName(QStringLiteral("ISIK_NIMI"))->Clear();
    };
}

QStringList TfdmTodoListLadu::Columns() const
{
    if (!quTodo.Active()) return todoTableColumns;
    QStringList columns;
    for (int i = 0; i < quTodo.FieldCount(); ++i) {
        const db::Field *field = quTodo.Fields(i);
        // A lookup field is filled in by the dataset and is no column of the select, so the server
        // could not sort by it.
        if (!field->IsLookup()) columns << field->FieldName();
    }
    return columns;
}

bool TfdmTodoListLadu::SetSelect(const QString &sql, const QList<TFilterParam> &params)
{
    if (quTodo.Active() && quTodo.sqlText() == sql && sameParams(quTodo.params(), params)) return false;
    if (quTodo.Active()) quTodo.Close();
    // The text goes in before the values, because the parameters are looked up by the names that
    // stand in the new text.
    quTodo.setSQL(sql);
    for (const TFilterParam &param : params)
        quTodo.ParamByName(param.name).setValue(param.value);
    quTodo.Open();
    return true;
}

namespace warehouse
{

TfdmTodoListLadu &CreateTodoListModule(TdmLaduMainData &masterData)
{
    auto &slot = todoModuleSlot();
    // The argument counts only when the slot is empty: it is then both the data the module works
    // on and its owner. Later calls return the existing module whatever they pass.
    if (!slot) slot = new TfdmTodoListLadu(masterData, &masterData);
    return *slot;
}

TfdmTodoListLadu *TodoListModule()
{
    return todoModuleSlot().data();
}

void FreeTodoListModule()
{
    // Harmless when there is no module, as deleting null does nothing. The slot empties itself.
    delete todoModuleSlot().data();
}

} // namespace warehouse
