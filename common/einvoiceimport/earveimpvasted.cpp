/*
 * Runs the MDI window in which rules matching partners to cost accounts are edited directly in a
 * grid, over the import module's quEArveImpVasted query. The delegate decides which cells open and
 * with what editor, and hands changed text to WriteCell, which sets it on the field. Columns named
 * in ButtonFields go through the finder instead, so SetupColumns must have filled that list before
 * cells are edited. The partner edit drives ApplyFilter, and its tooltip carries the description
 * stored with the condition. A global pointer keeps the window single: ShowEArveImpVastedWindow
 * reuses it and the destructor clears it.
 */
#include "common/einvoiceimport/earveimpvasted.h"

#include "common/einvoiceimport/earveimp.h"
#include "common/finders/datasetfilter.h"
#include "common/finders/filtertext.h"
#include "common/finders/otsija.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

TfmEArveImpVasted *fmEArveImpVasted = nullptr;

const QStringList TfmEArveImpVasted::RowTextTestPickList = { QStringLiteral("sisaldab"),
    QStringLiteral("algab"), QStringLiteral("võrdub"), QStringLiteral("reg.ekspr") };

namespace
{

const QString RuleIdField = QStringLiteral("E_ARVE_IMP_VASTED_ID");
const QString RowTextTestField = QStringLiteral("REA_SELGITUS_OPT");

// Called from the constructor's initializer list, so without the module the exception leaves
// before the constructor body runs and fmEArveImpVasted stays unset.
TdmEArveImp &programModule()
{
    if (!dmEArveImp) throw EAppError(_(QStringLiteral("E-arvete import ei ole saadaval")));
    return *dmEArveImp;
}

// Gives null for an invalid index, whose model is null, and for a model that is not a
// DataSetModel; callers must check.
db::Field *fieldOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const db::DataSetModel *>(index.model());
    return model ? model->fieldOfColumn(index.column()) : nullptr;
}

// The cells write what is typed through the field's text entry, so that the
// rule's handlers (the finder's lookups, the row-text words) see it, and
// leave the row in edit until it is saved or left. Nothing is typed into a
// row that is not being edited or added, nor into the id.
class TEArveVastedDelegate : public QStyledItemDelegate
{
public:
    TEArveVastedDelegate(TfmEArveImpVasted *form, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_form(form)
    {
    }

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const db::Field *field = fieldOf(index);
        // Returning null keeps the cell closed. The row state is tested here, each time a cell is
        // about to open, so the same cell can refuse in browse and open once the row is in edit or
        // insert.
        if (!field || !m_form || !db::IsEditing(field->dataSet()) || field->FieldName() == RuleIdField)
            return nullptr;
        if (field->FieldName() == RowTextTestField) {
            auto *combo = new QComboBox(parent);
            // The list only suggests words: other text can be typed too, and it is the text, not
            // the list position, that reaches the field.
            combo->setEditable(true);
            combo->addItems(TfmEArveImpVasted::RowTextTestPickList);
            return combo;
        }
        if (!m_form->ButtonFields.contains(field->FieldName())) return new QLineEdit(parent);
        auto *edit = new TEditBtn(parent);
        // The click comes later than this call, so the form is held by a guarded pointer and
        // tested before use.
        QPointer<TfmEArveImpVasted> form = m_form;
        // createEditor is const, but emitting closeEditor needs a non-const delegate.
        auto *self = const_cast<TEArveVastedDelegate *>(this);
        edit->OnBtnClick = [form, self, edit](QObject *) {
            // The finder writes the row itself: the cell closes without
            // writing its text over the chosen key.
            emit self->closeEditor(edit, QAbstractItemDelegate::NoHint);
            if (form) form->DBGrid1EditButtonClick();
        };
        return edit;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = cellText(index);
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentText(text);
        else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setText(text);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        QString text;
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            text = combo->currentText();
        else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            text = edit->text();
        else
            return;
        // Opening a cell and leaving it unchanged must not write: setting even the same text would
        // go through the field's handlers again.
        if (text == cellText(index)) return;
        db::Field *field = fieldOf(index);
        if (!field || !m_form) return;
        m_form->WriteCell(*field, text);
    }

protected:
    // The id column gets the button colour, marking the cells that createEditor never opens.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const db::Field *field = fieldOf(index);
        if (field && field->FieldName() == RuleIdField)
            option->backgroundBrush = option->palette.brush(QPalette::Button);
    }

