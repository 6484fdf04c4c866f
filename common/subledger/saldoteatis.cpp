/*
 * Takes balance letters from the choice of conditions to the printed page. RunSaldoTeatised shows
 * the conditions dialog, copies its values into a data module, builds and opens the queries, and
 * opens a window only if they found something. The window then owns the module: it shows the
 * partners above and the debts in both directions below, and closes the queries when it goes.
 * Printing first asks for a form and a range in a setup dialog, then copies the window's rows into
 * the memory tables of a printer data object, which does the printing. The conditions and the
 * print setup each remember their values through a TSaveCompList of their own.
 */
#include "common/subledger/saldoteatis.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/preferences.h"
#include "common/finders/otsija.h"
#include "common/reportfilters/arumem.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/dateinput.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/printconfirm.h"
#include "common/shell/savecomplist.h"
#include "common/subledger/saldoteatisdata.h"
#include "common/subledger/saldoteatisprintdata.h"
#include "common/subledger/subledger.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// One key serves as the name of the dialog's parameter sets, as its settings entry and as the
// window's LinkCommand, which the print setup takes as its section. Changing it cuts all three off
// from what is stored.
const QString kSaldoTeatisedKey = QStringLiteral("SALDOTEATISED");

// The chooser lives in a function so that it is constructed at first use; SetPrintFormChooser can
// then be called during start-up whatever the order in which static objects are built. Until then
// it is empty, and btValiTrykiVormClick tests for that.
subledger::TPrintFormChooser &stFormChooser()
{
    static subledger::TPrintFormChooser chooser;
    return chooser;
}

// A handler at the dialog boundary: an error is shown and the dialog goes on.
void stGuarded(const std::function<void()> &handler)
{
    // Qt does not support exceptions that leave a slot, so whatever the handler throws ends here.
    try {
        handler();
    } catch (...) {
        ui::showCurrentException();
    }
}

// Returns the widget with its own type, so that creating, naming and storing fit in one
// expression.
template <class W> W *stNamed(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The buttons are created in the order of the items, and ItemIndex and SetItemIndex count on that
// order. With two columns, items 0 and 1 share row 0 and item 2 would start row 1. No button is
// checked here; the caller picks the first choice.
QGroupBox *stRadioGroup(
    QWidget *owner, const char *name, const QString &title, const QStringList &items, int columns)
{
    auto *group = stNamed(new QGroupBox(title, owner), name);
    auto *grid = new QGridLayout(group);
    for (int i = 0; i < items.size(); ++i)
        grid->addWidget(new QRadioButton(items.at(i), group), columns > 1 ? i / columns : i,
            columns > 1 ? i % columns : 0);
    return group;
}

QPushButton *stFinderButton(QWidget *owner, const char *name)
{
    auto *button = stNamed(new QPushButton(QStringLiteral("..."), owner), name);
    button->setFixedWidth(24);
    // Push buttons in a dialog are auto-default from the start; without this, Enter could open the
    // finder instead of confirming the dialog.
    button->setAutoDefault(false);
    return button;
}

// The account finder with its list, in the base-data transaction; a chosen
// account goes into the edit in place of the searched text.
void stChooseAccount(QLineEdit *edit)
{
    // Without the finder or the main data module the button does nothing.
    if (!dmOtsija || !dmTolvarMainData) return;
    int intKey = 0;
    QString found, e1, e2, e3;
    const QString key = dmOtsija->FindByKind(1, GetControlTextUnlessKeyword(edit),
        &dmTolvarMainData->trBaasAndmed, intKey, found, true, false, e1, e2, e3, nullptr, QString());
    // A blank key means that no account was chosen, and the edit keeps its text.
    if (!key.trimmed().isEmpty()) InsertValueIntoFilterEdit(edit, key.trimmed(), false);
}

} // namespace

void subledger::SetPrintFormChooser(TPrintFormChooser chooser)
{
    // A later call replaces the chooser set before.
    stFormChooser() = std::move(chooser);
}

// --- the conditions dialog ------------------------------------------------------------

TfmSaldoFilter::TfmSaldoFilter(QWidget *owner)
    : QDialog(owner)
{
    build();
    // Must follow build(), since it registers the controls made there.
    RegisterParamControls();
    // LoadParams hands this name to the frame of parameter sets, so it has to be set before that
    // call.
    EntryName = kSaldoTeatisedKey;
}

TfmSaldoFilter::~TfmSaldoFilter() = default;

