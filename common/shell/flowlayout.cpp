/*
 * Arranges items in left-to-right rows and starts a new row when the next group no longer fits.
 * units() groups the non-empty items and measures each group, and both the size queries and
 * arrange() build on it. The same arrange() walk serves heightForWidth(), which only measures, and
 * setGeometry(), which also places, so both break the rows alike for the same width. No sizes are
 * kept here between calls; they are worked out from m_items each time.
 */
#include "common/shell/flowlayout.h"

#include <QLabel>
#include <QStyle>
#include <QWidget>

TFlowLayout::TFlowLayout(QWidget *parent)
    : QLayout(parent)
{
}

TFlowLayout::~TFlowLayout()
{
    // The layout owns its items: takeAt() hands each one over for deletion and gives null once the
    // list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void TFlowLayout::addItem(QLayoutItem *item)
{
    m_items << item;
    invalidate();
}

int TFlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *TFlowLayout::itemAt(int index) const
{
    // Null for an index out of range is how Qt's own loops over a layout find its end.
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *TFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size()) return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    // The caller owns the item from here on; the layout must only forget the sizes that counted
    // it.
    invalidate();
    return item;
}

Qt::Orientations TFlowLayout::expandingDirections() const
{
    return {};
}

bool TFlowLayout::hasHeightForWidth() const
{
    return true;
}

int TFlowLayout::heightForWidth(int width) const
{
    // The zero height does no harm, because arrange() breaks rows by width alone.
    return arrange(QRect(0, 0, width, 0), false);
}

int TFlowLayout::gap() const
{
    // A spacing set on the layout wins, then the style's. A style may answer with a negative
    // number, and then 6 is used, as it is without a parent widget.
    if (spacing() >= 0) return spacing();
    const QWidget *owner = parentWidget();
    if (!owner) return 6;
    const int space = owner->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner);
    return space >= 0 ? space : 6;
}

QList<TFlowLayout::Unit> TFlowLayout::units() const
{
    QList<Unit> result;
    const int space = gap();
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i)->isEmpty()) continue;
        Unit unit;
        unit.first = i;
        unit.last = i;
        // A caption and the field it names, when the field comes next.
        if (auto *label = qobject_cast<QLabel *>(m_items.at(i)->widget()); label && label->buddy())
            for (int j = i + 1; j < m_items.size(); ++j) {
                // Hidden items between a caption and its field do not part them, but any other
                // item in between does, and the caption then stands alone.
                if (m_items.at(j)->isEmpty()) continue;
                if (m_items.at(j)->widget() == label->buddy()) unit.last = j;
                break;
            }
        for (int j = unit.first; j <= unit.last; ++j) {
            QLayoutItem *item = m_items.at(j);
            if (item->isEmpty()) continue;
            const int between = j > unit.first ? space : 0;
            unit.hint.rwidth() += between + item->sizeHint().width();
            unit.hint.rheight() = std::max(unit.hint.height(), item->sizeHint().height());
            unit.minimum.rwidth() += between + item->minimumSize().width();
            unit.minimum.rheight() = std::max(unit.minimum.height(), item->minimumSize().height());
        }
        result << unit;
        // Continues after the field, which would otherwise form a second unit of its own.
        i = unit.last;
    }
    return result;
}

// The preferred size has all units side by side in a single row; wrapping shows up only through
// heightForWidth().
QSize TFlowLayout::sizeHint() const
{
    QSize size(0, 0);
    const int space = gap();
    const QList<Unit> all = units();
    for (int i = 0; i < all.size(); ++i) {
        size.rwidth() += (i > 0 ? space : 0) + all.at(i).hint.width();
        size.rheight() = std::max(size.height(), all.at(i).hint.height());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// As wide as the widest unit's minimum, since each unit can have a row to itself. The height is
// that of the tallest unit's hint, because arrange() narrows items but never flattens them.
QSize TFlowLayout::minimumSize() const
{
    QSize size(0, 0);
    for (const Unit &unit : units())
        size = size.expandedTo(QSize(unit.minimum.width(), unit.hint.height()));
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void TFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int TFlowLayout::arrange(const QRect &rect, bool place) const
{
    const QMargins m = contentsMargins();
    const QRect room = rect.marginsRemoved(m);
    const int space = gap();
    const QList<Unit> all = units();
    int y = room.y();
    int first = 0;
    while (first < all.size()) {
        // The units of one row, at least one however narrow the room.
        int last = first;
        int width = all.at(first).hint.width();
        int height = all.at(first).hint.height();
        // With units 100, 80 and 120 wide, a gap of 6 and a room of 200, the first two share a row
        // (186) and the third would need 312, so it starts the next.
        while (last + 1 < all.size() && width + space + all.at(last + 1).hint.width() <= room.width()) {
            ++last;
            width += space + all.at(last).hint.width();
            height = std::max(height, all.at(last).hint.height());
        }
        if (place) {
            int x = room.x();
            for (int u = first; u <= last; ++u) {
                const Unit &unit = all.at(u);
                // A unit wider than the room shrinks towards its minimum.
                const int extra = std::max(0, unit.hint.width() - room.width());
                for (int j = unit.first; j <= unit.last; ++j) {
                    QLayoutItem *item = m_items.at(j);
                    if (item->isEmpty()) continue;
                    if (j > unit.first) x += space;
                    const QSize hint = item->sizeHint();
                    // Only the unit's last item gives way, and not below its minimum. Caption 40,
                    // gap 6 and field 200 make 246; in a room of 180 the field loses 66 and
                    // becomes 134.
                    const int shrink
                        = j == unit.last ? std::min(extra, hint.width() - item->minimumSize().width()) : 0;
                    // A minimum larger than the hint makes shrink negative, which must not widen
                    // the item.
                    const int w = hint.width() - std::max(0, shrink);
                    // Lower items are centred in the row: a height of 18 in a row of 24 starts 3
                    // down.
                    item->setGeometry(QRect(x, y + (height - hint.height()) / 2, w, hint.height()));
                    x += w;
                }
                x += space;
            }
        }
        y += height + (last + 1 < all.size() ? space : 0);
        first = last + 1;
    }
    // Without units only the margins remain.
    return y - room.y() + m.top() + m.bottom();
}
