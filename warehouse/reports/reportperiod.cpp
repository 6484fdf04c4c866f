/*
 * Shared building blocks for report dialogs and windows: reading dates and ids from edits, making
 * the edits, combo and buttons, keeping the settings, and running a report. The readers either
 * show a message and return false or, for ids, throw. The click handlers made here catch and show
 * exceptions themselves. The global data modules are looked up when needed and may be null, in
 * which case a button does nothing or a value stays empty.
 */
#include "warehouse/reports/reportperiod.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/finders/filtertext.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/conversions.h"
#include "common/shell/dateinput.h"
#include "common/shell/datekeywords.h"
#include "common/shell/dblookupcombo.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/lihtarubaas.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/db/dataset.h"
#include "platform/ui/uiservice.h"
#include "warehouse/finder/otsijaladu.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <climits>

namespace
{

// Empty text is valid and gives 0, so callers must take 0 as "no date". On a bad date the value is
// 0 as well, but the result is false, the edit has the focus and the message quotes the typed
// text.
bool frd_readDate(QLineEdit *edit, rtl::TDateTime &value, bool writeBack)
{
    value = 0;
    const QString typed = edit->text().trimmed();
    if (typed.isEmpty()) return true;
    bool ok = false;
    try {
        // The data module first completes the text, where it exists; the global function of the
        // same name then normalizes the outcome for parsing.
        const QString completed = dmLaduMainData ? dmLaduMainData->NormalizeDateText(typed) : typed;
        ok = ParseDateText(::NormalizeDateText(completed), 0, &value);
    } catch (const EAppError &) {
        ok = false;
    }
    if (!ok || value <= 0) {
        value = 0;
        edit->setFocus();
        ui::ShowMessage(_(QStringLiteral("'%1' ei ole sobiv kuupäev")).arg(typed));
        return false;
    }
    if (writeBack) edit->setText(DateToDMYStr(value));
    return true;
}

} // namespace

