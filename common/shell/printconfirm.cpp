/*
 * Puts up the dialogs that come before a print job: the printer setup, the question for the number
 * of copies, and the base of the reports' print options. The printer setup edits the caller's
 * PrinterSettings by reference and writes them on OK. The copy count lives twice, as text in Edit1
 * and as a number in TUpDown, which keep each other up to date; TSaveCompList loads and saves the
 * number, while GetCopies reads the text. The functions in PrintConfirmEnvironment decide under
 * which section and in which file the count is kept.
 */
#include "common/shell/printconfirm.h"

#include "common/shell/conversions.h"
#include "common/shell/inifiles.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/reportbase.h"
#include "common/shell/savecomplist.h"
#include "platform/report/report.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TPrintConfirmEnvironment &PrintConfirmEnvironment()
{
    // One instance serves the whole process. Its functions are called on every use, so a changed
    // preference counts from the next load or save.
    static TPrintConfirmEnvironment env;
    return env;
}

namespace
{

QPushButton *okButton(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(ui::buttonText(ui::mbOK), parent);
    button->setObjectName(QLatin1String(name));
    button->setDefault(true);
    return button;
}

QPushButton *cancelButton(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(ui::buttonText(ui::mbCancel), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// The number a count edit holds, when it holds one: blanks and digit-group
// separators do not count.
bool typedCopyCount(const QString &text, int &value)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !IsIntText(t)) return false;
    // A text can look like an integer and still not fit into one. StrToIntChecked raises then, and
    // the answer is false with value left untouched.
    try {
        value = StrToIntChecked(t);
        return true;
    } catch (const EConvertError &) {
        return false;
    }
}

} // namespace

// --- TUpDown ---------------------------------------------------------------------

TUpDown::TUpDown(QWidget *parent)
    : QSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Only its arrows show; the number is the edit's, and the spin box's
    // own edit, with no room between the arrows, stays out of sight.
    setFixedWidth(22);
    lineEdit()->hide();
    setFocusPolicy(Qt::NoFocus);
    // Writing the edit makes it call associateEdited in turn; that sets the value the button
    // already has, so the round ends there.
    connect(this, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_associate) m_associate->setText(QString::number(value));
    });
}

void TUpDown::SetAssociate(QLineEdit *edit)
{
    // The edit takes over the button's value before it is connected, so the range and the starting
    // value belong before this call, as in TfmPrintConfirm.
    m_associate = edit;
    if (!edit) return;
    edit->setText(QString::number(value()));
    connect(edit, &QLineEdit::textChanged, this, &TUpDown::associateEdited);
}

void TUpDown::associateEdited(const QString &text)
{
    int typed = 0;
    if (!typedCopyCount(text, typed)) return;
    // Without the blocker the held value would be written back while the user is still typing.
    // With a range of 1 to 5, typing 12 moves the button to 5 and leaves 12 in the edit.
    const QSignalBlocker quiet(this);
    setValue(qBound(minimum(), typed, maximum()));
}

void TUpDown::stepBy(int steps)
{
    // Steps start from the typed number; a text that holds none leaves the button's last value as
    // the start.
    if (m_associate) associateEdited(m_associate->text());
    QSpinBox::stepBy(steps);
    // Needed when the step changes nothing, as valueChanged is not emitted then. With 12 typed and
    // a maximum of 5, a step up stays at 5, and only this line turns the edit's 12 into 5.
    if (m_associate) m_associate->setText(QString::number(value()));
}

// --- TfmReportPrinterSetup ---------------------------------------------------------

