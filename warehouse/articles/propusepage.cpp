/*
 * Builds a two-tab page over two datasets passed by reference, so both must outlive it. The grids
 * hand inserts and ellipsis clicks to lambdas here, which fill the current record through the
 * shared finder. Columns are hidden when the sets are opened and again on each tab change, not
 * when the list of fields is given.
 */
#include "warehouse/articles/propusepage.h"

#include "common/finders/otsija.h"
#include "common/shell/language.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "warehouse/articles/detailgrid.h"

#include <QTableView>

namespace warehouse
{

namespace
{

void lookupField(db::Query &set, const QString &field)
{
    // Without a finder the field stays as it was, and an insert whose type is still null is
    // cancelled.
    if (!dmOtsija) return;
    if (db::Field *f = set.FindField(field)) dmOtsija->LookupField(*f, QString(), true, set.transaction());
}

} // namespace

TPropUsePage::TPropUsePage(QWidget *parent, db::Query &uses, db::Query &values, const QString &name)
    : QTabWidget(parent)
    , m_uses(uses)
    , m_values(values)
{
    setObjectName(name);
    UseGrid = new TDetailGrid(this, &uses, name + QStringLiteral("UseGrid"));
    VarGrid = new TDetailGrid(this, &values, name + QStringLiteral("VarGrid"));
    addTab(UseGrid, _(QStringLiteral("Omadused")));
    addTab(VarGrid, _(QStringLiteral("Omaduse väärtuste variandid")));

    UseGrid->OnInsert = [this] {
        if (!m_uses.Active()) m_uses.Open();
        m_uses.Append();
        try {
            lookupField(m_uses, QStringLiteral("ART_VAR_TYYP_ID"));
            const db::Field *type = m_uses.FindField(QStringLiteral("ART_VAR_TYYP_ID"));
            if (m_uses.State() == db::DataSetState::Insert && type && !type->IsNull()) m_uses.Post();
        } catch (...) {
            // A failed lookup or post must not leave the half-made row in insert state, so it is
            // dropped before the error goes on.
            if (m_uses.State() == db::DataSetState::Insert) m_uses.Cancel();
            throw;
        }
        if (m_uses.State() == db::DataSetState::Insert) m_uses.Cancel();
    };
    UseGrid->OnEditButton = [this](const QString &field) { lookupField(m_uses, field); };
    VarGrid->OnEditButton = [this](const QString &field) { lookupField(m_values, field); };
    connect(this, &QTabWidget::currentChanged, this, [this] { hideColumns(); });
}

void TPropUsePage::OpenSets()
{
    db::DataSet *owner = m_uses.master();
    // A closed or empty master has no row to show details for; a set without a master is opened at
    // once.
    if (owner && (!owner->Active() || owner->IsEmpty())) return;
    if (!m_uses.Active()) m_uses.Open();
    if (!m_values.Active()) m_values.Open();
    hideColumns();
}

void TPropUsePage::hideColumns()
{
    // Sets both states, so a field taken off the list shows again on the next run.
    for (TDetailGrid *grid : { UseGrid, VarGrid })
        for (int column = 0; column < grid->Model->columnCount(); ++column)
            if (const db::Field *f = grid->Model->fieldOfColumn(column))
                grid->Grid->setColumnHidden(column, m_hidden.contains(f->FieldName()));
}

} // namespace warehouse
