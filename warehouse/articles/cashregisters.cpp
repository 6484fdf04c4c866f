/*
 * Lets the user maintain the cash registers in one grid and runs a report of articles per till. In
 * the settings window the delegate turns typed text into WriteCell calls and button clicks into
 * DBGrid1EditButtonClick, which ends in chooseInto; both paths leave the row in edit for the row
 * buttons to post or cancel. The window never commits by itself: it only returns a result, and
 * ShowKassaAparaadid closes the module's unit of work accordingly. ShowArtKassastPuudu asks for a
 * till first, hands its code to the report window and runs the report before showing it.
 */
#include "warehouse/articles/cashregisters.h"

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/cashdesks.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/laduframe.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

// Membership here decides two things: the delegate gives these columns an editor with a button,
// and DBGrid1EditButtonClick ignores a column that is not listed. A field added here also needs a
// route in chooseInto, where a name without a branch of its own goes to LookupField.
const QStringList TfmKassaAparaadid::ButtonFields {
    QStringLiteral("TEHLIIK_MYYK"),
    QStringLiteral("KAARDIMAKSE_TEHINGULIIK"),
    QStringLiteral("LAEK_TEHLIIK"),
    QStringLiteral("PEAKASSAST_SISSE_TEHLIIK"),
    QStringLiteral("RAHA_VALJA_TEHLIIK"),
    QStringLiteral("KAARDI_MAKSE_T_ID"),
    QStringLiteral("PART_ID"),
    QStringLiteral("MAKSE_T_ID"),
    QStringLiteral("TARNE_T_ID"),
    QStringLiteral("PANK_ID"),
};

namespace
{

// These go to ChooseTehLiik instead of the general finder. Each name must stand in ButtonFields
// too, or its column gets no button and chooseInto is not reached from the grid.
const QStringList TehLiikFields { QStringLiteral("TEHLIIK_MYYK"), QStringLiteral("KAARDIMAKSE_TEHINGULIIK"),
    QStringLiteral("LAEK_TEHLIIK"), QStringLiteral("PEAKASSAST_SISSE_TEHLIIK"),
    QStringLiteral("RAHA_VALJA_TEHLIIK") };

// The names the lookups show beside the ids: they follow the ids.
const QStringList LookupNameFields { QStringLiteral("OMA_LADU_NIMI"), QStringLiteral("OMA_KASSA_NIMI"),
    QStringLiteral("HK_NIMI") };

// Null for an index of another kind of model, for an invalid index (its model is null) and for a
// column without a field, so callers test the result.
db::Field *fieldOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const db::DataSetModel *>(index.model());
    return model ? model->fieldOfColumn(index.column()) : nullptr;
}

// The cells write what is typed through the field's text entry and leave
// the row in edit until it is saved or cancelled with the buttons; the
// name columns of the lookups are not typed into.
class TKassaDelegate : public QStyledItemDelegate
{
public:
    TKassaDelegate(TfmKassaAparaadid *form, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_form(form)
    {
    }

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const db::Field *field = fieldOf(index);
        // Returning no editor is what keeps a cell from being typed into; the view then simply
        // does not start editing.
        if (!field || !m_form || field->ReadOnly || LookupNameFields.contains(field->FieldName()))
            return nullptr;
        if (!TfmKassaAparaadid::ButtonFields.contains(field->FieldName())) return new QLineEdit(parent);
        auto *edit = new TEditBtn(parent);
        // The click may come when the form is already being torn down, so the form is held by a
        // QPointer and tested after the editor is closed.
        QPointer<TfmKassaAparaadid> form = m_form;
        // createEditor is const, but the signal is emitted from a non-const delegate, hence the
        // cast.
        auto *self = const_cast<TKassaDelegate *>(this);
        edit->OnBtnClick = [form, self, edit](QObject *) {
            // The editor goes first and no commitData is emitted here, so the choice starts from
            // the field's value and not from half-typed text.
            emit self->closeEditor(edit, QAbstractItemDelegate::NoHint);
            if (form) form->DBGrid1EditButtonClick();
        };
        return edit;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) edit->setText(cellText(index));
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        db::Field *field = fieldOf(index);
        // Text equal to what the cell showed is not written. Opening a cell and leaving it
        // unchanged therefore does not put the row into edit or lock the other buttons.
        if (!edit || !field || !m_form || edit->text() == cellText(index)) return;
        m_form->WriteCell(*field, edit->text());
    }

