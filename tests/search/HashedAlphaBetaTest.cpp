#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/Perft.h"
#include "game/Game.h"
#include "game/GameObserver.h"
#include "game/HashTable.h"
#include "game/SanNotation.h"
#include "search/HashedAlphaBeta.h"
#include "search/HistoryAlphaBeta.h"
#include "search/InputPoller.h"
#include "search/QuiescenceSearch.h"
#include "support/GameChecks.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

using Score = Evaluation::Score;

const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
const char* const kMateInOne = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -";
// Nf6+ gxf6 Bxf7#.
const char* const kMateInTwo = "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq -";
const char* const kMated = "3R2k1/5ppp/8/8/8/8/5PPP/6K1 b - -";
const char* const kStalemated = "7k/5Q2/6K1/8/8/8/8/8 b - -";
const char* const kMiddlegame = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -";

// The hashed search with its inner parts in reach.
class OpenSearch : public HistoryAlphaBeta {
public:
    using HistoryAlphaBeta::HistoryAlphaBeta;
    using HashedAlphaBeta::initialScore;
    using HashedAlphaBeta::putFirst;

    TranspositionTable& table() { return mTable; }
    long normalNodes() const { return mNodes; }
    long quiescenceNodes() const { return mQuiescence->getNodes(); }
    bool nullMoveEnabled() const { return mNullMoveEnabled; }

    // Leaf tests, as "leaf <depth>" with " check" for a side to move in check.
    std::vector<std::string>* log = nullptr;

protected:
    bool checkLeaf(Node& node) override {
        if (log)
            log->push_back("leaf " + std::to_string(node.depth) +
                           (mGame->isInCheck(mGame->sideToMove()) ? " check" : ""));
        return HistoryAlphaBeta::checkLeaf(node);
    }
};

// Writes "null" into the log for every null move the game makes.
class NullMoveLog : public GameObserver {
public:
    explicit NullMoveLog(std::vector<std::string>& log) : mLog(log) {}
    void doNullMove() override { mLog.push_back("null"); }
    void takeBackNullMove() override {}

private:
    std::vector<std::string>& mLog;
};

std::string text(const SmartPointer<Move>& move) { return move.get() ? coordinateText(*move) : "none"; }

// The game's answers and its position code, taken by a table that follows it.
struct GameWatch {
    explicit GameWatch(Game& game) : game(game), table(14) { table.attach(game); }
    ~GameWatch() { table.detach(); }
    GameSnapshot now() const { return snapshot(game, table); }

    Game& game;
    HashTable table;
};

TEST(HashedAlphaBeta, MatesScoreByTheirDistance) {
    struct Case {
        const char* fen;
        int depth;
        const char* best;
        Score score;
    };
    const Case cases[] = {
        // The root extends a check too: depth 1 sees the mate.
        {kMateInOne, 1, "d1d8", 30999},
        {kMateInOne, 3, "d1d8", 30999},
        {kMateInTwo, 2, "d5f6", 30997},
        {kMateInTwo, 4, "d5f6", 30997},
        // No legal move at the root: no move, and the score of a mated side.
        {kMated, 3, "none", -31000},
        {kStalemated, 3, "none", -31000},
    };
    for (const Case& c : cases) {
        Game game;
        setUp(game, c.fen);
        HistoryAlphaBeta search(game, nullptr);
        search.search(c.depth);
        EXPECT_EQ(text(search.getBestMove()), c.best) << c.fen << " depth " << c.depth;
        EXPECT_EQ(search.getScore(), c.score) << c.fen << " depth " << c.depth;
        EXPECT_EQ(search.depthReached(), c.depth);
    }
}

