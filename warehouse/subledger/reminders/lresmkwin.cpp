/*
 * Shows one reminder letter in an MDI window and runs what can be done with it: output, mail,
 * deletion, its log and opening the linked documents. The constructor builds the widgets, loads
 * the letter into a TdmLResProblMemo, binds the widgets to its datasets and then sets which
 * commands are enabled. The print, preview and PDF overrides meet in PrintLetter, which leaves the
 * work to TLResMkOut. The widgets point into the module's datasets, so the destructor unbinds them
 * before it deletes the module. OpenLetterWindow is the way in and reuses a window that already
 * shows the letter.
 */
#include "warehouse/subledger/reminders/lresmkwin.h"

#include "common/masterdata/ladumaindata.h"
#include "common/registers/selectionlists.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/dateinput.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "platform/db/columns.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/subledger/reminders/lresmkout.h"
#include "warehouse/subledger/reminders/lresproblmemo.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace
{

} // namespace

// The order matters: bind needs both the widgets of build and the datasets of the module, and
// UpdateCaption needs the menu actions and the loaded head. dmLaduMainData must exist before a
// window is made.
TfmLResProblMemo::TfmLResProblMemo(QWidget *owner, int letterId)
    : TfmMDIBaas(owner)
{
    build();
    TMyHourGlass wait;
    // The application owns the module, so a letter being deleted while the
    // window goes still has its transaction to end in.
    m_module = new TdmLResProblMemo(qApp, *dmLaduMainData, letterId);
    bind();
    UpdateCaption();
}

// The child widgets are destroyed by the base class after this body, when the module is already
// gone. The grid model and the edits therefore let go of the datasets first. The module's parent
// is the application, so the delete here is what makes it go with its window.
TfmLResProblMemo::~TfmLResProblMemo()
{
    CleanupMailAttachments();
    if (m_rowsModel) m_rowsModel->setDataSet(nullptr);
    for (TDBEdit *edit : { edNr, edSeisuga, edPartner, edKirjaLiik, dbtKuluArveHeadId, edValKood, edVolgKokku,
             edMadeBy, edMade })
        edit->setDataSource(nullptr);
    delete m_module;
}

