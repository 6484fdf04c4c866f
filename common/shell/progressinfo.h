#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// A modeless window for a long run over many records: a bar, the counter
// "count/total" and, when the run may be stopped, the button "Katkesta". The
// run calls Step once per record through fProgressInfo, which the window
// sets when made and clears when destroyed. A closed window frees itself.
class TfProgressInfo : public QWidget
{
    Q_OBJECT
public:
    // total is 1 or more; the caller shows the window.
    TfProgressInfo(
        bool canStop, bool closeWhenDone, int total, const QString &caption, QWidget *owner = nullptr);
    ~TfProgressInfo() override;

    // One more record done: the new count, or 0 when the user stopped the
    // run (the caller then ends it). The step that reaches the total finishes
    // the run even when a stop was asked.
    int Step();
    // The run is over: a self-closing window closes, another one offers
    // "Sulge".
    void Done();

    int Count() const { return m_count; }
    bool Stopped() const { return m_stopped; }
    bool Finished() const { return m_finished; }

    QProgressBar *pbProgress = nullptr;
    QLabel *lbCount = nullptr;
    QPushButton *btStop = nullptr;

private:
    void showProgress();
    void stopClicked();

    int m_total = 1;
    int m_count = 0;
    bool m_closeWhenDone = false;
    bool m_stopped = false;
    bool m_finished = false;
};
extern TfProgressInfo *fProgressInfo;
