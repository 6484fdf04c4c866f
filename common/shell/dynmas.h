#pragma once

// The suite's own in-memory collections of records:
//
//   TDyn_mas<T>            growable array of T pointers, optionally owning them,
//                          with a walking cursor and two caller-driven sorts;
//   TIdDyn_mas<T, K>       the same with a linear lookup by the element's key;
//   TSpeedMasHolder<T, K>  one cached element and the number of times it was used;
//   TSpeedDynMas<T, K>     a bounded cache of holders kept in order of use.
//
// Keys. The key of an element is read through KeyOf<T>::Get, which by default
// calls the element's member `GetKey() const`. Return whatever is cheapest (a
// const reference to a member, or a computed value); it only has to compare
// with `==` against K. Keys used by the data modules:
//   int                 equal values;
//   QString             exact equality: case, blanks and length all count;
//   AllkontoID          equal account-number text and sub-account number.
// A type that cannot carry a GetKey (or needs another key in some list)
// specialises KeyOf.
//
// Errors are EDynMasError carrying one of the fixed texts below; an error
// leaves the elements and their order as they were.

#include <QString>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>

class EDynMasError : public std::runtime_error
{
public:
    explicit EDynMasError(const QString &message);
    const QString &Message() const { return m_message; }

private:
    QString m_message;
};

namespace dynmas_text
{
inline const char *const OutOfBounds = "Out of bounds";
inline const char *const FindObjectDirect = "FindObject called directly from TSpeedDynMas";
inline const char *const MoveUpDirect = "MoveUp called directly from TSpeedDynMas";
inline const char *const MoveDownDirect = "MoveDown called directly from TSpeedDynMas";
inline const char *const BubleSortDirect = "BubleSort called directly from TSpeedDynMas";
inline const char *const DependantSortDirect = "DependantSort called directly from TSpeedDynMas";
inline const char *const DependantSortCycle = "Circular dependency in DependantSort";
inline const char *const BadLimit = "TSpeedDynMas limit must be at least 1";
} // namespace dynmas_text

template <class T> struct KeyOf {
    static decltype(auto) Get(const T &element) { return element.GetKey(); }
};

// ---------------------------------------------------------------------------

