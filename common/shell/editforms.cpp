/*
 * Supplies two base dialogs for editing dataset records: one with save, cancel, change and delete
 * buttons over a main dataset and further ones, and a lighter one with OK and Cancel over a single
 * dataset. Saving first runs UpdateDataControls, then posts the datasets that are in edit state,
 * and ends the dialog with an OK result the caller acts on. An exception on the way is shown to
 * the user and leaves the window open, so nothing typed is lost. The edit state of the datasets
 * decides what is posted and whether closing asks a question.
 */
#include "common/shell/editforms.h"

#include "common/shell/datasetfun.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/uiservice.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

QPushButton *makeButton(QWidget *parent, QHBoxLayout *layout, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // QDialog makes its push buttons auto-default, so a focused one would become the default
    // button; this turns that off.
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

// Posts the dataset when it is being edited; a database error leaves with
// the window it was saved from in front of the server's message, its codes
// kept.
void postFromWindow(db::DataSet *dataSet, const QWidget *window)
{
    if (!db::IsEditing(dataSet)) return;
    try {
        dataSet->Post();
    } catch (const db::DbError &e) {
        // The phrase is translated before the title is filled in, so the language entry is looked
        // up with its %1 still in place.
        throw e.withContext(_(QStringLiteral("Salvestamine (%1)")).arg(window->windowTitle()));
    }
}

QString changedQuestion()
{
    return _(QStringLiteral("Andmeid on muudetud!\nKas salvestada ?"));
}

} // namespace

// --- TfmDataEditForm -------------------------------------------------------------------

