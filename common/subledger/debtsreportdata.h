#pragma once

// What the debts and prepayments report computes without a window: its
// parameters, the statement it reads the open items with, the ageing
// columns a list of break days gives, and the days to a due date.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

namespace subledger
{

// The report's choices as the dialog takes them.
struct TDebKredVolgParams {
    int FVolaPool = 1; // 1 receivables, 2 payables
    int FAllkontoNr = 0; // one sub-account; 0 all
    int FLepingId = 0; // one contract; 0 all
    bool FSeoArveId = false; // items kept apart per reference
    bool FSeoLepingId = false; // items kept apart per contract
    bool FKandereadEraldi = false; // every entry row apart
    int FGrupeeri = 0; // 0 none, 1 per sub-account, 2 per sub-account and contract
    int FNaitaSaldod = 0; // header balances: 0 all, 1 positive, 2 not zero, 3 negative
    QString FKontod; // account filter text; empty: the side's accounts
    QDate FLopuKuup; // report date; null: today
    QString FMurdePaevad; // ageing break days, "7,14,30"
};

// The statement of the rows query. The account list number is 0 without an
// account filter, and the procedure with the list is used otherwise.
QString BuildDebKredVolgSql(const TDebKredVolgParams &p, int accountListNumber);

// The parameter lines of the window, in their order.
QStringList DebKredVolgParamLines(const TDebKredVolgParams &p);

// Days from the report date to the due date (the document date when there
// is no due date): positive not yet due, 0 due that day, negative overdue.
// Only debts have them; false for a prepayment, a zero or a row without dates.
bool DaysToDueDate(
    double openAmount, const QDate &dueDate, const QDate &docDate, const QDate &reportDate, int &days);

// Whether a debt counts as overdue ("VõlgÜleAja") with those days to its due
// date: one due on the report date does. A debt without a due date is due on
// its document date, and is overdue only once that day has passed: an
// invoice of today with no term is not yet late. A debt without any date
// (no days) counts as due.
bool CountsOverdue(bool hasDays, int days, bool hasDueDate);

// One ageing column: shown or not, the lower end of its interval in days
// past due, and its title.
struct TAgeingColumn {
    bool visible = false;
    int tag = 0;
    QString label;
};

// The ageing columns of a list of break days: the future column
// (VOLG_TULEVIK), up to seven intervals (VOLG_VANUS_1 ... _7) and the
// older ones (VOLG_VANUS_VANEM). Pieces are split at "," and ";"; a piece
// that is no integer raises EConvertError.
struct TAgeingLayout {
    static constexpr int IntervalCount = 7;
    TAgeingColumn future;
    std::array<TAgeingColumn, IntervalCount> intervals;
    TAgeingColumn older;
};
TAgeingLayout BuildAgeingLayout(const QString &breakDays);

// Where a debt with that many days to its due date is counted: -1 the
// future column, 0 ... 6 an interval, 7 the older column; -2 none of them.
int AgeingSlot(const TAgeingLayout &layout, int daysToDue);

// The names of the amount columns of the header and totals rows, in their
// order: SALDO, ETTEMAKS, VOLG, VOLG_YLE_AJA, VOLG_TULEVIK,
// VOLG_VANUS_1 ... VOLG_VANUS_7, VOLG_VANUS_VANEM.
constexpr int AmountColumnCount = 5 + TAgeingLayout::IntervalCount + 1;
QStringList AmountColumnNames();
constexpr int FutureColumn = 4; // index of VOLG_TULEVIK among them

} // namespace subledger
