/*
 * Lays out a text report as one flat list of lines, filling pages by counting. PrepareReport
 * drives the work: for each record it prints the footers and headers of groups whose value
 * changed, then the detail band, then the sub-reports, each of which runs the same loop on its own
 * data. Page length, line count and destination are asked for up the master chain, so nested
 * controllers write to one shared page. EndPage and StartPage close and open pages, and lines are
 * kept free for the footers they print. TTXReport hands the finished list to the printer or the
 * preview.
 */
#include "warehouse/channels/textreport/txreport.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "warehouse/channels/textreport/txpreview.h"
#include "warehouse/channels/textreport/txprinter.h"

#include <QWidget>

// --- any controller ----------------------------------------------------------------

TTXCustomController::TTXCustomController(QObject *owner)
    : QObject(owner)
{
}

// The lists are copied because SetMaster(nullptr) takes each child out of the list being walked.
// Children are detached, not deleted. Only the detail band is released here, so derived classes
// release their further bands in their own destructors.
TTXCustomController::~TTXCustomController()
{
    for (TTXMasterDetail *md : QList<TTXMasterDetail *>(FMDComps))
        md->SetMaster(nullptr);
    for (TTXGroup *group : QList<TTXGroup *>(FGroupComps))
        group->SetMaster(nullptr);
    ReleaseBand(FDetailBand);
}

void TTXCustomController::ClearBand(TTXRBand *&slot, TTXRBand *band)
{
    if (slot == band) slot = nullptr;
}

// slot is one of the controller's own band fields, changed in place. If the band already sits in
// another slot of this same controller, BandRemoving empties that one. The width is handed over
// last, once the band has its master.
void TTXCustomController::AssignBand(TTXRBand *&slot, TTXRBand *band)
{
    ReleaseBand(slot);
    // A band is made by one controller only: the one it served before lets
    // it go, so that neither keeps a band the other may free.
    if (band && band->GetMaster()) band->GetMaster()->BandRemoving(band);
    slot = band;
    if (band) {
        band->SetMaster(this);
        SetBandParams(band);
    }
}

void TTXCustomController::ReleaseBand(TTXRBand *band)
{
    if (band && band->GetMaster() == this) band->SetMaster(nullptr);
}

void TTXCustomController::SetDetailBand(TTXRBand *band)
{
    AssignBand(FDetailBand, band);
}

void TTXCustomController::BandRemoving(TTXRBand *band)
{
    ClearBand(FDetailBand, band);
}

void TTXCustomController::SetBandParams(TTXRBand *band)
{
    if (band) band->SetColsPerPage(GetColsPerPage());
}

void TTXCustomController::GiveColsToOwnBands()
{
    SetBandParams(FDetailBand);
}

// Goes down the whole tree, own bands first. It runs when the report's width changes and when a
// sub-report or group is attached.
void TTXCustomController::PassColsToBands()
{
    GiveColsToOwnBands();
    for (TTXMasterDetail *md : FMDComps)
        md->PassColsToBands();
    for (TTXGroup *group : FGroupComps)
        group->PassColsToBands();
}

void TTXCustomController::SetMaster(TTXCustomController *master)
{
    FMaster = master;
}

TTXReport *TTXCustomController::BigMaster()
{
    return FMaster ? FMaster->BigMaster() : nullptr;
}

void TTXCustomController::StartReport()
{
    throw EAbstractError();
}

void TTXCustomController::EndReport()
{
    throw EAbstractError();
}

// This and the forwarding accessors below pass the request up the master chain, which is how a
// sub-report's lines count on the report's page. Without a master they answer 0, null or false. A
// page length of 0 means no paging.
int TTXCustomController::GetLinesOnThisPage() const
{
    return FMaster ? FMaster->GetLinesOnThisPage() : 0;
}

void TTXCustomController::SetLinesOnThisPage(int value)
{
    if (FMaster) FMaster->SetLinesOnThisPage(value);
}

