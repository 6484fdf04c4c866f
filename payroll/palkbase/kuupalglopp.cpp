/*
 * Offers two date edits that share one popup menu of relative dates and periods. A click on either
 * edit's button stores that edit as the target and opens the menu; the chosen action then carries
 * a keyword tag to one of two handlers, one writing the target edit and the other both edits. The
 * handlers rely on the numbering of the tags, where the end of a span directly follows its start.
 * Two functions at the end turn person filter codes into words.
 */
#include "payroll/palkbase/kuupalglopp.h"

#include "common/shell/datekeywords.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

namespace
{

// Tags of the keyword table the menu offers.
enum : int {
    // The values are keyword numbers passed to RelativeDateText(), so they cannot be renumbered
    // freely. For week, month and year the end is the start plus one (11 and 12, 17 and 18), and
    // both the menu and OnMenuPerioodiValik() count on it. The calendar's 0 is handled here and
    // never looked up as a keyword.
    kCalendar = 0,
    kToday = 2,
    kYesterday = 3,
    kWeekStart = 5,
    kWeekEnd = 6,
    kLastWeekStart = 7,
    kLastWeekEnd = 8,
    kMonthStart = 11,
    kMonthEnd = 12,
    kLastMonthStart = 13,
    kLastMonthEnd = 14,
    kYearStart = 17,
    kYearEnd = 18,
    kLastYearStart = 19,
    kLastYearEnd = 20,
};

// Makes a panel with one button edit in it and hands the edit back through the reference. The
// panel belongs to the owner and the edit to the panel, so neither needs deleting by hand.
QFrame *EditPanel(QWidget *owner, const char *name, TEditBtn *&edit, const char *editName)
{
    auto *panel = new QFrame(owner);
    panel->setObjectName(QLatin1String(name));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    edit = new TEditBtn(panel);
    edit->setObjectName(QLatin1String(editName));
    // Room for a date and its button.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 24);
    layout->addWidget(edit);
    return panel;
}

} // namespace

