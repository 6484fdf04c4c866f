// The TSD form used before 2015: numbered cells computed from the journal and
// the declaration written as a text file of code and value lines.
#include "common/declarations/tsdaru.h"
#include "platform/rtl/fileerrors.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/referencecaches.h"
#include "common/dbcore/taxregisters.h"
#include "common/shell/conversions.h"
#include "platform/db/field.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/formatsettings.h"

#include <QDateTime>
#include <QFile>

namespace
{

// Bounds of the cell numbers, both included. GetCell and SetCell subtract FirstCell to index
// m_oldCells, so cell 102 is slot 0 and cell 231 is slot 129; widening the range needs an array of
// matching size.
constexpr int FirstCell = 102;
constexpr int LastCell = 231;

// GetTaxRateOfYear compares against these two names to choose a cached rate; a constant with
// another name is looked up on every call.
const QString IncomeTaxRate = QStringLiteral("TULUMAKSU_MAAR");
const QString SocialTaxRate = QStringLiteral("SOTSMAKSU_MAAR");

// Collects the texts of one statement. The cell queries leave their bound
// values in the module in the order the texts are built, so a statement's
// texts must be built right after clearing them and in the order they run.
class CellBatch
{
public:
    // Clearing here ties the bound values to this object's lifetime: a second batch created before
    // the first has run would wipe the values the first one still needs.
    explicit CellBatch(TdmTsdAru &module)
        : m(module)
    {
        m.ClearCellSql();
    }
    // Empty texts are dropped, so a cell without SQL takes no part in the statement.
    void add(const QString &sql)
    {
        if (!sql.isEmpty()) texts << sql;
    }
    // With no texts collected nothing is run and the callback is never called, so the cells keep
    // what they held.
    void run(const QString &tail, const std::function<void(db::SqlStatement &)> &row)
    {
        if (!texts.isEmpty()) m.RunCells(texts, tail, row);
    }
    // Each row's amount goes to the cell its SUMMA_ID names (after mapping).
    void addToCells(const std::function<int(int)> &mapCode = {})
    {
        run(QString(), [this, &mapCode](db::SqlStatement &q) {
            int code = q.AsInteger(QStringLiteral("SUMMA_ID"));
            if (mapCode) code = mapCode(code);
            // Adds to the cell, since several rows may carry the same SUMMA_ID. SetCell rounds the
            // running total at each row, and a code outside the cell range is silently ignored.
            m.SetCell(code, m.GetCell(code) + q.AsFloat(QStringLiteral("SUMMA")));
        });
    }

private:
    TdmTsdAru &m;
    QStringList texts;
};

// A plain monthly cell: no grouping, no partner, no income kind.
QString plainCellSql(TdmTsdAru &m, int code, int amountKind, const QDate &start, const QDate &end,
    int subAccountCondition = -1)
{
    // CellSql takes the end date before the start date, the reverse of this helper's own order. A
    // sub-account condition of -1 is what cells without such a split pass; CalcVormCells gives 1
    // and 0 for cells 106 and 107.
    return m.CellSql(code, false, false, false, false, false, amountKind, QString(), true,
        subAccountCondition, end, start);
}

// Every income kind of the report type's annex 1 descriptions as cell 133,
// by person sub-account, split by the tax-free income application.
QString lisa1ColumnSql(TdmTsdAru &m, const QDate &start, const QDate &end)
{
    // The dataset is shared with the rest of the program: it is opened on demand, left open, and
    // its cursor is moved to the end by the loop.
    db::Query &kinds = m.dm.TaxRegisters->quTsdLisa1;
    if (!kinds.Active()) kinds.Open();
    QStringList pieces;
    for (kinds.First(); !kinds.Eof(); kinds.Next()) {
        const QString filter = kinds.FieldByName(QStringLiteral("FORMULA_STRING"))->AsString().trimmed();
        const QString kind = kinds.FieldByName(QStringLiteral("TULULIIK_KOOD"))->AsString().trimmed();
        // Without a kind the piece would lack the LIIK column the union needs,
        // and its amounts could not be told apart from the plain cells anyway.
        if (filter.isEmpty() || kind.isEmpty()) continue;
        // Each kind gives two pieces, one per value of the application flag, so two usable kinds
        // make four pieces. CalcLisa1Text later groups its rows by that flag, read from the column
        // MV.
        for (int application : { 1, 0 })
            pieces << m.BuildCellSql(
                filter, 133, QString(), false, false, false, application, 1, kind, true, 1, true, end, start);
    }
    // The joined pieces count as one text in the caller's batch. With no usable kind the result is
    // empty, which CellBatch::add drops.
    return pieces.join(QStringLiteral(" UNION ALL "));
}

// Dates follow the program's short date format, unlike amounts, whose decimal point is fixed in
// AddAmount.
QString shortDate(const QDate &date)
{
    return db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(date, QTime(0, 0)));
}

} // namespace