private:
    // Reads the text by the index's row, not from the data set's current record. Both filling the
    // editor and the unchanged test use it, so the two compare like with like.
    static QString cellText(const QModelIndex &index)
    {
        const db::Field *field = fieldOf(index);
        if (!field || !field->dataSet()) return QString();
        return field->dataSet()->textAt(index.row(), field->Index(), false);
    }

    QPointer<TfmEArveImpVasted> m_form;
};

// The active window may be null or a dialog without an MDI area, so the other top-level windows
// are searched next. The result is null when none has one.
QMdiArea *programMdiArea()
{
    QWidget *active = QApplication::activeWindow();
    if (auto *area = active ? active->findChild<QMdiArea *>() : nullptr) return area;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *area = top->findChild<QMdiArea *>()) return area;
    return nullptr;
}

} // namespace

TfmEArveImpVasted::TfmEArveImpVasted(QWidget *owner)
    : TfmMDIListBaas(owner)
    , m_module(programModule())
{
    fmEArveImpVasted = this;
    setObjectName(QStringLiteral("fmEArveImpVasted"));
    setWindowTitle(_(QStringLiteral("E-arvete konteerimise  kulukontode vasted")));

    // The cast is unchecked: the base class must have given panFilter a QHBoxLayout. Inserting at
    // 0, 1 and 2 puts the labels and the edit ahead of whatever the row already holds.
    auto *filterRow = static_cast<QHBoxLayout *>(panFilter->layout());
    lblFilter = new QLabel(_(QStringLiteral("&Filter:")), panFilter);
    lblFilter->setObjectName(QStringLiteral("lblFilter"));
    lblPartner = new QLabel(_(QStringLiteral("Partner:")), panFilter);
    lblPartner->setObjectName(QStringLiteral("lblPartner"));
    edPartnerFilt = new TEditBtn(panFilter);
    edPartnerFilt->setObjectName(QStringLiteral("edPartnerFilt"));
    lblFilter->setBuddy(edPartnerFilt);
    lblPartner->setBuddy(edPartnerFilt);
    int at = 0;
    for (QWidget *w : std::initializer_list<QWidget *> { lblFilter, lblPartner, edPartnerFilt })
        filterRow->insertWidget(at++, w);
    // The finder kind 14 (partner) is the edit's tag, by which its button
    // chooses.
    AttachFinderEdit(edPartnerFilt, 14);
    connect(edPartnerFilt, &QLineEdit::textChanged, this, [this] { edPartnerFiltChange(); });

    btSalvesta->setVisible(true);
    btCancel->setVisible(true);

    db::Query &rules = m_module.quEArveImpVasted;
    SetMasterDataSet(&rules);
    SetGridReadOnly(false);
    DBGrid1->setItemDelegate(new TEArveVastedDelegate(this, DBGrid1));
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        const db::Field *field = fieldOf(index);
        if (field && db::IsEditing(field->dataSet()) && ButtonFields.contains(field->FieldName()))
            guarded([this] { DBGrid1EditButtonClick(); });
    });

    if (!rules.Active()) rules.Open();
    SetupColumns();
    // A condition left on the query by an earlier window is put back into the edit first, because
    // ApplyFilter below resets all conditions and rebuilds them from the edit alone.
    TMySQLDataSetFilter *filter = GetDataSetFilter(&rules);
    QString text, description;
    if (filter->GetCondition(QStringLiteral("PART_ID"), text, description)) {
        // The text goes in before the tooltip: setText fires edPartnerFiltChange, which empties
        // the tooltip, so the reverse order would lose the description.
        edPartnerFilt->setText(text);
        edPartnerFilt->setToolTip(description);
    }
    ApplyFilter();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmEArveImpVasted::~TfmEArveImpVasted()
{
    FormDestroy();
}

