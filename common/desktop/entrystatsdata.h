#pragma once

// The entry statistics "Kannete statistika": per author, the valid,
// corrected and deleted entries of KANDE_STATISTIKA within a range of entry
// dates and of creation dates, optionally for one author. The window
// (entrystats.h) shows and prints them and owns this module.

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QString>
#include <QStringList>

class TdmMainData;

class TdmKandeStat
{
public:
    // Without the role flag the corrected and deleted columns stay hidden.
    TdmKandeStat(TdmMainData &main, bool roleFlag);
    ~TdmKandeStat();
    TdmKandeStat(const TdmKandeStat &) = delete;
    TdmKandeStat &operator=(const TdmKandeStat &) = delete;

    TdmMainData &Main;
    const bool RoleFlag;
    // Read committed, read only, never waiting: a report sees committed work.
    db::Transaction trAruTrans;
    // MADE_BY "Kasutaja", KEHTIVAD "Kehtivad", PARANDATUD "Parandatud",
    // KUSTUTATUD "Kustutatud".
    db::Query quKandeStat;

    // P_KUUP_ALG, P_KUUP_LOPP, P_MADE_ALG, P_MADE_LOPP, P_MADE_BY.
    static const QStringList &ParamNames();
    // The words a refused value is named by ("Kandekuupäev alates", ...).
    static QString ParamLabel(const QString &name);

    // A filter value into its parameter: an empty text is NULL; a text the
    // parameter cannot take (no date, an author longer than 30) raises
    // EConvertError "'<text>' ei ole sobiv <label>" and leaves the parameter
    // as it was. Dates are expected expanded already.
    void SetParam(const QString &name, const QString &text);

    // Runs the query afresh in a new transaction.
    void Reopen();
    // Closes the query and ends its transaction.
    void Finish();
};