// --- cells -------------------------------------------------------------------------

double TdmTsdAru::GetCell(int number) const
{
    // An unknown number reads as zero, so sums over cells need no range check of their own.
    if (number < FirstCell || number > LastCell) return 0;
    return m_oldCells[std::size_t(number - FirstCell)];
}

void TdmTsdAru::SetCell(int number, double value)
{
    if (number < FirstCell || number > LastCell) return;
    // Rounding on every write means that formulas reading a cell work from the rounded value, the
    // same one that is printed. A rounding step of zero or less stores the value as it is.
    m_oldCells[std::size_t(number - FirstCell)] = RoundingStep > 0 ? RoundTo(value, RoundingStep) : value;
}

// --- lines -------------------------------------------------------------------------

void TdmTsdAru::AddLine(const QString &text, QStringList *list)
{
    (list ? *list : OutputLines).append(text);
}

// Writes two lines, the code and then its first value: code 1 with the text 2010 gives "#1" and
// "2010". Further values of the same code follow through AddLine or AddAmount.
void TdmTsdAru::AddCodeLine(int code, const QString &text, QStringList *list)
{
    AddLine(QLatin1Char('#') + QString::number(code), list);
    AddLine(text, list);
}

void TdmTsdAru::AddAmountLine(int code, bool skipWhenZero, QStringList *list, double amount)
{
    // Skipping leaves out the code line together with the amount, so a code never stands without
    // its value.
    if (skipWhenZero && amount == 0) return;
    AddLine(QLatin1Char('#') + QString::number(code), list);
    AddAmount(list, amount);
}

void TdmTsdAru::AddAmount(QStringList *list, double amount)
{
    // The file is read by the tax board, so the point is the decimal
    // separator whatever the workstation shows.
    const int dot = int(NumberFormat.indexOf(QLatin1Char('.')));
    // The decimals are the characters after the point in NumberFormat: "0.00" has four characters
    // with the point at index 1, giving 2. A format without a point gives whole numbers.
    const int decimals = dot < 0 ? 0 : int(NumberFormat.size()) - dot - 1;
    QString text = QString::number(amount, 'f', decimals);
    // A tiny negative remainder must not reach the file as "-0.00".
    if (text.startsWith(QLatin1Char('-')) && QString::number(-amount, 'f', decimals).toDouble() == 0)
        text.remove(0, 1);
    AddLine(text, list);
}

// --- tax rates -------------------------------------------------------------------

double TdmTsdAru::GetTaxRateOfYear(const QString &constant, int year, bool &found)
{
    // These point to the cache of the requested constant and stay null for other constants. The
    // flag is true while the rate still has to be read.
    bool *toRead = nullptr;
    double *rate = nullptr;
    if (constant == IncomeTaxRate) {
        toRead = &m_readIncomeTax;
        rate = &m_incomeTaxRate;
    } else if (constant == SocialTaxRate) {
        toRead = &m_readSocialTax;
        rate = &m_socialTaxRate;
    }
    // The cached rate is not stored with its year, so the flags must be set to true again before a
    // different year is asked for.
    if (toRead && !*toRead) {
        found = true;
        return *rate;
    }

    found = false;
    double value = 0;
    // The rate is the one valid on 1 January of the year. When the main data module is of another
    // class or has no caches, found stays false and the error below is reported.
    if (auto *tolvar = qobject_cast<TdmTolvarMainData *>(&dm); tolvar && tolvar->Caches)
        value = tolvar->Caches->GetTaxConstantValue(constant, &found, QDate(year, 1, 1), QString());
    if (!found) {
        // A rate of another year or of zero would give a declaration that
        // looks right and is not; the run stops and names what is missing.
        const QString message
            = QStringLiteral("VIGA: ei leia aasta %1 maksumäära %2").arg(QString::number(year), constant);
        // The same missing rate is listed once, however many times it is asked for. The flag is
        // left unchanged here, so the next call looks the rate up again.
        if (!Errors.contains(message)) Errors << message;
        return 0;
    }
    // Rates are kept as fractions; a database from before that may still
    // hold one in percent, and no rate reaches 100 %: above one is a
    // percentage, or the gross-up r / (1 - r) would turn negative.
    if (value > 1) value /= 100;
    // Cached only after the conversion to a fraction, so that every later call gets the same
    // scale: a stored 33 is kept and returned as 0.33.
    if (toRead) {
        *rate = value;
        *toRead = false;
    }
    return value;
}

