/*
 * Two modal dialogs that collect the choices for a direct debit run and leave the run itself to
 * the caller. The first asks per bank where the contracts come from and lets the user edit them in
 * bank tabs, which all show the module's one contract query; changing the tab moves that query to
 * another bank. The second asks for the invoice period, the kind of output and the preview, and
 * remembers them between uses. In both, OK checks the input and closes the dialog only when
 * everything passes, so the caller reads the answers after an accepted dialog.
 */
#include "warehouse/subledger/directdebit/okdialogs.h"

#include "common/shell/datasetgrid.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/db/datasetmodel.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"
#include "warehouse/reports/reportperiod.h"
#include "warehouse/subledger/directdebit/otsekorraldused.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// The groups of the first tab stand in this order, the bank tabs by id.
const int kOkGroupOrder[6] = { 1, 2, 4, 3, 5, 6 };

// Takes a bank id from 1 to 6, not a position on the first tab, and does not check the range: id 3
// is "Danske (Sampo) Pank" although its group stands fourth.
const char *okGroupCaption(int bankId)
{
    static const char *captions[6]
        = { "Swedbank", "SEB Pank", "Danske (Sampo) Pank", "Nordea pank", "Krediidipank", "LHV Pank" };
    return captions[bankId - 1];
}

const char *okTabCaption(int bankId)
{
    static const char *captions[6] = { "Swedbank lepingud", "SEB lepingud", "Danske (Sampo) lepingud",
        "Nordea lepingud", "Krediidipank lepingud", "LHV lepingud" };
    return captions[bankId - 1];
}

// Goes into the object names of the bank's controls: "Hansa" gives "gbHansa", "edFileNameHansa"
// and "cbHansaLepKontrollitud". It is read as Latin-1, unlike the captions, which are read as
// UTF-8.
const char *okBankKey(int bankId)
{
    static const char *keys[6] = { "Hansa", "SebEyp", "Sampo", "Nordea", "Krediidipank", "LHV" };
    return keys[bankId - 1];
}

} // namespace

using directdebit::kBankCount;

