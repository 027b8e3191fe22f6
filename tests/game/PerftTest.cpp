#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bench/Perft.h"
#include "game/Game.h"
#include "game/HashTable.h"
#include "support/GameChecks.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

// The sanitizer build and the 32-bit build (emulated on some machines) count shallower
// trees; the optimised native build counts the full depths.
#if defined(ORVEX_SANITIZE)
constexpr bool kReducedDepths = true;
#else
constexpr bool kReducedDepths = sizeof(void*) < 8;
#endif

struct PerftCase {
    const char* name;
    const char* fen;
    int depth;
    std::uint64_t nodes;
    int reducedDepth;
    std::uint64_t reducedNodes;
};

// Test listings show a row by its name.
void PrintTo(const PerftCase& c, std::ostream* out) { *out << c.name; }

// Published leaf counts.
const PerftCase kPerftCases[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 5, 4865609, 4, 197281},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 4, 4085603, 3, 97862},
    {"rookEndgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 5, 674624, 4, 43238},
    {"promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333, 3, 9467},
    {"discoveries", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487, 3, 62379},
    {"middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4, 3894594, 3,
     89890},
};

class Perft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(Perft, LeafCountsMatchThePublishedOnes) {
    const PerftCase& c = GetParam();
    Game game;
    setUp(game, c.fen);
    const std::string before = game.getEpdString();
    if (kReducedDepths)
        EXPECT_EQ(perft(game, c.reducedDepth), c.reducedNodes) << c.fen << " depth " << c.reducedDepth;
    else
        EXPECT_EQ(perft(game, c.depth), c.nodes) << c.fen << " depth " << c.depth;
    EXPECT_EQ(game.getEpdString(), before);
}

INSTANTIATE_TEST_SUITE_P(Game, Perft, ::testing::ValuesIn(kPerftCases),
                         [](const ::testing::TestParamInfo<PerftCase>& info) { return info.param.name; });

// Makes every pseudo-legal move to the given depth (going deeper below the legal ones) and
// checks each node: the check flags agree with the board, the board's sets agree with its
// squares, and every take-back restores what the game answered before the move.
class TreeWalk {
public:
    explicit TreeWalk(Game& game) : mGame(game) { mTable.attach(game); }

    void walk(int depth) {
        if (depth == 0 || ::testing::Test::HasFailure()) return;
        const GameSnapshot before = snapshot(mGame, mTable);
        const Representation::Color* mover = mGame.sideToMove();
        for (const SmartPointer<Move>& move : generated(mGame)) {
            move->makeOn(mGame);
            ++mNodes;
            EXPECT_TRUE(checkFlagsMatchBoard(mGame)) << "after " << coordinateText(*move);
            EXPECT_TRUE(mGame.board().isConsistent()) << "after " << coordinateText(*move);
            if (!mGame.isInCheck(mover)) walk(depth - 1);
            move->takeBackOn(mGame);
            EXPECT_EQ(snapshot(mGame, mTable), before) << "after taking back " << coordinateText(*move);
            EXPECT_TRUE(mGame.board().isConsistent());
            if (::testing::Test::HasFailure()) return;
        }
    }

    long nodes() const { return mNodes; }

private:
    Game& mGame;
    HashTable mTable{14};
    long mNodes = 0;
};

class TakeBack : public ::testing::TestWithParam<PerftCase> {};

TEST_P(TakeBack, RestoresEverySentryAndKeepsTheFlagsRight) {
    const PerftCase& c = GetParam();
    Game game;
    setUp(game, c.fen);
    ASSERT_TRUE(checkFlagsMatchBoard(game));
    TreeWalk walk(game);
    walk.walk(3);
    EXPECT_GT(walk.nodes(), 0);

    // The same below a null move, unless that would leave the king en prise.
    if (game.isInCheck(game.sideToMove())) return;
    const std::string before = game.getEpdString();
    game.doNullMove();
    walk.walk(2);
    game.takeBackNullMove();
    EXPECT_EQ(game.getEpdString(), before);
    EXPECT_TRUE(checkFlagsMatchBoard(game));
}

INSTANTIATE_TEST_SUITE_P(Game, TakeBack, ::testing::ValuesIn(kPerftCases),
                         [](const ::testing::TestParamInfo<PerftCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Orvex::Testing
