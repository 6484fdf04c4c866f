/*
 * Runs an export from the registered tables through the setup dialog to a text file, the clipboard
 * or a report. Registrations sit in m_entries, and the position of an entry is also its group
 * index in the dialog: the detail table comes first and its masters follow at higher indexes.
 * Execute registers a grid of the form if nothing is registered, fills and shows the dialog, and
 * calls DoExport once the user confirms. The text module walks the chosen masters and writes the
 * rows of the lowest table, while the print module turns each table into a report band. The
 * separators are shared by all text modules, the registrations and the dialog belong to one
 * module.
 */
#include "common/exchange/exportmodules.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/scopeguard.h"

#include <QApplication>
#include <QHeaderView>

#include <algorithm>

// --- the base module --------------------------------------------------------------

TdmBaasTxtExport::TdmBaasTxtExport() = default;
TdmBaasTxtExport::~TdmBaasTxtExport() = default;

// The table grows as needed: a window that shows more tables than usual
// still gets all of them offered.
void TdmBaasTxtExport::AddDataSet(
    db::DataSet *dataSet, const QString &title, bool enabled, bool ticked, bool allColumnsTicked)
{
    // A null data set adds no entry, so a caller that goes on to use m_entries.back() has to check
    // first, as AddGrid does.
    if (!dataSet) return;
    TExpDataSetInfo info;
    info.DataSet = dataSet;
    // Stored along with the pointer because a registration can outlast its data set; the code
    // below asks dataSet() and tests for null.
    info.DataSetLife = dataSet->lifeToken();
    info.Title = title;
    info.Enabled = enabled;
    info.Ticked = ticked;
    info.AllColumnsTicked = allColumnsTicked;
    m_entries.push_back(std::move(info));
}

void TdmBaasTxtExport::AddGrid(QTableView *grid, const QString &title, bool enabled, bool ticked,
    bool allColumnsTicked, bool visibleColumnsOnly)
{
    db::DataSet *dataSet = DataSetOfGrid(grid);
    // Without this return the two lines after AddDataSet would change the entry of another table,
    // or reach into an empty list.
    if (!dataSet) return;
    AddDataSet(dataSet, title, enabled, ticked, allColumnsTicked);
    m_entries.back().Grid = grid;
    m_entries.back().VisibleColumnsOnly = visibleColumnsOnly;
}

// A label set on the field itself wins over the given title. For field NAME with title "Isik", the
// label "Nimi" gives "NAME=Nimi", while a label equal to "NAME" gives "NAME=Isik". With no title
// either, the field's display name is used, and for an unknown field its name.
void TdmBaasTxtExport::SetColumnTitles(db::DataSet *dataSet, const QString &fieldName, const QString &title)
{
    if (!dataSet) return;
    auto it = std::find_if(
        m_entries.begin(), m_entries.end(), [&](const TExpDataSetInfo &e) { return e.dataSet() == dataSet; });
    if (it == m_entries.end()) {
        // A table not yet registered is added as enabled and ticked, so titles may be set without
        // a call to AddDataSet.
        AddDataSet(dataSet, QString(), true, true, false);
        it = m_entries.end() - 1;
    }
    QString caption = title;
    if (const db::Field *field = dataSet->FindField(fieldName)) {
        if (!field->DisplayLabel.isEmpty() && field->DisplayLabel != fieldName)
            caption = field->DisplayLabel;
        else if (caption.isEmpty())
            caption = field->DisplayName();
    }
    if (caption.isEmpty()) caption = fieldName;
    // Once an entry without a grid has a line here, fillDialog offers just the listed columns and
    // no longer all visible fields. fillDialog splits at the first "=", so a title may contain
    // that sign but a field name may not.
    it->Columns << fieldName + QLatin1Char('=') + caption;
}

// Returns true when the registrations were dropped and the caller has to register its tables
// again. The same window with a changed title counts as a new form, and a null form always clears.
bool TdmBaasTxtExport::SetForm(QWidget *form)
{
    const QString caption = form ? form->windowTitle() : QString();
    if (form && form == m_form && caption == m_formCaption) return false;
    // Must come before the assignments, since it empties m_form and m_formCaption itself.
    ClearRegistrations();
    m_form = form;
    m_formCaption = caption;
    ReportTitle.clear();
    ReportParams.clear();
    return true;
}

