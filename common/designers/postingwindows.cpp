/*
 * Saves, loads and captions the windows that edit posting descriptions, and keeps two such windows
 * showing the same thing. Each save passes through StreamForSave, which turns the edited
 * description into bytes, and ends in AfterSave once the file, row or stream has taken them. The
 * place of the description lives in Storage, and a save or load that fails part-way should leave
 * that place as it was. Modified decides whether closing asks, and it also tells whether a file
 * save that reports "handled" really wrote anything. The transaction-kind window adds the menu,
 * the choice between file, company row and common row, and the relinking of kinds to a new row.
 */
#include "common/designers/postingwindows.h"

#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/translinks.h"
#include "common/designers/descchoosers.h"
#include "common/printdata/descstorage.h"
#include "common/registers/selectionlists.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "platform/ui/windowfit.h"

#include "platform/rtl/hooks.h"
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{

QString PostingNoNameText()
{
    return _(QStringLiteral("Konteeringukirjeldusel peab olema nimi"));
}

QString PostingNoPlaceText()
{
    return DescSaveStatusText(TDescSaveStatus::NoLocation, TDescKind::Posting);
}

} // namespace

// The links are built on the first call and shared by the whole program, so a callback set through
// this reference is the one PostingDescsChanged later runs.
TPostingEditorLinks &PostingEditorLinks()
{
    static TPostingEditorLinks links;
    return links;
}

// The main window installs it as the program starts.
static const rtl::THookList postingEditorHooks(QStringLiteral("designers"),
    { { "PostingEditorLinks().TyypLausendidChanged",
        [] { return bool(PostingEditorLinks().TyypLausendidChanged); } } });

// --- writing and reading the stream ----------------------------------------------------

QByteArray TfmContDesc::StreamForSave()
{
    // An empty result means that nothing may be saved and that the user has been told why, so
    // callers stop on it without a message of their own. CommitAll comes first, before the name,
    // the comment or the description is read.
    CommitAll();
    const QString name = edContName->text().trimmed();
    if (name.isEmpty()) {
        ui::messageBox(ui::mtError, ui::titleError(), PostingNoNameText(), ui::mbOK);
        return QByteArray();
    }
    // The typed name goes into Desc before anything is stored and stays there when the save is
    // refused. StoredName still holds the name of the last load or save, and the database save
    // relies on that difference.
    Desc->Name = name;
    Desc->Comment = mDescription->toPlainText();
    return Desc->SaveToBytes();
}

bool TfmContDesc::WriteToStream(QIODevice &stream)
{
    // False here means the name was missing and has been reported. A failed write takes the other
    // way out and throws.
    const QByteArray bytes = StreamForSave();
    if (bytes.isEmpty()) return false;
    stream.seek(0);
    // A short write counts as a failure: if 300 of 500 bytes go out, the throw skips AfterSave and
    // the window stays modified.
    if (stream.write(bytes) != bytes.size())
        throw EAppError(_(QStringLiteral("Konteeringukirjelduse kirjutamine ebaõnnestus")));
    AfterSave();
    return true;
}

// Reads straight into the description the window shows, unlike LoadFromDatabase, which reads into
// a separate one. That is why a failure here ends with an empty description and not with the
// former one.
void TfmContDesc::ReadFromStream(QIODevice &stream)
{
    Desc->Clear();
    try {
        Desc->LoadFromStream(stream);
    } catch (...) {
        // A stream that broke off half-way leaves nothing of itself.
        Desc->Clear();
        // The window is redrawn before the exception goes on, so it does not keep showing parts of
        // a description that Desc no longer has.
        ShowDescription();
        throw;
    }
    ShowDescription();
    // Reached only after a complete load. SaveToDatabase later sends this name as the one it
    // expects to find in the row.
    StoredName = Desc->Name;
}

// Marks a save as done, so it may run only after the target has accepted the bytes. Calling it
// earlier would clear Modified and let the window close without a question while the edits are
// still unsaved.
void TfmContDesc::AfterSave()
{
    Modified = false;
    StoredName = Desc->Name;
    edViimatiSalvestatud->setText(ContDescDateText(Desc->Changed));
    UpdateCaption();
}

// --- files ---------------------------------------------------------------------------------

