/*
 * Edits one web shop document of an article: either a file, whose bytes and time are kept in the
 * row, or a web link. FILE_TYPE decides which, and FullPath turns the stored name into a path or
 * address accordingly. TakeFile loads a chosen file into the row; btOpenDocClick compares the
 * stored time with the copy on disk and has the bytes written out again when they differ. The
 * content itself is shown only as a size, which a dataset observer keeps current.
 */
#include "warehouse/articles/artwshopdoc.h"

#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/webshop.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/columns.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"
#include "warehouse/articles/articlecard.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// Tests the module and its WebShop part together, so callers may go through WebShop without a test
// of their own.
TdmLaduMainData &wdMain()
{
    if (!dmLaduMainData || !dmLaduMainData->WebShop) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    return *dmLaduMainData;
}

// Edit can be any control with setDataSource and setDataField. The parent owns the new control, as
// usual in Qt.
template <class Edit> Edit *wdBound(QWidget *parent, db::DataSet *ds, const char *field, const char *name)
{
    auto *edit = new Edit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDataSource(ds);
    edit->setDataField(QLatin1String(field));
    return edit;
}

} // namespace

// Without a dataset the module's own document query is edited. wdMain() is called for it before
// the base form is built, so a missing module throws at that point.
TfmArtWShopDoc::TfmArtWShopDoc(QWidget *owner, bool insert, db::DataSet *dataSet)
    : TfmDataEditForm(owner, dataSet ? dataSet : &wdMain().WebShop->quArtWShopDoc, insert)
{
    setObjectName(QStringLiteral("fmArtWShopDoc"));
    setWindowTitle(_("Artikli dokument veebipoes"));
    db::DataSet *ds = MainDataSource;
    auto *layout = new QFormLayout(Panel1);
    const auto row = [&](const char *caption, QWidget *field) {
        auto *label = new QLabel(_(QString::fromUtf8(caption)), Panel1);
        label->setBuddy(field);
        layout->addRow(label, field);
    };
    const auto rowWith = [&](const char *caption, QWidget *field, std::initializer_list<QWidget *> more) {
        auto *line = new QHBoxLayout;
        line->addWidget(field, 1);
        for (QWidget *w : more)
            line->addWidget(w);
        auto *label = new QLabel(_(QString::fromUtf8(caption)), Panel1);
        label->setBuddy(field);
        layout->addRow(label, line);
    };

    // "0" and "1" are the stored values. The rest of the form tests FILE_TYPE with toInt() == 0,
    // so an empty type counts as a document file.
    rgFileType = new TDBRadioGroup(_("Tüüp"), { _("dokumendifail"), _("veebilink") },
        { QStringLiteral("0"), QStringLiteral("1") }, Panel1);
    rgFileType->setObjectName(QStringLiteral("rgFileType"));
    rgFileType->setDataSource(ds, QStringLiteral("FILE_TYPE"));
    layout->addRow(rgFileType);

    edFileName = wdBound<TDBEdit>(Panel1, ds, "FILE_NAME", "edFileName");
    edFileName->setMinimumWidth(380);
    btChooseFile = new QPushButton(QStringLiteral("..."), Panel1);
    btChooseFile->setObjectName(QStringLiteral("btChooseFile"));
    btChooseFile->setToolTip(_("Dokumendifaili valik"));
    btChooseFile->setMaximumWidth(32);
    btOpenDoc = new QPushButton(_("Ava"), Panel1);
    btOpenDoc->setObjectName(QStringLiteral("btOpenDoc"));
    btOpenDoc->setToolTip(_("(Salvesta ja) Ava dokument"));
    rowWith("Failinimi / URL:", edFileName, { btChooseFile, btOpenDoc });

    edDescription = wdBound<TDBEdit>(Panel1, ds, "DESCRIPTION", "edDescription");
    row("Kirjeldus:", edDescription);
    cbFilePurpose = new TDBValComboBox(Panel1);
    cbFilePurpose->setObjectName(QStringLiteral("cbFilePurpose"));
    cbFilePurpose->setComboStyle(TDBValComboBox::csDropDown);
    // A purpose not in the company's list may still be typed.
    cbFilePurpose->setItems(wdMain().ReadListSetting());
    cbFilePurpose->setDataSource(ds);
    cbFilePurpose->setDataField(QStringLiteral("FILE_PURPOSE"));
    row("Otstarve:", cbFilePurpose);
    edMimeType = wdBound<TDBEdit>(Panel1, ds, "MIME_TYPE", "edMimeType");
    row("MIME-tüüp:", edMimeType);
    edTitle = wdBound<TDBEdit>(Panel1, ds, "TITLE", "edTitle");
    row("Pealkiri:", edTitle);

    // A plain edit, not bound to the dataset: FILE_BIN is binary, and showFileBin writes only its
    // size here.
    edFileBin = new QLineEdit(Panel1);
    edFileBin->setObjectName(QStringLiteral("edFileBin"));
    edFileBin->setReadOnly(true);
    btClearFileBin = new QPushButton(QStringLiteral("X"), Panel1);
    btClearFileBin->setObjectName(QStringLiteral("btClearFileBin"));
    btClearFileBin->setToolTip(_("Tühjenda faili sisu"));
    btClearFileBin->setMaximumWidth(32);
    rowWith("Faili sisu:", edFileBin, { btClearFileBin });

    edArtVarTyyp = wdBound<TDBEditBtn>(Panel1, ds, "ART_VAR_TYYP_NIMI", "edArtVarTyyp");
    edArtVarTyyp->OnBtnClick = [this](QObject *) { lookup(edArtVarTyyp, "ART_VAR_TYYP_NIMI"); };
    row("Lisaomadus:", edArtVarTyyp);
    edArtVarVar = wdBound<TDBEditBtn>(Panel1, ds, "ART_VAR_VAR_VALUE_0", "edArtVarVar");
    edArtVarVar->OnBtnClick = [this](QObject *) { lookup(edArtVarVar, "ART_VAR_VAR_VALUE_0"); };
    row("Väärtus (kasutuse filter):", edArtVarVar);

    // Exceptions must not pass out through Qt's signal delivery, so one such as the EAppError of
    // TakeFile ends as a message. ui::UnexpectedDialog alone is passed on.
    const auto guardedClick = [this](QPushButton *button, void (TfmArtWShopDoc::*click)()) {
        connect(button, &QPushButton::clicked, this, [this, click] {
            try {
                (this->*click)();
            } catch (const ui::UnexpectedDialog &) {
                throw;
            } catch (...) {
                ui::showCurrentException();
            }
        });
    };
    guardedClick(btChooseFile, &TfmArtWShopDoc::btChooseFileClick);
    guardedClick(btOpenDoc, &TfmArtWShopDoc::btOpenDocClick);
    guardedClick(btClearFileBin, &TfmArtWShopDoc::btClearFileBinClick);
    edFileName->installEventFilter(this);
    edFileBin->installEventFilter(this);

    // Keeps the shown size in step when the row changes by other means than this form's buttons.
    // The call after it covers the state at opening, for which no event comes.
    if (ds) m_observer = ds->addObserver([this](db::DataEvent, int) { showFileBin(); });
    showFileBin();
    edFileName->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmArtWShopDoc::~TfmArtWShopDoc()
{
    // The dataset may outlive the form and the observer holds this form's pointer, so it must go
    // now. 0 means none was added.
    if (MainDataSource && m_observer) MainDataSource->removeObserver(m_observer);
}

void TfmArtWShopDoc::showFileBin()
{
    const db::Field *bin = MainDataSource && MainDataSource->Active()
        ? MainDataSource->FindField(QStringLiteral("FILE_BIN"))
        : nullptr;
    // A closed set, a missing field, a null and empty bytes all give 0 and a blank text; 2048
    // bytes show as "2048" with the unit.
    const qsizetype size = bin && !bin->IsNull() ? bin->AsBytes().size() : 0;
    edFileBin->setText(size > 0 ? QString::number(size) + _(" baiti") : QString());
}

bool TfmArtWShopDoc::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == edFileName || watched == edFileBin)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & Qt::ControlModifier)) {
            // Goes through the button and not straight to the handler, so the exception guard
            // applies. The key is consumed even when the button is disabled, so Ctrl+Enter does
            // not reach the rest of the form.
            if (btChooseFile->isEnabled()) btChooseFile->click();
            return true;
        }
    }
    return TfmDataEditForm::eventFilter(watched, event);
}