TEST(HashedAlphaBeta, StalemateAndRepetitionScoreZero) {
    // Qf7 stalemates the lone king.
    Game game;
    setUp(game, "7k/8/6K1/8/8/8/8/5Q2 w - -");
    HashedAlphaBeta search(game, nullptr);
    MoveList stalemating{findMove(game, "f1f7")};
    search.rootSearch(2, stalemating);
    EXPECT_EQ(text(search.getBestMove()), "f1f7");
    EXPECT_EQ(search.getScore(), 0);
    // Going back to the start position repeats it.
    Game repeating;
    HashedAlphaBeta second(repeating, nullptr);
    std::vector<SmartPointer<Move>> made = play(repeating, {"g1f3", "g8f6", "f3g1"});
    MoveList back{findMove(repeating, "f6g8")};
    second.rootSearch(3, back);
    EXPECT_EQ(second.getScore(), 0);
    takeBack(repeating, made);
}

TEST(HashedAlphaBeta, DepthZeroSearchesNothing) {
    Game game;
    HistoryAlphaBeta search(game, nullptr);
    search.search(0);
    EXPECT_FALSE(search.getBestMove().get());
    EXPECT_EQ(search.getNodes(), 0);
    search.search(1);
    EXPECT_TRUE(search.getBestMove().get());
    EXPECT_EQ(search.depthReached(), 1);
}

TEST(HashedAlphaBeta, RootSearchOfIllegalMovesOnly) {
    Game game;
    setUp(game, "4k3/4r3/8/8/8/8/4B3/4K3 w - -");
    HashedAlphaBeta search(game, nullptr);
    search.search(1);
    ASSERT_TRUE(search.getBestMove().get());
    MoveList pinned{findMove(game, "e2d3"), findMove(game, "e2f3")};
    search.rootSearch(2, pinned);
    EXPECT_FALSE(search.getBestMove().get());
    EXPECT_EQ(search.getScore(), -31000);
}

TEST(HashedAlphaBeta, NodeCountersAddUpAndOnlyTheTimedSearchResetsThem) {
    Game game;
    setUp(game, kMiddlegame);
    OpenSearch search(game, nullptr);
    search.search(3);
    const long first = search.getNodes();
    EXPECT_EQ(first, search.normalNodes() + search.quiescenceNodes());
    EXPECT_GT(search.quiescenceNodes(), 0);
    search.search(3);
    EXPECT_GT(search.getNodes(), first) << "search goes on counting";
    const long second = search.getNodes();
    MoveList moves = generated(game);
    search.rootSearch(2, moves);
    EXPECT_GE(search.getNodes(), second);
    std::ostringstream out;
    search.timedSearch(out, 0);
    EXPECT_LT(search.getNodes(), second) << "the timed search starts from 0";
    EXPECT_NE(out.str().find("Nodes searched: " + std::to_string(search.getNodes()) + "\n"), std::string::npos);
    search.setGame(game);
    EXPECT_EQ(search.getNodes(), 0);
}

TEST(HashedAlphaBeta, NullMovesOnlyAtDepthTwoAndMoreOutOfCheck) {
    Game game;
    setUp(game, kMiddlegame);
    std::vector<std::string> log;
    NullMoveLog nullMoves(log);
    nullMoves.attach(game);
    OpenSearch search(game, nullptr);
    search.log = &log;
    search.search(5);
    nullMoves.detach();
    int nullCount = 0;
    bool nullAfterNull = false;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i] != "null") continue;
        ++nullCount;
        // The node that passed: the last leaf test before the null move.
        ASSERT_GT(i, 0u);
        const std::string& node = log[i - 1];
        ASSERT_EQ(node.rfind("leaf ", 0), 0u) << node;
        EXPECT_EQ(node.find("check"), std::string::npos) << "never in check";
        const int depth = std::stoi(node.substr(5));
        EXPECT_GE(depth, 2) << "never at depth 1 or at a leaf";
        // Its reply searches two plies less deep; at depth 2 that is a quiescence search.
        ASSERT_LT(i + 1, log.size());
        EXPECT_EQ(log[i + 1].rfind("leaf " + std::to_string(depth - 2), 0), 0u) << log[i + 1];
        if (i + 2 < log.size() && log[i + 2] == "null") nullAfterNull = true;
    }
    EXPECT_GT(nullCount, 0);
    EXPECT_TRUE(nullAfterNull) << "a null move may follow a null move";
    EXPECT_TRUE(search.nullMoveEnabled());
}

