#pragma once

// The text band report: fixed-width text pages composed from datasets, for
// printers that take plain lines. A report (TTXReport) has five bands, any
// number of groups (TTXGroup, each breaking on one field's value) and of
// sub-reports (TTXMasterDetail, each run once for every record of its
// master). A run gives LinesPerPage lines per page, 0 meaning one endless
// page, each at most ColsPerPage + 1 characters long.
//
// Controllers and bands refer to each other without owning; the QObject
// parent (the form or object that holds the report) owns them all. Every
// reference is cleared when the referenced object goes.

#include "warehouse/channels/textreport/txbands.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TTXPrinter;
class TTXGroup;
class TTXMasterDetail;
class TTXReport;

using TTXOnNeedDataEvent = std::function<void(QObject *Sender, bool Restart, bool &FoundMore)>;
using TTXGroupOnNeedData = std::function<void(QString &Value)>;

class TTXCustomController : public QObject
{
    Q_OBJECT
public:
    explicit TTXCustomController(QObject *owner = nullptr);
    ~TTXCustomController() override;

    TTXBeforePrintEvent BeforePrint;
    TTXAfterPrintEvent AfterPrint;
    // Asked for the first (Restart) or next record; without it the data
    // source's dataset is walked.
    TTXOnNeedDataEvent OnNeedData;

    TTXRBand *DetailBand() const { return FDetailBand; }
    const QList<TTXMasterDetail *> &MDComps() const { return FMDComps; }
    const QList<TTXGroup *> &GroupComps() const { return FGroupComps; }
    int ReservedLines() const { return FReservedLines; }
    bool NeedFirstData() const { return FNeedFirstData; }
    bool DoNotRepeateHeader() const { return FDoNotRepeateHeader; }
    bool DoNotRepeateFooter() const { return FDoNotRepeateFooter; }

    virtual void Reset();
    virtual void CalcReservedLines();
    virtual void StartPage();
    virtual void EndPage();
    // The top report; null for a controller that is not under one.
    virtual TTXReport *BigMaster();
    virtual void StartReport();
    virtual void EndReport();
    virtual int GetLinesOnThisPage() const;
    virtual void SetLinesOnThisPage(int value);
    virtual int GetLinesPerPage() const;
    virtual void SetLinesPerPage(int value);
    virtual int GetColsPerPage() const;
    virtual void SetColsPerPage(int value);
    // The band takes this controller's characters per line.
    virtual void SetBandParams(TTXRBand *band);
    virtual void SetDetailBand(TTXRBand *band);
    virtual TTXCustomController *GetMaster() const { return FMaster; }
    virtual void SetMaster(TTXCustomController *master);
    virtual bool NeedMoreData();
    virtual void SetDestStrings(QStringList *strings);
    virtual QStringList *GetDestStrings() const;
    virtual void SetPageIsNew(bool value);
    virtual bool GetPageIsNew() const;
    virtual void SetDataSource(db::DataSet *dataSet);
    virtual db::DataSet *GetDataSource() const;
    // Runs the controller into the lines. BeginNew and Finalize change
    // nothing; a report passes true and true, a master false and false to
    // its sub-reports.
    virtual void PrepareReport(QStringList &strings, bool BeginNew, bool Finalize);
    virtual QString GetSysInfoStr(TTXSysDataType type, const QString &format);
    // A band is going: every reference of this controller to it is cleared.
    virtual void BandRemoving(TTXRBand *band);

    // The lines a band gives when it is made (its events and totals run).
    static void MakeBand(QStringList &list, TTXRBand *band);
    static int BandLines(const TTXRBand *band) { return band ? band->RowCount() : 0; }
    int GetFreeLines() const;

protected:
    // The sub-reports and groups join and leave their master's lists.
    friend class TTXMasterDetail;
    friend class TTXGroup;
    void InsertLines(const QStringList &list, const QString &caption);
    void InsertLinesForced(const QStringList &list, const QString &caption);
    void InsertLinesNoCheck(const QStringList &list, const QString &caption);
    void InsertNoCheck(TTXRBand *band);
    void InsertLinesOnBottom(const QStringList &list);
    void InserOnBottom(TTXRBand *band);
    void MakeAndInsBand(TTXRBand *band, const QString &caption);
    void MakeInsertBandForced(TTXRBand *band, const QString &caption);
    // Characters per line down to the bands of this controller and of every
    // controller attached below it.
    void PassColsToBands();
    virtual void GiveColsToOwnBands();
    // Sum of the footers of the attached groups that have one, with
    // RepeateFooter on (repeated only) or DoNotRepeateFooter off.
    int GroupFooterLines(bool repeatedOnly) const;
    // The footers of the attached groups at the end of a run; only those
    // with RepeateFooter off when a page break just printed the others.
    void InsertGroupFooters(bool unrepeatedOnly);
    void ClearBand(TTXRBand *&slot, TTXRBand *band);
    void AssignBand(TTXRBand *&slot, TTXRBand *band);
    void ReleaseBand(TTXRBand *band);

