#pragma once

// The day book's data: the entries of a period from PAEVARAAMAT_L, with the
// rows and turnover totals of the current entry in a presentation currency.
// The window (daybook.h) lists the entries; the printed report
// (daybookreport.h) prints them with their rows and totals.

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QString>
#include <QStringList>

class TdmMainData;

class TdmPaevaraamat
{
public:
    explicit TdmPaevaraamat(TdmMainData &main);
    ~TdmPaevaraamat();
    TdmPaevaraamat(const TdmPaevaraamat &) = delete;
    TdmPaevaraamat &operator=(const TdmPaevaraamat &) = delete;

    TdmMainData &Main;
    // Read committed, read only, never waiting: a report sees committed work.
    db::Transaction trAruTrans;
    // The entries of PAEVARAAMAT_L with the filter's 27 parameters.
    db::Query quPaevaraamat;
    // The rows and the totals of quPaevaraamat's current entry (its details).
    db::Query quPaevaRead;
    db::Query quKokku;

    // The state-accounting filter in words, as the window last built it.
    QString RRmtpFiltText;

    // The 27 parameters of the entries query in their call order.
    static const QStringList &ParamNames();

    // A filter value into a parameter of the entries query: an empty text is
    // NULL; a text that the parameter's type (date, whole number, text of a
    // limited length) cannot take raises EConvertError and leaves the
    // parameter as it was. Dates are expected expanded already.
    void SetParam(const QString &name, const QString &text);
    void SetParam(const QString &name, int value);

    // The presentation currency goes into the rows and totals SQL as a
    // quoted literal, so it is set once, before they first open. Anything
    // but a currency code (three letters) raises EAppError; empty stands for
    // the currency of the books on each entry's date.
    void SetEsitusValuuta(const QString &code);
    QString EsitusValuuta() const { return m_esitusValuuta; }

    // The state-accounting filter in words: "TP", "TT", "A" and "R" of the
    // four parameters, the empty ones left out; empty without state
    // accounting.
    QString BuildRRmtpFiltText() const;

    // The heading line of a filter label ("lbKuupaev", "lbKonto", ...) as
    // the window shows it; the printed report calls "lbKandeNr" "Kanded".
    QString FilterLabelText(const QString &labelName, bool printed) const;

private:
    QString paramText(const QString &name) const;
    QString m_esitusValuuta;
};
