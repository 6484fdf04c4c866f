#pragma once

// The printed designed statement: a page header with the run's texts and the
// column titles, and one detail line per shown row. Both layouts read the
// statement only through its view operations, so a computed statement and
// one row's detail list print alike. A layout walks the statement's rows
// anew every time its report is prepared.
//
// A statement with more columns than the layout has room for is not cut:
// its rows print once more on fresh pages for every further set of columns,
// with the row number and text repeated, and the foot of every page names
// the columns it shows.

#include "common/shell/reportbase.h"

#include <QFont>
#include <QList>

class QWidget;
class TAruMaster;
class TAruRida;

class TfmKujuQRPortrait : public TfmBaasQReport
{
    Q_OBJECT
public:
    // The statement is not owned and must outlive the layout.
    TfmKujuQRPortrait(QWidget *owner, TAruMaster *statement);
    ~TfmKujuQRPortrait() override;

    report::Label *QRLabel19 = nullptr; // period
    report::Label *QRLabel20 = nullptr; // comparison period
    report::Label *lbProjekt = nullptr;
    report::Label *lbLeping = nullptr;
    report::Label *lbObjekt = nullptr;
    // Which of the statement's columns the page shows, in a page footer
    // that prints only when they do not all fit.
    report::Band *QRBand3 = nullptr;
    report::Label *lbVeerud = nullptr;
    // One per column the page has room for, by Tag: the titles in the page
    // header and the cells in the detail band.
    QList<report::Label *> ColumnTitles;
    QList<report::Label *> Cells;

    void QuickRep1NeedData(bool &moreData);
    void QRLabel3Print(report::TextItem &sender, QString &value);
    void QRLabel11Print(report::TextItem &sender, QString &value);
    void QRLabel19Print(report::TextItem &sender, QString &value);
    void QRLabel20Print(report::TextItem &sender, QString &value);
    void lbProjektPrint(report::TextItem &sender, QString &value);
    void lbLepingPrint(report::TextItem &sender, QString &value);
    void lbObjektPrint(report::TextItem &sender, QString &value);
    void lbVeerudPrint(report::TextItem &sender, QString &value);

    // The row number and text keep to the left as they are; an apostrophe
    // marks a label that is centred without it, anything else is a number.
    void AlignCell(report::TextItem &label, QString &text);

    // How many times the rows print: once for every set of columns that
    // fits beside the row number and text.
    int ColumnPassCount() const;
    // The statement column that a label of the Tag shows in the pass.
    int ColumnOf(int tag, int pass) const;

protected:
    // Places a column's title and cell (millimetres), adding them when the
    // layout has none for the Tag yet.
    void PlaceColumn(int tag, double left, double width, double titleHeight, bool grows);

    TAruMaster *m_statement = nullptr;
    TAruRida *m_row = nullptr;
    bool m_firstRow = true;
    int m_pass = 0;
    int m_pagePass = 0; // the pass of the page being printed
    int m_passCount = 1;
    bool m_passStarts = false;
    QFont m_plain;
    QFont m_italic;
    QFont m_bold;
    QFont m_boldItalic;
};

// The same on landscape paper with room for 14 columns.
class TfmKujuQRLandscape : public TfmKujuQRPortrait
{
    Q_OBJECT
public:
    TfmKujuQRLandscape(QWidget *owner, TAruMaster *statement);
    ~TfmKujuQRLandscape() override;
};