void TfmSaldoFilter::build()
{
    setObjectName(QStringLiteral("fmSaldoFilter"));
    setWindowTitle(_("Saldoteatise tingimused"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);

    int row = 0;
    // Each call fills the next grid row and moves the shared counter on. The date rows pass no
    // button because TEditBtn brings its own, connected further down.
    auto editRow = [&](const QString &caption, QLineEdit *edit, QPushButton *button) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(edit, row, 1);
        if (button) grid->addWidget(button, row, 2);
        ++row;
    };
    edMeieVolaKontod = stNamed(new QLineEdit(this), "edMeieVolaKontod");
    btOtsiMeieKonto = stFinderButton(this, "btOtsiMeieKonto");
    editRow(_("Kontod \"Meie võlg\":"), edMeieVolaKontod, btOtsiMeieKonto);
    edNendeVolaKontod = stNamed(new QLineEdit(this), "edNendeVolaKontod");
    btOtsiNendeKonto = stFinderButton(this, "btOtsiNendeKonto");
    editRow(_("Kontod \"Nende võlg\":"), edNendeVolaKontod, btOtsiNendeKonto);
    edAllkontod = stNamed(new QLineEdit(this), "edAllkontod");
    btOtsiAllkonto = stFinderButton(this, "btOtsiAllkonto");
    editRow(_("Allkontod / isikud:"), edAllkontod, btOtsiAllkonto);
    edArvestusKuup = stNamed(new TEditBtn(this), "edArvestusKuup");
    editRow(_("Arvestuskuupäev:"), edArvestusKuup, nullptr);
    edTagastusKuup = stNamed(new TEditBtn(this), "edTagastusKuup");
    editRow(_("Tagastuskuupäev:"), edTagastusKuup, nullptr);

    rgPartneiValik = stRadioGroup(this, "rgPartneiValik", _("Partnerite valik"),
        { _("Kõik (k.a. nullid)"), _("Ainult võlad"), _("Ainult ettemaksud"),
            _("Ainult ettemaksud või võlad") },
        1);
    // The starting choices, item 0 here and item 1 for the sorting, are repeated as default texts
    // in RegisterParamControls. Change them in both places, or Puhasta will restore something
    // other than what a new dialog shows.
    SetItemIndex(rgPartneiValik, 0);
    layout->addWidget(rgPartneiValik);
    gbSaldod = stNamed(new QGroupBox(_("Käsitletavad saldod"), this), "gbSaldod");
    auto *saldod = new QHBoxLayout(gbSaldod);
    cbMeieVolg = stNamed(new QCheckBox(_("Meie võlad"), gbSaldod), "cbMeieVolg");
    cbVolgMeile = stNamed(new QCheckBox(_("Võlad meile"), gbSaldod), "cbVolgMeile");
    saldod->addWidget(cbMeieVolg);
    saldod->addWidget(cbVolgMeile);
    layout->addWidget(gbSaldod);
    rgSorteeri = stRadioGroup(this, "rgSorteeri", _("Sorteeri"), { _("Number"), _("Nimi") }, 2);
    SetItemIndex(rgSorteeri, 1);
    layout->addWidget(rgSorteeri);

    frAruParamsMem1 = new TfrAruParamsMem(this);
    layout->addWidget(frAruParamsMem1);

    auto *buttons = new QHBoxLayout;
    btOk = stNamed(new QPushButton(_("OK"), this), "btOk");
    btOk->setDefault(true);
    btCancel = stNamed(new QPushButton(_("Loobu"), this), "btCancel");
    btPuhasta = stNamed(new QPushButton(_("Puhasta"), this), "btPuhasta");
    buttons->addStretch(1);
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    buttons->addWidget(btPuhasta);
    layout->addLayout(buttons);

    // OK runs the checks first; it is btOkClick that closes the dialog, not the button itself.
    connect(btOk, &QPushButton::clicked, this, [this] { stGuarded([this] { btOkClick(); }); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btPuhasta, &QPushButton::clicked, this, [this] { stGuarded([this] { btPuhastaClick(); }); });
    connect(btOtsiMeieKonto, &QPushButton::clicked, this,
        [this] { stGuarded([this] { btOtsiMeieKontoClick(); }); });
    connect(btOtsiNendeKonto, &QPushButton::clicked, this,
        [this] { stGuarded([this] { btOtsiNendeKontoClick(); }); });
    connect(btOtsiAllkonto, &QPushButton::clicked, this,
        [this] { stGuarded([this] { btOtsiAllkontoClick(); }); });
    // Both date fields share their handlers, so the edit or the sender is passed along to tell
    // them apart. editingFinished comes on Enter and on leaving the field.
    for (TEditBtn *edit : { edArvestusKuup, edTagastusKuup }) {
        connect(edit, &QLineEdit::editingFinished, this,
            [this, edit] { stGuarded([this, edit] { edArvestusKuupExit(edit); }); });
        edit->OnBtnClick
            = [this](QObject *sender) { stGuarded([this, sender] { edArvestusKuupBtnClick(sender); }); };
    }
}

void TfmSaldoFilter::RegisterParamControls()
{
    // The section is asked for through a function when it is needed, not fixed at this point. The
    // list belongs to the dialog, so the captured pointer stays valid for as long as the list
    // exists.
    SaveCompList = std::make_unique<TSaveCompList>([this] { return GetParamsSection(); }, this);
    TSaveCompList &list = *SaveCompList;
    // The key strings name the values both in the settings file and in the string list that
    // SaveParams fills and LoadParams reads, so a renamed key no longer finds older values.
    list.AddControl(edMeieVolaKontod, QStringLiteral("MEIE_KONTOD"), QString());
    list.AddControl(edNendeVolaKontod, QStringLiteral("NENDE_KONTOD"), QString());
    list.AddControl(edAllkontod, QStringLiteral("ALLKONTOD"), QString());
    list.AddControl(edArvestusKuup, QStringLiteral("ARVESTUS_KUUP"), QString(), 1);
    list.AddControl(edTagastusKuup, QStringLiteral("TAGASTUS_KUUP"), QString(), 1);
    // The radio groups go back to the items the dialog starts with: a group
    // with nothing chosen would give the module no choice at all.
    list.AddControl(rgPartneiValik, QStringLiteral("PARTNERI_VALIK"), QStringLiteral("0"));
    list.AddControl(cbMeieVolg, QStringLiteral("MEIE_VOLG"), QString());
    list.AddControl(cbVolgMeile, QStringLiteral("NENDE_VOLG"), QString());
    list.AddControl(rgSorteeri, QStringLiteral("SORTEERI"), QStringLiteral("1"));
}

QString TfmSaldoFilter::GetParamsEntry()
{
    // The entry has a name only while the settings form exists and its box for this search is
    // ticked; otherwise an empty name goes to the load and save calls.
    if (fmEelistused && fmEelistused->cbSaldoTeatisteOtsing->isChecked()) return kSaldoTeatisedKey;
    return QString();
}

QString TfmSaldoFilter::GetParamsSection()
{
    return GetReportSettingsFile();
}

bool TfmSaldoFilter::CheckParams()
{
    // The faults are collected first and shown in one message, a line for each, so the user can
    // mend them in one go. False keeps the dialog open, because btOkClick then returns without
    // saving.
    const QStringList faults = SaldoTeatisFaults(cbMeieVolg->isChecked(), cbVolgMeile->isChecked(),
        edMeieVolaKontod->text(), edNendeVolaKontod->text(), edArvestusKuup->text(), edTagastusKuup->text());
    if (faults.isEmpty()) return true;
    ui::messageBox(ui::mtError, _("Vead"), faults.join(QLatin1Char('\n')), ui::mbOK);
    return false;
}

// A given list takes precedence over the settings file; null means the values stored there. The
// frame of parameter sets is prepared first, and only where such sets are in use; its callback
// blocks OK while a set is being edited.
void TfmSaldoFilter::LoadParams(QStringList *list)
{
    if (UsesParamSets())
        frAruParamsMem1->Setup(
            EntryName, SaveCompList.get(), [this](TfrAruParamsMem *frame) { OnParamsMemStateChange(frame); });
    if (list)
        SaveCompList->LoadFromStrings(*list);
    else
        SaveCompList->LoadFromIni(GetParamsEntry(), GetParamsSection());
}

void TfmSaldoFilter::SaveParams(QStringList *list)
{
    if (list) {
        // Emptied first, so that the list holds the values of this dialog and nothing left from
        // before.
        list->clear();
        SaveCompList->SaveToStrings(*list, false, false);
    } else {
        SaveCompList->SaveToIni(GetParamsEntry(), GetParamsSection());
    }
}

// Finds the checked button by its place among the group's children, which findChildren gives in
// order of creation. The result is -1 when none is checked, and callers that need a choice must
// allow for that.
int TfmSaldoFilter::ItemIndex(QGroupBox *group)
{
    const QList<QRadioButton *> items = group->findChildren<QRadioButton *>();
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)->isChecked()) return i;
    return -1;
}

