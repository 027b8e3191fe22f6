#include "game/CheckSentry.h"

#include <iostream>

#include "board/CastlingMove.h"
#include "board/Direction.h"
#include "board/EnPassantMove.h"
#include "game/Game.h"

namespace Orvex {

using Representation::black;
using Representation::white;

// Detach while still a late observer, so the game looks in its late list.
CheckSentry::~CheckSentry() { GameObserver::detach(); }

void CheckSentry::attach(Game& game) {
    GameObserver::attach(game);
    // Step 1. Find the kings; a colour without one keeps its old square.
    for (const Square& square : Square::allSquares()) {
        const Piece* piece = game.board().at(square);
        if (!piece->isKing()) continue;
        (piece->color()->isWhite() ? whiteKing : blackKing) = square;
    }
    // Step 2. Restart the flags from the new position.
    mWhiteInCheck.clear();
    mBlackInCheck.clear();
    mWhiteInCheck.push_back(game.isAttacked(whiteKing, black));
    mBlackInCheck.push_back(game.isAttacked(blackKing, white));
}

void CheckSentry::detach() { GameObserver::detach(); }

bool CheckSentry::kingAttackedAfter(const Square& king, bool wasInCheck, const Representation::Color* attacker,
                                    const Move& move) const {
    const Game& game = *observedGame;
    // A king that moved or stood in check gets the full test.
    if (wasInCheck || king.index() == move.destination().index()) return game.isAttacked(king, attacker);
    // A line may have opened through the square the piece left.
    const Direction* opened = king.directionTo(move.origin());
    if (!opened->isNull() && game.isAttackedAlong(*opened, king, attacker)) return true;
    // Only the opponent's moved piece can give check directly: the attacker has just moved
    // when the other colour is to move.
    if (game.sideToMove() != attacker) {
        const Direction* toPiece = king.directionTo(move.destination());
        return !toPiece->isNull() && game.isAttackedAlong(*toPiece, king, attacker);
    }
    return false;
}

void CheckSentry::basicDoMove(Move& move) {
    // Step 1. Follow the kings; a move onto a king's square captured it.
    const int from = move.origin().index();
    const int to = move.destination().index();
    if (from == whiteKing.index())
        whiteKing = move.destination();
    else if (to == whiteKing.index())
        reportCapturedKing("white king captured!", move, whiteKing);
    if (from == blackKing.index())
        blackKing = move.destination();
    else if (to == blackKing.index())
        reportCapturedKing("black king captured!", move, blackKing);
    // Steps 2 and 3. The new flag of each king.
    const bool whiteFlag = kingAttackedAfter(whiteKing, mWhiteInCheck.back(), black, move);
    const bool blackFlag = kingAttackedAfter(blackKing, mBlackInCheck.back(), white, move);
    mWhiteInCheck.push_back(whiteFlag);
    mBlackInCheck.push_back(blackFlag);
}

void CheckSentry::addLineThrough(const Square& square) {
    const Game& game = *observedGame;
    const Direction* toWhite = whiteKing.directionTo(square);
    if (!toWhite->isNull() && !mWhiteInCheck.back())
        mWhiteInCheck.back() = game.isAttackedAlong(*toWhite, whiteKing, black);
    const Direction* toBlack = blackKing.directionTo(square);
    if (!toBlack->isNull() && !mBlackInCheck.back())
        mBlackInCheck.back() = game.isAttackedAlong(*toBlack, blackKing, white);
}

// The rook's new square can give check.
void CheckSentry::doCastlingMove(CastlingMove& move) {
    basicDoMove(move);
    addLineThrough(move.rookTo());
}

// The captured pawn's square can open a line.
void CheckSentry::doEnPassantMove(EnPassantMove& move) {
    basicDoMove(move);
    addLineThrough(move.captureSquare());
}

void CheckSentry::basicTakeBack(Move& move) {
    if (move.destination().index() == whiteKing.index()) whiteKing = move.origin();
    if (move.destination().index() == blackKing.index()) blackKing = move.origin();
    mWhiteInCheck.pop_back();
    mBlackInCheck.pop_back();
}

// Reports the captured king, puts the game back as it was before the move and throws.
void CheckSentry::reportCapturedKing(const char* text, Move& move, Square& capturedKing) {
    Game& game = *observedGame;
    std::cerr << text << std::endl;
    game.board().print(std::cerr);
    move.print(std::cerr);
    // The take-back pops an entry for this move; push one so the stacks stay balanced.
    mWhiteInCheck.push_back(mWhiteInCheck.back());
    mBlackInCheck.push_back(mBlackInCheck.back());
    move.takeBackOn(game);
    // The take-back sent the captured king to the move's origin; it stands on the destination.
    capturedKing = move.destination();
    game.board().print(std::cerr);
    throw this;
}

Square CheckSentry::findKing(const Representation::Color* color) const {
    if (color->isWhite()) {
        ORVEX_ASSERT(observedGame->board().at(whiteKing)->isKing());
        return whiteKing;
    }
    ORVEX_ASSERT(observedGame->board().at(blackKing)->isKing());
    return blackKing;
}

bool CheckSentry::verifyKings() const {
    const Board& board = observedGame->board();
    const Piece* w = board.at(whiteKing);
    const Piece* b = board.at(blackKing);
    if (w->isKing() && w->color() == white && b->isKing() && b->color() == black) return true;
    board.print(std::cerr);
    std::cerr << "white: " << whiteKing << std::endl;
    std::cerr << "black: " << blackKing << std::endl;
    return false;
}

}  // namespace Orvex
