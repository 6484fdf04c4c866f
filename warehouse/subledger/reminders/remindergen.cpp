/*
 * Asks for the date and thresholds of a reminder run, hands them to the master data module and
 * shows the letters that come back. RunReminderGeneration leads the way: it opens the dialog on
 * one set of values kept for the program run, calls GenerateReminders once OK has closed the
 * dialog, and picks a message, a letter window or the letter list by the returned count. The
 * dialog holds a reference to those values, so CheckParams writes straight into what the run reads
 * next. InstallReminderGeneration has to be called before the menu command or the subledger window
 * can start a run.
 */
#include "warehouse/subledger/reminders/remindergen.h"
#include "warehouse/reports/reportperiod.h"
#include "warehouse/subledger/reminders/lresmklist.h"
#include "warehouse/subledger/reminders/lresmkwin.h"
#include "warehouse/subledger/reskontrawin.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/conversions.h"
#include "common/shell/dateinput.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/laduframe.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Loading and saving the typed texts both use this name; under a changed name, texts saved earlier
// are no longer found.
const QString kSection = QStringLiteral("L_RES_MK_GEN_PARAMS");

// Empty for an invalid date and for 30.12.1899 or earlier, the day that a TDateTime of 0 stands
// for.
QString dateText(const QDate &date)
{
    return date.isValid() && date > QDate(1899, 12, 30)
        ? db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(date, QTime(0, 0)))
        : QString();
}
// Zero and below give an empty text, which CheckParams reads back as 0, whereas a typed "0" would
// be refused there. So 14 shows as "14" and 0 as an empty field.
QString countText(int value)
{
    return value >= 1 ? QString::number(value) : QString();
}
QString amountText(double value)
{
    return value > 0 ? db::formatFloat(QStringLiteral("#,##0.00"), value) : QString();
}

} // namespace

// Keeps a reference to the values and no copy, so the caller's struct must outlive the dialog.
TfmLResProblMemoGenPar::TfmLResProblMemoGenPar(QWidget *owner, TReminderGenValues &values)
    : QDialog(owner)
    , m_values(values)
{
    setObjectName(QStringLiteral("fmLResProblMemoGenPar"));
    setWindowTitle(_(QStringLiteral("Võlglastele meenutuskirjade koostamine")));
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    column->addLayout(form);
    const auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(120);
        return e;
    };
    edProblSaldoKuupaev = new TEditBtn(this);
    edProblSaldoKuupaev->setObjectName(QStringLiteral("edProblSaldoKuupaev"));
    edProblSaldoKuupaev->setMaximumWidth(120);
    edProblSaldoKuupaev->OnBtnClick = [this](QObject *) {
        // Exceptions must not travel through Qt's event handling, so whatever the date picker
        // throws is shown here and goes no further.
        try {
            if (dmMainData && dmMainData->DatePickers)
                dmMainData->DatePickers->PickDateForControl(edProblSaldoKuupaev);
        } catch (...) {
            ui::showCurrentException();
        }
    };
    edEelmMeenutKiriVanemKui = edit("edEelmMeenutKiriVanemKui");
    edSaldoLavi = edit("edSaldoLavi");
    edVolasArveidLavi = edit("edVolasArveidLavi");
    edArveLoendurSaldoLavi = edit("edArveLoendurSaldoLavi");
    form->addRow(_(QStringLiteral("Kuupäeva seisuga:")), edProblSaldoKuupaev);
    form->addRow(
        _(QStringLiteral("Eelmisest meenutuskirjast möödas rohkem kui (päevi):")), edEelmMeenutKiriVanemKui);
    form->addRow(_(QStringLiteral("Saldolävi:")), edSaldoLavi);
    form->addRow(_(QStringLiteral("Võlas arvete arvu lävi:")), edVolasArveidLavi);
    form->addRow(_(QStringLiteral("Arvete loendamisel üksiku arve võlasaldo lävi:")), edArveLoendurSaldoLavi);

    column->addLayout(warehouse::MakeOkCancelRow(*this, btOk, btCancel, [this] { btOkClick(); }));

    // The values of this run are the defaults; what was typed last time wins.
    m_saved = std::make_unique<TSaveCompList>(&TfmEelistused::GetCompanySettingsFile, this);
    m_saved->AddControl(edProblSaldoKuupaev, QStringLiteral("SALDO_KUUP"), dateText(values.Date), 1);
    m_saved->AddControl(
        edEelmMeenutKiriVanemKui, QStringLiteral("EELM_MK_VANEM_KUI"), countText(values.DaysSinceLast));
    m_saved->AddControl(edSaldoLavi, QStringLiteral("SALDO_LAVI"), amountText(values.BalanceThreshold));
    m_saved->AddControl(edVolasArveidLavi, QStringLiteral("ARVEID_LAVI"), countText(values.OverdueCount));
    m_saved->AddControl(edArveLoendurSaldoLavi, QStringLiteral("ARVELOENDUR_SALDO_LAVI"),
        amountText(values.InvoiceThreshold));
    // Loading has to come last: done the other way round, the defaults would overwrite the stored
    // texts.
    m_saved->RestoreDefaults();
    m_saved->LoadFromIni(kSection);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Defined here, where TSaveCompList is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TfmLResProblMemoGenPar::~TfmLResProblMemoGenPar() = default;

