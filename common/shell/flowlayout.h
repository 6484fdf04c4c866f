#pragma once

#include <QLayout>
#include <QList>

// A row of controls that goes on in a next row where its window is too
// narrow for it, as the search controls above a list: each control keeps
// the width it asks for, and a caption stays in the row of the field it
// names (a label before its buddy).
class TFlowLayout : public QLayout
{
public:
    explicit TFlowLayout(QWidget *parent = nullptr);
    ~TFlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // The items that go together, as index ranges [first, last].
    struct Unit {
        int first = 0;
        int last = 0;
        QSize hint { 0, 0 };
        QSize minimum { 0, 0 };
    };
    QList<Unit> units() const;
    int gap() const;
    // Lays the units out in rect (only measures when place is false) and
    // gives the height they take.
    int arrange(const QRect &rect, bool place) const;

    QList<QLayoutItem *> m_items;
};