double TdmTsdAru::GetIncomeTaxGrossUp(int year, bool &found)
{
    const double r = GetTaxRateOfYear(IncomeTaxRate, year, found);
    if (!found) return 0;
    // Turns a rate on the gross amount into one on the net amount: a rate of 0.2 gives 0.2 / 0.8 =
    // 0.25, so a net 80 carries a tax of 20 and a gross of 100. The rate must stay below 1, or the
    // divisor is zero.
    return r / (1 - r);
}

double TdmTsdAru::GetSocialTaxRate(int year, bool &found)
{
    return GetTaxRateOfYear(SocialTaxRate, year, found);
}

// --- the steps ---------------------------------------------------------------------

bool TdmTsdAru::CalcTextForm()
{
    // The steps add to the cells and append to the line lists, so without this reset a second run
    // would double the amounts and repeat the lines.
    m_oldCells.fill(0);
    Lisa1Lines.clear();
    Group30Lines.clear();
    Group32Lines.clear();
    const QDate &start = PerAlgus;
    const QDate &end = PerLopp;
    // The first step that fails stops the chain, and the cells of the later steps stay at zero.
    // CalcVormCells must come last, because it builds the main form from cells that the annex
    // steps have filled, such as 162, 184 and 192.
    return CalcLisa1Text(start, end) && CalcLisa2Cells(start, end) && CalcLisa3Cells(start, end)
        && CalcLisa4Cells(start, end) && CalcLisa5Cells(start, end) && CalcLisa6Text(start, end)
        && CalcBalanceCells(start, end) && CalcLisa7Text(start, end) && CalcVormCells(start, end);
}

bool TdmTsdAru::CalcLisa1Text(const QDate &start, const QDate &end)
{
    CellBatch batch(*this);
    for (int code = 122; code <= 130; ++code) {
        const int kind = (code == 125 || code == 127 || code == 129) ? 1 : 0;
        batch.add(
            CellSql(code, true, false, false, false, true, kind, QStringLiteral("00"), true, 1, end, start));
    }
    // Added after the plain cells, so that its bound values also come after theirs.
    batch.add(lisa1ColumnSql(*this, start, end));

    // One person group: a sub-account with one application flag.
    struct Group {
        // False only until the first row arrives; it keeps finish() from writing a group when the
        // query gave no rows.
        bool open = false;
        int subAccount = 0;
        int application = 0;
        QString code, name;
        // Index 0 is cell 122 and index 8 is cell 130.
        std::array<double, 9> amounts {};
        QStringList kindLines; // code 181
    } group;
    bool lookupFailed = false;

    auto finish = [this, &group]() {
        // An empty code marks a person whose lookup failed; nothing of that group is written.
        if (!group.open || group.code.isEmpty()) return;
        bool any = false;
        for (double a : group.amounts)
            any = any || a != 0;
        // The code 18 block appears only when some of the nine amounts is not zero. The code 181
        // lines collected for the group are written after it in either case.
        if (any) {
            // Cells 124, 126, 128 and 130 are reductions: the form shows them
            // with the opposite sign.
            for (int i : { 2, 4, 6, 8 })
                group.amounts[std::size_t(i)] = -group.amounts[std::size_t(i)];
            // The block is the personal code, the name, the application flag as "1" or an empty
            // line, and then the nine amounts. The sign change above touches only these lines; the
            // cell totals keep the sign of the query.
            AddCodeLine(18, group.code, &Lisa1Lines);
            AddLine(group.name, &Lisa1Lines);
            AddLine(group.application == 1 ? QStringLiteral("1") : QString(), &Lisa1Lines);
            for (double a : group.amounts)
                AddAmount(&Lisa1Lines, a);
        }
        Lisa1Lines << group.kindLines;
    };

    // The sort keeps all rows of one sub-account and application flag together. A group is closed
    // as soon as either key changes, so another order would split a person into several blocks.
    batch.run(QStringLiteral("ORDER BY 1, 5, 2, 3"), [&](db::SqlStatement &q) {
        const int subAccount = q.AsInteger(QStringLiteral("ALLKONTO_NR"));
        const int application = q.AsInteger(QStringLiteral("MV"));
        if (!group.open || subAccount != group.subAccount || application != group.application) {
            finish();
            group = Group();
            group.open = true;
            group.subAccount = subAccount;
            group.application = application;
            double partTimeRate = 0;
            QString country, error;
            const int person = q.IsNull(QStringLiteral("I_K_ID")) ? 0 : q.AsInteger(QStringLiteral("I_K_ID"));
            if (!FindPerson(subAccount, person, end, partTimeRate, country, error, group.name, group.code)) {
                // The run goes on after a failed lookup, so that one pass reports every person
                // with missing data; the step still returns false at the end.
                Errors << QStringLiteral("* ") + error;
                lookupFailed = true;
                group.code.clear();
            }
        }
        const int cell = q.AsInteger(QStringLiteral("SUMMA_ID"));
        // Each row is rounded before it is added, so the person's line and the cell total are sums
        // of the same rounded amounts.
        const double amount = RoundTo(q.AsFloat(QStringLiteral("SUMMA")), RoundingStep);
        if (cell >= 122 && cell <= 130) {
            group.amounts[std::size_t(cell - 122)] += amount;
            SetCell(cell, GetCell(cell) + amount);
        } else if (cell == 133) {
            const QString kind = q.AsString(QStringLiteral("LIIK")).trimmed();
            // Once any lookup has failed, no more kind lines are collected, for later persons
            // either, since the step will be refused anyway.
            if (!kind.isEmpty() && kind != QLatin1String("00") && amount != 0 && !lookupFailed) {
                AddCodeLine(181, group.code, &group.kindLines);
                AddLine(kind, &group.kindLines);
                AddAmount(&group.kindLines, amount);
            }
        }
    });
    // A group is normally closed by the first row of the next one; the last group has no such row
    // and is closed here.
    finish();
    return !lookupFailed;
}

