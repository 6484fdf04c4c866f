/*
 * Keeps the state of a dialog's controls and of some plain strings between runs, in a section of a
 * settings file or in a list of lines. Callers first register controls and string parameters with
 * a key and a default; saving and loading then walk those lists in the order of registration. What
 * is stored for a control depends on its widget class, worked out anew on each pass: text,
 * true/false, an integer, a lookup key or window geometry. File and string storage share the same
 * two walking methods. The last functions store the main window's placement separately, without a
 * list.
 */
#include "common/shell/savecomplist.h"

#include "common/shell/conversions.h"
#include "common/shell/datasetfun.h"
#include "common/shell/dateinput.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <optional>

namespace
{

// Only a working name inside the string form: SaveToStrings strips this header from its result and
// LoadFromStrings puts it back in front.
const QString ParamsSection = QStringLiteral("Params");

enum class Kind { Other, Edit, CheckBox, RadioGroup, UpDown, Lookup, Combo, Page, Form, Splitter };

// The radio buttons of a radio group, in their order.
QList<QAbstractButton *> radioButtons(QObject *control)
{
    // A group returns its buttons in the order they were added to it. The stored value is a
    // position in this list, so reordering the buttons changes what settings already saved select.
    if (auto *group = qobject_cast<QButtonGroup *>(control)) return group->buttons();
    QList<QAbstractButton *> buttons;
    if (auto *box = qobject_cast<QGroupBox *>(control))
        for (QRadioButton *b : box->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
            buttons << b;
    return buttons;
}

// The order of the tests decides, because a widget can fit several of them. The window test comes
// last, so a tab widget shown as a window of its own is still stored by its page. A group box
// without direct radio buttons is no radio group.
Kind kindOf(QObject *control)
{
    if (!control) return Kind::Other;
    if (qobject_cast<QLineEdit *>(control) || qobject_cast<QPlainTextEdit *>(control)
        || qobject_cast<QTextEdit *>(control) || qobject_cast<QDateTimeEdit *>(control))
        return Kind::Edit;
    if (qobject_cast<QCheckBox *>(control)) return Kind::CheckBox;
    if (qobject_cast<QButtonGroup *>(control)
        || (qobject_cast<QGroupBox *>(control) && !radioButtons(control).isEmpty()))
        return Kind::RadioGroup;
    if (qobject_cast<QSpinBox *>(control)) return Kind::UpDown;
    // A lookup box is a combo box too; it keeps its key, not its index.
    if (qobject_cast<TDBLookupComboBox *>(control)) return Kind::Lookup;
    if (qobject_cast<QComboBox *>(control)) return Kind::Combo;
    if (qobject_cast<QTabWidget *>(control) || qobject_cast<QStackedWidget *>(control)) return Kind::Page;
    if (qobject_cast<QSplitter *>(control)) return Kind::Splitter;
    if (auto *w = qobject_cast<QWidget *>(control); w && w->isWindow()) return Kind::Form;
    return Kind::Other;
}

QString dateFormat()
{
    return rtl::formatSettings().ShortDateFormat;
}

QString dateTimeFormat()
{
    const auto &fs = rtl::formatSettings();
    return fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat;
}

QString editText(QObject *control)
{
    if (auto *e = qobject_cast<QLineEdit *>(control)) return e->text();
    if (auto *e = qobject_cast<QPlainTextEdit *>(control)) return e->toPlainText();
    if (auto *e = qobject_cast<QTextEdit *>(control)) return e->toPlainText();
    // QDateEdit derives from QDateTimeEdit, so it has to be tested first; otherwise a pure date
    // would be written with a time part.
    if (auto *e = qobject_cast<QDateEdit *>(control))
        return db::formatDateTime(dateFormat(), QDateTime(e->date(), QTime(0, 0)));
    if (auto *e = qobject_cast<QDateTimeEdit *>(control))
        return db::formatDateTime(dateTimeFormat(), e->dateTime());
    return QString();
}

// The counterpart of editText. A control of some other class is left untouched.
void setEditText(QObject *control, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(control)) {
        e->setText(text);
    } else if (auto *e = qobject_cast<QPlainTextEdit *>(control)) {
        e->setPlainText(text);
    } else if (auto *e = qobject_cast<QTextEdit *>(control)) {
        e->setPlainText(text);
    } else if (auto *e = qobject_cast<QDateTimeEdit *>(control)) {
        // A date edit always shows a date: a text that is none leaves it.
        rtl::TDateTime value = 0;
        const bool dateOnly = qobject_cast<QDateEdit *>(control) != nullptr;
        if (!text.trimmed().isEmpty() && ParseDateText(text, dateOnly ? 0 : 2, &value)) {
            if (dateOnly)
                e->setDate(rtl::toQDate(value));
            else
                e->setDateTime(rtl::toQDateTime(value));
        }
    }
}

int radioIndex(QObject *control)
{
    const QList<QAbstractButton *> buttons = radioButtons(control);
    // With no button checked the result is -1, which setRadioIndex takes back as "none checked".
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return i;
    return -1;
}

// As a radio group takes an index: below -1 is -1, beyond the last button is
// the last button.
void setRadioIndex(QObject *control, int index)
{
    const QList<QAbstractButton *> buttons = radioButtons(control);
    // With three buttons an index of 7 becomes 2 and -5 becomes -1. With no buttons both bounds
    // are -1 and the loop below does nothing.
    index = qBound(-1, index, int(buttons.size()) - 1);
    auto *group = qobject_cast<QButtonGroup *>(control);
    const bool exclusive = group && group->exclusive();
    // Qt does not let the checked button of an exclusive group be unchecked, so index -1 could not
    // clear the selection while exclusivity is on. The group's own setting is put back after the
    // loop.
    if (group) group->setExclusive(false);
    for (int i = 0; i < buttons.size(); ++i) {
        QAbstractButton *b = buttons[i];
        const bool autoExclusive = b->autoExclusive();
        // Radio buttons that share a parent exclude each other even without a button group, so
        // this flag is lifted for the change as well and then restored.
        b->setAutoExclusive(false);
        b->setChecked(i == index);
        b->setAutoExclusive(autoExclusive);
    }
    if (group) group->setExclusive(exclusive);
}

int pageIndex(QObject *control)
{
    if (auto *t = qobject_cast<QTabWidget *>(control)) return t->currentIndex();
    if (auto *s = qobject_cast<QStackedWidget *>(control)) return s->currentIndex();
    return -1;
}

int pageCount(QObject *control)
{
    if (auto *t = qobject_cast<QTabWidget *>(control)) return t->count();
    if (auto *s = qobject_cast<QStackedWidget *>(control)) return s->count();
    return 0;
}

void setPageIndex(QObject *control, int index)
{
    // Unlike the radio index, a page number out of range is not clamped: the current page stays.
    // This covers a number stored when the control had more pages.
    if (index < 0 || index >= pageCount(control)) return;
    if (auto *t = qobject_cast<QTabWidget *>(control))
        t->setCurrentIndex(index);
    else if (auto *s = qobject_cast<QStackedWidget *>(control))
        s->setCurrentIndex(index);
}

// The integer value of a control of an index kind.
int intValue(Kind kind, QObject *control)
{
    // The static casts rely on kind being the result of kindOf for this same control; a kind from
    // elsewhere would make them undefined.
    switch (kind) {
    case Kind::RadioGroup:
        return radioIndex(control);
    case Kind::UpDown:
        return static_cast<QSpinBox *>(control)->value();
    case Kind::Combo:
        return static_cast<QComboBox *>(control)->currentIndex();
    case Kind::Page:
        return pageIndex(control);
    default:
        return 0;
    }
}

void setIntValue(Kind kind, QObject *control, int value)
{
    switch (kind) {
    case Kind::RadioGroup:
        setRadioIndex(control, value);
        break;
    case Kind::UpDown:
        // The spin box itself limits the value to its minimum and maximum, so a stored number
        // outside the range ends up at the nearer bound.
        static_cast<QSpinBox *>(control)->setValue(value);
        break;
    case Kind::Combo:
        static_cast<QComboBox *>(control)->setCurrentIndex(value);
        break;
    case Kind::Page:
        setPageIndex(control, value);
        break;
    default:
        break;
    }
}

// The default as the integer of an index kind: blanks only are 0; a text
// that is no number has none.
std::optional<int> defaultInt(const QString &defaultValue)
{
    // "12" gives 12 and "  " gives 0, while "abc" or a number too large for int gives no value.
    // Callers choose their own fallback for that last case.
    const QString t = defaultValue.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Writes unless the value equals its non-empty default and the key is new.
void writeText(TCustomIniFile &ini, const QString &section, const QString &key, const QString &value,
    const QString &defaultValue)
{
    // The look at the key matters when a value returns to its default: with default "true" and
    // "false" already stored, skipping the write would bring "false" back on the next load. With
    // an empty default the value is written each time.
    if (!defaultValue.isEmpty() && value == defaultValue && !ini.ValueExists(section, key)) return;
    ini.WriteString(section, key, value);
}

void writeInt(
    TCustomIniFile &ini, const QString &section, const QString &key, int value, const QString &defaultValue)
{
    // The comparison is between numbers, not texts, so a default of "05" matches the value 5. A
    // default that is no number never suppresses the write.
    const std::optional<int> def = defaultInt(defaultValue);
    if (!defaultValue.isEmpty() && def && *def == value && !ini.ValueExists(section, key)) return;
    ini.WriteInteger(section, key, value);
}

bool isMinimizedOrMaximized(const QWidget *w)
{
    // The geometry of a window in one of these states is not its normal one, so callers neither
    // store it nor overwrite it.
    return w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
}

QString splitterSuffix(const QSplitter *s)
{
    // The orientation becomes part of the key, so a height stored for a vertical splitter is never
    // read as a width after the orientation changes.
    return s->orientation() == Qt::Vertical ? QStringLiteral("TOP") : QStringLiteral("LEFT");
}

void saveSplitter(TCustomIniFile &ini, const QString &section, const QString &key, QSplitter *s)
{
    // Nothing is written for a hidden splitter or for one with fewer than two panes, so a size
    // stored earlier stays in place.
    if (s->isHidden() || s->count() < 2) return;
    // Only the first pane is stored; applySplitter works out the second from the space that is
    // left.
    ini.WriteInteger(section, key + splitterSuffix(s), s->sizes().value(0));
}

// Declared ahead because the restore object below calls it, while loadSplitter, which creates that
// object, follows the class.
void applySplitter(QSplitter *s, int value);

// A window restores its splitters before it is laid out, when the panes
// have no size yet: giving the first its size then would leave the rest
// none, and the splitter would keep them collapsed. The size waits for the
// splitter's first layout with room for it.
class TSplitterRestore : public QObject
{
public:
    // Being a child of the splitter, the object is destroyed with it if no suitable resize ever
    // comes, and loadSplitter can find it among the children.
    TSplitterRestore(QSplitter *splitter, int value)
        : QObject(splitter)
        , m_value(value)
    {
        splitter->installEventFilter(this);
    }
    // A later restore takes the place of this one.
    void cancel()
    {
        // deleteLater only takes effect back in the event loop. The flag and the removed filter
        // make the object inert at once, so it cannot apply its old size in between.
        m_done = true;
        parent()->removeEventFilter(this);
        deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            auto *s = static_cast<QSplitter *>(watched);
            const QSize size = static_cast<QResizeEvent *>(event)->size();
            const int extent = s->orientation() == Qt::Vertical ? size.height() : size.width();
            // The splitter must be larger than the wanted size, so that something remains for the
            // other panes. With 200 stored, a resize to 150 is ignored and one to 600 triggers the
            // restore.
            if (extent > m_value && !m_done) {
                m_done = true;
                s->removeEventFilter(this);
                // Copied to a local because this object may already be deleted when the queued
                // call runs. The call is bound to the splitter, so Qt drops it if the splitter is
                // destroyed first.
                const int value = m_value;
                // After the splitter has shared out its new size.
                QMetaObject::invokeMethod(
                    s, [s, value] { applySplitter(s, value); }, Qt::QueuedConnection);
                deleteLater();
            }
        }
        // The event is only observed; returning true would keep the splitter from laying out its
        // panes.
        return false;
    }

private:
    int m_value;
    bool m_done = false;
};

void loadSplitter(TCustomIniFile &ini, const QString &section, const QString &key, QSplitter *s)
{
    if (s->count() < 2) return;
    // A missing key reads as 0, and values of 0 or less leave the splitter as it is.
    const int value = ini.ReadInteger(section, key + splitterSuffix(s), 0);
    if (value <= 0) return;
    // The helper class has no Q_OBJECT macro, so qobject_cast cannot identify it and dynamic_cast
    // is used. cancel() merely schedules the deletion, so the list of children does not change
    // during the loop.
    for (QObject *child : s->children())
        if (auto *pending = dynamic_cast<TSplitterRestore *>(child)) pending->cancel();
    int total = 0;
    for (int v : s->sizes())
        total += v;
    // Before the first layout the total is normally too small to hold the stored size, so the work
    // is handed to an object that waits for a resize.
    if (total <= value) {
        new TSplitterRestore(s, value);
        return;
    }
    applySplitter(s, value);
}

void applySplitter(QSplitter *s, int value)
{
    if (s->count() < 2) return;
    QList<int> sizes = s->sizes();
    int total = 0;
    for (int v : sizes)
        total += v;
    // The space of the third and later panes, which keep their sizes. Sizes 100, 300, 200 with a
    // value of 250 give rest 200, so the first pane gets 250 and the second 600 - 200 - 250 = 150.
    const int rest = total - sizes[0] - sizes[1];
    QWidget *first = s->widget(0);
    const int minimum = s->orientation() == Qt::Vertical ? first->minimumHeight() : first->minimumWidth();
    // The stored size can be below the pane's present minimum, so the minimum wins. The next line
    // stops at 0 when the first pane takes more than the two had together.
    sizes[0] = qMax(value, minimum);
    sizes[1] = qMax(0, total - rest - sizes[0]);
    s->setSizes(sizes);
}

void saveForm(TCustomIniFile &ini, const QString &section, const QString &key, QWidget *form)
{
    // A maximized or minimized window writes nothing, so the normal bounds stored earlier survive.
    if (isMinimizedOrMaximized(form)) return;
    // x and y include the window frame while width and height do not. loadForm uses move and
    // resize, which follow the same split, so the window does not drift over repeated saves and
    // loads.
    ini.WriteInteger(section, key + QStringLiteral("TOP"), form->y());
    ini.WriteInteger(section, key + QStringLiteral("LEFT"), form->x());
    ini.WriteInteger(section, key + QStringLiteral("HEIGHT"), form->height());
    ini.WriteInteger(section, key + QStringLiteral("WIDTH"), form->width());
}

void loadForm(TCustomIniFile &ini, const QString &section, const QString &key, QWidget *form)
{
    if (isMinimizedOrMaximized(form)) return;
    // A window with nothing saved keeps the place the sizing rule gives it.
    if (!ini.ValueExists(section, key + QStringLiteral("LEFT"))) return;
    // Each value that is missing falls back to the current one, so a partly stored geometry
    // changes only what it holds.
    const int top = ini.ReadInteger(section, key + QStringLiteral("TOP"), form->y());
    const int left = ini.ReadInteger(section, key + QStringLiteral("LEFT"), form->x());
    const int height = ini.ReadInteger(section, key + QStringLiteral("HEIGHT"), form->height());
    const int width = ini.ReadInteger(section, key + QStringLiteral("WIDTH"), form->width());
    form->move(left, top);
    form->resize(width, height);
}

QString lookupKeyText(TDBLookupComboBox *box)
{
    // Empty text stands for "no key" in both directions: setLookupKey turns it back into a null
    // value.
    const QVariant key = box->KeyValue();
    return key.isNull() ? QString() : key.toString();
}

void setLookupKey(TDBLookupComboBox *box, const QString &text)
{
    // A key the list cannot take leaves the box as it was.
    try {
        box->setKeyValue(text.isEmpty() ? QVariant() : QVariant(text));
    } catch (...) {
    }
}

} // namespace

