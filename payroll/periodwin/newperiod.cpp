/*
 * Asks for the two dates of a pay period in a modal dialog and hands them back through the
 * caller's variables. AskNewPayPeriod opens the dialog on the proposed dates; OK runs btOkClick,
 * which closes it only when CheckInput has parsed both edits and stored the pair in m_start and
 * m_end. The accessors therefore carry usable dates only after an accepted run, and a cancelled
 * one leaves the caller's dates untouched.
 */
#include "payroll/periodwin/newperiod.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/maindata.h"
#include "common/shell/dateinput.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

TEditBtn *newPeriodDateEdit(QWidget *parent, const char *name, const QDate &date)
{
    auto *edit = new TEditBtn(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Midnight is added only because the formatter takes a QDateTime.
    if (date.isValid())
        edit->setText(
            db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(date, QTime(0, 0))));
    // dmMainData is looked up at each click, not captured; without it the button does nothing and
    // the date can still be typed.
    edit->OnBtnClick = [edit](QObject *) {
        if (dmMainData && dmMainData->DatePickers) dmMainData->DatePickers->PickDateForControl(edit);
    };
    FitDateEdit(edit);
    return edit;
}

// The typed text as a date; a text that is no date is refused in the
// parser's own words.
bool readNewPeriodDate(TEditBtn *edit, QDate &date)
{
    // A throw comes before the assignment, so date keeps its old value on refusal. Exceptions
    // other than EAppError pass through to the caller.
    try {
        date = TdmTooPalkFirma::TextToDate(edit->text());
        return true;
    } catch (const EAppError &e) {
        ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), e.message(), ui::mbOK);
        edit->setFocus();
        return false;
    }
}

} // namespace

TdlgUusPalgaPeriood::TdlgUusPalgaPeriood(QWidget *owner, const QDate &start, const QDate &end)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgUusPalgaPeriood"));
    setWindowTitle(_(QStringLiteral("Uus palgaperiood")));

    lblPPerAlgus = new QLabel(_(QStringLiteral("Perioodi algus")), this);
    lblPPerAlgus->setObjectName(QStringLiteral("lblPPerAlgus"));
    lblPPerLopp = new QLabel(_(QStringLiteral("Perioodi lõpp")), this);
    lblPPerLopp->setObjectName(QStringLiteral("lblPPerLopp"));
    edPPerAlgus = newPeriodDateEdit(this, "edPPerAlgus", start);
    edPPerLopp = newPeriodDateEdit(this, "edPPerLopp", end);
    lblPPerAlgus->setBuddy(edPPerAlgus);
    lblPPerLopp->setBuddy(edPPerLopp);

    btOk = new QPushButton(_(QStringLiteral("&OK")), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(_(QStringLiteral("&Jäta")), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));

    auto *form = new QFormLayout;
    form->addRow(lblPPerAlgus, edPPerAlgus);
    form->addRow(lblPPerLopp, edPPerLopp);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(btOk, QDialogButtonBox::AcceptRole);
    buttons->addButton(btCancel, QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // The button box's own accepted signal is left unconnected, so a click on OK can close the
    // dialog only by way of CheckInput.
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TdlgUusPalgaPeriood::CheckInput()
{
    if (edPPerAlgus->text().trimmed().isEmpty()) {
        ui::ShowMessage(_(QStringLiteral("Perioodi alguskuupäev on kohustuslik!")));
        edPPerAlgus->setFocus();
        return false;
    }
    if (edPPerLopp->text().trimmed().isEmpty()) {
        ui::ShowMessage(_(QStringLiteral("Perioodi lõpukuupäev on kohustuslik!")));
        edPPerLopp->setFocus();
        return false;
    }
    QDate start, end;
    // The short circuit stops at the first bad date: one message, and the focus stays on the edit
    // it speaks of.
    if (!readNewPeriodDate(edPPerAlgus, start) || !readNewPeriodDate(edPPerLopp, end)) return false;
    // Equal dates pass, so a period of a single day is allowed.
    if (start > end) {
        ui::ShowMessage(_(QStringLiteral("Perioodi alguskuupäev ei saa olla lõpukuupäevast suurem!")));
        edPPerAlgus->setFocus();
        return false;
    }
    // Stored only after the last check, so a refused attempt never leaves half a pair behind.
    m_start = start;
    m_end = end;
    return true;
}

void TdlgUusPalgaPeriood::btOkClick()
{
    if (CheckInput()) accept();
}

bool AskNewPayPeriod(QWidget *owner, QDate &start, QDate &end)
{
    TdlgUusPalgaPeriood dialog(owner, start, end);
    if (ui::execModal(&dialog) != QDialog::Accepted) return false;
    start = dialog.Start();
    end = dialog.End();
    return true;
}
