#pragma once

// How the demo's fillers write their rows.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class LDokForm;

namespace db
{
class Transaction;
}

namespace admin
{

// Inserts rows into a table, the values in the order of the columns; a null
// value is NULL.
void insertDemoRows(
    db::Transaction &t, const QString &table, const QStringList &columns, const QList<QVariantList> &rows);

// Runs one statement whose parameters are :P0, :P1, ... in the order of the
// values.
void execDemo(db::Transaction &t, const QString &sql, const QVariantList &values = {});

// Moves a sequence past the fixed ids a filler wrote (to at least last),
// never back, so that a row the program makes later never collides.
void passDemoSequence(db::Transaction &t, const char *sequence, int last);

// The first column of the statement's first row (parameters as execDemo's);
// null when there is no row.
QVariant demoValue(db::Transaction &t, const QString &sql, const QVariantList &values = {});

// A warehouse screen form made from the model's bytes under the name (also
// the document name it gives), set by adjust, stored in EKRAANIVORMID;
// returns its id.
int storeDemoScreenForm(db::Transaction &t, const QByteArray &model, const QString &name,
    const std::function<void(LDokForm &)> &adjust);

// The stored screen form and posting description of the sales kind, which
// the kinds that bill as a sale does copy; refuses a demo without them.
struct DemoSalesDescriptions {
    QByteArray form;
    QByteArray posting;
};
DemoSalesDescriptions demoSalesDescriptions(db::Transaction &t);

// The digits followed by their 7-3-1 check digit, as Estonian payment
// references and account numbers end.
QString with731(const QString &digits);

} // namespace admin
