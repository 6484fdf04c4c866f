#pragma once

// Notes 8 and 9 of the annual report: the company's shares in its
// subsidiaries (type "XBRL_LISA_8") and associates ("XBRL_LISA_9"). One row
// per partner related to the company by the note's relation kind somewhere
// between the comparison-period end and the report-period end, with the
// share held at either end and the movement of the carrying amount on the
// partner's sub-account. Which accounts feed each money column is data: the
// general parameters <type>_<column> (required, accounts) and
// <type>_<column>_PVK (optional, fixed-asset classifiers).
//
// The note is read through its table only: a value link to it answers
// nothing, so the statement cache never computes it on a miss.

#include "common/finders/filtertext.h"
#include "common/statements/arucache.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TdmTolvarMainData;

class TdmTytarSidusAru : public TdmCachedAruBaas
{
public:
    TdmTytarSidusAru(TdmTolvarMainData &mainData, const QString &aruTyyp);
    ~TdmTytarSidusAru() override;

    // --- parameters, set by the creator ---------------------------------------
    QDate PerAlgus, PerLopp;
    // Without a comparison period the creator puts both comparison dates on
    // the day before the report period, so the opening balance is the one
    // the report period starts from.
    bool VordlusPeriood = true;
    QDate VPerAlgus, VPerLopp;
    int RoundIndex = 0; // 0 cents, 1 whole units, 2 thousands
    QString EsitusValuuta;
    // Computed without a window, for the automation server.
    bool Headless = false;

    // 1 subsidiaries, 2 associates, 0 for a type this module does not know.
    const int SeotuseLiik;

    db::Transaction trAruanne; // company database, reading
    db::Query quSeotPartn;
    db::Query quPartnSaldod;
    db::MemTable Aruanne;

    void Calculate();
    void Compute();
    // The money columns of the current Aruanne row.
    void FillPartnerSums();
    void BuildPartnerSql(int allkontoNr);
    void AddColumnSql(QStringList &lines, const QString &kind, int allkontoNr);

    // The general parameter of the company's chart; an empty required one
    // stops the note with "Parameeter <name> väärtustamata".
    QString GetParamValue(const QString &name, bool required);
    double RoundAmount(double amount) const;
    QString GetRoundingText() const;
    QString GetMoneyFormat() const;

    // The note answers no reference.
    double GetValue(const QString &reference, bool &found) override;

    void AruanneBeforePost();
    void AruanneCalcFields();

    // The money columns in the order the partner's query reads them.
    static const QStringList &ColumnKinds();

private:
    TdmTolvarMainData &dm;
    // The filter values of the partner query being built.
    QList<TFilterParam> m_filterParams;
};