void TfmLResProblMemo::build()
{
    // Closing destroys the window and with it the module, so a pointer got from FindLetterWindow
    // or OpenLetterWindow is good only while the window is open.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("fmLResProblMemo"));

    auto *top = new QWidget(this);
    auto *topRow = new QHBoxLayout(top);
    // Adds one read-only field to a row. A width above 0 caps the edit and gives it no stretch; 0
    // lets it share the free space, as edPartner and edKirjaLiik do. An empty label adds no label,
    // which puts edMade right beside edMadeBy.
    const auto headEdit = [&](QWidget *panel, QHBoxLayout *row, TDBEdit *&edit, const QString &label,
                              const char *name, int width) {
        if (!label.isEmpty()) row->addWidget(new QLabel(label, panel));
        edit = new TDBEdit(panel);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnlyLink(true);
        edit->setReadOnly(true);
        if (width > 0) edit->setMaximumWidth(width);
        row->addWidget(edit, width > 0 ? 0 : 1);
    };
    headEdit(top, topRow, edNr, _("Nr:"), "edNr", 70);
    headEdit(top, topRow, edSeisuga, _("Seisuga:"), "edSeisuga", 90);
    headEdit(top, topRow, edPartner, _("Partner:"), "edPartner", 0);
    headEdit(top, topRow, edKirjaLiik, _("Kirja liik:"), "edKirjaLiik", 0);
    headEdit(top, topRow, dbtKuluArveHeadId, _("Kuluarve:"), "dbtKuluArveHeadId", 160);
    dbtKuluArveHeadId->setCursor(Qt::PointingHandCursor);
    dbtKuluArveHeadId->setToolTip(_("Ava kuluarve"));
    // Clicks on this field arrive in eventFilter, which opens the invoice.
    dbtKuluArveHeadId->installEventFilter(this);
    headEdit(top, topRow, edValKood, _("Võlad:"), "edValKood", 50);
    headEdit(top, topRow, edVolgKokku, _("Kokku:"), "edVolgKokku", 110);
    ClientLayout()->addWidget(top);

    DBGrid1 = new TDataSetGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The model starts without a dataset, as the module does not exist yet; bind supplies it.
    m_rowsModel = new db::DataSetModel(nullptr, DBGrid1);
    DBGrid1->setModel(m_rowsModel);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Moves the dataset to the row chosen in the grid, because OpenRowDocument reads the dataset's
    // current row and not the selection. When the dataset is already on that row nothing is done,
    // so a move that began in the dataset does not come back to it. The connection has to follow
    // setModel, which gives the view a new selection model.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, DBGrid1,
        [this](const QModelIndex &current) {
            db::DataSet *ds = m_rowsModel->dataSet();
            if (!ds || !ds->Active() || !current.isValid() || ds->RecNo() == current.row()) return;
            guarded([ds, current] { ds->setRecNo(current.row()); });
        });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { guarded([this] { OpenRowDocument(); }); });
    ClientLayout()->addWidget(DBGrid1, 1);

    auto *bottom = new QWidget(this);
    auto *bottomRow = new QHBoxLayout(bottom);
    headEdit(bottom, bottomRow, edMadeBy, _("Koostatud:"), "edMadeBy", 120);
    headEdit(bottom, bottomRow, edMade, QString(), "edMade", 150);
    FitDateEdit(edSeisuga);
    FitDateEdit(edMade, true);
    bottomRow->addStretch(1);
    btOk = new QPushButton(_("&Salvesta"), bottom);
    btOk->setObjectName(QStringLiteral("btOk"));
    btCancel = new QPushButton(_("Jä&ta"), bottom);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    bottomRow->addWidget(btOk);
    bottomRow->addWidget(btCancel);
    ClientLayout()->addWidget(bottom);
    connect(btOk, &QPushButton::clicked, this, [this] {
        guarded([this] {
            if (m_module) m_module->Save();
        });
    });
    connect(btCancel, &QPushButton::clicked, this, [this] {
        guarded([this] {
            if (m_module) m_module->Cancel();
        });
    });

    // Added from the last up: each goes to the top of the menu.
    mnuAvaAlusdokument = AddDocumentCommand("mnuAvaAlusdokument", _("Ava aktiivse rea alusdokument"),
        QKeySequence(Qt::Key_F3), [this] { OpenRowDocument(); });
    mnuAvaKuluarve = AddDocumentCommand(
        "mnuAvaKuluarve", _("Ava kuluarve"), QKeySequence(), [this] { OpenExpenseInvoice(); });
    mnuKustuta
        = AddDocumentCommand("mnuKustuta", _("Kustuta"), QKeySequence(), [this] { mnuKustutaClick(); });
    Toimingutelogi1 = AddDocumentCommand(
        "Toimingutelogi1", _("Toimingute logi"), QKeySequence(), [this] { Toimingutelogi1Click(); });
}

// The names must be columns of the module's head query; PART_NIMI, RES_MK_LIIGID_NIMI and
// VOLG_KOKKU are joined or computed there. L_DOK_HEAD_ID_MK holds an id but is displayed as the
// invoice's type, number and date through the field's own text handler. An edit added here must
// also be added to the list in the destructor.
void TfmLResProblMemo::bind()
{
    db::DataSet &head = m_module->quResMkHead;
    const QPair<TDBEdit *, const char *> edits[] = { { edNr, "RES_MK_HEAD_ID" },
        { edSeisuga, "KUUPAEV_SEISUGA" }, { edPartner, "PART_NIMI" }, { edKirjaLiik, "RES_MK_LIIGID_NIMI" },
        { dbtKuluArveHeadId, "L_DOK_HEAD_ID_MK" }, { edValKood, "VAL_KOOD" }, { edVolgKokku, "VOLG_KOKKU" },
        { edMadeBy, "MADE_BY" }, { edMade, "MADE" } };
    for (const auto &e : edits) {
        e.first->setDataSource(&head);
        e.first->setDataField(QString::fromLatin1(e.second));
    }
    m_rowsModel->setDataSet(&m_module->quResMkRead);
}

