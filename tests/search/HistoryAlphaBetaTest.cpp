/*
 * Tests the history heuristic of HistoryAlphaBeta. A beta cut-off adds 2 to the power of the depth
 * to the counter of its origin and destination squares, and it stores a lower bound in the
 * transposition table. Move generation then puts captures first, ranked by value difference, and
 * quiet moves after them, ranked by those counters, with fixed tie-breaks. A node searches its
 * moves in that order. setGame clears every counter. printHistory writes each move's counter.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "bench/Perft.h"
#include "game/Game.h"
#include "search/HistoryAlphaBeta.h"
#include "search/PrincipalVariation.h"
#include "support/GameChecks.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

using Score = Evaluation::Score;

// Exposes protected members; setHistory writes a counter straight into the from/to table, skipping
// betaCutoff.
class OpenHistorySearch : public HistoryAlphaBeta {
public:
    using HistoryAlphaBeta::betaCutoff;
    using HistoryAlphaBeta::generateMoves;
    using HistoryAlphaBeta::HistoryAlphaBeta;
    TranspositionTable& table() { return mTable; }
    void setHistory(const Square& from, const Square& to, long value) { mHistory[from.index()][to.index()] = value; }
};

TEST(HistoryAlphaBeta, CutoffAddsTwoToTheDepthAndStoresALowerBound) {
    Game game;
    OpenHistorySearch search(game, nullptr);
    SmartPointer<Move> move = findMove(game, "g1f3");
    // Depth 3 adds 2^3 = 8.
    search.betaCutoff(3, move, 12);
    EXPECT_EQ(search.history(square("g1"), square("f3")), 8);
    // Depth 10 adds 2^10 = 1024 to the same pair. The reversed pair f3 to g1 keeps its own
    // counter, which stays 0.
    search.betaCutoff(10, move, 12);
    EXPECT_EQ(search.history(square("g1"), square("f3")), 8 + 1024);
    EXPECT_EQ(search.history(square("f3"), square("g1")), 0);
    ASSERT_TRUE(search.table().isValid());
    // The table keeps the latest cut-off, with bound 12 at depth 10.
    EXPECT_EQ(search.table().found()->lowerBound(), 12);
    EXPECT_EQ(search.table().found()->depth(), 10);
}

// Depths reach 39 and long may have 32 bits: the increment is computed wide and the sum
// stops at the largest value.
TEST(HistoryAlphaBeta, HistoryValuesSaturate) {
    Game game;
    OpenHistorySearch search(game, nullptr);
    SmartPointer<Move> move = findMove(game, "b1c3");
    search.betaCutoff(30, move, 0);
    EXPECT_EQ(search.history(square("b1"), square("c3")), 1L << 30);
    search.betaCutoff(39, move, 0);
    // With a 64-bit long, 2^30 + 2^39 fits. With a 32-bit long, the sum clamps to LONG_MAX.
    const long expected = sizeof(long) == 8 ? (1L << 30) + static_cast<long>(1LL << 39) : LONG_MAX;
    EXPECT_EQ(search.history(square("b1"), square("c3")), expected);
    search.setHistory(square("b1"), square("c3"), LONG_MAX - 5);
    // LONG_MAX - 5 plus 8 would overflow, so the counter stops at LONG_MAX.
    search.betaCutoff(3, move, 0);
    EXPECT_EQ(search.history(square("b1"), square("c3")), LONG_MAX);
}

TEST(HistoryAlphaBeta, CapturesFirstByValueDifferenceThenQuietMovesByHistory) {
    // Pawn takes queen (-8), knight takes rook (-2), queen takes rook (4), queen takes pawn
    // (8); en passant finds nothing on its destination and goes by its history.
    Game game;
    setUp(game, "4k3/p7/2q5/1P4Pp/3r4/5N2/8/Q3K3 w - h6");
    OpenHistorySearch search(game, nullptr);
    // The en passant capture gets the largest counter, then the king step; every other quiet move
    // keeps 0.
    search.setHistory(square("g5"), square("h6"), 100);
    search.setHistory(square("e1"), square("f1"), 50);
    MoveList moves;
    EXPECT_FALSE(search.generateMoves(moves)) << "the list holds every move";
    const std::vector<std::string> order = texts(moves);
    ASSERT_GE(order.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 7),
              (std::vector<std::string>{"b5c6", "f3d4", "a1d4", "a1a7", "g5h6", "e1f1", "a1a2"}));
    // Each adjacent pair compares strictly less, so no two moves in this list tie.
    for (std::size_t i = 0; i + 1 < moves.size(); ++i)
        EXPECT_TRUE(search.moveOrderLess(*moves[i], *moves[i + 1])) << order[i] << " " << order[i + 1];
}

TEST(HistoryAlphaBeta, EqualMovesGoByOriginDestinationAndPromotionLetter) {
    Game game;
    setUp(game, "1r2k3/P7/8/8/8/8/8/4K3 w - -");
    OpenHistorySearch search(game, nullptr);
    MoveList moves;
    search.generateMoves(moves);
    // The two captures of the rook on b8 come before the quiet promotions. Within each group the
    // promotion letters run b, n, q, r, and the king moves follow by destination.
    EXPECT_EQ(texts(moves), (std::vector<std::string>{"a7b8b", "a7b8n", "a7b8q", "a7b8r", "a7a8b", "a7a8n", "a7a8q",
                                                      "a7a8r", "e1d1", "e1d2", "e1e2", "e1f1", "e1f2"}));
}

// A node works its order out one move at a time; it takes the moves in the order of the
// ordered list all the same.
class RecordingSearch : public OpenHistorySearch {
public:
    using OpenHistorySearch::OpenHistorySearch;
    using OpenHistorySearch::searchNode;
    // Only this node's moves are logged, not those of its children.
    const Node* recorded = nullptr;
    std::vector<std::string> taken;

protected:
    // updateBest is called for each move the node takes, so the log shows the order of the search.
    bool updateBest(Node& node, const SmartPointer<Move>& move) override {
        if (&node == recorded) taken.push_back(coordinateText(*move));
        return OpenHistorySearch::updateBest(node, move);
    }
};

TEST(HistoryAlphaBeta, NodeTakesItsMovesInTheOrderOfTheList) {
    Game game;
    setUp(game, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
    RecordingSearch search(game, nullptr);
    // These counters reorder the quiet moves, with c3b1 the highest.
    search.setHistory(square("a2"), square("a4"), 7);
    search.setHistory(square("e1"), square("d1"), 7);
    search.setHistory(square("c3"), square("b1"), 300);
    MoveList ordered;
    search.generateMoves(ordered);
    std::vector<std::string> legal;
    for (const SmartPointer<Move>& move : ordered)
        if (game.isLegalMove(*move)) legal.push_back(coordinateText(*move));
    // Depth 1 with the widest window: no null move, no cut-off, every legal move taken.
    PrincipalVariation line;
    AlphaBeta::Node node(-31000, 31000, 1, &line, false);
    search.recorded = &node;
    search.searchNode(node);
    // Illegal moves in the ordered list are skipped, which is why the list is filtered first.
    EXPECT_EQ(search.taken, legal);
}

TEST(HistoryAlphaBeta, SearchFeedsTheHistoryAndSetGameClearsIt) {
    Game game;
    setUp(game, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -");
    OpenHistorySearch search(game, nullptr);
    // Depth 4 produces cut-offs, so some counters become positive.
    search.search(4);
    long total = 0;
    for (const Square& from : Square::allSquares())
        for (const Square& to : Square::allSquares()) total += search.history(from, to);
    EXPECT_GT(total, 0);
    search.setGame(game);
    for (const Square& from : Square::allSquares())
        for (const Square& to : Square::allSquares()) ASSERT_EQ(search.history(from, to), 0);
}

TEST(HistoryAlphaBeta, PrintsTheHistoryOfEveryMove) {
    Game game;
    setUp(game, "4k3/8/8/8/8/8/8/R3K3 w - -");
    OpenHistorySearch search(game, nullptr);
    search.setHistory(square("a1"), square("a8"), 64);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    search.printHistory();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "done\n");
    EXPECT_EQ(out.rfind("history values: \nRa8+: 64; Ra2: 0; ", 0), 0u) << out;
    // The header ends one line. The fifteen moves (ten rook moves, five king moves, no castling)
    // fill three more lines at five per line.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1 + 15 / 5);
}

}  // namespace
}  // namespace Orvex::Testing
