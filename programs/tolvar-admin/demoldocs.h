#pragma once

#include <QByteArray>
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
// and the opening stock of the catalogue's stocked articles in both
// warehouses, received at their purchase cost on confirmed documents made
// through the documents' own procedures. Company database, after the
// articles, the warehouses and the group data's documents.
void fillDemoLDocs(db::Transaction &t);

// An article added after the catalogue taxed as the catalogue's are: at
// Estonia's standard VAT rate of the day. Company database.
void taxDemoArticleAtStandardRate(db::Transaction &t, const QString &article);

// A description row (screen form, posting) under a new id of its table's
// generator; the id. The statement binds ID, NIMI and SISU.
int insertDemoDescription(db::Transaction &t, const char *generator, const QString &sql, const QString &name,
    const QByteArray &content);

// The head of a warehouse kind's posting description as the demo's kinds
// post: dated, numbered and in euros by the document; its head group with
// DOK_KUUP and DOK_TEG_NR.
ContVarGroup *demoPostingHead(ContDesc &desc, const QString &kind, const QString &name);

} // namespace admin