template <class T> class TDyn_mas
{
public:
    // compare(a, b) == true: a must stand after b (BubleSort), or a depends
    // on b (DependantSort).
    using Compare = std::function<bool(T *, T *)>;

    static constexpr int GrowBy = 100;

    explicit TDyn_mas(bool ownsElements)
        : FOwnsElements(ownsElements)
    {
        Items = new T *[GrowBy];
        FCapacity = GrowBy;
    }

    virtual ~TDyn_mas()
    {
        if (FOwnsElements) DeleteElements();
        delete[] Items;
        Items = nullptr;
        FCount = 0;
        FCapacity = 0;
    }

    TDyn_mas(const TDyn_mas &) = delete;
    TDyn_mas &operator=(const TDyn_mas &) = delete;

    int Count() const { return FCount; }
    int Capacity() const { return FCapacity; }
    int Cursor() const { return FCursor; }
    bool OwnsElements() const { return FOwnsElements; }

    T *operator[](int index) const
    {
        CheckIndex(index);
        return Items[index];
    }

    // Range-for over the elements in use.
    T *const *begin() const { return Items; }
    T *const *end() const { return Items + FCount; }

    // --- virtual operations, in slot order

    // Out-of-range positions (and -1) append. Returns where the element stands.
    virtual int Insert(T *element, int position)
    {
        if (position < 0 || position > FCount) position = FCount;
        while (FCapacity <= FCount || FCapacity <= position)
            Grow();
        for (int i = FCount; i > position; --i)
            Items[i] = Items[i - 1];
        Items[position] = element;
        ++FCount;
        return position;
    }

    // By identity; the first position when the pointer stands at several.
    virtual int IndexOf(T *element)
    {
        for (int i = 0; i < FCount; ++i)
            if (Items[i] == element) return i;
        return -1;
    }

    virtual int MoveUp(int index)
    {
        if (index <= 0 || index >= FCount) return index;
        std::swap(Items[index], Items[index - 1]);
        return index - 1;
    }

    virtual int MoveDown(int index)
    {
        if (index >= FCount - 1 || index < 0) return index;
        std::swap(Items[index], Items[index + 1]);
        return index + 1;
    }

    // Stable: elements for which compare is false keep their relative order.
    virtual void BubleSort(const Compare &compare)
    {
        RestoreOnError guard(*this);
        int pass = 0;
        bool swapped;
        do {
            swapped = false;
            for (int j = 0; j < FCount - (pass + 1); ++j) {
                if (compare(Items[j], Items[j + 1])) {
                    std::swap(Items[j], Items[j + 1]);
                    swapped = true;
                }
            }
            ++pass;
        } while (swapped && pass < FCount);
        guard.Done();
    }

    // Afterwards no element stands before one it depends on. A circular
    // relation raises instead of swapping for ever: at one position the
    // elements swapped in form a chain of dependants, and in an acyclic
    // relation such a chain cannot be longer than the positions up to it.
    virtual void DependantSort(const Compare &compare)
    {
        RestoreOnError guard(*this);
        int index = FCount - 1;
        int swapsHere = 0;
        while (index >= 0) {
            int found = -1;
            for (int i = index - 1; i >= 0; --i)
                if (compare(Items[i], Items[index])) found = i;
            if (found < 0) {
                --index;
                swapsHere = 0;
                continue;
            }
            if (++swapsHere > index) throw EDynMasError(QString::fromLatin1(dynmas_text::DependantSortCycle));
            std::swap(Items[found], Items[index]);
        }
        guard.Done();
    }

    // --- walking; Insert, Remove and Clear leave the cursor where it is

    T *First()
    {
        FCursor = 0;
        return FCount == 0 ? nullptr : Items[0];
    }

    T *Next()
    {
        if (FCount == 0 || FCursor >= FCount - 1) return nullptr;
        ++FCursor;
        return (*this)[FCursor];
    }

    // After a Remove left the cursor beyond the end this raises, with the
    // cursor already stepped back.
    T *Prev()
    {
        if (FCount == 0 || FCursor <= 0) return nullptr;
        --FCursor;
        return (*this)[FCursor];
    }

    // Takes the element out without deleting it.
    void Remove(int index)
    {
        CheckIndex(index);
        for (int i = index; i < FCount - 1; ++i)
            Items[i] = Items[i + 1];
        --FCount;
    }

    // Deletes the owned elements and starts over with 100 empty positions.
    void Clear()
    {
        T **fresh = new T *[GrowBy];
        if (Items) {
            if (FOwnsElements) DeleteElements();
            delete[] Items;
        }
        Items = fresh;
        FCount = 0;
        FCapacity = GrowBy;
    }

protected:
    void CheckIndex(int index) const
    {
        if (index < 0 || index >= FCount) throw EDynMasError(QString::fromLatin1(dynmas_text::OutOfBounds));
    }

    int FCount = 0;
    int FCapacity = 0;
    T **Items = nullptr;
    int FCursor = -1; // before the first element until First
    bool FOwnsElements;

private:
    void Grow()
    {
        T **larger = new T *[FCapacity + GrowBy];
        std::copy(Items, Items + FCapacity, larger);
        delete[] Items;
        Items = larger;
        FCapacity += GrowBy;
    }

    // In position order; null positions are skipped and a pointer that
    // stands at several positions is deleted once.
    void DeleteElements()
    {
        std::unordered_set<T *> deleted;
        deleted.reserve(size_t(FCount));
        for (int i = 0; i < FCount; ++i) {
            T *element = Items[i];
            if (element && deleted.insert(element).second) delete element;
        }
    }

    // Puts the order back when a sort fails half-way (a throwing compare,
    // a circular relation).
    class RestoreOnError
    {
    public:
        explicit RestoreOnError(TDyn_mas &owner)
            : m_owner(owner)
            , m_saved(owner.Items, owner.Items + owner.FCount)
        {
        }
        ~RestoreOnError()
        {
            if (!m_done) std::copy(m_saved.begin(), m_saved.end(), m_owner.Items);
        }
        void Done() { m_done = true; }

    private:
        TDyn_mas &m_owner;
        std::vector<T *> m_saved;
        bool m_done = false;
    };
};

// ---------------------------------------------------------------------------

template <class T, class K> class TIdDyn_mas : public TDyn_mas<T>
{
public:
    explicit TIdDyn_mas(bool ownsElements)
        : TDyn_mas<T>(ownsElements)
    {
    }

    using TDyn_mas<T>::IndexOf;

    // The first element with this key (the one nearer the front when several
    // share it); null when none. Null positions never match.
    virtual T *FindObject(const K &key)
    {
        const int i = ScanKey(key);
        return i < 0 ? nullptr : this->Items[i];
    }

    virtual int IndexOf(const K &key) { return ScanKey(key); }

protected:
    int ScanKey(const K &key) const
    {
        for (int i = 0; i < this->FCount; ++i) {
            const T *element = this->Items[i];
            if (element && KeyOf<T>::Get(*element) == key) return i;
        }
        return -1;
    }
};

// ---------------------------------------------------------------------------

template <class T, class K> struct TSpeedMasHolder {
    TSpeedMasHolder(T *object, bool owns)
        : Object(object)
        , Owns(owns)
    {
    }
    ~TSpeedMasHolder()
    {
        if (Owns) delete Object;
    }
    TSpeedMasHolder(const TSpeedMasHolder &) = delete;
    TSpeedMasHolder &operator=(const TSpeedMasHolder &) = delete;

    // A holder of no element has the empty key.
    K GetKey() const { return Object ? K(KeyOf<T>::Get(*Object)) : K(); }

    T *Object;
    int Hits = 1;
    bool Owns;
};