// --- TSaveCompList -------------------------------------------------------------

TSaveCompList::TSaveCompList(SettingsFileGetter settingsFile, QWidget *form)
    : m_settingsFile(std::move(settingsFile))
    , m_form(form)
{
}

TSaveCompList::~TSaveCompList() = default;

void TSaveCompList::AddControl(
    QObject *control, const QString &key, const QString &defaultValue, int kind, int role, int group)
{
    // Checked before anything is created, so a refused control leaves the list unchanged. The list
    // takes at most MaxEntries - 1 entries.
    if (int(m_controls.size()) >= MaxEntries - 1) throw EAppError(QStringLiteral("Component list overrun"));
    auto info = std::make_unique<TSaveCompInfo>();
    info->Control = control;
    // The object name is read once, here. It must be set before the control is registered, and
    // renaming the control later does not change its key.
    info->Key = key.isEmpty() && control ? control->objectName() : key;
    info->Default = defaultValue;
    // This number is independent of the Kind enumeration above: saving and loading go by the
    // widget class from kindOf and do not look at it.
    info->Kind = kind;
    // The dates a dialog keeps are there to be typed over.
    if (kind == 1)
        if (auto *edit = qobject_cast<QLineEdit *>(control)) SelectTextOnEntry(edit);
    info->Role = role;
    info->Group = group;
    m_controls.push_back(std::move(info));
}

