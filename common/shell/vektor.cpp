/*
 * Implements a pointer array that grows in steps, with a cursor that the walking calls share, and
 * a stack on top of it. The cursor is -1 exactly while the list is empty and otherwise a valid
 * index; Insert, Remove and Pop keep it so. Storage grows in Insert and is never shrunk.
 */
#include "common/shell/vektor.h"

#include <algorithm>
#include <utility>

Vektor::Vektor()
    : items(new void *[GrowBy])
{
}

Vektor::~Vektor()
{
    delete[] items;
}

int Vektor::IndexOf(void *pointer) const
{
    for (int i = 0; i < count; ++i)
        if (items[i] == pointer) return i;
    return -1;
}

void *Vektor::Insert(void *pointer, int position)
{
    if (position < 0 || position > count) position = count;
    if (count == capacity) {
        void **larger = new void *[capacity + GrowBy];
        std::copy(items, items + count, larger);
        delete[] items;
        items = larger;
        capacity += GrowBy;
    }
    // Shifts from the end downwards, so that no element is overwritten before it has been copied.
    for (int i = count; i > position; --i)
        items[i] = items[i - 1];
    items[position] = pointer;
    ++count;
    cursor = position;
    return pointer;
}

void Vektor::Remove(void *pointer)
{
    int removedAt = -1;
    int i = 0;
    while (i < count) {
        if (items[i] == pointer) {
            // i stays put after a removal, because the next element has moved into its place.
            // Removing b from a, b, b, c removes twice at index 1 and leaves the cursor on c.
            for (int j = i; j < count - 1; ++j)
                items[j] = items[j + 1];
            --count;
            removedAt = i;
        } else {
            ++i;
        }
    }
    if (removedAt < 0) return;
    cursor = std::min(removedAt, count - 1);
}

void *Vektor::First()
{
    if (count == 0) return nullptr;
    cursor = 0;
    return items[0];
}

void *Vektor::Next()
{
    if (cursor >= count - 1) return nullptr;
    ++cursor;
    return items[cursor];
}

void *Vektor::Current() const
{
    return At(cursor);
}

void *Vektor::Seek(int index)
{
    if (index < 0 || index >= count) return nullptr;
    cursor = index;
    return items[index];
}

void *Vektor::At(int index) const
{
    if (index < 0 || index >= count) return nullptr;
    return items[index];
}

bool Vektor::MoveUp(void *pointer)
{
    const int i = IndexOf(pointer);
    if (count < 2 || i <= 0) return false;
    // The cursor keeps its index, so Current may now give the other element.
    std::swap(items[i], items[i - 1]);
    return true;
}

bool Vektor::MoveDown(void *pointer)
{
    const int i = IndexOf(pointer);
    if (count < 2 || i < 0 || i == count - 1) return false;
    std::swap(items[i], items[i + 1]);
    return true;
}

bool Vektor::ForEach(ForEachFunc function, void *context) const
{
    if (!function) return false;
    for (int i = 0; i < count; ++i)
        if (function(context, items[i]) == 0) return true;
    return false;
}

void Pinu::Push(void *pointer)
{
    Insert(pointer, -1);
}

void *Pinu::Pop()
{
    if (count == 0) return nullptr;
    void *top = items[count - 1];
    --count;
    // Moves the cursor only when it stood on the popped element; popping the last one gives -1.
    if (cursor >= count) cursor = count - 1;
    return top;
}

void *Pinu::Top() const
{
    return count == 0 ? nullptr : items[count - 1];
}