// ---------------------------------------------------------------------------

inline constexpr int DefaultCacheLimit = 100;

template <class T, class K> class TSpeedDynMas : public TIdDyn_mas<TSpeedMasHolder<T, K>, K>
{
public:
    using Holder = TSpeedMasHolder<T, K>;
    using Base = TIdDyn_mas<Holder, K>;
    using ElementCompare = std::function<bool(T *, T *)>;

    explicit TSpeedDynMas(int limit = DefaultCacheLimit)
        : Base(true)
        , FLimit(limit)
    {
        if (limit < 1) throw EDynMasError(QString::fromLatin1(dynmas_text::BadLimit));
    }

    int Limit() const { return FLimit; }
    bool HolderOwns() const { return FHolderOwns; }
    void SetHolderOwns(bool owns) { FHolderOwns = owns; }
    bool FindAllowed() const { return FFindAllowed; }

    // Holder-level operations of the keyed array stay available.
    using Base::BubleSort;
    using Base::DependantSort;
    using Base::IndexOf;

    int MoveUp(int) override { throw EDynMasError(QString::fromLatin1(dynmas_text::MoveUpDirect)); }
    int MoveDown(int) override { throw EDynMasError(QString::fromLatin1(dynmas_text::MoveDownDirect)); }

    // Only through Find, which counts the hit and moves the holder forward.
    Holder *FindObject(const K &key) override
    {
        if (!FFindAllowed) throw EDynMasError(QString::fromLatin1(dynmas_text::FindObjectDirect));
        const int i = this->ScanKey(key);
        if (i < 0) return nullptr;
        return this->Items[Promote(i)];
    }

    // Counts a hit; the holder's position after it moved, -1 when absent.
    int IndexOf(const K &key) override
    {
        const int i = Base::IndexOf(key);
        return i < 0 ? -1 : Promote(i);
    }

    // Appends (position -1) or inserts a new holder of the element; a full
    // cache first drops and deletes its last holder. When the insert itself
    // fails, the element stays the caller's.
    virtual int Add(T *element, int position)
    {
        Holder *holder = new Holder(element, FHolderOwns);
        if (this->FCount >= FLimit) {
            Holder *last = this->Items[this->FCount - 1];
            this->Remove(this->FCount - 1);
            delete last;
        }
        try {
            return this->Insert(holder, position);
        } catch (...) {
            holder->Owns = false;
            delete holder;
            throw;
        }
    }

    // Position of the holder of this element (identity) after its hit was
    // counted; -1 when absent.
    virtual int IndexOf(T *element)
    {
        for (int i = 0; i < this->FCount; ++i) {
            const Holder *h = this->Items[i];
            if (h && h->Object == element) return Promote(i);
        }
        return -1;
    }

    virtual void BubleSort(const ElementCompare &)
    {
        throw EDynMasError(QString::fromLatin1(dynmas_text::BubleSortDirect));
    }
    virtual void DependantSort(const ElementCompare &)
    {
        throw EDynMasError(QString::fromLatin1(dynmas_text::DependantSortDirect));
    }

    // The public lookup: the cached element with this key, null when none.
    T *Find(const K &key)
    {
        FFindAllowed = true;
        Holder *found;
        try {
            found = FindObject(key);
        } catch (...) {
            FFindAllowed = false;
            throw;
        }
        FFindAllowed = false;
        return found ? found->Object : nullptr;
    }

    // Counts a hit on the holder at index and moves it forward past every
    // neighbour with clearly fewer hits: d = (promoted - neighbour) * 100 /
    // (hits of the holder now standing at the start position), truncated
    // toward zero; the move goes on while d >= 5. Before the first move the
    // holder at the start position is the promoted one; afterwards it is the
    // first one passed. Returns the promoted holder's new position.
    int Promote(int index)
    {
        this->CheckIndex(index);
        Holder *promoted = this->Items[index];
        if (!promoted) return index;
        ++promoted->Hits;
        const int start = index;
        int i = index;
        while (i > 0) {
            const Holder *atStart = this->Items[start];
            const Holder *neighbour = this->Items[i - 1];
            if (!atStart || atStart->Hits == 0 || !neighbour) break;
            // 64-bit so that hit counts beyond 21 million do not overflow.
            const qint64 d = (qint64(promoted->Hits) - neighbour->Hits) * 100 / atStart->Hits;
            if (d < 5) break;
            std::swap(this->Items[i - 1], this->Items[i]);
            --i;
        }
        return i;
    }

private:
    bool FHolderOwns = true;
    int FLimit;
    bool FFindAllowed = false;
};
