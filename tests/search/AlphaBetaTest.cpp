#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bench/Perft.h"
#include "board/CapturingMove.h"
#include "board/SimpleMove.h"
#include "evaluation/Evaluation.h"
#include "game/Game.h"
#include "search/AlphaBeta.h"
#include "search/InputPoller.h"
#include "search/PrincipalVariation.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

using Score = Evaluation::Score;

// The core alone: static leaves, every move in generation order, nothing stored.
class StaticAlphaBeta : public AlphaBeta {
public:
    explicit StaticAlphaBeta(Game& game) : AlphaBeta(game) { mEvaluation.attach(game); }
    ~StaticAlphaBeta() override { mEvaluation.detach(); }
    Evaluation* getEvaluation() const override { return &mEvaluation; }

    using AlphaBeta::searchNode;
    void setPoller(InputPoller* poller) { mPoller = poller; }
    void startCountingAt(long nodes) { mNodes = nodes; }

    // What the nodes that went past the poll and the repetition test saw.
    struct Seen {
        long nodes;
        Score alpha;
        Score beta;
        int depth;
    };
    std::vector<Seen> seen;
    bool emptyLists = false;

protected:
    bool checkLeaf(Node& node) override {
        seen.push_back({mNodes, node.alpha, node.beta, node.depth});
        return AlphaBeta::checkLeaf(node);
    }
    bool generateMoves(MoveList& moves) override {
        if (emptyLists) return false;
        return AlphaBeta::generateMoves(moves);
    }

private:
    mutable Evaluation mEvaluation;
};

// A plain full-window negamax over the same leaves: repetition first, check extension.
Score negamax(Game& game, Evaluation& evaluation, int depth) {
    if (game.isRepeatedPosition()) return 0;
    if (depth <= 0) return evaluation.evaluate();
    Score best = -31000;
    bool anyLegal = false;
    const Representation::Color* mover = game.sideToMove();
    for (SmartPointer<Move>& move : generated(game)) {
        move->makeOn(game);
        if (!game.isInCheck(mover)) {
            anyLegal = true;
            const int next = game.isInCheck(game.sideToMove()) ? depth : depth - 1;
            best = std::max(best, Evaluation::scoreUpOnePly(negamax(game, evaluation, next)));
        }
        move->takeBackOn(game);
    }
    if (!anyLegal) return game.isInCheck(mover) ? -31000 : 0;
    return best;
}

// The reference root: every child one ply shallower; the first best move in list order.
Score negamaxRoot(Game& game, Evaluation& evaluation, int depth, std::string& bestMove) {
    Score best = -31000;
    const Representation::Color* mover = game.sideToMove();
    for (SmartPointer<Move>& move : generated(game)) {
        move->makeOn(game);
        if (!game.isInCheck(mover)) {
            const Score value = Evaluation::scoreUpOnePly(negamax(game, evaluation, depth - 1));
            if (value > best) {
                best = value;
                bestMove = coordinateText(*move);
            }
        }
        move->takeBackOn(game);
    }
    return best;
}

struct Position {
    const char* fen;
    int maxDepth;
};