// An index outside the group is ignored and the earlier choice stays: in a group of four, 0 to 3
// select and 4 changes nothing. The other buttons go off by themselves, being exclusive within one
// parent.
void TfmSaldoFilter::SetItemIndex(QGroupBox *group, int index)
{
    const QList<QRadioButton *> items = group->findChildren<QRadioButton *>();
    if (index >= 0 && index < items.size()) items.at(index)->setChecked(true);
}

// The check comes before the save, so faulty conditions are never stored as the next starting
// values. Passing null sends them to the settings file.
void TfmSaldoFilter::btOkClick()
{
    if (!CheckParams()) return;
    SaveParams(nullptr);
    QDialog::done(ui::mrOk);
}

void TfmSaldoFilter::btPuhastaClick()
{
    // Puts back the defaults given in RegisterParamControls: empty texts, the first partner choice
    // and sorting by name. The stored settings change only when OK saves them.
    SaveCompList->RestoreDefaults();
}

void TfmSaldoFilter::edArvestusKuupExit(QLineEdit *edit)
{
    // Without loaded preferences the separators are empty and FilterDateText has to manage with
    // that.
    const QString separators = ProgramPreferences() ? ProgramPreferences()->DateSeparators : QString();
    const QString cleaned = FilterDateText(edit->text(), separators);
    // Written back only when something changed, so a text that is already in order is not set
    // again and its cursor stays put.
    if (cleaned != edit->text()) edit->setText(cleaned);
}

