/*
 * Asks for search conditions in a filter dialog, runs the balance query they describe and shows
 * the result in a window of two grids, balances above and journal rows below. RunPrepayments
 * drives the sequence: the filter's values are copied into a TdmEttemaksud module, the module
 * builds its query and passes to the window, and Refresh opens it. The window owns the module
 * while both grids read from the module's data sets, so the grids have to be unbound before the
 * module is replaced or freed. Printing and export work from that same module and those same
 * grids.
 */
#include "common/subledger/prepay.h"

#include "common/dbcore/maindata.h"
#include "common/desktop/entrysearch.h"
#include "common/reportfilters/printsetups.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "common/subledger/prepaydata.h"
#include "common/subledger/prepayprint.h"
#include "common/subledger/subledger.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>

// --- the filter -------------------------------------------------------------------------

TfmEttemaksuFilter::TfmEttemaksuFilter(QWidget *owner)
    : TfmEttemaksuFilter(owner, QString(), QString(), DeferInit {})
{
    // Called here and not in the delegated constructor, so the check box and radio group already
    // exist and virtual calls made from Initialize reach this class's overrides.
    Initialize();
}

TfmEttemaksuFilter::TfmEttemaksuFilter(QWidget *owner, const QString &entryName)
    : TfmEttemaksuFilter(owner, entryName, QString(), DeferInit {})
{
    Initialize();
}

// Builds the controls without calling Initialize. A constructor that delegates here, or a derived
// class, has to call it once its own controls are made.
TfmEttemaksuFilter::TfmEttemaksuFilter(
    QWidget *owner, const QString &entryName, const QString &caption, DeferInit)
    : TfmBaasFilAkVal(
        owner, entryName, caption.isEmpty() ? _("Ettemaksude otsimise filter") : caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmEttemaksuFilter"));
    // One account: the second bound has no meaning here.
    edP_KONTO_LOPP->setVisible(false);
    btOtsiKontoLopp->setVisible(false);
    if (Label4) Label4->setVisible(false);

    // setText moves the cursor to the end, so the position is saved and put back to allow typing
    // in the middle of the code. The handler does not trigger itself, because textEdited is
    // emitted for user edits and not for setText.
    connect(ed_P_VAL_KOOD, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int cursor = ed_P_VAL_KOOD->cursorPosition();
        ed_P_VAL_KOOD->setText(text.toUpper());
        ed_P_VAL_KOOD->setCursorPosition(cursor);
    });

    QWidget *area = panMain;
    int row = MainLayout->rowCount();
    cbArvedEraldi = new QCheckBox(_("Arved eraldi"), area);
    cbArvedEraldi->setObjectName(QStringLiteral("cbArvedEraldi"));
    MainLayout->addWidget(cbArvedEraldi, row++, 1);

    rdKusSaldo = new QGroupBox(_("Saldo"), area);
    rdKusSaldo->setObjectName(QStringLiteral("rdKusSaldo"));
    auto *columns = new QGridLayout(rdKusSaldo);
    const QStringList items { _("Deebetis"), _("Kreeditis") };
    // The order of creation fixes the meaning of the index: KusSaldo and SetKusSaldo count the
    // group's direct child buttons in this order, 0 for the first and 1 for the second. Another
    // radio button placed directly in the group would join the count.
    for (int i = 0; i < items.size(); ++i)
        columns->addWidget(new QRadioButton(items[i], rdKusSaldo), 0, i);
    SetKusSaldo(0);
    MainLayout->addWidget(rdKusSaldo, row++, 0, 1, 4);
}

// Gives the position of the checked button, or 0 when none is checked.
int TfmEttemaksuFilter::KusSaldo() const
{
    const QList<QRadioButton *> buttons
        = rdKusSaldo->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return i;
    return 0;
}

void TfmEttemaksuFilter::SetKusSaldo(int index)
{
    const QList<QRadioButton *> buttons
        = rdKusSaldo->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    // An index outside the buttons, such as -1 or 2, leaves the present choice as it is.
    if (index >= 0 && index < buttons.size()) buttons[index]->setChecked(true);
}

void TfmEttemaksuFilter::RegisterParamControls()
{
    TfmBaasFilAkVal::RegisterParamControls();
    SaveCompList->AddControl(cbArvedEraldi, QStringLiteral("ARVED_ERALDI"), QString());
    SaveCompList->AddControl(rdKusSaldo, QStringLiteral("KUS_SALDO"), QString());
}

