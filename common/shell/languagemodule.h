#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The finance and payroll programs create it first, before any window: it
// chooses the language file named by key CurrentLanguage of section
// Language in the program's own ini file, or, when the program was started
// with "-savelang" as its first argument, switches the dispatcher into
// base-file mode.
class TLangModuleTolvar2 : public QObject
{
    Q_OBJECT
public:
    // From the running program's file and command line.
    explicit TLangModuleTolvar2(QObject *parent = nullptr);
    // arguments: the command line after the program file.
    TLangModuleTolvar2(const QString &programFile, const QStringList &arguments, QObject *parent = nullptr);

    // A file name in the language folder, extension included. A missing
    // file changes nothing: the program stays in the language it runs in.
    void SetLanguage(const QString &name);

    QString LangDir() const { return m_langDir; }
    QString LangExt() const { return m_langExt; }
    QString CurrentLanguage() const { return m_currentLanguage; }
    QString IniFileName() const { return m_iniFileName; }

    static constexpr const char *BaseFileName = "tolvar2_baselanguage";

private:
    void start(const QString &programFile, const QStringList &arguments);

    QString m_langDir;
    QString m_langExt;
    QString m_currentLanguage;
    QString m_iniFileName;
};
