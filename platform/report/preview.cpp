/*
 * Shows a report's recorded pages in a dialog, one at a time, on a white sheet inside a scroll
 * area. Buttons and keys change the page or the zoom through ShowPage and SetZoom; both clamp
 * their argument and then call update, which passes the new state to the sheet, the page label and
 * the arrow buttons. Painting replays the page from the report, so the window keeps no copy of it
 * and the report must outlive the window. Printing and saving are handed back to the same report.
 */
#include "platform/report/preview.h"

#include "platform/report/exportfilter.h"
#include "platform/report/report.h"
#include "platform/ui/uiservice.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace report
{

namespace
{
// Must stay in ascending order: the zoom buttons walk it to find the nearest step on either side.
// From 110, minus gives 100 and plus gives 125.
constexpr int zoomSteps[] = { 25, 50, 75, 100, 125, 150, 200, 300, 400 };
// What the window manager adds to a window's frame for its title bar.
constexpr int titleBarHeight = 30;

// An empty rectangle when there is no screen; callers test isValid before they fit anything to it.
QRect availableRoom(const QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
}

class PreviewWindow::PageView : public QWidget
{
public:
    PageView(Report &report, QWidget *parent)
        : QWidget(parent)
        , m_report(report)
    {
    }
    void showPage(int page, int zoom)
    {
        m_page = page;
        m_zoom = zoom;
        const QSizeF paper = m_report.PaperSizePixels() * scale();
        setFixedSize(paper.toSize());
        // A page of the same paper and zoom leaves the size as it was, so the repaint has to be
        // asked for.
        QWidget::update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // A report without pages still calls for page 0; the sheet then stays blank.
        if (m_page < 0 || m_page >= m_report.PageCount()) return;
        // The picture scales itself to the widget's resolution; the zoom
        // comes on top.
        p.scale(m_zoom / 100.0, m_zoom / 100.0);
        m_report.PaintPage(p, m_page);
    }

private:
    // Report pixels to widget pixels. A4 is 793.7 report pixels wide: at 150 % on a 96 DPI screen
    // that makes 1190.55, rounded to 1191 by showPage.
    double scale() const { return m_zoom / 100.0 * logicalDpiX() / PixelsPerInch; }
    Report &m_report;
    int m_page = 0;
    int m_zoom = 100;
};

PreviewWindow::PreviewWindow(Report &report, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
    , m_zoom(report.PreviewSettings.Zoom)
{
    // A report handed over unprepared has no page to show yet.
    if (!report.Prepared()) report.Prepare();
    setObjectName(QStringLiteral("QRPreview"));
    // How the programs' main windows know a preview: it keeps its own font
    // and its page takes the wheel.
    setProperty("PrintPreview", true);
    setWindowTitle(report.ReportTitle);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    // Passing this as the connection's context ends the connection together with the window.
    auto button = [this, bar](const char *name, const QString &text, auto slot) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(text);
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    // The arrow slots need no range checks of their own, as ShowPage clamps what they pass.
    btFirst = button("btFirst", QStringLiteral("|<"), [this] { ShowPage(0); });
    btPrior = button("btPrior", QStringLiteral("<"), [this] { ShowPage(m_page - 1); });
    btNext = button("btNext", QStringLiteral(">"), [this] { ShowPage(m_page + 1); });
    btLast = button("btLast", QStringLiteral(">|"), [this] { ShowPage(m_report.PageCount() - 1); });
    lbPage = new QLabel(this);
    lbPage->setObjectName(QStringLiteral("lbPage"));
    bar->addWidget(lbPage);
    btZoomOut = button("btZoomOut", QStringLiteral("-"), [this] {
        // Keeps the last step below the current zoom; at 25 no step is lower and the zoom stays at
        // 25.
        int next = zoomSteps[0];
        for (int z : zoomSteps)
            if (z < m_zoom) next = z;
        SetZoom(next);
    });
    btZoomIn = button("btZoomIn", QStringLiteral("+"), [this] {
        // Takes the first step above the current zoom; from 400 upwards there is none and nothing
        // happens.
        for (int z : zoomSteps)
            if (z > m_zoom) return SetZoom(z);
    });
    bar->addStretch(1);
    btPrint = button("btPrint", translate(QStringLiteral("Trüki")), [this] {
        // Qt does not support exceptions that leave a slot for its event loop, so errors end here
        // as a message.
        try {
            m_report.Print();
        } catch (const std::exception &) {
            ui::showCurrentException();
        }
    });
    btSave = button("btSave", translate(QStringLiteral("Salvesta")), [this] { Save(); });
    btClose = button("btClose", translate(QStringLiteral("Sulge")), [this] { accept(); });
    layout->addLayout(bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(report, m_scroll);
    // The scroll area owns the view from here on.
    m_scroll->setWidget(m_view);
    layout->addWidget(m_scroll, 1);
    // The remembered size may be a larger screen's; the frame is not
    // known yet, so the first show fits the window again.
    const QRect room = availableRoom(*this);
    const QSize remembered = report.PreviewSettings.RestoredSize;
    // boundedTo takes the smaller of each dimension: 800 x 600 on a room of 1280 x 600 becomes 800
    // x 570.
    resize(room.isValid() ? remembered.boundedTo(room.size() - QSize(0, titleBarHeight)) : remembered);
    if (report.PreviewSettings.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
    // Has to come after the buttons, the label and the view exist, since update uses them all.
    ShowPage(0);
}

int PreviewWindow::exec()
{
    return ui::execModal(this);
}

void PreviewWindow::ShowPage(int index)
{
    // The inner qMax keeps the upper bound from falling below 0 in an empty report. With 5 pages,
    // 7 becomes 4 and -1 becomes 0.
    m_page = qBound(0, index, qMax(0, m_report.PageCount() - 1));
    update();
}

void PreviewWindow::SetZoom(int percent)
{
    // Wider than the button steps, and a value between two steps is kept as given.
    m_zoom = qBound(10, percent, 800);
    update();
}

// Hides QWidget::update: inside this class a plain update() refreshes the controls and the view.
// An empty report reads "0 / 0" and has all four arrows disabled.
void PreviewWindow::update()
{
    m_view->showPage(m_page, m_zoom);
    lbPage->setText(
        QStringLiteral("%1 / %2").arg(m_report.PageCount() ? m_page + 1 : 0).arg(m_report.PageCount()));
    btFirst->setEnabled(m_page > 0);
    btPrior->setEnabled(m_page > 0);
    btNext->setEnabled(m_page + 1 < m_report.PageCount());
    btLast->setEnabled(m_page + 1 < m_report.PageCount());
}

void PreviewWindow::showEvent(QShowEvent *event)
{
    // The base class may still place the dialog, so the frame is read after it.
    QDialog::showEvent(event);
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    const QRect room = availableRoom(*this);
    if (!room.isValid()) return;
    // The frame and the title bar over it within the screen's room.
    const QSize around = frameGeometry().size() - size() + QSize(0, titleBarHeight);
    // With 1000 pixels of room and a frame adding 8 in height, around is 38 high and the content
    // gets at most 962.
    const QSize fitted = size().boundedTo(room.size() - around);
    if (fitted != size()) resize(fitted);
    const QSize outer = fitted + around;
    // Centres the window as soon as part of it would lie outside the room: 820 wide in a room of
    // 1920 starting at 0 goes to x = 550.
    if (!room.contains(QRect(frameGeometry().topLeft(), outer)))
        move(room.left() + (room.width() - outer.width()) / 2,
            room.top() + (room.height() - outer.height()) / 2);
}

void PreviewWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        ShowPage(m_page + 1);
        return;
    case Qt::Key_PageUp:
        ShowPage(m_page - 1);
        return;
    case Qt::Key_Home:
        // Without Ctrl, Home and End go on to QDialog like other keys, among them Escape, which
        // closes the dialog.
        if (event->modifiers() & Qt::ControlModifier) return ShowPage(0);
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) return ShowPage(m_report.PageCount() - 1);
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

bool PreviewWindow::Save()
{
    const std::vector<ExportFilterEntry> filters = ExportFilters();
    ui::FileRequest request;
    request.mode = ui::FileRequest::Save;
    request.caption = translate(QStringLiteral("Salvesta"));
    QStringList parts;
    for (size_t i = 0; i < filters.size(); ++i) {
        // Each filter adds two parts, the shown text and its pattern, and all parts are joined
        // with "|".
        parts << QStringLiteral("%1 (*.%2)").arg(filters[i].Description, filters[i].Extension)
              << QStringLiteral("*.") + filters[i].Extension;
        if (filters[i].Extension.compare(m_report.PreviewSettings.DefaultSaveType, Qt::CaseInsensitive)
            == 0) {
            // Filter indices count from 1: a match at i = 2 is offered as 3.
            request.filterIndex = int(i) + 1;
            request.defaultExt = filters[i].Extension;
        }
    }
    request.filter = parts.join(QLatin1Char('|'));
    const ui::FileChoice choice = ui::chooseFile(request);
    if (!choice.accepted || choice.files.isEmpty()) return false;
    const QString file = choice.files.first();
    // The file's own extension decides; without one, the chosen type.
    const ExportFilterEntry *entry = nullptr;
    // The part after the last dot, so "a.b.pdf" gives "pdf"; empty for a name without a dot.
    const QString suffix = QFileInfo(file).suffix();
    for (const ExportFilterEntry &e : filters)
        if (e.Extension.compare(suffix, Qt::CaseInsensitive) == 0) entry = &e;
    // Back from the 1-based choice to the vector; an index out of range leaves no entry and
    // nothing is written.
    if (!entry && choice.filterIndex >= 1 && choice.filterIndex <= int(filters.size()))
        entry = &filters[size_t(choice.filterIndex - 1)];
    if (!entry) return false;
    try {
        // Creating the filter stands inside the try as well, so a file that cannot be created is
        // reported like a failed export.
        std::unique_ptr<ExportFilter> filter = entry->Make(file);
        return m_report.ExportToFilter(*filter);
    } catch (const std::exception &) {
        ui::showCurrentException();
        return false;
    }
}

} // namespace report
