#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;
class QMetaObject;

// --- language files --------------------------------------------------------
//
// A language file is ini text: "[Section]" lines and "name=value" entries.
// Read as UTF-8 or UTF-16 when it starts with the matching byte-order mark,
// as UTF-8 when it is well-formed UTF-8 with bytes above 127, in the ANSI
// code page otherwise; lines are trimmed, ";" starts a comment,
// blanks around the first "=" do not count, section names and entry names
// are matched without regard to case. Written back as UTF-8 with a
// byte-order mark and CR LF line ends, one empty line after each section,
// as translators' tools on both systems expect it.

struct LangEntry {
    QString name;
    QString value;
    bool hasValue = true; // false for a line without "=": kept, but never an entry
};

// A hashed name=value list that keeps file order. Lookups ignore case; the
// first entry of a name wins.
class TLangTable
{
public:
    void clear();
    void append(const QString &name, const QString &value);
    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const LangEntry &at(int i) const { return m_entries.at(i); }
    int indexOfName(const QString &name) const;
    QString value(const QString &name) const; // empty when missing
    // The entries whose class part (the text before the first ".") is the
    // class name, in file order.
    QList<int> entriesOfClass(const QString &className) const;

private:
    QList<LangEntry> m_entries;
    QHash<QString, int> m_index;
    mutable QHash<QString, QList<int>> m_byClass;
    mutable bool m_byClassBuilt = false;
};

class TLangIniFile
{
public:
    // The text of a language or ini file after the byte-order-mark rule.
    static QString decode(const QByteArray &bytes);

    void clear() { m_sections.clear(); }
    void setText(const QString &text);
    void setBytes(const QByteArray &bytes) { setText(decode(bytes)); }
    // False when the file is missing or cannot be read; the ini is then empty.
    bool loadFromFile(const QString &path);
    // UTF-8 with a byte-order mark. A failed write leaves the old file as it
    // was and answers false.
    bool saveToFile(const QString &path) const;
    QByteArray toBytes() const;

    QStringList sectionNames() const;
    bool hasSection(const QString &section) const;
    // The entries of a section (all occurrences of it), in file order.
    QList<LangEntry> sectionEntries(const QString &section) const;
    bool valueExists(const QString &section, const QString &name) const;
    QString readString(const QString &section, const QString &name, const QString &def = QString()) const;
    // Overwrites the first entry of the name, or adds one at the section's end
    // (the section at the file's end when it is new).
    void writeString(const QString &section, const QString &name, const QString &value);

private:
    struct Section {
        QString name;
        QList<LangEntry> entries;
    };
    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;
    QList<Section> m_sections;
};

// Line breaks of texts inside the programs are "\n" (CR LF is accepted as
// well); in language files "~~" stands for one.
QString LangEncodeBreaks(const QString &text);
QString LangDecodeBreaks(const QString &text);

// --- the dispatcher ----------------------------------------------------------

class TmunLanguage;

class TmunLanguageDispatcher
{
public:
    TmunLanguageDispatcher();
    ~TmunLanguageDispatcher();
    TmunLanguageDispatcher(const TmunLanguageDispatcher &) = delete;
    TmunLanguageDispatcher &operator=(const TmunLanguageDispatcher &) = delete;

    bool CreateBaseFile() const { return FCreateBaseFile; }
    void SetCreateBaseFile(bool value);
    // Path of the base language file written in base-file mode.
    QString BaseFile;

    QString LanguageFile() const { return FLanguageFile; }
    void SetLanguageFile(const QString &path);
    bool CanLoadTranslations() const { return FCanLoadTranslations; }

    // The three tables, each read from the language file on first use.
    const TLangTable &GetTranslations();
    const TLangTable &GetStrTranslations();
    const TLangTable &GetLanguageParams();

    // The translation of a message, and in base-file mode its entry in the
    // base file.
    QString LangStr(const QString &text);
    // The lookup alone.
    QString LoadLangStr(const QString &text);
    // One `Messages` entry of a base file; raises EAppError "Unable to write
    // to %s" when the file cannot be written.
    void SaveLangStr(const QString &fileName, const QString &source, const QString &translation);

    void LoadTranslations();
    // Takes the three sections from ini text instead of a file; the language
    // file is cleared first.
    void LoadFromStream(QIODevice &stream);
    QString GetLanguageParam(const QString &name);

    void UpdateClients();
    // Only translation components are taken, each once.
    void AddClient(QObject *component);
    void RemoveClient(QObject *component);
    QList<TmunLanguage *> clients() const;

    QString appldir() const { return QString(); }
    QString inifile() const { return QString(); }

private:
    void loadFromIni(const TLangIniFile &ini);

    QList<QPointer<TmunLanguage>> FClientsList;
    bool FCanLoadTranslations = false;
    QString FLanguageFile;
    TLangTable FLanguageParams;
    TLangTable FTranslations;
    TLangTable FStrTranslations;
    bool FTranslationsLoaded = false;
    bool FStrTranslationsLoaded = false;
    bool FCreateBaseFile = false;
};

