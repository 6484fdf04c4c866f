/*
 * Collects the texts of windows, frames and data modules into the base language file that
 * translators work from. Each save reads the whole file, adds entries and writes it back, so texts
 * from earlier runs stay. TmunLanguage walks an owner's class hierarchy one level per call, with
 * iCurrClassIdx as the shared position, and writes each text under the class being saved. Grids
 * without data are put off until the window is shown, and texts an ancestor class already holds
 * are left out.
 */
#include "common/shell/langwriter.h"

#include "common/shell/helperfun.h"
#include "common/shell/munlanguage.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QMetaProperty>
#include <QTableView>
#include <QTreeView>
#include <QWidget>
#include <QtDebug>

namespace
{

const QString kTranslations = QStringLiteral("Translations");
const QString kMessages = QStringLiteral("Messages");

// The texts a translator sees, in the order they are written. The first
// three stand for captions, toolTip for hints.
const char *const kTextProperties[]
    = { "windowTitle", "title", "text", "tabText", "placeholderText", "toolTip", "tabToolTip" };

[[noreturn]] void cannotWrite(const QString &fileName)
{
    throw EAppError(QStringLiteral("Unable to write to %1").arg(fileName));
}

// Reads the base file into the ini; a file that exists but cannot be read is
// not overwritten with what this run alone has met.
void openBaseFile(TLangIniFile &ini, const QString &fileName)
{
    if (!ini.loadFromFile(fileName) && QFile::exists(fileName)) cannotWrite(fileName);
}

void saveBaseFile(const TLangIniFile &ini, const QString &fileName)
{
    if (!ini.saveToFile(fileName)) cannotWrite(fileName);
}

bool isGrid(const QObject *o)
{
    return qobject_cast<const QTableView *>(o) || qobject_cast<const QTreeView *>(o);
}

// An embedded frame is a widget but not a window, so it is not a form. The widget test has to come
// first, as the static_cast relies on it.
bool isForm(const QObject *o)
{
    return o && o->isWidgetType() && static_cast<const QWidget *>(o)->isWindow();
}

// The tool tip an action shows when none was set: its text without "&" and
// "...".
QString defaultActionToolTip(const QString &text)
{
    QString s = text;
    s.remove(QLatin1String("..."));
    // After a removal the index still advances, which skips the character following the "&". So
    // "Save && Close" becomes "Save & Close", while "&Open..." becomes "Open".
    for (int i = 0; i < s.size(); ++i)
        if (s.at(i) == QLatin1Char('&')) s.remove(i, 1);
    return s.trimmed();
}

QString textProperty(QObject *object, const char *name)
{
    const QLatin1String prop(name);
    // A tab's text belongs to the tab widget and not to the page, so it has no property on the
    // page and is fetched by the page's index.
    if (prop == QLatin1String("tabText") || prop == QLatin1String("tabToolTip")) {
        QTabWidget *tabs = LangTabWidgetOfPage(object);
        if (!tabs) return QString();
        const int i = tabs->indexOf(static_cast<QWidget *>(object));
        return prop == QLatin1String("tabText") ? tabs->tabText(i) : tabs->tabToolTip(i);
    }
    const QMetaObject *mo = object->metaObject();
    const int i = mo->indexOfProperty(name);
    if (i < 0) return QString();
    const QMetaProperty mp = mo->property(i);
    // Texts the program computes (a spin box's text) cannot be translated.
    if (mp.metaType().id() != QMetaType::QString || !mp.isWritable()) return QString();
    QString value = mp.read(object).toString();
    if (prop == QLatin1String("toolTip")) {
        if (auto *action = qobject_cast<QAction *>(object))
            if (value == defaultActionToolTip(action->text())) return QString();
    }
    return value;
}

QString listText(const QStringList &items)
{
    QString text;
    for (const QString &item : items)
        text += item + QLatin1Char('\n');
    return text;
}

} // namespace

// At least one letter is needed: "10 km" is written, "12.5" and "..." are not.
bool LangValueIsWritten(const QString &value)
{
    for (const QChar c : value)
        if (c.isLetter()) return true;
    return false;
}