void TSaveCompList::AddParameter(QString *value, const QString &key, const QString &defaultValue)
{
    if (int(m_parameters.size()) >= MaxEntries - 1) throw EAppError(QStringLiteral("Parameter list overrun"));
    auto p = std::make_unique<TSalvestatudParameeter>();
    // Only the address is kept. Loading writes through it and saving reads through it, so the
    // caller's string must outlive its use by this list. A null address is skipped by both.
    p->Value = value;
    p->Default = defaultValue;
    p->Key = key;
    m_parameters.push_back(std::move(p));
}

TSaveCompInfo *TSaveCompList::FindControl(QObject *component) const
{
    // Entries may be registered with a null control; without this test a null argument would match
    // the first of them. The pointer returned is still owned by the list.
    if (!component) return nullptr;
    for (const auto &info : m_controls)
        if (info->Control == component) return info.get();
    return nullptr;
}

// Works on the controls alone and touches no file. Parameters, windows and splitters keep their
// present state.
void TSaveCompList::RestoreDefaults()
{
    for (const auto &info : m_controls) {
        QObject *control = info->Control;
        const Kind kind = kindOf(control);
        switch (kind) {
        case Kind::Edit:
            setEditText(control, info->Default);
            break;
        case Kind::CheckBox:
            // Only the exact text "true" checks the box; an empty default or "True" unchecks it.
            static_cast<QCheckBox *>(control)->setChecked(info->Default == QLatin1String("true"));
            break;
        case Kind::RadioGroup:
        case Kind::Combo:
        case Kind::Page:
            setIntValue(kind, control, defaultInt(info->Default).value_or(0));
            break;
        case Kind::UpDown:
            // A default that is no number leaves the spin box at its current value, whereas the
            // index kinds above go to 0. An empty default is 0 for both.
            setIntValue(kind, control, defaultInt(info->Default).value_or(intValue(kind, control)));
            break;
        case Kind::Lookup:
            setLookupKey(static_cast<TDBLookupComboBox *>(control), info->Default);
            break;
        default:
            break;
        }
    }
}

