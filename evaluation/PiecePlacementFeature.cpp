#include "evaluation/PiecePlacementFeature.h"

#include "board/Board.h"
#include "board/Piece.h"
#include "board/Square.h"
#include "game/Game.h"
#include "include/Assert.h"

namespace Orvex {

namespace {

// Per letter set of the board (K, Q, R, B, N, P, then the Black ones): the first feature of
// the kind's block of 64, and what turns a square index into its rank-mirrored one (index
// ^ 7 is the same file with rank 7 - rank) for a Black piece.
constexpr unsigned kKindOffset[12] = {0, 64, 128, 192, 256, 320, 0, 64, 128, 192, 256, 320};
constexpr int kMirror[12] = {0, 0, 0, 0, 0, 0, 7, 7, 7, 7, 7, 7};

// The Black letter sets are those of a colour that answers isBlack.
bool isBlackSet(int set) { return set >= Board::BlackKings; }

unsigned featureOf(int set, int squareIndex) {
    return kKindOffset[set] + static_cast<unsigned>(squareIndex ^ kMirror[set]);
}

}  // namespace

PiecePlacementFeature::PiecePlacementFeature() : EvaluationFeature(384, "piecePlacement") {}

unsigned PiecePlacementFeature::featureIndex(const Piece* piece, const Square& square) {
    const int set = Board::letterSetOf(piece);
    ORVEX_ASSERT(set >= 0);
    return featureOf(set, square.index());
}

const float* PiecePlacementFeature::phaseTerms() {
    if (static_cast<std::size_t>(mPhase) >= mTerms.size()) mTerms.resize(mPhase + 1);
    std::vector<float>& terms = mTerms[mPhase];
    if (terms.empty()) {
        float phases[3];
        phaseWeights(phases);
        terms.resize(12 * 64);
        for (int set = 0; set < 12; ++set) {
            for (int n = 0; n < 64; ++n) {
                const float* weights = &mWeights[3 * featureOf(set, n)];
                const float term = weights[0] * phases[0] + weights[1] * phases[1] + weights[2] * phases[2];
                terms[64 * set + n] = isBlackSet(set) ? -term : term;
            }
        }
    }
    return terms.data();
}

// The occupied squares in index order, as the sum's order of additions is part of its value.
float PiecePlacementFeature::evaluate(Game& game) {
    setPhase(game);
    const float* terms = phaseTerms();
    const Board& board = game.board();
    float sum = 0.0f;
    for (Bitboard occupied = board.occupied(); occupied; occupied.removeFirst()) {
        const int n = occupied.lowestBitIndex();
        sum += terms[64 * board.letterSetAt(Square::fromIndex(n)) + n];
    }
    return sum;
}

void PiecePlacementFeature::extract(Game& game) {
    clearValues();
    float phases[3];
    phaseWeights(phases);
    const Board& board = game.board();
    for (Bitboard occupied = board.occupied(); occupied; occupied.removeFirst()) {
        const int n = occupied.lowestBitIndex();
        const int set = board.letterSetAt(Square::fromIndex(n));
        const unsigned j = featureOf(set, n);
        const float sign = isBlackSet(set) ? -1.0f : 1.0f;
        for (int k = 0; k < 3; ++k) mValues[3 * j + k] += sign * phases[k];
    }
}

bool PiecePlacementFeature::commit() {
    const bool saved = EvaluationFeature::commit();
    mTerms.clear();
    return saved;
}

}  // namespace Orvex