TEST(HashedAlphaBeta, IllegalTableMoveGivesNoFirstMove) {
    Game game;
    OpenSearch search(game, nullptr);
    // A move of another position stored for this one: e7e5 is Black's.
    std::vector<SmartPointer<Move>> made = play(game, {"e2e4"});
    SmartPointer<Move> blackMove = findMove(game, "e7e5");
    takeBack(game, made);
    search.table().storeExact(5, blackMove, 3);
    ASSERT_TRUE(search.table().isValid());
    AlphaBeta::Node node(-31000, 31000, 2, nullptr, false);
    EXPECT_EQ(search.initialScore(node), -31000);
    EXPECT_FALSE(node.bestMove.get());
    // A legal stored move is searched first and becomes the node's first best move.
    search.table().storeExact(5, findMove(game, "g1f3"), 3);
    AlphaBeta::Node legal(-31000, 31000, 1, nullptr, false);
    const Score start = search.initialScore(legal);
    EXPECT_EQ(text(legal.bestMove), "g1f3");
    EXPECT_EQ(legal.score, start);
}

class YesPoller : public InputPoller {
public:
    bool inputPending() override {
        ++calls;
        return true;
    }
    int calls = 0;
};

// Castling rights are not in the hash codes: once the king has stepped out and back, the
// table may hold the castling of the same placement with its rights. It is not used there.
TEST(HashedAlphaBeta, TableCastlingOnlyWhereTheGameAllowsIt) {
    Game withRights;
    setUp(withRights, "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -");
    SmartPointer<Move> castling = findMove(withRights, "e1g1");
    ASSERT_TRUE(castling.get());
    Game game;
    setUp(game, "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w q -");
    YesPoller poller;
    OpenSearch search(game, &poller);
    search.table().storeExact(1, castling, 0);
    ASSERT_TRUE(search.table().isValid());
    // A node starts without it.
    AlphaBeta::Node node(-31000, 31000, 2, nullptr, false);
    EXPECT_EQ(search.initialScore(node), -31000);
    EXPECT_FALSE(node.bestMove.get());
    // The table line ends before it.
    std::ostringstream out;
    search.printTableVariation(out, 0);
    EXPECT_EQ(out.str(), "\n\t1. \n");
    // The root does not take it as its best move, even when stopped before any result.
    search.searchIteration(7);
    EXPECT_EQ(poller.calls, 1);
    EXPECT_FALSE(search.getBestMove().get()) << text(search.getBestMove());
}

// The root's table answer is used only for a stored move that is among the moves given.
TEST(HashedAlphaBeta, RootTableAnswerOnlyForAGivenMove) {
    Game game;
    OpenSearch search(game, nullptr);
    search.table().storeExact(9, findMove(game, "g1f3"), 1234);
    MoveList all = generated(game);
    search.rootSearch(3, all);
    EXPECT_EQ(text(search.getBestMove()), "g1f3");
    EXPECT_EQ(search.getScore(), 1234);
    MoveList others;
    for (const SmartPointer<Move>& move : all)
        if (coordinateText(*move) != "g1f3") others.push_back(move);
    search.rootSearch(3, others);
    EXPECT_NE(text(search.getBestMove()), "g1f3");
    EXPECT_NE(search.getScore(), 1234);
}

