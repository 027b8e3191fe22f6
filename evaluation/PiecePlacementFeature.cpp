#include "evaluation/PiecePlacementFeature.h"

#include <cstring>

#include "board/Piece.h"
#include "board/Square.h"
#include "game/Game.h"
#include "include/Assert.h"

namespace Orvex {

PiecePlacementFeature::PiecePlacementFeature() : EvaluationFeature(384, "piecePlacement") {}

unsigned PiecePlacementFeature::featureIndex(const Piece* piece, const Square& square) {
    // Blocks of 64 features in this order of kinds.
    static const char kinds[] = "KQRBNP";
    const char* kind = std::strchr(kinds, piece->symbol());
    ORVEX_ASSERT(kind != 0 && *kind != 0);
    const int rank = piece->color()->isBlack() ? 7 - square.rank() : square.rank();
    return static_cast<unsigned>(64 * (kind - kinds) + square.file() * 8 + rank);
}

float PiecePlacementFeature::evaluate(Game& game) {
    setPhase(game);
    const float m = static_cast<float>(mPhase);
    const float endgame = endgameWeight(m), middlegame = middlegameWeight(m), opening = openingWeight(m);
    const Board& board = game.board();
    float sum = 0.0f;
    for (const Square& square : Square::allSquares()) {
        const Piece* piece = board.at(square);
        if (piece->isNull()) continue;
        const unsigned j = featureIndex(piece, square);
        const float term = mWeights[3 * j] * endgame + mWeights[3 * j + 1] * middlegame + mWeights[3 * j + 2] * opening;
        sum += piece->color()->isBlack() ? -term : term;
    }
    return sum;
}

void PiecePlacementFeature::extract(Game& game) {
    clearValues();
    const float m = static_cast<float>(mPhase);
    const float phases[3] = {endgameWeight(m), middlegameWeight(m), openingWeight(m)};
    const Board& board = game.board();
    for (const Square& square : Square::allSquares()) {
        const Piece* piece = board.at(square);
        if (piece->isNull()) continue;
        const unsigned j = featureIndex(piece, square);
        const float sign = piece->color()->isBlack() ? -1.0f : 1.0f;
        for (int k = 0; k < 3; ++k) mValues[3 * j + k] += sign * phases[k];
    }
}

}  // namespace Orvex