int TTXCustomController::GetLinesPerPage() const
{
    return FMaster ? FMaster->GetLinesPerPage() : 0;
}

void TTXCustomController::SetLinesPerPage(int)
{
    throw EAbstractError();
}

int TTXCustomController::GetColsPerPage() const
{
    return FMaster ? FMaster->GetColsPerPage() : 0;
}

void TTXCustomController::SetColsPerPage(int value)
{
    if (FMaster) FMaster->SetColsPerPage(value);
}

void TTXCustomController::SetDestStrings(QStringList *strings)
{
    if (FMaster) FMaster->SetDestStrings(strings);
}

QStringList *TTXCustomController::GetDestStrings() const
{
    return FMaster ? FMaster->GetDestStrings() : nullptr;
}

void TTXCustomController::SetPageIsNew(bool value)
{
    if (FMaster) FMaster->SetPageIsNew(value);
}

bool TTXCustomController::GetPageIsNew() const
{
    return FMaster ? FMaster->GetPageIsNew() : false;
}

// The token is held weakly, so it doesn't keep the dataset alive. Once it has expired, or if null
// was set, GetDataSource gives null instead of a stale pointer.
void TTXCustomController::SetDataSource(db::DataSet *dataSet)
{
    FDataSet = dataSet;
    FDataSetLife = dataSet ? dataSet->lifeToken() : std::weak_ptr<const void>();
}

db::DataSet *TTXCustomController::GetDataSource() const
{
    return FDataSetLife.expired() ? nullptr : FDataSet;
}

QString TTXCustomController::GetSysInfoStr(TTXSysDataType type, const QString &format)
{
    return FMaster ? FMaster->GetSysInfoStr(type, format) : QString();
}

// An OnNeedData handler replaces the dataset entirely, and the data ends unless it sets found.
// Otherwise, with three records, this returns true three times and false on the fourth call. A
// missing or closed dataset counts as no data.
bool TTXCustomController::NeedMoreData()
{
    if (OnNeedData) {
        bool found = false;
        OnNeedData(this, FNeedFirstData, found);
        return found;
    }
    db::DataSet *ds = GetDataSource();
    if (!ds || !ds->Active()) return false;
    if (FNeedFirstData)
        ds->First();
    else
        ds->Next();
    return !ds->Eof();
}

void TTXCustomController::Reset()
{
    if (FDetailBand) FDetailBand->Reset();
    for (TTXMasterDetail *md : FMDComps)
        md->Reset();
    for (TTXGroup *group : FGroupComps)
        group->Reset();
}

// With repeatedOnly, counts the footers that come back on each page, for the reservation.
// Otherwise counts those not yet printed for the current group, for the room EndReport needs.
int TTXCustomController::GroupFooterLines(bool repeatedOnly) const
{
    int lines = 0;
    for (TTXGroup *group : FGroupComps) {
        if (!group->GroupFooter()) continue;
        if (repeatedOnly ? group->RepeateFooter() : !group->DoNotRepeateFooter())
            lines += BandLines(group->GroupFooter());
    }
    return lines;
}

void TTXCustomController::CalcReservedLines()
{
    FReservedLines = GroupFooterLines(true);
}

// With 60 lines per page, 50 used and 5 reserved, 5 are free. Without paging the result means
// nothing, so callers test the page length first.
int TTXCustomController::GetFreeLines() const
{
    return GetLinesPerPage() - GetLinesOnThisPage() - FReservedLines;
}

// A group whose value has just changed is skipped: PrepareReport is about to print its new header,
// and repeating it here would print it twice.
void TTXCustomController::StartPage()
{
    QStringList lines;
    for (TTXGroup *group : FGroupComps) {
        if (!group->RepeateHeader() || group->GetNewData() || !group->GroupHeader()) continue;
        MakeBand(lines, group->GroupHeader());
        InsertLines(lines, objectName() + QLatin1Char('>') + group->objectName() + QStringLiteral(">Header"));
    }
}

