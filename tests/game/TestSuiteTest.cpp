#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/TestSuite.h"
#include "support/TemporaryFolder.h"

namespace Orvex::Testing {
namespace {

const std::string kEpdSuite =
    "# a comment line\n"
    " r1b2rk1/pp3ppp/2n5/8/8/8/PPP2PPP/R1B2RK1 w - - id \"indented\";\n"
    "r1b2rk1/pp3ppp/2n5/8/8/8/PPP2PPP/R1B2RK1 w - - bm Nd5; id \"one\";\n"
    "\n"
    "\t\n"
    "8/8/8/8/8/8/8/8 w - - id \"empty board\";\n"
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 predicted true; pv e5;";

const std::string kThreeWordSuite =
    "# mates in one\n"
    "6k1/5ppp/8/8/8/8/8/R5K1/w Ra8# mate.1\n"
    "8/8/8/8/8/8/8/8 Ra8 short\n"
    "\n"
    " 4k3/8/8/8/8/8/8/4K2R/w Rh8+ indented\n"
    "4k3/8/8/8/8/8/8/4K2R/w Rh8+ check.1\n";

TEST(TestSuiteTest, EpdSuiteSkipsCommentsAndShortPlacements) {
    TemporaryFolder folder;
    TestSuite suite(folder.write("suite.epd", kEpdSuite).c_str());
    ASSERT_EQ(2, suite.numberOfPositions());
    EXPECT_EQ("\"one\"", suite.position(0).id());
    EXPECT_EQ("Nd5", suite.position(0).targetMove());
    EXPECT_EQ("w", suite.position(0).sideToMove());
    // The last line has no line end.
    EXPECT_EQ("e3", suite.position(1).enPassant());
    EXPECT_EQ("true", suite.position(1).operation("predicted"));
    EXPECT_EQ("e5", suite.position(1).operation("pv"));
}

TEST(TestSuiteTest, OtherNamesHoldThreeWordLines) {
    TemporaryFolder folder;
    for (const char* name : {"missed.fen", "suite.epD"}) {
        SCOPED_TRACE(name);
        TestSuite suite(folder.write(name, kThreeWordSuite).c_str());
        ASSERT_EQ(2, suite.numberOfPositions());
        EXPECT_EQ("6k1/5ppp/8/8/8/8/8/R5K1/w", suite.position(0).placement());
        EXPECT_EQ("Ra8#", suite.position(0).targetMove());
        EXPECT_EQ("mate.1", suite.position(0).id());
        EXPECT_EQ("", suite.position(0).sideToMove());
        EXPECT_EQ("check.1", suite.position(1).id());
    }
}

TEST(TestSuiteTest, AnEpdFileReadAsThreeWordLinesTakesItsFirstWords) {
    TemporaryFolder folder;
    TestSuite suite(folder.write("suite.EPD", "4k3/8/8/8/8/8/8/4K2R w K - bm Rh8+;\n").c_str());
    ASSERT_EQ(1, suite.numberOfPositions());
    EXPECT_EQ("w", suite.position(0).targetMove());
    EXPECT_EQ("K", suite.position(0).id());
}

// Lines are read in pieces of at most 1999 characters: such a line is read whole, a longer
// one is cut there and ends the reading.
TEST(TestSuiteTest, LinesOfMoreThan1999CharactersEndTheReading) {
    const std::string record = "4k3/8/8/8/8/8/8/4K2R w K - c0 ";
    const std::string last = "6k1/5ppp/8/8/8/8/8/R5K1 w - - id \"after\";\n";
    TemporaryFolder folder;

    const std::string longest = record + std::string(1999 - record.size(), 'c');
    TestSuite whole(folder.write("whole.epd", longest + "\n" + last).c_str());
    ASSERT_EQ(2, whole.numberOfPositions());
    EXPECT_EQ(1999 - record.size(), whole.position(0).operation("c0").size());
    EXPECT_EQ("\"after\"", whole.position(1).id());

    TestSuite cut(folder.write("cut.epd", longest + "c\n" + last).c_str());
    ASSERT_EQ(1, cut.numberOfPositions());
    EXPECT_EQ(1999 - record.size(), cut.position(0).operation("c0").size());
}

TEST(TestSuiteTest, MissingFileOrEmptyNameGivesAnEmptySuite) {
    TemporaryFolder folder;
    EXPECT_EQ(0, TestSuite(folder.path("absent.epd").c_str()).numberOfPositions());
    EXPECT_EQ(0, TestSuite("").numberOfPositions());
}

TEST(TestSuiteTest, PositionOutsideTheListRaises) {
    TemporaryFolder folder;
    TestSuite suite(folder.write("suite.epd", kEpdSuite).c_str());
    EXPECT_THROW(suite.position(suite.numberOfPositions()), std::out_of_range);
    EXPECT_THROW(suite.position(-1), std::out_of_range);
    EXPECT_NO_THROW(suite.position(suite.numberOfPositions() - 1));
}

}  // namespace
}  // namespace Orvex::Testing
