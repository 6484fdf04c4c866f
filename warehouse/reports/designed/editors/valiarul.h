#pragma once

#include "common/shell/codelist.h"

#include <QString>
#include <QStringList>

namespace db
{
class Query;
class Transaction;
}

// The stored designed warehouse reports of one kind in L_ARU of the common
// or the company database, to open one in its editor or to choose the row a
// description is saved into; a new row can be added there for that.
class TfmValiAruL : public TfmValiAru
{
    Q_OBJECT
public:
    // kind: ARU_TYYP, 2 stock, 1 cash. The list works on the given query in
    // the given transaction; runAtOnce reads it before it is shown.
    TfmValiAruL(QWidget *owner, int kind, bool listMode, db::Transaction *transaction, db::Query *dataSource,
        bool runAtOnce);

    int FKind = 0;

    // Raises "Aruande tüüp määramata" for kind 0.
    void BuildQuery(QStringList &sqlLines) override;
    // Keeps L_ARU_ID of the current row as the choice (FAruId, ResultCode).
    void StoreSelection() override;
    // Adding a row (the base's AddRecord) gives it the chooser's kind and
    // chooses it at once.
    int ShowEditForm() override;
    void AfterRunQuery() override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    // The typed texts the select was last built with, bound as its
    // parameters.
    QString m_name;
    QString m_content;
};