TEST(HashedAlphaBeta, PreviousBestMoveGoesFirst) {
    Game game;
    MoveList moves = generated(game);
    EXPECT_TRUE(OpenSearch::putFirst(moves, findMove(game, "g1f3")));
    EXPECT_EQ(coordinateText(*moves.front()), "g1f3");
    EXPECT_EQ(moves.size(), 20u);
    const std::vector<std::string> before = texts(moves);
    // A move that equals none of the list leaves it as it is.
    std::vector<SmartPointer<Move>> made = play(game, {"e2e4"});
    SmartPointer<Move> blackMove = findMove(game, "e7e5");
    takeBack(game, made);
    EXPECT_FALSE(OpenSearch::putFirst(moves, blackMove));
    EXPECT_EQ(texts(moves), before);
    // The four promoting captures of one pawn are equal moves; the right one moves up.
    Game promoting;
    setUp(promoting, "1r2k3/P7/8/8/8/8/8/4K3 w - -");
    MoveList list = generated(promoting);
    SmartPointer<Move> knight = findMove(promoting, "a7b8n");
    SmartPointer<Move> sameKnight;
    for (const SmartPointer<Move>& move : list)
        if (coordinateText(*move) == "a7b8n") sameKnight = move;
    OpenSearch::putFirst(list, knight);
    std::vector<std::string> order = texts(list);
    EXPECT_EQ(order.front(), "a7b8n");
    EXPECT_EQ(std::count(order.begin(), order.end(), "a7b8n"), 1);
    EXPECT_EQ(std::count(order.begin(), order.end(), "a7b8q"), 1);
    EXPECT_EQ(list.size(), generated(promoting).size());
}

// Every search leaves the game as it found it, a stopped one too.
TEST(HashedAlphaBeta, SearchesLeaveTheGameAsTheyFoundIt) {
    for (const char* fen : {kStart, kMiddlegame, kMateInTwo, "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - -",
                            "4k3/8/8/3pP3/8/8/8/4K3 w - d6"}) {
        Game game;
        setUp(game, fen);
        GameWatch watch(game);
        const GameSnapshot before = watch.now();
        HistoryAlphaBeta search(game, nullptr);
        search.search(3);
        EXPECT_EQ(watch.now(), before) << fen;
        MoveList moves = generated(game);
        search.rootSearch(2, moves);
        EXPECT_EQ(watch.now(), before) << fen;
        std::ostringstream out;
        search.timedSearch(out, 0);
        EXPECT_EQ(watch.now(), before) << fen;
        search.computePrincipalVariation(3);
        search.printPrincipalVariation(2, out);
        search.printTableVariation(out, 0);
        EXPECT_EQ(watch.now(), before) << fen;
    }
    Game game;
    setUp(game, kMiddlegame);
    GameWatch watch(game);
    const GameSnapshot before = watch.now();
    YesPoller poller;
    HistoryAlphaBeta search(game, &poller);
    search.search(2);
    const SmartPointer<Move> best = search.getBestMove();
    const Score score = search.getScore();
    ASSERT_LT(search.getNodes(), 10000);
    // The stop comes at node 10000; the iteration is abandoned after that root move.
    search.searchIteration(7);
    EXPECT_EQ(poller.calls, 1);
    EXPECT_EQ(search.getBestMove().get(), best.get()) << "the previous result stays";
    EXPECT_EQ(search.getScore(), score);
    EXPECT_EQ(search.depthReached(), 7);
    EXPECT_EQ(watch.now(), before);
}