// Gives an empty string when the row has no name; both callers rely on that to tell that there is
// no document yet.
QString TfmArtWShopDoc::FullPath() const
{
    const db::DataSet &ds = *MainDataSource;
    const QString name = db::col::trimmed(ds, "FILE_NAME");
    if (name.isEmpty()) return QString();
    return wdMain().ResolveWShopDocPath(name, db::col::trimmed(ds, "FILE_TYPE").toInt());
}

void TfmArtWShopDoc::btChooseFileClick()
{
    if (!btChooseFile->isEnabled()) return;
    const db::DataSet &ds = *MainDataSource;
    const QString path = FullPath();
    QString folder;
    // Only a document file has a folder to start from; a link falls through to the web shop's
    // document folder, as does a folder that no longer exists.
    if (db::col::trimmed(ds, "FILE_TYPE").toInt() == 0 && !path.isEmpty())
        folder = QFileInfo(path).absolutePath();
    if (folder.isEmpty() || !QDir(folder).exists()) folder = wdMain().WebShop->GetWebShopDocDir();
    ui::FileRequest request;
    request.caption = _("Dokumendifaili valik");
    request.folder = folder;
    request.fileName
        = db::col::trimmed(ds, "FILE_TYPE").toInt() == 0 ? QFileInfo(path).fileName() : QString();
    const ui::FileChoice choice = ui::chooseFile(request);
    // Cancelling leaves the row as it was, since nothing has been edited yet.
    if (!choice.accepted || choice.files.isEmpty()) return;
    TakeFile(choice.files.first());
}

