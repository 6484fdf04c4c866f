/*
 * Runs a report's levels as a chain of queries, each keyed by the KOOD values of the levels above
 * it, and lays them out for print. BindLevelEvents hooks a query to the report; opening or
 * scrolling it then calls LevelDataChange, which re-opens the next level when its parameters no
 * longer match, and so on down the chain. For the rows read, CalcLevelFields evaluates the sum
 * formulas and FilterLevelRecord drops rows by the results. Both set CurrentGroup, which
 * ResolveAruVariable uses for unqualified names. Formula errors met during an opening wait in
 * PendingFormulaError until the outermost OpenLevels throws.
 */
#include "common/dbcore/referencecaches.h"
#include "common/dbcore/tradelookups.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/dynmas.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"
#include "warehouse/reports/designed/aruanne.h"
#include "warehouse/reports/designed/laduprintbase.h"
#include "warehouse/reports/designed/larudata.h"

#include <QDate>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace
{

const QString drl_kood = QStringLiteral("KOOD");
const QString drl_nimi = QStringLiteral("NIMI");
const QString drl_null = QStringLiteral("(null)");

[[noreturn]] void drl_outOfBounds()
{
    throw EDynMasError(QString::fromLatin1(dynmas_text::OutOfBounds));
}

// Plain-function bridge from the formula evaluator back to the report. The context is an untyped
// pointer, so the cast is right only when H and G are those of the report that passed itself in,
// as CalcLevelFields does.
template <class H, class G> double drl_variable(const QString &name, bool &found, void *context)
{
    return static_cast<Aruanne<H, G> *>(context)->ResolveAruVariable(name, found);
}

// The null date of the database's date numbers: what a date key without a
// date becomes once it is coalesced.
bool drl_isNullDate(const db::Field &field)
{
    const db::FieldType t = field.DataType();
    if (t != db::FieldType::Date && t != db::FieldType::DateTime) return false;
    // A real null answers false here; only a stored 1899-12-30 counts, and callers deal with nulls
    // on their own.
    return !field.IsNull() && field.AsDate() == QDate(1899, 12, 30);
}

// Looks up a sibling column in the same row as the given field. A field without a data set, a
// missing column and a null value all give nullptr, so callers need a single test.
const db::Field *drl_present(const db::Field &field, const char *name)
{
    const db::Field *f = field.dataSet() ? field.dataSet()->FindField(QLatin1String(name)) : nullptr;
    return f && !f->IsNull() ? f : nullptr;
}

// The level's code for a message: a formula error names the row it met.
QString drl_rowCode(const db::DataSet &level)
{
    const db::Field *kood = level.FindField(drl_kood);
    return kood ? kood->AsString().trimmed() : QString();
}

} // namespace

// --- opening and following the levels -----------------------------------------

template <class H, class G> void Aruanne<H, G>::OpenLevels(int from, int to)
{
    // A negative end stands for the last level: with three levels, 0 and -1 open levels 0 to 2. An
    // empty range returns before the bounds check, so a report without levels is no error.
    const int last = int(Levels.size()) - 1;
    if (to < 0) to = last;
    if (from > to) return;
    if (from < 0 || to > last) drl_outOfBounds();
    // Opening a level can re-enter this function through AfterOpen and LevelDataChange. The depth
    // tells the outermost call, which alone reports a pending formula error, and the guard lowers
    // it on a throw as well.
    ++OpenDepth;
    const auto depth = rtl::onScopeExit([this] { --OpenDepth; });
    try {
        // The order must be top down, because a level takes its parameters from the current rows
        // of the levels above it. Level 2 fills PARAMETER1 from level 1 and PARAMETER0 from level
        // 0.
        for (int i = from; i <= to; ++i) {
            db::Query &query = *Levels[size_t(i)];
            for (int k = i - 1; k >= 0; --k) {
                db::Param &param = query.ParamByName(QStringLiteral("PARAMETER") + QString::number(k));
                const db::Field *kood = Levels[size_t(k)]->FieldByName(drl_kood);
                // A null code stays distinct from an empty one. The trimming must match
                // LevelParamsChanged, or a padded code would look changed at each move and re-open
                // the level for nothing.
                if (kood->IsNull())
                    param.Clear();
                else
                    param.setAsString(kood->AsString().trimmed());
            }
            // Once the events are bound, AfterOpen leads to LevelDataChange, which may already
            // open the next level one depth further in.
            query.Open();
        }
    } catch (...) {
        // Another error ends the opening: the formula is told when it is
        // met again, not later at some unrelated move.
        if (OpenDepth == 1 && !PendingFormulaError.isEmpty()) {
            // The flag goes back together with the text; left on, it would make CalcLevelFields
            // skip the message when the same formula fails again.
            PendingFormulaError.clear();
            FormulaErrorRaised = false;
        }
        throw;
    }
    // The rows are all there now; a formula error met on the way ends the
    // opening with its one message.
    if (OpenDepth == 1 && !PendingFormulaError.isEmpty()) {
        // The member is emptied before the throw, so the next opening does not report the same
        // error again. The throw stands outside the try block, so FormulaErrorRaised stays set and
        // later failures in the run remain silent.
        const QString message = std::exchange(PendingFormulaError, QString());
        throw EAppError(message);
    }
}