bool TfmContDesc::SaveToFileOf(TStorageKeeper &target)
{
    // The result is true on each way out and means "dealt with", not "saved": a missing name, a
    // refusal and an exception all return true after their message. Callers that need the outcome
    // look at Modified. The time stamp is kept before the stream is built, so that a refused or
    // failed write can put it back.
    const rtl::TDateTime changed = Desc->Changed;
    const QByteArray bytes = StreamForSave();
    if (bytes.isEmpty()) return true;
    TDescSaveOptions options;
    try {
        // Runs at most twice. The first round may ask whether to overwrite a file that changed
        // since it was read; a yes sets Overwrite, and with that set the question cannot come
        // again, so the second round either saves or leaves.
        for (;;) {
            const TDescSaveStatus status = SaveFile(target, bytes, options);
            if (status == TDescSaveStatus::Saved) break;
            if (status == TDescSaveStatus::ChangedSinceRead && !options.Overwrite
                && ui::messageBox(ui::mtWarning, ui::titleWarning(),
                       DescSaveStatusText(status, TDescKind::Posting, Desc->Name), ui::mbYesNo)
                    == ui::mrYes) {
                options.Overwrite = true;
                continue;
            }
            // ChangedSinceRead gets no message here, because the user has normally just answered
            // its question with no.
            if (status != TDescSaveStatus::ChangedSinceRead)
                ui::messageBox(
                    ui::mtError, ui::titleError(), DescSaveStatusText(status, TDescKind::Posting), ui::mbOK);
            Desc->Changed = changed;
            return true;
        }
    } catch (...) {
        Desc->Changed = changed;
        // The exception ends here as a message, and the return value still says that the attempt
        // was dealt with.
        ui::showCurrentException();
        return true;
    }
    AfterSave();
    return true;
}

bool TfmContDesc::SaveToFile()
{
    return SaveToFileOf(*Storage);
}

bool TfmContDesc::Save()
{
    // False means that the description has no file to go to, and no message is shown.
    // TfmContDescMDI_TP::Save takes it as the sign to try the database, while SaveForClose turns
    // it into an error message.
    if (!Storage->HasLocation() || Storage->FileName.trimmed().isEmpty()) return false;
    return SaveToFile();
}

bool TfmContDesc::SaveAs()
{
    // The place changes only with a successful save.
    TStorageKeeper chosen = *Storage;
    // The file name is asked for on a copy of the storage, so cancelling leaves the window's own
    // place untouched.
    if (!chosen.AskFileName()) return false;
    const bool done = SaveToFileOf(chosen);
    if (!Modified) {
        *Storage = chosen;
        // AfterSave has already drawn the caption, but at that time *Storage still held the former
        // place, so it is drawn again with the new file.
        UpdateCaption();
    }
    return done;
}

// --- the database ----------------------------------------------------------------------

bool TfmContDesc::SaveToDatabase(int kontId, const QString &label)
{
    // For saves that stand alone: the storage lives just for this call. A caller that needs the
    // save inside its own transactions passes a storage built on them to the other overload.
    TDescStorage storage;
    return SaveToDatabase(storage, kontId, label);
}

