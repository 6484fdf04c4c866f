#pragma once

#include "common/shell/helperfun.h"
#include "common/statements/aruanne.h"
#include "platform/rtl/datetime.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace db
{
class SqlStatement;
}

class Pinu;
class TCalcAruanne;

// Journal values of a row: value k is addressed as -k (1 to 42) or by its name.
constexpr int CalcValueCount = 42;
// The names of the journal values; entry k is value -k and entry 0 is empty.
const QStringList &CalcValueNames();
// The captions of values -1 to -18 (spelt with "Lõpp"), in the same order.
const QStringList &CalcValueCaptions();

// The rounding modes of a container: to cents, whole units and thousands;
// any other mode returns values as they are held.
constexpr int CalcRoundCents = 0;
constexpr int CalcRoundUnits = 1;
constexpr int CalcRoundThousands = 2;
constexpr int CalcRoundNone = -1;
// A value passed through a rounding mode, half away from zero.
double CalcRound(double value, int mode);

// The journal values of one row or group.
class TCalcContainer
{
public:
    TCalcContainer() = default;
    virtual ~TCalcContainer() = default;
    TCalcContainer(const TCalcContainer &) = delete;
    TCalcContainer &operator=(const TCalcContainer &) = delete;

    // "Sum1" ... "Sum15" give 1 ... 15, a journal value name -k; anything
    // else raises "Tundmatu summa: " + name.
    static int ValueIndexOf(const QString &name);

    virtual void SetRoundingMode(int mode) { RoundingMode = mode; }
    virtual int GetRoundingMode() const { return RoundingMode; }
    // Every value passes through the rounding mode.
    virtual double GetValue(const QString &name) const;
    virtual double GetValue(int index) const;
    QString GetFormattedValue(const QString &name) const;
    QString GetFormattedValue(int index) const;
    // "#,##0.00" for format index 0, "#,##0" otherwise.
    QString FormatValue(double value) const;

    // Value -k, k from 1 to 42, as held.
    double &Journal(int k) { return Values[k - 1]; }
    double Journal(int k) const { return Values[k - 1]; }

    double Values[CalcValueCount] = {};
    QString GroupName;
    int GroupKind = 0;
    qint32 GroupId = 0;
    QString GroupCode;
    int RoundingMode = CalcRoundCents;
    int FormatIndex = 0;

protected:
    double Rounded(double value) const;
};

// A described row's values: the journal values and its 15 sums.
class TCalcMasterContainer : public TCalcContainer
{
public:
    // The sum names give their own number (for value by index).
    double GetValue(const QString &name) const override;
    double GetValue(int index) const override;
    using TCalcContainer::GetFormattedValue;

    double Sums[TAruMasterRida::SumCount] = {};
    bool Computed[TAruMasterRida::SumCount] = {};
};

class TCalcAruMasterRida;

// One group of a grouped row.
class TCalcAruRida : public TAruRida
{
public:
    explicit TCalcAruRida(TCalcAruMasterRida *owner);

    QString GetColumnText(int column) const override;
    TCalcAruMasterRida *MasterRow() const;
    TCalcAruanne *Aruanne() const;

    TCalcContainer Container;
};

class TCalcAruMasterRida : public TAruMasterRida
{
public:
    explicit TCalcAruMasterRida(TCalcAruanne *owner);

    TAruRida *CreateRow() override { return CreateDetailRow(); }
    TAruRida *CreateDetailRow() override;
    QString GetColumnText(int column) const override;
    TCalcAruanne *Aruanne() const;
    TCalcAruRida *DetailRow(int index) const { return static_cast<TCalcAruRida *>(GetRow(index)); }

    // As the list of its detail rows.
    int GetColumnCount() const override;
    QString GetColumnTitle(int column, bool caption) const override;
    QString GetPeriood() const override;
    QString GetVPeriood() const override;
    QString GetLeping() const override;
    QString GetProjekt() const override;
    QString GetObjekt() const override;
    QString GetAruTitle() const override;
    QString GetEsitusValuuta() const override;
    QString GetEsitusValuutaText() const override;
    QString GetAlgusKuupStr() const override;
    QString GetLopuKuupStr() const override;
    QString GetVPAlgusKuupStr() const override;
    QString GetVPLopuKuupStr() const override;
    QString GetDetRidadeExpSummad() const override;

    TCalcMasterContainer Container;

    // Journal queries (calcjournal.cpp).
    // Whether the journal pass reads values for the row: one that is no
    // column title, names a journal value in a formula and has a filter.
    bool NeedsJournalQuery() const;
    // The display names of the detail rows, read once per row.
    void LoadGroupNames(db::SqlStatement &query);
    bool GroupNamesLoaded = false;
};

// One of the contract, project and object-class ranges of a run.
struct TCalcRange {
    QString Alates;
    QString Kuni;
    bool AinultMaaramata = false;
    QString Nimi; // looked up when only Alates is given
};

// What a run is computed with, in the order the statement module hands it.
struct TCalcRunArgs {
    db::SqlStatement *Query = nullptr; // on the company database
    rtl::TDateTime PerAlgus = 0;
    rtl::TDateTime PerLopp = 0;
    rtl::TDateTime VPerAlgus = 0;
    rtl::TDateTime VPerLopp = 0;
    bool ValuutaDet = false; // currency amounts on detail rows
    bool VPDet = false; // the comparison period on detail rows
    int Tapsus = 0; // 0, 1, 2: "0,01", "1,00", "1 000"
    bool Vordlus = false; // compute the comparison period
    TCalcRange Leping;
    TCalcRange Projekt;
    TCalcRange Objekt;
    QString EsitusValuuta;
    int KursiPaev = 0; // 0 keeps the description's own
};