bool LangMessageKeyCanBeRead(const QString &key)
{
    // The refused keys are those an ini line would give another meaning: "=" ends the key, a
    // leading ";" makes a comment, enclosing brackets make a section, and outer blanks are lost.
    // "[Viga]" is refused, "[Viga" is not.
    if (key.isEmpty() || key != key.trimmed() || key.contains(QLatin1Char('='))) return false;
    if (key.startsWith(QLatin1Char(';'))) return false;
    return !(key.startsWith(QLatin1Char('[')) && key.endsWith(QLatin1Char(']')));
}

void TmunLanguageDispatcher::SaveLangStr(
    const QString &fileName, const QString &source, const QString &translation)
{
    const QString key = LangEncodeBreaks(source);
    // Tested after the line breaks are encoded, since the encoded form is what stands in the file.
    if (!LangMessageKeyCanBeRead(key)) return;
    TLangIniFile ini;
    openBaseFile(ini, fileName);
    ini.writeString(kMessages, key, LangEncodeBreaks(translation));
    saveBaseFile(ini, fileName);
}

// Saves one named class level instead of the next in turn, by setting m_forcedIdx around the call.
// SaveLanguage() catches std::exception itself, so a failed write does not leave the forced index
// behind.
void TmunLanguage::saveLevel(const QMetaObject &level)
{
    buildHierarchy();
    const int idx = int(slClassHierarchy.indexOf(QString::fromLatin1(level.className())));
    if (idx < 0) return;
    m_forcedIdx = idx;
    SaveLanguage();
    m_forcedIdx = -1;
}

void TmunLanguage::SaveLanguage()
{
    auto *d = LanguageDispatcher();
    if (!d || !d->CreateBaseFile() || d->BaseFile.isEmpty()) return;
    try {
        SaveLanguage(d->BaseFile, isForm(m_owner) ? 1 : 0);
    } catch (const std::exception &e) {
        // The window is built all the same; the base file misses this level.
        qWarning("base language file: %s", e.what());
    }
}

void TmunLanguage::SaveLanguage(const QString &fileName, int mode)
{
    TLangIniFile ini;
    openBaseFile(ini, fileName);
    SaveLanguage(ini, mode);
    saveBaseFile(ini, fileName);
}

// Mode 0 saves an owner that is not a window, mode 1 a window, and mode 2 only the grids when the
// window is shown. Modes 0 and 1 move one class level on with each call after the first; mode 2
// stays at the level reached.
void TmunLanguage::SaveLanguage(TLangIniFile &ini, int mode)
{
    if (!m_saveStarted) {
        buildHierarchy();
        iCurrClassIdx = 0;
        m_saveStarted = true;
    } else if (mode < 2) {
        ++iCurrClassIdx;
    }
    if (m_forcedIdx >= 0 && mode < 2) iCurrClassIdx = m_forcedIdx;
    if (!m_owner || iCurrClassIdx < 0 || iCurrClassIdx >= slClassHierarchy.size())
        return; // more levels reported than the class has
    const QString className = slClassHierarchy.at(iCurrClassIdx);

    if (mode < 2) SaveObject(ini, m_owner, QString(), className);

    bool gridSkipped = false;
    for (QObject *c : ownedComponents(m_owner)) {
        const QString name = c->objectName();
        // Qt's own inner widgets are named "qt_...".
        if (name.isEmpty() || name.startsWith(QLatin1Char('_')) || name.startsWith(QLatin1String("qt_")))
            continue;
        // Such a grid is left for the mode 2 run from OnOwnerFormShow.
        if (mode == 1 && isGrid(c) && LangViewHasNoData(c)) {
            gridSkipped = true;
            continue;
        }
        if (mode == 2 && !isGrid(c)) continue;
        if (mode < 2) {
            if (TmunLanguage *frame = Of(c)) {
                frame->buildHierarchy();
                if (!frame->m_saveStarted) {
                    frame->m_saveStarted = true;
                    frame->iCurrClassIdx = 0;
                }
                // The frame's place in its owner is added as one more level below its own class.
                // If the frame's list held only TFrame, it becomes TFrame, TForm.frame1, and the
                // call below moves the index from 0 to 1. The texts are then written under
                // TForm.frame1, except those that equal TFrame's.
                frame->slClassHierarchy.append(className + QLatin1Char('.') + name);
                frame->SaveLanguage(ini, mode);
                continue;
            }
        }
        SaveObject(ini, c, name, className);
    }

    // Waits only at the last class level, so the grids are saved once, after all the levels have
    // been handled.
    if (gridSkipped && iCurrClassIdx == slClassHierarchy.size() - 1 && isForm(m_owner))
        m_waitingForShow = true;
}