void TdmBaasTxtExport::ForgetForm(QWidget *form)
{
    // A form other than the current one leaves the registrations alone, so a window closing late
    // can't drop those of its successor.
    if (form && form == m_form) ClearRegistrations();
}

void TdmBaasTxtExport::ClearRegistrations()
{
    m_entries.clear();
    m_form = nullptr;
    m_formCaption.clear();
    // The kept dialog still lists the old tables; this makes the next Execute fill it again.
    m_refill = true;
    EvenIfEmpty = false;
}

// The grid with the focus is taken if it shows a data set, even a closed one, as Execute checks
// that later. Otherwise the topmost visible grid with an open data set wins, and of two at the
// same height the left one: of grids at (300, 10), (20, 10) and (0, 50) the second is chosen.
QTableView *TdmBaasTxtExport::chooseGrid() const
{
    if (!m_form) return nullptr;
    QWidget *focus = m_form->focusWidget();
    if (!focus && m_form->isAncestorOf(QApplication::focusWidget())) focus = QApplication::focusWidget();
    if (auto *view = qobject_cast<QTableView *>(focus); view && DataSetOfGrid(view)) return view;

    QTableView *best = nullptr;
    QPoint bestAt;
    for (QTableView *view : m_form->findChildren<QTableView *>()) {
        db::DataSet *ds = DataSetOfGrid(view);
        // isVisible already asks the parents and the window.
        if (!ds || !ds->Active() || !view->isVisible()) continue;
        // Positions are taken relative to the form, because grids in different panels have
        // different parents.
        const QPoint at = view->mapTo(m_form.data(), QPoint(0, 0));
        if (!best || at.y() < bestAt.y() || (at.y() == bestAt.y() && at.x() < bestAt.x())) {
            best = view;
            bestAt = at;
        }
    }
    return best;
}

void TdmBaasTxtExport::fillDialog()
{
    TExportSetupDialog &d = *m_dialog;
    d.ClearLists();
    // Falls back to entry 0 when nothing is ticked, so one table still gets its columns ticked.
    int firstTicked = 0;
    for (int i = 0; i < Count(); ++i)
        if (m_entries[size_t(i)].Ticked) {
            firstTicked = i;
            break;
        }
    // Goes backwards so that masters are added before their details. With a grid at 0, its master
    // at 1 and that one's master at 2, the groups are added as 2, 1, 0.
    for (int i = Count() - 1; i >= 0; --i) {
        const TExpDataSetInfo &e = m_entries[size_t(i)];
        db::DataSet *ds = e.dataSet();
        if (!ds) continue;
        // A disabled table is shown unticked whatever its registration says.
        d.AddGroup(e.Title.isEmpty() ? ds->Name : e.Title, i, e.Ticked && e.Enabled, e.Enabled);
        const bool tick = i == firstTicked || e.AllColumnsTicked;
        if (QTableView *grid = e.Grid) {
            auto *model = qobject_cast<db::DataSetModel *>(grid->model());
            // The grid may have been given another model or data set since it was registered; its
            // columns would then not belong to this group.
            if (!model || model->dataSet() != ds) continue;
            // In the order the user sees the columns.
            for (int visual = 0; visual < model->columnCount(); ++visual) {
                // Translates the place on screen into the model's column. If the user dragged
                // column 3 to the front, visual 0 gives 3.
                const int column = grid->horizontalHeader()->logicalIndex(visual);
                db::Field *field = model->fieldOfColumn(column);
                if (!field || (e.VisibleColumnsOnly && grid->isColumnHidden(column))) continue;
                d.AddColumn(model->headerData(column, Qt::Horizontal).toString(), field->FieldName(),
                    field->DisplayName(), i, tick);
            }
        } else if (e.Columns.isEmpty()) {
            for (int f = 0; f < ds->FieldCount(); ++f) {
                db::Field *field = ds->Fields(f);
                if (field->Visible)
                    d.AddColumn(field->DisplayName(), field->FieldName(), field->DisplayName(), i, tick);
            }
        } else {
            for (const QString &line : e.Columns) {
                const qsizetype eq = line.indexOf(QLatin1Char('='));
                const QString name = line.left(eq);
                // For "NAME=A=B" the name is "NAME" and the title "A=B".
                const QString title = line.mid(eq + 1);
                d.AddColumn(title, name, title, i, tick);
            }
        }
    }
    d.ApplyTableChoice();
    m_refill = false;
}

