#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/Move.h"
#include "game/Game.h"
#include "game/MoveText.h"
#include "game/SanNotation.h"
#include "support/DriverGame.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> result;
    for (std::string word; in >> word;) result.push_back(word);
    return result;
}

// Plays a script on a driver's game and the move text, as the engine does: SAN words are
// moves handed on from the driver's game, "undo" takes one back on both.
void playScript(DriverGame& driver, MoveText& text, const std::string& script) {
    for (const std::string& word : words(script)) {
        if (word == "undo") {
            driver.takeBack();
            text.backward();
        } else {
            text.addMove(driver.play(word));
        }
    }
}

std::string written(MoveText& text) {
    std::ostringstream out;
    text.write(out);
    return out.str();
}

std::string readThenWritten(const std::string& pgn) {
    MoveText text;
    std::istringstream in(pgn);
    text.read(in);
    return written(text);
}

TEST(MoveTextTest, EmptyMoveTextWritesNothing) {
    MoveText text;
    EXPECT_EQ("", written(text));
    EXPECT_EQ(0, text.plyCount());
}

TEST(MoveTextTest, MovesAndTakeBacksAreWrittenByteForByte) {
    struct Case {
        const char* script;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"e4", "1. e4 "},
        {"e4 e5 Nf3", "1. e4 e5 2. Nf3 "},
        {"e4 e5 undo c5", "1. e4 e5 ( 1... c5 ) "},
        {"e4 e5 undo c5 Nf3", "1. e4 e5 ( 1... c5 2. Nf3 ) "},
        {"e4 undo e4", "1. e4 ( 1. e4 ) "},
        {"e4 undo d4 undo c4", "1. e4 ( 1. d4 ) ( 1. c4 ) "},
        {"e4 e5 Nf3 Nc6 undo undo undo c5 Nf3 d6 undo Nc6",
         "1. e4 e5 ( 1... c5 2. Nf3 d6 ( 2... Nc6 ) ) 2. Nf3 Nc6 "},
        {"e4 d5 exd5 Qxd5 Nc3 Qa5 d4 Nf6 Nf3 Bf5 Bc4 e6 Bd2 c6 Qe2 Bb4 O-O-O Nbd7 a3 O-O",
         "1. e4 d5 2. exd5 Qxd5 3. Nc3 Qa5 4. d4 Nf6 5. Nf3 Bf5 6. Bc4 e6 7. Bd2 c6 8.\n"
         "Qe2 Bb4 9. O-O-O Nbd7 10. a3 O-O "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        DriverGame driver;
        MoveText text;
        playScript(driver, text, c.script);
        EXPECT_EQ(c.expected, written(text));
    }
}

TEST(MoveTextTest, ReadingWhatWasWrittenGivesTheSameTree) {
    const std::vector<std::string> texts = {
        "1. e4 ( 1. d4 d5 ) e5 { good } 2. Nf3 ",
        "1. e4 e5 ( 1... c5 2. Nf3 d6 ( 2... Nc6 ) ) 2. Nf3 Nc6 ",
        "1. e4 { king's pawn } ( 1. d4 { queen's pawn } ) ( 1. c4 ) e5 2. f4 exf4 ( 2...\n"
        "d5 3. exd5 ) 3. Nf3 ",
        "1. e4 d5 2. exd5 Qxd5 3. Nc3 Qa5 4. d4 Nf6 5. Nf3 Bf5 6. Bc4 e6 7. Bd2 c6 8.\n"
        "Qe2 Bb4 9. O-O-O Nbd7 10. a3 O-O ",
    };
    for (const std::string& pgn : texts) {
        SCOPED_TRACE(pgn);
        EXPECT_EQ(pgn, readThenWritten(pgn));
    }
}

// A variation inside a variation may be an alternative to any move of the enclosing one;
// after it the enclosing line goes on from that move.
TEST(MoveTextTest, NestedVariationsGoOnFromTheMoveTheyBranchedAt) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"1. e4 e5 ( 1... c5 ( 1... e6 ) 2. Nf3 ) 2. Nf3 *", "1. e4 e5 ( 1... c5 2. Nf3 ) ( 1... e6 ) 2. Nf3 "},
        {"1. e4 e5 2. Nf3 ( 2. Nc3 ( 2. f4 exf4 ( 2... d5 ) ) Nf6 ) Nc6 *",
         "1. e4 e5 2. Nf3 ( 2. Nc3 Nf6 ) ( 2. f4 exf4 ( 2... d5 ) ) Nc6 "},
        {"1. d4 ( 1. e4 e5 ( 1... c5 2. Nf3 ( 2. Nc3 ( 2. f4 ) Nc6 ) d6 ) ) d5 *",
         "1. d4 ( 1. e4 e5 ( 1... c5 2. Nf3 ( 2. Nc3 Nc6 ) ( 2. f4 ) d6 ) ) d5 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(c.expected, readThenWritten(c.input));
        EXPECT_EQ(c.expected, readThenWritten(c.expected));
    }
}

