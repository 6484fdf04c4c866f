#pragma once

#include <QDialog>

class QLabel;
class QScrollArea;
class QToolButton;

namespace report
{

class Report;

// The preview of a prepared report: one page at a time, paged with the
// arrows and PgUp/PgDn, zoomed in steps; it prints the report and saves it
// through any registered export filter.
class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    explicit PreviewWindow(Report &report, QWidget *parent = nullptr);

    // Shown modally through the UI service.
    int exec() override;

    int CurrentPage() const { return m_page; }
    const Report &PreviewedReport() const { return m_report; }
    void ShowPage(int index);
    int Zoom() const { return m_zoom; }
    void SetZoom(int percent);
    // Asks for a file and a type and exports; false when cancelled or failed.
    bool Save();

    QToolButton *btFirst = nullptr;
    QToolButton *btPrior = nullptr;
    QToolButton *btNext = nullptr;
    QToolButton *btLast = nullptr;
    QToolButton *btZoomIn = nullptr;
    QToolButton *btZoomOut = nullptr;
    QToolButton *btPrint = nullptr;
    QToolButton *btSave = nullptr;
    QToolButton *btClose = nullptr;
    QLabel *lbPage = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Fits a window that is not maximised onto its screen below the title bar.
    void showEvent(QShowEvent *event) override;

private:
    class PageView;
    void update();
    Report &m_report;
    QScrollArea *m_scroll = nullptr;
    PageView *m_view = nullptr;
    int m_page = 0;
    int m_zoom = 100;
};

} // namespace report