// DoNotRepeateFooter marks a footer already printed for the finished group, which must not appear
// again. The room for the others comes from the lines CalcReservedLines set aside.
void TTXCustomController::EndPage()
{
    for (TTXGroup *group : FGroupComps)
        if (group->RepeateFooter() && !group->DoNotRepeateFooter() && group->GroupFooter())
            group->InsertFooterNoCheck();
}

// DoBeforePrint can refuse the band; the list then stays empty, but DoAfterPrint is still called
// and told so. A null band also gives an empty list.
void TTXCustomController::MakeBand(QStringList &list, TTXRBand *band)
{
    list.clear();
    if (!band) return;
    bool doPrint = true;
    band->DoBeforePrint(doPrint);
    if (doPrint) band->GiveStrings(list);
    band->DoAfterPrint(doPrint);
}

// Raises before anything is added if the lines don't fit above the reserved ones. With no
// destination the lines are still counted.
void TTXCustomController::InsertLines(const QStringList &list, const QString &caption)
{
    if (GetLinesPerPage() != 0 && list.size() > GetFreeLines())
        throw ETXReportError(QStringLiteral("ERROR: ") + caption + QStringLiteral(": InsertLines failed"));
    if (QStringList *dest = GetDestStrings()) dest->append(list);
    SetLinesOnThisPage(GetLinesOnThisPage() + int(list.size()));
}

// Breaks the page once; a band too long for a fresh page still raises from InsertLines.
void TTXCustomController::InsertLinesForced(const QStringList &list, const QString &caption)
{
    if (GetLinesPerPage() != 0 && list.size() > GetFreeLines()) {
        EndPage();
        StartPage();
    }
    InsertLines(list, caption);
}

void TTXCustomController::InsertLinesNoCheck(const QStringList &list, const QString &caption)
{
    if (QStringList *dest = GetDestStrings()) dest->append(list);
    SetLinesOnThisPage(GetLinesOnThisPage() + int(list.size()));
    if (GetLinesPerPage() != 0 && GetLinesOnThisPage() > GetLinesPerPage())
        throw ETXReportError(objectName() + QStringLiteral(" failed InsertLinesNoCheck band: ") + caption);
}

void TTXCustomController::InsertNoCheck(TTXRBand *band)
{
    QStringList lines;
    MakeBand(lines, band);
    if (QStringList *dest = GetDestStrings()) dest->append(lines);
    SetLinesOnThisPage(GetLinesOnThisPage() + int(lines.size()));
    if (GetLinesPerPage() != 0 && GetLinesOnThisPage() > GetLinesPerPage())
        throw ETXReportError(objectName() + QStringLiteral(" failed InsertNoCheck band: ")
            + (band ? band->objectName() : QString()));
}

// Pads with empty lines so that the given ones end on the last line: with 60 per page, 40 used and
// 3 to add, 17 blanks come first. An empty list pads too, so a page without a footer is still
// filled up. No page mark goes into the list, so only the line count tells where a page ends.
void TTXCustomController::InsertLinesOnBottom(const QStringList &list)
{
    QStringList *dest = GetDestStrings();
    while (GetLinesPerPage() != 0 && GetLinesOnThisPage() + list.size() < GetLinesPerPage()) {
        if (dest) dest->append(QString());
        SetLinesOnThisPage(GetLinesOnThisPage() + 1);
    }
    if (dest) dest->append(list);
    SetLinesOnThisPage(GetLinesOnThisPage() + int(list.size()));
}

void TTXCustomController::InserOnBottom(TTXRBand *band)
{
    QStringList lines;
    MakeBand(lines, band);
    InsertLinesOnBottom(lines);
}

void TTXCustomController::MakeAndInsBand(TTXRBand *band, const QString &caption)
{
    if (!band) return;
    QStringList lines;
    MakeBand(lines, band);
    InsertLines(lines, objectName() + QLatin1Char('>') + caption + QStringLiteral(">MakeAndInsBand failed"));
}