// Keeps a reference to the module, which must outlive the dialog. The controls are built first and
// the starting actions set last, because actionChanged needs a bank's file edit, its label and its
// tab to exist.
TfmOkLepImpParams::TfmOkLepImpParams(QWidget *owner, TdmOtseKorraldused &module, const QString &sourceDir)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_module(module)
    , m_sourceDir(sourceDir)
{
    setObjectName(QStringLiteral("fmOkLepImpParams"));
    setWindowTitle(_(QStringLiteral("Otsekorralduslepingute import / kontroll")));
    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);

    auto *banks = new QWidget(PageControl1);
    banks->setObjectName(QStringLiteral("tsPangad"));
    auto *banksLayout = new QVBoxLayout(banks);
    auto *dirLabel
        = new QLabel(_(QStringLiteral("Lähtekataloog: ")) + QDir::toNativeSeparators(sourceDir), banks);
    dirLabel->setObjectName(QStringLiteral("lbLahtekataloog"));
    banksLayout->addWidget(dirLabel);
    auto *groups = new QGridLayout;
    banksLayout->addLayout(groups);
    // Added before the bank tabs so that it takes index 0 and bank 1 gets index 1;
    // PageControl1Change relies on a tab's index being its bank id.
    PageControl1->addTab(banks, _(QStringLiteral("Pangad")));

    // The position of a text is its TAction value: Action turns the index of the checked button
    // straight into the enum. Reordering the texts alone would change what a choice means.
    const QString actionTexts[4] = { _(QStringLiteral("Loe failist")), _(QStringLiteral("Sisesta käsitsi")),
        _(QStringLiteral("Ei ole ühtegi")), _(QStringLiteral("Ei tee")) };
    for (int i = 0; i < kBankCount; ++i) {
        // The groups fill a grid of two columns by position, while the controls are stored by id:
        // position 2 holds bank 4 in row 1, column 0, and position 3 holds bank 3 beside it.
        const int id = kOkGroupOrder[i];
        TBankControls &b = bank(id);
        auto *group = new QGroupBox(_(QString::fromUtf8(okGroupCaption(id))), banks);
        group->setObjectName(QStringLiteral("gb%1").arg(QLatin1String(okBankKey(id))));
        b.group = group;
        auto *form = new QVBoxLayout(group);
        auto *fileRow = new QHBoxLayout;
        b.fileLabel = new QLabel(_(QStringLiteral("Failinimi:")), group);
        b.fileName = new TEditBtn(group);
        b.fileName->setObjectName(QStringLiteral("edFileName%1").arg(QLatin1String(okBankKey(id))));
        b.fileName->OnBtnClick = [this, id](QObject *) { edFileNameHansaBtnClick(id); };
        fileRow->addWidget(b.fileLabel);
        fileRow->addWidget(b.fileName, 1);
        form->addLayout(fileRow);
        auto *actions = new QHBoxLayout;
        for (int a = 0; a < 4; ++a) {
            b.actions[a] = new QRadioButton(actionTexts[a], group);
            b.actions[a]->setObjectName(
                QStringLiteral("rgAction%1_%2").arg(QLatin1String(okBankKey(id))).arg(a));
            actions->addWidget(b.actions[a]);
            connect(b.actions[a], &QRadioButton::toggled, this, [this, id](bool on) {
                // A change of choice toggles two buttons, one off and one on; reacting to the one
                // going on handles the change once.
                if (on) actionChanged(id);
            });
        }
        form->addLayout(actions);
        groups->addWidget(group, i / 2, i % 2);
    }

    // One model serves the grids of all banks, so they show the same rows at any moment, those of
    // the bank last given to SetContractBank.
    m_model = new db::DataSetModel(&module.quLepingudEdit, this);
    for (int id = 1; id <= kBankCount; ++id) {
        TBankControls &b = bank(id);
        b.tab = new QWidget(PageControl1);
        b.tab->setObjectName(QStringLiteral("ts%1").arg(QLatin1String(okBankKey(id))));
        auto *tabLayout = new QVBoxLayout(b.tab);
        b.grid = new TDataSetGrid(b.tab);
        b.grid->setObjectName(QStringLiteral("DBGrid%1").arg(id));
        b.grid->setModel(m_model);
        b.grid->horizontalHeader()->setStretchLastSection(true);
        tabLayout->addWidget(b.grid, 1);
        auto *nav = new QHBoxLayout;
        const std::pair<int, const char *> buttons[] = { { naInsert, "Lisa" }, { naDelete, "Kustuta" },
            { naPost, "Salvesta" }, { naCancel, "Tühista" }, { naRefresh, "Värskenda" } };
        for (const auto &[action, text] : buttons) {
            auto *button = new QPushButton(_(QString::fromUtf8(text)), b.tab);
            button->setObjectName(QStringLiteral("DBNavigator%1_%2").arg(id).arg(action));
            connect(button, &QPushButton::clicked, this, [this, action] { navigate(action); });
            nav->addWidget(button);
        }
        nav->addStretch(1);
        b.checked = new QCheckBox(_(QStringLiteral("Kontrollitud")), b.tab);
        b.checked->setObjectName(QStringLiteral("cb%1LepKontrollitud").arg(QLatin1String(okBankKey(id))));
        connect(b.checked, &QCheckBox::toggled, this, [this, id] { checkedChanged(id); });
        nav->addWidget(b.checked);
        tabLayout->addLayout(nav);
        PageControl1->addTab(b.tab, _(QString::fromUtf8(okTabCaption(id))));
        // Puts the warning icon on the tab from the start, since the box begins unticked and sends
        // no signal. It has to follow addTab, as the icon is set by tab index.
        checkedChanged(id);
    }
    // Connected after the tabs are in, because adding the first tab already changes the current
    // index and would run the handler during construction.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btOk = new QPushButton(_(QStringLiteral("&OK")), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    auto *btCancel = new QPushButton(_(QStringLiteral("&Loobu")), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Banks 1 to 3 start as entered by hand, with their tabs visible; the others start as left
    // alone, with their tabs hidden.
    for (int id = 1; id <= kBankCount; ++id)
        SetAction(id, id <= 3 ? acByHand : acNothing);
}

TfmOkLepImpParams::~TfmOkLepImpParams()
{
    // The grids go before the data set is closed by the run.
    for (TBankControls &b : m_banks)
        if (b.grid) b.grid->setModel(nullptr);
}

// With no button checked the bank counts as left alone, so a missing choice can neither read a
// file nor delete contracts.
TfmOkLepImpParams::TAction TfmOkLepImpParams::Action(int bankId) const
{
    for (int a = 0; a < 4; ++a)
        if (bank(bankId).actions[a]->isChecked()) return TAction(a);
    return acNothing;
}

