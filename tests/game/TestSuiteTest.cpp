/*
 * Tests TestSuite, which loads a suite file and runs its positions. A name ending in lowercase
 * ".epd" is read as EPD lines, and any other name as three-word lines. run and runWithStatistics
 * solve each position and print a verdict. They write HTML pages of ten entries each, a summary
 * page after the last entry, and a suite.html report into the working folder. With statistics they
 * also write missed and refused positions to missed.fen and average the branching factors. The
 * helpers build suites of mates in one and add up the entries' node counts, so each summary can be
 * checked against its pages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/TestSuite.h"
#include "support/Positions.h"
#include "support/TemporaryDirectory.h"
#include "support/TemporaryFolder.h"

namespace Orvex::Testing {
namespace {

// The comment, the blank and tab-only lines, the indented line and the empty-board line are
// skipped, leaving "one" and the last line.
const std::string kEpdSuite =
    "# a comment line\n"
    " r1b2rk1/pp3ppp/2n5/8/8/8/PPP2PPP/R1B2RK1 w - - id \"indented\";\n"
    "r1b2rk1/pp3ppp/2n5/8/8/8/PPP2PPP/R1B2RK1 w - - bm Nd5; id \"one\";\n"
    "\n"
    "\t\n"
    "8/8/8/8/8/8/8/8 w - - id \"empty board\";\n"
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 predicted true; pv e5;";

// The three-word counterpart. The comment, the empty-board line, the blank line and the indented
// line are skipped, leaving mate.1 and check.1.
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
    // Neither ".fen" nor ".epD" is the lowercase ".epd", so both names are read as three-word
    // lines, which have no side field.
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
    // ".EPD" is read as three-word lines too, so the words after the placement, "w" and "K",
    // become the target and the identifier.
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

    // The record plus its padding is exactly 1999 characters, the longest line read whole. The c0
    // operand is the padding alone.
    const std::string longest = record + std::string(1999 - record.size(), 'c');
    TestSuite whole(folder.write("whole.epd", longest + "\n" + last).c_str());
    ASSERT_EQ(2, whole.numberOfPositions());
    EXPECT_EQ(1999 - record.size(), whole.position(0).operation("c0").size());
    EXPECT_EQ("\"after\"", whole.position(1).id());

    // With one character more, the first 1999 characters still make a position, but the reading
    // ends there, so "after" is never reached.
    TestSuite cut(folder.write("cut.epd", longest + "c\n" + last).c_str());
    ASSERT_EQ(1, cut.numberOfPositions());
    EXPECT_EQ(1999 - record.size(), cut.position(0).operation("c0").size());
}

TEST(TestSuiteTest, MissingFileOrEmptyNameGivesAnEmptySuite) {
    TemporaryFolder folder;
    // A missing file and an empty name both give an empty suite, with no exception.
    EXPECT_EQ(0, TestSuite(folder.path("absent.epd").c_str()).numberOfPositions());
    EXPECT_EQ(0, TestSuite("").numberOfPositions());
}

TEST(TestSuiteTest, PositionOutsideTheListRaises) {
    TemporaryFolder folder;
    TestSuite suite(folder.write("suite.epd", kEpdSuite).c_str());
    // The index is checked at both ends: numberOfPositions and -1 throw std::out_of_range, while
    // the last index does not.
    EXPECT_THROW(suite.position(suite.numberOfPositions()), std::out_of_range);
    EXPECT_THROW(suite.position(-1), std::out_of_range);
    EXPECT_NO_THROW(suite.position(suite.numberOfPositions() - 1));
}

// The runners write into the working folder; each test runs in a fresh one.

const char* const kHead = "<html><head><title>Test Result</title></head><body>\n";
// White mates with the rook from d1 to d8. The side is in the placement, as in three-word lines.
const char* const kMateInOne = "6k1/5ppp/8/8/8/8/5PPP/3R2K1/w";
// Black to move while White stands in check: the game refuses it.
const char* const kRefused = "4k3/8/8/8/8/8/8/r3K3/b";

// A three-word suite of mates in one, "p1", "p2", ...; every third target is wrong.
std::string mateSuite(int count) {
    std::string text = "# mates in one\n";
    for (int i = 1; i <= count; ++i)
        text += std::string(kMateInOne) + (i % 3 == 0 ? " Re1" : " Rd8#") + " p" + std::to_string(i) + "\n";
    return text;
}

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    // The next search starts one past each find, so overlapping matches are counted too.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The node counts of a page's entries, added up.
long long nodesOf(const std::string& page) {
    // The capital N keeps the summary's "Total nodes searched" out of the sum.
    static const std::regex nodes("Nodes searched: (\\d+)<p>");
    long long total = 0;
    for (std::sregex_iterator it(page.begin(), page.end(), nodes), end; it != end; ++it)
        total += std::stoll((*it)[1]);
    return total;
}

// The summary page written after the last entry holds the total node count, then the averages line
// that only runWithStatistics gives, then the closing tags.
std::string summaryPage(long long nodes, const std::string& averages = "") {
    return kHead + std::string("<h1>Summary</h1>\nTotal nodes searched: ") + std::to_string(nodes) + "<p>\n" +
           averages + "</body></html>\n";
}

struct PagesCase {
    int positions;
    // Entries on suite1-10.html, suite11-20.html, ...; then the page of the summary.
    std::vector<int> entries;
    // The page opened after the last position, named for the ten positions that would follow.
    const char* summaryName;
    // The links that suite.html ends with, one for each page of entries.
    const char* links;
};

TEST(TestSuiteTest, RunWritesTenEntriesAPageAndTheSummaryAfterTheLast) {
    // 25 positions fill pages 1-10 and 11-20 and five entries of 21-30, and the summary goes on a
    // fourth page, 26-35. With 20 positions the summary takes the name 21-30 and there are only
    // two links.
    const std::vector<PagesCase> cases = {
        {25, {10, 10, 5}, "suite26-35.html",
         "<a href=\"suite1-10.html\">1-10</a> <a href=\"suite11-20.html\">11-20</a> "
         "<a href=\"suite21-30.html\">21-30</a> "},
        {20, {10, 10}, "suite21-30.html",
         "<a href=\"suite1-10.html\">1-10</a> <a href=\"suite11-20.html\">11-20</a> "},
    };
    for (const PagesCase& c : cases) {
        SCOPED_TRACE(c.positions);
        TemporaryWorkingDirectory folder;
        writeFile("mates.fen", mateSuite(c.positions));
        TestSuite suite("mates.fen");
        testing::internal::CaptureStdout();
        suite.run(2);
        const std::string out = testing::internal::GetCapturedStdout();
        // Every third target is Re1, so of 25 positions 8 are wrong and 17 solved; of 20, 6 are
        // wrong and 14 solved.
        const int solved = c.positions - c.positions / 3;
        EXPECT_EQ(solved, occurrences(out, "\nCorrect\n"));
        EXPECT_EQ(c.positions - solved, occurrences(out, "\nIncorrect\n"));

        long long nodes = 0;
        for (std::size_t k = 0; k < c.entries.size(); ++k) {
            const int first = static_cast<int>(k) * 10 + 1;
            const std::string name = "suite" + std::to_string(first) + "-" + std::to_string(first + 9) + ".html";
            SCOPED_TRACE(name);
            const std::string page = readFile(name);
            EXPECT_EQ(0u, page.find(kHead));
            // Each entry ends with "<hr>", so counting them counts the entries on the page.
            EXPECT_EQ(c.entries[k], occurrences(page, "<hr>\n"));
            EXPECT_NE(std::string::npos, page.find("<h2>p" + std::to_string(first) + "</h2>\n<p>Position " +
                                                   std::to_string(first) + " of " +
                                                   std::to_string(c.positions) + "<p>\n"));
            // "</body></html>\n" is 15 characters long, so the page must end with it.
            EXPECT_EQ(page.size() - 15, page.rfind("</body></html>\n"));
            nodes += nodesOf(page);
        }
        EXPECT_GT(nodes, 0);
        // The summary's total must equal the sum over the entry pages.
        EXPECT_EQ(summaryPage(nodes), readFile(c.summaryName));
        // suite.html is compared only up to "Time taken: ", because what follows depends on the
        // clock.
        EXPECT_EQ(std::string(kHead) + "<h2>Test Results</h2>\nFinished " + std::to_string(c.positions) + " of " +
                      std::to_string(c.positions) + "<p>\nSolved " + std::to_string(solved) +
                      " positions correctly<p>\nTotal nodes: " + std::to_string(nodes) + "<p>",
                  readFile("suite.html").substr(0, readFile("suite.html").find("Time taken: ")));
        EXPECT_NE(std::string::npos, readFile("suite.html").find(std::string("<p>") + c.links + "<p></body></html>\n"));
        // run without statistics writes no missed.fen.
        EXPECT_FALSE(std::filesystem::exists("missed.fen"));
    }
}

TEST(TestSuiteTest, RunEntryShowsBoardTargetSolutionScoreAndNodes) {
    TemporaryWorkingDirectory folder;
    // The target is given in coordinates. The page shows the placement without its side, the board
    // as a table, the target, the solution text, a score whose first digit is 3 and a non-zero
    // node count.
    writeFile("one.fen", std::string(kMateInOne) + " d1d8 only\n");
    TestSuite suite("one.fen");
    testing::internal::CaptureStdout();
    suite.run(2);
    EXPECT_EQ("\n--------------------------------------\nonly\nTarget move: d1d8\nCorrect\n",
              testing::internal::GetCapturedStdout());
    const std::string page = readFile("suite1-10.html");
    const std::string solution = suite.position(0).solutionText();
    const std::regex entry(std::string("^") + kHead +
                           "<h2>only</h2>\n<p>Position 1 of 1<p>\n6k1/5ppp/8/8/8/8/5PPP/3R2K1<p>\n<table[^]*</table>\n"
                           "<p>Target Moves: d1d8\n<p>My solution: \n([^]*)\n<p>Score: 3\\d+<p>Nodes searched: "
                           "[1-9]\\d*<p>\n<hr>\n</body></html>\n$");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(page, match, entry)) << page;
    EXPECT_EQ(solution, match[1].str());
    EXPECT_EQ("1. Rd8# \n", solution);
}

TEST(TestSuiteTest, RunWithStatisticsListsMissedAndRefusedPositions) {
    TemporaryWorkingDirectory folder;
    writeFile("three.fen", std::string(kMateInOne) + " Rd8# found\n" + kMateInOne + " Re1 missed\n" + kRefused +
                               " Ra2 refused\n");
    TestSuite suite("three.fen");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // With a limit of 0 seconds each searched position still gets one iteration. The refused
    // position is reported on standard error, is not searched, and is judged Incorrect.
    suite.runWithStatistics(0);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ("refused position refused: 4k3/8/8/8/8/8/8/r3K3/b   \n", err);
    // Each searched position: header, one iteration of the timed search, the verdict.
    EXPECT_EQ(2, occurrences(out, "Time limit: 0 seconds\n1 "));
    const std::regex verdicts("found\nTarget move: Rd8#\n[^]*\nCorrect\n[^]*missed\nTarget move: Re1\n[^]*"
                              "\nIncorrect\n[^]*refused\nTarget move: Ra2\nIncorrect\n$");
    EXPECT_TRUE(std::regex_search(out, verdicts)) << out;

    // The missed and the refused positions are both written to missed.fen as three-word lines, and
    // the found one is not.
    EXPECT_EQ(std::string(kMateInOne) + " Re1 missed\n" + kRefused + " Ra2 refused\n", readFile("missed.fen"));
    const std::string page = readFile("suite1-10.html");
    EXPECT_EQ(2, occurrences(page, "<hr>\n"));
    // Both searched entries show the found mate, although the target of one was wrong.
    EXPECT_EQ(2, occurrences(page, "<p>My solution: \n1. Rd8# <p>Score: "));
    // One iteration gives no ratio of depths.
    EXPECT_EQ(2, occurrences(page, "<p>\nBranching factor: 0 / 0<p>\n<hr>\n"));
    // The page opened after the last position is named after the position that would follow.
    EXPECT_EQ(summaryPage(nodesOf(page), "Average branching factors: 0 (odd), 0 (even)<p>\n"),
              readFile("suite4-13.html"));
    // All three positions count as finished, though only the first one's target matched.
    EXPECT_NE(std::string::npos, readFile("suite.html").find("Finished 3 of 3<p>\nSolved 1 positions correctly<p>"));
    // A missed file reads back as three-word lines.
    EXPECT_EQ(2, TestSuite("missed.fen").numberOfPositions());
}

// A missed position of an EPD suite comes back with its side to move, all its target
// moves and its identifier, and is judged as before.
TEST(TestSuiteTest, MissedPositionsReadBackAsThePositionsMissed) {
    TemporaryWorkingDirectory folder;
    // The target holds two moves and the identifier holds blanks. The missed line has to keep
    // both, and the side, through the three-word form.
    writeFile("black.epd", "3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - - bm Rd2 Re8; id \"black to move\";\n");
    TestSuite suite("black.epd");
    testing::internal::CaptureStdout();
    suite.runWithStatistics(0);
    testing::internal::GetCapturedStdout();
    const TestSuite missed("missed.fen");
    ASSERT_EQ(1, missed.numberOfPositions());
    const TestPosition& position = missed.position(0);
    EXPECT_EQ("Rd2 Re8", position.targetMove());
    EXPECT_EQ("\"black to move\"", position.id());
    Game game;
    ASSERT_TRUE(position.setUp(game));
    EXPECT_EQ("3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - -", game.getEpdString());
    // d8e8 is Re8, one of the targets. d8d1 also moves the rook but is not a target.
    EXPECT_TRUE(position.isTargetMove(findMove(game, "d8e8"), game));
    EXPECT_FALSE(position.isTargetMove(findMove(game, "d8d1"), game));
}

TEST(TestSuiteTest, BranchingFactorsOfTheDeeperIterationsAreAveragedOverTheSuite) {
    TemporaryWorkingDirectory folder;
    // A mate found at depths 1 and 2 ends the timed search; the refused position counts too.
    writeFile("two.fen", std::string(kMateInOne) + " Rd8# mate\n" + kRefused + " Ra2 refused\n");
    TestSuite suite("two.fen");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // With a 60-second limit only the mate's search adds an even ratio. The suite average is
    // therefore that page value halved, since both positions are counted.
    suite.runWithStatistics(60);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    std::smatch match;
    const std::string page = readFile("suite1-10.html");
    ASSERT_TRUE(std::regex_search(page, match, std::regex("Branching factor: 0 / ([0-9.]+)<p>\n"))) << page;
    const double even = std::stod(match[1]);
    EXPECT_GT(even, 0);
    const std::string summary = readFile("suite3-12.html");
    ASSERT_TRUE(std::regex_search(summary, match, std::regex("Average branching factors: 0 \\(odd\\), ([0-9.]+) \\(even\\)<p>")))
        << summary;
    // The tolerance is relative, allowing for rounding in the two printed values.
    EXPECT_NEAR(even / 2, std::stod(match[1]), 1e-4 * even);
}

TEST(TestSuiteTest, EmptySuiteWritesOnlyTheFirstPageWithItsSummary) {
    TemporaryWorkingDirectory folder;
    TestSuite suite("absent.epd");
    // An absent file still gets the first page, which holds only the summary. No suite.html
    // appears, as the folder listing shows.
    suite.run(3);
    EXPECT_EQ(summaryPage(0), readFile("suite1-10.html"));
    EXPECT_EQ(std::vector<std::string>{"suite1-10.html"}, folder.entries());
    // With statistics an empty missed.fen is also created, and the summary gains the averages
    // line.
    suite.runWithStatistics(5);
    EXPECT_EQ(summaryPage(0, "Average branching factors: 0 (odd), 0 (even)<p>\n"), readFile("suite1-10.html"));
    EXPECT_EQ((std::vector<std::string>{"missed.fen", "suite1-10.html"}), folder.entries());
    EXPECT_EQ("", readFile("missed.fen"));
}

TEST(TestSuiteTest, SummaryPageCountsNodesBeyond32BitsAndLinksThePagesDone) {
    TemporaryWorkingDirectory folder;
    writeFile("mates.fen", mateSuite(25));
    TestSuite suite("mates.fen");
    const std::string links = "<a href=\"suite1-10.html\">1-10</a> <a href=\"suite11-20.html\">11-20</a> "
                              "<a href=\"suite21-30.html\">21-30</a> ";
    const std::string head = std::string(kHead) + "<h2>Test Results</h2>\n";
    // Arguments are positions finished, nodes, positions solved and seconds. 5000000000 nodes over
    // 2.5 seconds gives 2e+09 per second, and the total is printed whole, past 32 bits. The links
    // follow the finished count: 25 or 21 give three pages, 0 gives none.
    suite.writeSummary(25, 5000000000LL, 7, 2.5);
    EXPECT_EQ(head + "Finished 25 of 25<p>\nSolved 7 positions correctly<p>\nTotal nodes: 5000000000<p>Time taken: "
                     "2.5<p>Nodes per second: 2e+09<p>" + links + "<p></body></html>\n",
              readFile("suite.html"));
    // A processor clock that went round gets a day added back.
    suite.writeSummary(21, 5000000000LL, 7, 2.5 - 86400);
    EXPECT_EQ(head + "Finished 21 of 25<p>\nSolved 7 positions correctly<p>\nTotal nodes: 5000000000<p>Time taken: "
                     "2.5<p>Nodes per second: 2e+09<p>" + links + "<p></body></html>\n",
              readFile("suite.html"));
    // No processor time yet: the division is done all the same.
    suite.writeSummary(0, 100, 0, 0);
    // 100 nodes over 0 seconds is printed as "inf".
    EXPECT_EQ(head + "Finished 0 of 25<p>\nSolved 0 positions correctly<p>\nTotal nodes: 100<p>Time taken: "
                     "0<p>Nodes per second: inf<p><p></body></html>\n",
              readFile("suite.html"));
}

TEST(TestSuiteTest, FilesThatCannotBeWrittenAreReported) {
    TemporaryWorkingDirectory folder;
    // A folder under each output name makes that file fail to open. Each failure is reported once
    // on standard error, in the order the files are written.
    for (const char* name : {"suite1-10.html", "suite.html", "missed.fen"}) std::filesystem::create_directory(name);
    writeFile("one.fen", std::string(kMateInOne) + " Re1 missed\n");
    TestSuite suite("one.fen");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    suite.runWithStatistics(0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ("cannot write missed.fen\ncannot write suite1-10.html\ncannot write suite.html\n",
              testing::internal::GetCapturedStderr());
    // The run goes on: the next page is written.
    EXPECT_NE(std::string::npos, readFile("suite2-11.html").find("<h1>Summary</h1>"));
}

}  // namespace
}  // namespace Orvex::Testing
