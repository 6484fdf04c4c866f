#pragma once

#include <QFrame>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class TEditBtn;

// "Periood:" with a start and an end date edit, for the filter panels of the
// payroll lists and report dialogs. The button of either edit opens a menu
// of ready dates ("Kuupäeva valik": the one edit) and periods ("Perioodi
// valik": both edits), or the calendar. A chosen item writes the date
// itself, not its keyword: the owner reads the two texts as typed dates.
class TfrmKuupAlgLopp : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmKuupAlgLopp(QWidget *owner = nullptr);

    QLabel *lblNimi = nullptr;
    QFrame *Panel1 = nullptr;
    TEditBtn *edKuupA = nullptr;
    QLabel *_lblSep = nullptr;
    QFrame *Panel2 = nullptr;
    TEditBtn *edKuupL = nullptr;
    QMenu *popKuupValik = nullptr;

    // After the owner placed the frame: at least as wide as its edits, and
    // exactly as high as they are when it was lower.
    void AdjustSize();

    // Opens the menu under the edit, which becomes the target of its date
    // items.
    void edKuupABtnClick(QObject *sender);
    // The item's tag is a relative-date keyword: 0 opens the calendar for
    // the target edit, any other writes that keyword's day into it.
    void OnMenuKuupValik(QAction *item);
    // The keyword's day into the start and the next keyword's into the end;
    // today and yesterday end on the day they start.
    void OnMenuPerioodiValik(QAction *item);

    // The edit the date items write into.
    QLineEdit *Target() const;

private:
    void buildMenu();

    QLineEdit *m_target = nullptr;
};

// The person filters of the pay-period parameters in words.
// 0 "(kõik)", 1 "Töötajad", 2 "Muud"; empty for anything else.
QString PalgaIsikTyypText(int type);
// 1 "Juhatus või nõukogu", 2 "Juhatus", 3 "Nõukogu", 4 "Ei ole"; empty for 0
// and anything else.
QString JuhatusNoukoguText(int membership);
