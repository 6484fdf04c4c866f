/*
 * Asks for the invoice date and for what to do with the generated invoices: confirm them, and then
 * print them, save them as PDF or mail them. Each showing loads the kept choices from the settings
 * file and lets applyEnabling decide which controls can be used; it runs again after each click on
 * the checkbox or an action. OK checks the date, the period lock and the copies in turn, and only
 * when all pass stores the date, saves the choices and accepts. The caller then reads ArveKuupaev,
 * ConfirmInvoices, PrintAction and PrintCopies.
 */
#include "warehouse/documents/invoiceoptions.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/shell/dateinput.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/printconfirm.h"
#include "common/shell/savecomplist.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

// The period lock of the warehouse module.
constexpr int invoiceOptionsLockModule = 1;

void invoiceOptionsError(const QString &text)
{
    ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), text, ui::mbOK);
}

} // namespace

TfmKoondArveGenParams::TfmKoondArveGenParams(
    QWidget *owner, const QString &caption, const QString &settingsSection)
    : QDialog(owner)
    , m_section(settingsSection)
{
    setObjectName(QStringLiteral("fmKoondArveGenParams"));
    setWindowTitle(caption);
    // Without the main data module AssertPeriodOpen stays as the class sets it up, and OK skips
    // the period check when it is empty.
    if (dmTolvarMainData) {
        TdmTolvarMainData *dm = dmTolvarMainData;
        PdfEmailAllowed = dm->CompanyOpen && dm->PdfEmailAllowed;
        // The check reports a closed period by throwing, which btOkClick catches. The lambda keeps
        // the pointer taken here, so the module has to outlive the dialog.
        AssertPeriodOpen = [dm](const QDate &date) { dm->AssertPeriodOpen(invoiceOptionsLockModule, date); };
    }
    SettingsFile = TfmEelistused::GetCompanySettingsFile();
    build();
    // Made after build, because AddControl needs the finished widgets. The names given are the
    // keys in the settings section; renaming one loses the choice kept under the old name. The
    // date isn't among them.
    m_kept = std::make_unique<TSaveCompList>([this] { return SettingsFile; }, this);
    m_kept->AddControl(cbKinnitaArved, QStringLiteral("KINNITA_ARVED"), QString());
    m_kept->AddControl(rgrPrintPdfEMail, QStringLiteral("PRINT_TEGEVUS"), QString());
    m_kept->AddControl(edTrykiExArv, QStringLiteral("PRINT_EX"), QStringLiteral("1"));
}

// Defined here, where savecomplist.h is included: the unique_ptr member needs the complete
// TSaveCompList to delete it.
TfmKoondArveGenParams::~TfmKoondArveGenParams() = default;

void TfmKoondArveGenParams::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *dateRow = new QHBoxLayout;
    auto *dateLabel = new QLabel(_(QStringLiteral("Arve kuupäev:")), this);
    edArveKuupaev = new QLineEdit(this);
    edArveKuupaev->setObjectName(QStringLiteral("edArveKuupaev"));
    edArveKuupaev->setMaximumWidth(110);
    dateLabel->setBuddy(edArveKuupaev);
    btKalender = new QPushButton(QStringLiteral("..."), this);
    btKalender->setObjectName(QStringLiteral("btKalender"));
    btKalender->setMaximumWidth(28);
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(edArveKuupaev);
    dateRow->addWidget(btKalender);
    dateRow->addStretch();
    layout->addLayout(dateRow);

    cbKinnitaArved = new QCheckBox(_(QStringLiteral("Kinnita tehtud arved")), this);
    cbKinnitaArved->setObjectName(QStringLiteral("cbKinnitaArved"));
    layout->addWidget(cbKinnitaArved);

    rgrPrintPdfEMail = new QGroupBox(_(QStringLiteral("Lisaks")), this);
    rgrPrintPdfEMail->setObjectName(QStringLiteral("rgrPrintPdfEMail"));
    auto *items = new QVBoxLayout(rgrPrintPdfEMail);
    // The position of a caption is the number of its action: rbAction is indexed with the pa
    // constants, and PrintAction returns the index. A new or moved caption needs the constants
    // changed with it.
    const QString captions[5] = { _(QStringLiteral("Ei tee muud midagi")), _(QStringLiteral("Trüki")),
        _(QStringLiteral("Salvesta PDF")), _(QStringLiteral("Salvesta PDF ja saada e-postiga")),
        _(QStringLiteral("Saada PDF e-postiga (ei salvesta)")) };
    for (int i = 0; i < 5; ++i) {
        rbAction[i] = new QRadioButton(captions[i], rgrPrintPdfEMail);
        rbAction[i]->setObjectName(QStringLiteral("rbAction%1").arg(i));
        items->addWidget(rbAction[i]);
        // clicked comes from the user and not from setChecked, so loading kept choices doesn't
        // trigger it; FormShow therefore applies the enabling itself.
        connect(rbAction[i], &QRadioButton::clicked, this, [this] { rgrPrintPdfEMailClick(); });
    }
    rbAction[paNothing]->setChecked(true);
    layout->addWidget(rgrPrintPdfEMail);

    auto *copiesRow = new QHBoxLayout;
    lblTrykiExArv = new QLabel(_(QStringLiteral("Trükieksemplaride arv:")), this);
    lblTrykiExArv->setObjectName(QStringLiteral("lblTrykiExArv"));
    edTrykiExArv = new QLineEdit(QStringLiteral("1"), this);
    edTrykiExArv->setObjectName(QStringLiteral("edTrykiExArv"));
    edTrykiExArv->setMaximumWidth(50);
    lblTrykiExArv->setBuddy(edTrykiExArv);
    // Only the arrows of the up-down are used: the number is typed in the edit.
    auto *upDown = new TUpDown(this);
    udTrykiExArv = upDown;
    udTrykiExArv->setObjectName(QStringLiteral("udTrykiExArv"));
    udTrykiExArv->setRange(1, 5);
    upDown->SetAssociate(edTrykiExArv);
    copiesRow->addWidget(lblTrykiExArv);
    copiesRow->addWidget(edTrykiExArv);
    copiesRow->addWidget(udTrykiExArv);
    copiesRow->addStretch();
    layout->addLayout(copiesRow);
    // Typed text moves the arrows' value along, so that the next click counts from it: after
    // typing 3, an up click starts from 3. An empty text or 9 is outside 1 to 5 and leaves the
    // arrows where they were. The blocker keeps setValue from sending signals while the user is
    // typing.
    connect(edTrykiExArv, &QLineEdit::textEdited, this, [this](const QString &text) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (ok && value >= udTrykiExArv->minimum() && value <= udTrykiExArv->maximum()) {
            const QSignalBlocker quiet(udTrykiExArv);
            udTrykiExArv->setValue(value);
        }
    });

    auto *buttons = new QHBoxLayout;
    btOk = new QPushButton(_(QStringLiteral("OK")), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(_(QStringLiteral("Loobu")), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);

    connect(cbKinnitaArved, &QCheckBox::clicked, this, [this] { cbKinnitaArvedClick(); });
    connect(btKalender, &QPushButton::clicked, this, [this] { edArveKuupaevBtnClick(); });
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfmKoondArveGenParams::ConfirmInvoices() const
{
    return cbKinnitaArved->isChecked();
}

// A disabled group keeps its checked button, so this can name an action even while ConfirmInvoices
// is false; the two are to be read together.
int TfmKoondArveGenParams::PrintAction() const
{
    for (int i = 0; i < 5; ++i)
        if (rbAction[i]->isChecked()) return i;
    return paNothing;
}

// Read straight from the edit; text that isn't a number gives 0. OK requires a nonzero number only
// when invoices are confirmed and printed, so the value has meaning only then.
int TfmKoondArveGenParams::PrintCopies() const
{
    return edTrykiExArv->text().trimmed().toInt();
}

void TfmKoondArveGenParams::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Loading then would overwrite what the user has already changed.
    if (!event->spontaneous()) FormShow();
}

