/*
 * Makes and takes back an en passant capture on a board, where the captured pawn stands beside the
 * destination and not on it, and forwards the move to the observer's en passant handlers.
 */
#include "board/EnPassantMove.h"

#include <cstdlib>
#include <ostream>

#include "board/Board.h"
#include "game/GameObserver.h"

namespace Orvex {

MovePool EnPassantMove::sFreeList;

void EnPassantMove::makeOn(Board& board) {
    // Read before the square is cleared, so takeBackOn can put the same piece back.
    mCapture = board.at(mCaptureSquare);
    board.put(board.at(origin()), destination());
    board.remove(origin());
    board.remove(mCaptureSquare);
}

void EnPassantMove::takeBackOn(Board& board) {
    // The mover returns first and the captured pawn is restored; clearing the destination last
    // leaves it empty, as it was before the capture.
    board.put(board.at(destination()), origin());
    board.put(mCapture, mCaptureSquare);
    board.remove(destination());
    mCapture = nullptr;
}

void EnPassantMove::makeOn(GameObserver& observer) { observer.doEnPassantMove(*this); }

void EnPassantMove::takeBackOn(GameObserver& observer) { observer.takeBackEnPassantMove(*this); }

void EnPassantMove::print(std::ostream& out) const { out << origin() << 'x' << destination() << " e.p."; }

// The destination is empty: only the mover is checked.
bool EnPassantMove::isLegal(Game& game) { return Move::isLegal(game); }

void* EnPassantMove::operator new(std::size_t s) {
    // Blocks of this class's size come from the pool; other sizes come from the heap.
    if (s == sizeof(EnPassantMove)) return sFreeList.take(s, sCreated, sReused);
    void* block = std::malloc(s);
    if (!block) throw std::bad_alloc();
    ++sCreated;
    return block;
}

void EnPassantMove::operator delete(void* block, std::size_t) {
    ++sDeleted;
    sFreeList.give(block);
}

}  // namespace Orvex
