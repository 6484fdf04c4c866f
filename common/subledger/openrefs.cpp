/*
 * Lists the references with an open balance and lets the user take one row, or several when the
 * caller supplies ValitudViited. Direction decides the stored procedure, the caption and the
 * settings section, so Setup has to run before the query is built. Rows can be marked from a
 * payment explanation, first by document number and otherwise by covering the searched sum.
 * StoreSelection then copies the chosen rows into the window's result fields and the caller's
 * list, and the running total shows what would be taken.
 */
#include "common/subledger/openrefs.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtMath>

#include <algorithm>

namespace
{

// Only the digits 0 to 9 and the capitals A to Z count as part of a longer number. Small letters,
// spaces and punctuation end one.
bool OpenRefBlocks(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool OpenRefDigits(const QString &text)
{
    // Without this test all_of would call empty text a number.
    if (text.isEmpty()) return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

namespace subledger
{

// Tells whether the number stands by itself in the explanation. For 123, "arve 123, mai" and
// "nr123" match, since a small letter does not block, but "A123" and "1234" do not.
bool DocumentNumberStandsIn(const QString &explanation, const QString &number)
{
    // indexOf finds an empty string at position 0, so a row without a document number could
    // otherwise match.
    if (number.isEmpty()) return false;
    const qsizetype at = explanation.indexOf(number, 0, Qt::CaseSensitive);
    if (at < 0) return false;
    const qsizetype after = at + number.size();
    if (at > 0 && OpenRefBlocks(explanation.at(at - 1))) return false;
    if (after < explanation.size() && OpenRefBlocks(explanation.at(after))) return false;
    return true;
}

// Picks the rows, in list order, that together cover the searched sum. With balances 50, 30 and 40
// in one currency, 100 marks all three, the last only in part, while 80 marks the first two. When
// the rows do not reach the sum, all of them are marked, provided they add up to more than zero.
std::vector<int> RowsCoveringAmount(const std::vector<TOpenBalance> &rows, double searched,
    const QString &searchedCurrency, const std::function<double(const QString &currency)> &rate)
{
    std::vector<int> marked;
    if (searched == 0) return marked;
    // A single row with exactly the searched balance and currency wins over any combination: for
    // 100, the balances 60, 40 and 100 give only the third row.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Volg == searched && rows[i].ValKood == searchedCurrency) return { int(i) };
    // Turning the sign lets one loop serve both directions: for a searched -100, a balance of -60
    // counts as 60 towards a target of 100.
    const double sign = searched > 0 ? 1 : -1;
    const double target = searched * sign;
    // One rate for each row, into the searched currency. Rows already in that currency get 1
    // without a call to rate.
    std::vector<double> rates;
    for (const TOpenBalance &row : rows)
        rates.push_back(row.ValKood == searchedCurrency ? 1.0 : rate(row.ValKood));
    double sum = 0;
    // Adds only until the target is reached; the sum serves just to see whether the rows go in the
    // searched direction at all.
    for (size_t i = 0; i < rows.size() && sum < target; ++i)
        sum += rows[i].Volg * rates[i] * sign;
    if (sum <= 0) return marked;
    double rest = target;
    for (size_t i = 0; i < rows.size(); ++i) {
        double part = rows[i].Volg * sign * rates[i];
        // Capped at what is left, so rest ends at 0 and not below it. A row of the opposite sign
        // gives a negative part: it raises rest, is marked too, and later rows have to make up for
        // it.
        if (part > rest) part = rest;
        rest -= part;
        marked.push_back(int(i));
        // Subtracting doubles may leave a trace: 0.8 less 0.7 less 0.1 gives about 8e-17, not 0.
        // Without the tolerance the next row would be marked for nothing.
        if (qFuzzyIsNull(rest) || qAbs(rest) < 1e-9) break;
    }
    return marked;
}

} // namespace subledger

// DataSet is the finance module's quAutoRef, not a query of this window's own. m_binding is built
// from DataSet, and members are initialized in the order of their declaration, so DataSet has to
// stay declared before it.
TfmAutoRefList::TfmAutoRefList(QWidget *owner)
    : TfmListTransBaas(owner)
    , DataSet(registers::MainDataModule().Finance->quAutoRef)
    , m_binding(DataSet,
          registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// The variant that passes the caller's transaction, register mode and read-only state on to the
// base; the rest is the same as above.
TfmAutoRefList::TfmAutoRefList(QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
    , DataSet(registers::MainDataModule().Finance->quAutoRef)
    , m_binding(DataSet,
          registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmAutoRefList::build()
{
    setObjectName(QStringLiteral("fmAutoRefList"));
    // The search area holds the payment-explanation filter, shown only when
    // the caller has an explanation.
    panFilter = SearchArea();
    panFilter->setObjectName(QStringLiteral("panFilter"));
    auto *label = new QLabel(_(QStringLiteral("Makse &selgitus:")), panFilter);
    edMakseSelgitusFilt = new QLineEdit(panFilter);
    edMakseSelgitusFilt->setObjectName(QStringLiteral("edMakseSelgitusFilt"));
    label->setBuddy(edMakseSelgitusFilt);
    btOtsiSelgitus = new QPushButton(_(QStringLiteral("O&tsi")), panFilter);
    btOtsiSelgitus->setObjectName(QStringLiteral("btOtsiSelgitus"));
    btOtsiSelgitus->setToolTip(_(QStringLiteral("Otsi makse selgituse alusel sobivaid arvenumbreid")));
    cbOtsiMakseSelgitusAutom = new QCheckBox(_(QStringLiteral("Otsi alati kohe")), panFilter);
    cbOtsiMakseSelgitusAutom->setObjectName(QStringLiteral("cbOtsiMakseSelgitusAutom"));
    for (QWidget *w : std::initializer_list<QWidget *> {
             label, edMakseSelgitusFilt, btOtsiSelgitus, cbOtsiMakseSelgitusAutom })
        panFilter->layout()->addWidget(w);
    // The base's own search and clear buttons give way to btOtsiSelgitus, which searches by the
    // explanation.
    btOtsi->setVisible(false);
    btPuhasta->setVisible(false);
    connect(btOtsiSelgitus, &QPushButton::clicked, this,
        [this] { registers::Guarded([this] { SelectByAmount(edMakseSelgitusFilt->text()); }); });
    // clicked comes only from the user and not from setChecked, so setting the box in code does
    // not start a search.
    connect(cbOtsiMakseSelgitusAutom, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked) registers::Guarded([this] { SelectByAmount(edMakseSelgitusFilt->text()); });
    });

    // Has no text yet: Setup names it after the side opposite to Direction.
    btOtsiTeisest = new QPushButton(Panel2);
    btOtsiTeisest->setObjectName(QStringLiteral("btOtsiTeisest"));
    btOtsiLoetelust = new QPushButton(_(QStringLiteral("&Loetelu")), Panel2);
    btOtsiLoetelust->setObjectName(QStringLiteral("btOtsiLoetelust"));
    cbAsetaKoguVolaSaldo = new QCheckBox(_(QStringLiteral("Aseta &kogu võlasaldo")), Panel2);
    cbAsetaKoguVolaSaldo->setObjectName(QStringLiteral("cbAsetaKoguVolaSaldo"));
    cbAsetaKoguVolaSaldo->setVisible(false);
    lblSUM_Total_Title = new QLabel(_(QStringLiteral("Valitud võlgade summa:")), Panel2);
    lblSUM_Total_Title->setObjectName(QStringLiteral("lblSUM_Total_Title"));
    lblSUM_Total = new QLabel(QStringLiteral("0.00"), Panel2);
    lblSUM_Total->setObjectName(QStringLiteral("lblSUM_Total"));
    // The total stays hidden until UpdateSelectedTotal has something to show, which happens only
    // with ValitudViited set.
    lblSUM_Total_Title->setVisible(false);
    lblSUM_Total->setVisible(false);
    if (auto *bottom = qobject_cast<QBoxLayout *>(Panel2->layout())) {
        // Inserting from position 0 puts these controls, in this order, ahead of what the base
        // already placed in the row.
        int at = 0;
        for (QWidget *w : std::initializer_list<QWidget *> {
                 btOtsiTeisest, btOtsiLoetelust, cbAsetaKoguVolaSaldo, lblSUM_Total_Title, lblSUM_Total })
            bottom->insertWidget(at++, w);
    }
    // These two buttons only end the dialog with a result of their own, mrIgnore for the other
    // side and mrRetry for the list. Direction does not change here, so acting on the result is up
    // to the caller.
    connect(btOtsiTeisest, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrIgnore); });
    connect(btOtsiLoetelust, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrRetry); });
    btLias->setVisible(false);
    btLias->setEnabled(false);
    btKustuta->setVisible(false);
    btKustuta->setEnabled(false);
    btMuuda->setVisible(false);
    btMuuda->setEnabled(false);
    SetDataSet(&DataSet);
}

