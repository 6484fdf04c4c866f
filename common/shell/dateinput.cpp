/*
 * Cleans and checks dates typed into line edits, puts picked values into filter edits and builds
 * SQL fragments from typed text. TextToDate sends the text through FilterDateText to StrToDate,
 * while the Check functions ask ParseDateText or ParseDateTextDefault and report by message box,
 * out parameter or list. Edits that show a dataset field are written through that field, which a
 * registered resolver finds; the resolver and the focus filter are single objects shared by all
 * callers.
 */
#include "common/shell/dateinput.h"

#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>

namespace
{

QString notADateText(const QString &text)
{
    return FillMessage(_(QStringLiteral("%s ei ole sobiv kuupäev")), text);
}

// One watcher for every date field: what it does is the same for each.
class EntrySelector : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The answer is false on each path, so the edit still handles its own focus event.
        if (event->type() != QEvent::FocusIn) return false;
        auto *edit = qobject_cast<QLineEdit *>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A popup closing (a menu of relative dates) hands the focus back
        // with the text it chose.
        if (!edit || reason == Qt::PopupFocusReason) return false;
        edit->selectAll();
        // Again after the edit's own handling: the click that gave the focus
        // places the caret, and a data-aware edit shows its edit text. A
        // click into the field once it has the focus places the caret.
        QMetaObject::invokeMethod(
            edit,
            [edit] {
                // This runs later, from the event loop, when the focus may already have moved on.
                // Having edit as context object drops the call if the edit is destroyed first.
                if (edit->hasFocus()) edit->selectAll();
            },
            Qt::QueuedConnection);
        return false;
    }
};

// Built on first use, so a resolver can be registered even while static objects of another unit
// are being initialised. An empty function means that edits are written by their text.
BoundFieldResolver &boundFieldResolver()
{
    static BoundFieldResolver resolver;
    return resolver;
}

// "5>=" is found through ">=" alone, as "=" by itself is not in the list. A single "." does not
// count either, so "01." is no open range.
bool endsWithFilterOperator(const QString &text)
{
    for (const QString &op : FilterOperators())
        if (text.endsWith(op)) return true;
    return false;
}

// A comparison such as ">5" is left out because it starts a condition of its own and still needs a
// ";" before it.
bool beginsWithListOrRange(const QString &text)
{
    return text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('^'))
        || text.startsWith(QStringLiteral(".."));
}

bool containsFilterOperator(const QString &text)
{
    for (const QString &op : FilterOperators())
        if (text.contains(op)) return true;
    return false;
}

// A value that goes into SQL unquoted must be a plain number; it is written
// in SQL's own form (a "," decimal separator becomes ".").
QString sqlNumber(const QString &value)
{
    // "-3", "5." and ",5" pass; "1 000", "1e3" and an empty text are refused.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    QString text = value.trimmed();
    if (!number.match(text).hasMatch())
        throw EAppError(FillMessage(_(QStringLiteral("%s ei ole sobiv arv")), value.trimmed()));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

} // namespace

const QStringList &FilterOperators()
{
    static const QStringList operators
        = { QStringLiteral(";"), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<="),
              QStringLiteral(">="), QStringLiteral("<>"), QStringLiteral("^"), QStringLiteral("..") };
    return operators;
}

QString FilterDateText(const QString &text, const QString &delimiters)
{
    QString keptOperators = QStringLiteral("<>=^");
    if (!delimiters.contains(QLatin1Char(';'))) keptOperators += QLatin1Char(';');
    QString s = text;
    // The range mark must be replaced before the loop: with "." as the date separator, both dots
    // would otherwise be kept as separators and "1.2..5.2" would not become "1.2^5.2". Month names
    // must go first too, since the loop drops letters.
    s.replace(QStringLiteral(".."), QStringLiteral("^"));
    s = ReplaceMonthNames(s);

    const QChar separator = rtl::formatSettings().DateSeparator;
    QString result;
    result.reserve(s.size());
    for (QChar c : s) {
        // Delimiters win over kept operators. With ";" as delimiter and "." as separator,
        // "1;2;2024" becomes "1.2.2024"; without that delimiter the ";" stays and marks a list.
        if (c == separator || delimiters.contains(c))
            result += separator;
        else if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || keptOperators.contains(c))
            result += c;
    }
    return result;
}

bool TextToDate(rtl::TDateTime &date, const QString &text, const QString &delimiters)
{
    try {
        date = StrToDate(FilterDateText(text, delimiters));
        return true;
    } catch (const EConvertError &) {
        ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), notADateText(text), ui::mbOK);
        return false;
    }
}

bool EditToDate(rtl::TDateTime &date, QLineEdit *edit, const QString &delimiters)
{
    if (TextToDate(date, edit ? edit->text() : QString(), delimiters)) return true;
    if (edit) edit->setFocus();
    return false;
}

