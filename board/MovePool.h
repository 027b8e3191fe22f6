#ifndef ORVEX_MOVEPOOL_H
#define ORVEX_MOVEPOOL_H

#include <cstddef>
#include <cstdlib>
#include <new>

namespace Orvex {

// Raw blocks of one class's size, linked through their first word. Blocks are never given
// back to the system, so the search reuses them without calling into the heap.
class MovePool {
public:
    // A block from the free list, or a new one; counts which of the two it was.
    void* take(std::size_t size, int& created, int& reused) {
        if (mFree) {
            void* block = mFree;
            mFree = *static_cast<void**>(block);
            ++reused;
            return block;
        }
        void* block = std::malloc(size < sizeof(void*) ? sizeof(void*) : size);
        if (!block) throw std::bad_alloc();
        ++created;
        return block;
    }
    // For a class that keeps no counts and whose subclasses may carry data of their own:
    // blocks of the class's size come from the list, others from the heap and back to it.
    void* take(std::size_t size, std::size_t classSize) {
        int created = 0, reused = 0;
        if (size == classSize) return take(size, created, reused);
        void* block = std::malloc(size);
        if (!block) throw std::bad_alloc();
        return block;
    }
    void give(void* block, std::size_t size, std::size_t classSize) {
        if (size == classSize)
            give(block);
        else
            std::free(block);
    }
    void give(void* block) {
        *static_cast<void**>(block) = mFree;
        mFree = block;
    }
    int length() const {
        int count = 0;
        for (void* block = mFree; block; block = *static_cast<void**>(block)) ++count;
        return count;
    }

private:
    void* mFree = nullptr;
};

}  // namespace Orvex

#endif
