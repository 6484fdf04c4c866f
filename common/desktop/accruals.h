#pragma once

// Spreading an entry over periods: the open entry is copied once per period
// (per month by one of three rules, or per day), each copy carrying that
// period's share of the row amounts and dated in the period. One row without
// the source mark takes each period's difference, so every copy balances and
// the last period takes whatever the earlier ones left.

#include "common/shell/dynmas.h"

#include <QDate>
#include <QString>

class TdmKanne;
class QWidget;

namespace db
{
class DataSet;
}

// One row of the entry being spread.
class clKandeSumma
{
public:
    QWidget *Frame = nullptr; // the row's frame in the dialog, when there is one
    double DSummaVal = 0;
    double KSummaVal = 0;
    QString ValKood;
    QString KontoNr;
    int AllkontoNr = 0;
    int ProjektId = 0;
    int LepingId = 0;
    QString KmKood, RiigiKood, PvkKood, RAllikasKood, RRahavooKood, RTegevusalaKood, RTehPartKood;
    double Summa = 0; // the base amount: debit when not 0, else credit
    bool Allikas = false; // "On allikasumma"
    bool Tasakaalustav = false;
    double PerioodiD = 0, PerioodiK = 0;
    double KogunenudD = 0, KogunenudK = 0;
};

class vKandeSummad : public TDyn_mas<clKandeSumma>
{
public:
    // Reads every row of the dataset, which is back on its row afterwards.
    // Raises "Ajatamiskandeid saab teha ainult põhivaluutas" for a row in
    // another currency than pValKood. With markLargest the first row of the
    // largest amount becomes the source.
    vKandeSummad(db::DataSet &rows, bool markLargest, const QString &pValKood);

    // Clears the period state and marks the balancing row: the smallest
    // amount among the rows not marked as source. Raises "Ei leidnud
    // tasakaalustamiseks sobivat summat" when every row is a source.
    void ValiTasakaalustav();
    // False, and nothing set, unless the end is after the start; otherwise
    // the first period is computed.
    bool Start(const QDate &start, const QDate &end, int algoritm);
    // False after the last period.
    bool JargminePeriood();
    // True when no row carries an amount in the current period.
    bool PerioodNull() const;

    double PerioodiDKokku = 0, PerioodiKKokku = 0;
    clKandeSumma *TasakaalustavRida = nullptr;
    double Osakaal = 0;
    QDate JooksevKuup, JargmineKuup, AlgusKuup, LopuKuup;
    int PaevadKokku = 0;
    int PerioodiPaevad = 0;
    bool ViimanePeriood = false;
    int Algoritm = 0;
    int AlgusPaev = 0;

private:
    void arvutaPeriood();
    void arvutaSummad();
};

namespace desktop
{

// The outcome of a spread: the entries posted, and the refusal that ended
// it (0 when every period was posted). A refusal leaves the refused entry
// open in the module and makes no further entries.
struct TAjatamiseTulemus {
    int Postitatud = 0;
    int Tulemus = 0;
};

// Posts one entry per period of the module's open entry from start to end
// by the algorithm, with the balancing row already chosen in the list.
// Locked periods and posting errors reach the caller as exceptions; the
// entries of the earlier periods stay posted. Periods whose amounts are all
// 0 make no entry.
TAjatamiseTulemus TeeAjatamiskanded(
    TdmKanne &module, vKandeSummad &summad, const QDate &start, const QDate &end, int algoritm);

} // namespace desktop