// The program's dispatcher; nullptr once it has been destroyed at the end of
// the program.
TmunLanguageDispatcher *LanguageDispatcher();

// --- class chain ---------------------------------------------------------------

// True when the class itself (not a base) declares the translation
// component of that name: a class declares it by passing its meta-object to
// the component's constructor. Names are compared without regard to case.
bool ClassHasField(const QMetaObject *cls, const QString &name);
// Class names from the class that declares the component down to cls, base
// first; up to the root when no class declares it.
void GetFieldClassName(const QMetaObject *cls, const QString &componentName, QStringList &list);

// --- stand-ins for the designer's list and collection properties ----------------

class QTabWidget;

// The tab widget that shows the widget as one of its pages, or nullptr.
QTabWidget *LangTabWidgetOfPage(QObject *page);
// True when the name is the "Columns" collection and the object an item view.
bool LangIsColumnsProperty(const QObject *target, const QString &name);
int LangColumnCount(const QObject *view);
// The field a column shows: from the dataset model behind the view's model,
// else the header's TmunLanguage::FieldNameRole; empty when unknown.
QString LangColumnFieldName(const QObject *view, int column);
// A number is the column's index; any other text finds the first column of
// that field. -1 when missing or out of range.
int LangFindColumn(const QObject *view, const QString &index);
QString LangColumnTitle(const QObject *view, int column);
// True when the view's title differs from the one its dataset field gives:
// a title set for this view. Without a dataset field every title is the
// view's own.
bool LangColumnTitleIsOwn(const QObject *view, int column);
// Title.Caption of a column; false when the model keeps no header texts.
bool LangSetColumnText(
    QObject *view, int column, const QString &property, const QString &sub, const QString &text);
// True when the view has no data yet: no model, or a dataset model without
// a dataset.
bool LangViewHasNoData(const QObject *view);

// --- the translation component -------------------------------------------------
//
// Every translated form, frame and data module owns one, named munLanguage1,
// created by the class that introduces it:
//
//     munLanguage1 = new TmunLanguage(this, &TfmMDIBaas::staticMetaObject);
//
// and every class of the chain (each with Q_OBJECT) ends its constructor with
//
//     TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
//
// which writes that level in base-file mode, and otherwise translates what
// has been built so far (the last level's pass is the one that counts). An
// owner whose classes never report is translated when it is first shown.
//
// Components of the owner are its descendants with an object name, except
// those inside a frame (a descendant that owns a translation component of
// its own). Properties are Qt properties of string kind (text, title,
// windowTitle, toolTip, placeholderText, ...) and of string-list kind;
// "items" of combo boxes and list widgets, "tabText"/"tabToolTip" of tab
// pages and the "Columns" of table and tree views (header titles, as
// Columns[i].Title.Caption) stand in for the designer's own list and
// collection properties.
class TmunLanguage : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *DefaultName = "munLanguage1";
    // Model header role that names a column's field for Columns[FIELD] keys
    // in views whose model is not a dataset model.
    static constexpr int FieldNameRole = Qt::UserRole + 0x4C4E;

    explicit TmunLanguage(QObject *owner, const QMetaObject *declaringClass = nullptr);
    ~TmunLanguage() override;

    QObject *ownerObject() const { return m_owner; }
    // The owner's first translation component among its direct children.
    static TmunLanguage *Of(const QObject *owner);
    static void OwnerLevelLoaded(QObject *owner, const QMetaObject &level);

    // Called before each re-translation.
    std::function<void(TmunLanguage *)> OnLanguageChange;

    // The owner has been built: translate it unless base-file mode is on.
    void Loaded();
    void Update();
    void LoadLanguage();
    QString LangStr(const QString &text) const;

    // Base-file writer.
    void SaveLanguage();
    void SaveLanguage(const QString &fileName, int mode);
    void SaveLanguage(TLangIniFile &iniFile, int mode);
    void SaveObject(
        TLangIniFile &iniFile, QObject *object, const QString &componentPath, const QString &className);

    const QStringList &classHierarchy();
    int currClassIdx() const { return iCurrClassIdx; }
    bool updateDone() const { return bUpdateDone; }
    void setUpdateDone(bool done) { bUpdateDone = done; }

    // The components of an owner in creation order (see above).
    static QList<QObject *> ownedComponents(const QObject *owner);
    static QObject *findOwnedComponent(const QObject *owner, const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHierarchy();
    void saveLevel(const QMetaObject &level);
    void OnOwnerFormShow();
    void writeEntry(TLangIniFile &ini, const QString &className, const QString &path, const QString &property,
        const QString &value);
    void saveColumns(TLangIniFile &ini, QObject *view, const QString &path, const QString &className);

    QObject *m_owner = nullptr;
    const QMetaObject *m_declaringClass = nullptr;
    QStringList slClassHierarchy;
    bool m_hierarchyBuilt = false;
    const QMetaObject *m_hierarchyFor = nullptr;
    int iCurrClassIdx = 0;
    int m_forcedIdx = -1;
    bool bUpdateDone = false;
    bool m_saveStarted = false;
    bool m_loaded = false;
    bool m_waitingForShow = false;
};
