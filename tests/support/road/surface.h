#pragma once

// What a person sees when a window opens: whether it fits the screen, shows
// captions rather than field names, draws nothing over anything, shows whole
// dates and numbers, speaks Estonian and, as a print preview, has a page
// with text on it. The roads look at every window they open this way.

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

namespace road
{

// The screen the users have: a window with its title bar fits it.
inline constexpr QSize UserScreen { 1366, 768 };
// A window manager's title bar, which the test platform does not draw.
inline constexpr int TitleBarHeight = 30;

// The faults of one window (a top-level window, a dialog or an MDI child's
// frame) as it stands, each naming the window's title, the widget and the
// rule it breaks; empty when a person would find nothing wrong.
QStringList surfaceFaults(QWidget &window);

// Looks at every window that shows while it lives: once soon after it
// shows, again as it closes (when its contents are complete), and whenever
// look() is asked for it. Each fault fails the running test once.
class SurfaceWatch : public QObject
{
public:
    SurfaceWatch();
    ~SurfaceWatch() override;
    // Looks at the window now (a modal window before it is answered).
    void look(QWidget &window);
    // Looks at the windows that showed since the last time.
    void lookAtNew();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTimer m_timer;
    QList<QPointer<QWidget>> m_new;
    QSet<QString> m_reported;
};

// The watch of the running road, or null outside one.
SurfaceWatch *surfaceWatch();

} // namespace road
