/*
 * A capture keeps its victim while it is made on a board, so takeBackOn can restore it, and it
 * owns that victim until it is taken back. Instances come from a shared free list whose counters
 * printStatistics reports.
 */
#include "board/CapturingMove.h"

#include <iostream>

#include "board/Board.h"
#include "game/Game.h"
#include "game/GameObserver.h"

namespace Orvex {

MovePool CapturingMove::sFreeList;
int CapturingMove::sCreated = 0;
int CapturingMove::sReused = 0;
int CapturingMove::sDeleted = 0;

// Made directly on a board onto an empty square, the move holds the board's null piece.
CapturingMove::~CapturingMove() {
    // The null piece belongs to the board, so only a real victim is deleted.
    if (mCapture && !mCapture->isNull()) delete mCapture;
}

void CapturingMove::makeOn(Board& board) {
    // The destination is emptied before put, which needs an empty square; remove hands the victim
    // over to this move.
    mCapture = board.at(destination());
    board.remove(destination());
    // The mover is put on the destination before it is removed from the origin, so its pointer is
    // still read from the board.
    board.put(board.at(origin()), destination());
    board.remove(origin());
}

void CapturingMove::takeBackOn(Board& board) {
    ORVEX_ASSERT(capture() && ! capture()->isNull());
    board.put(board.at(destination()), origin());
    board.remove(destination());
    board.put(mCapture, destination());
    // Cleared so the destructor does not delete a piece the board owns again.
    mCapture = nullptr;
}

void CapturingMove::makeOn(GameObserver& observer) { observer.doCapturingMove(*this); }

void CapturingMove::takeBackOn(GameObserver& observer) { observer.takeBackCapturingMove(*this); }

void CapturingMove::print(std::ostream& out) const { out << origin() << 'x' << destination(); }

bool CapturingMove::isLegal(Game& game) {
    const Piece* victim = game.board().at(destination());
    return Move::isLegal(game) && !victim->isNull() && victim->color() != game.sideToMove();
}

void* CapturingMove::operator new(std::size_t s) {
    // Only objects of exactly this size share the pool, so a larger derived class cannot take a
    // block from it.
    ORVEX_ASSERT(s == sizeof(CapturingMove));
    return sFreeList.take(s, sCreated, sReused);
}

void CapturingMove::operator delete(void* block, std::size_t s) {
    ORVEX_ASSERT(s == sizeof(CapturingMove));
    ++sDeleted;
    // The block goes back to the free list for reuse rather than to the heap.
    sFreeList.give(block);
}

void CapturingMove::printStatistics() {
    std::cout << "CapturingMove: \n"
              << sCreated << " created new\n"
              << sDeleted << " deleted\n"
              << sReused << " reused\n"
              << "pool size: " << sFreeList.length() << "\n";
}

}  // namespace Orvex