bool TfmEttemaksuFilter::CheckParams(QStringList &messages)
{
    bool ok = TfmBaasFilAkVal::CheckParams(messages);
    const QString subAccount = _("Allkonto");
    ValidateParamEditLit(ed_P_AK_ALG, 0, false, subAccount, messages);
    ValidateParamEditLit(ed_P_AK_LOPP, 0, false, subAccount, messages);
    // The two sub-account checks report through the message list, not through a result read here.
    // A list that already holds text on entry therefore also gives false.
    return ok && messages.isEmpty();
}

bool TfmEttemaksuFilter::KontoRequired()
{
    return false;
}

bool TfmEttemaksuFilter::UsesEsitusValuuta()
{
    return false;
}

void TfmEttemaksuFilter::FillModule(TdmEttemaksud &m) const
{
    // Blank text stays blank, and without dmMainData the trimmed text is passed on unexpanded.
    const auto expanded = [](const QString &text) {
        const QString t = text.trimmed();
        return t.isEmpty() || !dmMainData ? t : dmMainData->ExpandDateText(t);
    };
    m.AlgKuup = expanded(edP_KUUP_ALG->text());
    m.LoppKuup = expanded(ed_P_KUUP_LOPP->text());
    m.Konto = edP_KONTO_ALG->text().trimmed();
    m.AkAlg = ed_P_AK_ALG->text().trimmed();
    m.AkLopp = ed_P_AK_LOPP->text().trimmed();
    // Upper-cased again because the handler on the edit sees typed text alone; a value set by the
    // program can still be in lower case.
    m.ValKood = ed_P_VAL_KOOD->text().trimmed().toUpper();
    m.KusSaldo = KusSaldo();
    m.ArvedEraldi = cbArvedEraldi->isChecked();
}

// --- the window -------------------------------------------------------------------------

TfmEttemaksud::TfmEttemaksud(TdmEttemaksud *dataModule, QWidget *owner)
    : TfmMDIBaas(owner)
{
    setObjectName(QStringLiteral("fmEttemaksud"));
    setWindowTitle(_("Ettemaksud"));
    setAttribute(Qt::WA_DeleteOnClose);

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    grHead = new TDataSetGrid(Splitter1);
    grHead->setObjectName(QStringLiteral("grHead"));
    grRead = new TDataSetGrid(Splitter1);
    grRead->setObjectName(QStringLiteral("grRead"));
    m_head = new subledger::TSubledgerGrid(grHead, this);
    m_rows = new subledger::TSubledgerGrid(grRead, this);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 1);
    ClientLayout()->addWidget(Splitter1, 1);
    connect(grRead, &QTableView::doubleClicked, this, [this] { guarded([this] { AvaKanne(); }); });

    mnuAvaKanne
        = AddDocumentCommand("mnuAvaKanne", _("Ava kanne"), QKeySequence(Qt::Key_F3), [this] { AvaKanne(); });

    SetData(dataModule);
}

TfmEttemaksud::~TfmEttemaksud()
{
    // The module is a member and is destroyed before the base class deletes the child grids, so
    // they must let go of its data sets first.
    unbind();
}

void TfmEttemaksud::unbind()
{
    // On the first call no connection has been made yet; disconnecting an empty handle does
    // nothing.
    QObject::disconnect(m_rowsSwitch);
    m_head->SetDataSet(nullptr);
    m_rows->SetDataSet(nullptr);
}

// Takes ownership of the module; null leaves the window without data. Unbinding comes first
// because the reset deletes the previous module while the grids may still point into it.
void TfmEttemaksud::SetData(TdmEttemaksud *dataModule)
{
    unbind();
    // Resetting to the pointer already held would delete the module and keep a dangling pointer,
    // so passing the same module just binds it again.
    if (m_dm.get() != dataModule) m_dm.reset(dataModule);
    if (!m_dm) return;
    m_head->SetDataSet(&m_dm->quHead);
    m_rows->SetDataSet(m_dm->dsRead());
    // The module can switch to another rows data set, and the lower grid has to follow. The handle
    // is kept so that unbind can stop this for a module being given up.
    m_rowsSwitch = connect(m_dm.get(), &TdmEttemaksud::dsReadChanged, this,
        [this](db::DataSet *rows) { m_rows->SetDataSet(rows); });
}

