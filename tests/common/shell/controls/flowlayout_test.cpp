#include "common/shell/dateinput.h"
#include "common/shell/flowlayout.h"
#include "common/shell/printconfirm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace
{

// Search fields as a list puts them in its search area: a caption and its
// field, five times over.
struct SearchRow {
    QWidget area;
    TFlowLayout *flow = new TFlowLayout(&area);
    QList<QLabel *> captions;
    QList<QLineEdit *> fields;
    SearchRow()
    {
        flow->setContentsMargins(0, 0, 0, 0);
        for (const char *caption : { "Kood:", "Nimi:", "Aadress:", "Pangakonto:", "Reg.nr:" }) {
            auto *label = new QLabel(QString::fromUtf8(caption), &area);
            auto *field = new QLineEdit(&area);
            field->setFixedWidth(120);
            label->setBuddy(field);
            flow->addWidget(label);
            flow->addWidget(field);
            captions << label;
            fields << field;
        }
    }
    void layOut(int width)
    {
        area.resize(width, flow->heightForWidth(width));
        flow->setGeometry(area.rect());
    }
    int rows() const
    {
        QSet<int> tops;
        for (QLineEdit *f : fields)
            tops.insert(f->y());
        return int(tops.size());
    }
};

TEST(FlowLayout, FieldsGoOnInANextRowWhereTheRoomEnds)
{
    struct Case {
        int width;
        int rows;
    };
    SearchRow row;
    const int oneRow = row.flow->sizeHint().width();
    for (const Case &c :
        { Case { oneRow, 1 }, Case { oneRow - 1, 2 }, Case { oneRow / 2, 3 }, Case { 10, 5 } }) {
        SCOPED_TRACE(c.width);
        row.layOut(c.width);
        EXPECT_EQ(row.rows(), c.rows);
        EXPECT_EQ(row.area.height(), row.flow->heightForWidth(c.width));
        for (int i = 0; i < row.fields.size(); ++i) {
            QLabel *caption = row.captions.at(i);
            QLineEdit *field = row.fields.at(i);
            // A caption stays before its field, in its row.
            EXPECT_LT(caption->geometry().right(), field->x());
            EXPECT_LT(std::abs(caption->geometry().center().y() - field->geometry().center().y()), 2);
            EXPECT_TRUE(row.area.rect().contains(field->geometry()) || c.width < field->width());
            for (QLineEdit *other : row.fields)
                if (other != field) {
                    EXPECT_FALSE(other->geometry().intersects(field->geometry()));
                }
        }
    }
    // However narrow, one caption and its field are the least it takes.
    int widest = 0;
    for (QLabel *caption : row.captions)
        widest = std::max(widest, caption->minimumSizeHint().width());
    EXPECT_EQ(row.flow->minimumSize().width(), widest + row.flow->spacing() + 120);
}

TEST(FlowLayout, HiddenFieldsTakeNoRoom)
{
    SearchRow row;
    const int all = row.flow->sizeHint().width();
    row.captions.at(2)->hide();
    row.fields.at(2)->hide();
    EXPECT_LT(row.flow->sizeHint().width(), all - 120);
}

TEST(DateEdits, AWholeDateAndTimeShowAtTheEditsFont)
{
    QWidget form;
    auto *layout = new QHBoxLayout(&form);
    auto *date = new QLineEdit(QStringLiteral("28.12.2026"), &form);
    auto *stamp = new QLineEdit(QStringLiteral("28.12.2026 09:34:12"), &form);
    QFont large = stamp->font();
    large.setPointSize(large.pointSize() + 4);
    stamp->setFont(large);
    for (QLineEdit *edit : { date, stamp }) {
        // Given far too little by the form.
        edit->setMaximumWidth(40);
        layout->addWidget(edit);
    }
    layout->addStretch();
    FitDateEdit(date);
    FitDateEdit(stamp, true);
    form.show();
    QApplication::processEvents();
    for (QLineEdit *edit : { date, stamp }) {
        EXPECT_GE(edit->width(), DateEditWidth(*edit, edit == stamp));
        // The text area as the edit lays it out, less the two pixels it
        // keeps free at each side.
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.rect = edit->contentsRect();
        option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
        option.state |= QStyle::State_Sunken;
        const int room
            = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - 4;
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), room) << edit->text().toStdString();
    }
}

TEST(UpDown, ShowsItsArrowsAndNoNumberOfItsOwn)
{
    QWidget form;
    auto *layout = new QHBoxLayout(&form);
    auto *copies = new QLineEdit(&form);
    auto *arrows = new TUpDown(&form);
    arrows->setRange(1, 5);
    arrows->SetAssociate(copies);
    layout->addWidget(copies);
    layout->addWidget(arrows);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(copies->text(), QStringLiteral("1"));
    auto *own = arrows->findChild<QLineEdit *>();
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->isVisible());
    arrows->stepBy(2);
    EXPECT_EQ(copies->text(), QStringLiteral("3"));
}

} // namespace
