#pragma once

#include <QDate>
#include <QString>
#include <QTime>

class TdmTolvarMainData;

// The payroll program's rules over the main data module: the bounds of day,
// evening and night work by the regulation country, the public holidays of
// that country, the payroll settings' text values, and who may move the
// company's period locks. The payroll company module owns one.
class TPalkMainData
{
public:
    explicit TPalkMainData(TdmTolvarMainData &main)
        : dm(&main)
    {
    }

    TdmTolvarMainData &Main() const { return *dm; }

    // The regulation-country mode of the open company: 0 "EE" or no code,
    // 1 "FI", -1 any other country.
    int RegCountryMode() const;
    static int RegCountryMode(const QString &countryCode);

    static QTime GetPaevaAlgus() { return QTime(6, 0); }
    static QTime GetOhtuAlgus(int mode) { return mode == 1 ? QTime(16, 0) : QTime(18, 0); }
    static QTime GetOoAlgus(int mode) { return mode == 1 ? QTime(23, 0) : QTime(22, 0); }
    // The holiday count follows the Estonian rule for every mode but 1.
    static bool IsNotOne(int mode) { return mode != 1; }

    // Distinct public holidays of the company's regulation country from
    // start to end, both included. Database errors reach the caller.
    int CountPyhad(const QDate &start, const QDate &end);

    // Stores a company setting's text value (a new row when the name, as
    // typed, has none); a value already stored writes nothing. Always true;
    // a database error cancels the row's change and passes on.
    bool SetSetupParamStr(const QString &name, const QString &value);

    // Whether the user may move period locks: role ADMINN, the company's
    // manager or an administrator; with a date and a module other than
    // finance, also that the date is not before the finance lock.
    bool HasRights(int module, bool showMessage, const QDate &date);
    // Sets the module's lock date of the open company (the company
    // database's copy and the common one) with the reason (NULL when
    // empty). False for module 0, without rights, or when the databases
    // refuse; no message.
    bool SetFirmaLukk(int module, const QString &reason, const QDate &date);

private:
    TdmTolvarMainData *dm;
};