void TfmSaldoFilter::edArvestusKuupBtnClick(QObject *sender)
{
    // The sender is the date field whose button was pressed, and the picker works on that control.
    if (dmMainData) dmMainData->DatePickers->PickDateForControl(qobject_cast<QWidget *>(sender));
}

void TfmSaldoFilter::btOtsiMeieKontoClick()
{
    stChooseAccount(edMeieVolaKontod);
}

void TfmSaldoFilter::btOtsiNendeKontoClick()
{
    stChooseAccount(edNendeVolaKontod);
}

void TfmSaldoFilter::btOtsiAllkontoClick()
{
    // Sub-accounts have their own finder call, but the rest matches stChooseAccount: the same
    // transaction, and a blank result leaves the edit alone.
    if (!dmOtsija || !dmTolvarMainData) return;
    const QString number = dmOtsija->FindAllkontoKontota(
        GetControlTextUnlessKeyword(edAllkontod), &dmTolvarMainData->trBaasAndmed);
    if (!number.trimmed().isEmpty()) InsertValueIntoFilterEdit(edAllkontod, number.trimmed(), false);
}

void TfmSaldoFilter::OnParamsMemStateChange(TfrAruParamsMem *frame)
{
    // While a parameter set is being edited, OK is off; accept() looks at the same state.
    btOk->setEnabled(!frame->EditMode());
}

// A plain accept() would close the dialog without checks or saving. It is therefore led through
// btOkClick, and does nothing while the button is disabled.
void TfmSaldoFilter::accept()
{
    if (btOk->isEnabled()) stGuarded([this] { btOkClick(); });
}

// --- the window -------------------------------------------------------------------------

TfmSaldoTeatis::TfmSaldoTeatis(QWidget *owner)
    : TfmMDIBaas(owner)
{
    build();
    // With no module this only sets the caption fonts; the grids stay empty until SetDataModule is
    // given one.
    SetDataModule(nullptr);
}

TfmSaldoTeatis::TfmSaldoTeatis(QWidget *owner, TdmSaldoTeatis *dataModule)
    : TfmMDIBaas(owner)
{
    build();
    // The window takes ownership of the module, so the caller must not delete it afterwards.
    SetDataModule(dataModule);
}

TfmSaldoTeatis::~TfmSaldoTeatis()
{
    // Runs while the child widgets still exist, so the grids can be detached. If FormClose has
    // already released the module, the call returns at once.
    releaseModule();
}

void TfmSaldoTeatis::build()
{
    setObjectName(QStringLiteral("fmSaldoTeatis"));
    setWindowTitle(_("Saldoteatised"));
    auto *top = new QWidget(this);
    auto *captions = new QGridLayout(top);
    lbMeieVolaKontod = stNamed(new QLabel(top), "lbMeieVolaKontod");
    lbMeieNoudeKontod = stNamed(new QLabel(top), "lbMeieNoudeKontod");
    lbAllkontod = stNamed(new QLabel(top), "lbAllkontod");
    lbArvestusKuupaev = stNamed(new QLabel(top), "lbArvestusKuupaev");
    lbTagastusKuupaev = stNamed(new QLabel(top), "lbTagastusKuupaev");
    captions->addWidget(lbMeieVolaKontod, 0, 0);
    captions->addWidget(lbMeieNoudeKontod, 1, 0);
    captions->addWidget(lbAllkontod, 2, 0);
    captions->addWidget(lbArvestusKuupaev, 0, 1);
    captions->addWidget(lbTagastusKuupaev, 1, 1);
    ClientLayout()->addWidget(top);

    Splitter1 = stNamed(new QSplitter(Qt::Vertical, this), "Splitter1");
    grPartnerid = stNamed(new TDataSetGrid(Splitter1), "grPartnerid");
    panAlumine = stNamed(new QWidget(Splitter1), "panAlumine");
    auto *bottom = new QHBoxLayout(panAlumine);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    // Builds a caption with a grid beneath it and hands the three pointers back through references
    // to the members.
    auto part = [&](QWidget *&panel, QLabel *&title, QTableView *&grid, const char *panelName,
                    const char *gridName, const QString &caption) {
        panel = stNamed(new QWidget(panAlumine), panelName);
        auto *column = new QVBoxLayout(panel);
        column->setContentsMargins(0, 0, 0, 0);
        title = new QLabel(caption, panel);
        grid = stNamed(new TDataSetGrid(panel), gridName);
        column->addWidget(title);
        column->addWidget(grid, 1);
    };
    part(panMeieVolg, lbMeieVolad, grMeieVolg, "panMeieVolg", "grMeieVolg", _("   Meie võlad"));
    part(panVoladMeile, lbVoladMeile, grVoladMeile, "panVoladMeile", "grVoladMeile", _("   Võlad meile"));
    bottom->addWidget(panMeieVolg);
    // Only the right panel stretches. The left one gets a fixed width from ArrangePanels, and this
    // panel takes what remains.
    bottom->addWidget(panVoladMeile, 1);
    // Extra height goes to the partner grid on top.
    Splitter1->setStretchFactor(0, 1);
    ClientLayout()->addWidget(Splitter1, 1);

    // Each of these links one grid to a dataset; SetDataModule gives them their queries and
    // releaseModule takes them away again.
    dsPartnerid = new subledger::TSubledgerGrid(grPartnerid, this);
    dsMeieVolg = new subledger::TSubledgerGrid(grMeieVolg, this);
    dsNendeVolg = new subledger::TSubledgerGrid(grVoladMeile, this);
}