// Adds up the inner width by hand and lets the style put the frame around it. A sample 70 pixels
// wide in an edit without margins gives inner = 70 + 4 + 1 = 75, before the frame.
int EditWidthFor(const QLineEdit &edit, const QString &sample)
{
    const QFontMetrics metrics(edit.font());
    const QMargins text = edit.textMargins();
    const QMargins own = edit.contentsMargins();
    // The edit keeps two pixels free at each side of its text, and the
    // cursor one more.
    const int inner = metrics.horizontalAdvance(sample) + 2 * 2 + 1 + text.left() + text.right() + own.left()
        + own.right();
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth
        = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    return edit.style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, metrics.height()), &edit)
        .width();
}

// Limits are raised but not lowered: if 80 is needed, a fixed width of 60 becomes 80 and a minimum
// of 120 stays. The maximum goes first so that the new minimum does not exceed it.
void FitEditTo(QLineEdit *edit, const QString &sample)
{
    if (!edit) return;
    const int width = EditWidthFor(*edit, sample);
    if (edit->maximumWidth() < width) edit->setMaximumWidth(width);
    if (edit->minimumWidth() < width) edit->setMinimumWidth(width);
}

namespace
{

// Digits are as wide as one another in the fonts of forms; the widest day
// and month stand for every date.
QString dateSample(bool withTime)
{
    return withTime ? QStringLiteral("00.00.0000 00:00:00") : QStringLiteral("00.00.0000");
}

} // namespace

int DateEditWidth(const QLineEdit &edit, bool withTime)
{
    return EditWidthFor(edit, dateSample(withTime));
}

void FitDateEdit(QLineEdit *edit, bool withTime)
{
    FitEditTo(edit, dateSample(withTime));
}

void SelectTextOnEntry(QLineEdit *edit)
{
    static EntrySelector selector;
    if (edit) edit->installEventFilter(&selector);
}

QString DateTimeKindName(int kind)
{
    switch (kind) {
    case 0:
        return _(QStringLiteral("Kuupäev"));
    case 1:
        return _(QStringLiteral("Kellaaeg"));
    case 2:
        return _(QStringLiteral("Aeg"));
    default:
        throw EAppError(_(QStringLiteral("Tundmatu TDateTime::Flag väärtus")));
    }
}

bool CheckDateTimeTextMsg(const QString &text, int kind, const QString &label)
{
    if (ParseDateText(text, kind)) return true;
    // Both placeholders are filled in one pass, so that a "%s" typed into the
    // text stays as typed.
    const QString pattern = _(QStringLiteral("%s ei ole sobiv %s"));
    const QString placeholder = QStringLiteral("%s");
    const QString values[] = { label + QStringLiteral(": ") + text, DateTimeKindName(kind) };
    QString message;
    qsizetype from = 0;
    // Label "Algus", text "x" and kind 0 give "Algus: x ei ole sobiv Kuupäev" with the
    // untranslated pattern. A translation with a single placeholder ends the loop early, and the
    // rest of the pattern is added after it.
    for (const QString &value : values) {
        const qsizetype at = pattern.indexOf(placeholder, from);
        if (at < 0) break;
        message += pattern.mid(from, at - from) + value;
        from = at + placeholder.size();
    }
    message += pattern.mid(from);
    ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), message, ui::mbOK);
    return false;
}

bool CheckDateTextMsg(const QString &text, const QString &label)
{
    return CheckDateTimeTextMsg(text, 0, label);
}

// A blank text is judged by required alone. On success message keeps its old content, so callers
// must go by the result.
bool CheckDateText(const QString &text, const QString &fieldLabel, QString &message, bool required)
{
    if (!text.trimmed().isEmpty()) {
        if (ParseDateTextDefault(text)) return true;
        message = fieldLabel + QStringLiteral(": ") + notADateText(text);
        return false;
    }
    if (!required) return true;
    message = FillMessage(_(QStringLiteral("%s väärtustamine on kohustuslik")), fieldLabel);
    return false;
}

bool CheckDateTextToList(const QString &text, const QString &fieldLabel, QStringList &messages, bool required)
{
    QString message;
    if (CheckDateText(text, fieldLabel, message, required)) return true;
    messages.append(message);
    return false;
}

bool CheckDateEditToList(QLineEdit *edit, const QString &fieldLabel, QStringList &messages, bool required)
{
    return CheckDateTextToList(edit ? edit->text() : QString(), fieldLabel, messages, required);
}