bool TdmTsdAru::CalcLisa2Cells(const QDate &start, const QDate &end)
{
    bool haveG = false, haveS = false;
    const double g = GetIncomeTaxGrossUp(Aasta, haveG);
    const double s = GetSocialTaxRate(Aasta, haveS);
    // Both rates are asked for before the test, so when both are missing a single run names both.
    if (!haveG || !haveS) return false;

    CellBatch batch(*this);
    // The six cells left out are computed below from the queried ones; querying them too would add
    // journal amounts to derived values.
    for (int code = 134; code <= 153; ++code)
        if (code != 139 && code != 142 && code != 143 && code != 146 && code != 147 && code != 150)
            batch.add(plainCellSql(*this, code, 0, start, end));
    if (After2010)
        for (int code : { 186, 189, 190, 191 })
            batch.add(plainCellSql(*this, code, 0, start, end));
    batch.addToCells();

    // Cell 142 is the difference of 140 and 141, and 139 repeats it. Cells 143 and 147 repeat 146
    // and 150 in the same way.
    SetCell(142, GetCell(140) - GetCell(141));
    SetCell(139, GetCell(142));
    SetCell(146, GetCell(144) - GetCell(145));
    SetCell(143, GetCell(146));
    // Only an excess of 149 over 148 counts: 100 in 148 and 130 in 149 give 30, while the reverse
    // leaves 150 at zero.
    if (GetCell(148) < GetCell(149)) SetCell(150, GetCell(149) - GetCell(148));
    SetCell(147, GetCell(150));
    double total = 0;
    // The list takes the results 142, 146 and 150 but not their copies 139, 143 and 147 or the
    // cells they are computed from, which would count the same amounts again.
    for (int code : { 134, 135, 136, 137, 138, 142, 146, 150, 151, 152, 153 })
        total += GetCell(code);
    SetCell(154, total);
    // With a net total of 800, an income tax rate of 0.2 and a social tax rate of 0.33, cell 155
    // is 800 * 0.25 = 200, cell 156 is 1000 and cell 157 is 330.
    SetCell(155, GetCell(154) * g);
    SetCell(156, GetCell(154) + GetCell(155));
    SetCell(157, GetCell(156) * s);
    if (After2010) {
        SetCell(187, g * GetCell(186));
        SetCell(188, (GetCell(186) + GetCell(187)) * s);
        // What 190 and 191 hold is deducted from the computed taxes. CalcVormCells adds the
        // results to cells 109 and 110 of the main form.
        SetCell(192, GetCell(187) - GetCell(190));
        SetCell(193, GetCell(188) - GetCell(191));
    }
    return true;
}