QString TSaveCompList::settingsFileFor(const QString &fileName) const
{
    QString file = fileName;
    // An explicit file name wins, then the getter's answer, then the general settings file. The
    // getter is asked on each call, so its answer may change between a save and a load.
    if (file.isEmpty() && m_settingsFile) file = m_settingsFile();
    if (file.isEmpty()) file = GetIniFileName();
    return file;
}

void TSaveCompList::SaveToIni(const QString &section, const QString &fileName)
{
    // An empty section name means there is nowhere to store, and the call does nothing.
    if (section.isEmpty()) return;
    try {
        TUTF8IniFile ini(settingsFileFor(fileName));
        saveAll(ini, section, true);
    } catch (const std::exception &e) {
        // A failed save becomes a message and does not reach the caller as a standard exception.
        // LoadFromIni has no such handler, so its errors do.
        ui::ShowMessage(QStringLiteral("HOIATUS: ") + ui::exceptionText(e).text);
    }
}

void TSaveCompList::LoadFromIni(const QString &section, const QString &fileName)
{
    if (section.isEmpty()) return;
    TUTF8IniFile ini(settingsFileFor(fileName));
    loadAll(ini, section);
}

void TSaveCompList::SaveToStrings(QStringList &lines, bool withGeometry, bool merge)
{
    TMemIniFile ini;
    // Merging loads the old lines first, so keys that belong to no registered entry are kept.
    // Those keys then also count as existing, which makes writeText and writeInt store values
    // equal to their default. Without merging such values are left out.
    if (merge && !lines.isEmpty())
        ini.SetStrings(QStringList { QLatin1Char('[') + ParamsSection + QLatin1Char(']') } + lines);
    saveAll(ini, ParamsSection, withGeometry);
    // The lines of the section, without its header.
    QStringList all;
    ini.GetStrings(all);
    lines.clear();
    bool inSection = false;
    for (const QString &line : all) {
        const QString t = line.trimmed();
        // Each header switches the copying on or off. From "[ params ]" the text up to the bracket
        // is cut out, trimmed to "params" and compared without regard to case, so it matches.
        if (t.startsWith(QLatin1Char('['))) {
            inSection = t.mid(1)
                            .section(QLatin1Char(']'), 0, 0)
                            .trimmed()
                            .compare(ParamsSection, Qt::CaseInsensitive)
                == 0;
            continue;
        }
        // The untrimmed line is kept, so blanks that belong to a value are not lost.
        if (inSection) lines << line;
    }
}