// OtsitavSumma and OtsitavValKood have to be set before this call, because the caption is put
// together here once. A direction other than 1 or 2 leaves the caption's main part and the
// other-side button without text.
void TfmAutoRefList::Setup(int direction)
{
    Direction = direction;
    QString caption;
    if (direction == 1) {
        caption = _(QStringLiteral("Viited, mis omavad võlga kreeditis"));
        btOtsiTeisest->setText(_(QStringLiteral("&D. võlg")));
    } else if (direction == 2) {
        caption = _(QStringLiteral("Viited, mis omavad võlga deebetis"));
        btOtsiTeisest->setText(_(QStringLiteral("K&r. võlg")));
    }
    // A searched sum of 0 means that none was given.
    if (OtsitavSumma != 0)
        caption += QStringLiteral(" (otsitav summa: ") + FloatToText(OtsitavSumma) + QLatin1Char(' ')
            + OtsitavValKood + QLatin1Char(')');
    setWindowTitle(caption);
    // Comes after Direction is set, since GetSettingsSection chooses the section by it.
    LoadSearchSettings();
}

// Calling this is also what makes the box appear. Without the call it stays hidden and unchecked,
// and PutWholeDebt gives false.
void TfmAutoRefList::SetPutWholeDebt(bool on)
{
    cbAsetaKoguVolaSaldo->setVisible(true);
    cbAsetaKoguVolaSaldo->setChecked(on);
}

