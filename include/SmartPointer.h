#ifndef ORVEX_SMARTPOINTER_H
#define ORVEX_SMARTPOINTER_H

#include <utility>

#include "Assert.h"

namespace Orvex {

// The counts of all handles come from one free list: handles are made and released at
// every search node, and a count is too small to be worth a call into the heap.
class HandleCounts {
public:
    static int* take() {
        if (!sFree) return &(new Block)->count;
        Block* block = sFree;
        sFree = block->next;
        return &block->count;
    }
    static void give(int* count) {
        Block* block = reinterpret_cast<Block*>(count);
        block->next = sFree;
        sFree = block;
    }

private:
    union Block {
        int count;
        Block* next;
    };
    static inline Block* sFree = nullptr;
};

// A counted handle: every copy shares the object and its count; the last handle released
// deletes the object.
template <class T>
class SmartPointer {
public:
    SmartPointer(T* object = nullptr) : pointee(object), counter(HandleCounts::take()) { *counter = 1; }
    SmartPointer(const SmartPointer& other) : pointee(other.pointee), counter(other.counter) {
        if (counter) ++*counter;
    }
    // Takes over the other handle's share; the other is left without object and count.
    SmartPointer(SmartPointer&& other) noexcept
        : pointee(std::exchange(other.pointee, nullptr)), counter(std::exchange(other.counter, nullptr)) {}
    ~SmartPointer() { release(); }

    SmartPointer& operator=(const SmartPointer& other) {
        if (&other == this) return *this;
        // Counted before this handle lets go, so a shared object never reaches 0 here.
        ORVEX_ASSERT(other.counter);
        ++*other.counter;
        release();
        pointee = other.pointee;
        counter = other.counter;
        return *this;
    }

    T* operator->() const { return pointee; }
    T& operator*() const { return *pointee; }
    T* get() const { return pointee; }
    explicit operator bool() const { return pointee != nullptr; }
    // Handles sharing this object, 0 for a handle without a count.
    int useCount() const { return counter ? *counter : 0; }

private:
    void release() {
        if (!counter) return;
        if (--*counter == 0) {
            delete pointee;
            HandleCounts::give(counter);
            pointee = nullptr;
            counter = nullptr;
        }
    }

    T* pointee;
    int* counter;
};

}  // namespace Orvex

#endif
