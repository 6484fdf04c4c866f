#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

class ContDesc;
class ContVarGroup;

namespace db
{
class Transaction;
}

namespace admin
{

// How the trading company's warehouse documents look and post: the screen
// forms and posting descriptions of its sales invoice (MYYK), purchase
// invoice (OST) and goods issue (INVMAHA, the kind a shortage leaves the
// warehouse on), stored in the company database and linked from the kinds;
// and the VAT rates of the catalogue's articles. Company database, after
// the articles and the warehouses.
void fillDemoLDocs(db::Transaction &t);

// An article added after the catalogue taxed as the catalogue's are: at
// Estonia's standard VAT rate of the day. Company database.
void taxDemoArticleAtStandardRate(db::Transaction &t, const QString &article);

// The day the warehouse's books begin: its opening stock comes in on it,
// and from it on the stock account follows the warehouse's documents.
QDate demoWarehouseStart();
// The opening stock of the catalogue's stocked articles in both warehouses,
// received at their purchase cost on confirmed documents whose entries
// bring the stock account's opening. Company database, after the kinds
// above and every document that sells the group data's goods.
void fillDemoOpeningStock(db::Transaction &t);
// A description row (screen form, posting) under a new id of its table's
// generator; the id. The statement binds ID, NIMI and SISU.
int insertDemoDescription(db::Transaction &t, const char *generator, const QString &sql, const QString &name,
    const QByteArray &content);

// The head of a warehouse kind's posting description as the demo's kinds
// post: dated, numbered and in euros by the document; its head group with
// DOK_KUUP and DOK_TEG_NR.
ContVarGroup *demoPostingHead(ContDesc &desc, const QString &kind, const QString &name);

} // namespace admin
