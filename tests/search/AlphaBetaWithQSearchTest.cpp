/*
 * Checks that AlphaBetaWithQSearch resolves its leaves with a quiescence search, using a position
 * where a rook can take a hanging queen. It also checks that an evaluation handed in is used by
 * both searches and can still be attached after the search is destroyed. setGame must move the
 * evaluation to the new game and clear the node count.
 */
#include <gtest/gtest.h>

#include <memory>

#include "evaluation/Evaluation.h"
#include "game/Game.h"
#include "search/AlphaBetaWithQSearch.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

const char* const kHangingQueen = "4k3/8/8/3q4/8/8/8/3RK3 w - -";

TEST(AlphaBetaWithQSearch, LeavesAreQuiescenceSearches) {
    Game game;
    setUp(game, kHangingQueen);
    AlphaBetaWithQSearch search(game);
    EXPECT_EQ(search.getEvaluation()->evaluate(), -4);
    // The static score is -4, but even at depth 0 the leaf looks at the rook taking the queen and
    // returns 5.
    EXPECT_EQ(search.alphaBeta(0, -31000, 31000), 5) << "the rook takes the queen";
    EXPECT_EQ(search.getNodes(), 1 + 1) << "the leaf and the capture it looked at";
    search.alphaBeta(1, -31000, 31000);
    EXPECT_GT(search.getNodes(), 2 + 1 + 1);
}

TEST(AlphaBetaWithQSearch, GivenEvaluationIsAttachedAndStaysItsGivers) {
    Game game;
    setUp(game, kHangingQueen);
    auto evaluation = std::make_unique<Evaluation>();
    evaluation->setFactor(1000);
    {
        AlphaBetaWithQSearch search(game);
        search.setEvaluation(evaluation.get());
        EXPECT_EQ(search.getEvaluation(), evaluation.get());
        // A factor of 1000 turns the static -4 into -4000.
        EXPECT_EQ(evaluation->evaluate(), -4000);
        EXPECT_EQ(search.alphaBeta(0, -31000, 31000), 5000) << "the quiescence search uses it too";
    }
    // Not deleted: it can follow the game again.
    evaluation->attach(game);
    EXPECT_EQ(evaluation->evaluate(), -4000);
    evaluation->detach();
}

TEST(AlphaBetaWithQSearch, SetGameMovesTheEvaluationAndResetsTheCounters) {
    Game first;
    Game second;
    setUp(second, kHangingQueen);
    AlphaBetaWithQSearch search(first);
    search.alphaBeta(2, -31000, 31000);
    EXPECT_GT(search.getNodes(), 0);
    search.setGame(second);
    // setGame resets the node count before any search on second.
    EXPECT_EQ(search.getNodes(), 0);
    // The evaluation now reads second's position, giving -4.
    EXPECT_EQ(search.getEvaluation()->evaluate(), -4);
    EXPECT_EQ(search.alphaBeta(0, -31000, 31000), 5);
}

}  // namespace
}  // namespace Orvex::Testing
