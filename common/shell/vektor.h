#pragma once

// A small growable list of untyped pointers with a cursor, and a stack on top
// of it. Neither owns its elements: whoever puts a pointer in frees it.

class Vektor
{
public:
    // Called for each element by ForEach; returning 0 stops the walk.
    using ForEachFunc = int (*)(void *context, void *element);

    static constexpr int GrowBy = 10;

    Vektor();
    virtual ~Vektor();
    Vektor(const Vektor &) = delete;
    Vektor &operator=(const Vektor &) = delete;

    int Count() const { return count; }
    int Capacity() const { return capacity; }
    int Cursor() const { return cursor; }

    // Index of the first equal pointer, -1 when absent.
    int IndexOf(void *pointer) const;
    // Before position; a position below 0 or above the count appends. The
    // cursor moves to the new element. Returns the pointer.
    void *Insert(void *pointer, int position);
    // Every occurrence, keeping the order of the rest. The cursor goes to
    // where the last removed one stood, or to the last element when that is
    // now past the end (-1 when the list is empty).
    void Remove(void *pointer);

    void *First();
    void *Next();
    void *Current() const;
    void *Seek(int index);
    void *At(int index) const;

    bool MoveUp(void *pointer);
    bool MoveDown(void *pointer);

    // True when some call returned 0 (the walk stopped there), false when
    // every call returned non-zero.
    bool ForEach(ForEachFunc function, void *context) const;

protected:
    void **items;
    int count = 0;
    int capacity = GrowBy;
    int cursor = -1;
};

// Last in, first out; the last element of the list is the top.
class Pinu : public Vektor
{
public:
    void Push(void *pointer);
    void *Pop(); // none when empty
    void *Top() const;
};