    TTXRBand *FDetailBand = nullptr;
    db::DataSet *FDataSet = nullptr;
    std::weak_ptr<const void> FDataSetLife;
    TTXCustomController *FMaster = nullptr;
    bool FNeedFirstData = false;
    QList<TTXMasterDetail *> FMDComps;
    QList<TTXGroup *> FGroupComps;
    int FReservedLines = 0;
    bool FDoNotRepeateHeader = false;
    bool FDoNotRepeateFooter = false;
};

// A controller that can be prepared, printed and previewed.
class TTXMaster : public TTXCustomController
{
    Q_OBJECT
public:
    explicit TTXMaster(QObject *owner = nullptr);
    virtual void Preview();
    virtual void Print();
    virtual void Prepare();
    virtual void Unperpare();
};

class TTXReport : public TTXMaster
{
    Q_OBJECT
public:
    explicit TTXReport(QObject *owner = nullptr);
    ~TTXReport() override;

    int LinesPerPage() const { return FLinesPerPage; }
    int ColsPerPage() const { return FColsPerPage; }
    int GetLinesOnThisPage() const override { return FLinesOnThisPage; }
    void SetLinesOnThisPage(int value) override { FLinesOnThisPage = value; }
    int GetLinesPerPage() const override { return FLinesPerPage; }
    void SetLinesPerPage(int value) override { FLinesPerPage = value; }
    int GetColsPerPage() const override { return FColsPerPage; }
    // Stored, then given to the report's bands and on to every attached
    // sub-report and group.
    void SetColsPerPage(int value) override;
    void SetDestStrings(QStringList *strings) override { FDestStrings = strings; }
    QStringList *GetDestStrings() const override { return FDestStrings; }
    void SetPageIsNew(bool value) override { FPageIsNew = value; }
    bool GetPageIsNew() const override { return FPageIsNew; }
    TTXReport *BigMaster() override { return this; }

    TTXRBand *ReportHeader() const { return FReportHeader; }
    void SetReportHeader(TTXRBand *band) { AssignBand(FReportHeader, band); }
    TTXRBand *PageHeader() const { return FPageHeader; }
    void SetPageHeader(TTXRBand *band) { AssignBand(FPageHeader, band); }
    TTXRBand *PageFooter() const { return FPageFooter; }
    void SetPageFooter(TTXRBand *band) { AssignBand(FPageFooter, band); }
    TTXRBand *ReportFooter() const { return FReportFooter; }
    void SetReportFooter(TTXRBand *band) { AssignBand(FReportFooter, band); }
    virtual void SetFooterOnBottom(bool value) { FFooterOnBottom = value; }
    virtual bool GetFooterOnBottom() const { return FFooterOnBottom; }
    QString ReportTitle() const { return FReportTitle; }
    void SetReportTitle(const QString &value) { FReportTitle = value; }
    bool TitleBeforeHeader() const { return FTitleBeforeHeader; }
    void SetTitleBeforeHeader(bool value) { FTitleBeforeHeader = value; }

    // Leaves the old printer and joins the new one, which gives the report
    // its page size.
    TTXPrinter *Printer() const { return FPrinter; }
    void SetPrinter(TTXPrinter *printer);
    // Only the reference, for the printer's own AddReport and RemoveReport.
    void SetPrinterRef(TTXPrinter *printer) { FPrinter = printer; }

    QDateTime StartTime() const { return FStartTime; }
    int PageNum() const { return FPageNum; }
    void SetPageNum(int value) { FPageNum = value; }
    bool Prepared() const { return FPrepared; }
    // The lines of the last run while prepared.
    const QStringList &OwnStrings() const { return FOwnStrings; }

    void Preview() override;
    // Raises "Missing Printer property for " + name without a printer. A
    // report that was prepared on entry is unprepared afterwards.
    void Print() override;
    void Prepare() override;
    void Unperpare() override { Unprepare(); }
    virtual void Unprepare();

