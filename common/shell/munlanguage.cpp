/*
 * Translates the texts of windows and their components from a language file in ini form.
 * TLangIniFile decodes and parses the file, and the one dispatcher copies three of its sections
 * into lookup tables when a text is first asked for. A TmunLanguage sits as a child of the window
 * or frame it translates; it picks the table entries of its owner's class chain, base class first,
 * splits their dotted keys and writes the values into the named properties. Messages go another
 * way: they are looked up by their source text through LangStr. UpdateClients runs the translation
 * again for the registered clients.
 */
#include "common/shell/munlanguage.h"

#include "common/shell/langwriter.h"
#include "platform/db/datasetmodel.h"
#include "platform/rtl/codepage.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QIODevice>
#include <QListWidget>
#include <QMetaObject>
#include <QMetaProperty>
#include <QSaveFile>
#include <QSet>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace
{

const QString kTranslationsSection = QStringLiteral("Translations");
const QString kMessagesSection = QStringLiteral("Messages");
const QString kLanguage = QStringLiteral("Language");

// Names are folded both when they are stored and when they are looked up, which makes the lookups
// ignore case; a key that skips this step on either side is not found.
QString foldKey(const QString &name)
{
    return name.toCaseFolded();
}

} // namespace

// --- line breaks -------------------------------------------------------------

QString LangEncodeBreaks(const QString &text)
{
    QString result = text;
    // The pair goes first. "a\r\nb" becomes "a~~b"; with the single "\n" replaced first, the "\r"
    // would stay in the text and the key would no longer match.
    result.replace(QLatin1String("\r\n"), QLatin1String("~~"));
    result.replace(QLatin1Char('\n'), QLatin1String("~~"));
    return result;
}

QString LangDecodeBreaks(const QString &text)
{
    // A break comes back as "\n" whichever form it had before encoding, so the round trip keeps
    // the lines but not the "\r".
    QString result = text;
    result.replace(QLatin1String("~~"), QLatin1String("\n"));
    return result;
}

// --- TLangTable --------------------------------------------------------------

void TLangTable::clear()
{
    m_entries.clear();
    m_index.clear();
    m_byClass.clear();
    m_byClassBuilt = false;
}

void TLangTable::append(const QString &name, const QString &value)
{
    m_entries.append(LangEntry { name, value, true });
    const QString key = foldKey(name);
    // Of entries with the same name, value() finds the first. All of them stay in m_entries, so a
    // caller that walks entriesOfClass meets the later ones too, in file order.
    if (!m_index.contains(key)) m_index.insert(key, int(m_entries.size()) - 1);
    m_byClassBuilt = false;
}

int TLangTable::indexOfName(const QString &name) const
{
    return m_index.value(foldKey(name), -1);
}

QString TLangTable::value(const QString &name) const
{
    const int i = indexOfName(name);
    return i < 0 ? QString() : m_entries.at(i).value;
}

QList<int> TLangTable::entriesOfClass(const QString &className) const
{
    // The index by class is built on the first request and dropped by append and clear. The class
    // is what stands before the first dot: "A.b.text" is filed under "A", while "text" and ".text"
    // are filed nowhere. Unlike value(), this lookup minds the case of the class name.
    if (!m_byClassBuilt) {
        m_byClass.clear();
        for (int i = 0; i < m_entries.size(); ++i) {
            const QString &name = m_entries.at(i).name;
            const int dot = name.indexOf(QLatin1Char('.'));
            if (dot > 0) m_byClass[name.left(dot)].append(i);
        }
        m_byClassBuilt = true;
    }
    return m_byClass.value(className);
}

// --- TLangIniFile --------------------------------------------------------------

