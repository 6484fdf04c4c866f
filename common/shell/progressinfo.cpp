/*
 * Tracks a run that works in the same thread as its progress window. Step raises the counter,
 * redraws the bar and pumps the event loop, so a click on the button is handled inside Step and
 * reaches the run as the return value 0. stopClicked only sets a flag for Step to read, and Done
 * settles how the window ends.
 */
#include "common/shell/progressinfo.h"

#include "common/shell/language.h"
#include "platform/ui/uiservice.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TfProgressInfo *fProgressInfo = nullptr;

namespace
{

constexpr int kWidth = 360;
constexpr int kMargin = 10;
constexpr int kButtonTop = 64;
constexpr int kButtonHeight = 26;

} // namespace

// A total of zero or less counts as 1, which keeps the division in showProgress valid; the first
// Step then already finishes the run.
TfProgressInfo::TfProgressInfo(
    bool canStop, bool closeWhenDone, int total, const QString &caption, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_total(total > 0 ? total : 1)
    , m_closeWhenDone(closeWhenDone)
{
    setObjectName(QStringLiteral("fProgressInfo"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);

    pbProgress = new QProgressBar(this);
    pbProgress->setRange(0, 100);
    pbProgress->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin, 20);
    lbCount = new QLabel(this);
    lbCount->setAlignment(Qt::AlignCenter);
    lbCount->setGeometry(kMargin, 38, kWidth - 2 * kMargin, 18);
    btStop = new QPushButton(_(QStringLiteral("Katkesta")), this);
    btStop->setGeometry((kWidth - 100) / 2, kButtonTop, 100, kButtonHeight);
    btStop->setVisible(canStop);
    btStop->setEnabled(canStop);
    connect(btStop, &QPushButton::clicked, this, &TfProgressInfo::stopClicked);

    // Without the button the window ends where the button would begin.
    setFixedSize(kWidth, canStop ? kButtonTop + kButtonHeight + kMargin : kButtonTop);
    // Set before showProgress, which runs the event loop: handlers called there can already find
    // the window.
    fProgressInfo = this;
    showProgress();
}

TfProgressInfo::~TfProgressInfo()
{
    // A window made later may have taken the pointer over, and then it must stay.
    if (fProgressInfo == this) fProgressInfo = nullptr;
}

void TfProgressInfo::showProgress()
{
    lbCount->setText(QString::number(m_count) + QLatin1Char('/') + QString::number(m_total));
    // Widened to 64 bits before multiplying, since a count of 30000000 times 100 overflows an int.
    // Count 1 of 3 shows 33.
    pbProgress->setValue(static_cast<int>(static_cast<qint64>(m_count) * 100 / m_total));
    // Lets the window repaint and the stop button answer during the run.
    QCoreApplication::processEvents();
}

int TfProgressInfo::Step()
{
    ++m_count;
    showProgress();
    if (m_count >= m_total) {
        Done();
        return m_count;
    }
    if (m_stopped) {
        if (m_closeWhenDone) close();
        return 0;
    }
    return m_count;
}

void TfProgressInfo::Done()
{
    m_finished = true;
    if (m_closeWhenDone)
        close();
    else
        btStop->setText(_(QStringLiteral("Sulge")));
}

void TfProgressInfo::stopClicked()
{
    // While the run goes on, the click asks first. After a yes, or once the run is finished, the
    // same button just closes the window.
    if (!m_stopped && !m_finished && btStop->isEnabled()) {
        if (ui::messageBox(ui::mtConfirmation, windowTitle(),
                QStringLiteral("Kas soovite protsessi katkestada ?"), ui::mbYes | ui::mbNo)
            == ui::mrYes) {
            m_stopped = true;
            btStop->setText(_(QStringLiteral("Sulge")));
        }
        return;
    }
    close();
}
