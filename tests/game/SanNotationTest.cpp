#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Perft.h"
#include "board/Move.h"
#include "board/SimpleMove.h"
#include "game/Game.h"
#include "game/HashTable.h"
#include "game/SanNotation.h"
#include "support/GameChecks.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// The text written for the generated move with that coordinate text.
std::string sanOf(Game& game, const std::string& coordinates) {
    SmartPointer<Move> move = findMove(game, coordinates);
    if (!move.get()) return "no move " + coordinates;
    return SanNotation(move, game).toString();
}

struct WrittenCase {
    const char* fen;
    const char* move;
    const char* text;
};

// Each kind of text the writer produces, with the rival moves that decide disambiguation.
const WrittenCase kWritten[] = {
    {kStart, "g1f3", "Nf3"},
    {kStart, "e2e4", "e4"},
    {kStart, "b1c3", "Nc3"},
    // Two knights reach d2: the file tells them apart.
    {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", "b1d2", "Nbd2"},
    {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", "f3d2", "Nfd2"},
    {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", "f3e5", "Ne5"},
    // Two rooks on one file: the rank.
    {"4k3/8/8/R7/8/8/8/R3K3 w - -", "a1a3", "R1a3"},
    {"4k3/8/8/R7/8/8/8/R3K3 w - -", "a5a3", "R5a3"},
    // Three queens reach e1: h4 shares its file with h1 and its rank with e4.
    {"1k6/8/8/8/4Q2Q/8/8/K6Q w - -", "h4e1", "Qh4e1"},
    {"1k6/8/8/8/4Q2Q/8/8/K6Q w - -", "e4e1", "Qee1"},
    {"1k6/8/8/8/4Q2Q/8/8/K6Q w - -", "h1e1", "Q1e1"},
    // The e2 knight is pinned, yet still a rival for c3.
    {"k3r3/8/8/8/8/8/4N3/1N2K3 w - -", "b1c3", "Nbc3"},
    {"k3r3/8/8/8/8/8/4N3/1N2K3 w - -", "e2c3", "Nec3"},
    // A black piece of the same kind does not count as a rival.
    {"4k3/8/8/8/8/2n5/8/1N2K3 w - -", "b1d2", "Nd2"},
    // Pawn captures always show the file; en passant is written like any pawn capture.
    {"4k3/8/8/3p4/2P1P3/8/8/4K3 w - -", "c4d5", "cxd5"},
    {"4k3/8/8/3p4/2P1P3/8/8/4K3 w - -", "e4d5", "exd5"},
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "e4d5", "exd5"},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", "exd6"},
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "e1d2", "Kd2"},
    {"7k/8/8/3p4/4Q3/8/8/4K3 w - -", "e4d5", "Qxd5"},
    // Promotions: '=' and the piece letter.
    {"8/2k1P3/8/8/8/8/8/4K3 w - -", "e7e8q", "e8=Q"},
    {"8/2k1P3/8/8/8/8/8/4K3 w - -", "e7e8r", "e8=R"},
    {"8/2k1P3/8/8/8/8/8/4K3 w - -", "e7e8b", "e8=B"},
    {"8/2k1P3/8/8/8/8/8/4K3 w - -", "e7e8n", "e8=N+"},
    // Promoting captures: with one capturing pawn and with two.
    {"3r4/4P3/8/8/8/k7/8/4K3 w - -", "e7d8q", "exd8=Q"},
    {"3r4/4P3/8/8/8/k7/8/4K3 w - -", "e7d8n", "exd8=N"},
    {"3r4/4P3/8/8/8/k7/8/4K3 w - -", "e7e8r", "e8=R"},
    {"3r4/2P1P3/8/8/8/k7/8/4K3 w - -", "c7d8q", "cxd8=Q"},
    {"3r4/2P1P3/8/8/8/k7/8/4K3 w - -", "e7d8b", "exd8=B"},
    {"3r4/2P1P3/8/8/8/k7/8/4K3 w - -", "c7c8r", "c8=R"},
    {"4k3/8/8/8/8/8/1p6/R3K3 b - -", "b2a1q", "bxa1=Q+"},
    // Castling, also with check.
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", "O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1c1", "O-O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8", "O-O-O"},
    {"5k2/8/8/8/8/8/8/4K2R w K -", "e1g1", "O-O+"},
    {"3k4/8/8/8/8/8/8/R3K3 w Q -", "e1c1", "O-O-O+"},
    // Check, mate, and a stalemating move without a sign.
    {"k7/8/8/8/8/8/8/1R4K1 w - -", "b1a1", "Ra1+"},
    {"k7/8/8/8/8/8/8/1R4K1 w - -", "b1b8", "Rb8+"},
    {"k7/8/8/8/8/8/8/1R4K1 w - -", "b1b2", "Rb2"},
    {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", "a1a8", "Ra8#"},
    {"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq -", "d8h4", "Qh4#"},
    {"4k3/8/8/8/8/8/8/4KB2 w - -", "f1b5", "Bb5+"},
    {"k7/8/8/8/8/8/8/1Q5K w - -", "b1b6", "Qb6"},
    {"k7/8/8/8/8/8/8/1Q5K w - -", "b1b7", "Qb7+"},
};

TEST(SanNotation, WritesTheExpectedTexts) {
    for (const WrittenCase& c : kWritten) {
        Game game;
        setUp(game, c.fen);
        const std::string before = game.getEpdString();
        EXPECT_EQ(sanOf(game, c.move), c.text) << c.fen << ' ' << c.move;
        EXPECT_EQ(game.getEpdString(), before) << c.fen << ' ' << c.move;
    }
}

TEST(SanNotation, ReadsTheExpectedTexts) {
    for (const WrittenCase& c : kWritten) {
        Game game;
        setUp(game, c.fen);
        const SanNotation notation(std::string(c.text), game);
        ASSERT_TRUE(notation.isValid()) << c.fen << ' ' << c.text;
        ASSERT_TRUE(notation.move().get());
        EXPECT_EQ(coordinateText(*notation.move()), c.move) << c.fen << ' ' << c.text;
    }
}

TEST(SanNotation, WritingTwiceGivesTheSameTextAndStreamAndStringAgree) {
    Game game;
    setUp(game, "1k6/8/8/8/4Q2Q/8/8/K6Q w - -");
    SanNotation notation(findMove(game, "h4e1"), game);
    std::ostringstream out;
    notation.write(out);
    notation.write(out);
    EXPECT_EQ(out.str(), "Qh4e1Qh4e1");
    EXPECT_EQ(notation.toString(), "Qh4e1");
}

// The text is settled when the notation is built: a pawn capture keeps its file after
// the game has played the move (as the move text's last-move notation does).
TEST(SanNotation, APawnCaptureIsWrittenTheSameAfterTheMoveIsMade) {
    Game game;
    setUp(game, "4k3/8/8/3p4/4P3/8/8/4K3 w - -");
    SmartPointer<Move> capture = findMove(game, "e4d5");
    SanNotation notation(capture, game);
    capture->makeOn(game);
    EXPECT_EQ(notation.toString(), "exd5");
    capture->takeBackOn(game);
}

// A move the game does not generate has no rival, not even itself: it is reported, and
// written with its whole origin.
TEST(SanNotation, AMoveTheGameDoesNotGenerateIsReportedAndWrittenInFull) {
    Game game;
    setUp(game, "4k3/8/8/8/8/8/8/1N2K3 w - -");
    ::testing::internal::CaptureStderr();
    SanNotation notation(SimpleMove::create(square("b1"), square("b5")), game);
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(notation.toString(), "Nb1b5");
    EXPECT_EQ(report.rfind("error\nb1b5", 0), 0u) << report;
    EXPECT_NE(report.find("| N |"), std::string::npos) << report;
    EXPECT_EQ(game.getEpdString(), "4k3/8/8/8/8/8/8/1N2K3 w - -");
}

TEST(SanNotationDeathTest, AMoveFromAnEmptySquareStopsTheProgram) {
    Game game;
    setUp(game, kStart);
    EXPECT_DEATH(SanNotation(SimpleMove::create(square("e4"), square("e5")), game),
                 "e4e5\n.*SanNotation:[0-9]+: Orvex::SanNotation::SanNotation\\(.*\\): Assertion `_move->isLegal\\(game\\)' failed\\.");
}

struct RefusedCase {
    const char* fen;
    const char* text;
};

// Only the writer's exact form is read.
const RefusedCase kRefused[] = {
    {kStart, "nf3"},
    {kStart, "Ng1f3"},
    {kStart, "N-f3"},
    {kStart, "Ngf3"},
    {kStart, "g1f3"},
    {kStart, "Nf3+"},
    {kStart, "e5"},
    {kStart, "Pe4"},
    {kStart, ""},
    {"8/2k1P3/8/8/8/8/8/4K3 w - -", "e8Q"},
    {"8/2k1P3/8/8/8/8/8/4K3 w - -", "e8=q"},
    {"8/2k1P3/8/8/8/8/8/4K3 w - -", "e8=N"},
    {"8/2k1P3/8/8/8/8/8/4K3 w - -", "e8"},
    {"3r4/4P3/8/8/8/k7/8/4K3 w - -", "xd8=Q"},
    {"3r4/4P3/8/8/8/k7/8/4K3 w - -", "ed8=Q"},
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "xd5"},
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "d5"},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "exd6e.p."},
    {"4k3/8/8/8/8/8/8/4KB2 w - -", "Bb5"},
    {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", "Ra8+"},
    {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", "Ra8"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "0-0"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "0-0-0"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "o-o"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "Kg1"},
    {"5k2/8/8/8/8/8/8/4K2R w K -", "O-O"},
    {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", "Nd2"},
    {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", "N1d2"},
    {"k3r3/8/8/8/8/8/4N3/1N2K3 w - -", "Nc3"},
    {"1k6/8/8/8/4Q2Q/8/8/K6Q w - -", "Qhe1"},
    {"1k6/8/8/8/4Q2Q/8/8/K6Q w - -", "Q4e1"},
};

TEST(SanNotation, RefusesEveryOtherForm) {
    for (const RefusedCase& c : kRefused) {
        Game game;
        setUp(game, c.fen);
        const std::string before = game.getEpdString();
        const SanNotation notation(std::string(c.text), game);
        EXPECT_FALSE(notation.isValid()) << c.fen << " '" << c.text << "'";
        EXPECT_FALSE(notation.move().get()) << c.fen << " '" << c.text << "'";
        EXPECT_EQ(game.getEpdString(), before);
    }
}

TEST(SanNotation, BlackMovesAreWrittenWithUpperCaseLetters) {
    Game game;
    setUp(game, kStart);
    std::vector<SmartPointer<Move>> made = play(game, {"e2e4"});
    EXPECT_EQ(sanOf(game, "g8f6"), "Nf6");
    EXPECT_EQ(sanOf(game, "e7e5"), "e5");
    EXPECT_FALSE(SanNotation(std::string("nf6"), game).isValid());
    takeBack(game, made);
}

// Asks each move whether it matches a notation, as the writer does for its rivals.
TEST(SanNotation, MovesMatchByDestinationAndTheWrittenOriginParts) {
    Game game;
    setUp(game, "1k6/8/8/8/4Q2Q/8/8/K6Q w - -");
    SanNotation both(findMove(game, "h4e1"), game);
    EXPECT_EQ(both.fromFile(), 7);
    EXPECT_EQ(both.fromRank(), 3);
    EXPECT_TRUE(both.needsFile());
    EXPECT_TRUE(both.needsRank());
    EXPECT_TRUE(both.matches(*findMove(game, "h4e1")));
    EXPECT_FALSE(both.matches(*findMove(game, "h1e1")));
    EXPECT_FALSE(both.matches(*findMove(game, "e4e1")));
    EXPECT_FALSE(both.matches(*findMove(game, "h4e7")));

    SanNotation rank(findMove(game, "h1e1"), game);
    EXPECT_FALSE(rank.needsFile());
    EXPECT_TRUE(rank.needsRank());
    EXPECT_FALSE(rank.matches(*findMove(game, "h4e1")));
    EXPECT_TRUE(rank.matches(*SimpleMove::create(square("a1"), square("e1"))));

    // Without disambiguation any move to the square matches, whatever piece makes it.
    SanNotation alone(findMove(game, "e4e5"), game);
    EXPECT_FALSE(alone.needsFile());
    EXPECT_FALSE(alone.needsRank());
    EXPECT_TRUE(alone.matches(*SimpleMove::create(square("a5"), square("e5"))));
    EXPECT_FALSE(alone.matches(*SimpleMove::create(square("e4"), square("e6"))));
}

// A quiet promotion matches only a quiet promotion to the same piece; a promoting capture
// matches like any move, so its four pieces share one notation.
TEST(SanNotation, PromotionsMatchByPieceAndPromotingCapturesDoNot) {
    Game game;
    setUp(game, "3r3R/4P3/8/8/8/k7/8/4K3 w - -");
    SanNotation queen(findMove(game, "e7e8q"), game);
    EXPECT_TRUE(queen.matches(*findMove(game, "e7e8q")));
    EXPECT_FALSE(queen.matches(*findMove(game, "e7e8n")));
    EXPECT_TRUE(queen.matches(*findMove(game, "h8e8")));

    SanNotation rook(findMove(game, "h8e8"), game);
    EXPECT_EQ(rook.toString(), "Re8");
    EXPECT_FALSE(rook.matches(*findMove(game, "e7e8q")));

    // The four promotions of the capture are its only rivals, and they share its file.
    SanNotation capture(findMove(game, "e7d8q"), game);
    EXPECT_EQ(capture.toString(), "exd8=Q");
    EXPECT_TRUE(capture.needsFile());
    for (const char* other : {"e7d8q", "e7d8r", "e7d8b", "e7d8n"})
        EXPECT_TRUE(capture.matches(*findMove(game, other))) << other;
    EXPECT_FALSE(capture.matches(*findMove(game, "h8d8")));
}

// Walks the legal moves of a tree. Every move is written, and its text must differ from the
// text of every other generated move of its position: reading compares a text with exactly
// those texts, so that is what makes the move read back as itself. Down to readDepth each
// text is also read and must give the move back. The game, and a hash table that follows it,
// stand unchanged after each notation.
class RoundTrip {
public:
    RoundTrip(Game& game, int readDepth) : mGame(game), mReadDepth(readDepth) { mTable.attach(game); }

    void walk(int depth, int ply = 1) {
        if (depth == 0 || ::testing::Test::HasFailure()) return;
        const Representation::Color* mover = mGame.sideToMove();
        const GameSnapshot before = snapshot(mGame, mTable);
        const MoveList moves = generated(mGame);
        std::vector<std::string> written;
        for (const SmartPointer<Move>& move : moves) written.push_back(SanNotation(move, mGame).toString());
        EXPECT_EQ(snapshot(mGame, mTable), before);

        for (std::size_t i = 0; i < moves.size(); ++i) {
            const SmartPointer<Move>& move = moves[i];
            move->makeOn(mGame);
            const bool legal = !mGame.isInCheck(mover);
            if (legal) walk(depth - 1, ply + 1);
            move->takeBackOn(mGame);
            if (!legal) continue;

            ++mMoves;
            const std::string& text = written[i];
            EXPECT_EQ(std::count(written.begin(), written.end(), text), 1) << before << ' ' << text;
            if (ply <= mReadDepth) {
                const SanNotation read(text, mGame);
                ++mReads;
                ASSERT_TRUE(read.isValid()) << before << ' ' << text;
                EXPECT_EQ(coordinateText(*read.move()), coordinateText(*move)) << before << ' ' << text;
                EXPECT_EQ(snapshot(mGame, mTable), before) << text;
            }
            if (::testing::Test::HasFailure()) return;
        }
    }

    long moves() const { return mMoves; }
    long reads() const { return mReads; }

private:
    Game& mGame;
    HashTable mTable{14};
    int mReadDepth;
    long mMoves = 0;
    long mReads = 0;
};

// The sanitizer build and the 32-bit build (emulated on some machines) walk the three
// largest trees one ply less deep.
#if defined(ORVEX_SANITIZE)
constexpr bool kReducedDepths = true;
#else
constexpr bool kReducedDepths = sizeof(void*) < 8;
#endif

struct TreeCase {
    const char* name;
    const char* fen;
    int depth;
    long moves;  // legal moves of the tree: the sum of the perft counts down to its depth
    int reducedDepth;
    long reducedMoves;
};

// Test listings show a row by its name.
void PrintTo(const TreeCase& c, std::ostream* out) { *out << c.name; }

const TreeCase kTrees[] = {
    {"start", kStart, 3, 20 + 400 + 8902, 3, 20 + 400 + 8902},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 3, 48 + 2039 + 97862, 2,
     48 + 2039},
    {"rookEndgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 3, 14 + 191 + 2812, 3, 14 + 191 + 2812},
    {"promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 6 + 264 + 9467, 3,
     6 + 264 + 9467},
    {"discoveries", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 44 + 1486 + 62379, 2, 44 + 1486},
    {"middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3,
     46 + 2079 + 89890, 2, 46 + 2079},
};

class SanRoundTrip : public ::testing::TestWithParam<TreeCase> {};

// Reading a text builds the notation of every generated move, so reading costs as much as
// writing all sibling moves: the reads stop one ply above the deepest, whose texts the
// uniqueness check covers.
TEST_P(SanRoundTrip, EveryMoveOfTheTreeIsWrittenUniquelyAndReadsBackAsItself) {
    const TreeCase& c = GetParam();
    const int depth = kReducedDepths ? c.reducedDepth : c.depth;
    Game game;
    setUp(game, c.fen);
    const std::string before = game.getEpdString();
    RoundTrip trip(game, depth - 1);
    trip.walk(depth);
    EXPECT_EQ(trip.moves(), kReducedDepths ? c.reducedMoves : c.moves);
    EXPECT_GT(trip.reads(), 0);
    EXPECT_EQ(game.getEpdString(), before);
}

INSTANTIATE_TEST_SUITE_P(Game, SanRoundTrip, ::testing::ValuesIn(kTrees),
                         [](const ::testing::TestParamInfo<TreeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Orvex::Testing