bool TdmTsdAru::CalcLisa3Cells(const QDate &start, const QDate &end)
{
    CellBatch batch(*this);
    for (int code : { 158, 166, 177 })
        batch.add(plainCellSql(*this, code, 0, start, end));
    // Cell 167 runs from the start of the year to the end of the month, as does the 105 text
    // below, while the three cells above cover the month alone.
    batch.add(plainCellSql(*this, 167, 0, AastaAlgus, end));
    // Cell 162 is the year-to-date amount of what cell 105 describes for the
    // month; cell 105 is not queried in this step, so its code here stands
    // for 162 and the monthly 105 of the last step stays its own.
    batch.add(plainCellSql(*this, 105, 1, AastaAlgus, end));
    batch.addToCells([](int code) { return code == 105 ? 162 : code; });
    return true;
}

bool TdmTsdAru::CalcLisa4Cells(const QDate &start, const QDate &end)
{
    bool haveG = false;
    const double g = GetIncomeTaxGrossUp(Aasta, haveG);
    if (!haveG) return false;

    CellBatch batch(*this);
    for (auto [code, kind] : { std::pair { 179, 1 }, { 180, 0 }, { 181, 1 }, { 182, 2 }, { 194, 1 } })
        batch.add(plainCellSql(*this, code, kind, start, end));
    batch.addToCells();

    // Cell 194 has a number far from the others but belongs to the same total.
    SetCell(183, GetCell(179) + GetCell(180) + GetCell(181) + GetCell(182) + GetCell(194));
    const double x = GetCell(183) * g;
    // The tax is split by sign and both cells hold positive values: with a factor of 0.25, a total
    // of 400 puts 100 in 184 and a total of -400 puts 100 in 185. A zero total leaves both at
    // zero.
    if (x > 0) SetCell(184, x);
    if (x < 0) SetCell(185, -x);
    return true;
}

bool TdmTsdAru::CalcLisa5Cells(const QDate &start, const QDate &end)
{
    bool haveG = false;
    const double g = GetIncomeTaxGrossUp(Aasta, haveG);
    if (!haveG) return false;

    CellBatch batch(*this);
    batch.add(plainCellSql(*this, 201, 1, start, end));
    batch.addToCells();

    SetCell(212, GetCell(201) * g);
    SetCell(213, GetCell(200) + GetCell(212));
    const double d = GetCell(213) - GetCell(214) - GetCell(215);
    // The result goes to one cell of the pair, always without a minus: 30 fills 217 with 30, and
    // -30 fills 216 with 30.
    if (d > 0)
        SetCell(217, d);
    else
        SetCell(216, -d);
    return true;
}

bool TdmTsdAru::CalcLisa6Text(const QDate &start, const QDate &end)
{
    CellBatch batch(*this);
    for (int code : { 226, 227, 228 })
        batch.add(CellSql(code, false, true, true, true, false, 2, QString(), true, -1, end, start));

    struct Group {
        bool open = false;
        int partner = 0;
        QDate day;
        QString country, name, regNo;
        double share = 0;
        std::array<double, 3> amounts {}; // 226, 227, 228
    } group;

    auto finish = [this, &group]() {
        if (!group.open) return;
        // A partner's day whose three amounts are all zero leaves no lines and adds nothing to the
        // cells.
        if (group.amounts[0] == 0 && group.amounts[1] == 0 && group.amounts[2] == 0) return;
        AddCodeLine(32, group.country, &Group32Lines);
        AddLine(group.name, &Group32Lines);
        AddLine(group.regNo, &Group32Lines);
        AddAmount(&Group32Lines, group.share);
        AddLine(QStringLiteral("10"), &Group32Lines);
        AddLine(shortDate(group.day), &Group32Lines);
        for (double a : group.amounts)
            AddAmount(&Group32Lines, a);
        // Cell 228 is the balance of the code 322 block, made by the balance
        // step from the same accounts; the groups' 228 amounts belong to
        // their own lines only, or the month's credits would count twice.
        SetCell(226, GetCell(226) + group.amounts[0]);
        SetCell(227, GetCell(227) + group.amounts[1]);
    };

    // Ordered by partner, entry date, cell: a group is one partner on one day,
    // and its three cells must not be split by another day's rows.
    batch.run(QStringLiteral("ORDER BY 1, 8, 2"), [&](db::SqlStatement &q) {
        const int partner = q.AsInteger(QStringLiteral("PART_ID"));
        const QDate day = q.AsDate(QStringLiteral("KANDE_KUUP"));
        if (!group.open || partner != group.partner || day != group.day) {
            finish();
            group = Group();
            group.open = true;
            group.partner = partner;
            group.day = day;
            // The partner's details and share are taken from the first row of the group; later
            // rows only add amounts.
            group.country = q.AsString(QStringLiteral("RIIGI_KOOD")).trimmed();
            group.name = q.AsString(QStringLiteral("NIMI")).trimmed();
            group.regNo = q.AsString(QStringLiteral("REGNR")).trimmed();
            group.share = q.AsFloat(QStringLiteral("OSALUSE_MAAR"));
        }
        const int cell = q.AsInteger(QStringLiteral("SUMMA_ID"));
        if (cell >= 226 && cell <= 228)
            group.amounts[std::size_t(cell - 226)]
                += RoundTo(q.AsFloat(QStringLiteral("SUMMA")), RoundingStep);
    });
    finish();
    return true;
}

