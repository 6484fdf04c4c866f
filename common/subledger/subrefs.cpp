/*
 * Adds a grid of references to the subledger window, between the heads and the open-item rows, and
 * ties it to the reference query of the data module. Both constructors build the widgets first;
 * SetDataModule then binds the grid and watches the query, so the columns are put in order at each
 * opening. The link is a plain pointer plus an observer number, which unbindReferences drops
 * before the module is changed, the form closes or the window is destroyed.
 */
#include "common/subledger/subrefs.h"

#include "common/shell/datasetgrid.h"
#include "common/shell/language.h"
#include "common/shell/savecomplist.h"
#include "common/subledger/subrefsdata.h"
#include "common/subledger/subrefsprint.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSplitter>
#include <QTableView>

TfmOMResRef::TfmOMResRef(QWidget *owner)
    : TfmOMReskontra(owner)
{
    buildReferences();
}

TfmOMResRef::TfmOMResRef(QWidget *owner, TdmOMResBaas *dataModule)
    : TfmOMReskontra(owner)
{
    buildReferences();
    // This needs dsRefRead and DBGrid1, so it has to follow buildReferences.
    SetDataModule(dataModule);
}

TfmOMResRef::~TfmOMResRef()
{
    unbindReferences();
}

void TfmOMResRef::unbindReferences()
{
    // The query must still exist here. Number 0 means that no observer is registered, so a
    // repeated call removes nothing.
    if (m_refs && m_refObserver) m_refs->removeObserver(m_refObserver);
    m_refs = nullptr;
    m_refObserver = 0;
    dsRefRead->SetDataSet(nullptr);
}

void TfmOMResRef::buildReferences()
{
    setObjectName(QStringLiteral("fmOMResRef"));
    // The references stand between the heads and the rows.
    Splitter2 = new QSplitter(Qt::Vertical);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    DBGrid1 = new TDataSetGrid(Splitter2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Splitter2->addWidget(DBGrid1);
    Splitter1->insertWidget(1, Splitter2);
    // A splitter takes over a widget that is added to it, so grRead leaves its former place and
    // ends up below the references.
    Splitter2->addWidget(grRead);
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 2);
    dsRefRead = new subledger::TSubledgerGrid(DBGrid1, this);
    Probleemsed1->menuAction()->setVisible(true);
    mnuArvutaViivised->menuAction()->setVisible(true);
}

void TfmOMResRef::SetDataModule(TdmOMResBaas *dataModule)
{
    unbindReferences();
    TfmOMReskontra::SetDataModule(dataModule);
    // A module without a reference level, or a null one, gives null here, and the grid stays
    // unbound.
    auto *level = dynamic_cast<subledger::TRefLevel *>(dataModule);
    if (!level) return;
    dsRefRead->SetDataSet(&level->quRefRead);
    // The grid shows the columns in the window's order once they exist.
    const auto arrange = [this, level, dataModule] {
        db::DataSet &q = level->quRefRead;
        if (!q.Active()) return;
        QHeaderView *header = DBGrid1->horizontalHeader();
        // A field the grid does not show has no column, so the fields after
        // it stand one column further left than their index.
        const auto columnOf = [this](const char *name) {
            const auto *model = qobject_cast<const db::DataSetModel *>(DBGrid1->model());
            for (int column = 0; model && column < model->columnCount(); ++column)
                if (const db::Field *f = model->fieldOfColumn(column);
                    f && f->FieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    return column;
            return -1;
        };
        int to = 0;
        for (const char *name : { "P_LEPING_ID", "P_REF_ID", "SELGITUS", "DOK_KUUP", "MAKSE_KUUP", "TASUDA",
                 "TASUTUD", "VOLG", "PAEVI" }) {
            const int column = columnOf(name);
            if (column < 0) continue;
            // Moving a section changes its visual place but not its column number, so the current
            // place is looked up anew for each field. A missing field does not advance the target:
            // without P_LEPING_ID, P_REF_ID goes to place 0.
            const int from = header->visualIndex(column);
            if (from >= 0 && from != to) header->moveSection(from, to);
            ++to;
        }
        if (const int column = columnOf("P_LEPING_ID"); column >= 0)
            DBGrid1->setColumnHidden(column, !dataModule->LepEraldi);
    };
    m_refs = &level->quRefRead;
    m_refObserver = level->quRefRead.addObserver([arrange](db::DataEvent event, int) {
        if (event == db::DataEvent::Opened) arrange();
    });
    // The query may already be open, in which case no Opened event would come for it.
    arrange();
}

void TfmOMResRef::RestoreFormPos()
{
    TfmOMReskontra::RestoreFormPos();
    if (TSaveCompList *list = SaveCompList()) list->AddControl(Splitter2, QString(), QString());
}

bool TfmOMResRef::PrepareExport(TBaasTxtExport &exporter)
{
    exporter.AddGrid(grRead, _("Read"));
    exporter.AddGrid(DBGrid1, _("Viited"));
    exporter.AddGrid(grPais, _("Päised"));
    return true;
}

std::unique_ptr<TfmBaasQReport> TfmOMResRef::CreateReport()
{
    return subledger::CreateSubledgerRefReport(*this, DataModule());
}

void TfmOMResRef::FormClose()
{
    unbindReferences();
    TfmOMReskontra::FormClose();
}
