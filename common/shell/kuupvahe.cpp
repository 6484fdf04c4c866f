/*
 * Turns typed or picked dates into period values for two dialogs and formats periods as text.
 * Typed text goes through ExpandDateTextForInput before conversion, so a keyword is replaced by a
 * date before it is parsed. TfmBaasKuupVahe fills its edits through TSaveCompList while it is
 * being constructed and saves them once CheckParams passes; TfmAskPeriood converts its edits on
 * OK, and AskPeriod copies the results out. The expander, picker and separator functions are
 * program-wide state shared by both dialogs, so replacing one affects dialogs already open.
 */
#include "common/shell/kuupvahe.h"

#include "common/shell/conversions.h"
#include "common/shell/dateinput.h"
#include "common/shell/datekeywords.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "common/shell/smalldialogs.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace
{

// The function-local static is built on first use, so a setter called during static initialisation
// elsewhere still finds a constructed object. The reference lets SetDateTextExpander replace it in
// place; picker() and separators() work the same way.
DateTextExpander &expander()
{
    static DateTextExpander f;
    return f;
}

DatePicker &picker()
{
    static DatePicker f;
    return f;
}

TextGetter &separators()
{
    static TextGetter f;
    return f;
}

bool isKeyword(const QString &text)
{
    return FindRelativeDateKeyword(text.trimmed()) > 0;
}

// A typed date read loosely (month names too), keywords first made a date.
rtl::TDateTime looseDate(const QString &typed)
{
    const QString text = typed.trimmed();
    // Empty text is answered before any parsing and means no date (0). Unreadable text ends in an
    // exception, which CheckParams and PickDateForEdit catch.
    if (text.isEmpty()) return 0;
    return StrToDateLoose(ExpandDateTextForInput(text));
}

} // namespace

// Hands back the replaced function so that a caller can restore it later; passing an empty
// function brings the default back. The assignment must follow the move, because a moved-from
// std::function has an unspecified state.
DateTextExpander SetDateTextExpander(DateTextExpander f)
{
    DateTextExpander previous = std::move(expander());
    expander() = std::move(f);
    return previous;
}

QString ExpandDateTextForInput(const QString &text)
{
    // An installed expander takes over completely: it gets the text untrimmed, and the keyword
    // lookup below is not tried after it.
    if (expander()) return expander()(text);
    const TRelativeDate keyword = FindRelativeDateKeyword(text.trimmed());
    return keyword > 0 ? RelativeDateText(keyword, true) : text;
}

DatePicker SetDatePicker(DatePicker f)
{
    DatePicker previous = std::move(picker());
    picker() = std::move(f);
    return previous;
}

bool PickDateForEdit(QLineEdit *edit)
{
    if (!edit) return false;
    // An installed picker does the whole job, including writing the edit; the lines below run only
    // without one.
    if (picker()) return picker()(edit);
    rtl::TDateTime date = 0;
    try {
        date = looseDate(edit->text());
    } catch (const std::exception &) {
        date = 0; // an unreadable text opens the calendar on today
    }
    // Cancelling leaves the edit as it was, even when its text could not be read as a date.
    if (!ExecuteCalendar(edit->window(), date)) return false;
    edit->setText(DateToText(date));
    edit->setFocus();
    return true;
}

TextGetter SetDateSeparatorsGetter(TextGetter getter)
{
    TextGetter previous = std::move(separators());
    separators() = std::move(getter);
    return previous;
}

QString AllowedDateSeparators()
{
    return separators() ? separators()() : QStringLiteral(".:/-,");
}

QString DateToText(rtl::TDateTime date)
{
    // The time part is dropped before the test, so 0.5 (noon on day zero) gives an empty text just
    // as 0 does. Negative dates come out empty too.
    if (rtl::dateOf(date) <= 0) return QString();
    return db::formatDateTime(
        rtl::formatSettings().ShortDateFormat, QDateTime(rtl::toQDate(date), QTime(0, 0)));
}

// --- TfmBaasKuupVahe -------------------------------------------------------------------