bool TdmTsdAru::CalcBalanceCells(const QDate &start, const QDate &end)
{
    // The cell's own accounts, once per amount; each runs alone so that the
    // target cell never depends on the columns a description adds.
    const QString kind = QStringLiteral("228");
    // Each call makes its own batch, which clears the bound values of the previous one. Rows add
    // to the target cell, so two calls with the same target are summed.
    auto addBalance = [this, &kind](int target, int amountKind, const QDate &from, const QDate &to) {
        CellBatch batch(*this);
        batch.add(CellSql(228, false, false, false, false, false, amountKind, kind, false, -1, to, from));
        batch.run(QString(), [this, target](db::SqlStatement &q) {
            SetCell(target, GetCell(target) + q.AsFloat(QStringLiteral("SUMMA")));
        });
    };
    // Cell 228 is built from two calls: amount kind 0 up to the day before the period, then amount
    // kind 1 within it. For a period starting on 1 March the first call ends on the last day of
    // February, so no day is covered twice.
    addBalance(228, 0, QDate(), start.addDays(-1));
    addBalance(228, 1, start, end);
    addBalance(229, 2, start, end);
    addBalance(231, 0, QDate(), end);
    return true;
}

bool TdmTsdAru::CalcLisa7Text(const QDate &start, const QDate &end)
{
    CellBatch batch(*this);
    for (int code : { 221, 222 })
        batch.add(CellSql(code, false, true, false, true, false, 1, QString(), true, -1, end, start));

    struct Group {
        bool open = false;
        int partner = 0;
        QString regNo, name, country, address;
        // Stays null until a row brings a share; a partner without one is written with a share of
        // 0.
        QVariant share;
        std::array<double, 2> amounts {}; // 221, 222
    } group;

    auto finish = [this, &group]() {
        // Only partners with a nonzero amount are written, and only they add to cells 221 and 222,
        // so the totals agree with the printed lines.
        if (!group.open || (group.amounts[0] == 0 && group.amounts[1] == 0)) return;
        // The registration number is written twice on purpose of the layout: as the first value of
        // code 30 and again after the country.
        AddCodeLine(30, group.regNo, &Group30Lines);
        AddLine(group.name, &Group30Lines);
        AddLine(group.country, &Group30Lines);
        AddLine(group.regNo, &Group30Lines);
        AddLine(group.address, &Group30Lines);
        AddLine(QStringLiteral("DK"), &Group30Lines);
        AddAmount(&Group30Lines, group.amounts[0]);
        AddAmount(&Group30Lines, group.amounts[1]);
        AddAmount(&Group30Lines, group.share.toDouble());
        SetCell(221, GetCell(221) + group.amounts[0]);
        SetCell(222, GetCell(222) + group.amounts[1]);
    };

    batch.run(QStringLiteral("ORDER BY 1, 2"), [&](db::SqlStatement &q) {
        const int partner = q.AsInteger(QStringLiteral("PART_ID"));
        if (!group.open || partner != group.partner) {
            finish();
            group = Group();
            group.open = true;
            group.partner = partner;
            group.regNo = q.AsString(QStringLiteral("REGNR")).trimmed();
            group.name = q.AsString(QStringLiteral("NIMI")).trimmed();
            group.country = q.AsString(QStringLiteral("RIIGI_KOOD")).trimmed();
            group.address = q.AsString(QStringLiteral("AADRESS")).trimmed();
        }
        // A holding that starts or ends within the month gives the partner
        // rows with and without a share; the share is the partner's.
        if (!q.IsNull(QStringLiteral("OSALUSE_MAAR"))) group.share = q.Value(QStringLiteral("OSALUSE_MAAR"));
        const int cell = q.AsInteger(QStringLiteral("SUMMA_ID"));
        if (cell == 221 || cell == 222)
            group.amounts[std::size_t(cell - 221)]
                += RoundTo(q.AsFloat(QStringLiteral("SUMMA")), RoundingStep);
    });
    finish();
    return true;
}

