#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace db
{
class Transaction;
}

namespace admin
{

// "Põhjala Ehitus"'s special prices (an own price with a delivery term, a
// discount) on the shared catalogue's articles, and the company's print
// form of special prices. Company database, after the articles.
void fillDemoPartnerPrices(db::Transaction &t);

// A print form of the demo: a heading and one expression above, a table of
// the data set's fields below.
struct TDemoFormColumn {
    const char *Caption;
    const char *Field;
    int Width;
    const char *Mask = nullptr; // a number's format, e.g. "#,##0.00"
};
QByteArray demoTableForm(const QString &title, const QString &heading, const QString &headExpression,
    const QString &dataSet, const std::vector<TDemoFormColumn> &columns);
// Stores a print form of a document class in the company database.
void insertDemoPrintForm(db::Transaction &t, int docClass, const QString &name, const QByteArray &content);

} // namespace admin