template <class H, class G> void Aruanne<H, G>::LevelDataChange(int level)
{
    if (level < 0 || level >= int(Levels.size())) drl_outOfBounds();
    // A re-open inside a re-open leaves the flag on for the outer one.
    const auto restore = rtl::onScopeExit([this, was = Opening] { Opening = was; });
    Opening = true;
    db::Query *query = Levels[size_t(level)];
    // A closed level has no current row to take a code from, so the level below is left as it is.
    if (!query || !query->Active()) return;
    // Only the next level is handled here. Its own AfterOpen comes back to this method for the
    // level after it, which carries a change down to the last level. When the codes still match,
    // nothing is queried again.
    if (level + 1 < int(Levels.size()) && LevelParamsChanged(level + 1)) {
        Levels[size_t(level + 1)]->Close();
        OpenLevels(level + 1, level + 1);
    }
}

template <class H, class G> bool Aruanne<H, G>::LevelParamsChanged(int level) const
{
    if (level < 0 || level >= int(Levels.size())) drl_outOfBounds();
    db::Query &query = *Levels[size_t(level)];
    // Compares the parameters of the last opening with the codes now current above, nearest level
    // first. Level 0 has nothing above it and so never counts as changed.
    for (int k = level - 1; k >= 0; --k) {
        const db::Param &param = query.ParamByName(QStringLiteral("PARAMETER") + QString::number(k));
        const db::Field *kood = Levels[size_t(k)]->FieldByName(drl_kood);
        // Null and empty are different keys here: moving from a null KOOD to a blank one re-opens
        // the level. Padding makes no difference, so a row's "A1  " matches the parameter "A1".
        if (kood->IsNull()) {
            if (!param.IsNull()) return true;
        } else if (param.IsNull() || param.AsString() != kood->AsString().trimmed()) {
            return true;
        }
    }
    return false;
}

// --- sums and the row filter ----------------------------------------------------

namespace
{
template <class G> G &drl_levelGroup(const std::vector<std::unique_ptr<G>> &groups, int level)
{
    // Also catches the -1 that callers pass when there is no data module, so they need no check of
    // their own.
    if (level < 0 || level >= int(groups.size())) drl_outOfBounds();
    return *groups[size_t(level)];
}
} // namespace