void TmunLanguage::OnOwnerFormShow()
{
    auto *d = LanguageDispatcher();
    if (!d || !d->CreateBaseFile() || d->BaseFile.isEmpty()) return;
    try {
        SaveLanguage(d->BaseFile, 2);
    } catch (const std::exception &e) {
        qWarning("base language file: %s", e.what());
    }
}

void TmunLanguage::SaveObject(
    TLangIniFile &ini, QObject *object, const QString &componentPath, const QString &className)
{
    if (!object) return;
    for (const char *prop : kTextProperties) {
        const QString value = textProperty(object, prop);
        // A caption that repeats the object's name is no designed text.
        if (value.isEmpty() || value == object->objectName()) continue;
        writeEntry(ini, className, componentPath, QString::fromLatin1(prop), value);
    }

    // Items go into a single entry, each followed by a line break, which writeEntry encodes to
    // keep the entry on one line.
    if (auto *cb = qobject_cast<QComboBox *>(object)) {
        QStringList items;
        for (int i = 0; i < cb->count(); ++i)
            items.append(cb->itemText(i));
        writeEntry(ini, className, componentPath, QStringLiteral("items"), listText(items));
    } else if (auto *lw = qobject_cast<QListWidget *>(object)) {
        QStringList items;
        for (int i = 0; i < lw->count(); ++i)
            items.append(lw->item(i)->text());
        writeEntry(ini, className, componentPath, QStringLiteral("items"), listText(items));
    }

    if (isGrid(object)) saveColumns(ini, object, componentPath, className);
}

void TmunLanguage::saveColumns(
    TLangIniFile &ini, QObject *view, const QString &path, const QString &className)
{
    const int count = LangColumnCount(view);
    for (int c = 0; c < count; ++c) {
        // Titles that come from the dataset's fields are the data module's
        // texts, written under its own class.
        if (!LangColumnTitleIsOwn(view, c)) continue;
        // The field name keeps the key valid when columns are reordered; a column without one
        // falls back to its position counted from 0, as in "grid1.Columns[2].Title.Caption".
        QString index = LangColumnFieldName(view, c);
        if (index.isEmpty()) index = QString::number(c);
        const QString itemPath = (path.isEmpty() ? QString() : path + QLatin1Char('.'))
            + QStringLiteral("Columns[") + index + QLatin1Char(']');
        writeEntry(ini, className, itemPath, QStringLiteral("Title.Caption"), LangColumnTitle(view, c));
    }
}

void TmunLanguage::writeEntry(TLangIniFile &ini, const QString &className, const QString &path,
    const QString &property, const QString &value)
{
    if (!LangValueIsWritten(value)) return;
    const QString text = LangEncodeBreaks(value);
    const QString suffix
        = (path.isEmpty() ? QString() : QLatin1Char('.') + path) + QLatin1Char('.') + property;
    // Looks from the nearest ancestor upwards and stops at the first that has the key. An equal
    // text there is inherited and not repeated; a different one means this class needs its own
    // entry, even if a more distant ancestor has the same text.
    for (int level = iCurrClassIdx - 1; level >= 0 && level < slClassHierarchy.size(); --level) {
        const QString ancestorKey = slClassHierarchy.at(level) + suffix;
        if (ini.valueExists(kTranslations, ancestorKey)) {
            // The file keeps entries trimmed.
            if (ini.readString(kTranslations, ancestorKey).trimmed() == text.trimmed()) return;
            break;
        }
    }
    ini.writeString(kTranslations, className + suffix, text);
}
