#pragma once

#include "common/shell/reportbase.h"

// A report whose columns are made at run time from the fields of the
// datasets it is given: a master (level 0) and up to three sub-detail
// levels under it, each with its column captions in the header. The grid
// print of lists and simple reports prints through it.
//
// Column arrays hold field indexes of the dataset; a count of 0 takes every
// visible field (the array is not read), a negative count shows no columns
// on that level.
class TfmSimpleDynQReport : public TfmBaasQReport
{
    Q_OBJECT
public:
    explicit TfmSimpleDynQReport(QObject *owner = nullptr);

    report::Label *qrlAruParams = nullptr;
    report::Band *ColumnHeaderBand1 = nullptr;
    report::Band *QRSubDetail1 = nullptr;
    report::Band *QRSubDetail2 = nullptr;
    report::Band *QRSubDetail3 = nullptr;
    report::Band *QRSubDetail4 = nullptr;
    report::Band *GroupFooterBand1 = nullptr;
    report::Band *GroupFooterBand2 = nullptr;
    report::Band *GroupFooterBand3 = nullptr;
    report::Band *GroupFooterBand4 = nullptr;
    report::Band *SummaryBand1 = nullptr;

    bool ParamsFirstPageOnly = false;
    int ColumnGap = 6;
    int LevelCount = 0;
    int MaxLevels = 4;
    bool MasterNewPage = false;
    bool MasterBound = false;

    void SetData(db::DataSet *dataSet, const int *columns, int count);
    void SetDataEx(db::DataSet *dataSet, const int *columns, int count, bool bindAsMaster, bool newPage,
        bool showCaptions, bool bold);
    void AddDetail(db::DataSet *dataSet, const int *columns, int count, bool showCaptions);
    // The master with every visible field and the first sub-detail under it
    // in one call; showCaptions titles the master's columns, the detail's
    // are always titled; without bindMaster only the master's current
    // record prints.
    void SetMasterDetail(db::DataSet *master, db::DataSet *detail, bool bold, bool showCaptions, bool newPage,
        bool bindMaster);
    void SetParamsFirstPageOnly(bool value) { ParamsFirstPageOnly = value; }
    bool GetParamsFirstPageOnly() const { return ParamsFirstPageOnly; }

    void qrlAruParamsPrint(report::TextItem &sender, QString &value);
    void GroupFooterBand1BeforePrint(report::Band &sender, bool &printBand);

protected:
    void LayoutColumns(db::DataSet *dataSet, const int *columns, int count, bool showCaptions, int level);

private:
    report::Band *levelBand(int level) const;
};
