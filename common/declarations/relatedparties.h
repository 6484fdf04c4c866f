#pragma once

// The annual report's note on related parties ("XBRL_LISA_43"): for every
// partner related to the company and every kind of relation, the
// receivables and liabilities at the ends of the report and comparison
// periods and the turnovers of both periods, totalled per relation kind,
// and the parent company and consolidation group valid at the report
// period's end. Which accounts feed which column is data: general
// parameters "XBRL_LISA_43_<suffix>" of the company's chart of accounts.
//
// Designed statements read the kind totals by value links
// "XBRL_LISA_43:<field>_<kind>". A module computed headless outside the
// statement cache fills only the parent/group table and computes the rest
// when a value is first asked for.

#include "common/declarations/notesbase.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"

#include <QString>

class TdmSeotudOsaPooledAru : public TdmXbrlLisaBaas
{
public:
    explicit TdmSeotudOsaPooledAru(TdmTolvarMainData &mainData);
    ~TdmSeotudOsaPooledAru() override;

    // --- state
    bool Loading = false;
    bool Computed = false;
    // Balances are converted at the period end, turnovers at each row's
    // entry date.
    int SaldoKursiViis = 1;
    int KaibeKursiViis = 2;

    db::Query quEmaKontsern;
    db::Query quSaldod;
    db::MemTable Partnerid; // a row per relation kind and partner
    db::MemTable Saldod; // a row per relation kind

    // The twenty money fields of both tables, in their order.
    static const QStringList &MoneyFields();

    void Prepare(bool computeNow);
    void ComputeBalances();

    // Amount kinds: 0 debit less credit, 1 debit, 2 credit, 3 credit less
    // debit. Rate-date mode 1 the period end, else each row's entry date.
    QString BuildSumExpression(int amountKind, int rateMode, const QString &alias) const;
    void BuildBalanceSql(const QString &filterText, int amountKind, int rateMode);
    void BuildTurnoverSql(const QString &filterText, int amountKind, int rateMode);
    void BuildIncomeSql(const QString &filterText, int amountKind, int rateMode);
    // Runs quSaldod into Partnerid: with a second field, positive sums go to
    // the first and negative ones, made positive, to the second.
    void AddSums(const QString &firstField, const QString &secondField = QString());

    // "<Saldod field>_<relation kind above 0>".
    bool ParseReference(const QString &reference, QString &fieldName, int &relationKind) const;
    double GetValue(const QString &reference, bool &found) override;
    // The automation server's text answers: the parent company's and the
    // group's names and countries, or a reference's value as text.
    bool GetFieldAsString(const QString &fieldName, QString &value);
    // The automation server is about to read a dataset of the module.
    void LeiaDataSet(const QString &dataSetName);

protected:
    void CalculateNote() override;

private:
    void setQuery(const QString &sql, const QString &filterText, const QString &column);
    void addTurnover(const QString &suffix, bool required, int amountKind, const QString &field, bool income);
    void reopenTables();
    void totalPartners();
    QString relationKindName(const db::DataSet &ds) const;
};