namespace warehouse
{

// Stops at the first bad date, so the user sees one message at a time. The order is checked only
// when both ends are given; equal dates pass, and an open end is allowed.
bool ReadPeriod(
    QLineEdit *startEdit, QLineEdit *endEdit, rtl::TDateTime &start, rtl::TDateTime &end, bool writeBack)
{
    if (!frd_readDate(startEdit, start, writeBack) || !frd_readDate(endEdit, end, writeBack)) return false;
    if (start > 0 && end > 0 && end < start) {
        endEdit->setFocus();
        ui::ShowMessage(_(QStringLiteral("Perioodi lõpp on enne algust!")));
        return false;
    }
    return true;
}

bool ReadReportDate(QLineEdit *edit, rtl::TDateTime &date, bool writeBack)
{
    return frd_readDate(edit, date, writeBack);
}

TEditBtn *MakeReportDateEdit(QWidget *parent, const char *name)
{
    auto *edit = new TEditBtn(parent);
    edit->setObjectName(QLatin1String(name));
    edit->OnBtnClick = [edit](QObject *) {
        try {
            if (dmMainData && dmMainData->DatePickers) dmMainData->DatePickers->PickDateForControl(edit);
        } catch (...) {
            ui::showCurrentException();
        }
    };
    return edit;
}

// Makes an edit whose button opens the finder for the given kind. The restricting key is asked for
// at each click, so it follows what other controls hold at that moment; without the function it is
// 0.
TEditBtn *MakeReportFinderEdit(
    QWidget *parent, const char *name, int kind, std::function<int()> restrictKey, bool intoFilter)
{
    auto *edit = new TEditBtn(parent);
    edit->setObjectName(QLatin1String(name));
    edit->OnBtnClick = [edit, kind, restrictKey, intoFilter](QObject *) {
        try {
            if (!dmOtsijaLadu) return;
            int intKey = restrictKey ? restrictKey() : 0;
            QString found, extra1, extra2, extra3;
            db::Transaction *transaction = dmTolvarMainData ? &dmTolvarMainData->trBaasAndmed : nullptr;
            const QString typed = intoFilter ? GetControlTextUnlessKeyword(edit) : edit->text();
            const QString key = dmOtsijaLadu->FindByKind(kind, typed, transaction, intKey, found, true, false,
                extra1, extra2, extra3, nullptr, QString());
            // No key found or chosen leaves the edit as it was.
            if (key.isEmpty()) return;
            if (intoFilter) {
                InsertValueIntoFilterEdit(edit, key.trimmed(), false);
            } else {
                edit->setText(key);
                edit->setToolTip(found);
            }
        } catch (...) {
            ui::showCurrentException();
        }
    };
    // The tooltip describes the found key, so it is cleared once the user types over it.
    // textEdited is not emitted by setText, so the finder's own change keeps the tooltip.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setToolTip(QString()); });
    return edit;
}

QString BaseCurrencyToday()
{
    return dmMainData ? dmMainData->GetBaseCurrency(Today()) : QString();
}

TDBLookupComboBox *MakeReportCurrencyCombo(QWidget *parent)
{
    auto *combo = new TDBLookupComboBox(parent);
    combo->setObjectName(QStringLiteral("cbEsitusValuuta"));
    combo->KeyField = QStringLiteral("VAL_KOOD");
    combo->ListField = QStringLiteral("VAL_KOOD");
    if (dmMainData) combo->ListSource = dmMainData->tamEsitusValuutaLU.get();
    // The fields and the source must be set before the list is loaded, and the key is chosen once
    // the list is there.
    combo->reloadList();
    combo->view()->setMinimumWidth(180);
    combo->setKeyText(BaseCurrencyToday());
    return combo;
}

// OK runs only the callback, which must close the dialog itself; this lets it keep the dialog open
// on bad input. Cancel rejects directly.
QHBoxLayout *MakeOkCancelRow(
    QDialog &dialog, QPushButton *&ok, QPushButton *&cancel, std::function<void()> onOk)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok = new QPushButton(_(QStringLiteral("&OK")), &dialog);
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setDefault(true);
    cancel = new QPushButton(_(QStringLiteral("&Loobu")), &dialog);
    cancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [onOk = std::move(onOk)] {
        try {
            onOk();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return buttons;
}

std::unique_ptr<TSaveCompList> MakeReportSettings(QWidget *dialog)
{
    return std::make_unique<TSaveCompList>([] { return GetReportSettingsFile(); }, dialog);
}

// A failure to load is shown but not passed on, so the dialog still opens.
void LoadReportSettings(TSaveCompList &settings, const QString &section)
{
    try {
        settings.LoadFromIni(section);
    } catch (...) {
        ui::showCurrentException();
    }
}

// Parses in 64 bits and then checks the int range, so 3000000000 is refused rather than cut down.
// Empty text throws too.
int ReportIdOf(const QString &text, const QString &label)
{
    const QString value = text.trimmed();
    bool ok = false;
    const qlonglong id = value.toLongLong(&ok);
    if (!ok || id < INT_MIN || id > INT_MAX)
        throw EAppError(_(QStringLiteral("%1 peab olema täisarv: %2")).arg(label, value));
    return static_cast<int>(id);
}

// Runs first and shows only on success. On failure the window is deleted and the exception passed
// on, so the caller must not use the pointer afterwards.
void RunAndShowReport(TfmLihtAruBaas *window, QMdiArea *area)
{
    try {
        window->RunReport();
    } catch (...) {
        delete window;
        throw;
    }
    window->ShowInMdiArea(area);
}

// Shows first and then runs. An error is shown as a message and the window stays open, so the
// caller's pointer is not deleted here.
void ShowAndRunReport(TfmLihtAruBaas *window, QMdiArea *area)
{
    window->ShowInMdiArea(area);
    try {
        window->RunReport();
    } catch (const std::exception &e) {
        ui::ShowMessage(QString::fromUtf8(e.what()));
    }
    window->BringToFront();
}

} // namespace warehouse
