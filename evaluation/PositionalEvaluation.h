#ifndef ORVEX_POSITIONALEVALUATION_H
#define ORVEX_POSITIONALEVALUATION_H

#include <vector>

#include "evaluation/Evaluation.h"

namespace Orvex {

class EvaluationFeature;
namespace Representation {
class Color;
}

// The evaluation the engine plays with: material in thousandths of a pawn plus the
// piece-placement and pawn-structure terms, whose weights are read from their files when
// the evaluation is built and can be learned from the positions of a game.
class PositionalEvaluation : public Evaluation {
public:
    PositionalEvaluation();
    ~PositionalEvaluation() override;

    // Material plus the positional terms for the side to move, kept within the ordinary
    // scores: a huge material lead must not read as a mate.
    Score boundedScore(Score alpha, Score beta) const override;
    Score pieceValue(const Piece* piece) const override;

    short pawnValue() const { return mPawnValue; }
    void setPawnValue(short value) { mPawnValue = value; }

    void learn(float rate);
    void commit();
    void printWeights() const;
    // Centre weight times centrality of each piece, the side's minus the opponent's, with
    // 30 off for each of the side's rooks and 30 on for each opposing rook.
    float centralisation(const Representation::Color* side) const;

private:
    short mPawnValue;
    EvaluationFeature* mPawnStructure;
    EvaluationFeature* mPiecePlacement;
};

}  // namespace Orvex

#endif
