/*
 * Moves a piece pointer between two squares with no allocation, and hands out SimpleMove blocks
 * from a pool whose counters printStatistics reports.
 */
#include "board/SimpleMove.h"

#include <iostream>

#include "board/Board.h"
#include "game/Game.h"
#include "game/GameObserver.h"

namespace Orvex {

MovePool SimpleMove::sFreeList;
int SimpleMove::sCreated = 0;
int SimpleMove::sReused = 0;

void SimpleMove::makeOn(Board& b) {
    ORVEX_ASSERT(b.at(destination())->isNull());
    // The same piece pointer goes to the destination before the origin is cleared; nothing is
    // created or deleted.
    b.put(b.at(origin()), destination());
    b.remove(origin());
}

void SimpleMove::takeBackOn(Board& board) {
    board.put(board.at(destination()), origin());
    board.remove(destination());
}

void SimpleMove::makeOn(GameObserver& observer) { observer.doSimpleMove(*this); }

void SimpleMove::takeBackOn(GameObserver& observer) { observer.takeBackSimpleMove(*this); }

bool SimpleMove::isLegal(Game& game) {
    return Move::isLegal(game) && game.board().at(destination())->isNull();
}

void* SimpleMove::operator new(std::size_t s) {
    // Only blocks of exactly this class's size are pooled; a larger subclass fails the assertion.
    ORVEX_ASSERT(s == sizeof(SimpleMove));
    return sFreeList.take(s, sCreated, sReused);
}

void SimpleMove::operator delete(void* block, std::size_t s) {
    ORVEX_ASSERT(s == sizeof(SimpleMove));
    sFreeList.give(block);
}

void SimpleMove::printStatistics() {
    std::cout << "SimpleMove: " << sCreated << " created new, " << sReused << " reused, "
              << "pool size: " << sFreeList.length() << "\n";
}

}  // namespace Orvex