TEST(HashedAlphaBeta, PrincipalVariationKeepsTheResult) {
    Game game;
    setUp(game, kMateInTwo);
    HistoryAlphaBeta search(game, nullptr);
    search.search(2);
    const SmartPointer<Move> best = search.getBestMove();
    const Score score = search.getScore();
    MoveList line = search.computePrincipalVariation(3);
    EXPECT_EQ(texts(line), (std::vector<std::string>{"d5f6", "g7f6", "c4f7"}));
    EXPECT_EQ(search.getBestMove().get(), best.get());
    EXPECT_EQ(search.getScore(), score);
    EXPECT_EQ(search.depthReached(), 2);
    std::ostringstream out;
    search.printPrincipalVariation(3, out);
    EXPECT_EQ(out.str(), "1. Nf6+ gxf6 2. Bxf7# ");
    EXPECT_EQ(search.getBestMove().get(), best.get());
    // From Black's side the line starts with "1... ".
    Game black;
    setUp(black, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq -");
    HistoryAlphaBeta second(black, nullptr);
    std::ostringstream blackOut;
    second.printPrincipalVariation(2, blackOut);
    EXPECT_EQ(blackOut.str().rfind("1... ", 0), 0u) << blackOut.str();
}

// Searched again from the root on the table and history the search has filled, the line
// would start here with Kd2, a move of the same score, instead of the Kd1 played.
TEST(HashedAlphaBeta, PrincipalVariationStartsWithTheBestMove) {
    Game game;
    setUp(game, "4k3/8/8/8/8/8/4P3/4K3 w - -");
    HistoryAlphaBeta search(game, nullptr);
    search.search(7);
    const SmartPointer<Move> best = search.getBestMove();
    ASSERT_EQ(text(best), "e1d1");
    MoveList line = search.computePrincipalVariation(search.depthReached());
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(text(line.front()), "e1d1");
    EXPECT_GE(line.size(), 7u) << "the later plies are searched as before";
    std::ostringstream out;
    search.printPrincipalVariation(search.depthReached(), out);
    EXPECT_EQ(out.str().rfind("1. Kd1 ", 0), 0u) << out.str();
}

TEST(HashedAlphaBeta, CaptureLineEndsThePrincipalVariation) {
    // After the quiet best move the quiescence search adds the captures that follow.
    Game game;
    setUp(game, "4k3/8/8/3q4/8/8/8/3RK3 w - -");
    HistoryAlphaBeta search(game, nullptr);
    MoveList line = search.computePrincipalVariation(0);
    EXPECT_EQ(texts(line), (std::vector<std::string>{"d1d5"}));
}

TEST(HashedAlphaBeta, TableVariationFollowsTheStoredMoves) {
    Game game;
    setUp(game, kMateInTwo);
    GameWatch watch(game);
    const GameSnapshot before = watch.now();
    HistoryAlphaBeta search(game, nullptr);
    search.search(3);
    std::ostringstream out;
    search.printTableVariation(out, 0);
    EXPECT_EQ(out.str(), "\n") << "the root stores nothing";
    // Below the best move: Black's forced reply, White's mate, then no entry.
    std::vector<SmartPointer<Move>> made = play(game, {"d5f6"});
    out.str("");
    search.printTableVariation(out, 1);
    EXPECT_EQ(out.str(), "gxf6 2. Bxf7# \n");
    out.str("");
    search.printTableVariation(out, 8);
    EXPECT_EQ(out.str(), "\n\tgxf6 5. Bxf7# \n") << "a new line every eight plies";
    ::testing::internal::CaptureStdout();
    search.printTableLine(search.getScore());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\t30997  1. Nf6+ gxf6 2. Bxf7# \n");
    takeBack(game, made);
    EXPECT_EQ(watch.now(), before);
    // The same mate for Black: White's reply is the second move.
    Game black;
    setUp(black, "r2Bk2r/ppp2ppp/3p4/2bNp3/2Pnn1b1/3P4/PP2NPPP/R2QKB1R b KQkq -");
    HistoryAlphaBeta blackSearch(black, nullptr);
    blackSearch.search(3);
    ASSERT_EQ(text(blackSearch.getBestMove()), "d4f3");
    std::vector<SmartPointer<Move>> blackMade = play(black, {"d4f3"});
    ::testing::internal::CaptureStdout();
    blackSearch.printTableLine(blackSearch.getScore());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\t30997  1... Nf3+ 2. gxf3 Bxf2# \n");
    takeBack(black, blackMade);
}

// Masks the time figures of a timed search's output.
std::string maskTimes(const std::string& output) {
    std::string masked = std::regex_replace(output, std::regex("^(\\d+ -?\\d+) \\d+ ", std::regex::multiline), "$1 T ");
    masked = std::regex_replace(masked, std::regex("Time taken: [^ ]+ seconds"), "Time taken: T seconds");
    masked = std::regex_replace(masked, std::regex("Real passed:[^ ]+ seconds"), "Real passed:T seconds");
    masked = std::regex_replace(masked, std::regex("CPU: [^%]+%"), "CPU: T%");
    return std::regex_replace(masked, std::regex("\\n\\d+ nodes/sec\\n"), "\nT nodes/sec\n");
}

TEST(HashedAlphaBeta, TimedSearchWritesItsLines) {
    std::srand(1);
    Game game;
    setUp(game, kMateInTwo);
    HistoryAlphaBeta search(game, nullptr);
    std::ostringstream out;
    // A mate score in two iterations in a row ends the search, whatever time is left.
    search.timedSearch(out, 1000);
    EXPECT_EQ(maskTimes(out.str()),
              "Time limit: 1000 seconds\n"
              "1 -1 T 1. Nxf7 \n"
              "2 3100 T 1. Nf6+ gxf6 2. Bxf7# \n"
              "3 3100 T 1. Nf6+ gxf6 2. Bxf7# \n"
              "\n"
              "Time taken: T seconds\n"
              "Real passed:T seconds\n"
              "CPU: T%\n"
              "Nodes searched: 1514\n"
              "normal nodes: 738; qnodes: 776\n"
              "T nodes/sec\n");
    EXPECT_EQ(search.getNodes(), 1514);
    EXPECT_EQ(search.depthReached(), 3);
    EXPECT_EQ(text(search.getBestMove()), "d5f6");
}

TEST(HashedAlphaBeta, TimedSearchRecordsTheNodesOfEachIteration) {
    std::srand(1);
    Game game;
    setUp(game, kMateInTwo);
    HistoryAlphaBeta search(game, nullptr);
    std::ostringstream out;
    search.timedSearch(out, 1000);
    // The same iterations and thinking lines over the same hash codes, counted one by one.
    std::srand(1);
    Game again;
    setUp(again, kMateInTwo);
    HistoryAlphaBeta counted(again, nullptr);
    std::vector<long> expected;
    for (int depth = 1; depth <= 3; ++depth) {
        const long before = counted.getNodes();
        counted.searchIteration(depth);
        expected.push_back(counted.getNodes() - before);
        std::ostringstream line;
        counted.printPrincipalVariation(depth, line);
    }
    EXPECT_EQ(search.iterationNodes(), expected);
    EXPECT_EQ(search.getNodes(), counted.getNodes());
    // The next timed search starts its own record.
    search.timedSearch(out, 0);
    EXPECT_EQ(search.iterationNodes().size(), 1u);
}

TEST(HashedAlphaBeta, TimedSearchRunsOneIterationWithoutTime) {
    // Three pawns down: a tenth of the score rounds to -0, written with its sign.
    Game game;
    setUp(game, "4k3/8/8/8/8/8/8/1n2K3 w - -");
    HistoryAlphaBeta search(game, nullptr);
    std::ostringstream out;
    search.timedSearch(out, 0);
    const std::string masked = maskTimes(out.str());
    EXPECT_EQ(masked.rfind("Time limit: 0 seconds\n1 -0 T 1. K", 0), 0u) << masked;
    EXPECT_EQ(std::count(masked.begin(), masked.end(), '\n'), 9) << "one thinking line";
    EXPECT_EQ(search.depthReached(), 1);
}

TEST(HashedAlphaBeta, TableMoveIsSearchedFirstAndAgain) {
    Game game;
    OpenSearch search(game, nullptr);
    search.alphaBeta(1, -31000, 31000);
    EXPECT_EQ(search.normalNodes(), 1 + 20);
    search.setGame(game);
    search.table().storeExact(5, findMove(game, "g1f3"), 3);
    search.alphaBeta(1, -31000, 31000);
    EXPECT_EQ(search.normalNodes(), 1 + 1 + 20);
}

TEST(HashedAlphaBeta, SetGameForgetsEverythingButTheScore) {
    Game game;
    setUp(game, kMateInOne);
    OpenSearch search(game, nullptr);
    search.search(2);
    ASSERT_TRUE(search.getBestMove().get());
    search.setGame(game);
    EXPECT_FALSE(search.getBestMove().get());
    EXPECT_EQ(search.getScore(), 30999);
    EXPECT_EQ(search.getNodes(), 0);
    // The table is empty again: a full search is needed for the root.
    search.search(1);
    EXPECT_GT(search.getNodes(), 1);
    // Another game: the evaluation counts its material.
    Game other;
    setUp(other, "4k3/8/8/8/8/8/8/Q3K3 w - -");
    search.setGame(other);
    EXPECT_EQ(search.getEvaluation()->evaluate(), 9);
    search.search(1);
    EXPECT_TRUE(search.getBestMove().get());
}

// A table whose game has gone starts its codes again; one that still follows its game goes
// on from the code reached, as it would in that game.
TEST(HashedAlphaBeta, SetGameRestartsTheCodesOfATableWhoseGameHasGone) {
    Game first;
    OpenSearch search(first, nullptr);
    const HashCode start = search.table().currentCode();
    std::vector<SmartPointer<Move>> made = play(first, {"e2e4", "e7e5"});
    search.setGame(first);
    const HashCode reached = search.table().currentCode();
    EXPECT_NE(reached, start) << "still attached: the codes go on";
    search.search(2);
    EXPECT_EQ(search.table().currentCode(), reached);
    {
        Game second;
        search.setGame(second);
        EXPECT_EQ(search.table().currentCode(), reached);
        play(second, {"d2d4"});
        // The game is destroyed with a move on its line and detaches the table.
    }
    EXPECT_FALSE(search.table().isAttached());
    Game third;
    search.setGame(third);
    EXPECT_EQ(search.table().currentCode(), start);
    search.search(2);
    EXPECT_TRUE(search.getBestMove().get());
    // Many games set up one after another never fill the code stack.
    for (int n = 0; n < 3; ++n) {
        Game next;
        search.setGame(next);
        play(next, {"e2e4", "e7e5", "g1f3"});
        search.search(1);
    }
    Game last;
    search.setGame(last);
    EXPECT_EQ(search.table().currentCode(), start);
}

// The root's children answer scripted scores, so that the root's own rules show.
class ScriptedRoot : public HashedAlphaBeta {
public:
    ScriptedRoot(Game& game, std::vector<Score> answers) : HashedAlphaBeta(game, nullptr), mAnswers(std::move(answers)) {}
    struct Call {
        Score alpha;
        Score beta;
        int depth;
    };
    std::vector<Call> calls;

protected:
    Score searchNode(Node& node) override {
        calls.push_back({node.alpha, node.beta, node.depth});
        return mAnswers.at(calls.size() - 1);
    }

private:
    std::vector<Score> mAnswers;
};

TEST(HashedAlphaBeta, NullWindowFailHighAtTheRootBecomesTheBestMove) {
    Game game;
    setUp(game, "4k3/8/8/8/8/8/8/R3K3 w - -");
    // a1a2 scores 5; Ra8+ fails high on the null window (7 >= 6), then scores only 3.
    ScriptedRoot search(game, {-5, -7, -3});
    MoveList moves{findMove(game, "a1a2"), findMove(game, "a1a8")};
    search.rootSearch(1, moves);
    EXPECT_EQ(text(search.getBestMove()), "a1a8");
    EXPECT_EQ(search.getScore(), 5);
    ASSERT_EQ(search.calls.size(), 3u);
    EXPECT_EQ(search.calls[0].alpha, -31001);
    EXPECT_EQ(search.calls[0].beta, 31001);
    EXPECT_EQ(search.calls[0].depth, 0);
    EXPECT_EQ(search.calls[1].alpha, -6) << "a null window just above the best score";
    EXPECT_EQ(search.calls[1].beta, -5);
    EXPECT_EQ(search.calls[1].depth, 1) << "the root extends a check";
    EXPECT_EQ(search.calls[2].alpha, -31001) << "the search again, with the window open above";
    EXPECT_EQ(search.calls[2].beta, -5);
}

TEST(HashedAlphaBeta, NodeRateWithoutProcessorTimeIsZero) {
    EXPECT_EQ(HashedAlphaBeta::nodeRate(5000, 0), 0);
    EXPECT_EQ(HashedAlphaBeta::nodeRate(5000, 0.5), 10000);
    EXPECT_EQ(HashedAlphaBeta::nodeRate(1000, 0.3), 3333);
    EXPECT_EQ(HashedAlphaBeta::nodeRate(2000000000, 0.001), 2147483647);
}

}  // namespace
}  // namespace Orvex::Testing