TfmReportPrinterSetup::TfmReportPrinterSetup(QWidget *owner, report::PrinterSettings &settings)
    : QDialog(owner)
    , m_settings(settings)
{
    // The settings are read here and written only in accept, so Cancel leaves them as they were.
    // The dialog holds a reference, so they must outlive it.
    setObjectName(QStringLiteral("fmReportPrinterSetup"));
    setWindowTitle(_(QStringLiteral("Printer")));

    cbPrinter = new QComboBox(this);
    cbPrinter->setObjectName(QStringLiteral("cbPrinter"));
    // The empty data is what accept stores as the printer name when the default printer is chosen.
    cbPrinter->addItem(_(QStringLiteral("Vaikimisi printer")), QString());
    for (const QString &name : QPrinterInfo::availablePrinterNames())
        cbPrinter->addItem(name, name);
    // A printer chosen before stays offered while it is away.
    if (!settings.PrinterName.isEmpty() && cbPrinter->findData(settings.PrinterName) < 0)
        cbPrinter->addItem(settings.PrinterName, settings.PrinterName);
    cbPrinter->setCurrentIndex(qMax(0, cbPrinter->findData(settings.PrinterName)));

    edCopies = new QSpinBox(this);
    edCopies->setObjectName(QStringLiteral("edCopies"));
    edCopies->setRange(1, 999);
    // The range also holds a stored count: 1200 would show as 999 and be stored so on OK.
    edCopies->setValue(qMax(1, settings.Copies));
    cbDuplex = new QCheckBox(_(QStringLiteral("Kahepoolne")), this);
    cbDuplex->setObjectName(QStringLiteral("cbDuplex"));
    cbDuplex->setChecked(settings.Duplex);
    auto pageBox = [this](const char *name, int value) {
        auto *box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setRange(0, 99999);
        // A spin box shows its special text at the minimum, so 0, which sets no limit at that end,
        // reads as "-".
        box->setSpecialValueText(QStringLiteral("-"));
        box->setValue(qMax(0, value));
        return box;
    };
    edFirstPage = pageBox("edFirstPage", settings.FirstPage);
    edLastPage = pageBox("edLastPage", settings.LastPage);

    btOK = okButton(this, "btOK");
    btCancel = cancelButton(this, "btCancel");
    connect(btOK, &QPushButton::clicked, this, &TfmReportPrinterSetup::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(_(QStringLiteral("Printer:")), cbPrinter);
    form->addRow(_(QStringLiteral("Eksemplare:")), edCopies);
    form->addRow(QString(), cbDuplex);
    auto *pages = new QHBoxLayout;
    pages->addWidget(edFirstPage);
    pages->addWidget(new QLabel(QStringLiteral("..."), this));
    pages->addWidget(edLastPage);
    form->addRow(_(QStringLiteral("Leheküljed:")), pages);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void TfmReportPrinterSetup::accept()
{
    // Just the five fields that have a control are written; anything else in the settings keeps
    // its value.
    report::PrinterSettings &settings = m_settings;
    settings.PrinterName = cbPrinter->currentData().toString();
    settings.Copies = edCopies->value();
    settings.Duplex = cbDuplex->isChecked();
    settings.FirstPage = edFirstPage->value();
    settings.LastPage = edLastPage->value();
    QDialog::accept();
}

bool ReportPrinterSetup(QWidget *owner, report::PrinterSettings &settings)
{
    // The settings change only on OK, so a caller with nothing more to do may ignore the answer,
    // as the printer buttons below do.
    TfmReportPrinterSetup dialog(owner, settings);
    return ui::execModal(&dialog) == ui::mrOk;
}

// --- TfmPrintConfirm ---------------------------------------------------------------

TfmPrintConfirm::TfmPrintConfirm(QWidget *owner, const QString &dokTyyp, const QString &tehLiik,
    const QString &caption, const QString &message)
    : QDialog(owner)
    , DokTyyp(dokTyyp)
    , TehLiik(tehLiik)
{
    setObjectName(QStringLiteral("fmPrintConfirm"));
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));
    setWindowTitle(caption);

    _lblMessage = new QLabel(message, this);
    _lblMessage->setObjectName(QStringLiteral("_lblMessage"));
    _lblMessage->setWordWrap(true);
    Label2 = new QLabel(QStringLiteral("Igast dokumendist "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    UpDown1 = new TUpDown(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    // Range and value are set before the edit is tied on, so that it starts with "1".
    UpDown1->setRange(1, 5);
    UpDown1->setValue(1);
    UpDown1->SetAssociate(Edit1);
    Label3 = new QLabel(QStringLiteral("eksemplari"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    BitBtn1 = okButton(this, "BitBtn1");
    BitBtn2 = cancelButton(this, "BitBtn2");
    connect(BitBtn1, &QPushButton::clicked, this, &TfmPrintConfirm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto *count = new QHBoxLayout;
    count->setSpacing(2);
    count->addWidget(Label2);
    count->addWidget(Edit1);
    count->addWidget(UpDown1);
    count->addSpacing(4);
    count->addWidget(Label3);
    count->addStretch();
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    m_buttons->addWidget(BitBtn1);
    m_buttons->addWidget(BitBtn2);
    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(_lblMessage);
    m_layout->addLayout(count);
    m_layout->addLayout(m_buttons);
    Edit1->setFocus();

    // The list gets a function instead of a file name, so each call of it answers for the company
    // and the preferences of that moment. The object must exist before RegisterParamControls,
    // which uses it.
    m_params = std::make_unique<TSaveCompList>([this] { return GetParamsSection(); }, this);
    RegisterParamControls();
    LoadParams();
    // Comes last, when this class's controls exist. A derived class adds its own controls and then
    // makes this call for its own level, as addPrinterButton does.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Defined here because the header only forward-declares TSaveCompList, and the unique_ptr needs
// the whole type to delete it.
TfmPrintConfirm::~TfmPrintConfirm() = default;

void TfmPrintConfirm::RegisterParamControls()
{
    // The button is registered, not the edit: a value set on it reaches the edit through
    // valueChanged and stays within the range.
    m_params->AddControl(UpDown1, QStringLiteral("COPY_COUNT"), QString());
}

QString TfmPrintConfirm::GetParamsEntry()
{
    const TPrintConfirmEnvironment &env = PrintConfirmEnvironment();
    // No separator stands between the two parts: "DOK" with "T_LIIK" gives PRINT_DOKT_LIIK, or
    // PRINT_DOK when the kinds share one count.
    QString section = QStringLiteral("PRINT_") + DokTyyp;
    // Each function is tested before it is called, since calling an empty std::function throws.
    if (env.CopiesPerTransKind && env.CopiesPerTransKind()) section += TehLiik;
    return section;
}

QString TfmPrintConfirm::GetParamsSection()
{
    const TPrintConfirmEnvironment &env = PrintConfirmEnvironment();
    if (env.CopiesPerCompany && env.CopiesPerCompany() && env.CompanySettingsFile) {
        // Without an open company the counts stay in the common file.
        const QString companyFile = env.CompanySettingsFile();
        if (!companyFile.isEmpty()) return companyFile;
    }
    return env.UserSettingsFile ? env.UserSettingsFile() : GetIniFileName();
}

void TfmPrintConfirm::LoadParams()
{
    // Mind the names: GetParamsEntry gives the section inside the file, GetParamsSection the file
    // itself.
    m_params->LoadFromIni(GetParamsEntry(), GetParamsSection());
}

int TfmPrintConfirm::GetCopies() const
{
    // Reads the edit and not the button, so a typed 12 is returned as 12 though the button stops
    // at 5. After OK this does not raise, because BitBtn1Click lets only an empty or a convertible
    // text through.
    const QString text = Edit1->text().trimmed();
    return text.isEmpty() ? 0 : StrToIntChecked(text);
}

void TfmPrintConfirm::BitBtn1Click()
{
    // An empty edit does not move the button, so the settings list finds the last number there
    // while GetCopies answers 0.
    const QString text = Edit1->text().trimmed();
    int count = 0;
    // A number too long for an integer is refused here as well: the caller
    // could not print it.
    if (text.isEmpty() || typedCopyCount(text, count)) {
        m_params->SaveToIni(GetParamsEntry(), GetParamsSection());
        accept();
        return;
    }
    ui::messageBox(ui::mtError, _(QStringLiteral("Viga")),
        FillPlaces(_(QStringLiteral("'%s' ei ole sobiv täisarv")), { text }));
    Edit1->setFocus();
}

// --- TfmPrintConfirmQR -------------------------------------------------------------

TfmPrintConfirmQR::TfmPrintConfirmQR(QWidget *owner)
    : TfmPrintConfirm(owner, QStringLiteral("DOK"), QStringLiteral("T_LIIK"), QString(), QString())
{
    // Neither QuickRep nor PrinterDialog is set by this constructor; until the caller assigns one,
    // the printer button does nothing.
    addPrinterButton();
}

TfmPrintConfirmQR::TfmPrintConfirmQR(QWidget *owner, const QString &dokTyyp, const QString &tehLiik,
    report::Report *quickRep, const QString &caption, const QString &message)
    : TfmPrintConfirm(owner, dokTyyp, tehLiik, caption, message)
    , QuickRep(quickRep)
{
    addPrinterButton();
}

TfmPrintConfirmQR::TfmPrintConfirmQR(QWidget *owner, const QString &dokTyyp, const QString &tehLiik,
    IReportPrinterSetup *printerDialog, const QString &caption, const QString &message)
    : TfmPrintConfirm(owner, dokTyyp, tehLiik, caption, message)
    , PrinterDialog(printerDialog)
{
    addPrinterButton();
}

void TfmPrintConfirmQR::addPrinterButton()
{
    // Called from the constructors here, once the base has built m_buttons; the name given there
    // is replaced.
    setObjectName(QStringLiteral("fmPrintConfirmQR"));
    btPrinter = new QPushButton(QStringLiteral("Printer"), this);
    btPrinter->setObjectName(QStringLiteral("btPrinter"));
    // Push buttons in a dialog are auto-default, so with the focus this one would take Enter away
    // from OK.
    btPrinter->setAutoDefault(false);
    connect(btPrinter, &QPushButton::clicked, this, &TfmPrintConfirmQR::btPrinterClick);
    // Placed before the stretch, the button stands at the left while OK and Cancel stay at the
    // right.
    m_buttons->insertWidget(0, btPrinter);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmPrintConfirmQR::btPrinterClick()
{
    // A report goes before a printer dialog when both are set. Its settings are changed at once,
    // so they stay changed even if the confirmation is then cancelled.
    if (QuickRep)
        ReportPrinterSetup(this, QuickRep->PrinterSettings);
    else if (PrinterDialog)
        PrinterDialog->PrinterSetup(this);
}

// --- TfmBaasPrintSetup ---------------------------------------------------------------

TfmBaasPrintSetup::TfmBaasPrintSetup(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmBaasPrintSetup"));
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));
    setWindowTitle(QStringLiteral("Printimise seaded"));

    cbArhiiviRtykk = new QCheckBox(QStringLiteral("Arhiivitrükk"), this);
    cbArhiiviRtykk->setObjectName(QStringLiteral("cbArhiiviRtykk"));
    cbSelgitusMitmelReal = new QCheckBox(QStringLiteral("Selgitus mitmerealisena"), this);
    cbSelgitusMitmelReal->setObjectName(QStringLiteral("cbSelgitusMitmelReal"));
    btPrinter = new QPushButton(QStringLiteral("Printer"), this);
    btPrinter->setObjectName(QStringLiteral("btPrinter"));
    btPrinter->setAutoDefault(false);
    BitBtn1 = okButton(this, "BitBtn1");
    BitBtn2 = cancelButton(this, "BitBtn2");
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(btPrinter, &QPushButton::clicked, this, &TfmBaasPrintSetup::btPrinterClick);
    connect(cbArhiiviRtykk, &QCheckBox::toggled, this, &TfmBaasPrintSetup::cbArhiiviRtykkClick);

    // Options that derived dialogs add here appear below the two check boxes and above the stretch
    // and the buttons.
    OptionsLayout = new QVBoxLayout;
    OptionsLayout->addWidget(cbArhiiviRtykk);
    OptionsLayout->addWidget(cbSelgitusMitmelReal);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btPrinter);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(OptionsLayout);
    layout->addStretch();
    layout->addLayout(buttons);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Out of line like the destructor above, here for the TfmBaasQReport that DefaultReport owns.
TfmBaasPrintSetup::~TfmBaasPrintSetup() = default;

report::Report *TfmBaasPrintSetup::GetReport()
{
    // Report is looked at on every call, so it wins even when set after a default report was made.
    // The default one is kept between calls, and with it the printer chosen on it.
    if (Report) return Report->QuickRep1;
    if (!DefaultReport) DefaultReport = std::make_unique<TfmBaasQReport>();
    return DefaultReport->QuickRep1;
}

void TfmBaasPrintSetup::CopyPrinterSettings(report::Report *target)
{
    // The settings are assigned as a whole, so whatever the target had, its page range included,
    // is replaced.
    report::Report *source = GetReport();
    if (!target || target == source) return;
    // The page layout stays the target's own: the setup chooses no paper,
    // and the default report's portrait A4 would overturn a landscape one.
    target->PrinterSettings = source->PrinterSettings;
}

void TfmBaasPrintSetup::btPrinterClick()
{
    if (report::Report *report = GetReport()) ReportPrinterSetup(this, report->PrinterSettings);
}

void TfmBaasPrintSetup::cbArhiiviRtykkClick()
{
    // Only the enabled state changes: a tick set earlier stays, and isChecked still reports it.
    cbSelgitusMitmelReal->setEnabled(!cbArhiiviRtykk->isChecked());
}

void TfmBaasPrintSetup::showEvent(QShowEvent *event)
{
    // The toggled signal comes only on a change, so the two boxes are brought into line at each
    // showing.
    cbArhiiviRtykkClick();
    // With no Report set, this already makes the default report, which is why the caller's has to
    // be set before showing.
    btPrinter->setVisible(GetReport() != nullptr);
    QDialog::showEvent(event);
}