void TfmOkLepImpParams::SetAction(int bankId, TAction action)
{
    bank(bankId).actions[action]->setChecked(true);
    // Called directly as well, because a button that is already checked sends no toggled signal
    // and the controls would not be brought into line.
    actionChanged(bankId);
}

QString TfmOkLepImpParams::FileName(int bankId) const
{
    // Trimmed, so a name of blanks alone counts as empty when OK checks it.
    return bank(bankId).fileName->text().trimmed();
}

void TfmOkLepImpParams::SetFileName(int bankId, const QString &name)
{
    bank(bankId).fileName->setText(name);
}

void TfmOkLepImpParams::SetChecked(int bankId, bool checked)
{
    // A real change sends the toggled signal, so the tab's icon follows just as after a click.
    bank(bankId).checked->setChecked(checked);
}

QString TfmOkLepImpParams::GroupCaption(int bankId) const
{
    return _(QString::fromUtf8(okGroupCaption(bankId)));
}

// Brings a bank's controls into line with its action: the file name is open only for reading from
// a file, the tab is shown only for entry by hand. A typed name is kept while disabled, and a
// hidden tab keeps its index, so the indexes of the others do not shift.
void TfmOkLepImpParams::actionChanged(int bankId)
{
    TBankControls &b = bank(bankId);
    const bool fromFile = b.actions[acReadFile]->isChecked();
    b.fileName->setEnabled(fromFile);
    b.fileLabel->setEnabled(fromFile);
    PageControl1->setTabVisible(PageControl1->indexOf(b.tab), b.actions[acByHand]->isChecked());
}

