#ifndef ORVEX_PIECEPLACEMENTFEATURE_H
#define ORVEX_PIECEPLACEMENTFEATURE_H

#include <vector>

#include "evaluation/EvaluationFeature.h"

namespace Orvex {

class Piece;
class Square;

// One feature per kind of piece and square: White's pieces minus Black's on it, Black's
// squares mirrored rank-wise, so a White knight on c3 and a Black knight on c6 cancel.
// Features in blocks of 64 squares: king, queen, rook, bishop, knight, pawn. Weights in
// the file "piecePlacement".
class PiecePlacementFeature : public EvaluationFeature {
public:
    PiecePlacementFeature();

    // Straight from the weights in one pass over the board; the values stay untouched.
    float evaluate(Game& game) override;
    void extract(Game& game) override;
    // Also forgets the terms worked out from the old weights.
    bool commit() override;

    // The feature of that piece standing on that square.
    static unsigned featureIndex(const Piece* piece, const Square& square);

private:
    // The term of every letter set on every square for the material mPhase: its feature's
    // weights times the phase weights, negated for Black. Worked out the first time a
    // phase is evaluated, so that an evaluation adds one number per piece.
    const float* phaseTerms();

    // By phase; empty for a phase not evaluated since the weights were read or learned.
    std::vector<std::vector<float>> mTerms;
};

}  // namespace Orvex

#endif
