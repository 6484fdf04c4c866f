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
// Without a comparison period the note's entry puts both comparison dates
// on the day before the report period, so the opening balance is the one
// the report period starts from.
//
// The note is read through its table only: a value link to it answers
// nothing, so the statement cache never computes it on a miss.

#include "common/declarations/notesbase.h"
#include "common/finders/filtertext.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"

#include <QString>
#include <QStringList>

class TdmTolvarMainData;

class TdmTytarSidusAru : public TdmXbrlLisaBaas
{
public:
    TdmTytarSidusAru(TdmTolvarMainData &mainData, const QString &aruTyyp);
    ~TdmTytarSidusAru() override;

    // 1 subsidiaries, 2 associates, 0 for a type this module does not know.
    const int SeotuseLiik;

    db::Query quSeotPartn;
    db::Query quPartnSaldod;
    db::MemTable Aruanne;

    void Compute();
    // The money columns of the current Aruanne row.
    void FillPartnerSums();
    void BuildPartnerSql(int allkontoNr);
    void AddColumnSql(QStringList &lines, const QString &kind, int allkontoNr);

    // The note answers no reference.
    double GetValue(const QString &reference, bool &found) override;

    void AruanneBeforePost();
    void AruanneCalcFields();

    // The money columns in the order the partner's query reads them.
    static const QStringList &ColumnKinds();

protected:
    void CalculateNote() override { Compute(); }

private:
    void computeRows();
    // The filter values of the partner query being built.
    QList<TFilterParam> m_filterParams;
};