TfrmKuupAlgLopp::TfrmKuupAlgLopp(QWidget *owner)
    : QFrame(owner)
{
    setObjectName(QStringLiteral("frmKuupAlgLopp"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    lblNimi = new QLabel(_(QStringLiteral("Periood:")), this);
    lblNimi->setObjectName(QStringLiteral("lblNimi"));
    Panel1 = EditPanel(this, "Panel1", edKuupA, "edKuupA");
    _lblSep = new QLabel(QStringLiteral(" - "), this);
    _lblSep->setObjectName(QStringLiteral("_lblSep"));
    Panel2 = EditPanel(this, "Panel2", edKuupL, "edKuupL");
    lblNimi->setBuddy(edKuupA);
    for (QWidget *w : std::initializer_list<QWidget *> { lblNimi, Panel1, _lblSep, Panel2 })
        layout->addWidget(w);
    layout->addStretch(1);
    // The start edit is the target until a button is clicked, so Target() and the date items have
    // an edit to work with from the beginning.
    m_target = edKuupA;
    for (TEditBtn *edit : { edKuupA, edKuupL })
        edit->OnBtnClick = [this](QObject *sender) { edKuupABtnClick(sender); };
    buildMenu();
}

// Builds the menu once, in the constructor, and it serves both edits. The date branch fills one
// edit, the period branch both.
void TfrmKuupAlgLopp::buildMenu()
{
    popKuupValik = new QMenu(this);
    popKuupValik->setObjectName(QStringLiteral("popKuupValik"));
    // Adds one item with its tag as the action's data. The period flag, copied into the lambda,
    // decides which handler gets the action, so the same tag can stand in both branches:
    // kMonthStart is a single day in one and a whole month in the other.
    const auto item = [this](QMenu *menu, const QString &caption, int tag, bool period) {
        QAction *action = menu->addAction(_(caption));
        action->setData(tag);
        connect(action, &QAction::triggered, this,
            [this, action, period] { period ? OnMenuPerioodiValik(action) : OnMenuKuupValik(action); });
    };
    item(popKuupValik, QStringLiteral("Kalendrist..."), kCalendar, false);

    QMenu *dates = popKuupValik->addMenu(_(QStringLiteral("Kuupäeva valik")));
    item(dates, QStringLiteral("Täna"), kToday, false);
    item(dates, QStringLiteral("Eile"), kYesterday, false);
    struct TSpan {
        const char *caption;
        int start;
    };
    // Adds a submenu with a start and an end item per span. Only the start tag is given: "kuu"
    // with 11 gets 11 for "algus" and 12 for "lõpp".
    const auto spans = [&](QMenu *parent, const char *caption, std::initializer_list<TSpan> rows) {
        QMenu *menu = parent->addMenu(_(QString::fromUtf8(caption)));
        for (const TSpan &row : rows) {
            QMenu *span = menu->addMenu(_(QString::fromUtf8(row.caption)));
            item(span, QStringLiteral("algus"), row.start, false);
            item(span, QStringLiteral("lõpp"), row.start + 1, false);
        }
    };
    spans(dates, "Jooksva", { { "nädala", kWeekStart }, { "kuu", kMonthStart }, { "aasta", kYearStart } });
    spans(dates, "Eelmise",
        { { "nädala", kLastWeekStart }, { "kuu", kLastMonthStart }, { "aasta", kLastYearStart } });

    QMenu *periods = popKuupValik->addMenu(_(QStringLiteral("Perioodi valik")));
    QMenu *current = periods->addMenu(_(QStringLiteral("Jooksev")));
    // Period items carry only the start tag; the handler finds the end itself.
    item(current, QStringLiteral("kuupäev (täna)"), kToday, true);
    item(current, QStringLiteral("nädal"), kWeekStart, true);
    item(current, QStringLiteral("kuu"), kMonthStart, true);
    item(current, QStringLiteral("aasta"), kYearStart, true);
    QMenu *previous = periods->addMenu(_(QStringLiteral("Eelmine")));
    item(previous, QStringLiteral("kuupäev (eile)"), kYesterday, true);
    item(previous, QStringLiteral("nädal"), kLastWeekStart, true);
    item(previous, QStringLiteral("kuu"), kLastMonthStart, true);
    item(previous, QStringLiteral("aasta"), kLastYearStart, true);
}

// Only ever enlarges the frame. With a wanted width of 300 and edits 24 high, a frame of 250 by 18
// becomes 300 by 24, while one of 400 by 30 stays as it is.
void TfrmKuupAlgLopp::AdjustSize()
{
    // The layout squeezes the edits with the frame: the width they want is
    // the frame's hint, not where they stand now.
    const int wide = sizeHint().width();
    if (width() < wide) resize(wide, height());
    const int high = edKuupL->sizeHint().height();
    if (height() >= high) return;
    // The panels are raised before the frame, so that the edits are not cut off within them.
    for (QFrame *panel : { Panel1, Panel2 })
        if (panel->height() < high) panel->resize(panel->width(), high);
    resize(width(), high);
}

void TfrmKuupAlgLopp::edKuupABtnClick(QObject *sender)
{
    auto *edit = qobject_cast<QLineEdit *>(sender);
    // A sender that is not a line edit is ignored and the earlier target stays.
    if (!edit) return;
    // The target has to be a member: popup() returns at once, and the item is chosen only later.
    m_target = edit;
    // The edit's geometry is in its parent's coordinates, so the parent does the mapping to the
    // screen.
    popKuupValik->popup(edit->parentWidget()->mapToGlobal(edit->geometry().bottomLeft()));
}

QLineEdit *TfrmKuupAlgLopp::Target() const
{
    return m_target;
}

void TfrmKuupAlgLopp::OnMenuKuupValik(QAction *item)
{
    const int tag = item->data().toInt();
    if (tag == kCalendar) {
        // The calendar gets the edit itself and writes into it, so there is no text to set here.
        PickDateForEdit(m_target);
        return;
    }
    m_target->setText(RelativeDateText(tag, true));
}

// Overwrites both edits, whichever of them opened the menu. Last month, tag 13, puts keyword 13
// into the start and 14 into the end.
void TfrmKuupAlgLopp::OnMenuPerioodiValik(QAction *item)
{
    const int tag = item->data().toInt();
    edKuupA->setText(RelativeDateText(tag, true));
    // Single days have no end keyword after them: today is 2, and 3 is already yesterday. Both
    // edits therefore get the same tag.
    const bool oneDay = tag == kToday || tag == kYesterday;
    edKuupL->setText(RelativeDateText(oneDay ? tag : tag + 1, true));
}

// Code 0 is a choice of its own with a text, whereas an unknown code gives an empty string.
QString PalgaIsikTyypText(int type)
{
    switch (type) {
    case 0:
        return _(QStringLiteral("(kõik)"));
    case 1:
        return _(QStringLiteral("Töötajad"));
    case 2:
        return _(QStringLiteral("Muud"));
    default:
        return QString();
    }
}

// Here 0 falls under the default and gives an empty string, unlike in PalgaIsikTyypText(), where
// it has a text.
QString JuhatusNoukoguText(int membership)
{
    switch (membership) {
    case 1:
        return _(QStringLiteral("Juhatus või nõukogu"));
    case 2:
        return _(QStringLiteral("Juhatus"));
    case 3:
        return _(QStringLiteral("Nõukogu"));
    case 4:
        return _(QStringLiteral("Ei ole"));
    default:
        return QString();
    }
}