// The warning icon stays on the tab until the user ticks the contracts as checked; btOkClick
// refuses a bank entered by hand without that tick.
void TfmOkLepImpParams::checkedChanged(int bankId)
{
    TBankControls &b = bank(bankId);
    const int index = PageControl1->indexOf(b.tab);
    if (index < 0) return;
    PageControl1->setTabIcon(
        index, b.checked->isChecked() ? QIcon() : style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

// Runs on each change of tab. Exceptions are shown here because they must not pass through Qt's
// signal handling.
void TfmOkLepImpParams::PageControl1Change()
{
    try {
        // Settles a row still being edited while the query stands on the old bank; this has to
        // happen before SetContractBank moves it.
        if (m_module.quLepingudEdit.Active()) m_module.quLepingudEdit.CheckBrowseMode();
        const int index = PageControl1->currentIndex();
        // Index 0 is the tab with the bank groups and -1 means no tab; neither has contracts to
        // show.
        if (index <= 0) return;
        const int bankId = index; // the tabs after "Pangad" stand by bank id
        m_module.SetContractBank(bankId);
        // A bank whose contracts are being looked at is no longer left alone.
        bank(bankId).actions[acNothing]->setEnabled(false);
    } catch (...) {
        ui::showCurrentException();
    }
}

// Answers whether navigate should go on with the action. Refresh is done here in full, by closing
// and reopening the query so that the rows are read again, and so answers false.
bool TfmOkLepImpParams::DBNavigator1BeforeAction(int action)
{
    if (action != naRefresh) return true;
    m_module.quLepingudEdit.Close();
    m_module.quLepingudEdit.Open();
    return false;
}

void TfmOkLepImpParams::navigate(int action)
{
    try {
        if (!DBNavigator1BeforeAction(action)) return;
        db::Query &q = m_module.quLepingudEdit;
        // The buttons work even if the query is closed, for instance after a refresh whose
        // reopening failed.
        if (!q.Active()) q.Open();
        switch (action) {
        case naInsert:
            // The new row stays in editing until it is saved or cancelled, or until a change of
            // tab or OK settles it.
            q.Append();
            break;
        case naDelete:
            // Without a row there is nothing to delete, so the button does nothing on an empty
            // list.
            if (!q.IsEmpty()) q.Delete();
            break;
        case naPost:
            q.CheckBrowseMode();
            break;
        case naCancel:
            q.Cancel();
            break;
        default:
            break;
        }
    } catch (...) {
        ui::showCurrentException();
    }
}

// Looks for the file in the source directory, as the run will. An empty path from FileInFolder
// counts as not found, and so does a folder that bears the name. The message puts the bank's
// caption in front, since several banks may read files.
bool TfmOkLepImpParams::CheckFile(const QString &fileName, const QString &bankCaption)
{
    const QString path = directdebit::FileInFolder(m_sourceDir, fileName);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ui::ShowMessage(bankCaption + _(QStringLiteral(": Ei leia faili '")) + m_sourceDir + fileName
            + QStringLiteral("'!"));
        return false;
    }
    return true;
}

void TfmOkLepImpParams::edFileNameHansaBtnClick(int bankId)
{
    TBankControls &b = bank(bankId);
    ui::FileRequest request;
    request.caption = GroupCaption(bankId);
    request.folder = m_sourceDir;
    request.fileName = b.fileName->text().trimmed();
    request.filter = _(QStringLiteral("Tekstifailid (*.txt, *.csv)|*.txt;*.csv|Kõik failid|*.*"));
    const ui::FileChoice choice = ui::chooseFile(request);
    // Cancelling leaves the name that was in the edit.
    if (!choice.accepted || choice.files.isEmpty()) return;
    // Only the first chosen file counts. If it was picked in another folder, the later check
    // passes only when the source directory holds a file of that name.
    const QFileInfo chosen(choice.files.front());
    if (!chosen.isFile()) return;
    // Only the name is kept: the run reads it from the source directory.
    b.fileName->setText(chosen.fileName());
}

// Checks in three passes over the banks, in the order the groups stand: files to read, contracts
// entered by hand, then contracts to delete. The first failure returns and leaves the dialog open.
// The question about deleting comes last, so it is asked only when nothing else stands in the way.
void TfmOkLepImpParams::btOkClick()
{
    try {
        // A row still being edited is settled first, so that the accepted dialog leaves no
        // half-entered contract; if that fails, the error is shown and the dialog stays open.
        if (m_module.quLepingudEdit.Active()) m_module.quLepingudEdit.CheckBrowseMode();
        for (int i = 0; i < kBankCount; ++i) {
            const int id = kOkGroupOrder[i];
            if (Action(id) != acReadFile) continue;
            if (FileName(id).isEmpty()) {
                ui::ShowMessage(GroupCaption(id) + _(QStringLiteral(": Failinimi väärtustamata!")));
                return;
            }
            if (!CheckFile(FileName(id), GroupCaption(id))) return;
        }
        for (int i = 0; i < kBankCount; ++i) {
            const int id = kOkGroupOrder[i];
            if (Action(id) == acByHand && !bank(id).checked->isChecked()) {
                ui::ShowMessage(
                    GroupCaption(id) + _(QStringLiteral(": Lepingud kontrollimata / sisestamata!")));
                // The tab is visible, since the action is entry by hand, and showing it also moves
                // the query to that bank.
                PageControl1->setCurrentWidget(bank(id).tab);
                return;
            }
        }
        // Gathers all deletions into one question: with banks 1 and 4 set to have none, it holds
        // two lines and is asked once. Anything but OK returns to the dialog.
        QString question;
        for (int i = 0; i < kBankCount; ++i) {
            const int id = kOkGroupOrder[i];
            if (Action(id) == acNone)
                question
                    += GroupCaption(id) + _(QStringLiteral(": kustutame kõik olemasolevad lepingud ?\r\n"));
        }
        if (!question.isEmpty()
            && ui::messageBox(ui::mtConfirmation, ui::titleConfirm(), question, ui::mbOKCancel) != ui::mrOk)
            return;
        accept();
    } catch (...) {
        ui::showCurrentException();
    }
}

// --- claims ------------------------------------------------------------------------------------

TfmOkExpParams::TfmOkExpParams(
    QWidget *owner, const QString &sendCaption, int sendMode, const QString &targetDir)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fmOkExpParams"));
    setWindowTitle(_(QStringLiteral("Otsekorralduste eksport")));
    auto *form = new QFormLayout(this);
    auto *period = new QHBoxLayout;
    edKuupA = warehouse::MakeReportDateEdit(this, "edKuupA");
    edKuupL = warehouse::MakeReportDateEdit(this, "edKuupL");
    period->addWidget(edKuupA);
    period->addWidget(new QLabel(_(QStringLiteral("kuni:")), this));
    period->addWidget(edKuupL);
    form->addRow(_(QStringLiteral("Arvekuupäev:")), period);
    cbPreview = new QCheckBox(_(QStringLiteral("Näita arvete eelvaadet")), this);
    cbPreview->setObjectName(QStringLiteral("cbPreview"));
    form->addRow(cbPreview);
    auto *group = new QGroupBox(_(QStringLiteral("Tegevus")), this);
    group->setObjectName(QStringLiteral("rgrValjund"));
    auto *groupLayout = new QVBoxLayout(group);
    // The position is the value of Tegevus and is also what the settings store, so a new order
    // would give remembered choices another meaning. An empty sendCaption falls back to "Saada".
    const QString texts[3] = { _(QStringLiteral("Salvesta vanas pangaspetsiifilises formaadis")),
        _(QStringLiteral("Salvesta e-arve xml formaadis ")),
        sendCaption.isEmpty() ? _(QStringLiteral("Saada")) : sendCaption };
    for (int i = 0; i < 3; ++i) {
        rbTegevus[i] = new QRadioButton(texts[i], group);
        rbTegevus[i]->setObjectName(QStringLiteral("rbTegevus%1").arg(i));
        groupLayout->addWidget(rbTegevus[i]);
        connect(rbTegevus[i], &QRadioButton::toggled, this, [this] { rgrValjundClick(); });
    }
    // Sending can be chosen only when the caller passes a mode of 1 or more; the two ways of
    // saving are open regardless.
    rbTegevus[2]->setEnabled(sendMode >= 1);
    form->addRow(group);
    lbSihtkataloog
        = new QLabel(_(QStringLiteral("Sihtkataloog: ")) + QDir::toNativeSeparators(targetDir), this);
    lbSihtkataloog->setObjectName(QStringLiteral("lbSihtkataloog"));
    form->addRow(lbSihtkataloog);
    QPushButton *btCancel = nullptr;
    form->addRow(warehouse::MakeOkCancelRow(*this, btOk, btCancel, [this] { btOkClick(); }));

    // The controls and the parameter are registered before loading, because loading fills what has
    // been registered.
    m_settings = warehouse::MakeReportSettings(this);
    m_settings->AddControl(edKuupA, QStringLiteral("ALATES_KUUP"), QString());
    m_settings->AddControl(edKuupL, QStringLiteral("KUNI_KUUP"), QString());
    m_settings->AddControl(cbPreview, QStringLiteral("PREVIEW"), QString());
    m_settings->AddParameter(&m_tegevus, QStringLiteral("TEGEVUS"), QStringLiteral("0"));
    warehouse::LoadReportSettings(*m_settings, QStringLiteral("OK_EXPORT"));
    // A remembered output is used only if it is a number from 0 to 2 and its button is enabled. A
    // stored "2" with sendMode 0 selects nothing, and OK then asks the user to choose.
    bool known = false;
    const int remembered = m_tegevus.toInt(&known);
    if (known && remembered >= 0 && remembered < 3 && rbTegevus[remembered]->isEnabled())
        rbTegevus[remembered]->setChecked(true);
    // Sets the label once by hand, as no button may have been toggled above.
    rgrValjundClick();
}