private:
    // Reads the text by row number, so it works for a row that is not the dataset's current one.
    // Filling the editor and testing for a change both use it, which keeps that comparison like
    // with like.
    static QString cellText(const QModelIndex &index)
    {
        const db::Field *field = fieldOf(index);
        if (!field || !field->dataSet()) return QString();
        return field->dataSet()->textAt(index.row(), field->Index(), false);
    }

    QPointer<TfmKassaAparaadid> m_form;
};

QPushButton *barButton(QWidget *parent, QHBoxLayout *bar, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default otherwise, and Enter pressed in the grid could
    // then click one of them.
    button->setAutoDefault(false);
    bar->addWidget(button);
    return button;
}

} // namespace

// --- the settings window -------------------------------------------------------------------------

TfmKassaAparaadid::TfmKassaAparaadid(TdmLaduMainData &md, QWidget *owner)
    : QDialog(owner)
    , m_md(md)
{
    setObjectName(QStringLiteral("fmKassaAparaadid"));
    setWindowTitle(_(QStringLiteral("Kassaparaadid")));
    auto *layout = new QVBoxLayout(this);
    DBGrid1 = new TDataSetGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    db::Query &registers = m_md.CashDesks->quKassaAparaadid;
    m_model = new db::DataSetModel(&registers, DBGrid1);
    DBGrid1->setModel(m_model);
    DBGrid1->setItemDelegate(new TKassaDelegate(this, DBGrid1));
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    // The grid and the dataset follow each other: this connection moves the selection after the
    // dataset, the next one moves the dataset after the selection.
    connect(
        m_model, &db::DataSetModel::currentRowMoved, DBGrid1, [this](int row) { DBGrid1->selectRow(row); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this, &registers](const QModelIndex &current) {
            // Equal positions end the round trip between the two connections: when the dataset
            // moves to row 3 and the grid selects row 3, RecNo() is already 3 and nothing more
            // happens. While a row is in edit the dataset is not moved by a selection change.
            if (!current.isValid() || registers.Editing() || registers.RecNo() == current.row()) return;
            guarded([&registers, &current] { registers.setRecNo(current.row()); });
        });
    layout->addWidget(DBGrid1, 1);

    auto *bar = new QHBoxLayout;
    btLisa = barButton(this, bar, "btLisa", _(QStringLiteral("Lisa")));
    btKustuta = barButton(this, bar, "btKustuta", _(QStringLiteral("Kustuta")));
    btSalvestaRida = barButton(this, bar, "btSalvestaRida", _(QStringLiteral(" Salvesta rida")));
    btLoobuReast = barButton(this, bar, "btLoobuReast", _(QStringLiteral("Loobu reast")));
    bar->addStretch();
    btLoobuJaSulge = barButton(this, bar, "btLoobuJaSulge", _(QStringLiteral("Loobu muudatustest ja sulge")));
    btSalvestaJaSulge
        = barButton(this, bar, "btSalvestaJaSulge", _(QStringLiteral("Salvesta muudatused ja sulge")));
    layout->addLayout(bar);
    connect(btLisa, &QPushButton::clicked, this, [this] { guarded([this] { btLisaClick(); }); });
    connect(btKustuta, &QPushButton::clicked, this, [this] { guarded([this] { btKustutaClick(); }); });
    connect(
        btSalvestaRida, &QPushButton::clicked, this, [this] { guarded([this] { btSalvestaRidaClick(); }); });
    connect(btLoobuReast, &QPushButton::clicked, this, [this] { guarded([this] { btLoobuReastClick(); }); });
    // Neither closing button posts a row. UpdateButtons disables both during editing, so a row has
    // to be saved or abandoned before they can be used.
    connect(btLoobuJaSulge, &QPushButton::clicked, this, [this] { done(ui::mrCancel); });
    connect(btSalvestaJaSulge, &QPushButton::clicked, this, [this] { done(ui::mrOk); });

    // Posting, cancelling and starting an edit all show up as state changes, so the click handlers
    // need not call UpdateButtons themselves.
    m_observer = registers.addObserver([this](db::DataEvent e, int) {
        if (e == db::DataEvent::StateChanged || e == db::DataEvent::Opened || e == db::DataEvent::Closed)
            UpdateButtons();
    });
    // Room for the grid within a 1366x768 screen.
    UpdateButtons();
}

