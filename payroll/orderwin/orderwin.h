#pragma once

// What the pay order windows ask of the payroll main window above them,
// besides what the pay card windows ask (paycardwin::Services()). The main
// window's start sets these once; an empty service does nothing.

#include <QString>
#include <functional>

class QObject;

namespace orderwin
{

struct TServices {
    std::function<void(int headId, QObject *caller)> RefreshPalgaOrderid;
    std::function<void(int akHeadId, QObject *caller)> NotifyPalgaArvestKaart;
    std::function<void(
        int personId, const QString &personName, const QString &currency, int orderHeadId, int orderNr)>
        OpenTuletaPalgaOrderid;
};
TServices &Services();

} // namespace orderwin