TfmBaasKuupVahe::TfmBaasKuupVahe(QWidget *owner)
    : QDialog(owner)
{
    // The order matters: registration needs the edits that build() creates, and the language level
    // is reported only when the controls have their names and texts.
    build();
    RegisterParamControls();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmBaasKuupVahe::TfmBaasKuupVahe(QWidget *owner, const QVariant &, int tag, QCheckBox *saveBox,
    const QString &section, const QString &defaultStart)
    : QDialog(owner)
    , FSaveBox(saveBox)
    , FTag(tag)
    , FSection(section)
{
    build();
    RegisterParamControls();
    FDefaultStart = defaultStart;
    // FDefaultStart was still empty while RegisterParamControls ran, so the default is applied
    // here by hand, and only when loading left the start edit empty. A remembered date therefore
    // wins over defaultStart.
    if (edAlgusKuupaev->text().isEmpty()) edAlgusKuupaev->setText(defaultStart);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Defined here because the unique_ptr member needs the complete TSaveCompList to destroy it, and
// the header only declares that class.
TfmBaasKuupVahe::~TfmBaasKuupVahe() = default;

// Creates the controls and wires them up; it must run before anything that touches the edits. The
// object names are part of the language file keys: the text of Label1 is kept as
// TfmBaasKuupVahe.Label1.text, so renaming a control detaches its translations.
void TfmBaasKuupVahe::build()
{
    setObjectName(QStringLiteral("fmBaasKuupVahe"));
    setWindowTitle(QStringLiteral("Kuupäevavahemik"));
    // CustomizeWindowHint with only the title hint leaves out the close button. As btCancel starts
    // hidden, OK is the only visible way out.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    SetDesktopFont(this);
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));

    Label1 = new QLabel(QStringLiteral("Alguskuupäev:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Lõpu kuupäev"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    edAlgusKuupaev = new TEditBtn(this);
    edAlgusKuupaev->setObjectName(QStringLiteral("edAlgusKuupaev"));
    edLopuKuupaev = new TEditBtn(this);
    edLopuKuupaev->setObjectName(QStringLiteral("edLopuKuupaev"));
    for (TEditBtn *edit : { edAlgusKuupaev, edLopuKuupaev }) {
        // editingFinished carries no sender argument, so each lambda captures its own edit.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { edAlgusKuupaevExit(edit); });
        edit->OnBtnClick = [this](QObject *sender) { edAlgusKuupaevBtnClick(sender); };
    }
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    btCancel = new QPushButton(ui::buttonText(ui::mbCancel), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    // Already connected to reject below, so code that wants a cancel button only has to make it
    // visible.
    btCancel->setVisible(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TfmBaasKuupVahe::BitBtn1Click);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(edAlgusKuupaev, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(edLopuKuupaev, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(btCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
}

void TfmBaasKuupVahe::RegisterParamControls()
{
    // The callback asks for the file name each time it is invoked. Calls made after construction
    // therefore reach an override of GetParamsFile, while the load at the end of this method, when
    // run from the constructor, uses the base version.
    FCompList = std::make_unique<TSaveCompList>([this] { return GetParamsFile(); }, this);
    FCompList->AddControl(edAlgusKuupaev, QStringLiteral("ALGUSKUUPAEV"), FDefaultStart);
    FCompList->AddControl(edLopuKuupaev, QStringLiteral("LOPUKUUPAEV"), QString());
    // Comes last because loading fills the controls registered so far.
    LoadParams(nullptr);
}

QString TfmBaasKuupVahe::GetParamsEntry()
{
    // The box is read at each load and save, so ticking it while the dialog is open still counts.
    // The pointer is not owned: the box has to outlive this dialog.
    return FSaveBox && FSaveBox->isChecked() ? FSection : QString();
}

QString TfmBaasKuupVahe::GetParamsFile()
{
    return GetIniFileName();
}

// Appends one message for each unreadable edit and accepts empty ones. The result compares the
// list's size before and after, so messages already in the list do not make this check fail.
bool TfmBaasKuupVahe::CheckParams(QStringList &messages)
{
    const std::pair<QLineEdit *, QString> edits[] = {
        { edAlgusKuupaev, _(QStringLiteral("alguskuupäev")) },
        { edLopuKuupaev, _(QStringLiteral("lõpukuupäev")) },
    };
    const int before = int(messages.size());
    for (const auto &[edit, name] : edits) {
        const QString text = edit->text().trimmed();
        if (text.isEmpty()) continue;
        try {
            // Called only to see whether it throws; the date itself is dropped.
            looseDate(text);
        } catch (const std::exception &) {
            QString message = _(QStringLiteral("Muutuja '%s' ei ole sobiv %s!"));
            // The text has two placeholders. The first is filled here with the edit's name, giving
            // "Muutuja 'alguskuupäev' ei ole sobiv %s!", and the other is left for FillMessage. A
            // translation without %s skips this replacement.
            const qsizetype first = message.indexOf(QStringLiteral("%s"));
            if (first >= 0) message.replace(first, 2, name);
            messages << FillMessage(message, _(QStringLiteral("kuupäev")));
        }
    }
    return int(messages.size()) == before;
}

// Parses the edit afresh on each call and gives 0 when it is empty. A conversion exception passes
// to the caller, so call this after CheckParams has accepted the text; GetEndDate behaves alike.
rtl::TDateTime TfmBaasKuupVahe::GetStartDate()
{
    return looseDate(edAlgusKuupaev->text());
}

rtl::TDateTime TfmBaasKuupVahe::GetEndDate()
{
    return looseDate(edLopuKuupaev->text());
}

QString TfmBaasKuupVahe::GetStartDateSql()
{
    return QuotedOrNull(edAlgusKuupaev);
}

QString TfmBaasKuupVahe::GetEndDateSql()
{
    return QuotedOrNull(edLopuKuupaev);
}

void TfmBaasKuupVahe::SetStartDate(rtl::TDateTime date)
{
    edAlgusKuupaev->setText(DateToText(date));
}

void TfmBaasKuupVahe::SetLopuKuupaev(rtl::TDateTime date)
{
    edLopuKuupaev->setText(DateToText(date));
}

// A given list replaces the settings file as the source; null means the file and section named by
// the virtual getters. SaveParams chooses its target the same way.
void TfmBaasKuupVahe::LoadParams(QStringList *list)
{
    if (list)
        FCompList->LoadFromStrings(*list);
    else
        FCompList->LoadFromIni(GetParamsEntry(), GetParamsFile());
}

void TfmBaasKuupVahe::SaveParams(QStringList *list)
{
    if (list)
        FCompList->SaveToStrings(*list, false, true);
    else
        FCompList->SaveToIni(GetParamsEntry(), GetParamsFile());
}

void TfmBaasKuupVahe::edAlgusKuupaevExit(QLineEdit *edit)
{
    // A keyword is a date too; filtering would leave nothing of it.
    if (!edit || isKeyword(edit->text())) return;
    const QString filtered = FilterDateText(edit->text(), AllowedDateSeparators());
    // setText also moves the cursor to the end and clears the undo history, so an unchanged text
    // is left alone.
    if (filtered != edit->text()) edit->setText(filtered);
}

void TfmBaasKuupVahe::edAlgusKuupaevBtnClick(QObject *sender)
{
    // A sender that is not a line edit becomes null here, which PickDateForEdit answers with
    // false.
    PickDateForEdit(qobject_cast<QLineEdit *>(sender));
}

void TfmBaasKuupVahe::BitBtn1Click()
{
    QStringList messages;
    // Saving happens only after the check passes, so an unreadable date is never remembered. On
    // failure the dialog stays open and shows all the messages in one box.
    if (CheckParams(messages)) {
        SaveParams(nullptr);
        // Calls done() rather than accept(), because accept() is overridden to come back here and
        // would recurse without end.
        QDialog::done(ui::mrOk);
        return;
    }
    ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), messages.join(QLatin1Char('\n')), ui::mbOK);
}

// Sends every acceptance through the check, also one that does not come from a click on OK.
void TfmBaasKuupVahe::accept()
{
    BitBtn1Click();
}

// --- TfmAskPeriood ----------------------------------------------------------------------

TfmAskPeriood::TfmAskPeriood(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmAskPeriood"));
    setWindowTitle(QStringLiteral("Määra periood"));
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));
    lblKuup1Title = new QLabel(QStringLiteral("Alates kuupäevast:"), this);
    lblKuup1Title->setObjectName(QStringLiteral("lblKuup1Title"));
    lblKuup2Title = new QLabel(QStringLiteral("Kuni:"), this);
    lblKuup2Title->setObjectName(QStringLiteral("lblKuup2Title"));
    edKuup = new TEditBtn(this);
    edKuup->setObjectName(QStringLiteral("edKuup"));
    edKuup2 = new TEditBtn(this);
    edKuup2->setObjectName(QStringLiteral("edKuup2"));
    for (TEditBtn *edit : { edKuup, edKuup2 })
        edit->OnBtnClick = [this](QObject *s) { edKuupBtnClick(s); };
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(ui::buttonText(ui::mbCancel), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &TfmAskPeriood::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblKuup1Title, 0, 0);
    grid->addWidget(edKuup, 0, 1);
    grid->addWidget(lblKuup2Title, 1, 0);
    grid->addWidget(edKuup2, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 2, 0, 1, 2);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Checks the start edit completely before the end edit and stops at the first problem, so the user
// sees one message at a time. The dialog closes only when both edits convert and the required ones
// hold a date.
void TfmAskPeriood::BitBtn1Click()
{
    auto convert = [](QLineEdit *edit, rtl::TDateTime &date) {
        try {
            // The field is assigned only when conversion succeeds. FStartDate may already be new
            // when the end date then fails; AskPeriod does not see that, since it reads the fields
            // only after mrOk.
            date = StrToDateSafe(ExpandDateTextForInput(edit->text()));
            return true;
        } catch (const std::exception &) {
            return false;
        }
    };
    if (!convert(edKuup, FStartDate)) {
        ui::messageBox(ui::mtError, _(QStringLiteral("Viga")),
            FillMessage(_(QStringLiteral("'%s' ei ole sobiv alguskuupäev")), edKuup->text()), ui::mbOK);
        return;
    }
    // An empty edit converts without an error, so a missing date needs this separate test.
    // Comparing the day alone means that a bare time counts as missing.
    if (FStartRequired && rtl::dateOf(FStartDate) <= 0) {
        ui::messageBox(
            ui::mtError, _(QStringLiteral("Viga")), QStringLiteral("Alguskuupäev vajalik"), ui::mbOK);
        return;
    }
    if (!convert(edKuup2, FEndDate)) {
        ui::messageBox(ui::mtError, _(QStringLiteral("Viga")),
            FillMessage(_(QStringLiteral("'%s' ei ole sobiv lõpukuupäev")), edKuup2->text()), ui::mbOK);
        return;
    }
    if (FEndRequired && rtl::dateOf(FEndDate) <= 0) {
        ui::messageBox(
            ui::mtError, _(QStringLiteral("Viga")), _(QStringLiteral("Lõpukuupäev vajalik")), ui::mbOK);
        return;
    }
    QDialog::done(ui::mrOk);
}

void TfmAskPeriood::edKuupBtnClick(QObject *sender)
{
    PickDateForEdit(qobject_cast<QLineEdit *>(sender));
}

void TfmAskPeriood::accept()
{
    BitBtn1Click();
}

bool AskPeriod(const QString &caption, const QString &startLabel, const QString &endLabel,
    rtl::TDateTime &start, rtl::TDateTime &end, bool startRequired, bool endRequired)
{
    TfmAskPeriood dialog(QApplication::activeWindow());
    // Set after the constructor has reported its language level, so the caller's texts replace the
    // dialog's own. An empty argument keeps the built-in text.
    if (!caption.isEmpty()) dialog.setWindowTitle(caption);
    if (!startLabel.isEmpty()) dialog.lblKuup1Title->setText(startLabel);
    if (!endLabel.isEmpty()) dialog.lblKuup2Title->setText(endLabel);
    // A start or end without a day leaves its edit blank instead of proposing a date.
    if (rtl::dateOf(start) > 0) dialog.edKuup->setText(DateToText(start));
    if (rtl::dateOf(end) > 0) dialog.edKuup2->setText(DateToText(end));
    dialog.FStartRequired = startRequired;
    dialog.FEndRequired = endRequired;
    if (ui::execModal(&dialog) != ui::mrOk) return false;
    start = dialog.FStartDate;
    end = dialog.FEndDate;
    return true;
}

QString PeriodText(const QString &prefix, rtl::TDateTime startDate, rtl::TDateTime endDate)
{
    const bool hasStart = startDate != 0;
    const bool hasEnd = endDate != 0;
    const QString blank = QStringLiteral(" ");
    QString period;
    // The comparison includes the time: 45000.25 and 45000.75 fall on one day but differ, so that
    // day is written on both sides of "kuni".
    if (hasStart && hasEnd)
        period = startDate == endDate
            ? DateToText(startDate)
            : DateToText(startDate) + blank + _(QStringLiteral("kuni")) + blank + DateToText(endDate);
    else if (hasStart)
        period = _(QStringLiteral("alates")) + blank + DateToText(startDate);
    else if (hasEnd)
        period = _(QStringLiteral("kuni")) + blank + DateToText(endDate);
    if (period.isEmpty()) return period;
    // With an empty prefix the result still starts with a blank, as in " kuni <end>", so it can be
    // appended directly to other text.
    return prefix.isEmpty() ? blank + period : prefix + blank + period;
}