QString TLangIniFile::decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE")) {
        const QByteArray body = bytes.mid(2);
        // Two bytes make one UTF-16 unit, low byte first here and high byte first in the branch
        // below: 41 00 gives 0x0041. An odd last byte is dropped by the division.
        QString text(int(body.size() / 2), Qt::Uninitialized);
        for (int i = 0; i < text.size(); ++i)
            text[i] = QChar(char16_t(uchar(body[2 * i]) | (uchar(body[2 * i + 1]) << 8)));
        return text;
    }
    if (bytes.startsWith("\xFE\xFF")) {
        const QByteArray body = bytes.mid(2);
        QString text(int(body.size() / 2), Qt::Uninitialized);
        for (int i = 0; i < text.size(); ++i)
            text[i] = QChar(char16_t((uchar(body[2 * i]) << 8) | uchar(body[2 * i + 1])));
        return text;
    }
    // Editors here save UTF-8 without a mark; text in the ANSI code page is
    // practically never well-formed UTF-8 once it holds a letter above 127.
    bool high = false;
    for (const char c : bytes)
        if (uchar(c) >= 0x80) {
            high = true;
            break;
        }
    if (high && rtl::isWellFormedUtf8(bytes)) return QString::fromUtf8(bytes);
    return rtl::ansiDecode(bytes);
}

void TLangIniFile::setText(const QString &text)
{
    m_sections.clear();
    Section *current = nullptr;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    // pos may equal n, so that a last line without a break is still read. A text that ends with a
    // break gives one more empty line, which is skipped; pos then becomes n + 1 and the loop ends.
    while (pos <= n) {
        qsizetype end = pos;
        while (end < n && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        const QString line = text.mid(pos, end - pos).trimmed();
        // Steps over the "\r" of a "\r\n" pair so that the pair ends one line, not two.
        if (end < n && text[end] == QLatin1Char('\r') && end + 1 < n && text[end + 1] == QLatin1Char('\n'))
            ++end;
        pos = end + 1;

        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A section that appears twice is one section: its later entries
            // are not lost to the first occurrence.
            current = findSection(name);
            if (!current) {
                m_sections.append(Section { name, {} });
                // An append may move the sections in memory, so the pointer is taken anew after
                // it.
                current = &m_sections.last();
            }
            continue;
        }
        if (!current) continue; // text before the first section belongs to no section
        // Only the first "=" divides the line: "a=b=c" has the name "a" and the value "b=c". A
        // line without one is kept as a bare name, which the lookups pass over but toBytes writes
        // back.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            current->entries.append(LangEntry { line, QString(), false });
        else
            current->entries.append(LangEntry { line.left(eq).trimmed(), line.mid(eq + 1).trimmed(), true });
    }
}

bool TLangIniFile::loadFromFile(const QString &path)
{
    // Cleared before the file is opened, so after a failed load the object is empty and does not
    // hold the previous file's entries.
    m_sections.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    setBytes(file.readAll());
    return true;
}