// Can be called again with another module, which replaces the old one, or with null, which leaves
// the window without data. The captions are filled from the module as it stands now, so its
// settings must be in place before the call.
void TfmSaldoTeatis::SetDataModule(TdmSaldoTeatis *dataModule)
{
    for (QLabel *title : { lbMeieVolad, lbVoladMeile }) {
        QFont bold = parentWidget() ? parentWidget()->font() : font();
        bold.setBold(true);
        title->setFont(bold);
    }
    // Given the module it already holds, the window must not release it: that would destroy the
    // very object the lines below go on to use.
    if (m_dm.get() != dataModule) {
        releaseModule();
        m_dm.reset(dataModule);
    }
    if (!m_dm) return;
    // The window owns the module through its smart pointer. A Qt parent would delete it a second
    // time, so that tie is cut.
    if (m_dm->parent()) m_dm->setParent(nullptr);
    dsPartnerid->SetDataSet(&m_dm->quPartnerid);
    dsMeieVolg->SetDataSet(&m_dm->quMeieVolg);
    dsNendeVolg->SetDataSet(&m_dm->quNendeVolg);
    // A side that was not chosen in the conditions gets an empty caption.
    lbMeieVolaKontod->setText(m_dm->MeieVolg ? _("Kohustuse kontod: ") + m_dm->MeieVolaKontod : QString());
    lbMeieNoudeKontod->setText(m_dm->NendeVolg ? _("Nõude kontod: ") + m_dm->NendeVolaKontod : QString());
    const QString subs = m_dm->Allkontod.trimmed();
    lbAllkontod->setText(_("Isikud: ") + (subs.isEmpty() ? _("kõik") : subs));
    lbArvestusKuupaev->setText(_("Arvestuskuupäev: ") + m_dm->ArvestusKuup);
    lbTagastusKuupaev->setText(_("Tagastuskuupäev: ") + m_dm->TagastusKuup);
    ArrangePanels();
}

// Shares the lower area between the two debt panels. At width 800, both sides chosen give the left
// panel 400; our debts alone give it 800 and hide the right one; their debts alone give 0 and hide
// the left one. With neither chosen both panels stay visible, the left at width 0. An odd width
// leaves the extra pixel to the right panel.
void TfmSaldoTeatis::ArrangePanels()
{
    if (!m_dm) return;
    const int width = panAlumine->contentsRect().width();
    int left = 0;
    if (m_dm->MeieVolg && m_dm->NendeVolg)
        left = width / 2;
    else if (m_dm->MeieVolg)
        left = width;
    panMeieVolg->setVisible(left > 0 || !m_dm->NendeVolg);
    panMeieVolg->setFixedWidth(left);
    panVoladMeile->setVisible(m_dm->NendeVolg || !m_dm->MeieVolg);
}

void TfmSaldoTeatis::resizeEvent(QResizeEvent *event)
{
    TfmMDIBaas::resizeEvent(event);
    // The left panel's width is fixed, so it would not follow the window unless it were worked out
    // again here.
    ArrangePanels();
}

void TfmSaldoTeatis::Refresh()
{
    // Opens the queries as they were built at the start; the conditions do not change. The result
    // is not looked at, so the window stays open even if nothing is found any more.
    if (!m_dm) return;
    TMyHourGlassSQL wait;
    m_dm->Open();
}

void TfmSaldoTeatis::Print(int)
{
    // Print, Preview and ExportPdf share one path and differ in the mode: 1, 2 and 3. Mode 3
    // passes a file name and makes the setup hide its printer button.
    PrintLetters(1);
}

void TfmSaldoTeatis::Preview()
{
    PrintLetters(2);
}

bool TfmSaldoTeatis::ExportPdf(const QString &fileName, bool)
{
    return PrintLetters(3, fileName);
}