void TdmBaasTxtExport::Execute()
{
    bool reset = false;
    // Whatever way the run ends, the busy cursor goes and registrations that
    // were only for this run are dropped.
    const auto done = rtl::onScopeExit([&] {
        // The guard is set up before the first check, so it also covers the early returns and
        // exceptions from the dialog or the export.
        m_busy.reset();
        if (reset || ResetAfterExport) ClearRegistrations();
    });

    // With nothing registered, the chosen grid becomes entry 0 and its chain of masters follows,
    // nearest first. These entries are meant for one run, hence the reset.
    if (m_entries.empty() && m_form) {
        if (QTableView *grid = chooseGrid()) {
            AddGrid(grid, QString(), true, true, false, true);
            reset = true;
            for (db::DataSet *ds = m_entries.back().dataSet()->master(); ds; ds = ds->master())
                AddDataSet(ds, QString(), true, true, false);
        }
    }
    if (m_entries.empty()) {
        ui::ShowMessage(_(QStringLiteral("Andmekogum valimata")));
        return;
    }
    db::DataSet *first = m_entries.front().dataSet();
    if (!first || !first->Active()) {
        const bool anyOpen = std::any_of(m_entries.begin(), m_entries.end(),
            [](const TExpDataSetInfo &e) { return e.dataSet() && e.dataSet()->Active(); });
        if (!anyOpen) {
            ui::ShowMessage(_(QStringLiteral("Andmekogum valimata või tühi")));
            return;
        }
        // The first table is closed or gone but another one is open: the run goes on, and the
        // registrations are dropped at its end.
        reset = true;
    }

    // The dialog is made once and kept, so the user's ticks stay between runs until the
    // registrations are cleared.
    if (!m_dialog) {
        m_dialog = CreateSetupDialog();
        if (!m_dialog) throw EAppError(_(QStringLiteral("Seadistuste dialoog määramata")));
        m_refill = true;
    }
    m_dialog->SetInitialDir(DefaultDir);
    if (m_refill) fillDialog();

    // Has to follow the creation of the dialog, since the print module attaches its report to it
    // here.
    BeforeSetupDialog();
    if (m_dialog->ShowModal()) {
        AfterSetupDialog(true);
        // Set only after the dialog has closed, so the user doesn't choose under a busy cursor.
        m_busy.emplace(Qt::WaitCursor);
        DoExport();
    } else {
        AfterSetupDialog(false);
    }
}

// Gives the lowest and highest ticked group; groups between them are part of the range even if
// unticked. Ticks on 0 and 2 give {0, 2}. With no ticks the pair is reversed, {2, 0} for three
// tables, which makes the text export write the top table alone.
std::pair<int, int> TdmBaasTxtExport::ChosenRange() const
{
    const std::vector<int> ticked = m_dialog ? m_dialog->TickedGroups() : std::vector<int>();
    if (ticked.empty()) return { Count() - 1, 0 };
    const auto [low, high] = std::minmax_element(ticked.begin(), ticked.end());
    return { *low, *high };
}

// Without a writer of its own the base module only finds what was chosen.
void TdmBaasTxtExport::DoExport()
{
    (void)ChosenRange();
}

// --- the text module --------------------------------------------------------------