bool TfmAutoRefList::PutWholeDebt() const
{
    return cbAsetaKoguVolaSaldo->isChecked();
}

// Both variants of the select must keep the columns that RowChoice and SelectByAmount read by
// name. The parameter names in the argument list are the ones SetQueryParams fills.
void TfmAutoRefList::BuildQuery(QStringList &sqlLines)
{
    const QString procedure = Direction == 1 ? QStringLiteral("D_VOLG_REF") : QStringLiteral("K_VOLG_REF");
    const QString arguments = QStringLiteral("(:KONTO_NR, :ALLKONTO_NR, :VAL_KOOD, :HEAD_ID, :REA_ID, 1)");
    if (!registers::MainDataModule().HasContracts) {
        sqlLines << QStringLiteral("SELECT ARVE_ID, ARVE_NIMI, SELGITUS, DOK_SUMMA, DOK_VOLG, HEAD_ID, "
                                   "KONTO_NR_OUT, RES_KUUP, DOK_TEG_NR, KM_KOOD, LEPING_ID, PROJEKT_ID, "
                                   "RIIGI_KOOD, VAL_KOOD FROM")
                 << procedure << arguments
                 << QStringLiteral("ORDER BY RES_KUUP,  LEPING_ID, ARVE_NIMI, KONTO_NR_OUT, HEAD_ID");
    } else {
        // With contracts the procedure name gets a 2, as in D_VOLG_REF2, and its rows are summed
        // by group. A group is left out only when both its sums are 0. The closing 6 in ORDER BY
        // is a column position, HEAD_ID, so a column added before it in the select would change
        // the sorting.
        sqlLines << QStringLiteral(
            "SELECT ARVE_ID, ARVE_NIMI, MAX(SELGITUS) AS SELGITUS, SUM(DOK_SUMMA) AS DOK_SUMMA, "
            "SUM(DOK_VOLG) AS DOK_VOLG, MAX(HEAD_ID) AS HEAD_ID, KONTO_NR_OUT, RES_KUUP, DOK_TYYP, "
            "DOK_TEG_NR, KM_KOOD, LEPING_ID, PROJEKT_ID, RIIGI_KOOD, VAL_KOOD FROM")
                 << procedure + QLatin1Char('2') << arguments
                 << QStringLiteral(
                        "GROUP BY VOLA_KATMISE_PRIORITEET, VOLA_KATMISE_EELIS_JRK, ARVE_ID, ARVE_NIMI, "
                        "KONTO_NR_OUT, RES_KUUP, DOK_TYYP, DOK_TEG_NR, KM_KOOD, LEPING_ID, "
                        "PROJEKT_ID, RIIGI_KOOD, VAL_KOOD HAVING SUM(DOK_SUMMA)<>0 OR "
                        "SUM(DOK_VOLG)<>0")
                 << QStringLiteral(
                        "ORDER BY VOLA_KATMISE_PRIORITEET DESC, RES_KUUP,VOLA_KATMISE_EELIS_JRK DESC, "
                        " LEPING_ID, ARVE_NIMI, KONTO_NR_OUT, 6");
    }
    // Set with each query and not in build, because the caller can assign ValitudViited only after
    // the window is made.
    DBGrid1->setSelectionMode(
        ValitudViited ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    // No real position or count has these values, so the next UpdateSelectedTotal cannot take the
    // new rows for the old ones and works the total out again.
    m_lastCurrent = -2;
    m_lastCount = -1;
}

void TfmAutoRefList::SetQueryParams(db::Query &query)
{
    query.ParamByName(QStringLiteral("KONTO_NR")).setAsString(KontoNr.trimmed());
    query.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(AllkontoNr);
    query.ParamByName(QStringLiteral("VAL_KOOD")).setAsString(ValKood);
    query.ParamByName(QStringLiteral("HEAD_ID")).setAsInteger(HeadId);
    query.ParamByName(QStringLiteral("REA_ID")).setAsInteger(ReaId);
}

// Row numbers of the marked rows from top to bottom, or none when a single row is chosen.
// selectedRows promises no order, hence the sort; callers rely on the first one being the topmost.
std::vector<int> TfmAutoRefList::MarkedRows() const
{
    std::vector<int> rows;
    if (!ValitudViited) return rows;
    for (const QModelIndex &index : DBGrid1->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Adds a row to the marks without dropping the others. Does nothing in single choice or for a
// negative row.
void TfmAutoRefList::MarkRow(int row)
{
    if (!ValitudViited || row < 0) return;
    auto *model = DBGrid1->model();
    // The model may load its rows in portions, and index would be invalid for a row not loaded
    // yet, so more are fetched until the row is there or none are left.
    while (row >= model->rowCount() && model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    DBGrid1->selectionModel()->select(
        model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TfmAutoRefList::ClearMarks()
{
    DBGrid1->selectionModel()->clearSelection();
}

// Collects the values of one row by its number, without moving the current record, so the total
// can use it while the user moves about. AllkontoNr and Direction come from the window, as the
// query does not return them.
ValitudViide TfmAutoRefList::RowChoice(int row) const
{
    const auto text = [this, row](const char *name) {
        return DataSet.valueAt(row, DataSet.FieldNames().indexOf(QLatin1String(name))).toString().trimmed();
    };
    ValitudViide v;
    v.ValKood = text("VAL_KOOD");
    v.AllkontoNr = AllkontoNr;
    v.Direction = Direction;
    v.KontoNrOut = text("KONTO_NR_OUT");
    v.ArveId = text("ARVE_ID");
    v.DokVolg = DataSet.valueAt(row, DataSet.FieldNames().indexOf(QStringLiteral("DOK_VOLG"))).toDouble();
    v.KmKood = text("KM_KOOD");
    v.LepingId = text("LEPING_ID");
    v.ProjektId = text("PROJEKT_ID");
    v.RiigiKood = text("RIIGI_KOOD");
    return v;
}

// Makes the row the window's result. ValKood, until now the currency given to the query, becomes
// the currency of the row. An ARVE_ID that is empty or not a number gives 0, and ResultCode is
// then "0".
void TfmAutoRefList::ReadRow(int row)
{
    const ValitudViide v = RowChoice(row);
    ArveId = v.ArveId.toInt();
    ResultCode = QString::number(ArveId);
    DokVolg = v.DokVolg;
    ValKood = v.ValKood;
    KontoNrOut = v.KontoNrOut;
    KmKood = v.KmKood;
    LepingId = v.LepingId;
    ProjektId = v.ProjektId;
    RiigiKood = v.RiigiKood;
}

// In multiple choice the current row is taken even if it was not marked: with rows 2 and 5 marked
// and 3 current, rows 2, 3 and 5 are added. The topmost also fills the window's own result fields.
// The rows are appended, so what the caller's list already held stays.
void TfmAutoRefList::StoreSelection()
{
    const int current = DataSet.RecNo();
    if (!ValitudViited) return ReadRow(current);
    MarkRow(current);
    bool first = true;
    for (int row : MarkedRows()) {
        if (first) ReadRow(row);
        first = false;
        ValitudViited->push_back(RowChoice(row));
    }
}

void TfmAutoRefList::LocateReference(const QString &text)
{
    if (text.isEmpty() || !DataSet.Active() || DataSet.IsEmpty()) return;
    // Text of digits alone is looked up as an id and anything else as a name, so "1024" goes to
    // ARVE_ID and "A-1024" to ARVE_NIMI.
    const QString column = OpenRefDigits(text) ? QStringLiteral("ARVE_ID") : QStringLiteral("ARVE_NIMI");
    // The current record is tried first, so that among equal values the cursor does not jump to
    // another row.
    bool found = DataSet.FieldByName(column)->AsString() == text;
    if (!found) found = DataSet.Locate(column, text);
    if (!found) return;
    const std::vector<int> marked = MarkedRows();
    // Marks that do not include the found row would be chosen along with it, so they are dropped;
    // marks that include it stay.
    if (!marked.empty() && std::find(marked.begin(), marked.end(), DataSet.RecNo()) == marked.end())
        ClearMarks();
}

// Gives the factor that turns an amount in from into to, on the day KursiKuup. With rates 0.5 and
// 2 it is 0.25, so 100 becomes 25. ok is only ever set to false, so the caller starts it as true
// and can gather the outcome of several calls in it.
double TfmAutoRefList::ConversionRate(const QString &from, const QString &to, bool &ok) const
{
    if (from == to) return 1;
    TdmTolvarMainData &dm = registers::MainDataModule();
    const QDate date = rtl::toQDate(KursiKuup);
    double rateFrom = 0, rateTo = 0;
    try {
        rateFrom = dm.Rates->GetCrossRate(dm.CompanyCode, from, date, QString());
        rateTo = dm.Rates->GetCrossRate(dm.CompanyCode, to, date, QString());
    } catch (const std::exception &) {
        // A currency without a rate on the day: no usable rate.
    }
    // The rates start at 0, so a lookup that raised ends up here together with a rate of zero or
    // less.
    if (rateFrom <= 0 || rateTo <= 0) {
        ok = false;
        return 1;
    }
    return rateFrom / rateTo;
}

// Old marks go even when the explanation is empty or the set is closed, so an empty search clears
// the marks.
void TfmAutoRefList::SelectByAmount(const QString &explanation)
{
    ClearMarks();
    if (explanation.isEmpty() || !DataSet.Active()) return;
    // Rows are walked by number up to RecordCount, so all of them have to be loaded first.
    DataSet.FetchAll();
    const int docNo = DataSet.FieldNames().indexOf(QStringLiteral("DOK_TEG_NR"));
    const int balance = DataSet.FieldNames().indexOf(QStringLiteral("DOK_VOLG"));
    const int currency = DataSet.FieldNames().indexOf(QStringLiteral("VAL_KOOD"));
    std::vector<subledger::TOpenBalance> rows;
    std::vector<int> toMark;
    for (int row = 0; row < DataSet.RecordCount(); ++row) {
        if (subledger::DocumentNumberStandsIn(explanation, DataSet.valueAt(row, docNo).toString().trimmed()))
            toMark.push_back(row);
        rows.push_back(
            { DataSet.valueAt(row, balance).toDouble(), DataSet.valueAt(row, currency).toString() });
    }
    // A document number in the explanation decides alone; the sum is tried only when no number
    // matched and a sum was given.
    if (toMark.empty() && OtsitavSumma != 0) {
        const auto rate = [this](const QString &from) {
            bool ok = true;
            return ConversionRate(from, OtsitavValKood, ok);
        };
        toMark = subledger::RowsCoveringAmount(rows, OtsitavSumma, OtsitavValKood, rate);
    }
    for (int row : toMark)
        MarkRow(row);
    const std::vector<int> marked = MarkedRows();
    // Moves to the topmost marked row, or to the first row when none is marked.
    DataSet.setRecNo(marked.empty() ? 0 : marked.front());
}

// Keeps the total label in step with the marks and the current row. Works only in multiple choice,
// and m_totalBusy keeps a call that comes in during the work from starting it over.
void TfmAutoRefList::UpdateSelectedTotal()
{
    if (!ValitudViited || !DataSet.Active() || m_totalBusy) return;
    m_totalBusy = true;
    // Clears the flag on each way out, early returns and exceptions included; left set, it would
    // stop the total for good.
    const auto done = rtl::onScopeExit([this] { m_totalBusy = false; });
    const int current = DataSet.RecNo();
    const std::vector<int> marked = MarkedRows();
    const bool currentMarked = std::find(marked.begin(), marked.end(), current) != marked.end();
    // The current row counts even when unmarked, because StoreSelection takes it too: rows 2 and 5
    // marked with 3 current make 3, with 5 current they make 2. A negative position means no
    // current row and adds nothing.
    const int counted = int(marked.size()) + (currentMarked || current < 0 ? 0 : 1);
    if (current == m_lastCurrent && counted == m_lastCount) return;
    m_lastCurrent = current;
    m_lastCount = counted;

    QString display = ValKood;
    // The currency for a mixed choice: the window's own when set, otherwise the base currency on
    // the rate day.
    const QString fallback
        = !ValKood.isEmpty() ? ValKood : registers::MainDataModule().GetBaseCurrency(rtl::toQDate(KursiKuup));
    bool ok = true;
    double total = 0;
    if (current >= 0) {
        auto rowValue = [this](int row, QString &currency) {
            const ValitudViide v = RowChoice(row);
            currency = v.ValKood;
            return v.DokVolg;
        };
        if (marked.empty() || (marked.size() == 1 && currentMarked)) {
            QString currency;
            const double value = rowValue(current, currency);
            if (display.isEmpty()) display = currency;
            total = RoundMoney(value * ConversionRate(currency, display, ok));
        } else {
            std::vector<int> rows;
            // An unmarked current row goes first, so when ValKood is empty its currency is the one
            // the total starts in.
            if (!currentMarked) rows.push_back(current);
            rows.insert(rows.end(), marked.begin(), marked.end());
            bool converted = false;
            for (int row : rows) {
                QString currency;
                const double value = rowValue(row, currency);
                if (display.isEmpty()) display = currency;
                // The total stays in the first row's currency until a row in another one comes.
                // With ValKood empty and EUR as base, 100 USD and then 50 SEK turns the 100 into
                // EUR before the SEK row is added, also in EUR. converted lets this happen once;
                // from then on display no longer changes.
                if (currency != display && !converted) {
                    total = RoundMoney(total * ConversionRate(display, fallback, ok));
                    display = fallback;
                    converted = true;
                }
                // Each row is rounded after conversion, so the total is the sum of the rounded
                // amounts.
                total += RoundMoney(value * ConversionRate(currency, display, ok));
            }
        }
    }
    if (m_totalShown && total == m_shownTotal && display == m_shownCurrency) return;
    m_totalShown = true;
    m_shownTotal = total;
    m_shownCurrency = display;
    // If a needed rate was missing, the sum would mix currencies, so a question mark stands in its
    // place.
    lblSUM_Total->setText((ok ? FloatToText(total) : QStringLiteral("?")) + QLatin1Char(' ') + display);
    lblSUM_Total->setVisible(true);
    lblSUM_Total_Title->setVisible(true);
}

void TfmAutoRefList::RegisterSortSettings()
{
    AddSaveControl(cbOtsiMakseSelgitusAutom, QStringLiteral("OTSI_ALATI_KOHE"), QStringLiteral("false"));
}

// The sections bear the names of the procedures, so each side keeps settings of its own. Before
// Setup has given a direction of 1 or 2 the section is empty.
QString TfmAutoRefList::GetSettingsSection()
{
    if (Direction == 1) return QStringLiteral("D_VOLG_REF");
    if (Direction == 2) return QStringLiteral("K_VOLG_REF");
    return QString();
}

QString TfmAutoRefList::GetSettingsFile()
{
    return GetReportSettingsFile();
}

// Empty on purpose of the override: this list is for choosing, and its add button is hidden and
// disabled in build.
void TfmAutoRefList::AddRecord()
{
}

// Does nothing, so the add, change and delete buttons stay as build left them.
void TfmAutoRefList::UpdateButtons()
{
}

void TfmAutoRefList::done(int result)
{
    // Whatever closes the window keeps "Otsi alati kohe" for the next time.
    SaveSearchSettings();
    TfmListTransBaas::done(result);
}
