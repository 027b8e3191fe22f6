/*
 * Tests the check sentry, which keeps an in-check flag for each side of a game and tracks where
 * the kings stand. The first test makes single moves covering discovered checks, pins, promotion,
 * castling, en passant and king moves. After each move it compares both flags with the expected
 * values and with the board, then checks that take-back restores flags and position. The second
 * test drives a capture of a king: the make throws a CheckSentry pointer, prints diagrams to
 * standard error, and the game must be exactly as before the capture. The last two tests attach an
 * extra sentry to check king lookup, flag tracking, leaving on destruction and verifyKings
 * reporting a missing king.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "bench/Perft.h"
#include "board/Board.h"
#include "game/CheckSentry.h"
#include "game/Game.h"
#include "game/HashTable.h"
#include "support/GameChecks.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

using Representation::black;
using Representation::white;

// Builds the diagram that a board holding the given placement prints, so expected error output can
// be assembled from placement text. A placement that fails to read is recorded as a test failure
// rather than stopping the test.
std::string diagramOf(const std::string& placement) {
    Board board;
    std::istringstream in(placement);
    EXPECT_TRUE(board.readPlacement(in)) << placement;
    std::ostringstream out;
    board.print(out);
    return out.str();
}

TEST(CheckSentry, FlagsAfterAMove) {
    // The two flags are those expected after the move, for both sides, including the side that
    // just moved.
    struct Case {
        const char* name;
        const char* fen;
        const char* move;
        bool whiteInCheck;
        bool blackInCheck;
    };
    // Example: in "pinned piece off its line" the bishop leaves the e-file, so the rook on e7
    // reaches e1 and White's own flag is set. In "en passant opens the rank", d5xc6 empties both
    // c5 and d5, so the rook on h5 sees the king on a5.
    const Case cases[] = {
        {"discovered check", "4k3/8/8/8/8/8/4N3/4R1K1 w - -", "e2c3", false, true},
        {"discovered check by Black", "4k3/8/8/8/4r3/8/4n3/4K3 b - -", "e2c3", true, false},
        {"knight check", "4k3/8/8/8/4N3/8/8/4K3 w - -", "e4f6", false, true},
        {"pawn check", "4k3/8/8/8/8/5p2/8/4K3 b - -", "f3f2", true, false},
        {"capture next to the king", "4k3/4r3/8/8/8/8/4R3/4K3 w - -", "e2e7", false, true},
        {"pinned piece along its line", "4k3/4r3/8/8/8/8/4R3/4K3 w - -", "e2e5", false, false},
        {"pinned piece off its line", "4k3/4r3/8/8/8/8/4B3/4K3 w - -", "e2d3", true, false},
        {"pinned knight", "4k3/4n3/8/8/8/8/8/4RK2 b - -", "e7c6", false, true},
        {"promotion", "k7/4P3/8/8/8/8/8/4K3 w - -", "e7e8q", false, true},
        {"castling rook", "5k2/8/8/8/8/8/8/4K2R w K -", "e1g1", false, true},
        {"en passant opens the rank", "8/8/8/K1pP3r/8/8/8/7k w - c6", "d5c6", true, false},
        {"en passant opens a diagonal to the mover", "6b1/8/8/3pP3/8/8/K7/7k w - d6", "e5d6", true, false},
        {"en passant opens a diagonal to the opponent", "8/1k6/8/3pP3/8/5B2/8/K7 w - d6", "e5d6", false, true},
        {"king steps out of check", "4k3/8/8/8/8/8/8/4K2r w - -", "e1f2", false, false},
        {"king stays on the checked rank", "4k3/8/8/8/8/8/8/4K2r w - -", "e1d1", true, false},
        {"king steps into check", "4k3/3r4/8/8/8/8/8/4K3 w - -", "e1d1", true, false},
        {"check blocked", "4k3/8/8/8/8/8/6B1/4K2r w - -", "g2f1", false, false},
        {"knight leaves the rank", "4k3/8/8/8/8/8/8/4K1Nr w - -", "g1h3", true, false},
        {"checker taken", "4k3/8/8/8/8/6N1/8/4K2r w - -", "g3h1", false, false},
    };
    for (const Case& c : cases) {
        Game game;
        setUp(game, c.fen);
        // The flags before the move are kept so the take-back below is checked against them, not
        // only against the board.
        const bool whiteBefore = game.isInCheck(white), blackBefore = game.isInCheck(black);
        const SmartPointer<Move> move = findMove(game, c.move);
        ASSERT_TRUE(move.get()) << c.name;
        move->makeOn(game);
        EXPECT_EQ(game.isInCheck(white), c.whiteInCheck) << c.name;
        EXPECT_EQ(game.isInCheck(black), c.blackInCheck) << c.name;
        EXPECT_TRUE(checkFlagsMatchBoard(game)) << c.name;
        move->takeBackOn(game);
        EXPECT_EQ(game.isInCheck(white), whiteBefore) << c.name;
        EXPECT_EQ(game.isInCheck(black), blackBefore) << c.name;
        // The case strings are written in the four-field form getEpdString gives, so this also
        // shows that side to move, rights and en passant square come back.
        EXPECT_EQ(game.getEpdString(), c.fen) << c.name;
    }
    // A quiet reply keeps the flag of a king that the move before left attacked.
    Game game;
    // The king starts on d1 beside the rook's rank; d1e1 keeps it on rank 1 under the rook, and
    // Black's reply e8d8 neither blocks nor captures. The white flag must therefore survive a move
    // by the other side.
    setUp(game, "4k3/8/8/8/8/8/8/3K3r w - -");
    auto made = play(game, {"d1e1", "e8d8"});
    EXPECT_TRUE(game.isInCheck(white));
    EXPECT_FALSE(game.isInCheck(black));
    EXPECT_TRUE(checkFlagsMatchBoard(game));
}

TEST(CheckSentry, CapturedKingIsReportedAndTheMoveTakenBack) {
    // A set-up position never leaves the side not to move in check; a move that leaves its
    // own king attacked does.
    struct Case {
        const char* fen;
        const char* kingLeftAttacked;
        const char* move;
        const char* report;
        const char* placementAfter;
        const char* text;
    };
    // In the first case Black's e8e7 puts its king on the e-file in front of the rook on e2, and
    // e2e7 then captures it. The report names the captured king, and the text is the capture in
    // coordinate form.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/4R3/4K3 b - -", "e8e7", "e2e7", "black king captured!", "8/4R3/8/8/8/8/8/4K3", "e2xe7"},
        {"4k3/4r3/8/8/8/8/8/4K3 w - -", "e1e2", "e7e2", "white king captured!", "4k3/8/8/8/8/8/4r3/8", "e7xe2"},
        {"8/8/8/8/8/3k4/8/4K3 b - -", "d3d2", "e1d2", "black king captured!", "8/8/8/8/8/8/3K4/8", "e1xd2"},
    };
    for (const Case& c : cases) {
        Game game;
        // The table is attached before setUp so it follows the same position as the game and is
        // part of each snapshot comparison.
        HashTable table(14);
        table.attach(game);
        setUp(game, c.fen);
        auto made = play(game, {c.kingLeftAttacked});
        // The snapshot is taken with the mover's king already left attacked, so equality below
        // means the failed capture restored exactly this state.
        const GameSnapshot before = snapshot(game, table);
        const Square whiteKing = game.findKing(white), blackKing = game.findKing(black);
        const std::string placementBefore = game.getEpdString();
        const SmartPointer<Move> capture = findMove(game, c.move);
        ASSERT_TRUE(capture.get()) << c.fen;

        CheckSentry* thrown = nullptr;
        ::testing::internal::CaptureStderr();
        try {
            capture->makeOn(game);
        } catch (CheckSentry* sentry) {
            thrown = sentry;
        }
        // Expected output: the report line, the board after the capture, the move text, then the
        // board before it. The EPD is cut at its first blank because diagramOf reads only a
        // placement.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  std::string(c.report) + "\n" + diagramOf(c.placementAfter) + c.text +
                      diagramOf(placementBefore.substr(0, placementBefore.find(' '))))
            << c.fen;

        // The game is as before the move and goes on; the thrown sentry is the game's.
        ASSERT_NE(thrown, nullptr) << c.fen;
        // The sentry that was thrown must still find both kings where the board has them, and its
        // flags must be the game's flags from before.
        ASSERT_TRUE(thrown->verifyKings()) << c.fen;
        EXPECT_EQ(thrown->isInCheck(white), before.whiteInCheck);
        EXPECT_EQ(snapshot(game, table), before) << c.fen;
        EXPECT_EQ(game.findKing(white), whiteKing) << c.fen;
        EXPECT_EQ(game.findKing(black), blackKing) << c.fen;
        EXPECT_TRUE(game.board().isConsistent());
        // Every generated move is made and taken back to show that the flags still follow the
        // board after the aborted capture. Moves onto a king's square are skipped because they
        // would capture a king and throw again.
        for (const SmartPointer<Move>& move : generated(game)) {
            if (move->destination() == whiteKing || move->destination() == blackKing) continue;
            move->makeOn(game);
            EXPECT_TRUE(checkFlagsMatchBoard(game)) << c.fen << " then " << coordinateText(*move);
            move->takeBackOn(game);
        }
        EXPECT_EQ(snapshot(game, table), before) << c.fen;
    }
}

TEST(CheckSentry, SecondSentryFindsTheKingsAndLeavesTheLateListWhenDestroyed) {
    Game game;
    auto made = play(game, {"e2e4", "e7e5", "e1e2"});
    {
        // The extra sentry lives only in this block, so its destructor runs before the moves
        // played after it.
        CheckSentry extra;
        extra.attach(game);
        EXPECT_EQ(extra.findKing(white), square("e2"));
        EXPECT_EQ(extra.findKing(black), square("e8"));
        EXPECT_TRUE(extra.verifyKings());
        // Qh4 does not reach the king on e2: its diagonal runs g3, f2, e1, and f2 holds a pawn.
        auto check = play(game, {"d8h4"});
        EXPECT_FALSE(extra.isInCheck(white));
        // After Ke3 the queen on g3 attacks e3 along the third rank through the empty f3.
        auto more = play(game, {"e2e3", "h4g3"});
        EXPECT_TRUE(extra.isInCheck(white));
        EXPECT_EQ(extra.findKing(white), square("e3"));
        takeBack(game, more);
        EXPECT_EQ(extra.findKing(white), square("e2"));
        EXPECT_FALSE(extra.isInCheck(white));
    }
    // Gone from the game: later moves reach only the game's own sentry.
    auto after = play(game, {"g1f3", "b8c6"});
    EXPECT_TRUE(checkFlagsMatchBoard(game));
    EXPECT_EQ(after.size(), 2u);
}

TEST(CheckSentry, VerifyKingsReportsAKingThatIsNotThere) {
    Game game;
    CheckSentry extra;
    extra.attach(game);
    const Piece* king = game.board().at(square("e1"));
    // The king is lifted through the board, not by a move, so the sentry still holds e1 for White.
    game.board().remove(square("e1"));
    std::ostringstream board;
    game.board().print(board);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(extra.verifyKings());
    // The report is the board diagram followed by the square the sentry holds for each king.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), board.str() + "white: e1\nblack: e8\n");
    // Putting the same piece object back on e1 makes the check pass again.
    game.board().put(king, square("e1"));
    EXPECT_TRUE(extra.verifyKings());
}

}  // namespace
}  // namespace Orvex::Testing