QByteArray TLangIniFile::toBytes() const
{
    QString text;
    for (const Section &s : m_sections) {
        text += QLatin1Char('[') + s.name + QLatin1String("]\r\n");
        for (const LangEntry &e : s.entries) {
            text += e.name;
            if (e.hasValue) text += QLatin1Char('=') + e.value;
            text += QLatin1String("\r\n");
        }
        text += QLatin1String("\r\n");
    }
    // The mark at the front makes decode read the bytes back as UTF-8 without guessing.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool TLangIniFile::saveToFile(const QString &path) const
{
    // QSaveFile writes to a temporary file and puts it in place of the old one on commit, so a
    // save that fails halfway leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = toBytes();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

TLangIniFile::Section *TLangIniFile::findSection(const QString &name)
{
    for (Section &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

const TLangIniFile::Section *TLangIniFile::findSection(const QString &name) const
{
    return const_cast<TLangIniFile *>(this)->findSection(name);
}

QStringList TLangIniFile::sectionNames() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names.append(s.name);
    return names;
}

bool TLangIniFile::hasSection(const QString &section) const
{
    return findSection(section) != nullptr;
}

QList<LangEntry> TLangIniFile::sectionEntries(const QString &section) const
{
    const Section *s = findSection(section);
    return s ? s->entries : QList<LangEntry>();
}

bool TLangIniFile::valueExists(const QString &section, const QString &name) const
{
    const Section *s = findSection(section);
    if (!s) return false;
    for (const LangEntry &e : s->entries)
        if (e.hasValue && e.name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString TLangIniFile::readString(const QString &section, const QString &name, const QString &def) const
{
    const Section *s = findSection(section);
    if (s)
        for (const LangEntry &e : s->entries)
            if (e.hasValue && e.name.compare(name, Qt::CaseInsensitive) == 0) return e.value;
    return def;
}

// Changes the first entry of that name, found without regard to case, and keeps the name's
// spelling in the file. A missing entry or section is added at the end.
void TLangIniFile::writeString(const QString &section, const QString &name, const QString &value)
{
    Section *s = findSection(section);
    if (!s) {
        m_sections.append(Section { section, {} });
        s = &m_sections.last();
    }
    for (LangEntry &e : s->entries)
        if (e.hasValue && e.name.compare(name, Qt::CaseInsensitive) == 0) {
            e.value = value;
            return;
        }
    s->entries.append(LangEntry { name, value, true });
}

// --- TmunLanguageDispatcher ----------------------------------------------------------

namespace
{
// Tells whether the static dispatcher still exists. A plain bool has no destructor, so it can
// still be read while the program's static objects are being destroyed.
bool g_dispatcherAlive = false;
}

TmunLanguageDispatcher::TmunLanguageDispatcher()
{
    g_dispatcherAlive = true;
}

TmunLanguageDispatcher::~TmunLanguageDispatcher()
{
    g_dispatcherAlive = false;
}

// Null once the dispatcher has been destroyed at program exit. Components that die later still
// call this from their destructors, so callers have to check the result.
TmunLanguageDispatcher *LanguageDispatcher()
{
    static TmunLanguageDispatcher dispatcher;
    return g_dispatcherAlive ? &dispatcher : nullptr;
}

void TmunLanguageDispatcher::SetCreateBaseFile(bool value)
{
    FCreateBaseFile = value;
}

// Only notes the path and empties the tables; the file is read at the first lookup. Setting the
// same path again does nothing, so it does not reread a file that has changed. Windows already
// open keep their texts until UpdateClients is called.
void TmunLanguageDispatcher::SetLanguageFile(const QString &path)
{
    if (path == FLanguageFile) return;
    FLanguageFile = path;
    FCanLoadTranslations = !path.isEmpty() && QFile::exists(path);
    FLanguageParams.clear();
    FTranslations.clear();
    FStrTranslations.clear();
    FTranslationsLoaded = false;
    FStrTranslationsLoaded = false;
}

void TmunLanguageDispatcher::loadFromIni(const TLangIniFile &ini)
{
    FTranslations.clear();
    FStrTranslations.clear();
    FLanguageParams.clear();
    // A line without "=" or with an empty name is no entry: it could only
    // ever translate the empty text.
    const auto copy = [&ini](const QString &section, TLangTable &table) {
        for (const LangEntry &e : ini.sectionEntries(section))
            if (e.hasValue && !e.name.isEmpty()) table.append(e.name, e.value);
    };
    copy(kTranslationsSection, FTranslations);
    copy(kMessagesSection, FStrTranslations);
    copy(kLanguage, FLanguageParams);
    FTranslationsLoaded = true;
    FStrTranslationsLoaded = true;
}

void TmunLanguageDispatcher::LoadTranslations()
{
    if (!FCanLoadTranslations || (FTranslationsLoaded && FStrTranslationsLoaded)) return;
    TLangIniFile ini;
    if (!ini.loadFromFile(FLanguageFile)) {
        // Gone or unreadable since it was chosen: run untranslated, and do
        // not try the file again on every lookup.
        FCanLoadTranslations = false;
        return;
    }
    loadFromIni(ini);
}

// The file path is dropped first, so that no later lookup loads a file over the stream's entries.
// loadFromIni then marks the tables as loaded, and that mark alone lets LoadLangStr use them
// without a file.
void TmunLanguageDispatcher::LoadFromStream(QIODevice &stream)
{
    SetLanguageFile(QString());
    TLangIniFile ini;
    ini.setBytes(stream.readAll());
    loadFromIni(ini);
}

const TLangTable &TmunLanguageDispatcher::GetTranslations()
{
    if (!FTranslationsLoaded) LoadTranslations();
    return FTranslations;
}

const TLangTable &TmunLanguageDispatcher::GetStrTranslations()
{
    if (!FStrTranslationsLoaded) LoadTranslations();
    return FStrTranslations;
}

const TLangTable &TmunLanguageDispatcher::GetLanguageParams()
{
    // The parameters have no flag of their own; they are filled in the same load as the two
    // tables, so both flags stand for them.
    if (!FTranslationsLoaded || !FStrTranslationsLoaded) LoadTranslations();
    return FLanguageParams;
}

QString TmunLanguageDispatcher::GetLanguageParam(const QString &name)
{
    return GetLanguageParams().value(name);
}

// The source text itself is the key, in its encoded form: "Save\r\nnow" is looked up as
// "Save~~now". An entry with an empty value counts as not translated, and the caller gets its own
// text back unchanged.
QString TmunLanguageDispatcher::LoadLangStr(const QString &text)
{
    if (!FCanLoadTranslations && !FStrTranslationsLoaded) return text;
    const QString value = GetStrTranslations().value(LangEncodeBreaks(text));
    if (value.isEmpty()) return text;
    return LangDecodeBreaks(value);
}

QString TmunLanguageDispatcher::LangStr(const QString &text)
{
    const QString result = LoadLangStr(text);
    // While the base file is being created, the texts the program asks for are handed on together
    // with their results, so only messages that are really requested get there this way.
    if (FCreateBaseFile && !BaseFile.isEmpty()) SaveLangStr(BaseFile, text, result);
    return result;
}

void TmunLanguageDispatcher::AddClient(QObject *component)
{
    auto *client = qobject_cast<TmunLanguage *>(component);
    if (!client) return;
    for (const auto &c : FClientsList)
        if (c == client) return;
    FClientsList.append(client);
}

void TmunLanguageDispatcher::RemoveClient(QObject *component)
{
    // Entries whose component has already gone are swept out in the same pass.
    FClientsList.removeIf(
        [component](const QPointer<TmunLanguage> &c) { return c.isNull() || c == component; });
}

QList<TmunLanguage *> TmunLanguageDispatcher::clients() const
{
    QList<TmunLanguage *> list;
    for (const auto &c : FClientsList)
        if (c) list.append(c);
    return list;
}

void TmunLanguageDispatcher::UpdateClients()
{
    // Works on a copy, since a handler may create or destroy clients and so change FClientsList.
    // The flags are cleared for all clients before the first update: a window translates its
    // frames itself and marks them done, so a frame that comes later in the list is not loaded
    // twice. Clearing them one by one in the second loop would undo that mark.
    const QList<QPointer<TmunLanguage>> list = FClientsList;
    for (const auto &c : list)
        if (c) c->setUpdateDone(false);
    // A handler may close windows while others are translated.
    for (const auto &c : list)
        if (c) c->Update();
}

// --- class chain ---------------------------------------------------------------

namespace
{

// Pairs of a class and the folded name of a component that class declares, filled by the
// TmunLanguage constructor. Being a static inside a function, the set exists as soon as anything
// asks for it.
QSet<QPair<const QMetaObject *, QString>> &declaredFields()
{
    static QSet<QPair<const QMetaObject *, QString>> fields;
    return fields;
}

} // namespace

bool ClassHasField(const QMetaObject *cls, const QString &name)
{
    return cls && declaredFields().contains({ cls, foldKey(name) });
}

// Walks from the given class up to the one that declares the component and puts each name in
// front, so the list runs from base to derived. If C derives from B and B from A, and B declares
// the component, the list is B, C. When no class declares it, the walk goes on to the root class.
void GetFieldClassName(const QMetaObject *cls, const QString &componentName, QStringList &list)
{
    for (const QMetaObject *mo = cls; mo; mo = mo->superClass()) {
        list.prepend(QString::fromLatin1(mo->className()));
        if (ClassHasField(mo, componentName)) break;
    }
}

// --- TmunLanguage: components ----------------------------------------------------

TmunLanguage::TmunLanguage(QObject *owner, const QMetaObject *declaringClass)
    : QObject(owner)
    , m_owner(owner)
    , m_declaringClass(declaringClass)
{
    setObjectName(QString::fromLatin1(DefaultName));
    // Must happen before the class chain is built, because the chain stops at the class noted
    // here. Without a declaring class it runs up to the root.
    if (declaringClass) declaredFields().insert({ declaringClass, foldKey(objectName()) });
    if (auto *d = LanguageDispatcher()) d->AddClient(this);
    if (owner && owner->isWidgetType()) owner->installEventFilter(this);
}

TmunLanguage::~TmunLanguage()
{
    if (auto *d = LanguageDispatcher()) d->RemoveClient(this);
}

// Looks at direct children only. A result also marks an object as a frame with a translation of
// its own, which collectComponents relies on.
TmunLanguage *TmunLanguage::Of(const QObject *owner)
{
    if (!owner) return nullptr;
    for (QObject *child : owner->children())
        if (auto *c = qobject_cast<TmunLanguage *>(child)) return c;
    return nullptr;
}

namespace
{

// Lists parents before their children, in the order of creation. A frame with its own TmunLanguage
// is listed itself but not entered, so its inner components are left to the frame's own pass.
void collectComponents(const QObject *parent, QList<QObject *> &out)
{
    for (QObject *child : parent->children()) {
        if (qobject_cast<TmunLanguage *>(child)) continue;
        out.append(child);
        // A frame's own components belong to the frame.
        if (!TmunLanguage::Of(child)) collectComponents(child, out);
    }
}

} // namespace

QList<QObject *> TmunLanguage::ownedComponents(const QObject *owner)
{
    QList<QObject *> list;
    if (owner) collectComponents(owner, list);
    return list;
}

QObject *TmunLanguage::findOwnedComponent(const QObject *owner, const QString &name)
{
    if (name.isEmpty()) return nullptr;
    for (QObject *c : ownedComponents(owner))
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

const QStringList &TmunLanguage::classHierarchy()
{
    buildHierarchy();
    return slClassHierarchy;
}

void TmunLanguage::buildHierarchy()
{
    // While the owner is being built its class is the level built so far;
    // the chain grows with each level.
    const QMetaObject *cls = m_owner ? m_owner->metaObject() : nullptr;
    if (m_hierarchyBuilt && cls == m_hierarchyFor) return;
    slClassHierarchy.clear();
    if (cls) GetFieldClassName(cls, objectName(), slClassHierarchy);
    m_hierarchyFor = cls;
    m_hierarchyBuilt = true;
}

QString TmunLanguage::LangStr(const QString &text) const
{
    auto *d = LanguageDispatcher();
    return d ? d->LangStr(text) : text;
}

// --- stand-ins for list and collection properties ----------------------------------

QTabWidget *LangTabWidgetOfPage(QObject *page)
{
    auto *w = qobject_cast<QWidget *>(page);
    if (!w) return nullptr;
    auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(w) >= 0 ? tabs : nullptr;
}

namespace
{

const QAbstractItemModel *viewModel(const QObject *view)
{
    auto *v = qobject_cast<const QAbstractItemView *>(view);
    return v ? v->model() : nullptr;
}

// The dataset model behind proxies; proxies are taken to keep the columns.
const db::DataSetModel *dataSetModelOf(const QAbstractItemModel *model)
{
    while (model) {
        if (auto *dm = qobject_cast<const db::DataSetModel *>(model)) return dm;
        auto *proxy = qobject_cast<const QAbstractProxyModel *>(model);
        model = proxy ? proxy->sourceModel() : nullptr;
    }
    return nullptr;
}

} // namespace

bool LangIsColumnsProperty(const QObject *target, const QString &name)
{
    return qobject_cast<const QAbstractItemView *>(target)
        && name.compare(QLatin1String("Columns"), Qt::CaseInsensitive) == 0;
}

int LangColumnCount(const QObject *view)
{
    const QAbstractItemModel *m = viewModel(view);
    return m ? m->columnCount() : 0;
}

// A dataset model, even behind proxies, names the column by its field; other models must supply
// the name in the header data under FieldNameRole. A column without a field gives an empty name.
QString LangColumnFieldName(const QObject *view, int column)
{
    const QAbstractItemModel *m = viewModel(view);
    if (!m) return QString();
    if (const db::DataSetModel *dm = dataSetModelOf(m)) {
        const db::Field *f = column < dm->columnCount() ? dm->fieldOfColumn(column) : nullptr;
        return f ? f->FieldName() : QString();
    }
    return m->headerData(column, Qt::Horizontal, TmunLanguage::FieldNameRole).toString();
}

// A number is a position and is never tried as a field name: with five columns "2" gives 2 and "7"
// gives -1. Other texts must equal a field name exactly, case included, and the first such column
// wins.
int LangFindColumn(const QObject *view, const QString &index)
{
    const int count = LangColumnCount(view);
    bool isNumber = false;
    const int i = index.trimmed().toInt(&isNumber);
    if (isNumber) return i >= 0 && i < count ? i : -1;
    if (index.isEmpty()) return -1;
    for (int c = 0; c < count; ++c)
        if (LangColumnFieldName(view, c) == index) return c;
    return -1;
}

QString LangColumnTitle(const QObject *view, int column)
{
    const QAbstractItemModel *m = viewModel(view);
    return m ? m->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

// For a dataset column the title counts as its own only when it differs from the field's display
// name. Columns without a field, and models that show no dataset, have no such name to fall back
// on, so the answer is true.
bool LangColumnTitleIsOwn(const QObject *view, int column)
{
    const db::DataSetModel *dm = dataSetModelOf(viewModel(view));
    if (!dm) return true;
    const db::Field *f = column < dm->columnCount() ? dm->fieldOfColumn(column) : nullptr;
    return !f || LangColumnTitle(view, column) != f->DisplayName();
}

// Title.Caption is the one column text that can be set; other names are refused with false. The
// text goes in through the model, so a model that does not take header data also gives false.
bool LangSetColumnText(
    QObject *view, int column, const QString &property, const QString &sub, const QString &text)
{
    auto *v = qobject_cast<QAbstractItemView *>(view);
    if (!v || !v->model()) return false;
    if (property.compare(QLatin1String("Title"), Qt::CaseInsensitive) != 0
        || sub.compare(QLatin1String("Caption"), Qt::CaseInsensitive) != 0)
        return false;
    return v->model()->setHeaderData(column, Qt::Horizontal, text, Qt::DisplayRole);
}

// True for a view without a model or with a dataset model that has no dataset yet. A model of
// another kind counts as having data, even with no rows.
bool LangViewHasNoData(const QObject *view)
{
    const QAbstractItemModel *m = viewModel(view);
    if (!m) return true;
    const db::DataSetModel *dm = dataSetModelOf(m);
    return dm && !dm->dataSet();
}

// --- TmunLanguage: loading and translating --------------------------------------------

void TmunLanguage::OwnerLevelLoaded(QObject *owner, const QMetaObject &level)
{
    TmunLanguage *c = Of(owner);
    if (!c) return;
    auto *d = LanguageDispatcher();
    if (d && d->CreateBaseFile() && !d->BaseFile.isEmpty()) c->saveLevel(level);
    // No level knows whether a derived class follows, so each one leaves the
    // owner translated as if it were the last: every pass applies the whole
    // chain, base class first, to what has been built so far.
    c->Loaded();
}

void TmunLanguage::Loaded()
{
    m_loaded = true;
    // Cleared on each call, so that a derived level is translated even though the pass for its
    // base class has already marked the work as done.
    bUpdateDone = false;
    auto *d = LanguageDispatcher();
    // While the base file is being created the owner is left untranslated here, and its components
    // keep the source texts.
    if (d && !d->CreateBaseFile()) Update();
}

// The handler runs on every call and before the texts are loaded, so it must not count on
// translated components. bUpdateDone holds back only the loading.
void TmunLanguage::Update()
{
    if (!LanguageDispatcher()) return;
    if (OnLanguageChange) OnLanguageChange(this);
    if (!bUpdateDone) LoadLanguage();
}

bool TmunLanguage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner) {
        // An owner whose classes never reported their levels is translated
        // at the latest when it is first shown.
        if (event->type() == QEvent::Show && !m_loaded) Loaded();
        // Sent after the window's own show handling, which may have given
        // the grids their data.
        if (event->type() == QEvent::ShowToParent && m_waitingForShow) {
            // Cleared before the call, so that a show event arising within it does not start it
            // again.
            m_waitingForShow = false;
            OnOwnerFormShow();
        }
    }
    return QObject::eventFilter(watched, event);
}

namespace
{

struct LangKey {
    QString cls;
    QString component;
    QString middle;
    QString index;
    bool hasIndex = false;
    QString property;
    QString sub;
};

// Takes "TfmA.grid.Columns[NIMI].Title.Caption" apart into class TfmA, component grid, middle
// Columns with index NIMI, property Title and sub Caption. "TfmA.btOk.text" has no middle, and
// "TfmA.text" no component either, which means the owner itself. The dots are split before the
// brackets are read, so an index cannot hold a dot. False means that the class or the property is
// missing.
bool splitKey(const QString &key, LangKey &k)
{
    const qsizetype p = key.indexOf(QLatin1Char('.'));
    if (p <= 0) return false;
    k.cls = key.left(p);
    const QString rest = key.mid(p + 1);
    QString propPart;
    const qsizetype q = rest.indexOf(QLatin1Char('.'));
    if (q < 0) {
        propPart = rest;
    } else {
        k.component = rest.left(q);
        propPart = rest.mid(q + 1);
    }
    const qsizetype r = propPart.indexOf(QLatin1Char('.'));
    if (r >= 0) {
        k.middle = propPart.left(r);
        k.property = propPart.mid(r + 1);
    } else {
        k.property = propPart;
    }
    const qsizetype lb = k.middle.indexOf(QLatin1Char('['));
    const qsizetype rb = k.middle.indexOf(QLatin1Char(']'), lb + 1);
    if (lb >= 0 && rb > lb) {
        k.index = k.middle.mid(lb + 1, rb - lb - 1);
        k.hasIndex = true;
        k.middle = k.middle.left(lb);
    }
    const qsizetype s = k.property.indexOf(QLatin1Char('.'));
    if (s >= 0) {
        k.sub = k.property.mid(s + 1);
        k.property = k.property.left(s);
    }
    return !k.property.isEmpty();
}

// Scans by hand because Qt's own property lookup minds case, while the keys may be spelled in any.
QMetaProperty findProperty(const QObject *obj, const QString &name)
{
    const QMetaObject *mo = obj->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty mp = mo->property(i);
        if (QLatin1String(mp.name()).compare(name, Qt::CaseInsensitive) == 0) return mp;
    }
    return QMetaProperty();
}

// "a\r\nb\r\n" gives a and b. An empty text gives no lines at all, so it empties the list it is
// applied to; an empty line in the middle remains an item.
QStringList splitLines(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    // A list's text ends with a line break; it starts no further item.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void setComboItems(QComboBox *cb, const QStringList &lines)
{
    // With the signals blocked, the program does not take the rewriting for a choice made by the
    // user. The choice is kept by position: with five items, the last chosen and three lines,
    // items 4 and 3 are removed and the old index 4 becomes -1.
    const QSignalBlocker block(cb);
    const int old = cb->currentIndex();
    const int common = std::min<int>(cb->count(), int(lines.size()));
    // Items keep their data where the count stays; the list is replaced
    // beyond that.
    for (int i = 0; i < common; ++i)
        cb->setItemText(i, lines.at(i));
    while (cb->count() > lines.size())
        cb->removeItem(cb->count() - 1);
    for (int i = common; i < lines.size(); ++i)
        cb->addItem(lines.at(i));
    if (old >= 0) cb->setCurrentIndex(old < cb->count() ? old : -1);
}

void setListItems(QListWidget *lw, const QStringList &lines)
{
    const QSignalBlocker block(lw);
    const int old = lw->currentRow();
    const int common = std::min<int>(lw->count(), int(lines.size()));
    for (int i = 0; i < common; ++i)
        lw->item(i)->setText(lines.at(i));
    // takeItem hands the item over to the caller, so it has to be deleted here.
    while (lw->count() > lines.size())
        delete lw->takeItem(lw->count() - 1);
    for (int i = common; i < lines.size(); ++i)
        lw->addItem(lines.at(i));
    if (old >= 0) lw->setCurrentRow(old < lw->count() ? old : -1);
}

// Tries the texts that are not plain properties first, then the target's Qt property of that name.
// Only string and string list properties are written; for other types, read-only properties and
// unknown names it returns false and changes nothing.
bool applyProperty(QObject *target, const QString &property, const QString &sub, const QString &text)
{
    if (property.compare(QLatin1String("items"), Qt::CaseInsensitive) == 0) {
        if (auto *cb = qobject_cast<QComboBox *>(target)) {
            setComboItems(cb, splitLines(text));
            return true;
        }
        if (auto *lw = qobject_cast<QListWidget *>(target)) {
            setListItems(lw, splitLines(text));
            return true;
        }
    }
    if (property.compare(QLatin1String("tabText"), Qt::CaseInsensitive) == 0
        || property.compare(QLatin1String("tabToolTip"), Qt::CaseInsensitive) == 0) {
        if (QTabWidget *tabs = LangTabWidgetOfPage(target)) {
            // A tab's text belongs to the tab widget, so the key names the page and the tab is
            // found through it.
            const int i = tabs->indexOf(static_cast<QWidget *>(target));
            if (property.compare(QLatin1String("tabText"), Qt::CaseInsensitive) == 0)
                tabs->setTabText(i, text);
            else
                tabs->setTabToolTip(i, text);
            return true;
        }
    }

    const QMetaProperty mp = findProperty(target, property);
    if (!mp.isValid()) return false;
    if (mp.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
        if (sub.isEmpty()) return false;
        QObject *inner = mp.read(target).value<QObject *>();
        if (!inner) return false;
        // Goes one object deep: the inner call gets no sub, so an object property met there is
        // refused.
        return applyProperty(inner, sub, QString(), text);
    }
    if (!mp.isWritable()) return false;
    const int type = mp.metaType().id();
    if (type == QMetaType::QString) return mp.write(target, text);
    if (type == QMetaType::QStringList) {
        const QMetaProperty current = findProperty(target, QStringLiteral("currentIndex"));
        // Writing a new list may reset the selection, so the index is read before the write and
        // put back after it.
        const int old = current.isValid() ? current.read(target).toInt() : -1;
        const bool ok = mp.write(target, splitLines(text));
        if (ok && old >= 0 && current.isWritable()) current.write(target, old);
        return ok;
    }
    return false;
}

// The owner's components by name, the first of a name winning as a lookup
// in creation order would.
using ComponentMap = QHash<QString, QObject *>;

ComponentMap componentMap(const QObject *owner)
{
    ComponentMap map;
    for (QObject *c : TmunLanguage::ownedComponents(owner)) {
        const QString key = foldKey(c->objectName());
        if (!key.isEmpty() && !map.contains(key)) map.insert(key, c);
    }
    return map;
}

// An entry whose component, column or property does not exist is passed over silently, so one
// language file can hold keys for things that a given window lacks.
void applyEntry(QObject *owner, const ComponentMap &components, const QString &key, const QString &text)
{
    LangKey k;
    if (!splitKey(key, k)) return;
    QObject *target = k.component.isEmpty() ? owner : components.value(foldKey(k.component));
    if (!target) return;
    if (!k.middle.isEmpty()) {
        if (LangIsColumnsProperty(target, k.middle)) {
            if (!k.hasIndex) return;
            const int column = LangFindColumn(target, k.index);
            if (column < 0) return;
            LangSetColumnText(target, column, k.property, k.sub, text);
            return;
        }
        const QMetaProperty mp = findProperty(target, k.middle);
        if (mp.isValid() && mp.metaType().flags().testFlag(QMetaType::PointerToQObject))
            return; // only collections are reached through a middle part
        // The middle part names a component inside the target: "TfmA.frame.btOk.text" reaches btOk
        // in frame. This is how a window's entries get at the components of a frame, which are not
        // in its own map.
        target = TmunLanguage::findOwnedComponent(target, k.middle);
        if (!target) return;
    }
    applyProperty(target, k.property, k.sub, text);
}

} // namespace

void TmunLanguage::LoadLanguage()
{
    auto *d = LanguageDispatcher();
    if (!d || !m_owner) return;
    const TLangTable &table = d->GetTranslations();
    // Leaves bUpdateDone unset, so the next Update tries again once there are translations.
    if (table.isEmpty()) return;
    // Frames are translated before the window, so the window's own entries for a frame's
    // components are applied later and win. Nested frames are reached through the frame's own
    // call.
    for (QObject *c : ownedComponents(m_owner))
        if (TmunLanguage *frameLanguage = Of(c)) frameLanguage->LoadLanguage();
    buildHierarchy();
    const ComponentMap components = componentMap(m_owner);
    // Entries of a derived class are applied after those of its base and overwrite them: with the
    // chain A, B the value of "B.btOk.text" replaces that of "A.btOk.text". Reversing the order
    // would let the base class win.
    for (const QString &cls : std::as_const(slClassHierarchy)) {
        for (int i : table.entriesOfClass(cls)) {
            const LangEntry &e = table.at(i);
            applyEntry(m_owner, components, e.name, LangDecodeBreaks(e.value));
        }
    }
    bUpdateDone = true;
}
