/*
 * Works out the ini file and the language folder from the program file's path, then either
 * switches the dispatcher to writing a base file or loads the configured language. Both
 * constructors go through start(), and the second takes path and arguments explicitly instead of
 * from the running program.
 */
#include "common/shell/languagemodule.h"

#include "common/shell/munlanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace
{

// The program file's path with its extension replaced by ".ini"; a program
// file without an extension gets one added.
QString programIniFile(const QString &programFile)
{
    const QFileInfo info(programFile);
    QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes: "prog.v2.exe" gives "prog.v2.ini". A dot in first place is
    // part of the name, so ".prog" gives ".prog.ini".
    if (dot > 0) name.truncate(dot);
    return QDir(info.absolutePath()).filePath(name + QStringLiteral(".ini"));
}

// Values of the program's ini may be quoted, as the older programs read
// them.
QString unquote(const QString &value)
{
    // The length test keeps a lone quote character from being taken as both the opening and the
    // closing one.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

TLangModuleTolvar2::TLangModuleTolvar2(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("LangModuleTolvar2"));
    start(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
}

TLangModuleTolvar2::TLangModuleTolvar2(
    const QString &programFile, const QStringList &arguments, QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("LangModuleTolvar2"));
    start(programFile, arguments);
}

void TLangModuleTolvar2::start(const QString &programFile, const QStringList &arguments)
{
    // The paths are set before the dispatcher is looked up, so the getters answer even without
    // one.
    m_iniFileName = programIniFile(programFile);
    m_langDir = QFileInfo(programFile).absolutePath() + QStringLiteral("/lang/");
    m_langExt = QStringLiteral(".lng");

    auto *d = LanguageDispatcher();
    if (!d) return;
    if (!arguments.isEmpty() && arguments.first().toLower() == QLatin1String("-savelang")) {
        QDir().mkpath(m_langDir);
        d->SetCreateBaseFile(true);
        d->BaseFile = m_langDir + QLatin1String(BaseFileName) + m_langExt;
        // Leaves before the ini is read, so no language is loaded in base-file mode.
        return;
    }
    TLangIniFile ini;
    ini.loadFromFile(m_iniFileName);
    SetLanguage(unquote(ini.readString(QStringLiteral("Language"), QStringLiteral("CurrentLanguage"))));
}

void TLangModuleTolvar2::SetLanguage(const QString &name)
{
    // Recorded before the checks below, so CurrentLanguage() gives the requested name even when no
    // such file exists.
    m_currentLanguage = name;
    if (name.isEmpty()) return;
    const QString path = m_langDir + name;
    if (!QFileInfo(path).isFile()) return;
    auto *d = LanguageDispatcher();
    if (!d) return;
    d->SetCreateBaseFile(false);
    d->SetLanguageFile(path);
    // Comes last, so that the clients are updated with the new file already set.
    d->UpdateClients();
}