template <class H, class G> void Aruanne<H, G>::CalcLevelFields(db::DataSet &level)
{
    G &group = drl_levelGroup(Groups, DataModule ? DataModule->LevelOf(level) : -1);
    // Has to be set before the first formula is evaluated: ResolveAruVariable uses it to find the
    // level that a bare column name belongs to.
    CurrentGroup = &group;
    // SumCount holds the last index, not the number of sums: 2 means sums 0 to 2 and needs at
    // least three entries. With -1 there are no sums and the loop does not run.
    if (group.SumCount >= int(group.Sums.size())) drl_outOfBounds();
    for (int i = 0; i <= group.SumCount; ++i) {
        const AruSumDef &sum = *group.Sums[size_t(i)];
        db::Field *field = level.FieldByName(sum.GetId());
        const QString formula = sum.Formula.trimmed();
        // A sum without a formula is null and not an error. The row filter skips such sums too, so
        // they cannot hide a row by themselves.
        if (formula.isEmpty()) {
            field->Clear();
            continue;
        }
        QString error;
        try {
            // The report passes itself as the context, which is how drl_variable gets back to
            // ResolveAruVariable. The decimal separator comes from the current format settings, so
            // the same formula text can read differently under other settings.
            const double value = EvalFormulaValue(formula, 0, -1, &drl_variable<H, G>, this,
                rtl::formatSettings().DecimalSeparator, nullptr, nullptr, QLatin1Char(';'), nullptr, nullptr,
                QLatin1Char('?'), QLatin1Char(':'), nullptr, QChar());
            field->setAsFloat(value);
            continue;
        } catch (const TEvalExpError &e) {
            error = FormulaErrorText(e);
        } catch (const EAppError &e) {
            // An unknown group or source, or a name with too many parts.
            error = e.message();
        } catch (const db::DbError &e) {
            // A variable that names no column of its level.
            error = e.message();
        }
        // The sum stays null. One message a run is enough to find the
        // formula; a box for every row read would bury the report.
        if (FormulaErrorRaised) continue;
        FormulaErrorRaised = true;
        QString message = QStringLiteral("Formula: ") + formula + QStringLiteral("\r\nError: ") + error;
        const QString code = drl_rowCode(level);
        if (!code.isEmpty()) message += QStringLiteral(" (rida: ") + code + QLatin1Char(')');
        // A depth above 0 means OpenLevels is still on the call stack and will throw this text
        // when its rows are in. Otherwise nobody is waiting for it, and the message has to be
        // shown from here.
        if (OpenDepth > 0) {
            PendingFormulaError = message;
        } else {
            // A grid is reading more rows: raising here would lose the row,
            // and a box in the middle of a read would let the grid read again.
            QTimer::singleShot(0, [message] { ui::messageBox(ui::mtError, ui::titleError(), message); });
        }
    }
}

template <class H, class G> bool Aruanne<H, G>::FilterLevelRecord(db::DataSet &level)
{
    // Works on the sum fields that CalcLevelFields fills, so a row's sums must be calculated
    // before it is filtered.
    G &group = drl_levelGroup(Groups, DataModule ? DataModule->LevelOf(level) : -1);
    CurrentGroup = &group;
    if (group.SumCount >= int(group.Sums.size())) drl_outOfBounds();
    bool accept = true;
    bool allZero = true;
    // One zero sum with HideZero rejects the row at once, whatever the other sums hold. With sums
    // 0 and 5 the row is dropped if the first has HideZero; without that flag the 5 clears allZero
    // and the row stays.
    for (int i = 0; i <= group.SumCount && accept; ++i) {
        const AruSumDef &sum = *group.Sums[size_t(i)];
        if (sum.Formula.trimmed().isEmpty()) continue;
        // A sum that failed is null and counts as 0.
        if (level.FieldByName(sum.GetId())->AsFloat() != 0)
            allZero = false;
        else if (sum.HideZero)
            accept = false;
    }
    // allZero starts as true, so a level in which no sum has a formula counts as all zero here as
    // well.
    if (accept && allZero && group.HideZeroRows) accept = false;
    return accept;
}

template <class H, class G> double Aruanne<H, G>::ResolveAruVariable(const QString &name, bool &found)
{
    found = false;
    // The period's ends in any letter case: formulas are typed by hand.
    if (name.compare(QLatin1String("ALGUSKUUPAEV"), Qt::CaseInsensitive) == 0) {
        found = true;
        return StartDate;
    }
    if (name.compare(QLatin1String("LOPUKUUPAEV"), Qt::CaseInsensitive) == 0) {
        found = true;
        return EndDate;
    }
    QStringList parts;
    SplitToStrings(name, parts, QStringLiteral(":"), false, 1);
    int level = -1;
    QString column;
    // A bare QTY reads the level being calculated, while G1:QTY reads the current row of the group
    // named G1. If CurrentGroup is not among the groups, level stays -1 and the unknown source
    // error below follows.
    if (parts.size() == 1) {
        for (size_t i = 0; i < Groups.size(); ++i)
            if (Groups[i].get() == CurrentGroup) level = int(i);
        column = parts[0];
    } else if (parts.size() == 2) {
        // Unlike the period names, group names must match in letter case. With duplicate names the
        // first group wins.
        for (size_t i = 0; i < Groups.size() && level < 0; ++i)
            if (Groups[i]->Name == parts[0]) level = int(i);
        if (level < 0) throw EAppError(QStringLiteral("Tundmatu grupp: ") + parts[0]);
        column = parts[1];
    } else {
        throw EAppError(QStringLiteral("Ootamatu muutujanimi: ") + parts.value(0));
    }
    // Level queries are looked up by name, QU plus the index: group 0 reads from QU0. The position
    // in Groups and the number in that name must therefore agree.
    db::Query *query = DataModule && level >= 0
        ? DataModule->FindLevel(QStringLiteral("QU") + QString::number(level))
        : nullptr;
    if (!query) throw EAppError(QStringLiteral("Tundmatu andmeallikas: ") + name);
    const double value = query->FieldByName(column)->AsFloat();
    // Set only after the column has been read, so a lookup that throws leaves found false.
    found = true;
    return value;
}

