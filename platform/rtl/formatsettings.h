#pragma once

#include <QString>
#include <QStringList>

namespace rtl
{

// The process-wide number and date conventions that typed numbers and dates
// are read with and that amounts and dates are shown with. Estonian by
// default; tests and the preferences change them through formatSettings().
struct FormatSettings {
    QChar DecimalSeparator = QLatin1Char(',');
    QChar ThousandSeparator = QChar(0x00A0);
    QChar DateSeparator = QLatin1Char('.');
    QChar TimeSeparator = QLatin1Char(':');
    // Day, month and year as "d", "m", "y" letters in the Windows manner:
    // "dd.mm.yyyy"; every separator character stands for DateSeparator.
    QString ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QStringList ShortMonthNames
        = { QStringLiteral("jaan"), QStringLiteral("veebr"), QStringLiteral("märts"), QStringLiteral("apr"),
              QStringLiteral("mai"), QStringLiteral("juuni"), QStringLiteral("juuli"), QStringLiteral("aug"),
              QStringLiteral("sept"), QStringLiteral("okt"), QStringLiteral("nov"), QStringLiteral("dets") };
    QStringList LongMonthNames = { QStringLiteral("jaanuar"), QStringLiteral("veebruar"),
        QStringLiteral("märts"), QStringLiteral("aprill"), QStringLiteral("mai"), QStringLiteral("juuni"),
        QStringLiteral("juuli"), QStringLiteral("august"), QStringLiteral("september"),
        QStringLiteral("oktoober"), QStringLiteral("november"), QStringLiteral("detsember") };
};

FormatSettings &formatSettings();

// Restores the settings a scope changed, also when it leaves by an error.
class FormatSettingsGuard
{
public:
    FormatSettingsGuard()
        : m_saved(formatSettings())
    {
    }
    ~FormatSettingsGuard() { formatSettings() = m_saved; }
    FormatSettingsGuard(const FormatSettingsGuard &) = delete;
    FormatSettingsGuard &operator=(const FormatSettingsGuard &) = delete;

private:
    FormatSettings m_saved;
};

} // namespace rtl