void TfmSaldoTeatis::FormClose()
{
    TfmMDIBaas::FormClose();
    releaseModule();
}

// Lets go of the module in a fixed order: the grids are detached first because they point at its
// queries, then the queries are closed, an open transaction is rolled back and the module is
// destroyed. Calling it again is harmless, as it returns when there is no module.
void TfmSaldoTeatis::releaseModule()
{
    if (!m_dm) return;
    for (subledger::TSubledgerGrid *grid : { dsPartnerid, dsMeieVolg, dsNendeVolg })
        if (grid) grid->SetDataSet(nullptr);
    // This also runs from the destructor, where an escaping exception would end the program. An
    // error in closing is dropped and the module is destroyed all the same.
    try {
        m_dm->CloseAll();
        if (m_dm->trAruTrans.Active()) m_dm->trAruTrans.Rollback();
    } catch (...) {
    }
    m_dm.reset();
}

// Returns false without printing when printing is not allowed, there is no module, the printer
// data does not open, no form is described or the setup is cancelled. Otherwise the result is that
// of PrintWithForm.
bool TfmSaldoTeatis::PrintLetters(int mode, const QString &fileName)
{
    if (!CanPrint() || !m_dm) return false;
    auto data = std::make_unique<TfmSaldoTeatisPrinterData>();
    if (!data->OpenData()) return false;
    // Tested before the setup is shown, because without a single form the user could not get past
    // its OK.
    if (data->GetFormCount() == 0) {
        ui::messageBox(ui::mtInformation, ui::titleOf(ui::mtInformation),
            _("Ühtegi trükivormi ei ole kirjeldatud!"), ui::mbOK);
        return false;
    }
    // The setup writes the chosen range into this variable through a reference, and the form into
    // the printer data. The block ends the dialog's life before the rows are copied and printed.
    bool all = true;
    {
        TfmSaldoTeatisPrintSetup setup(this, LinkCommand, all, mode, data.get());
        if (ui::service().execModal(setup) != ui::mrOk) return false;
    }
    fillPrintData(*data, all);
    data->ARU_PARAM.Append();
    // The module keeps its dates as text. Text that does not fit the pattern after
    // SaldoTeatisDateText gives an invalid QDate, not an error.
    const auto dateOf = [](const QString &text) {
        return QDate::fromString(SaldoTeatisDateText(text), QStringLiteral("dd.MM.yyyy"));
    };
    data->ARU_PARAM.FieldByName(QStringLiteral("ARVESTUS_KUUP"))->setValue(dateOf(m_dm->ArvestusKuup));
    data->ARU_PARAM.FieldByName(QStringLiteral("TAGASTUS_KUUP"))->setValue(dateOf(m_dm->TagastusKuup));
    data->ARU_PARAM.Post();
    TMyHourGlass wait;
    return data->PrintWithForm(mode, fileName);
}

// Copies either all partners or just the one selected in the window, each with its debts, into the
// printer's memory tables. With the partner query closed or empty it copies nothing.
void TfmSaldoTeatis::fillPrintData(TfmSaldoTeatisPrinterData &data, bool allPartners)
{
    db::Query &partners = m_dm->quPartnerid;
    if (!partners.Active() || partners.IsEmpty()) return;
    // Copies the whole of one debt query, starting at its first row each time. A closed query adds
    // nothing. Both debt queries and both memory tables must have these four columns, as they are
    // found by name.
    auto copyRows = [](db::DataSet &from, db::MemTable &to) {
        if (!from.Active()) return;
        for (from.First(); !from.Eof(); from.Next()) {
            to.Append();
            for (const char *name : { "D_SUM_VAL", "K_SUM_VAL", "VAL_KOOD", "NIMI" }) {
                const QString field = QString::fromLatin1(name);
                to.FieldByName(field)->setValue(from.FieldByName(field)->Value());
            }
            to.Post();
        }
    };
    // For a single partner the query is left where it stands, on the row selected in the grid, and
    // the loop ends after one round.
    if (allPartners) partners.First();
    // Counts on the two debt queries to show the debts of the partner on which the partner query
    // stands, since they are read from the start again after each move.
    while (!partners.Eof()) {
        data.PARTNERID.Append();
        for (const char *name : { "ALLKONTO_NR", "ALLKONTO_NIMI" }) {
            const QString field = QString::fromLatin1(name);
            data.PARTNERID.FieldByName(field)->setValue(partners.FieldByName(field)->Value());
        }
        // The partner row is posted first, so PARTNERID stands on it while its debt rows are
        // appended; copyRows itself copies no partner number.
        data.PARTNERID.Post();
        copyRows(m_dm->quMeieVolg, data.MEIE_VOLG);
        copyRows(m_dm->quNendeVolg, data.NENDE_VOLG);
        if (!allPartners) break;
        partners.Next();
    }
    // After several partners the tables stand at the last one. PARTNERID goes back to its first
    // row, and switching the filters off and on makes the debt tables apply them afresh for that
    // position. With a single partner there has been no such move.
    if (allPartners) {
        data.PARTNERID.First();
        for (db::MemTable *table : { &data.MEIE_VOLG, &data.NENDE_VOLG }) {
            table->setFiltered(false);
            table->setFiltered(true);
            table->First();
        }
    }
}