TfmOkExpParams::~TfmOkExpParams() = default;

void TfmOkExpParams::rgrValjundClick()
{
    // The target directory concerns the two ways of saving, so it is hidden when sending is
    // chosen.
    lbSihtkataloog->setVisible(!rbTegevus[2]->isChecked());
}

void TfmOkExpParams::edKuupABtnClick()
{
    edKuupA->ClickButton();
}

// Moves the input into the public fields and answers false on the first problem. The dates and the
// preview are stored only after all checks have passed.
bool TfmOkExpParams::ReadParams()
{
    rtl::TDateTime first = 0, last = 0;
    if (!warehouse::ReadReportDate(edKuupA, first) || !warehouse::ReadReportDate(edKuupL, last)) return false;
    // A date value of 0 or less counts as not given; both ends of the period are required.
    if (first <= 0 || last <= 0) {
        ui::ShowMessage(_(QStringLiteral("Määra arvete perioodi otspunktid!")));
        return false;
    }
    // Reset before the search, so that an earlier attempt's choice cannot stand in when no button
    // is checked.
    Tegevus = -1;
    for (int i = 0; i < 3; ++i)
        if (rbTegevus[i]->isChecked()) Tegevus = i;
    if (Tegevus < 0) {
        ui::ShowMessage(_(QStringLiteral("Vali tegevus!")));
        return false;
    }
    AlatesKuup = rtl::toQDate(first);
    KuniKuup = rtl::toQDate(last);
    Preview = cbPreview->isChecked();
    return true;
}

void TfmOkExpParams::btOkClick()
{
    if (!ReadParams()) return;
    // The settings were given the address of m_tegevus, so the number has to be copied there as
    // text before saving. Saving comes after the checks, so a cancelled or refused dialog leaves
    // the remembered values alone.
    m_tegevus = QString::number(Tegevus);
    m_settings->SaveToIni(QStringLiteral("OK_EXPORT"));
    accept();
}
