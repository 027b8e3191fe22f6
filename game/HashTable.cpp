/*
 * Keeps the code of the observed game's position on a stack. Each move pushes a copy of the top
 * and changes it by exclusive or with the codes of the pieces and squares it touches, and each
 * take-back pops it. The board is read before it changes, so the moving, captured and castling
 * pieces still stand where the move found them. Null moves only flip the side code on the top
 * entry.
 */
#include "game/HashTable.h"

#include <iostream>

#include "../include/Assert.h"
#include "board/CapturingMove.h"
#include "board/CastlingMove.h"
#include "board/DoubleStep.h"
#include "board/EnPassantMove.h"
#include "board/PromotingCapture.h"
#include "board/PromotingMove.h"
#include "board/SimpleMove.h"
#include "game/Game.h"

namespace Orvex {

// Codes are drawn in a fixed order, so the same random sequence gives the same codes.
HashTable::HashTable(int bits) : mCurrentCode(bits), mSideCode(bits) {
    for (auto& codes : mSquareCodes) {
        // The filler code draws its own three rand() numbers before the 64 real codes, so it
        // belongs to the fixed sequence too.
        codes.assign(64, HashCode(10));
        for (int n = 0; n < 64; ++n) codes[n] = HashCode(bits);
    }
    codeStack.push_back(mCurrentCode);
}

void HashTable::printBoard() const { observedGame->board().print(std::cerr); }

int HashTable::wrongPiece() {
    std::cerr << "hashCode: wrong piece" << std::endl;
    return codeVectors['P'];
}

void HashTable::basicDoMove(Move& move) {
    // A copy of the previous code is pushed, so a take-back only pops it.
    codeStack.push_back(codeStack.back());
    ORVEX_ASSERT(codeStack.size() < 10000);
    HashCode& code = codeStack.back();
    const Piece* mover = observedGame->board().at(move.origin());
    code ^= hashCode(mover, move.origin());
    code ^= hashCode(mover, move.destination());
    code ^= mSideCode;
    // The en passant square of the previous move: its sentry is told after this table.
    const Square enPassant = observedGame->enPassantSquare();
    if (enPassant.isValid()) code ^= mSquareCodes[EnPassantCodes][enPassant.index()];
}

void HashTable::doSimpleMove(SimpleMove& move) {
    basicDoMove(move);
    update();
}

void HashTable::doCapturingMove(CapturingMove& move) {
    basicDoMove(move);
    // The destination still holds the captured piece, whose code is removed.
    codeStack.back() ^= hashCode(observedGame->board().at(move.destination()), move.destination());
    update();
}

void HashTable::doPromotingMove(PromotingMove& move) {
    basicDoMove(move);
    codeStack.back() ^= hashCode(move.promotionPiece(), move.destination());
    update();
}

void HashTable::doPromotingCapture(PromotingCapture& move) {
    basicDoMove(move);
    codeStack.back() ^= hashCode(move.promotionPiece(), move.destination());
    codeStack.back() ^= hashCode(observedGame->board().at(move.destination()), move.destination());
    update();
}

void HashTable::doCastlingMove(CastlingMove& move) {
    basicDoMove(move);
    const Piece* rook = observedGame->board().at(move.rookFrom());
    codeStack.back() ^= hashCode(rook, move.rookFrom());
    codeStack.back() ^= hashCode(rook, move.rookTo());
    update();
}

void HashTable::doDoubleStep(DoubleStep& move) {
    basicDoMove(move);
    codeStack.back() ^= mSquareCodes[EnPassantCodes][move.enPassantSquare().index()];
    update();
}

void HashTable::doEnPassantMove(EnPassantMove& move) {
    basicDoMove(move);
    // The captured pawn stands on the capture square, not on the destination.
    const Piece* pawn = observedGame->board().at(move.captureSquare());
    ORVEX_ASSERT(pawn->isPawn());
    codeStack.back() ^= hashCode(pawn, move.captureSquare());
    update();
}

void HashTable::basicTakeBack(Move&) {
    // downdate runs while the code is still on the stack; every kind of take-back arrives here
    // through the default handlers.
    downdate();
    codeStack.pop_back();
}

}  // namespace Orvex