    void Reset() override;
    void CalcReservedLines() override;
    void StartPage() override;
    void EndPage() override;
    void StartReport() override;
    void EndReport() override;
    QString GetSysInfoStr(TTXSysDataType type, const QString &format) override;
    void BandRemoving(TTXRBand *band) override;

protected:
    void GiveColsToOwnBands() override;

private:
    // Runs the report when it is not prepared; true when it was prepared on
    // entry (and must be unprepared after use).
    bool PrepareForUse();

    int FLinesPerPage = 0;
    int FColsPerPage = 80;
    QStringList *FDestStrings = nullptr;
    int FLinesOnThisPage = 0;
    bool FPageIsNew = false;
    QDateTime FStartTime;
    int FPageNum = 0;
    bool FPrepared = false;
    QStringList FOwnStrings;
    TTXRBand *FReportHeader = nullptr;
    TTXRBand *FPageHeader = nullptr;
    TTXRBand *FPageFooter = nullptr;
    TTXRBand *FReportFooter = nullptr;
    bool FFooterOnBottom = false;
    QString FReportTitle;
    bool FTitleBeforeHeader = false;
    TTXPrinter *FPrinter = nullptr;
};

// A sub-report: run from its first record for every record of its master,
// on the master's page.
class TTXMasterDetail : public TTXMaster
{
    Q_OBJECT
public:
    explicit TTXMasterDetail(QObject *owner = nullptr);
    ~TTXMasterDetail() override;

    void SetMaster(TTXCustomController *master) override;
    TTXRBand *GroupHeader() const { return FGroupHeader; }
    void SetGroupHeader(TTXRBand *band) { AssignBand(FGroupHeader, band); }
    TTXRBand *GroupFooter() const { return FGroupFooter; }
    void SetGroupFooter(TTXRBand *band) { AssignBand(FGroupFooter, band); }
    bool RepeateHeader() const { return FRepeateHeader; }
    void SetRepeateHeader(bool value) { FRepeateHeader = value; }
    bool RepeateFooter() const { return FRepeateFooter; }
    void SetRepeateFooter(bool value) { FRepeateFooter = value; }

    // The lines the sub-report needs on a page before it starts.
    int MinH() const;

    void Reset() override;
    void CalcReservedLines() override;
    void StartPage() override;
    void EndPage() override;
    void StartReport() override;
    void EndReport() override;
    void BandRemoving(TTXRBand *band) override;

protected:
    void GiveColsToOwnBands() override;

private:
    TTXRBand *TopPageHeader();
    TTXRBand *TopPageFooter();
    TTXRBand *FGroupHeader = nullptr;
    TTXRBand *FGroupFooter = nullptr;
    bool FRepeateHeader = false;
    bool FRepeateFooter = false;
};

// A break on the value of one field: its header before the first record of
// each value, its footer after the last.
class TTXGroup : public TTXCustomController
{
    Q_OBJECT
public:
    explicit TTXGroup(QObject *owner = nullptr);
    ~TTXGroup() override;

    void SetMaster(TTXCustomController *master) override;
    TTXRBand *GroupHeader() const { return FGroupHeader; }
    void SetGroupHeader(TTXRBand *band) { AssignBand(FGroupHeader, band); }
    TTXRBand *GroupFooter() const { return FGroupFooter; }
    void SetGroupFooter(TTXRBand *band) { AssignBand(FGroupFooter, band); }
    bool RepeateHeader() const { return FRepeateHeader; }
    void SetRepeateHeader(bool value) { FRepeateHeader = value; }
    bool RepeateFooter() const { return FRepeateFooter; }
    void SetRepeateFooter(bool value) { FRepeateFooter = value; }
    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString &value) { FFieldName = value; }
    // The field names of the linked dataset, for a pick list.
    QStringList FieldNames() const;
    // May change the value read from the field before it is compared.
    TTXGroupOnNeedData OnNewData;

    QString FieldData() const { return FFieldData; }
    // The group value of the current record.
    QString CurrentValue() const;
    // False until a record's value was stored, then whether the current
    // value differs from it.
    bool GetNewData() const;
    void SetNewData();
    bool CheckDataChange();
    void SetDoNotRepeateFooter(bool value) { FDoNotRepeateFooter = value; }

    void Reset() override;
    void BandRemoving(TTXRBand *band) override;

    // The group's footer at a page end, on the group's own account.
    void InsertFooterNoCheck() { InsertNoCheck(FGroupFooter); }

protected:
    void GiveColsToOwnBands() override;

private:
    TTXRBand *FGroupHeader = nullptr;
    TTXRBand *FGroupFooter = nullptr;
    bool FRepeateHeader = false;
    bool FRepeateFooter = false;
    QString FFieldName;
    QString FFieldData;
    bool FNewData = true;
};