// Ids of 0 or less never match, so a window whose letter was not found, where GetLetterId gives 0,
// is not taken for one.
bool TfmLResProblMemo::IsCurrentLetter(int letterId) const
{
    return letterId > 0 && m_module && m_module->GetLetterId() == letterId;
}

// When the letter was not found the title is left as it was and the commands that need a letter
// are switched off. Call this again whenever the head is reopened or its invoice link changes.
void TfmLResProblMemo::UpdateCaption()
{
    const bool open = m_module && m_module->quResMkHead.Active() && !m_module->quResMkHead.IsEmpty();
    if (open) setWindowTitle(warehouse::LetterCaption(m_module->quResMkHead));
    // The letter is shown, not edited.
    btOk->setEnabled(false);
    btCancel->setEnabled(false);
    for (QAction *action : { Trki1, Vaata1, SalvestaPDF1 })
        if (action) action->setEnabled(open);
    // A letter without a linked invoice has nothing to open here.
    mnuAvaKuluarve->setEnabled(open && db::col::integer(m_module->quResMkHead, "L_DOK_HEAD_ID_MK") > 0);
    mnuKustuta->setEnabled(open);
}

bool TfmLResProblMemo::PrintLetter(int mode, const QString &fileName, bool related)
{
    // The module's own id is passed in, so this only asks whether a letter is loaded.
    if (!IsCurrentLetter(m_module ? m_module->GetLetterId() : 0)) return false;
    warehouse::TLResMkOut out(this);
    // The printer is chosen before anything is put out, and giving up there ends the call with
    // false.
    if (mode == 1 && !out.SetupPrinter()) return false;
    // Output logs the print and the preview itself.
    const bool done = out.Output(m_module->GetLetterId(), mode, fileName);
    // The invoices follow only a letter that was really printed, and their outcome does not change
    // the result. The list is needed for the call but is not read afterwards.
    if (done && mode == 1 && related) {
        QStringList none;
        out.RelatedInvoices(m_module->GetLetterId(), 1, QString(), none);
    }
    return done;
}

void TfmLResProblMemo::LogAction(int code, const QString &explanation)
{
    if (m_module) warehouse::LogLetterAction(m_module->GetLetterId(), code, explanation);
}

bool TfmLResProblMemo::CanPrint()
{
    return m_module && m_module->GetLetterId() > 0;
}

// The number of copies is not used. Yes prints the letter and its invoices, No the letter alone,
// and Cancel or closing the box prints nothing.
void TfmLResProblMemo::Print(int)
{
    const int answer
        = ui::messageBox(ui::mtConfirmation, Caption(), _("Kas trükime ka seotud arved?"), ui::mbYesNoCancel);
    if (answer == ui::mrCancel || answer == ui::mrNone) return;
    PrintLetter(1, QString(), answer == ui::mrYes);
}

void TfmLResProblMemo::Preview()
{
    PrintLetter(2, QString(), false);
}

bool TfmLResProblMemo::ExportPdf(const QString &fileName, bool)
{
    return PrintLetter(3, fileName, false);
}

QString TfmLResProblMemo::GetMailRecipient()
{
    return m_module ? warehouse::LetterRecipients(m_module->quResMkHead, false) : QString();
}

QString TfmLResProblMemo::GetDefaultFileName(const QString &extension)
{
    return m_module ? MakeLetterFileName(m_module->quResMkHead, extension) : QString();
}