TfmKassaAparaadid::~TfmKassaAparaadid()
{
    // The query belongs to the data module and lives on after the window; an observer left behind
    // would call into a destroyed form.
    m_md.CashDesks->quKassaAparaadid.removeObserver(m_observer);
}

// Shows an error at the point of the click. An exception must not travel out of a slot through
// Qt's event loop, so the slots that touch data run inside this.
void TfmKassaAparaadid::guarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (...) {
        ui::showCurrentException();
    }
}

bool TfmKassaAparaadid::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) UpdateButtons();
    return QDialog::event(e);
}

void TfmKassaAparaadid::UpdateButtons()
{
    const bool editing = m_md.CashDesks->quKassaAparaadid.Editing();
    const bool open = m_md.CashDesks->quKassaAparaadid.Active();
    // Delete also works during editing, where it can drop a row just added to an empty list. With
    // an open, empty list and no edit, only adding and the two closing buttons are enabled.
    btKustuta->setEnabled(editing || (open && !m_md.CashDesks->quKassaAparaadid.IsEmpty()));
    btSalvestaRida->setEnabled(editing);
    btLoobuReast->setEnabled(editing);
    btLisa->setEnabled(!editing && open);
    btLoobuJaSulge->setEnabled(!editing);
    btSalvestaJaSulge->setEnabled(!editing);
}

void TfmKassaAparaadid::btLisaClick()
{
    db::Query &registers = m_md.CashDesks->quKassaAparaadid;
    registers.Append();
    DBGrid1->setFocus();
}

// A row that is still being added was never stored, so it is dropped without a question. An
// existing row is deleted only after a yes, and an unfinished edit on it is cancelled first. The
// deletion becomes final with the commit after the window closes on OK.
void TfmKassaAparaadid::btKustutaClick()
{
    db::Query &registers = m_md.CashDesks->quKassaAparaadid;
    if (registers.State() == db::DataSetState::Insert) {
        registers.Cancel();
        return;
    }
    if (registers.IsEmpty()) return;
    if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
            _(QStringLiteral("Kas soovid kassaaparaadi süsteemist eemaldada?")), ui::mbYesNo, ui::mbNo)
        != ui::mrYes)
        return;
    if (registers.Editing()) registers.Cancel();
    registers.Delete();
}

void TfmKassaAparaadid::btSalvestaRidaClick()
{
    db::Query &registers = m_md.CashDesks->quKassaAparaadid;
    if (registers.Editing()) registers.Post();
}

void TfmKassaAparaadid::btLoobuReastClick()
{
    db::Query &registers = m_md.CashDesks->quKassaAparaadid;
    if (registers.Editing()) registers.Cancel();
}

// The row must be in edit before the field takes a value; a row being added already is, so Edit is
// skipped for it. If the field rejects the text, the error is shown and the row stays in edit, as
// nothing here cancels it.
void TfmKassaAparaadid::WriteCell(db::Field &field, const QString &text)
{
    guarded([&] {
        db::DataSet &registers = *field.dataSet();
        if (!registers.Editing()) registers.Edit();
        field.setText(text);
    });
}

void TfmKassaAparaadid::DBGrid1EditButtonClick()
{
    db::Field *field = m_model->fieldOfColumn(DBGrid1->currentIndex().column());
    if (!field || !ButtonFields.contains(field->FieldName())) return;
    guarded([this, field] { chooseInto(*field); });
}