const Position kPositions[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 3},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 2},
    {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - -", 2},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 3},
    {"r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq -", 2},
    {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -", 3},
    // Four plies reach a repetition: Ra2 Kd8 Ra1 Ke8.
    {"4k3/8/8/8/8/8/8/R3K3 w - -", 4},
    {"7k/5Q2/6K1/8/8/8/8/8 w - -", 4},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", 4},
};

TEST(AlphaBeta, AgreesWithAPlainNegamax) {
    for (const Position& p : kPositions) {
        Game game;
        setUp(game, p.fen);
        StaticAlphaBeta search(game);
        Evaluation reference;
        reference.attach(game);
        const std::string before = game.getEpdString();
        for (int depth = 1; depth <= p.maxDepth; ++depth) {
            const Score expected = negamax(game, reference, depth);
            EXPECT_EQ(search.alphaBeta(depth, -31000, 31000), expected) << p.fen << " depth " << depth;
            std::string expectedMove;
            const Score rootExpected = negamaxRoot(game, reference, depth, expectedMove);
            search.search(depth);
            EXPECT_EQ(search.getScore(), rootExpected) << p.fen << " depth " << depth;
            ASSERT_TRUE(search.getBestMove().get()) << p.fen;
            EXPECT_EQ(coordinateText(*search.getBestMove()), expectedMove) << p.fen << " depth " << depth;
            EXPECT_EQ(game.getEpdString(), before);
        }
    }
}

TEST(AlphaBeta, MateAndStalemateReachTheScores) {
    struct Case {
        const char* fen;
        int depth;
        Score expected;
    };
    const Case cases[] = {
        // Rd8#: a checking move keeps the depth, so depth 1 sees the mate.
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -", 1, 30999},
        {"3R2k1/5ppp/8/8/8/8/5PPP/6K1 b - -", 1, -31000},
        // A leaf is scored statically, mated or not.
        {"3R2k1/5ppp/8/8/8/8/5PPP/6K1 b - -", 0, -5},
        {"7k/5Q2/6K1/8/8/8/8/8 b - -", 3, 0},
        // Nf6+ gxf6 Bxf7#.
        {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq -", 2, 30997},
        // Kb8 is forced, then Rh8#: mated two plies below.
        {"k7/8/1K6/8/8/8/8/7R b - -", 2, -30998},
    };
    for (const Case& c : cases) {
        Game game;
        setUp(game, c.fen);
        StaticAlphaBeta search(game);
        EXPECT_EQ(search.alphaBeta(c.depth, -31000, 31000), c.expected) << c.fen;
    }
}

TEST(AlphaBeta, CountsEveryNodeButNotIllegalMoves) {
    struct Case {
        const char* fen;
        int depth;
        long nodes;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - -", 0, 1},
        {"4k3/8/8/8/8/8/8/4K3 w - -", 1, 1 + 5},
        // The bishop is pinned: its moves are made, found illegal and not counted.
        {"4k3/4r3/8/8/8/8/4B3/4K3 w - -", 1, 1 + 4},
        // A move that gives check keeps the depth: below Ra8+ the first reply fails high.
        {"4k3/8/8/8/8/8/8/R3K3 w - -", 1, 1 + 15 + 1},
    };
    for (const Case& c : cases) {
        Game game;
        setUp(game, c.fen);
        StaticAlphaBeta search(game);
        search.alphaBeta(c.depth, -31000, 31000);
        EXPECT_EQ(search.getNodes(), c.nodes) << c.fen << " depth " << c.depth;
    }
}

TEST(AlphaBeta, ChildWindowsPassDownOnePly) {
    Game game;
    StaticAlphaBeta search(game);
    search.alphaBeta(1, -31000, 31000);
    ASSERT_GE(search.seen.size(), 2u);
    EXPECT_EQ(search.seen[0].alpha, -31000);
    EXPECT_EQ(search.seen[0].beta, 31000);
    EXPECT_EQ(search.seen[1].alpha, -31001) << "each bound one unit beyond infinity";
    EXPECT_EQ(search.seen[1].beta, 31001);
    EXPECT_EQ(search.seen[1].depth, 0);
    // Once the first move scored 0, the next child's window is (-31001, -0).
    EXPECT_EQ(search.seen[2].beta, 0);
    EXPECT_EQ(search.alphaBeta(0, 5, 7), 0) << "a static leaf ignores the window";
}

TEST(AlphaBeta, RepetitionScoresZeroBeforeAnythingElse) {
    Game game;
    setUp(game, "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -");
    std::vector<SmartPointer<Move>> made = play(game, {"g1h1", "g8h8", "h1g1", "h8g8"});
    ASSERT_TRUE(game.isRepeatedPosition());
    StaticAlphaBeta search(game);
    EXPECT_EQ(search.alphaBeta(3, -31000, 31000), 0) << "Rd8# is on the board, but the position repeats";
    EXPECT_EQ(search.alphaBeta(0, -31000, 31000), 0);
    EXPECT_EQ(search.getNodes(), 2);
    takeBack(game, made);
}

// The line below a node: at a leaf, the moves that lead to its static score.
TEST(AlphaBeta, NodeKeepsItsPrincipalVariation) {
    Game game;
    setUp(game, "r1bqkbnr/pppp1ppp/2n5/4p3/3PP3/5N2/PPP2PPP/RNBQKB1R b KQkq -");
    StaticAlphaBeta search(game);
    PrincipalVariation line;
    AlphaBeta::Node node(-31000, 31000, 2, &line, false);
    const Score score = search.searchNode(node);
    ASSERT_GE(line.size(), 2) << "two plies, more after a check";
    EXPECT_EQ(line.move(0).get(), node.bestMove.get());
    std::vector<SmartPointer<Move>> made;
    for (int i = 0; i < line.size(); ++i) {
        made.push_back(line.move(i));
        made.back()->makeOn(game);
    }
    const Score leaf = search.getEvaluation()->evaluate();
    EXPECT_EQ(line.size() % 2 == 0 ? leaf : -leaf, score);
    takeBack(game, made);
}

// The lines of alphaBeta calls are kept for the next calls, emptied: once a call has
// returned, every move its nodes made is back in its pool.
TEST(AlphaBeta, CallReleasesEveryMoveOfItsLines) {
    Game game;
    setUp(game, "r1bqkbnr/pppp1ppp/2n5/4p3/3PP3/5N2/PPP2PPP/RNBQKB1R b KQkq -");
    StaticAlphaBeta search(game);
    auto liveMoves = [] {
        return SimpleMove::sCreated - SimpleMove::sFreeList.length() + CapturingMove::sCreated -
               CapturingMove::sFreeList.length();
    };
    const int before = liveMoves();
    const Score first = search.alphaBeta(2, -31000, 31000);
    EXPECT_EQ(liveMoves(), before);
    EXPECT_EQ(search.alphaBeta(2, -31000, 31000), first);
    EXPECT_EQ(liveMoves(), before);
}

// Every 10000th node asks the poller; once it answers yes, that node and every later one
// returns 0 at once and the poller is not asked again.
class ScriptedPoller : public InputPoller {
public:
    explicit ScriptedPoller(int yesAtCall) : mYesAtCall(yesAtCall) {}
    bool inputPending() override { return ++calls == mYesAtCall; }
    int calls = 0;

private:
    int mYesAtCall;
};

bool passed(const StaticAlphaBeta& search, long node) {
    for (const StaticAlphaBeta::Seen& s : search.seen)
        if (s.nodes == node) return true;
    return false;
}

TEST(AlphaBeta, PollerIsAskedEvery10000NodesAndStopsTheSearchAtOnce) {
    Game game;
    setUp(game, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
    const std::string before = game.getEpdString();
    // The counters start just below a multiple of 10000, so that small searches reach it.
    StaticAlphaBeta quiet(game);
    quiet.startCountingAt(9990);
    const Score expected = quiet.alphaBeta(3, -31000, 31000);
    ASSERT_GT(quiet.getNodes(), 10010);
    EXPECT_TRUE(passed(quiet, 10000)) << "without a poller the 10000th node is like any other";

    StaticAlphaBeta asked(game);
    ScriptedPoller never(0);
    asked.setPoller(&never);
    asked.startCountingAt(9990);
    EXPECT_EQ(asked.alphaBeta(3, -31000, 31000), expected);
    EXPECT_EQ(never.calls, 1);
    EXPECT_FALSE(asked.stopped());
    EXPECT_TRUE(passed(asked, 10000));

    StaticAlphaBeta stopped(game);
    ScriptedPoller yes(1);
    stopped.setPoller(&yes);
    stopped.startCountingAt(9990);
    stopped.alphaBeta(3, -31000, 31000);
    EXPECT_TRUE(stopped.stopped());
    EXPECT_FALSE(passed(stopped, 10000)) << "the polling node returns at once";
    EXPECT_FALSE(passed(stopped, 10001)) << "and so does every node after it";
    EXPECT_FALSE(passed(stopped, 10002));
    EXPECT_TRUE(passed(stopped, 9999));
    stopped.startCountingAt(19990);
    stopped.alphaBeta(3, -31000, 31000);
    EXPECT_FALSE(passed(stopped, 19995)) << "a stopped search stays stopped";
    EXPECT_FALSE(passed(stopped, 20001));
    EXPECT_EQ(yes.calls, 1) << "a set flag is not polled again";
    EXPECT_EQ(game.getEpdString(), before);
}

TEST(AlphaBeta, ReferenceRootKeepsItsBestMoveWithoutMoves) {
    Game game;
    StaticAlphaBeta search(game);
    EXPECT_FALSE(search.getBestMove().get());
    EXPECT_EQ(search.getScore(), 0);
    search.search(1);
    ASSERT_TRUE(search.getBestMove().get());
    EXPECT_EQ(coordinateText(*search.getBestMove()), "a2a3") << "equal scores: the first move stays";
    EXPECT_EQ(search.getNodes(), 20 + 20) << "root moves and their leaves";
    const SmartPointer<Move> best = search.getBestMove();
    search.emptyLists = true;
    search.search(2);
    EXPECT_EQ(search.getScore(), -31000);
    EXPECT_EQ(search.getBestMove().get(), best.get());
    search.emptyLists = false;
    search.search(0);
    EXPECT_EQ(search.getScore(), 0);
    EXPECT_EQ(search.getBestMove().get(), best.get()) << "depth 0 sets only the score";
    EXPECT_EQ(search.getNodes(), 0);
}

}  // namespace
}  // namespace Orvex::Testing