// Fills the row but does not post it, so the change is still open to saving or cancelling.
void TfmArtWShopDoc::TakeFile(const QString &path)
{
    TMyHourGlass wait;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw EAppError(_("Faili ei saa lugeda: ") + path);
    // The whole file is read before the row is touched, so a file that cannot be opened changes
    // nothing.
    const QByteArray content = file.readAll();
    db::DataSet &ds = *MainDataSource;
    if (!ds.Editing()) ds.Edit();
    // Set before the name, because the name is cut to its last part only for a document file; a
    // row that was a link becomes a file here.
    ds.FieldByName(QStringLiteral("FILE_TYPE"))->setAsInteger(0);
    // The field keeps the name without its folder for a document file.
    ds.FieldByName(QStringLiteral("FILE_NAME"))->setText(path);
    if (!ds.Editing()) ds.Edit();
    // The time of the file is stored beside its bytes; btOpenDocClick later compares it with the
    // copy on disk.
    ds.FieldByName(QStringLiteral("FILE_TIMESTAMP"))->setValue(QFileInfo(path).lastModified());
    ds.FieldByName(QStringLiteral("FILE_BIN"))->setAsBytes(content);
    showFileBin();
}

void TfmArtWShopDoc::btOpenDocClick()
{
    const QString path = FullPath();
    if (path.isEmpty()) return;
    const db::DataSet &ds = *MainDataSource;
    const bool documentFile = db::col::trimmed(ds, "FILE_TYPE").toInt() == 0;
    QString target = path;
    if (documentFile) {
        target = QFileInfo(path).absoluteFilePath();
        const db::Field *bin = ds.FindField(QStringLiteral("FILE_BIN"));
        const db::Field *stamp = ds.FindField(QStringLiteral("FILE_TIMESTAMP"));
        // Without a stored time this is an invalid QDateTime, which differs from the time of any
        // existing file, so the question below is asked.
        const QDateTime stored = stamp && !stamp->IsNull() ? stamp->Value().toDateTime() : QDateTime();
        // With no stored bytes there is nothing to write out, and the file on disk is used as it
        // is.
        const QByteArray content = bin && !bin->IsNull() ? bin->AsBytes() : QByteArray();
        const QFileInfo info(target);
        // The stored bytes are the document: a missing copy, or one of
        // another time, is written out first where the user says.
        if (!content.isEmpty() && (!info.exists() || info.lastModified() != stored)) {
            ui::FileRequest request;
            request.mode = ui::FileRequest::Save;
            request.caption = _("Dokumendi salvestamine");
            // The proposed place is the document's own path, so accepting it replaces the outdated
            // copy, after the overwrite prompt.
            request.folder = info.absolutePath();
            request.fileName = info.fileName();
            request.overwritePrompt = true;
            const ui::FileChoice choice = ui::chooseFile(request);
            // Cancelling the save also cancels the opening; the outdated copy is not shown
            // instead.
            if (!choice.accepted || choice.files.isEmpty()) return;
            // From here on the document is the copy just saved, wherever the user put it.
            target = choice.files.first();
            TMyHourGlass wait;
            QFile out(target);
            // A short write, as on a full disk, counts as a failure just like a file that cannot
            // be opened.
            if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
                throw EAppError(_("Faili ei saa kirjutada: ") + target);
            // Must come before the time is set: bytes still in the buffer would be written later
            // and move the modification time again.
            out.flush();
            // Gives the copy the stored time, so that the next opening from the same place finds
            // them equal and does not ask again.
            if (stored.isValid()) out.setFileTime(stored, QFileDevice::FileModificationTime);
            out.close();
        }
        // Only a known kind of document opens; any other file is shown in
        // its folder, never run.
        if (!warehouse::IsOpenableDocument(target)) target = QFileInfo(target).absolutePath();
    } else if (!warehouse::IsOpenableDocument(target)) {
        // A link has no folder to fall back on, so an unknown kind ends with the message.
        ui::ShowMessage(_("Viga: ei saa dokumenti '") + path + _("' avada !"));
        return;
    }
    if (!ui::openExternal(target)) ui::ShowMessage(_("Viga: ei saa dokumenti '") + target + _("' avada !"));
}

void TfmArtWShopDoc::btClearFileBinClick()
{
    db::DataSet &ds = *MainDataSource;
    db::Field *bin = ds.FindField(QStringLiteral("FILE_BIN"));
    // Returns before Edit when there is nothing to clear, so the row does not become changed for
    // no reason.
    if (!bin || bin->IsNull() || bin->AsBytes().isEmpty()) return;
    if (!ds.Editing()) ds.Edit();
    // Only the bytes go; name and time stay. A later opening then uses the file on disk.
    ds.FieldByName(QStringLiteral("FILE_BIN"))->Clear();
    showFileBin();
}

void TfmArtWShopDoc::lookup(TDBEditBtn *edit, const char *field)
{
    if (!dmOtsija || !MainDataSource) return;
    db::Field *f = MainDataSource->FindField(QLatin1String(field));
    if (!f) return;
    // The edit buttons call this directly and not through guardedClick, so the same handling of
    // exceptions is repeated here.
    try {
        dmOtsija->LookupField(*f, edit->text(), true, nullptr);
    } catch (const ui::UnexpectedDialog &) {
        throw;
    } catch (...) {
        ui::showCurrentException();
    }
}