TdmTxtExport::TdmTxtExport(DialogFactory makeDialog, SeparatorsEditor editSeparators)
    : m_makeDialog(std::move(makeDialog))
    , m_editSeparators(std::move(editSeparators))
{
    // Decimal, date and time separators stay as set here. The user's own choices for them are put
    // into the finished text by HDataTxtExport1WriteColText.
    HDataTxtExport1.DecimalSepar = QLatin1Char(',');
    HDataTxtExport1.DateSepar = QLatin1Char('.');
    HDataTxtExport1.TimeSepar = QLatin1Char(':');
    HDataTxtExport1.FieldSepar = QLatin1Char('\t');
    HDataTxtExport1.StringSepar = QLatin1Char('"');
    // The user's separators of this run hold for every module made later.
    const TTxtExpSeparators &s = SepSettings();
    HDataTxtExport1.FieldSepar = s.FieldSep;
    HDataTxtExport1.StringSepar = s.StringSep;
    // Without a quote character a line break inside a memo would look like the end of a row, so
    // memos are put on one line.
    HDataTxtExport1.MemosToOneLineText = s.StringSep.isNull();
    // Captures this, so the module must stay at its address for as long as the exporter exists;
    // the exporter is its own member.
    HDataTxtExport1.OnWriteColText
        = [this](THDataTxtExport &, const QString &, db::Field *field, const QString &, QString &text) {
              HDataTxtExport1WriteColText(field, text);
          };
}

// Created at the first call and kept until the program ends, which is how a choice made in one
// module reaches the others.
TTxtExpSeparators &TdmTxtExport::SepSettings()
{
    static TTxtExpSeparators settings;
    return settings;
}

// The field and string separators are copied only into this module's exporter; modules made later
// pick them up in their constructor. The other separators are read from the shared settings for
// each column text, so they need no copy.
void TdmTxtExport::EditSeparators()
{
    TTxtExpSeparators &s = SepSettings();
    if (!m_editSeparators || !m_editSeparators(s)) return;
    HDataTxtExport1.FieldSepar = s.FieldSep;
    HDataTxtExport1.StringSepar = s.StringSep;
    HDataTxtExport1.MemosToOneLineText = s.StringSep.isNull();
}

void TdmTxtExport::ClearRegistrations()
{
    // An open session is ended, as failed, before its data sets are taken away.
    if (HDataTxtExport1.SessionOpen()) HDataTxtExport1.EndSession(false);
    HDataTxtExport1.SetDataSet(nullptr);
    HDataTxtExport1.RemoveAllLinkedDataSets();
    HDataTxtExport1.Mappings.clear();
    TdmBaasTxtExport::ClearRegistrations();
}

std::unique_ptr<TExportSetupDialog> TdmTxtExport::CreateSetupDialog()
{
    // Without a factory the result is null, and Execute raises an error for that.
    return m_makeDialog ? m_makeDialog(*this) : nullptr;
}

// Changes text that is already formatted, by swapping the program's separators for the user's. A
// null separator in the settings means that character is kept.
void TdmTxtExport::HDataTxtExport1WriteColText(db::Field *field, QString &text) const
{
    if (!field) return;
    const TTxtExpSeparators &s = SepSettings();
    const rtl::FormatSettings &fs = rtl::formatSettings();
    switch (field->DataType()) {
    case db::FieldType::Float: {
        const auto isThousand = [&](QChar c) { return c == fs.ThousandSeparator || c == QLatin1Char(' '); };
        // A text of three characters or fewer has no room for a grouped thousand. With a space as
        // thousand separator, "1 234,5" becomes "1234,5".
        if (!s.UseThousandSep && text.size() > 3) text.removeIf(isThousand);
        const bool thousand = s.UseThousandSep && !s.ThousandSep.isNull();
        if (!thousand && s.DecimalSep.isNull()) return;
        // One pass changes each character at most once, so the two separators can trade places:
        // "1,234.5" becomes "1.234,5" without the new point being replaced again.
        for (QChar &c : text) {
            if (isThousand(c)) {
                if (thousand) c = s.ThousandSep;
            } else if (c == fs.DecimalSeparator && !s.DecimalSep.isNull()) {
                c = s.DecimalSep;
            }
        }
        break;
    }
    case db::FieldType::Date:
    case db::FieldType::Time:
    case db::FieldType::DateTime:
        if (s.DateSep.isNull() && s.TimeSep.isNull()) return;
        // With ":" as the program's time separator and "." chosen by the user, "10:05" becomes
        // "10.05".
        for (QChar &c : text) {
            if (c == fs.DateSeparator) {
                if (!s.DateSep.isNull()) c = s.DateSep;
            } else if (c == fs.TimeSeparator && !s.TimeSep.isNull()) {
                c = s.TimeSep;
            }
        }
        break;
    default:
        break;
    }
}