bool TdmTsdAru::CalcVormCells(const QDate &start, const QDate &end)
{
    bool haveG = false;
    const double g = GetIncomeTaxGrossUp(Aasta, haveG);
    if (!haveG) return false;

    CellBatch batch(*this);
    for (int code = 103; code <= 110; ++code) {
        // Cells 106 and 107 are told apart by the sub-account condition; the other cells pass -1.
        const int condition = code == 106 ? 1 : code == 107 ? 0 : -1;
        batch.add(plainCellSql(*this, code, code == 105 ? 1 : 0, start, end, condition));
    }
    batch.addToCells();

    // These cells are shown with the opposite sign of the query result. Cell 105 is the one
    // queried here that keeps its sign.
    for (int code : { 103, 104, 106, 107, 108, 109, 110 })
        SetCell(code, -GetCell(code));
    if (After2010) {
        // Must follow the sign change, or the annex taxes would be deducted: a query result of -50
        // becomes 50, and a 192 of 10 makes it 60.
        SetCell(109, GetCell(109) + GetCell(192));
        SetCell(110, GetCell(110) + GetCell(193));
    }

    SetCell(159, GetCell(158) * g);
    // Cell 163 is 3 percent of the year-to-date amount in 162, so 10000 gives 300.
    SetCell(163, GetCell(162) * 3 * 0.01);
    if (GetCell(160) > GetCell(163)) SetCell(164, GetCell(160) - GetCell(163));
    SetCell(165, g * GetCell(164));
    SetCell(168, GetCell(162));
    SetCell(169, GetCell(168) * 2 * 0.01);
    // The limit is 2 percent of 168 plus a fixed sum for each month so far. With After2010 set,
    // month 3 and 10000 in 168, it is 200 + 3 * 32 = 296.
    SetCell(170, GetCell(169) + Kuu * (After2010 ? 32 : 500));
    // Only the part above the limit is taxed: 400 in 167 against a limit of 296 gives 104, and
    // with a factor of 0.25 cell 172 becomes 26. Within the limit both stay at zero.
    if (GetCell(167) > GetCell(170)) SetCell(171, GetCell(167) - GetCell(170));
    SetCell(172, g * GetCell(171));
    SetCell(178, g * GetCell(177));

    SetCell(111, GetCell(176) > 0 ? GetCell(176) : GetCell(178));
    if (GetCell(176) < 0) SetCell(112, -GetCell(176));
    SetCell(113, GetCell(184));
    SetCell(114, GetCell(185));
    // Cells 109 and 111 to 114 must have their final values by now. For example 60 in 109, 10 in
    // 111 and 100 in 113, with the rest zero, give 170.
    SetCell(117,
        GetCell(109) + GetCell(111) - GetCell(112) + GetCell(113) - GetCell(114) + GetCell(115)
            - GetCell(116));
    SetCell(118, GetCell(110));
    return true;
}

// --- the declaration -----------------------------------------------------------------