bool TfmContDesc::SaveToDatabase(TDescStorage &storage, int kontId, const QString &label)
{
    // The label serves only to choose the database: a blank one such as "" or "  " means the
    // common database, anything else the company's.
    const TDescPlace place = label.trimmed().isEmpty() ? TDescPlace::Common : TDescPlace::Company;
    const rtl::TDateTime changed = Desc->Changed;
    TDescValues values;
    values.Content = StreamForSave();
    // StreamForSave has already told the user about the missing name.
    if (values.Content.isEmpty()) return false;
    values.Name = Desc->Name;
    // The chart-of-accounts kind travels with common rows only. For a company row the field is
    // left unset in the values.
    if (place == TDescPlace::Common) values.KplaanId = KplaanId.trimmed();

    TDescSaveOptions options;
    // The name of the last load or save goes along, not the one just typed. A description loaded
    // as "Müük" and renamed to "Ost" still sends "Müük", so renaming it in its own row is not
    // taken for writing over a different description.
    options.ExpectedName = StoredName.trimmed();
    try {
        // Each yes lifts just the check that was asked about and tries again, so one save can
        // bring two questions, first about the name and then about the change since reading. Any
        // other status leaves the loop.
        for (;;) {
            const TDescSaveStatus status
                = storage.SaveRow(*Storage, TDescKind::Posting, place, kontId, values, options);
            if (status == TDescSaveStatus::Saved) break;
            bool again = false;
            if (status == TDescSaveStatus::NameDiffers)
                again = ui::messageBox(ui::mtWarning, ui::titleWarning(),
                            DescSaveStatusText(status, TDescKind::Posting), ui::mbYesNo)
                    == ui::mrYes;
            else if (status == TDescSaveStatus::ChangedSinceRead)
                again = ui::messageBox(ui::mtWarning, ui::titleWarning(),
                            DescSaveStatusText(status, TDescKind::Posting, Desc->Name), ui::mbYesNo)
                    == ui::mrYes;
            else if (status != TDescSaveStatus::OtherCompany)
                ui::messageBox(
                    ui::mtError, ui::titleError(), DescSaveStatusText(status, TDescKind::Posting), ui::mbOK);
            // A no, an error already shown and OtherCompany meet here. OtherCompany has had no
            // message in this method; callers that want one must check the row beforehand, as
            // TfmContDescMDI_TP::SaveForClose does.
            if (!again) {
                Desc->Changed = changed;
                return false;
            }
            if (status == TDescSaveStatus::NameDiffers) options.ExpectedName.reset();
            if (status == TDescSaveStatus::ChangedSinceRead) options.Overwrite = true;
        }
    } catch (...) {
        Desc->Changed = changed;
        ui::showCurrentException();
        return false;
    }
    // When the caller passed its own storage, its transactions may still be open at this point.
    // TfmContDescMDI_TP::SaveAs therefore sets Modified again if its later steps fail.
    AfterSave();
    return true;
}

bool TfmContDesc::LoadFromDatabase(int kontId, int historyId, const QString &label)
{
    // The same rule as in saving: a blank label reads the common row, any other the company's.
    const TDescPlace place = label.trimmed().isEmpty() ? TDescPlace::Common : TDescPlace::Company;
    // Read into a description of its own, so that a stream that fails
    // half-way leaves the shown one as it was.
    auto read = std::make_unique<ContDesc>();
    // The load works on a copy of the place, as it does on a separate description. Both are taken
    // over together after success, so the window never shows one row while pointing at another.
    TStorageKeeper keeper = *Storage;
    QString kplaanId;
    try {
        TDescStorage storage;
        if (!storage.LoadPostingDesc(keeper, *read, place, kontId, historyId, &kplaanId)) {
            ui::messageBox(ui::mtError, ui::titleError(),
                DescSaveStatusText(TDescSaveStatus::NoRow, TDescKind::Posting), ui::mbOK);
            return false;
        }
    } catch (...) {
        ui::showCurrentException();
        return false;
    }
    *Storage = keeper;
    Desc = std::move(read);
    // For a company row KplaanId stays as it was, so whoever opens one must set it before the
    // load, as EditFirmaTehingKonteering does.
    if (place == TDescPlace::Common) KplaanId = kplaanId;
    ShowDescription();
    // The freshly read name becomes the one that the next database save expects in the row.
    StoredName = Desc->Name;
    UpdateCaption();
    return true;
}

// --- caption and closing -----------------------------------------------------------------

void TfmContDesc::UpdateCaption()
{
    // Without a storage there is no place to name, so the caption stays as it is.
    if (!Storage) return;
    // Row 12 of company ABC named "Müük" gives "ABC : 12 : Müük - Konteeringu kirjeldus". The same
    // description kept in the file m.txt, with RecordId -1, gives "Müük : m.txt - Konteeringu
    // kirjeldus". With neither name nor place only the last part remains, without a dash.
    QString text;
    const QString label = Storage->CompanyCode;
    if (!label.isEmpty()) text += label + QStringLiteral(" : ");
    if (Storage->RecordId > 0) text += QString::number(Storage->RecordId) + QStringLiteral(" : ");
    const QString typed = edContName->text().trimmed();
    // The text in the field goes before Desc->Name, because Desc gets the new name only when
    // StreamForSave runs.
    text += typed.isEmpty() ? Desc->Name : typed;
    if (Storage->RecordId == -1 && !Storage->FileName.trimmed().isEmpty())
        text += QStringLiteral(" : ") + Storage->FileName;
    if (!text.isEmpty()) text += QStringLiteral(" - ");
    setWindowTitle(text + _(QStringLiteral("Konteeringu kirjeldus")));
    // The chart-of-accounts kind can be edited only while no company code is set, which matches
    // SaveToDatabase: company rows do not store it.
    edKPLAAN_ID->setEnabled(label.isEmpty());
}