void TSaveCompList::LoadFromStrings(const QStringList &lines)
{
    TMemIniFile ini;
    // Values that SaveToStrings left out because they equalled the default come back through the
    // default in loadAll. The defaults registered at loading must therefore match those used at
    // saving.
    ini.SetStrings(QStringList { QLatin1Char('[') + ParamsSection + QLatin1Char(']') } + lines);
    loadAll(ini, ParamsSection);
}

void TSaveCompList::saveAll(TCustomIniFile &ini, const QString &section, bool withGeometry)
{
    // Parameters go through the same default rule as text controls and share the section with
    // them, so their keys must differ from the control keys.
    for (const auto &p : m_parameters)
        if (p->Value) writeText(ini, section, p->Key, *p->Value, p->Default);

    for (const auto &info : m_controls) {
        QObject *control = info->Control;
        const Kind kind = kindOf(control);
        switch (kind) {
        case Kind::Edit:
            writeText(ini, section, info->Key, editText(control), info->Default);
            break;
        case Kind::CheckBox:
            writeText(ini, section, info->Key,
                static_cast<QCheckBox *>(control)->isChecked() ? QStringLiteral("true")
                                                               : QStringLiteral("false"),
                info->Default);
            break;
        case Kind::RadioGroup:
        case Kind::UpDown:
        case Kind::Combo:
        case Kind::Page:
            writeInt(ini, section, info->Key, intValue(kind, control), info->Default);
            break;
        case Kind::Form:
            // Without geometry, windows and splitters add no keys, and the result holds only the
            // values entered.
            if (withGeometry) saveForm(ini, section, info->Key, static_cast<QWidget *>(control));
            break;
        case Kind::Splitter:
            if (withGeometry) saveSplitter(ini, section, info->Key, static_cast<QSplitter *>(control));
            break;
        case Kind::Lookup: {
            const QString key = lookupKeyText(static_cast<TDBLookupComboBox *>(control));
            if (!key.isEmpty()) writeText(ini, section, info->Key, key, info->Default);
            break;
        }
        case Kind::Other:
            break;
        }
    }
}