// The base class sets its defaults first, so the letter's text set after it stays in force.
bool TfmLResProblMemo::ResetMailFields()
{
    TfmMDIBaas::ResetMailFields();
    if (m_module) MailBodyTemplate = warehouse::LetterMailText(m_module->quResMkHead);
    return true;
}

// Without the module or the master data the template comes back with its tags unfilled.
QString TfmLResProblMemo::ExpandTemplate(const QString &templ, const QString &fileName)
{
    if (!m_module || !dmLaduMainData) return templ;
    return dmLaduMainData->FillTemplateTags(templ, m_module->quResMkHead, QString(), fileName);
}

// Makes files of the related invoices in the temporary folder and attaches them to the mail. The
// paths are kept in m_attachments, as the files must stay until the mail is done with and
// CleanupMailAttachments needs to know what to delete.
void TfmLResProblMemo::AddMailAttachments(int)
{
    if (!m_module
        || ui::messageBox(ui::mtConfirmation, Caption(), _("Kas saadame ka seotud arved?"), ui::mbYesNo)
            != ui::mrYes)
        return;
    QStringList files;
    warehouse::TLResMkOut out(this);
    QString folder = QDir::tempPath();
    // The folder is handed over with its closing slash.
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    out.RelatedInvoices(m_module->GetLetterId(), 2, folder, files);
    for (const QString &entry : files) {
        // An entry has the form path=name and is split at the first equals sign:
        // "/tmp/a.pdf=Invoice 12.pdf" gives the path "/tmp/a.pdf" and the name "Invoice 12.pdf".
        // Later equals signs stay in the name, so the path itself must not hold one.
        const QString path = entry.section(QLatin1Char('='), 0, 0);
        const QString name = entry.section(QLatin1Char('='), 1);
        m_attachments.insert(path, name);
        HSimpleMapi1.AddAttachment(path, name);
    }
}

// The destructor calls this too, so files of a mail that was never finished go with the window.
// The list is emptied, and a second call does nothing.
void TfmLResProblMemo::CleanupMailAttachments()
{
    for (auto it = m_attachments.cbegin(); it != m_attachments.cend(); ++it)
        if (QFile::exists(it.key())) QFile::remove(it.key());
    m_attachments.clear();
}

// The kind is used unchanged as the code of the log entry.
void TfmLResProblMemo::AfterFileAction(int kind, const QString &text)
{
    LogAction(kind, text);
}

// Only a head in edit state raises the question, so a letter that was merely viewed closes at
// once. Cancel, or closing the box, keeps the window open.
bool TfmLResProblMemo::FormCloseQuery()
{
    if (!m_module || !m_module->quResMkHead.Editing()) return true;
    const int answer = ui::messageBox(
        ui::mtConfirmation, Caption(), _("Andmed on salvestamata, kas salvestada ?"), ui::mbYesNoCancel);
    if (answer == ui::mrYes) {
        m_module->Save();
        return true;
    }
    if (answer == ui::mrNo) {
        m_module->Cancel();
        return true;
    }
    return false;
}

// Both questions come before anything is deleted, so the user can still back out at the second
// one. The window closes only after the deletion has succeeded.
void TfmLResProblMemo::mnuKustutaClick()
{
    if (!m_module || m_module->GetLetterId() <= 0) return;
    if (ui::messageBox(ui::mtConfirmation, Caption(), _("Kustutame dokumendi?"), ui::mbYesNo) != ui::mrYes)
        return;
    int state = 0;
    const int invoice = m_module->FindExpenseInvoice(state);
    bool withInvoice = false;
    // An invoice in state 2 is not offered for deletion; the letter then goes alone.
    if (invoice > 0 && state != 2) {
        const int answer = ui::messageBox(
            ui::mtConfirmation, Caption(), _("Kustutame ka seotud kuluarve?"), ui::mbYesNoCancel);
        if (answer != ui::mrYes && answer != ui::mrNo) return;
        withInvoice = answer == ui::mrYes;
    }
    try {
        // With the invoice both go as one unit, or neither does.
        if (withInvoice)
            m_module->DeleteLetterWithExpenseInvoice();
        else
            m_module->DeleteLetter();
    } catch (...) {
        // DeleteLetter does not roll back by itself, so its failed work is undone here. The error
        // goes on to the caller, and the window stays open with its letter.
        m_module->Cancel();
        throw;
    }
    FrameWindow()->close();
}

