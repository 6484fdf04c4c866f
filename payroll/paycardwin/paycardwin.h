#pragma once

// What the pay card windows ask of the payroll main window, which sits above
// them: the main window's start sets these once. An empty service does
// nothing.

#include <QDate>
#include <QString>
#include <functional>

class QWidget;
class TDBEdit;

namespace paycardwin
{

struct TServices {
    std::function<QWidget *(int headId, int version, bool refresh)> OpenPalgaArvestKaart;
    std::function<void(int headId, QObject *caller)> RefreshPalgaArvestKaardid;
    std::function<void(int personId, int version)> OpenIsikuKaart;
    std::function<void(int orderHeadId)> OpenPalgaOrder;
    std::function<void(int personId, const QString &personName)> OpenTuletaPalgaOrderid;
    // The chosen period's id as text, empty on cancel; name, dates and
    // whether it is confirmed go to the out values.
    std::function<QString(
        const QString &initialKey, QString &name, QDate &start, QDate &end, bool &confirmed)>
        ChoosePalgaPeriood;
    std::function<bool(TDBEdit *edit)> PickDateDbEdit;
    std::function<void(QWidget *window)> ShowChild;
    // The reader flag of the open company.
    std::function<int()> Lugeja;
};
TServices &Services();

int Lugeja();

} // namespace paycardwin
