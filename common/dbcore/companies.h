#pragma once

// The company list of the common database with its detail lists, the rules
// of the company card's datasets, and the company context services of the
// finance module (check dates of the subledgers, address preferences).
// Declarations live in maindata.h; this header holds what other units of
// the database core share with them.

#include <QString>
#include <QStringList>

namespace db
{
class Query;
}

// Gives the query insert, modify and delete statements on the table for the
// fields it has once opened, leaving out the named ones (joined or
// computed columns); the key fields find the row by their values as read.
// Called from the query's AfterOpen, so the statements follow the columns
// the table really has.
void SetTableUpdateSql(db::Query &query, const QString &table, const QStringList &keyFields,
    const QStringList &notStored);

class TdmMainData;
// Builds the bank-account datasets of the module (companybank.cpp).
void SetUpCompanyBankAccounts(TdmMainData *dm);

// A new row of the query is inserted with only the columns that hold a
// value, so that the table's defaults fill the others. Wraps BeforePost:
// call it after the query's own BeforePost is set (that one runs first).
void BindInsertOfSetColumns(db::Query &query, const QString &table, const QStringList &notStored);

// The text as an SQL string literal: in single quotes, quotes inside doubled.
QString QuotedSqlText(const QString &text);