// Takes one of three routes by field name: the transaction type chooser, the payment term finder
// for the card payments' term, or the finder's lookup for the field itself. It reports trouble by
// throwing, so it has to be called inside guarded.
void TfmKassaAparaadid::chooseInto(db::Field &field)
{
    db::DataSet &registers = *field.dataSet();
    const QString name = field.FieldName();
    if (TehLiikFields.contains(name)) {
        const QString chosen = m_md.ChooseTehLiik(field.AsString());
        // The row is put into edit only once there is a value to write, so a cancelled choice
        // leaves the dataset's state alone.
        if (chosen.isEmpty()) return;
        if (!registers.Editing()) registers.Edit();
        field.setAsString(chosen);
        return;
    }
    if (!dmOtsija) throw EAppError(_(QStringLiteral("Otsija ei ole saadaval")));
    if (name == QLatin1String("KAARDI_MAKSE_T_ID")) {
        // The card payments' term is a payment term chosen like the others,
        // from the column's own value.
        finders::TLookupKind kind;
        // The kind is asked for under another field's name, which is why LookupField, working from
        // the field itself, is not used here and the key is written by hand.
        if (!dmOtsija->GetLookupKind(QStringLiteral("MAKSE_T_ID"), kind))
            throw EAppError(_(QStringLiteral("Maksetingimuste valik ei ole saadaval")));
        int intKey = 0;
        QString chosenName, extra1, extra2, extra3;
        const QString key = dmOtsija->FindByKind(kind.kind, field.AsString(), &m_md.trKassaAparaadid, intKey,
            chosenName, true, true, extra1, extra2, extra3, nullptr, QString());
        if (key.isEmpty()) return;
        if (!registers.Editing()) registers.Edit();
        field.setText(key);
        return;
    }
    // In this route the edit starts before the lookup and is taken back afterwards. It is
    // cancelled only if the lookup returned false, the row is in Edit and nothing in it was
    // modified. A row being added, or one with earlier changes, stays as it was.
    if (!registers.Editing()) registers.Edit();
    if (!dmOtsija->LookupField(field, field.AsString(), true, &m_md.trKassaAparaadid)
        && registers.State() == db::DataSetState::Edit && !registers.Modified())
        registers.Cancel();
}

// --- the report of missing articles --------------------------------------------------------------

TfmArtKassastPuuduParam::TfmArtKassastPuuduParam(TdmLaduMainData &md, QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmArtKassastPuuduParam"));
    setWindowTitle(_(QStringLiteral("Päringu parameetrid")));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(_(QStringLiteral("Kassa:")), this);
    cbKassa = new TDBLookupComboBox(this);
    cbKassa->setObjectName(QStringLiteral("cbKassa"));
    cbKassa->ListSource = &md.CashDesks->quLUKassa;
    cbKassa->KeyField = QStringLiteral("KASSA_AP_KOOD");
    cbKassa->ListField = QStringLiteral("TAISNIMI");
    // Source, key and list field have to be set before the list is loaded. The caller opens
    // quLUKassa before creating the dialog.
    cbKassa->reloadList();
    // Starts with no till selected, so pressing OK at once reports on all of them.
    cbKassa->setCurrentIndex(-1);
    label->setBuddy(cbKassa);
    row->addWidget(label);
    row->addWidget(cbKassa, 1);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btOk = new QPushButton(_(QStringLiteral("&OK")), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(_(QStringLiteral("&Loobu")), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmArtKassastPuuduParam::accept()
{
    // The code is copied on OK only, before the dialog closes, and the caller reads it from
    // KassaKood afterwards.
    KassaKood = cbKassa->currentIndex() < 0 ? QString() : cbKassa->KeyText();
    QDialog::accept();
}

QString ArtKassastPuuduSql(const QString &kassaKood)
{
    // Blank counts as no till: "" and "  " both give artikkel_kassast_puudu(NULL), while K1 is
    // passed on as a quoted literal. Trimming serves the test only; the code itself goes into the
    // text unchanged.
    if (kassaKood.trimmed().isEmpty()) return QStringLiteral("SELECT * FROM artikkel_kassast_puudu(NULL)");
    return QStringLiteral("SELECT * FROM artikkel_kassast_puudu(") + db::QuoteLiteral(kassaKood)
        + QLatin1Char(')');
}

TfmArtKassastPuuduAru::TfmArtKassastPuuduAru(QWidget *owner)
    : TfmLihtAruBaas(owner)
{
    setObjectName(QStringLiteral("fmArtKassastPuuduAru"));
    setWindowTitle(_(QStringLiteral("Kassadega seotud hinnakirjadest puuduvad artiklid")));
    ReportTitle = windowTitle();
    if (dmMainData) {
        trAruanne->setDefaultDatabase(&dmMainData->dbFirma);
        quAruanne->setDatabase(&dmMainData->dbFirma);
    }
    // Set as a hook so that the labels are applied each time the query has been opened.
    quAruanne->AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "KAUPLUSE_NIMI", "Kauplus" }, { "HK_NIMI", "Hinnakiri" }, { "ART_ID", "Art. ID" },
                { "NIMI", "Artikli nimi" } });
    };
}