void TTXCustomController::MakeInsertBandForced(TTXRBand *band, const QString &caption)
{
    if (!band) return;
    QStringList lines;
    MakeBand(lines, band);
    InsertLinesForced(
        lines, objectName() + QLatin1Char('>') + caption + QStringLiteral(">MakeAndInsBand failed"));
}

void TTXCustomController::InsertGroupFooters(bool unrepeatedOnly)
{
    for (TTXGroup *group : FGroupComps) {
        TTXRBand *footer = group->GroupFooter();
        if (!footer || (unrepeatedOnly && group->RepeateFooter())) continue;
        MakeAndInsBand(footer, objectName() + QStringLiteral(" Finalizing report ") + footer->objectName());
    }
}

// If BeforePrint refuses, the list is left as it was, but AfterPrint still runs. Reset comes
// before the first fetch and makes the groups treat the first record as new. The reservation is
// worked out once for the whole run.
void TTXCustomController::PrepareReport(QStringList &strings, bool BeginNew, bool Finalize)
{
    (void)BeginNew;
    (void)Finalize;
    bool doPrint = true;
    if (BeforePrint) BeforePrint(this, doPrint);
    if (doPrint) {
        SetDestStrings(&strings);
        Reset();
        CalcReservedLines();
        FNeedFirstData = true;
        // Fetched before StartReport so that the opening bands are made with the first record
        // current. Without data they are printed all the same, and only the loop is skipped.
        bool more = NeedMoreData();
        StartReport();
        SetPageIsNew(true);
        QStringList lines;
        // Opening headers are printed without a comparison; GetNewData stays false for the first
        // record, so the loop doesn't print them again.
        for (TTXGroup *group : FGroupComps) {
            TTXRBand *header = group->GroupHeader();
            if (header)
                MakeAndInsBand(
                    header, objectName() + QStringLiteral(" Starting report ") + header->objectName());
        }
        const bool paged = GetLinesPerPage() != 0;
        while (more) {
            FNeedFirstData = false;
            bool broken = false;
            auto breakPage = [&] {
                EndPage();
                StartPage();
                broken = true;
                SetPageIsNew(true);
            };
            // The dataset already stands on the new record while the old group's footer is
            // printed. The change shows against the value stored after the last detail band.
            for (TTXGroup *group : FGroupComps) {
                TTXRBand *footer = group->GroupFooter();
                if (!footer || !group->GetNewData()) continue;
                if (paged && GetFreeLines() < BandLines(footer)) breakPage();
                // EndPage has already printed this footer at the foot of the old page.
                if (group->RepeateFooter() && broken) continue;
                if (!broken && footer->ForceNewPage()) breakPage();
                MakeAndInsBand(footer, footer->objectName());
                // Keeps a later page break for this record from printing the finished group's
                // footer again; the flag is cleared after the detail band.
                group->SetDoNotRepeateFooter(true);
                SetPageIsNew(false);
            }
            for (TTXGroup *group : FGroupComps) {
                TTXRBand *header = group->GroupHeader();
                if (!header || !group->GetNewData()) continue;
                if ((paged && GetFreeLines() < BandLines(header)) || (header->ForceNewPage() && !broken)) {
                    EndPage();
                    StartPage();
                }
                MakeAndInsBand(header, header->objectName());
            }
            MakeBand(lines, FDetailBand);
            // Keeps a record together with the start of its first sub-report: a 2-line detail with
            // a MinH of 4 needs 6 lines, so 5 free lines break the page.
            if (!FMDComps.isEmpty() && paged && lines.size() + FMDComps.first()->MinH() > GetFreeLines())
                breakPage();
            if (FDetailBand && FDetailBand->ForceNewPage() && !broken) {
                EndPage();
                StartPage();
            }
            InsertLinesForced(lines, objectName() + QStringLiteral(">DetailBand"));
            // Remembers the printed record's values before the dataset moves on; the next round
            // compares against them.
            for (TTXGroup *group : FGroupComps) {
                group->SetNewData();
                group->SetDoNotRepeateFooter(false);
            }
            // Each sub-report runs to its end for the current record and adds to the same list.
            for (TTXMasterDetail *md : FMDComps) {
                if (paged && md->MinH() > GetFreeLines()) {
                    EndPage();
                    StartPage();
                }
                md->PrepareReport(strings, false, false);
            }
            SetPageIsNew(false);
            more = NeedMoreData();
        }
        EndReport();
    }
    if (AfterPrint) AfterPrint(this, doPrint);
}

