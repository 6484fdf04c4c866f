#pragma once

#include <QString>

namespace db
{
class Transaction;
}

namespace admin
{

// A company's schedule description that a bookkeeper can give the demo's
// employees: the working week from Monday to Friday, 8 to 17 with an hour's
// lunch, the weekend free and public holidays free; and the demo's employees
// in the person register that schedules name: company database.
void fillDemoWorkingTime(db::Transaction &t);

// Every employee of a finished demo company given that description from the
// first day of the employment on, open-ended, through the payroll program's
// list of the persons' descriptions, as a bookkeeper gives it; the line the
// demo reports.
QString fillDemoSchedules(const QString &commonPath, const QString &folder, const QString &companyCode);

} // namespace admin