// Moves the listed fields to the left in the listed order. A missing field takes no position:
// without P_ALLKONTO_NR, ALLKONTO_NIMI lands at 1, not 2. Unlisted columns end up to the right.
// Only visual positions change, so the model's column numbers remain valid for hiding. Needs m_dm
// to be set.
void TfmEttemaksud::arrangeHeadColumns()
{
    auto *model = qobject_cast<db::DataSetModel *>(grHead->model());
    if (!model) return;
    static const char *const order[] = { "P_KONTO_NR", "P_ALLKONTO_NR", "ALLKONTO_NIMI", "NIMI", "TASUDA",
        "TASUTUD", "SALDO", "P_VAL_KOOD" };
    QHeaderView *header = grHead->horizontalHeader();
    int visual = 0;
    for (const char *name : order) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const db::Field *field = model->fieldOfColumn(column);
            if (!field || field->FieldName().compare(QLatin1String(name), Qt::CaseInsensitive) != 0) continue;
            header->moveSection(header->visualIndex(column), visual++);
            break;
        }
    }
    // Reference names mean something only with the balances per reference.
    for (int column = 0; column < model->columnCount(); ++column) {
        const db::Field *field = model->fieldOfColumn(column);
        if (field && field->FieldName() == QLatin1String("NIMI"))
            grHead->setColumnHidden(column, !m_dm->ArvedEraldi);
    }
}

void TfmEttemaksud::Refresh()
{
    if (!m_dm) return;
    bool found = false;
    {
        // The inner block ends the wait cursor before the message box below can open.
        TMyHourGlassSQL wait;
        found = m_dm->OpenHead();
    }
    if (!found) {
        ui::messageBox(ui::mtCustom, QString(), _("Antud tingimustele vastab tühi aruanne"), ui::mbOK);
        FrameWindow()->close();
        // Closing may destroy the window, so nothing of it is touched afterwards.
        return;
    }
    arrangeHeadColumns();
    grHead->selectRow(0);
}

void TfmEttemaksud::AvaKanne()
{
    db::DataSet *ds = m_rows->DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const db::Field *head = ds->FindField(QStringLiteral("HEAD_ID"));
    // A row without an entry number has nothing to open, so the command does nothing.
    if (!head || head->IsNull()) return;
    desktop::OpenEntryVersion(head->AsInteger());
}

std::unique_ptr<TfmBaasQReport> TfmEttemaksud::CreateReport()
{
    if (!m_dm) return nullptr;
    auto setup = std::make_unique<TfmDetPrint>(this);
    setup->cbNaitaNullised->setVisible(true);
    if (ui::execModal(setup.get()) != ui::mrOk) return nullptr;
    auto report = std::make_unique<TfmEttemaksudRep>();
    // The report gets a plain pointer; the module stays owned by the window.
    report->SetReportData(m_dm.get());
    report->QRBand2->ForceNewPage = setup->cbLeheVahetus->isChecked();
    report->ShowDetails(setup->cbDetailid->isChecked());
    setup->ApplyTo(*report);
    return report;
}

bool TfmEttemaksud::PrepareExport(TBaasTxtExport &exporter)
{
    exporter.AddGrid(grRead, _("Read"));
    exporter.AddGrid(grHead, _("Päised"));
    return true;
}

// Grids are released before the data sets close and the module is freed. With m_dm null
// afterwards, Refresh and CreateReport return at once and a repeated call goes no further than the
// base class.
void TfmEttemaksud::FormClose()
{
    TfmMDIBaas::FormClose();
    if (!m_dm) return;
    unbind();
    m_dm->CloseAll();
    m_dm.reset();
}

// --- the command ------------------------------------------------------------------------

namespace subledger
{

TfmEttemaksud *RunPrepayments(
    QCheckBox *saveBox, QCheckBox *separateBox, QMdiArea *area, const QStringList *linkParams, QWidget *owner)
{
    TfmEttemaksuFilter filter(owner, kPrepaymentsKey);
    filter.SalvestamiseJuhtbox = saveBox;
    filter.EraldiSalvestamiseJuhtbox = separateBox;
    // LoadParams gets a pointer to a local copy because the caller's list is const. Without link
    // parameters it gets null, not an empty list.
    QStringList list = linkParams ? *linkParams : QStringList();
    filter.LoadParams(linkParams ? &list : nullptr);
    if (ui::execModal(&filter) != ui::mrOk) return nullptr;

    auto module = std::make_unique<TdmEttemaksud>();
    // The conditions go into the module before its query is built from it.
    filter.FillModule(*module);
    module->BuildQuery();
    // The window deletes itself on close and Refresh may close it, so it is held by a pointer that
    // turns null once it is gone. The window owns the module from here on.
    QPointer<TfmEttemaksud> window = new TfmEttemaksud(module.release());
    try {
        window->LinkCommand = kPrepaymentsKey;
        filter.SaveParams(&window->GetTsKeys());
        window->ShowInMdiArea(area);
        window->Refresh();
    } catch (...) {
        // Closing the window also disposes of it and its module; the original exception then goes
        // on to the caller.
        if (window) window->close();
        throw;
    }
    return window.data();
}

} // namespace subledger