// --- preparable controllers ----------------------------------------------------------

TTXMaster::TTXMaster(QObject *owner)
    : TTXCustomController(owner)
{
}

void TTXMaster::Preview()
{
    throw EAbstractError();
}

void TTXMaster::Print()
{
    throw EAbstractError();
}

void TTXMaster::Prepare()
{
    throw EAbstractError();
}

void TTXMaster::Unperpare()
{
    throw EAbstractError();
}

// --- the report ----------------------------------------------------------------------

TTXReport::TTXReport(QObject *owner)
    : TTXMaster(owner)
{
}

// These slots belong to this class, and the base destructor releases the detail band alone. The
// printer keeps a plain pointer to the report, so it has to be told before the report is gone.
TTXReport::~TTXReport()
{
    for (TTXRBand *band : { FReportHeader, FPageHeader, FPageFooter, FReportFooter })
        ReleaseBand(band);
    FReportHeader = FPageHeader = FPageFooter = FReportFooter = nullptr;
    if (FPrinter) FPrinter->RemoveReport(this);
    FPrinter = nullptr;
}

void TTXReport::SetPrinter(TTXPrinter *printer)
{
    if (printer == FPrinter) return;
    if (FPrinter) FPrinter->RemoveReport(this);
    FPrinter = nullptr;
    if (printer) printer->AddReport(this);
}

void TTXReport::SetColsPerPage(int value)
{
    FColsPerPage = value;
    PassColsToBands();
}

void TTXReport::GiveColsToOwnBands()
{
    TTXCustomController::GiveColsToOwnBands();
    for (TTXRBand *band : { FReportHeader, FPageHeader, FPageFooter, FReportFooter })
        SetBandParams(band);
}

void TTXReport::BandRemoving(TTXRBand *band)
{
    TTXMaster::BandRemoving(band);
    ClearBand(FReportHeader, band);
    ClearBand(FPageHeader, band);
    ClearBand(FPageFooter, band);
    ClearBand(FReportFooter, band);
}

void TTXReport::Reset()
{
    for (TTXRBand *band : { FReportHeader, FPageHeader, FPageFooter, FReportFooter })
        if (band) band->Reset();
    TTXMaster::Reset();
}

void TTXReport::CalcReservedLines()
{
    TTXMaster::CalcReservedLines();
    FReservedLines += BandLines(FPageFooter);
}

// The count and the page number change before the header is made, so the header is counted on the
// new page and can show its number.
void TTXReport::StartPage()
{
    FLinesOnThisPage = 0;
    ++FPageNum;
    MakeAndInsBand(FPageHeader, objectName() + QStringLiteral(">StartPage"));
    TTXMaster::StartPage();
}

void TTXReport::EndPage()
{
    TTXMaster::EndPage();
    InserOnBottom(FPageFooter);
}

// Only the report clears the list; a sub-report adds to what is there. One start time serves the
// whole run, so dates and times agree on each page.
void TTXReport::StartReport()
{
    if (FDestStrings) FDestStrings->clear();
    FStartTime = QDateTime::currentDateTime();
    FPageNum = 1;
    FLinesOnThisPage = 0;
    const QString place = objectName() + QStringLiteral("StartReport>");
    auto insert = [&](TTXRBand *band) {
        if (band) MakeAndInsBand(band, place + band->objectName());
    };
    if (FTitleBeforeHeader) {
        insert(FReportHeader);
        insert(FPageHeader);
    } else {
        insert(FPageHeader);
        insert(FReportHeader);
    }
}

