/*
 * Connects the export module to two modal dialogs through the hooks set in
 * InstallGroupReportingWindows: one returns a year and a month, the other edits the stored
 * parameters and the account map. The settings dialog reads both from the module while it is
 * built, then writes them back by two routes. An edited map cell goes to SaveKontoMap at once,
 * while the parameters go to SaveParams together on OK. Cancel therefore drops the parameters but
 * not the map cells already saved.
 */
#include "common/declarations/groupsetup.h"
#include "common/reportfilters/filterhelpers.h"
#include "common/shell/datasetgrid.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>

namespace
{

// Proposed for the whole program run, as the first opening found it.
std::optional<QDate> &rememberedMonth()
{
    // Empty until the first period dialog is built. As a function-local static it is shared by
    // later dialog objects, which live only for one call of the hook.
    static std::optional<QDate> month;
    return month;
}

using reportfilters::named;

} // namespace

// The month and year controls come from the base class and are only placed here. Both must hold
// their values before the dialog is shown, so they are set at the end of the constructor.
TfmRMSAruSaksaParams::TfmRMSAruSaksaParams(QWidget *owner)
    : TfmKuuAruParBaas(owner)
{
    setObjectName(QStringLiteral("fmRMSAruSaksaParams"));
    setWindowTitle(QStringLiteral("Ekspordi parameetrid"));
    panEsitusValuuta->hide();

    btOk = named(new QPushButton(QStringLiteral("&Ok"), this), "btOk");
    btOk->setDefault(true);
    btCancel = named(new QPushButton(_(QStringLiteral("&Loobu")), this), "btCancel");
    btCancel->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Kuu"), this), 0, 0);
    grid->addWidget(cbKuu, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Aasta"), this), 0, 2);
    grid->addWidget(AastaUpDown, 0, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);

    // An exception must not travel out of a slot into Qt's event loop, so it is caught and shown
    // here and the dialog stays open.
    connect(btOk, &QPushButton::clicked, this, [this] {
        try {
            btOkClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    // ProposedMonthEnd is asked once per program run. The user's own choice is not written back,
    // so the next dialog starts from the stored date again. With 31.12.2023 stored, the controls
    // get 12 and 2023.
    if (!rememberedMonth()) rememberedMonth() = ProposedMonthEnd();
    SetKuu(rememberedMonth()->month());
    SetAasta(rememberedMonth()->year());
}

TfmRMSAruSaksaParams::~TfmRMSAruSaksaParams() = default;

void TfmRMSAruSaksaParams::btOkClick()
{
    // Zero stands for a value not chosen. Returning without accept() keeps the dialog open, so
    // AskPeriodHook does not take over a year or month of 0.
    if (GetAasta() == 0 || GetKuu() == 0) {
        ui::ShowMessage(QStringLiteral("Periood väärtustamata"));
        return;
    }
    accept();
}

// --- settings ---------------------------------------------------------------------

TfmRMSAruSaksaSetup::TfmRMSAruSaksaSetup(TdmRMSAruSaksa &module, QWidget *owner)
    : QDialog(owner)
    , m_module(module)
{
    // The steps of this constructor depend on their order: the widgets are made first, then filled
    // from the module, and the cell signal is connected last.
    setObjectName(QStringLiteral("fmRMSAruSaksaSetup"));
    setWindowTitle(QStringLiteral("Ekspordi seadistused"));

    pcLehed = named(new QTabWidget(this), "pcLehed");

    dgrKontoMap = named(new TStringGrid(pcLehed), "dgrKontoMap");
    dgrKontoMap->setColumnCount(4);
    dgrKontoMap->setHorizontalHeaderLabels(
        { _(QStringLiteral("Konto nr")), _(QStringLiteral("Analüüsikood CA")),
            _(QStringLiteral("Analüüsikood CT")), _(QStringLiteral("Ümberlülituskonto")) });
    dgrKontoMap->verticalHeader()->hide();
    dgrKontoMap->horizontalHeader()->setStretchLastSection(true);
    pcLehed->addTab(dgrKontoMap, QStringLiteral("Kontoplaani mapping"));

    // A field starts as a child of the dialog; addRow later moves it under the page whose form
    // layout takes it.
    auto edit = [this](const char *name) { return named(new QLineEdit(this), name); };
    edDefaultObjkl = edit("edDefaultObjkl");
    edReKontod = edit("edReKontod");
    edPaKontod = edit("edPaKontod");
    edHrKontod = edit("edHrKontod");
    edProOmaArtGrupid = edit("edProOmaArtGrupid");
    edReKontodNeg = edit("edReKontodNeg");
    auto *calc = new QWidget(pcLehed);
    auto *calcForm = new QFormLayout(calc);
    calcForm->addRow(QStringLiteral("Vaikimisi objektiklassifikaator:"), edDefaultObjkl);
    calcForm->addRow(QStringLiteral("ReceivablesFacts kontod:"), edReKontod);
    calcForm->addRow(QStringLiteral("PayablesFacts kontod:"), edPaKontod);
    calcForm->addRow(QStringLiteral("Human_ResoucesFacts kontod:"), edHrKontod);
    calcForm->addRow(QStringLiteral("RMS omatoodangu artikligrupid:"), edProOmaArtGrupid);
    calcForm->addRow(QStringLiteral("ReceivablesFacts lubatud negatiivse saldoga kontod:"), edReKontodNeg);
    pcLehed->addTab(calc, QStringLiteral("Arvutusparameetrid"));

    edClientId = edit("edClientId");
    edFtpHost = edit("edFtpHost");
    edFtpUser = edit("edFtpUser");
    auto *general = new QWidget(pcLehed);
    auto *generalLayout = new QVBoxLayout(general);
    auto *idForm = new QFormLayout;
    idForm->addRow(QStringLiteral("Kliendi ID:"), edClientId);
    generalLayout->addLayout(idForm);
    auto *target = new QGroupBox(QStringLiteral("Failid salvestada"), general);
    auto *targetLayout = new QVBoxLayout(target);
    // The button's id is its place in the list and is also what gets stored as TargetType: 0 local
    // folder, 1 FTP, 2 both. Reordering the texts would change the meaning of settings already
    // saved.
    rgTargetType = new QButtonGroup(this);
    const char *targets[] = { "Lokaalkataloog", "FTP", "FTP + Lokaalkataloog" };
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(targets[i]), target);
        rgTargetType->addButton(radio, i);
        targetLayout->addWidget(radio);
    }
    generalLayout->addWidget(target);
    auto *ftp = new QGroupBox(QStringLiteral("FTP"), general);
    auto *ftpForm = new QFormLayout(ftp);
    ftpForm->addRow(QStringLiteral("Aadress:"), edFtpHost);
    ftpForm->addRow(QStringLiteral("Kasutajatunnus:"), edFtpUser);
    // The password is asked at every run and kept nowhere; what the user
    // must know is whether it and the files travel in the clear.
    auto *note = named(
        new QLabel(
            QStringLiteral("Ühendus krüpteeritakse (FTPS), kui server seda toetab. Kui server krüpteeringut "
                           "ei paku, liiguvad parool ja failid krüpteerimata."),
            ftp),
        "lblKrypteering");
    note->setWordWrap(true);
    ftpForm->addRow(note);
    generalLayout->addWidget(ftp);
    generalLayout->addStretch();
    pcLehed->addTab(general, QStringLiteral("Üldparameetrid"));
    // Opens on the calculation parameters, the second page added. The index has to follow if the
    // order of the addTab calls changes.
    pcLehed->setCurrentIndex(1);

    btOk = named(new QPushButton(QStringLiteral("&Ok"), this), "btOk");
    btOk->setDefault(true);
    btCancel = named(new QPushButton(_(QStringLiteral("&Loobu")), this), "btCancel");
    btCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcLehed);
    layout->addLayout(buttons);

    // The client id as it was read is kept beside the edit field, because SaveParams takes the old
    // id along with the new values.
    const TRmsParams p = m_module.ReadParams();
    m_previousClientId = p.ClientId;
    edClientId->setText(p.ClientId);
    edDefaultObjkl->setText(p.DefaultObjkl);
    edReKontod->setText(p.ReKontod);
    edPaKontod->setText(p.PaKontod);
    edHrKontod->setText(p.HrKontod);
    edProOmaArtGrupid->setText(p.ProOmaArtGrupid);
    edReKontodNeg->setText(p.ReKontodNeg);
    edFtpHost->setText(p.FtpHost);
    edFtpUser->setText(p.FtpUser);
    // button() gives null for a stored number outside 0 to 2. No choice is then marked, and
    // btOkClick turns the missing choice into 0.
    if (QAbstractButton *b = rgTargetType->button(p.TargetType)) b->setChecked(true);

    // Filling the grid must not save anything: the change handler returns while m_filling is set,
    // and it is connected only after the fill.
    m_filling = true;
    m_map = m_module.ReadKontoMap();
    dgrKontoMap->setRowCount(int(m_map.size()));
    for (int r = 0; r < int(m_map.size()); ++r) {
        // The grid row is also the index into m_map, and kontoMapChanged relies on that. Sorting
        // or removing rows on one side alone would save an edit to another account.
        const TRmsKontoMap &row = m_map[size_t(r)];
        auto *account = new QTableWidgetItem(row.KontoNr);
        account->setFlags(account->flags() & ~Qt::ItemIsEditable);
        account->setToolTip(row.KontoNimi);
        dgrKontoMap->setItem(r, 0, account);
        dgrKontoMap->setItem(r, 1, new QTableWidgetItem(row.CodeCa));
        dgrKontoMap->setItem(r, 2, new QTableWidgetItem(row.CodeCt));
        // An account without a mapping shows an empty cell, which keeps it apart from one whose
        // stored switchover is 0.
        dgrKontoMap->setItem(
            r, 3, new QTableWidgetItem(row.Mapped ? QString::number(row.Switchover) : QString()));
    }
    m_filling = false;
    connect(dgrKontoMap, &QTableWidget::cellChanged, this, [this](int row, int column) {
        try {
            kontoMapChanged(row, column);
        } catch (...) {
            ui::showCurrentException();
        }
    });
    connect(btOk, &QPushButton::clicked, this, [this] {
        try {
            btOkClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfmRMSAruSaksaSetup::~TfmRMSAruSaksaSetup() = default;

// Puts one edited cell into its m_map entry and saves the whole entry, so the codes in the other
// columns go along unchanged.
void TfmRMSAruSaksaSetup::kontoMapChanged(int row, int column)
{
    // Column 0 holds the account number, which identifies the entry and is not editable, so a
    // change there is not saved.
    if (m_filling || row < 0 || row >= int(m_map.size()) || column == 0) return;
    TRmsKontoMap &map = m_map[size_t(row)];
    const QString text = dgrKontoMap->item(row, column)->text().trimmed();
    // Both codes are cut to ten characters: ABCDEFGHIJKL is saved as ABCDEFGHIJ.
    if (column == 1) map.CodeCa = text.left(10);
    if (column == 2) map.CodeCt = text.left(10);
    if (column == 3) {
        // An empty cell means 0. Text such as 12a throws before the entry is touched, so neither
        // m_map nor the stored row changes and the connected slot shows the message.
        bool ok = false;
        const int value = text.isEmpty() ? 0 : text.toInt(&ok);
        if (!text.isEmpty() && !ok) throw EAppError(QStringLiteral("SWITCHOVER peab olema täisarv"));
        map.Switchover = value;
    }
    m_module.SaveKontoMap(map);
}

void TfmRMSAruSaksaSetup::btOkClick()
{
    // Starts from a fresh TRmsParams, so a member that is not copied from a widget here is saved
    // with its default value. A new parameter needs a line both here and in the constructor.
    TRmsParams p;
    p.ClientId = edClientId->text();
    p.DefaultObjkl = edDefaultObjkl->text();
    p.ReKontod = edReKontod->text();
    p.PaKontod = edPaKontod->text();
    p.HrKontod = edHrKontod->text();
    p.ProOmaArtGrupid = edProOmaArtGrupid->text();
    p.ReKontodNeg = edReKontodNeg->text();
    p.FtpHost = edFtpHost->text();
    p.FtpUser = edFtpUser->text();
    // checkedId() is -1 when no button is marked; max turns that into 0, the local folder.
    p.TargetType = std::max(0, rgTargetType->checkedId());
    // If saving throws, accept() is not reached: the dialog stays open with what the user typed.
    m_module.SaveParams(p, m_previousClientId);
    accept();
}

void InstallGroupReportingWindows()
{
    // A cancelled dialog returns false and leaves the caller's year and month as they were.
    TdmRMSAruSaksa::AskPeriodHook = [](int &year, int &month) {
        TfmRMSAruSaksaParams dialog(QApplication::activeWindow());
        if (ui::execModal(&dialog) != ui::mrOk) return false;
        year = dialog.GetAasta();
        month = dialog.GetKuu();
        return true;
    };
    // The result of the dialog is not needed, since it saves through the module itself. It refers
    // to the module only while execModal runs.
    RmsAruSaksaSetupHook = [](TdmRMSAruSaksa &module) {
        TfmRMSAruSaksaSetup dialog(module, QApplication::activeWindow());
        ui::execModal(&dialog);
    };
}