void TfmKoondArveGenParams::FormShow()
{
    m_kept->LoadFromIni(m_section, SettingsFile);
    // A date set by the caller beforehand is offered; with 0 the edit is left as it is.
    if (ArveKuupaev > 0) edArveKuupaev->setText(DateToText(ArveKuupaev));
    // Has to follow the loading, since it goes by the checked state just restored.
    applyEnabling();
}

// Everything hangs on the confirmation: without it the whole group and the copies are disabled.
// With it, the actions from paSavePdf to paMailPdf also need PdfEmailAllowed, and the copies need
// paPrint checked. Only the enabling changes; a choice made earlier stays checked.
void TfmKoondArveGenParams::applyEnabling()
{
    const bool confirm = cbKinnitaArved->isChecked();
    rgrPrintPdfEMail->setEnabled(confirm);
    for (int i = paSavePdf; i <= paMailPdf; ++i)
        rbAction[i]->setEnabled(confirm && PdfEmailAllowed);
    const bool copies = confirm && rbAction[paPrint]->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *> { lblTrykiExArv, edTrykiExArv, udTrykiExArv })
        w->setEnabled(copies);
}

void TfmKoondArveGenParams::cbKinnitaArvedClick()
{
    applyEnabling();
}

void TfmKoondArveGenParams::rgrPrintPdfEMailClick()
{
    applyEnabling();
}

void TfmKoondArveGenParams::edArveKuupaevBtnClick()
{
    PickDateForEdit(edArveKuupaev);
}

// Each failed check puts the focus on the edit concerned and returns with the dialog open.
// ArveKuupaev and the settings file are touched only at the end, so a refused OK changes neither;
// Cancel goes straight to reject and saves nothing.
void TfmKoondArveGenParams::btOkClick()
{
    const QString text = edArveKuupaev->text().trimmed();
    if (text.isEmpty()) {
        invoiceOptionsError(_(QStringLiteral("Arve kuupäev on kohustuslik")));
        edArveKuupaev->setFocus();
        return;
    }
    rtl::TDateTime date = 0;
    // The reading shows its own "ei ole sobiv kuupäev" box.
    if (!TextToDate(date, text, AllowedDateSeparators())) {
        edArveKuupaev->setFocus();
        return;
    }
    // Needs the converted date, so it comes after the reading. Whatever the check throws is shown
    // here and goes no further than this click.
    if (AssertPeriodOpen) {
        try {
            AssertPeriodOpen(rtl::toQDate(date));
        } catch (...) {
            ui::showCurrentException();
            edArveKuupaev->setFocus();
            return;
        }
    }
    // The number is demanded only when it will be used. An empty edit fails the conversion and 0
    // is refused too; with another action chosen, the edit's content is not looked at.
    if (cbKinnitaArved->isChecked() && rbAction[paPrint]->isChecked()) {
        bool ok = false;
        const int copies = edTrykiExArv->text().trimmed().toInt(&ok);
        if (!ok || copies == 0) {
            invoiceOptionsError(_(QStringLiteral("Trükkimisel vajalik määrata eksemplaride arv")));
            edTrykiExArv->setFocus();
            return;
        }
    }
    ArveKuupaev = date;
    m_kept->SaveToIni(m_section, SettingsFile);
    accept();
}