void TdmTxtExport::DoExport()
{
    TExportSetupDialog &d = *SetupDialog();
    const auto [lowest, highest] = ChosenRange();
    const auto dataSetAt = [this](int group) { return Registrations()[size_t(group)].dataSet(); };

    THDataTxtExport &e = HDataTxtExport1;
    e.RemoveAllLinkedDataSets();
    e.SetDataSet(dataSetAt(lowest));
    // All tables above the lowest are linked, ticked or not, because their columns may be named in
    // the mappings.
    for (int g = lowest + 1; g < Count(); ++g)
        if (db::DataSet *ds = dataSetAt(g)) e.AddLinkedDataSet(ds);

    e.SetToClipBoard(d.CopyToClipboard());
    // For the clipboard the exporter's file name and method stay as they were.
    if (!d.CopyToClipboard()) {
        e.DestFileName = d.DestFileName();
        e.ExportMethod = d.AddToFileEnd() ? hteAppend : hteOverWrite;
    }

    QStringList lines;
    int previousGroup = -1;
    for (const TExportSetupDialog::Column &c : d.Columns()) {
        // Columns of tables below the range are dropped, since those tables aren't linked to the
        // exporter.
        if (!c.Ticked || c.GroupIndex < lowest) continue;
        if (d.GroupLineBreaks() && previousGroup >= 0 && c.GroupIndex != previousGroup)
            lines << THDataTxtExport::sMapGroupSeparator;
        // The main table's columns are referred to by display name alone, those of a linked table
        // with its data set name in front, so equal names in two tables stay apart.
        QString ref = c.DisplayName;
        if (c.GroupIndex != lowest)
            if (db::DataSet *ds = dataSetAt(c.GroupIndex))
                ref = ds->Name + THDataTxtExport::sMapDataSetNameSep + ref;
        lines << c.Caption + QLatin1Char('=') + ref;
        // Set only for columns that were written, so a table with no ticked columns causes no
        // extra group break.
        previousGroup = c.GroupIndex;
    }
    e.SetMappings(lines);

    // Covers one chosen table and also the reversed pair of an empty choice; no master has to be
    // moved.
    if (highest <= lowest) {
        e.Execute(true, EvenIfEmpty);
        return;
    }

    // Every combination of master records writes the rows of the lowest
    // table under one title row; moving a master refreshes its details.
    for (int g = lowest; g <= highest; ++g)
        if (!dataSetAt(g)) throw EAppError(_(QStringLiteral("Andmekogum valimata või tühi")));
    try {
        e.StartSession();
        db::DataSet *top = dataSetAt(highest);
        // Masters are put on their first record from the top down, because moving a master
        // refreshes the tables below it.
        top->First();
        if (!top->Eof())
            for (int g = highest - 1; g > lowest; --g)
                dataSetAt(g)->First();
        while (!top->Eof()) {
            db::DataSet *above = dataSetAt(lowest + 1);
            // A master record without records in the table below it writes nothing; the loop
            // further down then moves on to the next master.
            if (!above->Eof()) {
                e.Execute(true, EvenIfEmpty);
                above->Next();
            }
            // Works like a counter with carry: when a table has run out, the one above it moves
            // on, and that refresh starts the lower ones afresh. With two top records that have
            // two records each in the middle table, Execute runs four times. The top table stops
            // the carry, and its end stops the outer loop.
            int moved = lowest + 1;
            while (dataSetAt(moved)->Eof() && moved < highest) {
                ++moved;
                dataSetAt(moved)->Next();
            }
        }
        e.EndSession(true);
    } catch (...) {
        // StartSession itself may have failed, so the session is ended only if it is open. The
        // exception goes on to Execute, whose guard cleans up.
        if (e.SessionOpen()) e.EndSession(false);
        throw;
    }
}

// --- the print module -------------------------------------------------------------

