// Every command of Norvic's menus, walked as a user walks them: started as
// its main starts it on the demo company, once as the accountant and once
// as the administrator (who sees the designers' items too), each visible
// leaf is enabled and, when triggered, opens a window, a dialog or a
// message and no error. Every modal window is answered the safe way (Cancel,
// No or its only button), so that nothing is changed; what a command opened
// is closed before the next one.

#include "programs/norvic/mainwin/fmainladu.h"

#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/shell/inifiles.h"
#include "platform/rtl/scopeguard.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <gtest/gtest.h>

namespace norvicroads::menuwalkroad
{

// Checked for enabled only: they close the company or the program, arrange
// the windows, or turn the tills' sales into documents with no window to
// show for it.
const QSet<QString> kNotTriggered = {
    QStringLiteral("Kaupluste kassad/Tee kassamüükidest laodokumendid"),
    QStringLiteral("Välju"),
    QStringLiteral("Süsteem/Vali firma"),
    QStringLiteral("Aknad/Kõrvuti"),
    QStringLiteral("Aknad/Kohakuti"),
    QStringLiteral("Aknad/Hunnikusse"),
    QStringLiteral("Aknad/Sulge kõik"),
};

struct Leaf {
    QString path; // the captions from the menu bar down, "/" between
    QAction *action = nullptr;
};

QString Plain(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

// The leaves a user can reach: visible, under visible submenus; the window
// list's own entries are the open windows, not commands.
void VisibleLeaves(const QList<QAction *> &actions, const QString &path, QList<Leaf> &leaves)
{
    for (QAction *action : actions) {
        if (action->isSeparator() || !action->isVisible()) continue;
        if (action->property("mdiChildEntry").toBool()) continue;
        const QString here
            = path.isEmpty() ? Plain(action->text()) : path + QLatin1Char('/') + Plain(action->text());
        if (action->menu()) {
            // The document windows' own menu: empty and disabled by design.
            if (action->objectName() == QStringLiteral("mnuDokument")) continue;
            VisibleLeaves(action->menu()->actions(), here, leaves);
        } else {
            leaves << Leaf { here, action };
        }
    }
}

// The user's safe answer to any modal window, and what was seen.
class SafeHand
{
public:
    explicit SafeHand(road::Boxes &boxes)
        : m_boxes(boxes)
    {
        arm();
    }

    // What the current command raised: "class title: text" each.
    QStringList Seen;
    QStringList Errors;

    // Takes the last standing answer back by a window of its own.
    void Release()
    {
        m_released = true;
        QDialog drain;
        drain.setWindowTitle(QStringLiteral("menuwalk"));
        drain.exec();
    }

private:
    void arm()
    {
        m_boxes.handle([this](QWidget &box) { answer(box); });
    }

    void answer(QWidget &box)
    {
        if (m_released) {
            if (auto *dialog = qobject_cast<QDialog *>(&box)) dialog->reject();
            return;
        }
        arm();
        auto *message = qobject_cast<QMessageBox *>(&box);
        const QString text = message ? message->text() : QString();
        Seen << QString::fromLatin1(box.metaObject()->className()) + QLatin1Char(' ') + box.windowTitle()
                + QStringLiteral(": ") + text;
        if (message && message->icon() == QMessageBox::Critical)
            Errors << box.windowTitle() + QStringLiteral(": ") + text;
        if (message) {
            QAbstractButton *choice = message->escapeButton();
            if (!choice) choice = message->defaultButton();
            if (choice) {
                choice->click();
                return;
            }
        }
        if (auto *dialog = qobject_cast<QDialog *>(&box))
            dialog->reject();
        else
            box.close();
    }

    road::Boxes &m_boxes;
    bool m_released = false;
};

QList<QWidget *> VisibleTopLevels()
{
    QList<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isModal()) shown << w;
    return shown;
}

void Walk(const QString &user, const QSet<QString> &mustSee)
{
    // The company's documents folder, as a user sets it in the preferences:
    // the direct debits keep their files under it.
    testsupport::TempDir docs;
    road::Norvic norvic;
    norvic.start(user, QStringLiteral("DEMO1"));
    const QString demoDocuments = TUTF8IniFile(dmTolvarMainData->GetCompanyIniFileName())
                                      .ReadString(IniSectionPreferences, IniKeyFirmadokKataloog, QString());
    TUTF8IniFile(dmTolvarMainData->GetCompanyIniFileName())
        .WriteString(IniSectionPreferences, IniKeyFirmadokKataloog, docs.path());
    const auto restore = rtl::onScopeExit([demoDocuments] {
        if (dmTolvarMainData)
            TUTF8IniFile(dmTolvarMainData->GetCompanyIniFileName())
                .WriteString(IniSectionPreferences, IniKeyFirmadokKataloog, demoDocuments);
    });
    TfmMainLadu &main = norvic.main();
    SafeHand hand(norvic.boxes());

    const auto documents = [&] {
        return norvic.companyRows(QStringLiteral(
            "select (select count(*) from L_DOK_HEAD), (select count(*) from R_DOK) from RDB$DATABASE"));
    };
    const QList<QVariantList> documentsBefore = documents();

    QList<Leaf> leaves;
    VisibleLeaves(main.menuBar()->actions(), QString(), leaves);
    QSet<QString> paths;
    for (const Leaf &leaf : std::as_const(leaves))
        paths << leaf.path;
    for (const QString &path : mustSee)
        EXPECT_TRUE(paths.contains(path)) << user.toStdString() << " misses " << path.toStdString();

    for (const Leaf &leaf : std::as_const(leaves)) {
        const std::string where = user.toStdString() + ": " + leaf.path.toStdString();
        EXPECT_TRUE(leaf.action->isEnabled()) << where;
        if (!leaf.action->isEnabled() || kNotTriggered.contains(leaf.path)) continue;

        const QList<QMdiSubWindow *> childrenBefore = main.MdiArea->subWindowList();
        const QList<QWidget *> topBefore = VisibleTopLevels();
        hand.Seen.clear();
        hand.Errors.clear();
        leaf.action->trigger();
        road::settle(50);

        QList<QPointer<QWidget>> opened;
        for (QMdiSubWindow *child : main.MdiArea->subWindowList())
            if (!childrenBefore.contains(child)) opened << child;
        for (QWidget *top : VisibleTopLevels())
            if (!topBefore.contains(top)) opened << top;
        // A single window already open comes forward instead.
        const bool broughtForward = !childrenBefore.isEmpty() && main.MdiArea->activeSubWindow();
        EXPECT_TRUE(!opened.isEmpty() || !hand.Seen.isEmpty() || broughtForward)
            << where << " opened nothing";
        EXPECT_TRUE(hand.Errors.isEmpty())
            << where << ": " << hand.Errors.join(QLatin1Char('\n')).toStdString();

        // A new document is a row already: "Tühista" takes it away again.
        for (const QPointer<QWidget> &window : std::as_const(opened)) {
            if (!window) continue;
            if (auto *cancel = window->findChild<QAction *>(QStringLiteral("mnuTyhista"));
                cancel && cancel->isEnabled()) {
                cancel->trigger();
                road::settle(20);
            }
            if (window) window->close();
        }
        road::settle(50);
        for (const QPointer<QWidget> &window : std::as_const(opened))
            EXPECT_TRUE(!window || !window->isVisible()) << where << ": its window stays open";
    }
    hand.Release();
    norvic.boxes().clearSeen();
    EXPECT_EQ(documents(), documentsBefore) << user.toStdString() << ": the walk left documents behind";
}

TEST(NorvicRoad, EveryAccountantCommandOpensItsWindow)
{
    Walk(QStringLiteral("RAAMATUPIDAJA"),
        { QStringLiteral("Süsteem/Seaded"), QStringLiteral("Baasandmed/Artiklid"),
            QStringLiteral("Aruanded/Lao aruanded") });
}

// The administrator sees the designers' items: the transaction kinds, the
// report descriptions and the other print forms.
TEST(NorvicRoad, EveryAdministratorCommandOpensItsWindow)
{
    Walk(QStringLiteral("ADMIN"),
        { QStringLiteral("Süsteem/Tehinguliigid ja konteeringud"),
            QStringLiteral("Süsteem/Muud trükivormid/Hinnakirjale/Ava firma baasist"),
            QStringLiteral("Süsteem/Muud trükivormid/Partneri erihindadele/Ava keskbaasist"),
            QStringLiteral("Süsteem/Muud trükivormid/Intrastat aruandele/Uus") });
}

} // namespace norvicroads::menuwalkroad