// With 60 lines per page, 56 used, 2 lines of group footers and 3 of page footer, the 4 left are
// fewer than the 5 needed, and the page is broken. EndPage has then printed the repeated footers,
// so only the others follow.
void TTXReport::EndReport()
{
    const int need = GroupFooterLines(false) + BandLines(FPageFooter);
    const bool paged = FLinesPerPage != 0;
    if (paged && FLinesPerPage - FLinesOnThisPage < need) {
        EndPage();
        StartPage();
        InsertGroupFooters(true);
    } else {
        InsertGroupFooters(false);
    }
    QStringList pageFooter;
    MakeBand(pageFooter, FPageFooter);
    // The report footer doesn't fit above the page footer, so this page is closed and a new one
    // started. The page footer is made again after the number went up. StartPage isn't used, so no
    // group header is repeated above the report footer.
    if (paged && FLinesOnThisPage + BandLines(FReportFooter) + BandLines(FPageFooter) > FLinesPerPage) {
        InsertLinesOnBottom(pageFooter);
        FLinesOnThisPage = 0;
        ++FPageNum;
        MakeAndInsBand(FPageHeader, objectName() + QStringLiteral(">EndReport 1"));
        MakeBand(pageFooter, FPageFooter);
    }
    QStringList reportFooter;
    MakeBand(reportFooter, FReportFooter);
    if (FFooterOnBottom) {
        InsertLinesOnBottom(reportFooter + pageFooter);
    } else {
        InsertLinesNoCheck(reportFooter, objectName() + QStringLiteral(">EndReport 2"));
        InsertLinesOnBottom(pageFooter);
    }
}

// Dates and times come from the start of the run, not from the moment of the call. An empty format
// takes the program's settings.
QString TTXReport::GetSysInfoStr(TTXSysDataType type, const QString &format)
{
    const auto &fs = rtl::formatSettings();
    switch (type) {
    case txDate:
        return db::formatDateTime(format.isEmpty() ? fs.ShortDateFormat : format, FStartTime);
    case txTime:
        return db::formatDateTime(format.isEmpty() ? fs.LongTimeFormat : format, FStartTime);
    case txDateTime:
        return db::formatDateTime(
            format.isEmpty() ? fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat : format,
            FStartTime);
    case txPage:
        return QString::number(FPageNum);
    case txTitle:
        return FReportTitle;
    }
    return QString();
}

// FPrepared is set only after PrepareReport has returned, so a run that raised doesn't count as
// prepared.
void TTXReport::Prepare()
{
    if (FPrepared) Unprepare();
    PrepareReport(FOwnStrings, true, true);
    FPrepared = true;
}

void TTXReport::Unprepare()
{
    FOwnStrings.clear();
    FPrepared = false;
}

// Tells whether the report was prepared before the call, not whether it is now.
bool TTXReport::PrepareForUse()
{
    const bool wasPrepared = FPrepared;
    if (!wasPrepared) Prepare();
    return wasPrepared;
}

void TTXReport::Print()
{
    if (!FPrinter) throw ETXReportError(QStringLiteral("Missing Printer property for ") + objectName());
    const bool wasPrepared = PrepareForUse();
    FPrinter->Print(FOwnStrings);
    if (wasPrepared) Unprepare();
}

void TTXReport::Preview()
{
    const QString title = GetSysInfoStr(txTitle, QString());
    TTXTPrevForm form(qobject_cast<QWidget *>(parent()));
    if (!title.isEmpty()) form.setWindowTitle(form.windowTitle() + QStringLiteral(" : ") + title);
    form.SetReport(this);
    const bool wasPrepared = PrepareForUse();
    form.SetLines(FOwnStrings);
    if (wasPrepared) Unprepare();
    form.ShowModal();
}