// Each value with no stored key is set to its default, so loading an empty section resets the
// fields. Geometry has no switch here: windows and splitters are restored whenever their keys are
// present.
void TSaveCompList::loadAll(TCustomIniFile &ini, const QString &section)
{
    for (const auto &p : m_parameters)
        if (p->Value) *p->Value = ini.ReadString(section, p->Key, p->Default);

    // Controls are set in the order they were registered, and setting one can fire its change
    // signals. A control whose handler alters another one has to be registered before it, or the
    // other's loaded value is overwritten.
    for (const auto &info : m_controls) {
        QObject *control = info->Control;
        const Kind kind = kindOf(control);
        switch (kind) {
        case Kind::Edit:
            setEditText(control, ini.ReadString(section, info->Key, info->Default));
            break;
        case Kind::CheckBox:
            static_cast<QCheckBox *>(control)->setChecked(
                ini.ReadString(section, info->Key, info->Default) == QLatin1String("true"));
            break;
        case Kind::RadioGroup:
        case Kind::UpDown:
        case Kind::Combo:
        case Kind::Page:
            setIntValue(
                kind, control, ini.ReadInteger(section, info->Key, defaultInt(info->Default).value_or(0)));
            break;
        case Kind::Form:
            loadForm(ini, section, info->Key, static_cast<QWidget *>(control));
            break;
        case Kind::Splitter:
            loadSplitter(ini, section, info->Key, static_cast<QSplitter *>(control));
            break;
        case Kind::Lookup:
            setLookupKey(
                static_cast<TDBLookupComboBox *>(control), ini.ReadString(section, info->Key, info->Default));
            break;
        case Kind::Other:
            break;
        }
    }
}