// A sum waiting for the sums it refers to.
struct TCalcSumRef {
    TCalcAruMasterRida *Row = nullptr;
    int SumNr = 0;
};

// The recursion error of the formula pass: the sums being computed and the
// one that was found among them again.
class TRekEx : public EAppError
{
public:
    TRekEx(const QList<TCalcSumRef> &stack, const TCalcSumRef &found);
    QList<TCalcSumRef> Stack;
    TCalcSumRef Found;
};

// The evaluator's callbacks of a statement's formulas; the context is the
// TCalcAruanne. The statement module reads any formula variable through
// ExEvalVariable after the calculation.
double ExEvalVariable(const QString &name, bool &found, void *statement);
double ExEvalFunction(const QString &name, const double *arguments, int count, bool &found, void *statement);

// The whole months over which the average number of employees is counted: a
// start after the 15th moves to the next month, an end on or before the 15th
// back to the end of the previous one. first lies after last when no whole
// month is left.
void EmployeeAverageMonths(const QDate &start, const QDate &end, QDate &first, QDate &last);

// A company figure that a formula names, read from the database at its first
// use in a run.
struct TCalcFigure {
    double Value = 0;
    bool Computed = false;
};

// A statement description computed for one run.
class TCalcAruanne : public TAruanne
{
public:
    TCalcAruanne() = default;
    ~TCalcAruanne() override;

    TAruRida *CreateRow() override;
    TCalcAruMasterRida *CalcRow(int index) const { return static_cast<TCalcAruMasterRida *>(GetRow(index)); }

    // True when every row was computed; false after a formula error has been
    // shown. Database errors of the journal pass reach the caller.
    bool Calculate(const TCalcRunArgs &args);

    int GetColumnCount() const override;
    QString GetColumnTitle(int, bool) const override { return QString(); }
    QString GetPeriood() const override;
    QString GetVPeriood() const override;
    QString GetLeping() const override;
    QString GetProjekt() const override;
    QString GetObjekt() const override;
    QString GetAruTitle() const override;
    QString GetEsitusValuuta() const override { return Run.EsitusValuuta; }
    QString GetEsitusValuutaText() const override;
    QString GetAlgusKuupStr() const override;
    QString GetLopuKuupStr() const override;
    QString GetVPAlgusKuupStr() const override;
    QString GetVPLopuKuupStr() const override;

    // The run as stored by Calculate (the query is not owned).
    TCalcRunArgs Run;
    int RoundingMode = CalcRoundNone;

    // Formulas, variables and hiding (calcformulas.cpp).
    // A negative position is the row the visible walk stands on.
    bool IsRowIncluded(int position) const override;
    // What ExEvalVariable and ExEvalFunction answer for this statement.
    double EvalVariable(const QString &name, bool &found);
    double EvalFunction(const QString &name, const double *arguments, int count, bool &found);
    // TAPSUS: the rounding step of the run's precision.
    double PrecisionStep() const;

    // 8, 11, 14 or 20: the columns of a detail row under the run's flags.
    int DetailColumnCount() const;
    // The journal value (k of -k) at a position of the detail columns, 0
    // past their end.
    int DetailValueAt(int position) const;

    // Whether the presentation rates of the journal's currencies differ
    // between the period's and the comparison's end, kept on the statement
    // cache for one top-level calculation. Without a cache nothing is
    // checked, and the comparison's closing sums are then always read from
    // the journal.
    void CheckPresentationRates();

protected:
    // Fills the journal values of the rows that need them (and their detail
    // rows): the rows without a text filter in one aggregate pass over the
    // journal, each row with one by a statement of its own.
    virtual void RunJournalPass(const QList<TCalcAruMasterRida *> &rows);
    // The value of sum n of the row; may compute other sums on demand,
    // pushing the pending ones on RecStack.
    virtual double ComputeSum(TCalcAruMasterRida &row, int n);
    // Company figures of the period (index 0) and the comparison period (1).
    virtual double AverageEmployees(int period);
    virtual double CarCount(int period, int kind);
    virtual double CapitalisationLimit(int period);
    virtual double TaxConstant(const QString &code, bool &found, const QDate &date);

    // Only during the formula pass.
    Pinu *RowStack = nullptr;
    Pinu *RecStack = nullptr; // TCalcSumRef entries, freed by the pass
    TCalcAruMasterRida *CurrentRow = nullptr;
    int CurrentSum = 0;
    // The row whose hide-if expression is being evaluated.
    mutable TCalcAruMasterRida *HideIfRow = nullptr;
    // Rows whose hide-if expression failed in this run: shown, and not
    // evaluated (nor reported) again.
    mutable QSet<const TCalcAruMasterRida *> FailedHideIf;
    TCalcFigure Employees[2];
    TCalcFigure Cars[2][2]; // [period][kind 1, 2]
    TCalcFigure AssetLimit[2];

private:
    void lookUpNames();
    bool formulaPass();
    void freeStacks();
    // The row an unprefixed name belongs to; none outside an evaluation.
    TCalcAruMasterRida *currentFormulaRow() const;
    double referenceValue(const QString &text, bool &found);
};