TEST(MoveTextTest, ReadingFollowsTheMainLineAndEndsAtTheRoot) {
    MoveText text;
    std::istringstream in("1. e4 ( 1. d4 ) e5 2. Nf3 ( 2. f4 ) Nc6 *");
    text.read(in);
    EXPECT_EQ(4, text.plyCount());
    EXPECT_EQ("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R/w", text.getForsytheString(4));
    DriverGame driver;
    driver.play("e4");
    driver.play("e5");
    EXPECT_TRUE(text.moveAt(2)->equals(*driver.play("Nf3")));
}

TEST(MoveTextTest, ReadingEndsAtAResultAWordItCannotUseOrTheEndOfInput) {
    struct Case {
        const char* input;
        const char* expected;
        const char* left;
    };
    const std::vector<Case> cases = {
        {"1. e4 ( 1. d4 ) e5 * 2. Nf3", "1. e4 ( 1. d4 ) e5 ", "2."},
        {"1. e4 e5 1-0 Nf3", "1. e4 e5 ", "Nf3"},
        {"1. e4 e5 0-1", "1. e4 e5 ", ""},
        {"1. e4 e5 1/2-1/2", "1. e4 e5 ", ""},
        {"1. e4 e5 2. Nf3", "1. e4 e5 2. Nf3 ", ""},
        {"1. e4 e5 2. Ng1f3 Nc6", "1. e4 e5 ", "Nc6"},
        {"1. e4 e5 2. (Nf3)", "1. e4 e5 ", ""},
        {"1. e4 { unfinished comment", "1. e4 { unfinished comment } ", ""},
        {"1. e4 { } e5", "1. e4 e5 ", ""},
        {"1. e4 ( 1. d4", "1. e4 ( 1. d4 ) ", ""},
        {"( 1. e4 ) d4", "", "1."},
        {") e4", "", "e4"},
        // A "(" right after another one has no move to branch from.
        {"1. e4 ( 1. d4 d5 ( ( 1. c4 ) ) ) e5 *", "1. e4 ( 1. d4 d5 ) ", "1."},
        // A move that leaves its own king attacked is not taken.
        {"1. e4 f6 2. Qh5+ a6 3. Qxe8 *", "1. e4 f6 2. Qh5+ ", "3."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        MoveText text;
        std::istringstream in(c.input);
        text.read(in);
        EXPECT_EQ(c.expected, written(text));
        std::string left;
        in >> left;
        EXPECT_EQ(c.left, left);
    }
}

// A line ends right after the first token that takes it past column 74.
TEST(MoveTextTest, LinesBreakAfterTheTokenThatPassesColumn74) {
    DriverGame driver;
    MoveText text;
    playScript(driver, text, "Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1 Ng8");
    const std::string first = "1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 5. Nf3 Nf6 6. Ng1 Ng8 7. Nf3 Nf6";
    ASSERT_EQ(76u, first.size());
    EXPECT_EQ(first + "\n8. Ng1 Ng8 ", written(text));

    // A comment is one token however long.
    const std::string comment(100, 'x');
    std::istringstream in("1. e4 { " + comment + " } e5 2. Nf3 ");
    MoveText commented;
    commented.read(in);
    EXPECT_EQ("1. e4 { " + comment + "\n} e5 2. Nf3 ", written(commented));
}

TEST(MoveTextTest, WritingLeavesTheMoveTextWhereItStood) {
    DriverGame driver;
    MoveText text;
    playScript(driver, text, "e4 e5 Nf3");
    written(text);
    // Nc3 can follow only where the move text stands after e5.
    driver.takeBack();
    text.backward();
    text.addMove(driver.play("Nc3"));
    EXPECT_EQ("1. e4 e5 2. Nf3 ( 2. Nc3 ) ", written(text));
    EXPECT_EQ("Nc3", text.lastMoveSan().toString());
}

// The move text plays its own game's move, never the object the driver made on its game:
// the driver's capture keeps the driver's piece, and each board owns its own pieces.
TEST(MoveTextTest, PlaysItsOwnMoveForTheDriversMove) {
    DriverGame driver;
    MoveText text;
    playScript(driver, text, "e4 d5 exd5 Qxd5 Nc3");
    SmartPointer<Move> capture = driver.play("Qxa2");
    const int handles = capture.useCount();
    text.addMove(capture);
    EXPECT_EQ(handles, capture.useCount());
    SmartPointer<Move> own = text.lastMoveSan().move();
    EXPECT_NE(capture.get(), own.get());
    EXPECT_TRUE(capture->equals(*own));

    // Undo the capture, play on, write, and replay the text on a fresh move text.
    driver.takeBack();
    text.backward();
    playScript(driver, text, "Qe5+ Be2 Qxe2+ Ngxe2");
    const std::string pgn = written(text);
    EXPECT_EQ("1. e4 d5 2. exd5 Qxd5 3. Nc3 Qxa2 ( 3... Qe5+ 4. Be2 Qxe2+ 5. Ngxe2 ) ", pgn);
    EXPECT_EQ(pgn, readThenWritten(pgn));
    playScript(driver, text, "Nf6 undo undo undo undo undo");
    EXPECT_EQ(pgn.substr(0, pgn.size() - 2) + "Nf6 ) ", written(text));
}

// A promoting capture equals the other promotions of the same capture; the printed text
// tells them apart.
TEST(MoveTextTest, PromotionsAreMatchedByTheirPiece) {
    DriverGame driver;
    MoveText text;
    playScript(driver, text, "e4 d5 e5 f5 exf6 Nc6 fxg7 Be6 gxh8=N undo gxh8=R undo gxh8=B undo gxh8=Q");
    EXPECT_EQ("1. e4 d5 2. e5 f5 3. exf6 Nc6 4. fxg7 Be6 5. gxh8=N ( 5. gxh8=R ) ( 5. gxh8=B\n"
              ") ( 5. gxh8=Q ) ",
              written(text));
}

TEST(MoveTextTest, AMoveTheOwnGameDoesNotHaveIsRefusedWithNothingChanged) {
    DriverGame driver;
    MoveText text;
    playScript(driver, text, "e4");
    SmartPointer<Move> reply = driver.play("e5");
    text.backward();
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(text.addMove(reply), std::runtime_error);
    EXPECT_EQ(0u, ::testing::internal::GetCapturedStderr().rfind("illegal move e7e5\n", 0));
    EXPECT_EQ("1. e4 ", written(text));
    // Still at the root.
    DriverGame fresh;
    text.addMove(fresh.play("d4"));
    EXPECT_EQ("1. e4 ( 1. d4 ) ", written(text));
}

TEST(MoveTextTest, StepsAlongTheTree) {
    MoveText text;
    std::istringstream in("1. e4 e5 ( 1... c5 ) ( 1... e6 ) 2. Nf3 *");
    text.read(in);
    EXPECT_EQ(3, text.plyCount());
    EXPECT_EQ(nullptr, text.moveAt(-1).get());
    EXPECT_EQ("e2e4", coordinateText(*text.moveAt(0)));
    EXPECT_EQ("e7e5", coordinateText(*text.moveAt(1)));
    EXPECT_EQ("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/b", text.getForsytheString(1));

    // From the position after e4: follow picks by SAN text among all continuations.
    EXPECT_FALSE(text.follow("d5"));
    EXPECT_TRUE(text.follow("e6"));
    EXPECT_EQ("e6", text.lastMoveSan().toString());
    std::ostringstream out;
    text.playRandomContinuation(out);
    EXPECT_EQ("resign", out.str());
    text.backward();
    text.forward();
    EXPECT_EQ("e5", text.lastMoveSan().toString());
    out.str("");
    text.playRandomContinuation(out);
    EXPECT_EQ("move Nf3", out.str());
    text.rewind();
    EXPECT_TRUE(text.addMove("d4"));
    EXPECT_FALSE(text.addMove("d4"));
    EXPECT_EQ("1. e4 ( 1. d4 ) e5 ( 1... c5 ) ( 1... e6 ) 2. Nf3 ", written(text));
}

TEST(MoveTextTest, VariationsOfSeveralMovesEndBackOnTheMainLine) {
    DriverGame driver;
    MoveText text;
    playScript(driver, text, "e4 e5 Nf3");
    text.beginVariation();
    EXPECT_TRUE(text.addMove("Nc3"));
    EXPECT_TRUE(text.addMove("Nf6"));
    text.endVariation();
    // Back after Nf3, so Black's reply follows it.
    text.addMove(driver.play("Nc6"));
    EXPECT_EQ("1. e4 e5 2. Nf3 ( 2. Nc3 Nf6 ) Nc6 ", written(text));
}

}  // namespace
}  // namespace Orvex::Testing
