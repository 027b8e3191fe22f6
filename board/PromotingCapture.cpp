/*
 * Makes and takes back a pawn capture that promotes, passing pieces between move and board: on
 * make the victim goes into mCapture and a clone of the owned promotion piece onto the board; on
 * take-back the victim returns beside a new pawn. Observers get the promoting-capture handlers.
 */
#include "board/PromotingCapture.h"

#include <ostream>

#include "board/Board.h"
#include "board/Piece.h"
#include "game/Game.h"
#include "game/GameObserver.h"
#include "game/SanNotation.h"

namespace Orvex {

PromotingCapture::~PromotingCapture() {
    delete mPromotion;
    // Made directly on a board onto an empty square, the move holds the board's null piece.
    if (mCapture && !mCapture->isNull()) delete mCapture;
}

void PromotingCapture::makeOn(Board& board) {
    // The victim is read before its square is cleared; from here until take-back the move holds
    // it.
    mCapture = board.at(destination());
    board.remove(destination());
    board.put(mPromotion->clone(), destination());
    const Piece* pawn = board.at(origin());
    board.remove(origin());
    delete pawn;
}

void PromotingCapture::takeBackOn(Board& board) {
    board.put(newPawn(mPromotion->color()), origin());
    const Piece* promoted = board.at(destination());
    board.remove(destination());
    delete promoted;
    board.put(mCapture, destination());
    // The victim belongs to the board again; clearing the field keeps the destructor from deleting
    // it.
    mCapture = nullptr;
}

void PromotingCapture::makeOn(GameObserver& observer) { observer.doPromotingCapture(*this); }

void PromotingCapture::takeBackOn(GameObserver& observer) { observer.takeBackPromotingCapture(*this); }

void PromotingCapture::print(std::ostream& out) const {
    out << origin() << 'x' << destination() << '=' << (mPromotion ? mPromotion->symbol() : '?');
}

bool PromotingCapture::isLegal(Game& game) {
    // The destination must hold a piece, the opposite of SimpleMove's test.
    return Move::isLegal(game) && !game.board().at(destination())->isNull();
}

// Matches like any move: the four promotions of one capture share a notation.
void PromotingCapture::annotate(SanNotation& notation) const { notation.setPromotion(mPromotion->symbol()); }

MovePool PromotingCapture::sFreeList;

void* PromotingCapture::operator new(std::size_t s) { return sFreeList.take(s, sizeof(PromotingCapture)); }

void PromotingCapture::operator delete(void* block, std::size_t s) { sFreeList.give(block, s, sizeof(PromotingCapture)); }

}  // namespace Orvex
