/*
 * Tests GameRecord, which keeps the tags and move text of a game and writes them in PGN form. A
 * new record writes the seven-tag roster and "*". A whole game with castling, en passant,
 * promotions, check and mate is written byte for byte and read back unchanged. Integer tags are
 * written in decimal. Stepping the move text back and adding a move starts a variation,
 * addVariation adds an alternative to the last move, and printTags writes to standard output.
 * DriverGame plays the moves from SAN and hands them to the record.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bench/Perft.h"
#include "board/Move.h"
#include "game/GameRecord.h"
#include "support/DriverGame.h"

namespace Orvex::Testing {
namespace {

// The roster with unknown values and an unfinished result, in the order every written record
// starts with.
const std::string kRoster =
    "[Event \"?\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n[White \"?\"]\n[Black \"?\"]\n"
    "[Result \"*\"]\n";

// Both castlings, en passant, a promoting capture to a queen, a quiet promotion to a
// knight, a capture by the promoted knight, a check and a mate.
const char* const kWholeGame =
    "e4 d5 e5 f5 exf6 Nc6 fxg7 Be6 gxh8=Q Qd7 Qh5+ Bf7 Qd1 O-O-O Nf3 d4 Bb5 d3 O-O dxc2 b3 Kb8 Bb2 c1=N Ba6 "
    "Nxb3 Qxb3 e6 Qxb7#";

// The roster tags come first in their fixed order and the other tags follow sorted by name,
// although the test sets them in another order. The move text is wrapped over three lines and ends
// with the result.
const char* const kWholeRecord =
    "[Event \"Club match\"]\n"
    "[Site \"Basel\"]\n"
    "[Date \"2026.12.17\"]\n"
    "[Round \"2\"]\n"
    "[White \"Orvex\"]\n"
    "[Black \"Opponent\"]\n"
    "[Result \"1-0\"]\n"
    "[BlackElo \"1500\"]\n"
    "[TimeControl \"40/300\"]\n"
    "[WhiteElo \"2000\"]\n"
    "1. e4 d5 2. e5 f5 3. exf6 Nc6 4. fxg7 Be6 5. gxh8=Q Qd7 6. Qh5+ Bf7 7. Qd1 O-O-O\n"
    "8. Nf3 d4 9. Bb5 d3 10. O-O dxc2 11. b3 Kb8 12. Bb2 c1=N 13. Ba6 Nxb3 14. Qxb3\n"
    "e6 15. Qxb7# 1-0\n";

// Splits on any white space, so the game text may be written as one line.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> result;
    for (std::string word; in >> word;) result.push_back(word);
    return result;
}

std::string written(GameRecord& record) {
    std::ostringstream out;
    record.write(out);
    return out.str();
}

TEST(GameRecordTest, NewRecordWritesTheRosterAndAStar) {
    GameRecord record;
    EXPECT_EQ(kRoster + "*\n", written(record));
    EXPECT_EQ(0, record.plyCount());
}

TEST(GameRecordTest, WholeGameByteForByte) {
    DriverGame driver;
    GameRecord record;
    // Each SAN word is played on the driver, and the resulting move is added to the record.
    for (const std::string& san : words(kWholeGame)) record.addMove(driver.play(san));
    record.setTag("TimeControl", "40/300");
    // Integer values go through the int overload of setTag and are written as decimal text.
    record.setTag("WhiteElo", 2000);
    record.setTag("BlackElo", 1500);
    record.setTag("Event", "Club match");
    record.setTag("Site", "Basel");
    record.setTag("Date", "2026.12.17");
    record.setTag("Round", 2);
    record.setTag("White", "Orvex");
    record.setTag("Black", "Opponent");
    record.setTag("Result", "1-0");
    EXPECT_EQ(kWholeRecord, written(record));
    // Black has no move after the mate; isStalemate covers mate as well as stalemate.
    EXPECT_TRUE(driver.game().isStalemate());
    // The record's position after ply 29 must match the driver's game, so the stored moves replay
    // to the same place.
    EXPECT_EQ(driver.game().getForsytheString(), record.getForsytheString(29));
}

TEST(GameRecordTest, ReadingAWrittenRecordGivesItBack) {
    GameRecord record;
    std::istringstream in(kWholeRecord);
    record.read(in);
    EXPECT_EQ(29, record.plyCount());
    // A value read from text comes back as that text.
    EXPECT_EQ("1500", record.getTag("BlackElo"));
    EXPECT_EQ(kWholeRecord, written(record));
}

TEST(GameRecordTest, IntTagsAreWrittenInDecimal) {
    GameRecord record;
    record.setTag("WhiteClock", -5);
    record.setTag("BlackClock", 0);
    EXPECT_EQ("-5", record.getTag("WhiteClock"));
    EXPECT_EQ("0", record.getTag("BlackClock"));
}

// After an undo the driver's next move goes into a variation; the record is written while
// the game goes on and can still be stepped back.
TEST(GameRecordTest, UndoneMovesStayOnTheMainLine) {
    DriverGame driver;
    GameRecord record;
    for (const char* san : {"e4", "e5", "Nf3"}) record.addMove(driver.play(san));
    // The driver and the record are stepped back together, so the next added move fits the
    // record's position.
    driver.takeBack();
    record.moveText().backward();
    record.addMove(driver.play("Bc4"));
    EXPECT_EQ(kRoster + "1. e4 e5 2. Nf3 ( 2. Bc4 ) *\n", written(record));
    driver.takeBack();
    record.moveText().backward();
    record.addMove(driver.play("d4"));
    // The second alternative after the same undo gets its own parenthesis, and Nf3 stays on the
    // main line.
    EXPECT_EQ(kRoster + "1. e4 e5 2. Nf3 ( 2. Bc4 ) ( 2. d4 ) *\n", written(record));
}

TEST(GameRecordTest, AddedVariationIsAnAlternativeToTheLastMove) {
    DriverGame driver;
    GameRecord record;
    for (const char* san : {"e4", "e5", "Nf3"}) record.addMove(driver.play(san));
    DriverGame sideline;
    // A second driver replays the opening so that its moves fit the position before 2. Nf3.
    sideline.play("e4");
    sideline.play("e5");
    record.addVariation({sideline.play("Nc3"), sideline.play("Nf6")});
    // The record stands after Nf3 again.
    record.addMove(driver.play("Nc6"));
    // SAN text is played from the record's own position: Bb5 fits for White, but not for Black on
    // the next turn, so the second call returns false and the text shows only one Bb5.
    EXPECT_TRUE(record.addMove("Bb5"));
    EXPECT_FALSE(record.addMove("Bb5"));
    EXPECT_EQ(kRoster + "1. e4 e5 2. Nf3 ( 2. Nc3 Nf6 ) Nc6 3. Bb5 *\n", written(record));
    // Ply indexes start at zero, so index 1 is Black's first move.
    EXPECT_EQ("e7e5", coordinateText(*record.moveAt(1)));
}

TEST(GameRecordTest, PrintTagsWritesTheTagSectionToStandardOutput) {
    GameRecord record;
    ::testing::internal::CaptureStdout();
    record.printTags();
    EXPECT_EQ(kRoster, ::testing::internal::GetCapturedStdout());
}

}  // namespace
}  // namespace Orvex::Testing