TdmTxtPrintExport::TdmTxtPrintExport(DialogFactory makeDialog, ReportFactory makeReport)
    : m_makeDialog(std::move(makeDialog))
    , m_makeReport(std::move(makeReport))
{
}

// m_report is destroyed before the dialog held by the base class, so the dialog must let go of the
// report first.
TdmTxtPrintExport::~TdmTxtPrintExport()
{
    if (SetupDialog()) SetupDialog()->AttachReport(nullptr);
}

std::unique_ptr<TExportSetupDialog> TdmTxtPrintExport::CreateSetupDialog()
{
    return m_makeDialog ? m_makeDialog() : nullptr;
}

void TdmTxtPrintExport::Print()
{
    m_reportOnly = false;
    m_preview = false;
    Execute();
}

void TdmTxtPrintExport::Preview()
{
    m_reportOnly = false;
    m_preview = true;
    Execute();
}

// Runs the normal export but stops before output and hands the finished report to the caller. Null
// means that the user cancelled or there was nothing to export.
std::unique_ptr<TfmSimpleDynQReport> TdmTxtPrintExport::MakeReport()
{
    m_reportOnly = true;
    // Drops any earlier report, so that a run ending before BeforeSetupDialog can't return an old
    // one.
    m_report.reset();
    const auto done = rtl::onScopeExit([this] {
        m_reportOnly = false;
        m_report.reset();
    });
    Execute();
    return m_report ? m_report->Release() : nullptr;
}

// The report is made before the dialog is shown, so that its printer settings can be changed from
// there.
void TdmTxtPrintExport::BeforeSetupDialog()
{
    m_report = m_makeReport ? m_makeReport() : nullptr;
    if (!m_report) throw EAppError(_(QStringLiteral("Aruanne määramata")));
    SetupDialog()->AttachReport(m_report->Report());
}

void TdmTxtPrintExport::AfterSetupDialog(bool confirmed)
{
    // Detached whatever the answer was; a confirmed report stays in m_report for DoExport.
    SetupDialog()->AttachReport(nullptr);
    if (!confirmed) m_report.reset();
}

void TdmTxtPrintExport::DoExport()
{
    TExportSetupDialog &d = *SetupDialog();
    std::vector<int> ticked = d.TickedGroups();
    // With no table ticked only the top table's columns could be chosen.
    if (ticked.empty()) ticked.push_back(Count() - 1);
    const int lowest = *std::min_element(ticked.begin(), ticked.end());
    const int highest = *std::max_element(ticked.begin(), ticked.end());

    TExportReport &r = *m_report;
    r.SetTitles(ReportTitle.isEmpty() ? FormCaption() : ReportTitle, ReportParams);

    const std::vector<TExportSetupDialog::Column> columns = d.Columns();
    // The report has one master and three detail bands: tables chosen past
    // those are left out of the print.
    for (int g = std::min(highest + 1, Count() - 1); g >= lowest; --g) {
        db::DataSet *ds = Registrations()[size_t(g)].dataSet();
        if (!ds) continue;
        std::vector<int> fields;
        for (const TExportSetupDialog::Column &c : columns) {
            if (c.GroupIndex != g || !c.Ticked) continue;
            // The report wants field positions, the dialog gives names. The positions keep the
            // dialog's column order, and a name no longer found is left out.
            for (int f = 0; f < ds->FieldCount(); ++f)
                if (ds->Fields(f)->FieldName() == c.FieldName) {
                    fields.push_back(f);
                    break;
                }
        }
        // The loop starts one table above the chosen range. With four tables and ticks on 0 and 1
        // it runs 2, 1, 0, and table 2 gets a band only if some of its columns are ticked.
        if (g > highest && fields.empty()) continue;
        // A master above the chosen range prints once, on its current record.
        r.AddBand(ds, fields, g == highest);
    }

    // Done before the output, as Execute's own guard would remove the busy cursor only after a
    // preview had returned.
    RestoreCursor();
    // The report must stay in m_report here, for MakeReport to release.
    if (m_reportOnly) return;
    const auto freeReport = rtl::onScopeExit([this] { m_report.reset(); });
    r.Output(m_preview);
}
