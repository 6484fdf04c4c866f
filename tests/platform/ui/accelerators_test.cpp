#include "platform/ui/accelerators.h"
#include "platform/ui/qtuiservice.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace
{

TEST(Accelerators, TheMarkedKeyIsALetterOrDigitAfterASingleMark)
{
    struct Case {
        const char *caption;
        int key;
    } cases[] = {
        { "&Sobib", Qt::Key_S },
        { "Jä&ta", Qt::Key_T },
        { "Kokku &valuutad:", Qt::Key_V },
        { "&1. kvartal", Qt::Key_1 },
        { "&Ülekanne", Qt::Key_Udiaeresis },
        { "Müük && ost", 0 },
        { "Smith & Co", 0 },
        { "&&&Lisa", Qt::Key_L },
        { "Lõpp&", 0 },
        { "Filter:", 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ui::acceleratorKey(QString::fromUtf8(c.caption)), c.key) << c.caption;
}

// A window of each way the program lays out a label and its control.
TEST(Accelerators, ALabelIsBoundToTheControlItNames)
{
    QWidget window;
    auto *rows = new QVBoxLayout(&window);

    auto *form = new QFormLayout;
    auto *formLabel = new QLabel(QStringLiteral("&Nimi:"));
    auto *formEdit = new QLineEdit;
    form->addRow(formLabel, formEdit);
    rows->addLayout(form);

    // A line of a filter: label, edit, button; the next label names the next edit.
    auto *line = new QHBoxLayout;
    auto *filterLabel = new QLabel(QStringLiteral("&Filter:"));
    auto *filterEdit = new QLineEdit;
    auto *codeLabel = new QLabel(QStringLiteral("&Kood:"));
    auto *codeEdit = new QLineEdit;
    line->addWidget(filterLabel);
    line->addWidget(filterEdit);
    line->addWidget(new QPushButton(QStringLiteral("Otsi")));
    line->addWidget(codeLabel);
    line->addWidget(codeEdit);
    rows->addLayout(line);

    // A grid row whose control is a panel of an edit and its chooser.
    auto *grid = new QGridLayout;
    auto *periodLabel = new QLabel(QStringLiteral("Ar&uande periood:"));
    auto *panel = new QWidget;
    auto *panelLine = new QHBoxLayout(panel);
    auto *periodEdit = new QLineEdit;
    panelLine->addWidget(periodEdit);
    panelLine->addWidget(new QPushButton(QStringLiteral("...")));
    grid->addWidget(periodLabel, 0, 0);
    grid->addWidget(panel, 0, 1);
    rows->addLayout(grid);

    // A panel placed by hand, as the designed forms are: the control to the
    // right on the label's line wins over the one below it.
    auto *placed = new QWidget;
    placed->setMinimumSize(300, 80);
    auto *placedLabel = new QLabel(QStringLiteral("&Selgitus:"), placed);
    placedLabel->setGeometry(10, 10, 60, 20);
    auto *below = new QLineEdit(placed);
    below->setGeometry(10, 40, 80, 20);
    auto *right = new QLineEdit(placed);
    right->setGeometry(100, 10, 80, 20);
    auto *alone = new QLabel(QStringLiteral("&Märkus"), placed);
    alone->setGeometry(200, 50, 60, 20);
    rows->addWidget(placed);

    // Bound already, or no mark: left as the code made it.
    auto *own = new QLabel(QStringLiteral("&Pank:"));
    auto *ownEdit = new QLineEdit;
    auto *other = new QLineEdit;
    own->setBuddy(other);
    auto *value = new QLabel(QStringLiteral("A&B OÜ"));
    value->setProperty(ui::ValueLabelProperty, true);
    auto *plain = new QLabel(QStringLiteral("Summa:"));
    auto *ownLine = new QHBoxLayout;
    ownLine->addWidget(own);
    ownLine->addWidget(ownEdit);
    ownLine->addWidget(other);
    ownLine->addWidget(value);
    ownLine->addWidget(new QLineEdit);
    ownLine->addWidget(plain);
    ownLine->addWidget(new QLineEdit);
    rows->addLayout(ownLine);

    ui::bindAcceleratorLabels(window);
    EXPECT_EQ(formLabel->buddy(), formEdit);
    EXPECT_EQ(filterLabel->buddy(), filterEdit);
    EXPECT_EQ(codeLabel->buddy(), codeEdit);
    EXPECT_EQ(periodLabel->buddy(), periodEdit);
    EXPECT_EQ(placedLabel->buddy(), right);
    EXPECT_EQ(alone->buddy(), nullptr) << "nothing to its right or below it";
    EXPECT_EQ(own->buddy(), other);
    EXPECT_EQ(plain->buddy(), nullptr);
    EXPECT_EQ(value->buddy(), nullptr) << "a value's own character is no mark";
}

// A program's frame with its menu bar and one MDI window in it that marks
// keys of its own, one of them the menu's.
struct Program {
    QMainWindow main;
    QMdiArea *area = new QMdiArea;
    QMenu *system = nullptr;
    QMenu *help = nullptr;
    int systemShown = 0, helpShown = 0, saved = 0;
    QWidget *window = new QWidget;
    QLineEdit *typing = new QLineEdit(QStringLiteral("40"));
    QLineEdit *filter = new QLineEdit;
    QPushButton *save = new QPushButton(QStringLiteral("&Sobib"));
    Program()
    {
        ui::KeepWindowAcceleratorsOwn(*qApp);
        system = main.menuBar()->addMenu(QStringLiteral("&Süsteem"));
        system->addAction(QStringLiteral("Seaded"));
        help = main.menuBar()->addMenu(QStringLiteral("&Abi"));
        help->addAction(QStringLiteral("Info"));
        QObject::connect(system, &QMenu::aboutToShow, [this] { ++systemShown; });
        QObject::connect(help, &QMenu::aboutToShow, [this] { ++helpShown; });
        main.setCentralWidget(area);
        auto *layout = new QVBoxLayout(window);
        auto *line = new QHBoxLayout;
        line->addWidget(new QLabel(QStringLiteral("&Filter:")));
        line->addWidget(filter);
        layout->addLayout(line);
        layout->addWidget(typing);
        layout->addWidget(save);
        QObject::connect(save, &QPushButton::clicked, [this] { ++saved; });
        main.resize(800, 600);
        main.show();
        QMdiSubWindow *frame = area->addSubWindow(window);
        frame->show();
        QApplication::setActiveWindow(&main);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
        typing->setFocus();
        typing->setCursorPosition(2);
    }
    void alt(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        QApplication::processEvents();
    }
};

TEST(Accelerators, AnMdiWindowsOwnKeysWinOverTheProgramsMenuBar)
{
    Program p;
    p.alt(Qt::Key_S);
    EXPECT_EQ(p.saved, 1) << "Alt+S is the window's \"Sobib\"";
    EXPECT_EQ(p.systemShown, 0);
    EXPECT_EQ(QApplication::focusWidget(), p.typing) << "the focus stays where the user types";
    EXPECT_EQ(p.typing->text(), QStringLiteral("40"));

    p.alt(Qt::Key_F);
    EXPECT_EQ(QApplication::focusWidget(), p.filter) << "the label's key goes to its control";

    // A key the window does not mark is the menu bar's.
    p.alt(Qt::Key_A);
    EXPECT_EQ(p.helpShown, 1);
    EXPECT_EQ(p.saved, 1);
    p.help->close();
    QApplication::processEvents();

    // A disabled button marks nothing: the menu takes its key.
    p.save->setEnabled(false);
    p.filter->setFocus();
    p.alt(Qt::Key_S);
    EXPECT_EQ(p.saved, 1);
    EXPECT_EQ(p.systemShown, 1);
    p.system->close();
}

// The question's box closes and the user types on where he was, not where
// the window system puts the focus of the window it activates after it.
TEST(Accelerators, AQuestionGivesTheFocusBackWhereTheUserTyped)
{
    ui::ScopedService<ui::QtUiService> service;
    Program p;
    p.filter->setFocus();
    QTimer::singleShot(50, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            for (QAbstractButton *button : box->buttons())
                if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Jah")) button->click();
    });
    QObject::connect(p.save, &QPushButton::clicked,
        [&] { EXPECT_EQ(ui::AskYesNo(QStringLiteral("Kas salvestame?")), true); });
    p.save->setEnabled(true);
    p.alt(Qt::Key_S);
    EXPECT_EQ(p.saved, 1);
    EXPECT_EQ(QApplication::focusWidget(), p.filter);
}

} // namespace