void TdmTsdAru::WriteTextLines()
{
    // A null list sends the amount to OutputLines.
    auto cell = [this](int code) { AddAmount(nullptr, GetCell(code)); };
    auto cells = [&cell](int first, int last) {
        for (int code = first; code <= last; ++code)
            cell(code);
    };
    // Values below a code carry no names and are told apart by position alone, so places without a
    // cell must still be filled.
    auto zeros = [this](int count) {
        for (int i = 0; i < count; ++i)
            AddAmount(nullptr, 0);
    };
    // Decides whether a block is written at all. The default exception of 0 is no cell number and
    // therefore excludes nothing.
    auto anyOf = [this](int first, int last, int except = 0) {
        for (int code = first; code <= last; ++code)
            if (code != except && GetCell(code) != 0) return true;
        return false;
    };

    AddLine(QStringLiteral("#044"));
    AddCodeLine(0, dm.Company.REGNR);
    AddCodeLine(1, QString::number(Aasta));
    AddCodeLine(2, QString::number(Kuu));

    // Each pair is the code in the file and the cell it shows. Zero amounts are left out here
    // together with their codes, unlike in the annex blocks below.
    for (auto [code, number] : { std::pair { 3, 103 }, { 4, 104 }, { 6, 105 }, { 61, 106 }, { 62, 107 },
             { 63, 108 }, { 7, 109 }, { 8, 110 }, { 9, 111 }, { 11, 112 }, { 13, 113 }, { 131, 114 },
             { 15, 115 }, { 151, 116 }, { 16, 117 }, { 17, 118 } })
        AddAmountLine(code, true, nullptr, GetCell(number));

    // These lines were prepared by CalcLisa1Text, so CalcTextForm must have run before the lines
    // are written.
    OutputLines << Lisa1Lines;

    if (anyOf(134, 157) || (After2010 && anyOf(186, 193))) {
        AddAmountLine(20, false, nullptr, GetCell(134));
        cells(135, 147);
        // After2008 swaps the order of 148 and 149, and below that of 152 and 153. It also moves
        // two filler zeros behind cell 154, so the block has 29 values up to cell 157 in both
        // layouts.
        if (After2008) {
            cell(149);
            cell(148);
        } else {
            cell(148);
            cell(149);
        }
        cells(150, 151);
        if (After2008) {
            cell(153);
            cell(152);
            zeros(3);
        } else {
            cell(152);
            cell(153);
            zeros(5);
        }
        cell(154);
        if (After2008) zeros(2);
        cells(155, 157);
        if (After2010) cells(186, 193);
        if (After2011) AddLine(QString());
    }

    // Cell 170 is left out of the test because it includes a fixed sum per month, which would make
    // the block appear even when nothing else is filled.
    if (anyOf(158, 178, 170)) {
        AddAmountLine(21, false, nullptr, GetCell(158));
        cells(159, 163);
        zeros(2);
        cells(164, 165);
        zeros(3);
        cells(166, 178);
    }

    if (anyOf(179, 185) || GetCell(194) != 0) {
        AddAmountLine(22, false, nullptr, 0);
        // The number of filler values depends on the form's layout, and the newest flag is tested
        // first. The whole block comes to 24 values with After2010, 60 with After2008 alone and 77
        // with neither.
        zeros(After2010 ? 6 : After2008 ? 42 : 50);
        if (After2010) {
            cell(179);
            cell(194);
        } else {
            // Layouts without After2010 have a single place for 179 and 194, so their sum is
            // written.
            AddAmount(nullptr, GetCell(179) + GetCell(194));
        }
        zeros(After2008 ? 4 : 5);
        cell(180);
        if (After2010) {
            zeros(7);
        } else if (After2008) {
            zeros(8);
        } else {
            zeros(2);
            cell(181);
            cell(182);
            zeros(12);
        }
        cells(183, 185);
    }

    if (anyOf(195, 217)) {
        AddAmountLine(23, false, nullptr, GetCell(195));
        cells(196, 217);
    }

    // The partners' lines come before the code 31 block, whose first two cells are the totals over
    // those partners.
    OutputLines << Group30Lines;

    if (anyOf(221, 225)) {
        AddAmountLine(31, false, nullptr, GetCell(221));
        cells(222, 225);
    }

    OutputLines << Group32Lines;

    // Cell 228 is not tested here, because it belongs to the code 322 block that follows.
    if (GetCell(226) != 0 || GetCell(227) != 0) {
        AddAmountLine(321, false, nullptr, GetCell(226));
        cell(227);
    }

    if (anyOf(228, 231)) {
        AddAmountLine(322, false, nullptr, GetCell(228));
        cells(229, 231);
    }
}

bool TdmTsdAru::SaveTextFile(const QString &fileName)
{
    // The tax board reads the file in the Baltic code page of the Estonian
    // workstations, whatever the machine writing it uses.
    QString text;
    // Every line ends with a carriage return and line feed, the last one included.
    for (const QString &line : OutputLines)
        text += line + QStringLiteral("\r\n");
    const QByteArray bytes = rtl::encode(text, QStringLiteral("WIN1257"));
    // A file that cannot be written is said at once: the user believes the
    // declaration saved otherwise.
    QFile file(fileName);
    // The tests run in this order and stop at the first failure. The flush pushes buffered bytes
    // out while an error can still be seen, since close() returns no result.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush())
        throw EAppError(
            QStringLiteral("Faili '%1' ei saa kirjutada: %2").arg(fileName, rtl::FileErrorText(file)));
    file.close();
    // Failure is never reported as false but thrown as EAppError, so a caller has to handle the
    // exception.
    return true;
}
