/*
 * Sends a double step to the observer's doDoubleStep and serves DoubleStep objects from their own
 * free list, counting new and reused blocks for printStatistics.
 */
#include "board/DoubleStep.h"

#include <iostream>

#include "game/GameObserver.h"

namespace Orvex {

MovePool DoubleStep::sFreeList;
int DoubleStep::sCreated = 0;
int DoubleStep::sReused = 0;

void DoubleStep::makeOn(GameObserver& observer) { observer.doDoubleStep(*this); }

void* DoubleStep::operator new(std::size_t s) {
    // Blocks return to the list without a size check, so only blocks of exactly this size may pass
    // through.
    ORVEX_ASSERT(s == sizeof(DoubleStep));
    return sFreeList.take(s, sCreated, sReused);
}

void DoubleStep::operator delete(void* block, std::size_t s) {
    ORVEX_ASSERT(s == sizeof(DoubleStep));
    sFreeList.give(block);
}

void DoubleStep::printStatistics() {
    std::cout << "DoubleStep: " << sCreated << " created new, " << sReused << " reused, "
              << "pool size: " << sFreeList.length() << "\n";
}

}  // namespace Orvex