// --- sub-reports ---------------------------------------------------------------------

TTXMasterDetail::TTXMasterDetail(QObject *owner)
    : TTXMaster(owner)
{
}

TTXMasterDetail::~TTXMasterDetail()
{
    for (TTXRBand *band : { FGroupHeader, FGroupFooter })
        ReleaseBand(band);
    FGroupHeader = FGroupFooter = nullptr;
    SetMaster(nullptr);
}

// Refusing itself as master keeps the climb up the chain from going round forever. A real change
// moves the sub-report to the end of the new master's list and passes on the new width.
void TTXMasterDetail::SetMaster(TTXCustomController *master)
{
    if (master == this || master == FMaster) return;
    if (FMaster) FMaster->FMDComps.removeAll(this);
    FMaster = master;
    if (master) {
        master->FMDComps.append(this);
        PassColsToBands();
    }
}

void TTXMasterDetail::GiveColsToOwnBands()
{
    TTXMaster::GiveColsToOwnBands();
    SetBandParams(FGroupHeader);
    SetBandParams(FGroupFooter);
}

void TTXMasterDetail::BandRemoving(TTXRBand *band)
{
    TTXMaster::BandRemoving(band);
    ClearBand(FGroupHeader, band);
    ClearBand(FGroupFooter, band);
}

TTXRBand *TTXMasterDetail::TopPageHeader()
{
    TTXReport *top = BigMaster();
    return top ? top->PageHeader() : nullptr;
}

TTXRBand *TTXMasterDetail::TopPageFooter()
{
    TTXReport *top = BigMaster();
    return top ? top->PageFooter() : nullptr;
}

// The room asked for before the sub-report is started on a page. A header of 2, a detail of 1 and
// a repeated footer of 1 give 4; if only the header repeats, 3. With neither repeated it is 0, so
// no break is made for it.
int TTXMasterDetail::MinH() const
{
    if (!FRepeateHeader && !FRepeateFooter) return 0;
    return BandLines(FGroupHeader) + BandLines(FDetailBand) + (FRepeateFooter ? BandLines(FGroupFooter) : 0);
}

void TTXMasterDetail::Reset()
{
    if (FGroupHeader) FGroupHeader->Reset();
    if (FGroupFooter) FGroupFooter->Reset();
    TTXMaster::Reset();
}

// Reserves the report's page footer itself, because a break inside the sub-report goes through its
// own EndPage, not the report's.
void TTXMasterDetail::CalcReservedLines()
{
    TTXMaster::CalcReservedLines();
    if (FRepeateFooter) FReservedLines += BandLines(FGroupFooter);
    FReservedLines += BandLines(TopPageFooter());
}

// Opens the page in the report's place: count, page number and page header first, then its own
// bands. FDoNotRepeateHeader holds for one page start only.
void TTXMasterDetail::StartPage()
{
    SetLinesOnThisPage(0);
    if (TTXReport *top = BigMaster()) top->SetPageNum(top->PageNum() + 1);
    MakeAndInsBand(TopPageHeader(), objectName() + QStringLiteral(">StartPage 1"));
    TTXMaster::StartPage();
    if (FRepeateHeader && !FDoNotRepeateHeader)
        MakeAndInsBand(FGroupHeader, objectName() + QStringLiteral(">StartPage 2"));
    FDoNotRepeateHeader = false;
}

void TTXMasterDetail::EndPage()
{
    if (FRepeateFooter && !FDoNotRepeateFooter) InsertNoCheck(FGroupFooter);
    TTXMaster::EndPage();
    InserOnBottom(TopPageFooter());
}