// The result is always false, so that a check can show its message, move the focus and leave in
// one return statement.
bool TfmLResProblMemoGenPar::fail(const QString &text, QWidget *control)
{
    ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), text, ui::mbOK);
    if (control) control->setFocus();
    return false;
}

// A field that fails leaves those checked before it already stored in the caller's struct. With a
// good date and day count but an empty balance field, Date and DaysSinceLast are new, while
// BalanceThreshold, OverdueCount and InvoiceThreshold keep their old numbers.
bool TfmLResProblMemoGenPar::CheckParams()
{
    const QString dateTyped = edProblSaldoKuupaev->text().trimmed();
    if (dateTyped.isEmpty())
        return fail(
            _(QStringLiteral("Probleemisaldode arvutuse kuupäev on kohustuslik")), edProblSaldoKuupaev);
    rtl::TDateTime day = 0;
    const QString delimiters = QString(rtl::formatSettings().DateSeparator);
    if (!TextToDate(day, dateTyped, delimiters)) {
        edProblSaldoKuupaev->setFocus();
        return false;
    }
    const QDate date = rtl::toQDate(day);
    // Today itself is accepted; the first refused date is tomorrow.
    if (date > QDate::currentDate())
        return fail(_(QStringLiteral("Probleemisaldode arvutuse kuupäev ei saa olla suurem tänasest")),
            edProblSaldoKuupaev);
    m_values.Date = date;

    // A typed count that is no whole number is refused like a negative one.
    const auto count = [this](QLineEdit *edit, int &value, const QString &message) {
        const QString text = edit->text().trimmed();
        // An empty field is valid and stored as 0, while a typed 0 is refused below. A 0 in the
        // struct therefore means that nothing was entered. "14" gives 14; "-2", "3.5" and a number
        // too large for int end in the message.
        if (text.isEmpty()) {
            value = 0;
            return true;
        }
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok || n <= 0) return fail(message, edit);
        value = n;
        return true;
    };
    const auto amount = [this](QLineEdit *edit, double &value) {
        try {
            // The assignment happens only after the conversion has succeeded, so a text that
            // throws leaves value as it was and its error text goes to the user.
            value = StrToFloatChecked(TdmLaduMainData::NormalizeDecimalText(edit->text().trimmed()));
            return true;
        } catch (const std::exception &e) {
            return fail(ui::exceptionText(e).text, edit);
        }
    };
    if (!count(edEelmMeenutKiriVanemKui, m_values.DaysSinceLast,
            _(QStringLiteral("Päevade arv ei saa olla negatiivne ega null"))))
        return false;
    if (edSaldoLavi->text().trimmed().isEmpty())
        return fail(_(QStringLiteral("Saldolävi on kohustuslik")), edSaldoLavi);
    // Read into a local first, so that a zero or negative balance never reaches m_values.
    double balance = 0;
    if (!amount(edSaldoLavi, balance)) return false;
    if (balance <= 0) return fail(_(QStringLiteral("Saldolävi peab olema suurem nullist")), edSaldoLavi);
    m_values.BalanceThreshold = balance;
    if (!count(edVolasArveidLavi, m_values.OverdueCount,
            _(QStringLiteral("Võlas olevate arvete arvu lävi ei saa olla negatiivne ega null"))))
        return false;
    // Unlike the balance threshold, this one may be left empty and then counts as 0.
    if (edArveLoendurSaldoLavi->text().trimmed().isEmpty()) {
        m_values.InvoiceThreshold = 0;
        return true;
    }
    return amount(edArveLoendurSaldoLavi, m_values.InvoiceThreshold);
}

