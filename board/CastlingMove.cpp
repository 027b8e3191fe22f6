#include "board/CastlingMove.h"

#include <cstdlib>
#include <iostream>

#include "board/Board.h"
#include "board/Piece.h"
#include "game/Game.h"
#include "game/GameObserver.h"
#include "game/SanNotation.h"

namespace Orvex {

void CastlingMove::makeOn(Board& board) {
    if (!board.at(mRookFrom)->isRook()) {
        std::cerr << "error making castling" << std::endl;
        board.print(std::cerr);
        std::exit(1);
    }
    board.put(board.at(origin()), destination());
    board.remove(origin());
    board.put(board.at(mRookFrom), mRookTo);
    board.remove(mRookFrom);
}

void CastlingMove::takeBackOn(Board& board) {
    if (!board.at(mRookTo)->isRook()) {
        std::cerr << "error taking back castling" << std::endl << origin() << destination();
        board.print(std::cerr);
        std::exit(1);
    }
    board.put(board.at(destination()), origin());
    board.remove(destination());
    board.put(board.at(mRookTo), mRookFrom);
    board.remove(mRookTo);
}

void CastlingMove::makeOn(GameObserver& observer) { observer.doCastlingMove(*this); }

void CastlingMove::takeBackOn(GameObserver& observer) { observer.takeBackCastlingMove(*this); }

void CastlingMove::print(std::ostream& out) const {
    out << "O-O";
    if (destination().file() == 2) out << "-O";
}

// The pieces alone do not show whether castling is allowed: a castling kept from a position
// of the same placement (hash codes leave the rights out) may meet one whose king has moved
// since. The game's castling rules decide.
bool CastlingMove::isLegal(Game& game) { return game.allowsCastling(*this); }

void CastlingMove::annotate(SanNotation& notation) const { notation.setCastling(destination().file() == 2); }

MovePool CastlingMove::sFreeList;

void* CastlingMove::operator new(std::size_t s) { return sFreeList.take(s, sizeof(CastlingMove)); }

void CastlingMove::operator delete(void* block, std::size_t s) { sFreeList.give(block, s, sizeof(CastlingMove)); }

}  // namespace Orvex
