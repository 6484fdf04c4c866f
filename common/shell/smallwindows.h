#pragma once

#include <QDialog>
#include <QObject>
#include <QUrl>
#include <QWidget>
#include <functional>

class QEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QWheelEvent;

// --- mouse wheel ---------------------------------------------------------------

// Makes the wheel scroll the control under the pointer rather than the
// focused one. The main window installs TMouseWheelRouter on the application;
// it calls RouteMouseWheel for every event. A window that handles the wheel
// itself sets the property "OwnMouseWheel" to true and gets the events
// unchanged. A program adds a case of its own as ownCase: it is asked after
// the scroll bars, the MDI area and the grids, before the memos, with the
// control under the pointer and whether the wheel turned away from the
// user, and answers whether it took the turn.
using TWheelCase = std::function<bool(QWidget *control, bool up)>;
void RouteMouseWheel(QEvent *event, bool &handled, const TWheelCase &ownCase = {});

// The wheel over a print preview (the control or a window it belongs to):
// the page moves by step pixels, up when the wheel turned away from the
// user. False, and nothing moved, when the control is in no preview.
bool ScrollPrintPreview(QWidget *control, bool up, int step);

class TMouseWheelRouter : public QObject
{
    Q_OBJECT
public:
    explicit TMouseWheelRouter(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// A mouse button left pressed (a grab that never saw its release) is let go
// when another window becomes active.
void ReleaseStuckMouseButton();

// --- small windows -----------------------------------------------------------------

// A stay-on-top window with two titled lines for the progress of a long
// process; the caller fills, shows and frees it.
class TfmKaksLabelit : public QWidget
{
    Q_OBJECT
public:
    explicit TfmKaksLabelit(QWidget *owner = nullptr);
    // Opens sized and placed as every window does, over its program.
    void setVisible(bool visible) override;
    QLabel *lbTitle1 = nullptr;
    QLabel *lbTitle2 = nullptr;
    QLabel *lbContent1 = nullptr;
    QLabel *lbContent2 = nullptr;
};

// The start-up splash with a progress bar, shown while a new program version
// is fetched. Frees itself when closed and then clears fmSplash.
class TfmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TfmSplash(QWidget *owner = nullptr);
    ~TfmSplash() override;

    QWidget *Panel1 = nullptr;
    QLabel *lblProgramName = nullptr;
    QLabel *lblAction = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    // Moves the bar and lets pending events run, only when the position changes.
    void SetProgress(int position);
    // How often SetProgress let events run (for those who watch it).
    int ProcessedEventRounds = 0;
};
extern TfmSplash *fmSplash;

// What the "Info" box shows of the product.
struct TProductSettings {
    QString MakerLine = QStringLiteral("Tolvar");
    QString HomePage = QStringLiteral("www.tolvar.ee");
    QString SupportEmail = QStringLiteral("tugi@tolvar.ee");
    QString ManualsUrl; // empty: no user guides link
};
TProductSettings &ProductSettings();
// The product title; taken from the application's name while empty.
QString &ProductTitle();

class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *owner = nullptr);

    QLabel *ProductName = nullptr;
    QLabel *Version = nullptr;
    QLabel *lblMaker = nullptr;
    QLabel *lblHomePage = nullptr;
    QLabel *lblEMail = nullptr;
    QLabel *lblManuals = nullptr;
    QPushButton *OKButton = nullptr;

    // The program file's version text and the version history window: the
    // updater's module installs them; without them the version is unknown.
    static std::function<QString()> VersionText;
    static std::function<void()> ShowVersionHistory;
    // The system's "open" action; tests replace it.
    static std::function<bool(const QUrl &)> OpenUrl;

    void VersionClick();
    void lblHomePageClick();
    void lblEMailClick();
    void lblManualsClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