// This version knows only files. True means that the save was dealt with, not that it succeeded,
// so FormCloseQuery still checks Modified afterwards.
bool TfmContDesc::SaveForClose()
{
    if (Save()) return true;
    ui::messageBox(ui::mtError, windowTitle(), PostingNoPlaceText(), ui::mbOK);
    return false;
}

bool TfmContDesc::FormCloseQuery()
{
    // Taking the focus to the window makes the field being edited lose it, so an edit that is
    // taken over on leaving the field is counted before Modified is read.
    setFocus();
    if (!Modified) return true;
    const int answer = ui::messageBox(ui::mtConfirmation, windowTitle(),
        _(QStringLiteral("Kirjeldust on muudetud, kas salvestame")), ui::mbYesNoCancel);
    if (answer == ui::mrNo) return true;
    if (answer != ui::mrYes) return false;
    // Only a description that is saved now may close: a refused or failed
    // save keeps the window with the edits.
    if (!SaveForClose()) return false;
    // A save can return true after a refusal, so the cleared flag and not the return value lets
    // the window go.
    return !Modified;
}

void TfmContDesc::closeEvent(QCloseEvent *event)
{
    // Starts as false, so an exception inside the query keeps the window open.
    bool close = false;
    guarded([this, &close] { close = FormCloseQuery(); });
    if (close)
        event->accept();
    else
        event->ignore();
}

// --- the chart-of-accounts kind --------------------------------------------------------------

void TfmContDesc::edKPLAAN_IDBtnClick()
{
    if (!dmMainData) return;
    // The query belongs to the main data module; the list only borrows it and is itself freed at
    // the end of this method.
    db::Query &kinds = dmMainData->GeneralChart->quKPLiigid;
    std::unique_ptr<TfmLihtValikuList> list(TfmListBaas::NewList<TfmLihtValikuList>(this, &kinds,
        _(QStringLiteral("Kontoplaani liigid")), QStringLiteral("KPLAAN_ID"), QStringLiteral("KPLAAN_NIMI"),
        edKPLAAN_ID->text().trimmed(), true, QString()));
    if (ui::execModal(list.get()) != ui::mrOk) return;
    const QString chosen = list->ResultCode.trimmed();
    // An empty choice, or one equal to the shown kind apart from blanks, leaves the field alone.
    if (!chosen.isEmpty() && chosen != edKPLAAN_ID->text().trimmed()) edKPLAAN_ID->setText(chosen);
}

// --- linked windows -----------------------------------------------------------------------

namespace
{
// Two linked windows answer each other's selection once: the answer of the
// second does not travel back, whatever the case of the names.
int ContLinkDepth = 0;
} // namespace

QMdiArea *TfmContDesc::OwnMdiArea() const
{
    // An editor inside an MDI area sits some levels below it, so the parents are climbed until the
    // area turns up. A window shown on its own yields null, and then it can have no partner.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *area = qobject_cast<QMdiArea *>(w)) return area;
    return nullptr;
}

// Returns the partner only while it is open in the same area. Otherwise it also drops the link and
// clears the check box, so asking for the partner tidies up after one that has been closed or
// moved away.
TfmContDesc *TfmContDesc::GetLinkedEditor()
{
    if (QCoreApplication::closingDown() || !LinkedEditor) {
        if (!LinkedEditor && cbScrollSlave->isChecked()) {
            // Signals of the box are held back so that clearing it from code is not handled as a
            // click of the user.
            const QSignalBlocker block(cbScrollSlave);
            cbScrollSlave->setChecked(false);
        }
        return nullptr;
    }
    QMdiArea *area = OwnMdiArea();
    // With no area around this window the flag stays false, and the link is dropped just as for a
    // partner that is gone.
    bool present = false;
    if (area)
        for (QMdiSubWindow *w : area->subWindowList())
            if (w->widget() == LinkedEditor.data()) present = true;
    if (!present) {
        LinkedEditor = nullptr;
        const QSignalBlocker block(cbScrollSlave);
        cbScrollSlave->setChecked(false);
        return nullptr;
    }
    return LinkedEditor.data();
}

