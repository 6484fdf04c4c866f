#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TCustomIniFile;

// What a window remembers of its controls between runs: the values of filter
// and parameter fields, check boxes, radio groups, combo boxes, the page of a
// tab widget, the key of a lookup box, the bounds of the window and the
// position of its splitters. The window registers the controls with a key and
// a default, loads the list once it is built and saves it when it closes.
//
// Controls and what is stored for them (the first kind that fits counts):
//   edit        QLineEdit, QPlainTextEdit, QTextEdit (plain text); QDateEdit
//               and QDateTimeEdit as their date (and time) text in the short
//               date format                                    -> the text
//   check box   QCheckBox                                      -> "true"/"false"
//   radio group QGroupBox holding QRadioButtons, or a QButtonGroup: the
//               index of the checked button among its buttons, -1 none
//   up-down     QSpinBox                                       -> its value
//   lookup box  TDBLookupComboBox                              -> the key as text
//   combo box   QComboBox                                      -> its index
//   page        QTabWidget, QStackedWidget                     -> the page index
//   form        a window: key + "TOP", "LEFT", "HEIGHT", "WIDTH"
//   splitter    QSplitter: the size of its first pane under key + "TOP"
//               (panes above each other) or key + "LEFT" (side by side)
// Anything else (grids, for example) is kept in the list but neither saved
// nor restored.
//
// A value equal to its non-empty default is written only when its key is in
// the section already, so a section holds the values that differ from their
// defaults and the keys that once did.

struct TSaveCompInfo {
    QPointer<QObject> Control;
    QString Key; // the control's object name when registered empty
    QString Default;
    // Read by the saved report-parameter sets: Kind 1 marks a date field,
    // Kind 2 an edit that may name a company setup parameter; Role 1 and 2
    // the start and end of a period; Group pairs them.
    int Kind = 0;
    int Role = 0;
    int Group = 0;
    // The company setup parameter an edit of kind 2 names, while its text
    // shows the parameter's value; empty when it names none.
    QString SetupParamName;
};

struct TSalvestatudParameeter {
    QString *Value = nullptr; // the caller's variable; loading overwrites it
    QString Default;
    QString Key;
};

class TSaveCompList
{
public:
    // Names the settings file when a caller passes none; may be empty.
    using SettingsFileGetter = std::function<QString()>;

    // 150 slots each for controls and parameters, the last never used.
    static constexpr int MaxEntries = 150;

    TSaveCompList(SettingsFileGetter settingsFile, QWidget *form);
    ~TSaveCompList();
    TSaveCompList(const TSaveCompList &) = delete;
    TSaveCompList &operator=(const TSaveCompList &) = delete;

    // Raises EAppError "Component list overrun" when 149 controls are
    // registered already; the list stays as it was.
    void AddControl(QObject *control, const QString &key, const QString &defaultValue, int kind = 0,
        int role = 0, int group = 0);
    // Raises EAppError "Parameter list overrun" when 149 parameters are
    // registered already.
    void AddParameter(QString *value, const QString &key, const QString &defaultValue);

    TSaveCompInfo *FindControl(QObject *component) const;
    int ControlCount() const { return int(m_controls.size()); }
    TSaveCompInfo *Controls(int index) const { return m_controls.at(size_t(index)).get(); }
    int ParameterCount() const { return int(m_parameters.size()); }
    QWidget *Form() const { return m_form; }

    // Every control back to its default; forms, splitters and parameters stay.
    void RestoreDefaults();

    // Nothing happens with an empty section. An empty file name asks the
    // getter, and when that gives none the shared settings file is used.
    // Writing errors are shown as "HOIATUS: " and the message, titled with
    // the application title; the window goes on.
    void SaveToIni(const QString &section, const QString &fileName = QString());
    // Errors of the ini class reach the caller.
    void LoadFromIni(const QString &section, const QString &fileName = QString());

    // key=value lines (section "Params"): the saved report-parameter sets keep
    // them in the database. Forms and splitters only with geometry; with merge
    // the lines already there are kept and updated, otherwise only the
    // current values remain.
    void SaveToStrings(QStringList &lines, bool withGeometry, bool merge);
    void LoadFromStrings(const QStringList &lines);

private:
    QString settingsFileFor(const QString &fileName) const;
    void saveAll(TCustomIniFile &ini, const QString &section, bool withGeometry);
    void loadAll(TCustomIniFile &ini, const QString &section);

    SettingsFileGetter m_settingsFile;
    QPointer<QWidget> m_form;
    std::vector<std::unique_ptr<TSaveCompInfo>> m_controls;
    std::vector<std::unique_ptr<TSalvestatudParameeter>> m_parameters;
};

// The finance main window's own placement in the shared settings file,
// section "MainWindow_" + the program file's name without extension: keys
// "Maximized" ("1"/"0"), "Left", "Top", "Width", "Height". Loading applies the
// bounds only when the top-left corner lies on the desktop (up to 30 pixels
// beyond its right and bottom edges) and maximises the window when it was.
// Errors are ignored: a placement is never worth a failed start or close.
void SaveMainWindowPlacement(QWidget *mainWindow);
void LoadMainWindowPlacement(QWidget *mainWindow);
QString MainWindowPlacementSection();
