#pragma once

#include <QDate>
#include <QString>

// The modules that keep a lock date of their own (MOODULI_ID). Only these
// four are held by the main data module; any other number is never locked.
enum TLockModule : int {
    LockModuleFinance = 0,
    LockModuleWarehouse = 1,
    LockModulePayroll = 2,
    LockModuleFixedAssets = 3,
};
constexpr int LockModuleCount = 4;

// Days since 30.12.1899, the day number the lock rules compare; 0 for a null
// date.
int LockDayNumber(const QDate &date);

// "Periood kuni <date> on lukustatud!" (translated), the date in the short
// date format.
QString PeriodLockedText(const QDate &lockDate);
// The text shown and raised for a module whose lock date could not be read.
QString LockDateUnknownText();
