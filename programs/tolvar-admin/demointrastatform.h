#pragma once

#include <QByteArray>

namespace db
{
class Transaction;
}

namespace admin
{

// The company's print form of the Intrastat report (document class 16): the
// period above, each flow header with its summed rows below it.
QByteArray demoIntrastatForm();

// Stores that form in the company database.
void fillDemoIntrastatForm(db::Transaction &t);

} // namespace admin