void InsertValueIntoFilterEdit(QLineEdit *edit, const QString &value, bool separate)
{
    if (!edit) return;
    const QString text = edit->text();
    // Picking the same value again must not turn "A" into "A;A". Returning here also leaves the
    // dataset out of edit state.
    if (text == value) {
        edit->setFocus();
        edit->setCursorPosition(int(value.size()));
        return;
    }

    // Without a selection both positions are the caret, so nothing is replaced. In "A;B" with "B"
    // selected, start is 2, end is 3 and the prefix is "A;".
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int end = edit->hasSelectedText() ? start + int(edit->selectedText().size()) : start;
    const QString prefix = text.left(start);
    const QString suffix = text.mid(end);
    QString inserted = value;
    if (separate) {
        // "C" behind "A" gives "A;C", but behind "A.." it gives "A..C". Trimming lets "A; " count
        // as ending in an operator.
        if (!prefix.isEmpty() && !endsWithFilterOperator(prefix.trimmed()))
            inserted.prepend(QLatin1Char(';'));
        if (!suffix.isEmpty() && !beginsWithListOrRange(suffix.trimmed())) inserted.append(QLatin1Char(';'));
    }
    const QString newText = prefix + inserted + suffix;

    db::Field *field = boundFieldResolver() ? boundFieldResolver()(edit) : nullptr;
    if (field) {
        db::DataSet *ds = field->dataSet();
        if (ds && ds->State() == db::DataSetState::Browse) ds->Edit();
        field->setAsString(newText);
        // The control shows its field; make sure the caret lands in the new text.
        if (edit->text() != newText) edit->setText(newText);
    } else {
        edit->setText(newText);
    }
    edit->setFocus();
    edit->deselect();
    edit->setCursorPosition(int(prefix.size() + inserted.size()));
}

QString GetControlTextUnlessKeyword(QLineEdit *edit)
{
    if (!edit) return QString();
    // Read before selectAll below, which would change the answer. A text with an operator returns
    // before anything is selected; "01.02.2024" passes, as single dots are no operator.
    const bool whole = !edit->hasSelectedText();
    const QString text = whole ? edit->text() : edit->selectedText();
    if (containsFilterOperator(text)) return QString();
    if (whole) edit->selectAll();
    return text;
}

BoundFieldResolver SetBoundFieldResolver(BoundFieldResolver resolver)
{
    // The moved-from function is left in an unspecified state, so the assignment must follow
    // directly.
    BoundFieldResolver previous = std::move(boundFieldResolver());
    boundFieldResolver() = std::move(resolver);
    return previous;
}

// Field HIND with "1,5" and "3", unquoted and with an empty connector, gives " (HIND >= 1.5 AND
// HIND <= 3)". The connector changes last, so a value refused by sqlNumber leaves it as it was.
QString MakeRangeCondition(const QString &fieldExpression, const QString &fromValue, const QString &toValue,
    bool quote, QString &connector, bool setAnd)
{
    const bool hasFrom = !fromValue.trimmed().isEmpty();
    const bool hasTo = !toValue.trimmed().isEmpty();
    if (!hasFrom && !hasTo) return QString();
    auto literal = [quote](const QString &v) { return quote ? db::QuoteLiteral(v) : sqlNumber(v); };

    QString condition;
    // One arg call with all the values replaces them in a single pass; in chained calls a "%2"
    // inside a value would be taken for a placeholder.
    if (hasFrom && hasTo)
        condition = QStringLiteral("(%1 >= %2 AND %1 <= %3)")
                        .arg(fieldExpression, literal(fromValue), literal(toValue));
    else if (hasFrom)
        condition = QStringLiteral("(%1 = %2)").arg(fieldExpression, literal(fromValue));
    else
        condition = QStringLiteral("(%1 <= %2)").arg(fieldExpression, literal(toValue));

    const QString result = connector + QLatin1Char(' ') + condition;
    if (setAnd) connector = QStringLiteral(" AND ");
    return result;
}

QString QuotedOrNull(QLineEdit *control)
{
    const QString text = control ? control->text().trimmed() : QString();
    if (text.isEmpty()) return QStringLiteral(" NULL ");
    return QLatin1Char(' ') + db::QuoteLiteral(text) + QLatin1Char(' ');
}

void CheckRequiredFields(const QString &fieldName, db::DataSet *dataset, const QString &displayName)
{
    const QString shownName = displayName.isEmpty() ? fieldName : displayName;
    db::Field *field = dataset ? dataset->FindField(fieldName) : nullptr;
    // A null dataset ends in this error as well.
    if (!field) throw EAppError(FillMessage(_(QStringLiteral("Tundmatu väljanimi: >%s<")), fieldName));
    // The database layer keeps an empty text apart from NULL; a required text
    // left empty is as missing as one never set.
    const bool textField
        = field->DataType() == db::FieldType::String || field->DataType() == db::FieldType::Memo;
    // The text is not trimmed, so blanks count as a value here, and so does the number 0.
    if (field->IsNull() || (textField && field->AsString().isEmpty()))
        throw EAppError(FillMessage(_(QStringLiteral("Välja >%s< väärtustamine on kohustuslik")), shownName));
}