void TfmLResProblMemo::Toimingutelogi1Click()
{
    if (!m_module) return;
    db::Query &log = m_module->quResMkLog;
    // Read again: actions of this window are logged in a transaction of
    // their own.
    log.Close();
    // The module's transaction is read_committed, so a fresh select sees the log rows committed
    // since the last one.
    log.Open();
    TfmLihtValikuList list(this, &log, Caption() + _(": toimingute logi"), QStringLiteral("RES_MK_LOG_ID"),
        QStringLiteral("SELGITUS"), QString(), false, QString());
    ui::execModal(&list);
    log.Close();
}

// ShowLDokHistory gets the stored id and gives back the one to open; when that is 0 or less,
// nothing opens.
void TfmLResProblMemo::OpenExpenseInvoice()
{
    if (!m_module || !fmMainLadu) return;
    int headId = db::col::integer(m_module->quResMkHead, "L_DOK_HEAD_ID_MK");
    if (headId == 0) return;
    if (dmOtsijaLadu) headId = dmOtsijaLadu->ShowLDokHistory(headId, m_module->trTrans, true);
    if (headId > 0) fmMainLadu->DocRouter().OpenLDok(headId);
}

void TfmLResProblMemo::OpenRowDocument()
{
    if (!m_module || !fmMainLadu) return;
    db::DataSet &rows = m_module->quResMkRead;
    if (!rows.Active() || rows.IsEmpty()) return;
    int headId = db::col::integer(rows, "ALUSDOK_ID");
    const int docClass = db::col::integer(rows, "ALUSDOK_LIIK");
    if (headId == 0) return;
    // Only documents of class 2 pass through the history; any other class opens with the id stored
    // in the row.
    if (docClass == 2 && dmOtsijaLadu)
        headId = dmOtsijaLadu->ShowLDokHistory(headId, m_module->trTrans, true);
    if (headId > 0) fmMainLadu->DocRouter().OpenDok(headId, docClass);
}

// The release is consumed here and does not reach the edit. A click works even where the menu
// command is disabled, but OpenExpenseInvoice returns at once when the letter has no invoice.
bool TfmLResProblMemo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbtKuluArveHeadId && event->type() == QEvent::MouseButtonRelease) {
        guarded([this] { OpenExpenseInvoice(); });
        return true;
    }
    return TfmMDIBaas::eventFilter(watched, event);
}

// Windows of other types fail the cast and are passed over.
TfmLResProblMemo *FindLetterWindow(int letterId)
{
    if (!fmMainLadu || !fmMainLadu->MdiArea || letterId <= 0) return nullptr;
    for (QMdiSubWindow *frame : fmMainLadu->MdiArea->subWindowList())
        if (auto *window = qobject_cast<TfmLResProblMemo *>(frame->widget());
            window && window->IsCurrentLetter(letterId))
            return window;
    return nullptr;
}

namespace warehouse
{

// A letter already open is brought forward, so calling this twice with one id does not load the
// letter twice. An id that is not found still gives a window, with empty fields and its letter
// commands disabled.
TfmLResProblMemo *OpenLetterWindow(int letterId)
{
    if (letterId == 0) return nullptr;
    TMyHourGlass wait;
    if (TfmLResProblMemo *open = FindLetterWindow(letterId)) {
        open->BringToFront();
        return open;
    }
    auto *window = new TfmLResProblMemo(nullptr, letterId);
    window->ShowInMdiArea(fmMainLadu ? fmMainLadu->MdiArea : nullptr);
    return window;
}

} // namespace warehouse