void TfmContDesc::SetLinkedEditor(TfmContDesc *editor)
{
    // Links one way only: the given editor is not told. For windows that follow each other it has
    // to be called on both.
    LinkedEditor = editor;
    const QSignalBlocker block(cbScrollSlave);
    cbScrollSlave->setChecked(editor != nullptr);
}

void TfmContDesc::cbScrollSlaveClick()
{
    if (!cbScrollSlave->isChecked()) {
        // Clears this window's link; a partner that points here keeps its own.
        LinkedEditor = nullptr;
        return;
    }
    TfmContDesc *found = nullptr;
    if (QMdiArea *area = OwnMdiArea()) {
        const QList<QMdiSubWindow *> windows = area->subWindowList(QMdiArea::CreationOrder);
        QList<TfmContDesc *> editors;
        for (QMdiSubWindow *w : windows)
            if (auto *e = qobject_cast<TfmContDesc *>(w->widget()); e && e != this) editors << e;
        // First choice is a window that already follows this one, the newest first. With A, B and
        // C opened in that order and both B and C linked to A, ticking the box in A finds C.
        for (auto it = editors.crbegin(); it != editors.crend() && !found; ++it)
            if ((*it)->LinkedEditor.data() == this) found = *it;
        // Otherwise the oldest window without a partner is taken. If B is linked to D and C is
        // free, A gets C; if none is free, the box is cleared again below.
        for (TfmContDesc *e : editors)
            if (!found && !e->LinkedEditor) found = e;
    }
    LinkedEditor = found;
    if (!found) {
        const QSignalBlocker block(cbScrollSlave);
        cbScrollSlave->setChecked(false);
    }
}

void TfmContDesc::LinkedSelectGroup()
{
    // A raised counter means that this selection is itself the answer to the partner's, so it must
    // not be sent back.
    if (ContLinkDepth > 0 || GroupIndex < 0) return;
    TfmContDesc *other = GetLinkedEditor();
    if (!other) return;
    // Groups are matched by name and without regard to case, and the first match wins. A partner
    // that has no such group keeps its selection.
    const QString name = Desc->Groups[GroupIndex]->Name;
    int found = -1;
    for (int i = 0; i < other->lbGrupidVar->count() && found < 0; ++i)
        if (other->lbGrupidVar->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) found = i;
    if (found < 0) return;
    const int current = other->lbGrupidVar->currentRow();
    // This comparison does regard case: a partner standing on "müük" is selected again for "Müük".
    // The counter keeps even that from coming back.
    if (current >= 0 && other->lbGrupidVar->item(current)->text() == name) return;
    ++ContLinkDepth;
    // The guard lowers the counter on each way out, an exception included. A counter left raised
    // would switch off the linking of all editors for good.
    const auto done = qScopeGuard([] { --ContLinkDepth; });
    other->guarded([other, found] { other->SelectGroup(found, true); });
}

void TfmContDesc::LinkedSelectVariable(const QString &name)
{
    if (ContLinkDepth > 0 || VarIndex < 0) return;
    TfmContDesc *other = GetLinkedEditor();
    if (!other) return;
    // The group goes first, so that the variable is looked for in the partner's matching group. It
    // has lowered the counter again by the time it returns, so the counter is raised anew below.
    LinkedSelectGroup();
    // A line holds the name, a tab and further text. The tab in the prefix keeps "Summa" from
    // matching a line of "SummaKM". Case matters here, unlike for groups and rows.
    const QString prefix = name + QLatin1Char('\t');
    int found = -1;
    for (int i = 0; i < other->lbVarNames->count() && found < 0; ++i)
        if (other->lbVarNames->item(i)->text().startsWith(prefix)) found = i;
    if (found < 0) return;
    const int current = other->lbVarNames->currentRow();
    if (current >= 0 && other->lbVarNames->item(current)->text().startsWith(prefix)) return;
    ++ContLinkDepth;
    const auto done = qScopeGuard([] { --ContLinkDepth; });
    // Marking the line and running its click handler are separate steps, and both are needed for
    // the partner to react as if the user had chosen it.
    other->selectListLine(other->lbVarNames, found);
    other->guarded([other, found] { other->lbVarNamesClick(found); });
}

