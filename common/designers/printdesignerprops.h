#pragma once

// The property panel of the print-form designer: the properties of the
// selected element (an item, a band, or the report when nothing is
// selected), each applied to the layout as soon as it is changed.

#include "common/designers/printdesignersurface.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

class TDesignPropertyPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TDesignPropertyPanel(TQRepDesigner *designer, QWidget *parent = nullptr);

    // Shows the selected element's properties anew.
    void Refresh();

    QLabel *lbElement = nullptr;
    QLineEdit *edName = nullptr;
    // Items.
    QLineEdit *edCaption = nullptr;
    QComboBox *cbDataSet = nullptr;
    QComboBox *cbDataField = nullptr;
    QLineEdit *edExpression = nullptr;
    QLineEdit *edMask = nullptr;
    QComboBox *cbSysData = nullptr;
    QLineEdit *edText = nullptr;
    QComboBox *cbShape = nullptr;
    QSpinBox *spLeft = nullptr;
    QSpinBox *spTop = nullptr;
    QSpinBox *spWidth = nullptr;
    QSpinBox *spHeight = nullptr;
    QComboBox *cbAlignment = nullptr;
    QDoubleSpinBox *spFontSize = nullptr;
    QCheckBox *cbBold = nullptr;
    QCheckBox *cbAutoSize = nullptr;
    QCheckBox *cbAutoStretch = nullptr;
    // Bands.
    QSpinBox *spBandHeight = nullptr;
    QComboBox *cbBandDataSet = nullptr;
    QCheckBox *cbForceNewPage = nullptr;
    // The report.
    QLineEdit *edTitle = nullptr;
    QComboBox *cbReportDataSet = nullptr;
    QComboBox *cbOrientation = nullptr;
    QDoubleSpinBox *spLeftMargin = nullptr;
    QDoubleSpinBox *spRightMargin = nullptr;
    QDoubleSpinBox *spTopMargin = nullptr;
    QDoubleSpinBox *spBottomMargin = nullptr;
    QCheckBox *cbFirstPageHeader = nullptr;
    QCheckBox *cbLastPageFooter = nullptr;

private:
    void build();
    void makeControls();
    void layoutControls();
    void connectItemEdits();
    void connectBandAndReportEdits();
    void fillFieldNames(const QString &dataSet);
    // Runs an edit of the shown element unless the panel is filling itself;
    // a refused edit is shown and the panel shows the element as it is.
    void apply(const std::function<void()> &edit);
    void applyItem(const std::function<void(report::FormItem &)> &change);
    void applyBand(const std::function<void(report::FormBand &)> &change);
    void applyReport(const std::function<void(report::FormDefinition &)> &change);
    void showRows(const QList<QWidget *> &rows, bool visible);

    TQRepDesigner *m_designer;
    QFormLayout *m_form = nullptr;
    bool m_filling = false;
    bool m_applying = false;
    TDesignRef m_shown;
};
