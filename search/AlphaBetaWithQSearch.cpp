/*
 * Extends the plain search with an evaluation attached to the game, so it follows every move made,
 * and a quiescence search sharing that evaluation that scores each leaf within the leaf's window;
 * node counts add both searches. When the game or evaluation changes, the evaluation is detached
 * from the old game before it is attached to the new one.
 */
#include "search/AlphaBetaWithQSearch.h"

#include "board/Move.h"
#include "search/QuiescenceSearch.h"

namespace Orvex {

// The quiescence search is given mEvaluation, which is declared and so initialised before it.
AlphaBetaWithQSearch::AlphaBetaWithQSearch(Game& game)
    : AlphaBeta(game), mEvaluation(new Evaluation), mQuiescence(new QuiescenceSearch(game, mEvaluation)),
      mOwnEvaluation(mEvaluation) {
    mEvaluation->attach(game);
}

AlphaBetaWithQSearch::~AlphaBetaWithQSearch() {
    // The evaluation goes first while the quiescence search that shares it still exists.
    releaseEvaluation();
    delete mQuiescence;
}

void AlphaBetaWithQSearch::releaseEvaluation() {
    mEvaluation->detach();
    // An evaluation set from outside is only detached; once the own one is deleted, mOwnEvaluation
    // stays null.
    if (mEvaluation == mOwnEvaluation) {
        delete mOwnEvaluation;
        mOwnEvaluation = nullptr;
    }
}

void AlphaBetaWithQSearch::setEvaluation(Evaluation* evaluation) {
    releaseEvaluation();
    mEvaluation = evaluation;
    mEvaluation->attach(*mGame);
    mQuiescence->setEvaluation(evaluation);
}

void AlphaBetaWithQSearch::setGame(Game& game) {
    // Detached before the base switches mGame, attached to the new game once every part follows
    // it.
    mEvaluation->detach();
    AlphaBeta::setGame(game);
    mQuiescence->setGame(game);
    mEvaluation->attach(game);
}

long AlphaBetaWithQSearch::getNodes() const { return mNodes + mQuiescence->getNodes(); }

// Every leaf of the main search is the root of a quiescence search with the leaf's window.
Evaluation::Score AlphaBetaWithQSearch::evaluateLeaf(Score alpha, Score beta) {
    return mQuiescence->alphaBeta(100, alpha, beta);
}

}  // namespace Orvex