void TfmContDesc::LinkedSelectRow(const QString &name)
{
    if (ContLinkDepth > 0 || RowIndex < 0) return;
    TfmContDesc *other = GetLinkedEditor();
    if (!other) return;
    // As for variables, the partner's group is brought into line before its rows are searched.
    LinkedSelectGroup();
    int found = -1;
    for (int i = 0; i < other->lbRowNames->count() && found < 0; ++i)
        if (other->lbRowNames->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) found = i;
    if (found < 0) return;
    const int current = other->lbRowNames->currentRow();
    if (current >= 0 && other->lbRowNames->item(current)->text().compare(name, Qt::CaseInsensitive) == 0)
        return;
    // Raised before the partner is touched, since its click handler may call the linking methods
    // in turn.
    ++ContLinkDepth;
    const auto done = qScopeGuard([] { --ContLinkDepth; });
    other->selectListLine(other->lbRowNames, found);
    other->guarded([other, found] { other->lbRowNamesClick(found); });
}

void TfmContDesc::PageControl1Change()
{
    if (ContLinkDepth > 0) return;
    TfmContDesc *other = GetLinkedEditor();
    if (!other) return;
    // If the partner's page change calls this method there, it meets the raised counter and
    // returns at once.
    ++ContLinkDepth;
    const auto done = qScopeGuard([] { --ContLinkDepth; });
    other->PageControl1->setCurrentIndex(PageControl1->currentIndex());
}

// --- the MDI window -------------------------------------------------------------------------