// --- main window placement ---------------------------------------------------

QString MainWindowPlacementSection()
{
    // The program name keeps programs that share a settings file apart. Only the last extension is
    // cut: "shop.v2.exe" gives "MainWindow_shop.v2". Without an application object the name part
    // is empty.
    const QString program = QCoreApplication::instance()
        ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
        : QString();
    return QStringLiteral("MainWindow_") + program;
}

void SaveMainWindowPlacement(QWidget *mainWindow)
{
    if (!mainWindow) return;
    // No failure to write the placement reaches the caller.
    try {
        TIniFile ini(GetIniFileName());
        const QString section = MainWindowPlacementSection();
        const bool maximized = mainWindow->isMaximized();
        ini.WriteString(
            section, QStringLiteral("Maximized"), maximized ? QStringLiteral("1") : QStringLiteral("0"));
        // A maximised or minimised window keeps its normal bounds apart.
        QRect bounds(mainWindow->pos(), mainWindow->size());
        if (isMinimizedOrMaximized(mainWindow) && mainWindow->normalGeometry().isValid())
            bounds = mainWindow->normalGeometry();
        ini.WriteInteger(section, QStringLiteral("Left"), bounds.x());
        ini.WriteInteger(section, QStringLiteral("Top"), bounds.y());
        ini.WriteInteger(section, QStringLiteral("Width"), bounds.width());
        ini.WriteInteger(section, QStringLiteral("Height"), bounds.height());
    } catch (...) {
    }
}

void LoadMainWindowPlacement(QWidget *mainWindow)
{
    if (!mainWindow) return;
    try {
        TIniFile ini(GetIniFileName());
        const QString section = MainWindowPlacementSection();
        const QString maximized = ini.ReadString(section, QStringLiteral("Maximized"), QString());
        // SaveMainWindowPlacement writes this key every time, so its absence means that nothing
        // was stored and the window is left alone.
        if (maximized.isEmpty()) return;
        const int left = ini.ReadInteger(section, QStringLiteral("Left"), mainWindow->x());
        const int top = ini.ReadInteger(section, QStringLiteral("Top"), mainWindow->y());
        const int width = ini.ReadInteger(section, QStringLiteral("Width"), mainWindow->width());
        const int height = ini.ReadInteger(section, QStringLiteral("Height"), mainWindow->height());
        // The special states are cleared first so that move and resize below set the normal
        // bounds.
        mainWindow->setWindowState(
            mainWindow->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect desktop = screen->virtualGeometry();
            // The test uses the area of all screens together. A position stored on a monitor that
            // is now gone, such as left 2500 on a desktop 1920 wide, fails it, and the window
            // keeps its current place and size.
            if (left >= desktop.x() && left <= desktop.x() + desktop.width() + 30 && top >= desktop.y()
                && top <= desktop.y() + desktop.height() + 30) {
                mainWindow->move(left, top);
                mainWindow->resize(width, height);
            }
        }
        // Maximizing comes after the bounds are set, so leaving that state later returns the
        // window to them. It also applies when the stored position was rejected.
        if (maximized == QLatin1String("1"))
            mainWindow->setWindowState(mainWindow->windowState() | Qt::WindowMaximized);
    } catch (...) {
    }
}