// A failed check keeps the dialog open and saves nothing; the texts are stored only once they have
// all passed, and before the dialog closes.
void TfmLResProblMemoGenPar::btOkClick()
{
    if (!CheckParams()) return;
    m_saved->SaveToIni(kSection);
    accept();
}

namespace warehouse
{

namespace
{
// One instance, created at the first call and shared by the menu command and the subledger window,
// so each run starts from the values the previous one left.
TReminderGenValues &runValues()
{
    static TReminderGenValues values;
    return values;
}
} // namespace

void RunReminderGeneration(QWidget *owner, int partId)
{
    if (!dmLaduMainData) return;
    TReminderGenValues &values = runValues();
    // Only a run that finds no date yet gets yesterday's: on 10 March the dialog is offered 9
    // March. Later runs keep the date that was accepted before.
    if (!values.Date.isValid()) values.Date = QDate::currentDate().addDays(-1);
    {
        // The block destroys the dialog before the letters are made. The accepted values survive
        // it because they were written through the reference.
        TfmLResProblMemoGenPar dialog(owner, values);
        if (ui::execModal(&dialog) != ui::mrOk) return;
    }
    int letterId = 0;
    const int made = dmLaduMainData->GenerateReminders(values.DaysSinceLast, values.OverdueCount, &letterId,
        partId, values.InvoiceThreshold, values.BalanceThreshold, values.Date);
    // A negative count ends the run without a message from here; 0 is reported as nothing done.
    if (made < 0) return;
    if (made == 0) {
        ui::ShowMessage(_(QStringLiteral("Ei teinud midagi")));
        return;
    }
    // One letter opens for a look; more are shown in the list of today's.
    if (made == 1 && letterId > 0) {
        // Needs the id as well as the count: a single letter without an id falls through to the
        // list below.
        OpenLetterWindow(letterId);
        return;
    }
    ShowLetterList(QDate::currentDate());
    ui::ShowMessage(
        _(QStringLiteral("Koostatud ")) + QString::number(made) + _(QStringLiteral(" meenutuskirja")));
}

// The menu command passes partner 0, meaning every debtor, while the subledger window passes its
// own partner and its second argument is ignored. That handler reads fmMainLadu when it is called,
// not at installation, so the main window need not exist yet.
void InstallReminderGeneration()
{
    InstallReminderServices();
    TLaduFrame::InstallCommand(
        QStringLiteral("mnuLResMkGenereeriClick"), [](TLaduFrame &main) { RunReminderGeneration(&main, 0); });
    // The subledger window's "Koosta partnerile meenutuskiri" makes the
    // partner's letters by the same run.
    TfmReskontraKanneMitmele::GenerateReminders
        = [](int partId, const QString &) { RunReminderGeneration(fmMainLadu, partId); };
}

} // namespace warehouse