void TfmEArveImpVasted::FormDestroy()
{
    // Clears the pointer only if it is this window's own, so another instance's registration
    // survives.
    if (fmEArveImpVasted == this) fmEArveImpVasted = nullptr;
}

void TfmEArveImpVasted::SetupColumns()
{
    ButtonFields = { QStringLiteral("PART_ID"), QStringLiteral("PART_NIMI"), QStringLiteral("KULUKONTO"),
        QStringLiteral("KULUKONTO_NIMI"), QStringLiteral("ALLKONTO_NR"), QStringLiteral("PROJEKT_ID"),
        QStringLiteral("LEPING_ID"), QStringLiteral("OBJKL_KOOD") };
    DBGrid1->viewport()->update();
}

// Blank or space-only text sets no condition, so all rules show. The parentheses keep the
// generated expression whole when it is joined with others. The query is opened only if the filter
// was applied, and the result tells the caller whether it was.
bool TfmEArveImpVasted::ApplyFilter()
{
    db::DataSet *rules = MasterDataSet();
    if (!rules) return false;
    TMySQLDataSetFilter *filter = GetDataSetFilter(rules);
    filter->ResetConditions();
    const QString partner = edPartnerFilt->text();
    if (!partner.trimmed().isEmpty())
        filter->SetCondition(QStringLiteral("PART_ID"), partner, edPartnerFilt->toolTip(),
            QLatin1Char('(')
                + FilterTextToSQL(partner, QStringLiteral("E_ARVE_IMP_VASTED.PART_ID"), false, fvkInteger)
                + QLatin1Char(')'));
    const bool applied = filter->Apply();
    if (applied && !rules->Active()) rules->Open();
    SetupColumns();
    return applied;
}

// Rules are edited in the grid itself, so there is no document to open.
bool TfmEArveImpVasted::OpenDocument(bool)
{
    return false;
}

void TfmEArveImpVasted::RunQuery()
{
    TfmMDIListBaas::RunQuery();
    SetupColumns();
}

// Works on the grid's current column, and does nothing if that is not a finder column. The lookup
// runs in the rule query's own transaction.
void TfmEArveImpVasted::DBGrid1EditButtonClick()
{
    db::Field *field = MasterModel()->fieldOfColumn(DBGrid1->currentIndex().column());
    if (!field || !ButtonFields.contains(field->FieldName())) return;
    if (!dmOtsija) finders::RaiseChooserNotAvailable(QStringLiteral("Otsija"));
    dmOtsija->LookupField(*field, QString(), true, m_module.quEArveImpVasted.transaction());
}

// The tooltip describes the partner chosen earlier; once the text changes it no longer fits, and
// ApplyFilter would store it with the new condition.
void TfmEArveImpVasted::edPartnerFiltChange()
{
    edPartnerFilt->setToolTip(QString());
}

// A row back in browse when its cell is committed is put into edit first; one being edited or
// inserted takes the text directly. Nothing is posted here.
void TfmEArveImpVasted::WriteCell(db::Field &field, const QString &text)
{
    guarded([&field, &text] {
        db::DataSet &rules = *field.dataSet();
        if (rules.State() == db::DataSetState::Browse) rules.Edit();
        field.setText(text);
    });
}

// The area matters only when the window is created; a later call just raises the existing one,
// wherever it is.
void ShowEArveImpVastedWindow(QMdiArea *area)
{
    TfmEArveImpVasted *window = fmEArveImpVasted;
    if (!window) {
        window = new TfmEArveImpVasted(nullptr);
        window->ShowInMdiArea(area ? area : programMdiArea());
    }
    window->BringToFront();
}