TfmDataEditForm::TfmDataEditForm(QWidget *owner, db::DataSet *dataSet, bool insert)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmDataEditForm"));
    setWindowTitle(QStringLiteral("fmDataEditForm"));
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    panButtons = new QWidget(this);
    panButtons->setObjectName(QStringLiteral("panButtons"));
    auto *buttons = new QHBoxLayout(panButtons);
    buttons->addStretch();
    btSulge = makeButton(panButtons, buttons, "btSulge", QStringLiteral("Sulge"));
    btOk = makeButton(panButtons, buttons, "btOk", QStringLiteral("&Salvesta"));
    btCancel = makeButton(panButtons, buttons, "btCancel", QStringLiteral("Jä&ta"));
    btKustuta = makeButton(panButtons, buttons, "btKustuta", QStringLiteral("&Kustuta"));
    btMuuda = makeButton(panButtons, buttons, "btMuuda", QStringLiteral("&Muuda"));
    // These three start both hidden and disabled; a form that wants one has to switch on both
    // properties.
    for (QPushButton *b : { btSulge, btKustuta, btMuuda }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    connect(btSulge, &QPushButton::clicked, this, [this] { done(ui::mrCancel); });
    connect(btOk, &QPushButton::clicked, this, &TfmDataEditForm::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &TfmDataEditForm::btCancelClick);
    connect(btKustuta, &QPushButton::clicked, this, &TfmDataEditForm::btKustutaClick);
    connect(btMuuda, &QPushButton::clicked, this, &TfmDataEditForm::btMuudaClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel1, 1);
    layout->addWidget(panButtons);

    SetDesktopFont(this);
    MainDataSource = dataSet;
    // Insert without a dataset has no effect. While the appended record is in Insert state,
    // recordIsNew treats it as new.
    if (dataSet && insert) dataSet->Append();
    // Comes last, when the panels and buttons above exist. The meta object is this class's own:
    // the derived part of the form is not constructed yet.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmDataEditForm::~TfmDataEditForm() = default;

// Null, the main dataset and repeats are passed over, so SaveData and CancelData handle each
// dataset once. The order of adding is the order of posting.
void TfmDataEditForm::AddDataSource(db::DataSet *dataSet)
{
    if (dataSet && dataSet != MainDataSource && !m_dataSources.contains(dataSet))
        m_dataSources.append(dataSet);
}

bool TfmDataEditForm::anyEditing() const
{
    if (db::IsEditing(MainDataSource)) return true;
    for (db::DataSet *ds : m_dataSources)
        if (db::IsEditing(ds)) return true;
    return false;
}

bool TfmDataEditForm::recordIsNew() const
{
    // NewRecordPending lets a record count as new outside Insert state as well, until SaveData has
    // succeeded and clears it.
    return (MainDataSource && MainDataSource->State() == db::DataSetState::Insert) || NewRecordPending;
}

void TfmDataEditForm::SaveData()
{
    // The controls come before the first post, so that what they still hold can go into the
    // records. The main dataset is posted ahead of the others; when one post fails the later ones
    // are not tried, and a second attempt posts just those still in edit state.
    UpdateDataControls(this);
    postFromWindow(MainDataSource, this);
    for (db::DataSet *ds : std::as_const(m_dataSources))
        postFromWindow(ds, this);
    NewRecordPending = false;
}

void TfmDataEditForm::CancelData()
{
    // The further datasets are cancelled before the main one, the reverse of SaveData. The
    // controls are reset after both, as an earlier reset would show the edited values again.
    for (db::DataSet *ds : std::as_const(m_dataSources))
        if (db::IsEditing(ds)) ds->Cancel();
    if (db::IsEditing(MainDataSource)) MainDataSource->Cancel();
    // The controls show the record as it is again.
    for (TDBEdit *edit : findChildren<TDBEdit *>())
        edit->Reset();
    for (TDBValComboBox *combo : findChildren<TDBValComboBox *>())
        combo->Reset();
}

bool TfmDataEditForm::ConfirmDelete()
{
    // Anything but Yes counts as a refusal.
    return ui::messageBox(
               ui::mtConfirmation, windowTitle(), _(QStringLiteral("Kustutame kirje ?")), ui::mbYesNo)
        == ui::mrYes;
}

void TfmDataEditForm::btOkClick()
{
    // Caught here because Qt does not support exceptions leaving a slot; the other button handlers
    // do the same.
    try {
        SaveData();
    } catch (...) {
        // The record stays in edit state and the form open, as typed.
        ui::showCurrentException();
        return;
    }
    // With CloseOnSave off the form stays open after a successful save. The qualified call goes to
    // QDialog itself, past an override of done in a derived form.
    if (CloseOnSave) QDialog::done(ui::mrOk);
}

void TfmDataEditForm::btCancelClick()
{
    // Has to be read before CancelData, which takes the dataset out of Insert state. A cancelled
    // new record leaves nothing to show, so the form closes even with CloseOnCancel off.
    const bool wasNew = recordIsNew();
    try {
        CancelData();
    } catch (...) {
        ui::showCurrentException();
        return;
    }
    if (CloseOnCancel || wasNew) QDialog::done(ui::mrCancel);
}

void TfmDataEditForm::btMuudaClick()
{
    if (!MainDataSource) return;
    try {
        MainDataSource->Edit();
    } catch (...) {
        ui::showCurrentException();
    }
}

void TfmDataEditForm::btKustutaClick()
{
    // A new record is dropped by cancelling it, without the delete question, and the form then
    // ends with Cancel.
    if (recordIsNew()) {
        btCancelClick();
        return;
    }
    if (!MainDataSource || !ConfirmDelete()) return;
    try {
        MainDataSource->Delete();
    } catch (...) {
        ui::showCurrentException();
        return;
    }
    // A deletion is reported as OK, as a save is, and closes the form whatever CloseOnSave says.
    QDialog::done(ui::mrOk);
}

int TfmDataEditForm::AskSaveChanges()
{
    if (!anyEditing()) return ui::mrNo;
    const int answer
        = ui::messageBox(ui::mtConfirmation, windowTitle(), changedQuestion(), ui::mbYesNoCancel);
    // An error from saving or cancelling passes to the caller, so an answer is returned only once
    // its work is done.
    if (answer == ui::mrYes)
        SaveData();
    else if (answer == ui::mrNo)
        CancelData();
    return answer;
}

void TfmDataEditForm::closeEvent(QCloseEvent *e)
{
    int answer = ui::mrNo;
    try {
        answer = AskSaveChanges();
    } catch (...) {
        ui::showCurrentException();
        e->ignore();
        return;
    }
    if (answer == ui::mrCancel) {
        e->ignore();
        return;
    }
    e->accept();
    // A record saved on the way out is reported as saved: the caller must
    // not roll back what the user chose to keep.
    QDialog::done(answer == ui::mrYes ? ui::mrOk : ui::mrCancel);
}

void TfmDataEditForm::accept()
{
    // QDialog's own accept would close the form without posting.
    btOkClick();
}

void TfmDataEditForm::reject()
{
    // May leave the form open: btCancelClick closes it for a new record or while CloseOnCancel is
    // on.
    btCancelClick();
}

void TfmDataEditForm::ClearDBLookupOnKeyDown(QWidget *sender, int key, Qt::KeyboardModifiers shift)
{
    if (key != Qt::Key_Backspace && key != Qt::Key_Delete) return;
    // With a modifier held the key keeps its usual meaning, so Shift+Delete clears no lookup.
    if (shift & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) return;
    auto *box = qobject_cast<TDBLookupComboBox *>(sender);
    if (!box || box->ReadOnly) return;
    if (!box->DataField.isEmpty()) {
        db::Field *field = box->dataField();
        if (!field || field->ReadOnly) return;
        db::DataSet *ds = field->dataSet();
        // A dataset that is merely browsing is put into edit state first, since clearing the field
        // changes its record.
        if (ds->State() == db::DataSetState::Browse) ds->Edit();
        field->Clear();
        // The field was changed behind the box, so the box is told to show the new key.
        box->showKey();
    } else {
        box->setKeyValue(EmptyKeyValue);
    }
}

// --- TfmSimpleEditBaas ----------------------------------------------------------------------

TfmSimpleEditBaas::TfmSimpleEditBaas(QWidget *owner, db::DataSet *dataSet)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmSimpleEditBaas"));
    setWindowTitle(QStringLiteral("fmSimpleEditBaas"));
    // setWindowFlags replaces the whole set, so the title, menu, minimise and close parts are all
    // listed.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint);
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    panButtons = new QWidget(this);
    panButtons->setObjectName(QStringLiteral("panButtons"));
    auto *buttons = new QHBoxLayout(panButtons);
    buttons->addStretch();
    btOk = makeButton(panButtons, buttons, "btOk", QStringLiteral("&OK"));
    btCancel = makeButton(panButtons, buttons, "btCancel", QStringLiteral("&Loobu"));
    connect(btOk, &QPushButton::clicked, this, &TfmSimpleEditBaas::btOkClick);
    // Ends the dialog without touching the dataset; a record still being edited is left to the
    // caller.
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel1, 1);
    layout->addWidget(panButtons);

    MainDataSource = dataSet;
    FreeOnClose = dataSet != nullptr;
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmSimpleEditBaas::~TfmSimpleEditBaas() = default;

void TfmSimpleEditBaas::btOkClick()
{
    try {
        UpdateDataControls(this);
        postFromWindow(MainDataSource, this);
    } catch (...) {
        ui::showCurrentException();
        return;
    }
    QDialog::done(ui::mrOk);
}

void TfmSimpleEditBaas::accept()
{
    btOkClick();
}

// The question is put only for a modeless dialog that has no OK or Cancel result yet and whose
// dataset is being edited.
void TfmSimpleEditBaas::closeEvent(QCloseEvent *e)
{
    // A modal form's close box already carries the Cancel result.
    if (isModal() || result() == ui::mrOk || result() == ui::mrCancel || !db::IsEditing(MainDataSource)) {
        e->accept();
        // A modeless dialog keeps a result it already has; the other cases end as Cancel.
        QDialog::done(isModal() || result() == ui::mrNone ? ui::mrCancel : result());
        return;
    }
    const int answer
        = ui::messageBox(ui::mtConfirmation, windowTitle(), changedQuestion(), ui::mbYesNoCancel);
    if (answer == ui::mrCancel) {
        e->ignore();
        return;
    }
    e->accept();
    QDialog::done(answer == ui::mrYes ? ui::mrOk : ui::mrCancel);
}