// --- binding a level to the run ---------------------------------------------------

template <class H, class G> void Aruanne<H, G>::BindLevelEvents(int level, bool articleLevelAbove)
{
    // The query must exist already, as a null entry is refused like a bad index. UnbindLevelEvents
    // undoes the handlers set here.
    if (level < 0 || level >= int(Levels.size()) || !Levels[size_t(level)]) drl_outOfBounds();
    G &group = drl_levelGroup(Groups, level);
    db::Query &query = *Levels[size_t(level)];

    // Comes before the handlers because both the calculation and the filter fetch the sum fields
    // by their ids.
    group.CreateSumFields(query);
    // The handlers capture the report by pointer. It must outlive the query, or UnbindLevelEvents
    // must run before it goes.
    query.OnCalcFields = [this](db::DataSet &ds) { CalcLevelFields(ds); };
    query.OnFilterRecord = [this](db::DataSet &ds) { return FilterLevelRecord(ds); };
    query.Filtered = true;

    // Copied into the AfterOpen handler, so a later change to the group's Basis or ShowName has no
    // effect until the level is bound again.
    const int basis = group.Basis;
    const bool showName = group.ShowName;
    query.AfterOpen = [this, level, basis, showName, articleLevelAbove](db::DataSet &ds) {
        // The display texts are attached at each opening, and only to visible columns. FindField
        // allows for a level that lacks one of the two.
        db::Field *kood = ds.FindField(drl_kood);
        db::Field *nimi = ds.FindField(drl_nimi);
        if (kood && kood->Visible) {
            // Basis 17 fills the code column from NIMI; for the other bases the column shows the
            // code itself.
            if (basis == 17)
                kood->OnGetText = [this, articleLevelAbove](const db::Field &f, bool display) {
                    return ShowPartiiKoodText(f, display, articleLevelAbove);
                };
            else
                kood->OnGetText
                    = [this](const db::Field &f, bool display) { return ShowKoodText(f, display); };
        }
        if (nimi && nimi->Visible) {
            std::function<QString(const db::Field &, bool)> text;
            if (basis == 1 && showName)
                text = [this](const db::Field &f, bool display) { return ShowDokNimiText(f, display); };
            else if (basis == 17 && showName)
                text = [this, articleLevelAbove](const db::Field &f, bool display) {
                    return ShowPartiiNimiText(f, display, articleLevelAbove);
                };
            else if (basis == 21)
                text = [this](const db::Field &f, bool display) { return ShowRiikNimiText(f, display); };
            else if (basis == 27)
                text = [this](const db::Field &f, bool display) { return ShowKnYhikNimiText(f, display); };
            else if (basis == 30)
                text = [this](const db::Field &f, bool display) { return ShowArtKlassNimiText(f, display); };
            // Stays empty when no case above applies, and NIMI then shows its own text. Bases 1
            // and 17 need showName for a special text; 21, 27 and 30 get theirs regardless.
            if (text) nimi->OnGetText = std::move(text);
        }
        // Covers the row the level opens on, so the level below is brought in line without waiting
        // for a scroll.
        LevelDataChange(level);
    };
    query.AfterScroll = [this, level](db::DataSet &) { LevelDataChange(level); };
}

template <class H, class G> void Aruanne<H, G>::UnbindLevelEvents()
{
    for (db::Query *query : Levels) {
        // BindLevelEvents refuses null entries, but here they are skipped so that a partly built
        // list can still be unbound.
        if (!query) continue;
        query->OnCalcFields = nullptr;
        query->OnFilterRecord = nullptr;
        query->Filtered = false;
        query->AfterOpen = nullptr;
        query->AfterScroll = nullptr;
        // The text handlers sit on the fields, not on the query, and point to the report too, so
        // they have to be cleared one by one. The sum fields are left in place.
        for (const QString &name : { drl_kood, drl_nimi })
            if (db::Field *field = query->FindField(name)) field->OnGetText = nullptr;
    }
}

