#ifndef ORVEX_ALPHABETAWITHQSEARCH_H
#define ORVEX_ALPHABETAWITHQSEARCH_H

#include "search/AlphaBeta.h"

namespace Orvex {

class QuiescenceSearch;

// The alpha-beta search with an evaluation attached to its game and a quiescence search
// at every leaf.
class AlphaBetaWithQSearch : public AlphaBeta {
public:
    // Makes and attaches a plain material evaluation of its own.
    explicit AlphaBetaWithQSearch(Game& game);
    ~AlphaBetaWithQSearch() override;

    // The evaluation stays its giver's; the search only attaches it.
    void setEvaluation(Evaluation* evaluation);
    Evaluation* getEvaluation() const override { return mEvaluation; }
    void setGame(Game& game) override;
    long getNodes() const override;

protected:
    Score evaluateLeaf(Score alpha, Score beta) override;
    void prepareSearch() override {}

    Evaluation* mEvaluation;
    QuiescenceSearch* mQuiescence;

private:
    // Deletes the evaluation when it is still the one the constructor made.
    void releaseEvaluation();

    Evaluation* mOwnEvaluation;
};

}  // namespace Orvex

#endif
