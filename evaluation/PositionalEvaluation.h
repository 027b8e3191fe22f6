#ifndef ORVEX_POSITIONALEVALUATION_H
#define ORVEX_POSITIONALEVALUATION_H

#include <vector>

#include "evaluation/Evaluation.h"

namespace Orvex {

class EvaluationFeature;
class TestSuite;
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
    void setPawnValue(short value) {
        mPawnValue = value;
        valueLetterPieces();
    }

    // Scores every position of the suite from White's side into scores, which holds an
    // entry per position. A position the game refuses is reported and gets NaN: no score,
    // so that the prediction error and the learning pass over it.
    void scorePositions(const TestSuite& suite, std::vector<float>& scores);
    // The sum of the squared differences between the squashed scores of neighbours.
    float predictionError(const std::vector<float>& scores) const;
    // Temporal-difference learning, TD(lambda), over the positions of a game in playing
    // order, then both feature files rewritten. A position whose opponent's reply was not
    // the predicted one ("predicted" "false") cuts the credit passed back through it when
    // the evaluation moved in the learner's favour there. False when the learned weights
    // could not all be saved.
    bool learnFromGame(const TestSuite& suite, const std::vector<float>& scores, const Representation::Color* learner);

    void learn(float rate);
    // Both feature files rewritten; false when either kept its old weights.
    bool commit();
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