void TfmArtKassastPuuduAru::BuildSql(QStringList &sql)
{
    // Replaces whatever the list held. KassaKood must be set before this is called.
    sql = QStringList { ArtKassastPuuduSql(KassaKood) };
}

void TfmArtKassastPuuduAru::SetParams()
{
    lbAruParams->clear();
    // The same blank test as in ArtKassastPuuduSql, so the caption says all tills exactly when the
    // query asks for all.
    lbAruParams->addItem(KassaKood.trimmed().isEmpty() ? _(QStringLiteral("Kõik kassad"))
                                                       : _(QStringLiteral("Kassa: ")) + KassaKood);
}

void TfmArtKassastPuuduAru::Refresh()
{
}

// --- the commands ---------------------------------------------------------------------------------

namespace warehouse
{

void ShowKassaAparaadid(TdmLaduMainData &md, QWidget *owner)
{
    // Runs before the rollback guard exists: if opening throws, no close is called from here.
    md.OpenCashRegisterSettings();
    bool committed = false;
    // Declared before the window, so on the way out the window is destroyed first and its observer
    // removed before the rollback closes the unit of work. Errors are swallowed because the guard
    // may run while another exception is unwinding, and a second one would end the program.
    const auto rollback = rtl::onScopeExit([&md, &committed] {
        if (committed) return;
        try {
            md.CloseCashRegisterSettings(false);
        } catch (...) {
        }
    });
    TfmKassaAparaadid window(md, owner);
    if (ui::execModal(&window) != ui::mrOk) return;
    md.CloseCashRegisterSettings(true);
    // Set only after the commit has returned; a commit that throws still leads to the rollback.
    committed = true;
}

TfmArtKassastPuuduAru *ShowArtKassastPuudu(TdmLaduMainData &md, QMdiArea *area, QWidget *owner)
{
    db::Query &tills = md.CashDesks->quLUKassa;
    if (!md.trLUKassa.Active()) md.trLUKassa.StartTransaction();
    // In place before the list is opened, so a failed Open also ends the transaction. The dataset
    // is closed before its transaction is rolled back. A transaction that was already active on
    // entry is rolled back as well.
    const auto close = rtl::onScopeExit([&md, &tills] {
        if (tills.Active()) tills.Close();
        if (md.trLUKassa.Active()) md.trLUKassa.Rollback();
    });
    tills.Open();
    QString code;
    {
        // The inner block destroys the dialog, and with it the box reading the till list, before
        // the report runs. Only the code is carried out.
        TfmArtKassastPuuduParam dialog(md, owner);
        if (ui::execModal(&dialog) != ui::mrOk) return nullptr;
        code = dialog.KassaKood;
    }
    // Created without an owner, so until it is shown nobody else would free it; if the report
    // fails it is deleted here and the error passed on.
    auto *window = new TfmArtKassastPuuduAru(nullptr);
    window->KassaKood = code;
    try {
        window->RunReport();
    } catch (...) {
        delete window;
        throw;
    }
    window->ShowInMdiArea(area);
    return window;
}

void InstallCashRegisters()
{
    TLaduFrame::InstallCommand(QStringLiteral("Aparaatideseaded1Click"), [](TLaduFrame &main) {
        // Tested at each call and not at installation, so the commands may be installed before the
        // data module exists.
        if (!dmLaduMainData) return;
        ShowKassaAparaadid(*dmLaduMainData, &main);
    });
    TLaduFrame::InstallCommand(QStringLiteral("Hinnakirjadestpuuduvadartiklid1Click"), [](TLaduFrame &main) {
        if (!dmLaduMainData) return;
        ShowArtKassastPuudu(*dmLaduMainData, main.MdiArea, &main);
    });
    TLaduFrame::InstallCommand(QStringLiteral("Teekassamkidestlaodokumendid1Click"), [](TLaduFrame &) {
        if (dmLaduMainData) dmLaduMainData->MakeCashRegisterDocuments();
    });
}

} // namespace warehouse
