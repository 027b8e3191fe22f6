#include "evaluation/Evaluation.h"

#include <cmath>
#include <iostream>

#include "board/CapturingMove.h"
#include "board/EnPassantMove.h"
#include "board/PromotingCapture.h"
#include "board/Piece.h"
#include "board/PromotingMove.h"
#include "game/Game.h"
#include "include/Assert.h"

namespace Orvex {

Evaluation::Evaluation() : mFactor(1), mLetterValues() {}

Evaluation::~Evaluation() = default;

void Evaluation::attach(Game& game) {
    GameObserver::attach(game);
    valueLetterPieces();
    mScoreStack.clear();
    mScoreStack.push_back(countMaterial());
}

void Evaluation::basicDoMove(Move&) { mScoreStack.push_back(scoreDownOnePly(mScoreStack.back())); }

// Observers hear of a move before the board changes: the victim still stands on its square.
void Evaluation::doCapturingMove(CapturingMove& move) {
    basicDoMove(move);
    mScoreStack.back() -= pieceValue(observedGame->board().at(move.destination()));
}

void Evaluation::doPromotingMove(PromotingMove& move) {
    basicDoMove(move);
    mScoreStack.back() += pieceValue(observedGame->board().at(move.origin()));
    mScoreStack.back() -= pieceValue(move.promotionPiece());
}

void Evaluation::doPromotingCapture(PromotingCapture& move) {
    basicDoMove(move);
    const Board& board = observedGame->board();
    mScoreStack.back() += pieceValue(board.at(move.origin()));
    mScoreStack.back() -= pieceValue(move.promotionPiece());
    mScoreStack.back() -= pieceValue(board.at(move.destination()));
}

void Evaluation::doEnPassantMove(EnPassantMove& move) {
    basicDoMove(move);
    mScoreStack.back() -= pieceValue(observedGame->board().at(move.captureSquare()));
}

void Evaluation::doNullMove() { mScoreStack.back() = scoreDownOnePly(mScoreStack.back()); }

void Evaluation::takeBackNullMove() { mScoreStack.back() = scoreUpOnePly(mScoreStack.back()); }

// A take-back of a move made before the attach (the driver attaches anew before every
// search) would pop the bottom entry: the board is already restored, so recount instead.
void Evaluation::basicTakeBack(Move&) {
    if (mScoreStack.size() > 1)
        mScoreStack.pop_back();
    else
        mScoreStack.back() = countMaterial();
}

Evaluation::Score Evaluation::boundedScore(Score, Score) const {
    ORVEX_ASSERT(mScoreStack.size());
    verify();
    return mScoreStack.back();
}

Evaluation::Score Evaluation::pieceValue(const Piece* p) const {
    ORVEX_ASSERT(p != 0);
    return p->value() * static_cast<float>(mFactor);
}

namespace {

// One piece of each FEN letter, in the order of the board's letter sets, to be valued; they
// live as long as the program.
const Piece* const* letterPieces() {
    static const Piece* const pieces[12] = {
        pieceFromFenLetter('K'), pieceFromFenLetter('Q'), pieceFromFenLetter('R'), pieceFromFenLetter('B'),
        pieceFromFenLetter('N'), pieceFromFenLetter('P'), pieceFromFenLetter('k'), pieceFromFenLetter('q'),
        pieceFromFenLetter('r'), pieceFromFenLetter('b'), pieceFromFenLetter('n'), pieceFromFenLetter('p')};
    return pieces;
}

}  // namespace

void Evaluation::valueLetterPieces() {
    const Piece* const* pieces = letterPieces();
    for (int n = 0; n < 12; ++n) mLetterValues[n] = pieceValue(pieces[n]);
}

// Kind by kind from the board's letter counts: the number of pieces times the value of one.
// The values are whole multiples of the unit, so the sum is exact in any order and equals a
// visit of the squares.
Evaluation::Score Evaluation::countMaterial() const {
    const Board& board = observedGame->board();
    const bool whiteToMove = observedGame->sideToMove() == Representation::white;
    Score material = 0.0f;
    for (int n = 0; n < 12; ++n) {
        const int count = board.letterCount(n);
        if (!count) continue;
        const Score value = mLetterValues[n] * static_cast<Score>(count);
        // The first six sets are White's.
        if ((n < Board::BlackKings) == whiteToMove)
            material += value;
        else
            material -= value;
    }
    return material;
}

void Evaluation::verify() const {
    Score material = countMaterial();
    if (std::fabs(material - mScoreStack.back()) > 500) {
        std::cerr << "score: " << material << std::endl << "stack: " << mScoreStack.back() << std::endl;
        observedGame->board().print(std::cerr);
        ORVEX_ASSERT(false);
    }
}

}  // namespace Orvex