// --- the print setup --------------------------------------------------------------------

TfmSaldoTeatisPrintSetup::TfmSaldoTeatisPrintSetup(QWidget *owner, const QString &section, bool &printAll,
    int iPrintOpt, TfmSaldoTeatisPrinterData *printerData)
    : QDialog(owner)
    , FSektsioon(section)
    , FPrinterData(printerData)
    , m_printAll(printAll)
{
    setObjectName(QStringLiteral("fmSaldoTeatisPrintSetup"));
    setWindowTitle(_("Printimise seaded"));
    auto *layout = new QVBoxLayout(this);
    auto *formRow = new QHBoxLayout;
    formRow->addWidget(new QLabel(_("Trükivorm: "), this));
    lblTrykiVormNimi = stNamed(new QLabel(_("(valige trükivorm)"), this), "lblTrykiVormNimi");
    formRow->addWidget(lblTrykiVormNimi, 1);
    btValiTrykiVorm = stFinderButton(this, "btValiTrykiVorm");
    btValiTrykiVorm->setToolTip(_("Trükivormi valik"));
    formRow->addWidget(btValiTrykiVorm);
    layout->addLayout(formRow);
    rgTryki = stRadioGroup(this, "rgTryki", _("Trüki"), { _("Kõik"), _("Valitud") }, 2);
    layout->addWidget(rgTryki);
    auto *buttons = new QHBoxLayout;
    btPrinter = stNamed(new QPushButton(_("Printer"), this), "btPrinter");
    btPrinter->setAutoDefault(false);
    BitBtn1 = stNamed(new QPushButton(_("OK"), this), "BitBtn1");
    BitBtn1->setDefault(true);
    btCancel = stNamed(new QPushButton(_("Loobu"), this), "btCancel");
    buttons->addWidget(btPrinter);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);
    connect(btValiTrykiVorm, &QPushButton::clicked, this,
        [this] { stGuarded([this] { btValiTrykiVormClick(); }); });
    connect(btPrinter, &QPushButton::clicked, this, [this] { stGuarded([this] { btPrinterClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { stGuarded([this] { BitBtn1Click(); }); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    // No printer is needed for a PDF, and without printer data there would be nowhere to keep its
    // settings.
    btPrinter->setVisible(FPrinterData && iPrintOpt != 3);
    // The caller's value is only the starting point; a stored choice loaded below can replace it.
    TfmSaldoFilter::SetItemIndex(rgTryki, printAll ? 0 : 1);

    m_settings
        = std::make_unique<TSaveCompList>([] { return TfmEelistused::GetCompanySettingsFile(); }, this);
    // The form's number and kind are tied to two strings, which LoadFromIni fills and SaveToIni
    // reads. BitBtn1Click must therefore update the strings before saving.
    m_settings->AddParameter(&m_savedId, QStringLiteral("TRYKIVORM_ID"), QString());
    m_settings->AddParameter(&m_savedOma, QStringLiteral("TRYKIVORM_OMA"), QString());
    m_settings->AddControl(rgTryki, QStringLiteral("TRYKI_KOIK"), QString());
    m_settings->LoadFromIni(FSektsioon, TfmEelistused::GetCompanySettingsFile());
    // A stored value may leave neither button checked; the choice then falls back to all letters.
    if (TfmSaldoFilter::ItemIndex(rgTryki) < 0) TfmSaldoFilter::SetItemIndex(rgTryki, 0);
    if (!m_savedId.trimmed().isEmpty()) {
        bool ok = false;
        const int id = m_savedId.trimmed().toInt(&ok);
        // 0 stands for no form chosen, so a stored text that is not a number makes the user pick
        // one. Stored "17" with "1" gives form 17 of the own kind; a second value other than 1
        // gives the general kind, and a blank one leaves FVormOma as it was.
        FVormId = ok ? id : 0;
        if (!m_savedOma.trimmed().isEmpty()) FVormOma = m_savedOma.trimmed().toInt() == 1;
    }
    // Has to run before showFormName, which puts FVormNimi on the label.
    if (FPrinterData) FPrinterData->ChooseForm(FVormId, FVormOma, FVormNimi);
    showFormName();
}

TfmSaldoTeatisPrintSetup::~TfmSaldoTeatisPrintSetup() = default;

void TfmSaldoTeatisPrintSetup::showFormName()
{
    // With no form chosen the label keeps its request to choose one. The prefix tells own forms
    // from general ones.
    if (FVormId != 0) lblTrykiVormNimi->setText((FVormOma ? _("Oma: ") : _("Üld: ")) + FVormNimi);
}

void TfmSaldoTeatisPrintSetup::btValiTrykiVormClick()
{
    // Thrown as an error so that stGuarded shows it; the dialog stays open.
    if (!stFormChooser()) throw EAppError(_("Trükivormide valik ei ole saadaval"));
    // The chooser works on copies. If it is cancelled or gives a number of 0 or less, the form
    // chosen before stays whole.
    int id = FVormId;
    bool own = FVormOma;
    QString name = FVormNimi;
    if (!stFormChooser()(this, TfmSaldoTeatisPrinterData::DokKlass, id, own, name) || id <= 0) return;
    FVormId = id;
    FVormOma = own;
    FVormNimi = name;
    showFormName();
}

void TfmSaldoTeatisPrintSetup::btPrinterClick()
{
    if (!FPrinterData) return;
    TReportPrinterDialog &dialog = *FPrinterData->ReportPrinterDialog1;
    // The flag goes up only when the printer setup is confirmed; cancelling leaves it as it was.
    if (ReportPrinterSetup(this, dialog.PrinterSettings)) dialog.UsePrinterSettings = true;
}

void TfmSaldoTeatisPrintSetup::BitBtn1Click()
{
    // Without a form the dialog stays open, and nothing is stored or handed back.
    if (FVormId == 0) {
        ui::messageBox(ui::mtWarning, ui::titleOf(ui::mtWarning), _("Valige trükivorm!"), ui::mbOK);
        return;
    }
    if (FPrinterData) {
        FPrinterData->FVormId = FVormId;
        FPrinterData->FVormOma = FVormOma;
    }
    // Writes through the reference into the caller's variable, which therefore changes only on OK.
    // Item 0 is all letters, item 1 the selected partner.
    m_printAll = TfmSaldoFilter::ItemIndex(rgTryki) == 0;
    m_savedId = QString::number(FVormId);
    m_savedOma = FVormOma ? QStringLiteral("1") : QStringLiteral("0");
    m_settings->SaveToIni(FSektsioon, TfmEelistused::GetCompanySettingsFile());
    done(ui::mrOk);
}

// --- the command ------------------------------------------------------------------------

void subledger::SetSaldoTeatisSettings(TfmSaldoFilter &filter, TdmSaldoTeatis &module)
{
    // Only the dates are converted on the way; accounts and sub-accounts go over as typed. Call
    // this before BuildQueries, which works from the module's settings.
    module.ArvestusKuup = SaldoTeatisDateText(filter.edArvestusKuup->text());
    module.TagastusKuup = SaldoTeatisDateText(filter.edTagastusKuup->text());
    module.MeieVolaKontod = filter.edMeieVolaKontod->text();
    module.NendeVolaKontod = filter.edNendeVolaKontod->text();
    module.Allkontod = filter.edAllkontod->text();
    // Passes the position of the button, so the order of the items in build() is part of the
    // agreement with the module. The same holds for Sorteeri below.
    module.PartneriValik = TfmSaldoFilter::ItemIndex(filter.rgPartneiValik);
    module.MeieVolg = filter.cbMeieVolg->isChecked();
    module.NendeVolg = filter.cbVolgMeile->isChecked();
    module.Sorteeri = TfmSaldoFilter::ItemIndex(filter.rgSorteeri);
}

// Returns null when the dialog is cancelled or the queries find nothing, so callers must test the
// result. Given params fill the dialog in place of the stored settings, but the dialog is shown
// either way.
TfmSaldoTeatis *subledger::RunSaldoTeatised(QWidget *owner, QMdiArea *area, QStringList *params)
{
    TfmSaldoFilter filter(owner);
    filter.LoadParams(params);
    if (ui::service().execModal(filter) != ui::mrOk) return nullptr;
    auto module = std::make_unique<TdmSaldoTeatis>();
    SetSaldoTeatisSettings(filter, *module);
    module->BuildQueries();
    bool found = false;
    {
        // The block takes the wait cursor away before the message or the window appears.
        TMyHourGlassSQL wait;
        found = module->Open();
    }
    if (!found) {
        // The module goes before the message box, so that it is not kept alive while the user
        // reads.
        module.reset();
        ui::messageBox(ui::mtInformation, ui::titleOf(ui::mtInformation),
            _("Antud päringule vastab tühi aruanne"), ui::mbOK);
        return nullptr;
    }
    // From here the window owns the module. It has no parent yet, so if a step below fails it must
    // be deleted by hand, and the module goes with it.
    auto *window = new TfmSaldoTeatis(nullptr, module.release());
    try {
        window->LinkCommand = kSaldoTeatisedKey;
        // The window keeps the accepted conditions in the list form that LoadParams can read back.
        filter.SaveParams(&window->GetTsKeys());
        window->ShowInMdiArea(area);
    } catch (...) {
        delete window;
        throw;
    }
    return window;
}