// No break is made on a page that is still new. Around the break the footer is held back, as the
// sub-report has shown nothing yet, and the header isn't repeated, as it is printed right below.
void TTXMasterDetail::StartReport()
{
    if (FGroupHeader && FGroupHeader->ForceNewPage() && !GetPageIsNew()) {
        FDoNotRepeateFooter = true;
        EndPage();
        FDoNotRepeateHeader = true;
        StartPage();
    }
    MakeInsertBandForced(FGroupHeader, objectName() + QStringLiteral(">StartPage"));
    FDoNotRepeateFooter = false;
}

// If too little room breaks the page here, the group footer is held back from the old page, since
// it is printed at the end on the new one. broken also keeps ForceNewPage from breaking a second
// time.
void TTXMasterDetail::EndReport()
{
    const int need = GroupFooterLines(false) + BandLines(FGroupFooter) + BandLines(TopPageFooter());
    const int linesPerPage = GetLinesPerPage();
    bool broken = false;
    if (linesPerPage != 0 && linesPerPage - GetLinesOnThisPage() < need) {
        FDoNotRepeateFooter = true;
        EndPage();
        StartPage();
        broken = true;
        InsertGroupFooters(true);
    } else {
        InsertGroupFooters(false);
    }
    if (FGroupFooter) {
        if (!broken && FGroupFooter->ForceNewPage()) {
            EndPage();
            StartPage();
        }
        InsertNoCheck(FGroupFooter);
    }
}

// --- groups --------------------------------------------------------------------------

TTXGroup::TTXGroup(QObject *owner)
    : TTXCustomController(owner)
{
}

TTXGroup::~TTXGroup()
{
    for (TTXRBand *band : { FGroupHeader, FGroupFooter })
        ReleaseBand(band);
    FGroupHeader = FGroupFooter = nullptr;
    SetMaster(nullptr);
}

// Setting the same master again moves the group to the end of the list, and list order is the
// order in which headers and footers are printed.
void TTXGroup::SetMaster(TTXCustomController *master)
{
    if (FMaster) FMaster->FGroupComps.removeAll(this);
    FMaster = master;
    if (master) {
        master->FGroupComps.append(this);
        PassColsToBands();
    }
}

void TTXGroup::GiveColsToOwnBands()
{
    TTXCustomController::GiveColsToOwnBands();
    SetBandParams(FGroupHeader);
    SetBandParams(FGroupFooter);
}

void TTXGroup::BandRemoving(TTXRBand *band)
{
    TTXCustomController::BandRemoving(band);
    ClearBand(FGroupHeader, band);
    ClearBand(FGroupFooter, band);
}

QStringList TTXGroup::FieldNames() const
{
    db::DataSet *ds = GetDataSource();
    return ds && ds->Active() ? ds->FieldNames() : QStringList();
}

// OnNewData runs at each comparison and can run several times for one record, so a handler must
// not count its calls as changes.
QString TTXGroup::CurrentValue() const
{
    QString value;
    db::DataSet *ds = GetDataSource();
    if (ds && ds->Active() && !FFieldName.isEmpty())
        if (db::Field *field = ds->FindField(FFieldName)) value = field->AsString();
    if (OnNewData) OnNewData(value);
    return value;
}

// For the values A, A, B it gives false, false and true. The first is false because nothing has
// been stored yet and PrepareReport prints the opening headers itself.
bool TTXGroup::GetNewData() const
{
    if (FNewData) return false;
    return CurrentValue() != FFieldData;
}

void TTXGroup::SetNewData()
{
    FFieldData = CurrentValue();
    FNewData = false;
}

// Compares before storing; the other way round, a change would already be overwritten.
bool TTXGroup::CheckDataChange()
{
    const bool changed = GetNewData();
    SetNewData();
    return changed;
}

// FFieldData keeps its old text, but FNewData keeps it from being compared until SetNewData stores
// a new one.
void TTXGroup::Reset()
{
    if (FGroupFooter) FGroupFooter->Reset();
    if (FGroupHeader) FGroupHeader->Reset();
    FNewData = true;
    TTXCustomController::Reset();
}