// --- display texts --------------------------------------------------------------

template <class H, class G> QString Aruanne<H, G>::ShowKoodText(const db::Field &field, bool display) const
{
    (void)display;
    const QString text = field.AsString();
    // Trimming serves the comparison only; an ordinary code is returned with its padding.
    if (text.trimmed() == MissingKey || drl_isNullDate(field)) return drl_null;
    return text;
}

template <class H, class G> QString Aruanne<H, G>::ShowDokNimiText(const db::Field &field, bool display) const
{
    QString text = field.AsString().trimmed();
    const auto add = [&](const char *name, const QString &separator) {
        const db::Field *f = drl_present(field, name);
        if (!f) return;
        const QString part = f->Text(display).trimmed();
        // A part the text already contains is not repeated. With number 12, the name "Arve"
        // becomes "Arve 12", while "Arve 12" stays as it is. The second call also checks against
        // what the first one added.
        if (part.isEmpty() || text.contains(part)) return;
        if (!text.isEmpty()) text += separator;
        text += part;
    };
    add("DOK_TEG_NR", QStringLiteral(" "));
    add("DOK_KUUP", QStringLiteral(", "));
    return text;
}

template <class H, class G>
QString Aruanne<H, G>::ShowPartiiKoodText(const db::Field &field, bool display, bool articleLevelAbove) const
{
    (void)display;
    QString text;
    const db::DataSet *ds = field.dataSet();
    // The code column shows the name here; KOOD's own text is used only when the level has no NIMI
    // column. A null name shows as (null).
    if (const db::Field *nimi = ds ? ds->FindField(drl_nimi) : nullptr)
        text = nimi->IsNull() ? drl_null : nimi->AsString().trimmed();
    else
        text = field.AsString().trimmed();
    // Without an article level above, the row has to name its article itself: article A12 with
    // name B7 gives "A:A12, P:B7". Under an article level it is just "B7".
    if (!articleLevelAbove)
        if (const db::Field *art = drl_present(field, "ART_ID"))
            text = QStringLiteral("A:") + art->AsString().trimmed() + QStringLiteral(", P:") + text;
    return text;
}

template <class H, class G>
QString Aruanne<H, G>::ShowPartiiNimiText(const db::Field &field, bool display, bool articleLevelAbove) const
{
    QString text = field.AsString().trimmed();
    const auto add = [&](const char *name, const QString &label) {
        const db::Field *f = drl_present(field, name);
        // A coalesced null date is left out like a real null, so 1899-12-30 never appears in the
        // text.
        if (!f || drl_isNullDate(*f)) return;
        if (!text.isEmpty()) text += label;
        text += f->Text(display);
    };
    add("PARTII_TOOTM_AEG", QStringLiteral(", Toodetud: "));
    add("KOLBLIK_KUNI", QStringLiteral(", Kõlblik: "));
    // Runs after the dates are added, so the article goes in front of the finished text, as in
    // "Art: A12, Partii: B7, Toodetud: " and the date. If there was neither name nor date, (null)
    // stands in.
    if (!articleLevelAbove)
        if (const db::Field *art = drl_present(field, "ART_ID"))
            text = QStringLiteral("Art: ") + art->AsString().trimmed() + QStringLiteral(", Partii: ")
                + (text.isEmpty() ? drl_null : text);
    return text;
}

template <class H, class G>
QString Aruanne<H, G>::ShowRiikNimiText(const db::Field &field, bool display) const
{
    (void)display;
    // The NIMI field serves only to reach KOOD in the same row; the name shown comes from the
    // cache. Without a code or the cache the text is empty and no error is raised.
    const db::Field *kood = drl_present(field, "KOOD");
    if (!kood || !dmTolvarMainData || !dmTolvarMainData->Caches) return QString();
    return dmTolvarMainData->Caches->GetCountryName(kood->AsString().trimmed(), 0);
}

template <class H, class G>
QString Aruanne<H, G>::ShowKnYhikNimiText(const db::Field &field, bool display) const
{
    (void)display;
    const db::Field *kood = drl_present(field, "KOOD");
    if (!kood || !dmTolvarMainData || !dmTolvarMainData->TradeLookups) return QString();
    return dmTolvarMainData->TradeLookups->GetCnUnitName(kood->AsString().trimmed());
}

