#pragma once

// The printed layout of a designed stock or cash report. The form itself
// holds only the page header and an empty detail band; the report's filler
// builds the rest as it runs, level by level: one band per level bound to
// the level's dataset and printed under the row of the level above, the
// code and name columns placed from the left, the sums from the right so
// that the sums of every level stay under one another, the column captions
// in each level's header and the level's totals in its footer.

#include "common/shell/reportbase.h"

#include <QString>
#include <array>
#include <vector>

namespace db
{
class DataSet;
}

// A total of one field of a level's rows: it counts every row its level's
// band prints and starts again from zero whenever a row of the level above
// begins a new group (for the outermost level, when the report starts).
class TQRLevelSum : public report::TextItem
{
    Q_OBJECT
public:
    explicit TQRLevelSum(report::Band *band, const QString &name = QString());

    db::DataSet *DataSet = nullptr;
    QString DataField;
    // "SUM(<dataset>.<field>)": what the total adds up, as the report's
    // designer names it.
    QString Expression;
    QString Mask;
    // The band whose rows it adds up; none: the records of the report.
    report::Band *Master = nullptr;

    void AddCurrent();
    void Reset() { m_total = 0; }
    double Total() const { return m_total; }

    QString Value(report::Report &report) const override;

private:
    double m_total = 0;
};

class TfmLBaasQReport : public TfmBaasQReport
{
    Q_OBJECT
public:
    static constexpr int MaxLevels = 10;

    explicit TfmLBaasQReport(QObject *owner = nullptr);
    ~TfmLBaasQReport() override;

    // The report's parameters under the title; long ones wrap and grow the
    // header.
    report::Label *qrlAruParams = nullptr;

    // Makes the level's band once (level 0 is the detail band QRBand2) and
    // binds its dataset; framed bands draw a line above each row, and a level
    // with captions gets them in its header. False for a level outside 0 to
    // 9.
    bool AddGroupBand(int level, db::DataSet *dataSet, bool framed, bool withCaptions);
    // A column of the level's dataset, placed after the level's previous one
    // from the left or before it from the right; with a sum the level's
    // footer totals it. A field the dataset lacks draws nothing but keeps its
    // room. False when the level has no band.
    bool AddLeftColumn(int level, const QString &fieldName, bool withSum, Qt::Alignment alignment,
        const QString &caption, int width, db::DataSet *dataSet);
    bool AddRightColumn(int level, const QString &fieldName, bool withSum, Qt::Alignment alignment,
        const QString &caption, int width, db::DataSet *dataSet);
    // None for a level outside 0 to 9 or without a band.
    report::Band *GetGroupBand(int level) const;
    // The header band of the level (the page header for level 0) and its
    // footer (the summary band for level 0); none until made.
    report::Band *GetHeaderBand(int level) const;
    report::Band *GetFooterBand(int level) const;
    // Fits the code, name and sum widths to the detail band before the bands
    // are made: the name gives up a little room, else the page turns to
    // landscape; room left over goes to the code (a little) and the name. The
    // sum width is never changed.
    void FitColumnWidths(int sumCount, int levelCount, int &sumWidth, int &nameWidth, bool showName,
        int &codeWidth, bool showCode);

    void QuickRep1BeforePrint();

    int LastLevel() const { return m_lastLevel; }

protected:
    bool AddColumn(int level, const QString &fieldName, bool fromRight, bool withSum, Qt::Alignment alignment,
        const QString &caption, int width, db::DataSet *dataSet);

private:
    struct Level {
        report::Band *Band = nullptr;
        bool Captions = false;
        int NextLeft = 0;
        int NextRight = 0;
        report::Band *Footer = nullptr;
        std::vector<TQRLevelSum *> Sums;
    };

    void LevelBandBeforePrint(report::Band &band, bool &printBand);

    std::array<Level, MaxLevels> m_levels;
    int m_lastLevel = -1;
};
