/*
 * Makes and takes back a quiet pawn promotion: the move keeps its promotion piece for life and
 * hands the board only clones. Equality and notation matching also compare promotion letters, and
 * instances come from the class's own free list.
 */
#include "board/PromotingMove.h"

#include <ostream>

#include "board/Board.h"
#include "board/Piece.h"
#include "game/GameObserver.h"
#include "game/SanNotation.h"

namespace Orvex {

PromotingMove::~PromotingMove() { delete mPromotion; }

void PromotingMove::makeOn(Board& board) {
    // A clone, so the owned piece survives for every later make and for the destructor.
    board.put(mPromotion->clone(), destination());
    const Piece* pawn = board.at(origin());
    board.remove(origin());
    delete pawn;
}

void PromotingMove::takeBackOn(Board& board) {
    // The pawn deleted on make was not kept, so a new one of the promotion piece's colour stands
    // in.
    board.put(newPawn(mPromotion->color()), origin());
    const Piece* promoted = board.at(destination());
    board.remove(destination());
    delete promoted;
}

void PromotingMove::makeOn(GameObserver& observer) { observer.doPromotingMove(*this); }

void PromotingMove::takeBackOn(GameObserver& observer) { observer.takeBackPromotingMove(*this); }

void PromotingMove::print(std::ostream& out) const {
    out << origin() << '-' << destination() << '=' << mPromotion->symbol();
}

// A quiet promotion is written with its piece, so only the same promotion matches.
bool PromotingMove::matches(const SanNotation& notation) const {
    // The notation's move must promote to the same letter, so a knight promotion does not match a
    // queen promotion's notation.
    return Move::matches(notation) && notation.move()->promotesLike(*this);
}

void PromotingMove::annotate(SanNotation& notation) const { notation.setPromotion(mPromotion->symbol()); }

// Not symmetric: only another promotion to the same piece equals a promotion.
bool PromotingMove::equals(const Move& other) const { return other.equalsPromotion(*this); }

bool PromotingMove::equalsPromotion(const PromotingMove& other) const {
    return Move::equals(other) && mPromotion->symbol() == other.mPromotion->symbol();
}

bool PromotingMove::promotesLike(const PromotingMove& other) const {
    return mPromotion->symbol() == other.mPromotion->symbol();
}

MovePool PromotingMove::sFreeList;

void* PromotingMove::operator new(std::size_t s) { return sFreeList.take(s, sizeof(PromotingMove)); }

void PromotingMove::operator delete(void* block, std::size_t s) { sFreeList.give(block, s, sizeof(PromotingMove)); }

}  // namespace Orvex