template <class H, class G>
QString Aruanne<H, G>::ShowArtKlassNimiText(const db::Field &field, bool display) const
{
    (void)display;
    const db::Field *kood = drl_present(field, "KOOD");
    // The missing key is turned away before AsInteger, so it is never looked up as a class number.
    if (!kood || kood->AsString().trimmed() == MissingKey || !dmLaduMainData) return QString();
    return dmLaduMainData->GetArticleAccountClassName(kood->AsInteger());
}

// --- the printout ------------------------------------------------------------------

template <class H, class G> int Aruanne<H, G>::MaxSumColumns() const
{
    int highest = -1;
    for (const auto &group : Groups) {
        // The first group with Basis 0 ends the list of levels; FillAruPrint counts its levels by
        // the same rule, and the two must agree.
        if (group->Basis == 0) break;
        highest = std::max(highest, group->LastSumIndex());
    }
    // Turns the highest index into a count: last indexes 1 and 3 give 4 columns. With no level or
    // no sums, -1 gives 0.
    return highest + 1;
}

template <class H, class G> void Aruanne<H, G>::FillAruPrint(TfmLBaasQReport &report)
{
    report.QuickRep1->ReportTitle = Header->Title;

    QString line = StartText.trimmed();
    // Start A and end B give "Kuupäev: A kuni B"; an end alone gives "Kuupäev: kuni B". With
    // neither, the line begins with the first parameter that has a value.
    if (const QString end = EndText.trimmed(); !end.isEmpty()) {
        if (!line.isEmpty()) line += QLatin1Char(' ');
        line += QStringLiteral("kuni ") + end;
    }
    if (!line.isEmpty()) line = QStringLiteral("Kuupäev: ") + line;
    if (Params)
        for (AruParam *param : *Params) {
            if (!param) continue;
            const QString value = param->Value ? param->Value->AsText().trimmed() : QString();
            // Parameters without a value are left out along with their separator, so the line has
            // no empty entries.
            if (value.isEmpty()) continue;
            if (!line.isEmpty()) line += QStringLiteral(" & ");
            line += param->GetCaption() + QStringLiteral(" : ") + value;
        }
    report.qrlAruParams->setCaption(line);

    // One column count serves all levels, which keeps the sums of different levels under one
    // another.
    const int columns = MaxSumColumns();
    int levelCount = 0;
    while (levelCount < int(Groups.size()) && Groups[size_t(levelCount)]->Basis != 0)
        ++levelCount;
    bool anyCode = false, anyName = false;
    for (int i = 0; i < int(Groups.size()) && i <= levelCount; ++i) {
        anyCode = anyCode || Groups[size_t(i)]->ShowCode;
        anyName = anyName || Groups[size_t(i)]->ShowName;
    }
    int codeWidth = 70, nameWidth = 140, sumWidth = 90;
    report.FitColumnWidths(columns, levelCount, sumWidth, nameWidth, anyName, codeWidth, anyCode);

    for (int j = 0; j < levelCount; ++j) {
        const G &group = *Groups[size_t(j)];
        db::DataSet *ds = DataModule ? DataModule->Level(j) : nullptr;
        report.AddGroupBand(j, ds, true, true);
        if (group.ShowCode)
            report.AddLeftColumn(j, drl_kood, false, Qt::AlignLeft, group.CodeTitle, codeWidth, ds);
        if (group.ShowName) {
            // A level without its code gives the room to its name, less the
            // indent of the deeper levels.
            const int extra = anyCode && !group.ShowCode ? codeWidth + 5 - 15 * j : 0;
            // With a codeWidth of 70, a level at j = 1 that hides its code gets 70 + 5 - 15 = 60
            // added to its name. If no level shows a code, no room was set aside and nothing is
            // added.
            report.AddLeftColumn(j, drl_nimi, false, Qt::AlignLeft, group.NameTitle, nameWidth + extra, ds);
        }
        const int last = group.LastSumIndex();
        for (int k = columns - 1; k >= 0; --k) {
            // A level with fewer sums gets blank columns for the missing indexes. With 4 columns
            // and a last index of 1, k = 3 and 2 are blank and 1 and 0 carry the sums.
            if (k > last) {
                report.AddRightColumn(j, QString(), false, Qt::AlignRight, QString(), sumWidth, ds);
                continue;
            }
            const AruSumDef &sum = *group.Sums[size_t(k)];
            report.AddRightColumn(j, sum.GetId(), sum.ShowTotal, Qt::AlignRight, sum.Title, sumWidth, ds);
        }
    }
}

