#pragma once

// The dialog in which the user checks how a text import reads its file
// before the import runs, over a preview of the file's first rows.

#include <QDialog>
#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;
class TEHTextFileImp;
class TEHTextImpSetupDlg;

// The strip above the preview on which the column boundaries of a
// fixed-width file are placed and moved with the mouse.
class TEHTextImpMarkerPanel : public QWidget
{
public:
    explicit TEHTextImpMarkerPanel(TEHTextImpSetupDlg *dialog, QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TEHTextImpSetupDlg *m_dialog;
    int m_dragged = -1;
    bool m_changed = false;
};

// The first rows of the file as the work importer cuts them.
class TEHTextImpPreview : public QWidget
{
public:
    explicit TEHTextImpPreview(TEHTextImpSetupDlg *dialog, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TEHTextImpSetupDlg *m_dialog;
};

class TEHTextImpSetupDlg : public QDialog
{
public:
    TEHTextImpSetupDlg(QWidget *owner, TEHTextFileImp *importer, bool showConvert = false);
    ~TEHTextImpSetupDlg() override;

    TEHTextFileImp &WorkImporter() { return *m_work; }
    // Shows the controls that choose the source of the text.
    void SetDesigning(bool designing);

    void ReadFileSettings();
    void WriteFileSettings();
    void WriteConvertSettings();
    void SetFormCaption(const QString &fileName);
    void OkButtonClick();

    // The preview's measures, in pixels.
    int CharWidth() const { return m_charWidth; }
    int LeftMargin() const { return 6 * m_charWidth; }
    int RowHeight() const { return m_rowHeight; }
    QWidget *MarkerPanel() const;
    QWidget *Preview() const;
    // The column boundaries, in characters, in the order they were placed.
    const std::vector<int> &MarkerPositions() const { return m_markers; }

private:
    friend class TEHTextImpMarkerPanel;
    friend class TEHTextImpPreview;

    void buildControls(bool showConvert);
    QFormLayout *buildFileForm();
    void buildConvertPanel(bool showConvert);
    void connectControls();
    void fileSettingsChanged(bool separatorChanged);
    void headerSettingsChanged();
    void convertSettingsChanged();
    void autoAnalyseChanged();
    void sourceChanged(const QString &fileName, bool fromClipboard);
    void chooseFile();
    void refreshFields();
    void refreshPreview();
    void removeMarkers();
    void createMarker(int position);
    void placeMarkerLabels();
    void handMarkersOver();
    int markerAt(int x) const;
    int positionAt(int x) const;
    // Runs a step of the user's; an error is shown, not passed on.
    template <class F> void guarded(F step);

    TEHTextFileImp *m_work;
    TEHTextFileImp *m_caller;
    bool m_loading = false;
    bool m_designing = false;
    int m_charWidth = 8;
    int m_rowHeight = 16;
    std::vector<int> m_markers;
    std::vector<QLabel *> m_markerLabels;

    QComboBox *LineEndCombo;
    QSpinBox *LineWidthEdit;
    QComboBox *FieldSeparatorCombo;
    QComboBox *StringSeparatorCombo;
    QSpinBox *StartRowEdit;
    QCheckBox *HeaderBox;
    QCheckBox *AutoAnalyseBox;
    QCheckBox *OemToAnsiBox;
    QCheckBox *cbFromClipboard;
    QPushButton *OpenFileButton;
    QWidget *panAdvanced;
    QComboBox *DateFormatCombo;
    QLineEdit *CentLimitEdit;
    QLineEdit *DateSepEdit;
    QLineEdit *TimeSepEdit;
    QLineEdit *DecSepEdit;
    QLineEdit *ThouSepEdit;
    QComboBox *TrueBox;
    QComboBox *FalseBox;
    QCheckBox *CheckForFalseBox;
    QListWidget *FieldsBox;
    QPushButton *OkButton;
    QPushButton *CancelButton;
    QScrollArea *m_scroll;
    TEHTextImpPreview *m_preview;
    TEHTextImpMarkerPanel *panMarkers;
};