TfmContDescMDI::TfmContDescMDI(QWidget *owner)
    : TfmContDesc(owner)
{
    setObjectName(QStringLiteral("fmContDescMDI"));
    // The window frees itself on closing, so it has to be created with new, and nobody may keep a
    // plain pointer to it past that.
    setAttribute(Qt::WA_DeleteOnClose);
    rgViiteOtsing->AddItem(QStringLiteral("Tee uus"));
    // Stands last, when the search item added by this class exists.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

QMdiSubWindow *TfmContDescMDI::ShowInMdiArea(QMdiArea *area)
{
    QMdiSubWindow *frame = ui::addFittedSubWindow(*area, *this);
    frame->show();
    return frame;
}

// --- the window of a transaction kind ------------------------------------------------------

TfmContDescMDI_TP::TfmContDescMDI_TP(QWidget *owner)
    : TfmContDescMDI(owner)
{
    setObjectName(QStringLiteral("fmContDescMDI_TP"));
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    Dokument1 = MainMenu1->addMenu(QStringLiteral("&Dokument"));
    Dokument1->setObjectName(QStringLiteral("Dokument1"));
    Salvesta1 = Dokument1->addAction(QStringLiteral("Salvesta"));
    Salvesta1->setObjectName(QStringLiteral("Salvesta1"));
    Salvestanimega1 = Dokument1->addMenu(QStringLiteral("Salvesta nimega"));
    Salvestanimega1->setObjectName(QStringLiteral("Salvestanimega1"));
    Firmaamdmebaasi1 = Salvestanimega1->addAction(QStringLiteral("Firma  andmebaasi"));
    Firmaamdmebaasi1->setObjectName(QStringLiteral("Firmaamdmebaasi1"));
    ldisesseandmebaasi1 = Salvestanimega1->addAction(QStringLiteral("Üldisesse andmebaasi"));
    ldisesseandmebaasi1->setObjectName(QStringLiteral("ldisesseandmebaasi1"));
    Faili1 = Salvestanimega1->addAction(QStringLiteral("Faili"));
    Faili1->setObjectName(QStringLiteral("Faili1"));
    // The cast is not checked. It relies on the base class having set a QVBoxLayout, so a change
    // of that layout's type would break this line without an error from the compiler.
    static_cast<QVBoxLayout *>(layout())->setMenuBar(MainMenu1);

    // Each menu action runs its method inside guarded, so the click methods themselves carry no
    // error handling.
    auto item = [this](QAction *action, void (TfmContDescMDI_TP::*handler)()) {
        connect(action, &QAction::triggered, this,
            [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    item(Salvesta1, &TfmContDescMDI_TP::Salvesta1Click);
    item(Firmaamdmebaasi1, &TfmContDescMDI_TP::Firmaamdmebaasi1Click);
    item(ldisesseandmebaasi1, &TfmContDescMDI_TP::ldisesseandmebaasi1Click);
    item(Faili1, &TfmContDescMDI_TP::Faili1Click);
    UpdateCaption();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

namespace
{
void PostingDescsChanged()
{
    // The callback is optional; when it is unset nothing happens.
    if (PostingEditorLinks().TyypLausendidChanged) PostingEditorLinks().TyypLausendidChanged();
}

QString PostingCommonRefusedText()
{
    return DescSaveStatusText(TDescSaveStatus::CommonNotAllowed, TDescKind::Posting);
}
} // namespace

bool TfmContDescMDI_TP::Save(bool canWriteCommon)
{
    // Files come first. A true from the base only says that the file save was dealt with, so
    // Modified gives the real result. A false means there is no file, and the database rows
    // follow.
    if (TfmContDesc::Save()) return !Modified;
    if (!Storage->HasLocation()) {
        ui::messageBox(ui::mtError, ui::titleError(), PostingNoPlaceText(), ui::mbOK);
        return false;
    }
    bool saved = false;
    // A company row is written without a question. A common row needs both the right to write it
    // and a confirmation.
    if (!Storage->CompanyCode.trimmed().isEmpty()) {
        // A row of another company's database is not this window's to write.
        if (!Storage->IsOpenCompanyRow()) return false;
        saved = SaveToDatabase(Storage->RecordId, Storage->CompanyCode.trimmed());
    } else if (canWriteCommon) {
        if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
                _(QStringLiteral("Kirjutame keskbaasi vormi üle?")), ui::mbOKCancel)
            != ui::mrOk)
            return false;
        saved = SaveToDatabase(Storage->RecordId, QString());
    } else {
        ui::messageBox(ui::mtError, ui::titleError(), PostingCommonRefusedText(), ui::mbOK);
        return false;
    }
    // The main window hears of the change only after a successful save.
    if (saved) PostingDescsChanged();
    return saved;
}

bool TfmContDescMDI_TP::SaveAs(bool canWriteCommon, int target)
{
    if (target == 1) {
        TfmContDesc::SaveAs();
        return !Modified;
    }
    if (target < 1 || target > 3) throw EAppError(QStringLiteral("Ootamatu iKuhu väärtus"));
    // Refused before the list opens, because the list could already add a row to the common
    // database.
    if (target == 3 && !canWriteCommon) {
        ui::messageBox(ui::mtError, ui::titleError(), PostingCommonRefusedText(), ui::mbOK);
        return false;
    }
    const TDescPlace place = target == 2 ? TDescPlace::Company : TDescPlace::Common;
    qint32 kontId = 0;
    {
        // The list may add the target row; it commits that on its own.
        db::Transaction trList(place == TDescPlace::Company ? &dmMainData->dbFirma : &dmMainData->dbMainData);
        trList.Params = db::ReadCommittedWait();
        std::unique_ptr<TfmValiKont> list(
            TfmListBaas::NewList<TfmValiKont>(this, -1, 0, 1, &trList, nullptr));
        const bool chosen = ui::execModal(list.get()) == ui::mrOk;
        kontId = list->ChosenId;
        // ChosenId has been read, so the list can go; it must be gone before the transaction it
        // works in is ended. The commit also runs after a cancel, and a cancel returns only after
        // it.
        list.reset();
        if (trList.InTransaction()) trList.Commit();
        if (!chosen || kontId <= 0) return false;
    }

    // A description of the common database (or of a file) that becomes the
    // company's own: the kinds that used the common row may follow it.
    bool relink = false;
    qint32 oldId = 0;
    QString oldCaption;
    if (target == 2 && Storage->HasLocation() && Storage->CompanyCode.trimmed().isEmpty()) {
        relink = true;
        oldId = Storage->RecordId;
        // Taken now, because a successful save rewrites the window title.
        oldCaption = windowTitle();
    }
    // A blank label makes SaveToDatabase choose the common database, so it has to agree with the
    // place picked for the list above.
    const QString label = target == 2 ? dmMainData->CompanyCode.trimmed() : QString();

    // The save and the relinking are one unit of work: a failure of either
    // leaves both databases and the window's place as they were.
    db::Transaction trCommon(&dmMainData->dbMainData);
    db::Transaction trCompany(&dmMainData->dbFirma);
    trCommon.Params = db::ReadCommittedWait();
    trCompany.Params = db::ReadCommittedWait();
    const TStorageKeeper before = *Storage;
    bool saved = false;
    bool relinked = false;
    try {
        db::TransactionScope common(trCommon);
        db::TransactionScope company(trCompany);
        // Built on both transactions, so that the row is written inside them and not in ones of
        // its own.
        TDescStorage storage(trCommon, trCompany);
        saved = SaveToDatabase(storage, kontId, label);
        if (saved && relink && oldId != 0)
            relinked = dmMainData->TransLinks->PropagateDescriptionLinks(
                StorageKind(), oldId, oldCaption, Storage->RecordId, trCompany);
        // The commits wait until both the save and the relinking have come through. A refused save
        // leaves the block without them.
        if (saved) {
            common.commit();
            company.commit();
        }
    } catch (...) {
        // With saved set, the exception came from the relinking or a commit, after AfterSave had
        // already marked the window as saved. That is taken back here: the former place, the
        // modified mark and the caption. SaveToDatabase handles its own exceptions, so without
        // saved there is nothing to take back.
        if (saved) {
            *Storage = before;
            Modified = true;
            UpdateCaption();
        }
        ShowDescNotSaved();
        return false;
    }
    if (!saved) return false;
    PostingDescsChanged();
    // Stays false for a save to the common database, for one that began from a company row and
    // when the relinking reports false. The user then has to choose the new description by hand.
    if (!relinked)
        ui::messageBox(ui::mtWarning, ui::titleWarning(),
            _(QStringLiteral("Uude kohta salvestatud vormide kasutuselevõtt ei toimu automaatselt. \n"
                             "Vali vajalike tehinguliikide juures uus vorm käsitsi!")),
            ui::mbOK);
    return true;
}

bool TfmContDescMDI_TP::SaveForClose()
{
    // "Salvesta" passes over a row of another company's database in silence;
    // closing tells why the window stays.
    if (Storage->InDatabase() && !Storage->CompanyCode.trimmed().isEmpty() && !Storage->IsOpenCompanyRow()) {
        ui::messageBox(ui::mtError, windowTitle(), PostingNoPlaceText(), ui::mbOK);
        return false;
    }
    return Save(dmMainData && dmMainData->UserIsAdmin);
}

void TfmContDescMDI_TP::Salvesta1Click()
{
    Save(dmMainData && dmMainData->UserIsAdmin);
}

void TfmContDescMDI_TP::Firmaamdmebaasi1Click()
{
    SaveAs(dmMainData && dmMainData->UserIsAdmin, 2);
    // A company row keeps no chart-of-accounts kind: showing the company's is
    // no change of the description.
    ++UpdateDepth;
    KplaanId = dmMainData ? dmMainData->ChartId.trimmed() : QString();
    edKPLAAN_ID->setText(KplaanId);
    --UpdateDepth;
}

void TfmContDescMDI_TP::ldisesseandmebaasi1Click()
{
    SaveAs(dmMainData && dmMainData->UserIsAdmin, 3);
}

void TfmContDescMDI_TP::Faili1Click()
{
    SaveAs(dmMainData && dmMainData->UserIsAdmin, 1);
}

// --- opening ----------------------------------------------------------------------------------

TfmContDescMDI_TP *EditFirmaTehingKonteering(QMdiArea *area, int kontOma, int kontId)
{
    // Created without an owner. If the load fails the window was never shown, so closing cannot
    // free it and it is deleted here.
    auto *window = new TfmContDescMDI_TP;
    QString label;
    if (kontOma == 2) {
        // Set before the load, which fills KplaanId only for common rows.
        window->KplaanId = dmMainData ? dmMainData->ChartId.trimmed() : QString();
        label = dmMainData ? dmMainData->CompanyCode.trimmed() : QString();
    }
    if (!window->LoadFromDatabase(kontId, 0, label)) {
        delete window;
        return nullptr;
    }
    // Without an area the window comes back unshown, and showing it is up to the caller.
    if (area) window->ShowInMdiArea(area);
    return window;
}