// The member templates are defined in this source file, so other sources can link only to the
// instantiations listed here. A new member defined above needs a line for AruLaoGrupp and another
// for AruKassaGrupp, and a changed signature must be changed in both lists.
template void Aruanne<AruBaas, AruLaoGrupp>::OpenLevels(int, int);
template void Aruanne<AruBaas, AruLaoGrupp>::LevelDataChange(int);
template bool Aruanne<AruBaas, AruLaoGrupp>::LevelParamsChanged(int) const;
template void Aruanne<AruBaas, AruLaoGrupp>::CalcLevelFields(db::DataSet &);
template bool Aruanne<AruBaas, AruLaoGrupp>::FilterLevelRecord(db::DataSet &);
template double Aruanne<AruBaas, AruLaoGrupp>::ResolveAruVariable(const QString &, bool &);
template void Aruanne<AruBaas, AruLaoGrupp>::BindLevelEvents(int, bool);
template void Aruanne<AruBaas, AruLaoGrupp>::UnbindLevelEvents();
template QString Aruanne<AruBaas, AruLaoGrupp>::ShowKoodText(const db::Field &, bool) const;
template QString Aruanne<AruBaas, AruLaoGrupp>::ShowDokNimiText(const db::Field &, bool) const;
template QString Aruanne<AruBaas, AruLaoGrupp>::ShowPartiiKoodText(const db::Field &, bool, bool) const;
template QString Aruanne<AruBaas, AruLaoGrupp>::ShowPartiiNimiText(const db::Field &, bool, bool) const;
template QString Aruanne<AruBaas, AruLaoGrupp>::ShowRiikNimiText(const db::Field &, bool) const;
template QString Aruanne<AruBaas, AruLaoGrupp>::ShowKnYhikNimiText(const db::Field &, bool) const;
template QString Aruanne<AruBaas, AruLaoGrupp>::ShowArtKlassNimiText(const db::Field &, bool) const;
template int Aruanne<AruBaas, AruLaoGrupp>::MaxSumColumns() const;
template void Aruanne<AruBaas, AruLaoGrupp>::FillAruPrint(TfmLBaasQReport &);
template void Aruanne<AruBaas, AruKassaGrupp>::OpenLevels(int, int);
template void Aruanne<AruBaas, AruKassaGrupp>::LevelDataChange(int);
template bool Aruanne<AruBaas, AruKassaGrupp>::LevelParamsChanged(int) const;
template void Aruanne<AruBaas, AruKassaGrupp>::CalcLevelFields(db::DataSet &);
template bool Aruanne<AruBaas, AruKassaGrupp>::FilterLevelRecord(db::DataSet &);
template double Aruanne<AruBaas, AruKassaGrupp>::ResolveAruVariable(const QString &, bool &);
template void Aruanne<AruBaas, AruKassaGrupp>::BindLevelEvents(int, bool);
template void Aruanne<AruBaas, AruKassaGrupp>::UnbindLevelEvents();
template QString Aruanne<AruBaas, AruKassaGrupp>::ShowKoodText(const db::Field &, bool) const;
template QString Aruanne<AruBaas, AruKassaGrupp>::ShowDokNimiText(const db::Field &, bool) const;
template QString Aruanne<AruBaas, AruKassaGrupp>::ShowPartiiKoodText(const db::Field &, bool, bool) const;
template QString Aruanne<AruBaas, AruKassaGrupp>::ShowPartiiNimiText(const db::Field &, bool, bool) const;
template QString Aruanne<AruBaas, AruKassaGrupp>::ShowRiikNimiText(const db::Field &, bool) const;
template QString Aruanne<AruBaas, AruKassaGrupp>::ShowKnYhikNimiText(const db::Field &, bool) const;
template QString Aruanne<AruBaas, AruKassaGrupp>::ShowArtKlassNimiText(const db::Field &, bool) const;
template int Aruanne<AruBaas, AruKassaGrupp>::MaxSumColumns() const;
template void Aruanne<AruBaas, AruKassaGrupp>::FillAruPrint(TfmLBaasQReport &);
