/*
 * Tests the opening book: its text file format and load/save round trip, how played games grow the
 * tree and are logged, the backing up of bounds and won flags, the choice of a book move, and the
 * search for novelties outside the book. The fixture gives each test its own temporary working
 * folder, because the book writes opening.log and the tests write book files by relative name.
 * Trees are built either by writing and loading a book file or with playGame. The helpers walk
 * nodes through first-child and next-sibling links. Many checks compare exact file or log text, so
 * formats must match to the character.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "board/Move.h"
#include "game/Game.h"
#include "game/SanNotation.h"
#include "search/InputPoller.h"
#include "xboard/OpeningBook.h"
#include "xboard/OpeningBookNode.h"

namespace Orvex::Testing {
namespace {

using Novelty = OpeningBookNode::Novelty;

// The saved form of a book with only its root.
const std::string kRootOnly = "\n( - 0 -31000 31000 0 ) ";

// The book of two games, e4 e5 and then d4, with the novelty Nf3 worth 25 at the start.
const std::string kWorkedExample =
    "\n( - 1 25 31000 1 25 Nf3 "
    "\n( d4 0 -31000 31000 0 ) "
    "\n( e4 1 -31000 31000 0 "
    "\n( e5 0 -31000 31000 0 ) ) ) ";

// Empty when the file cannot be opened; log() relies on this to mean the book wrote no log.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before the next line reads it.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// Children in held order. The tests below show this is newest first for played moves and the
// reverse of file order after a load.
std::vector<std::string> childMoves(const OpeningBookNode& node) {
    std::vector<std::string> moves;
    for (const OpeningBookNode* child = node.mFirstChild; child; child = child->mNextSibling)
        moves.push_back(child->mMove);
    return moves;
}

// The first child with exactly that move text, or null; callers dereference the result unchecked,
// so the move must be present.
OpeningBookNode* child(OpeningBookNode& node, const std::string& move) {
    for (OpeningBookNode* c = node.mFirstChild; c; c = c->mNextSibling)
        if (c->mMove == move)
            return c;
    return nullptr;
}

// restart puts the book back at the root, so each call plays one whole game from the start; a move
// not yet in the book gets a new node.
void playGame(OpeningBook& book, const std::vector<std::string>& moves) {
    book.restart();
    for (const std::string& move : moves)
        book.movePlayed(move);
}

// Every test runs in a fresh working folder of its own: the book writes "opening.log"
// into the working folder, and tests run in parallel.
class OpeningBookTest : public ::testing::Test {
protected:
    // The old folder is kept so TearDown can return to it; mkdtemp replaces the XXXXXX in place
    // and fails the setup when it returns null.
    void SetUp() override {
        mOldFolder = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "orvex-book-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        std::filesystem::current_path(mFolder);
    }
    // The working folder is restored before the temporary one is removed with everything in it.
    void TearDown() override {
        std::filesystem::current_path(mOldFolder);
        std::filesystem::remove_all(mFolder);
    }

    // Empty when the book wrote no log in this test's folder.
    std::string log() const { return readFile("opening.log"); }

    std::filesystem::path mOldFolder;
    std::filesystem::path mFolder;
};

TEST_F(OpeningBookTest, ARootOnlyBookIsSavedAs24Characters) {
    OpeningBook book;
    EXPECT_EQ(book.root().countNodes(), 1);
    EXPECT_EQ(book.root().countLines(), 1);
    // Each node is written as a line break, "( ", then its move ("-" for the root), the won flag,
    // the lower and upper bounds and the novelty flag, then its children, then ") ".
    ASSERT_TRUE(book.save("opening.opn"));
    EXPECT_EQ(readFile("opening.opn"), kRootOnly);
    // Counting the parts: "\n( " 3, "- " 2, "0 " 2, "-31000 " 7, "31000 " 6, "0 " 2, ") " 2, which
    // makes 24.
    EXPECT_EQ(kRootOnly.size(), 24u);
}

TEST_F(OpeningBookTest, WorkedExampleOfTwoGamesAndANovelty) {
    OpeningBook book;
    playGame(book, {"e4", "e5"});
    playGame(book, {"d4"});
    OpeningBookNode& root = book.root();
    root.mNoveltyMove = "Nf3";
    root.mNoveltyValue = 25;
    root.mHasNovelty = true;
    // Neither child (d4, e4) is won, so the root becomes won. Their bounds of -31000..31000 negate
    // to -31000..31000, so the novelty value 25 is the best lower bound, which is the "1 25" pair
    // saved for the root.
    root.backUp();

    ASSERT_TRUE(book.save("opening.opn"));
    EXPECT_EQ(readFile("opening.opn"), kWorkedExample);
    // Each of the two games left the empty book at its first move, so each wrote one whisper line.
    EXPECT_EQ(log(), "tellics whisper Out of book.\ntellics whisper Out of book.\n");
    // Four nodes: root, e4, e5 and d4. Two lines, ending at the leaves e5 and d4.
    EXPECT_EQ(root.countNodes(), 4);
    EXPECT_EQ(root.countLines(), 2);

    // d4 is the only move to a position that is not won.
    book.restart();
    testing::internal::CaptureStdout();
    // Book messages go only to opening.log; standard output stays empty.
    EXPECT_EQ(book.chooseMove(), "d4");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(log(),
              "tellics whisper Out of book.\ntellics whisper Out of book.\n"
              "tellics whisper Bookvalue: won position\n"
              "tellics whisper Options: d4 \n"
              "tellics whisper Choosing: d4\n");
}

// The file lists e4 before d4 and Nf6 before d5, but the book holds them the other way round.
// Saving writes the held order, so one round trip reverses every sibling list.
TEST_F(OpeningBookTest, EachLoadAndSaveReversesTheSiblingOrder) {
    const std::string written =
        "\n( - 1 -31000 31000 0 "
        "\n( e4 0 -31000 31000 0 ) "
        "\n( d4 0 -31000 31000 0 "
        "\n( Nf6 0 -31000 31000 0 ) "
        "\n( d5 0 -31000 31000 0 ) ) ) ";
    const std::string reversed =
        "\n( - 1 -31000 31000 0 "
        "\n( d4 0 -31000 31000 0 "
        "\n( d5 0 -31000 31000 0 ) "
        "\n( Nf6 0 -31000 31000 0 ) ) "
        "\n( e4 0 -31000 31000 0 ) ) ";
    writeFile("opening.opn", written);
    OpeningBook book;
    ASSERT_TRUE(book.load("opening.opn"));
    EXPECT_EQ(childMoves(book.root()), (std::vector<std::string>{"d4", "e4"}));
    EXPECT_EQ(childMoves(*child(book.root(), "d4")), (std::vector<std::string>{"d5", "Nf6"}));
    // Loaded children point back to their parent node.
    EXPECT_EQ(child(book.root(), "d4")->mParent, &book.root());
    ASSERT_TRUE(book.save("opening.opn"));
    EXPECT_EQ(readFile("opening.opn"), reversed);

    // A second round brings back the first order.
    OpeningBook again;
    ASSERT_TRUE(again.load("opening.opn"));
    ASSERT_TRUE(again.save("opening.opn"));
    EXPECT_EQ(readFile("opening.opn"), written);
}

TEST_F(OpeningBookTest, LoadsTheFieldsOfEveryNode) {
    // The fields are move, won, lower, upper and the novelty flag. A 1 in the novelty flag makes
    // the loader read two more fields, the novelty value and its move. Numbers are read as floats,
    // so -12.5 and 1.23457e+06 come back as written.
    writeFile("opening.opn",
              "\n( - 1 -12.5 1.23457e+06 1 -12.5 Nf3 "
              "\n( e4 0 -31000 31000 0 ) ) ");
    OpeningBook book;
    ASSERT_TRUE(book.load("opening.opn"));
    const OpeningBookNode& root = book.root();
    EXPECT_TRUE(root.mWon);
    EXPECT_FLOAT_EQ(root.mLower, -12.5f);
    EXPECT_FLOAT_EQ(root.mUpper, 1.23457e+06f);
    EXPECT_TRUE(root.mHasNovelty);
    EXPECT_FLOAT_EQ(root.mNoveltyValue, -12.5f);
    EXPECT_EQ(root.mNoveltyMove, "Nf3");
    EXPECT_EQ(childMoves(root), std::vector<std::string>{"e4"});
}

TEST_F(OpeningBookTest, AMissingFileLeavesAnEmptyBookThatSaveCreates) {
    OpeningBook book;
    EXPECT_FALSE(book.load("opening.opn"));
    EXPECT_EQ(book.root().countNodes(), 1);
    playGame(book, {"e4"});
    ASSERT_TRUE(book.save("opening.opn"));
    // Load answered false, yet the root-only book still works. The saved root is won because its
    // only child, e4, is not.
    EXPECT_EQ(readFile("opening.opn"), "\n( - 1 -31000 31000 0 \n( e4 0 -31000 31000 0 ) ) ");
}

TEST_F(OpeningBookTest, AMoveInTheBookOnlyMovesAlong) {
    writeFile("opening.opn", "\n( - 1 -31000 31000 0 \n( e4 1 -31000 31000 0 \n( e5 0 -31000 31000 0 ) ) ) ");
    OpeningBook book;
    ASSERT_TRUE(book.load("opening.opn"));
    book.movePlayed("e4");
    book.movePlayed("e5");
    EXPECT_EQ(book.current()->mMove, "e5");
    EXPECT_EQ(book.current()->mParent->mMove, "e4");
    EXPECT_TRUE(book.inBook());
    EXPECT_EQ(book.root().countNodes(), 3);
    // Moves already in the book only move the current node along: no node is added, and no log is
    // written.
    EXPECT_FALSE(std::filesystem::exists("opening.log"));
}

TEST_F(OpeningBookTest, LeavingTheBookIsLoggedOncePerGame) {
    OpeningBook book;
    testing::internal::CaptureStdout();
    // Standard output stays empty; the out-of-book note goes only to the log.
    playGame(book, {"e4", "e5", "Nf3"});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(book.inBook());
    EXPECT_EQ(log(), "tellics whisper Out of book.\n");
    // The same game again stays in the book.
    playGame(book, {"e4", "e5", "Nf3"});
    EXPECT_TRUE(book.inBook());
    EXPECT_EQ(log(), "tellics whisper Out of book.\n");
    // A new game leaving it at the second move says so again, once.
    playGame(book, {"e4", "c5", "Nf3"});
    // The game left the book at c5, a new node under e4, so one more line is logged.
    EXPECT_EQ(log(), "tellics whisper Out of book.\ntellics whisper Out of book.\n");
    EXPECT_EQ(childMoves(*child(book.root(), "e4")), (std::vector<std::string>{"c5", "e5"}));
    EXPECT_EQ(book.root().countLines(), 2);
    // Six nodes: root, e4, e5, Nf3 under e5, c5 and Nf3 under c5. The two lines end at the two Nf3
    // leaves.
    EXPECT_EQ(book.root().countNodes(), 6);
}

TEST_F(OpeningBookTest, PlayingTheNoveltyClearsIt) {
    OpeningBook book;
    OpeningBookNode& root = book.root();
    root.mNoveltyMove = "Nf3";
    root.mNoveltyValue = 25;
    root.mHasNovelty = true;
    playGame(book, {"e4"});
    EXPECT_TRUE(root.mHasNovelty);  // another move leaves it
    playGame(book, {"Nf3"});
    // Playing the novelty move adds it as a book child, held first as the newest. It also clears
    // the flag and the novelty move, but leaves the value as it was.
    EXPECT_FALSE(root.mHasNovelty);
    EXPECT_EQ(root.mNoveltyMove, "");
    EXPECT_FLOAT_EQ(root.mNoveltyValue, 25);
    EXPECT_EQ(childMoves(root), (std::vector<std::string>{"Nf3", "e4"}));
}

TEST_F(OpeningBookTest, PrintLineWritesTheMovesFromTheRoot) {
    OpeningBook book;
    playGame(book, {"e4", "e5", "Nf3"});
    std::ostringstream line;
    // Each move from the root down is written, followed by a space; the root itself adds nothing.
    book.current()->printLine(line);
    EXPECT_EQ(line.str(), "e4 e5 Nf3 ");
    std::ostringstream rootLine;
    book.root().printLine(rootLine);
    EXPECT_EQ(rootLine.str(), "");
}

TEST_F(OpeningBookTest, PlayLineOnPlaysTheMovesFromTheRoot) {
    OpeningBook book;
    playGame(book, {"e4", "e5", "Nf3"});
    Game game;
    // The node's moves are replayed from the root onto a fresh game. For the root nothing is
    // played, and the start position stays.
    EXPECT_TRUE(book.current()->playLineOn(game));
    EXPECT_EQ(game.getEpdString(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq -");
    Game start;
    EXPECT_TRUE(book.root().playLineOn(start));
    EXPECT_EQ(start.getEpdString(), Game().getEpdString());
}

TEST_F(OpeningBookTest, PlayLineOnFailsOnAMoveThatNamesNoLegalMove) {
    OpeningBook book;
    for (const std::vector<std::string>& line :
         {std::vector<std::string>{"e5", "e4"}, {"e4", "e4"}, {"e4", "e5", "Ng1f3"}, {"e4", "e5", "Bc4+"},
          {"e4", "f5", "Qh5+", "Nf6"}}) {  // the last leaves Black's king attacked
        playGame(book, line);
        Game game;
        // playGame stored every one of these lines in the book unchecked; only the replay finds
        // that the last move names no legal move in its position.
        EXPECT_FALSE(book.current()->playLineOn(game)) << line.back();
    }
}

TEST_F(OpeningBookTest, BackingUpBoundsAndTheWonFlag) {
    OpeningBook book;
    playGame(book, {"e4"});
    playGame(book, {"d4"});
    OpeningBookNode& root = book.root();
    OpeningBookNode& e4 = *child(root, "e4");
    OpeningBookNode& d4 = *child(root, "d4");
    e4.mLower = 10;
    e4.mUpper = 20;
    e4.mWon = true;
    d4.mLower = -5;
    d4.mUpper = 30;
    d4.mWon = true;

    // Both children won: the root is not; bounds are the best of the negated children.
    root.backUp();
    // With e4 at 10..20 and d4 at -5..30, the upper bound is max(-10, 5) = 5, and the lower bound
    // is max(-20, -30) = -20.
    EXPECT_FALSE(root.mWon);
    EXPECT_FLOAT_EQ(root.mUpper, 5);    // -d4.mLower
    EXPECT_FLOAT_EQ(root.mLower, -20);  // -e4.mUpper
    // A novelty better than every book move raises the lower bound.
    root.mHasNovelty = true;
    root.mNoveltyValue = -10;
    // The novelty value -10 beats the book moves' -20, so the lower bound becomes -10.
    root.backUp();
    EXPECT_FLOAT_EQ(root.mLower, -10);

    // A leaf takes its novelty value as lower bound, keeps its upper bound and won flag,
    // and its ancestors follow.
    d4.mNoveltyValue = 40;
    d4.mHasNovelty = true;
    // d4's lower bound becomes 40, so the root's upper bound is max(-10, -40) = -10. The root's
    // lower bound stays at the novelty's -10, since -20 and -30 are lower.
    d4.backUp();
    EXPECT_FLOAT_EQ(d4.mLower, 40);
    EXPECT_FLOAT_EQ(d4.mUpper, 30);
    EXPECT_TRUE(d4.mWon);
    EXPECT_FLOAT_EQ(root.mUpper, -10);  // max(-e4.mLower, -d4.mLower)
    EXPECT_FLOAT_EQ(root.mLower, -10);
    // A child that is not won makes its parent won.
    e4.mWon = false;
    // Backing up e4 carries on to its parent, so the root's won flag follows at once.
    e4.backUp();
    EXPECT_TRUE(root.mWon);
}

TEST_F(OpeningBookTest, DrawIndexScalesTheDrawToTheChoices) {
    struct Case {
        int count;
        int draw;
        int index;
    };
    // The expected indexes fit count times draw divided by 2147483647, rounded down and lowered to
    // count - 1 when it reaches count. For example, 3 times 2147483647 gives exactly 3, which is
    // lowered to 2. Likewise, 2 times 1073741824 is just over 2147483647 and gives 1.
    const Case cases[] = {
        {3, 2147483647, 2},  // x is 3, lowered to the last choice
        {3, 0, 0},
        {1, 2147483647, 0},
        {2, 1073741823, 0},  // just below one half
        {2, 1073741824, 1},
        {3, 715827882, 0},
        {3, 715827883, 1},
        {7, 2147483646, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpeningBook::drawIndex(c.count, c.draw), c.index) << c.count << " " << c.draw;
}

TEST_F(OpeningBookTest, ChooseMoveInAWonPositionDrawsAmongTheMovesNotWon) {
    writeFile("opening.opn",
              "\n( - 1 -31000 31000 0 "
              "\n( a3 0 -31000 31000 0 ) \n( b3 1 -31000 31000 0 ) \n( c3 0 -31000 31000 0 ) "
              "\n( d3 0 -31000 31000 0 ) ) ");
    OpeningBook book;
    ASSERT_TRUE(book.load("opening.opn"));  // held as d3, c3, b3, a3
    const std::vector<std::string> options = {"d3", "c3", "a3"};
    // The same seed goes before the prediction and before chooseMove, so both start from the same
    // rand sequence. The options are the children that are not won, in held order.
    for (unsigned seed : {1u, 7u, 12345u}) {
        std::srand(seed);
        const std::string expected = options[OpeningBook::drawIndex(3, std::rand())];
        std::srand(seed);
        // Removed each round so the log holds only this round's lines.
        std::filesystem::remove("opening.log");
        EXPECT_EQ(book.chooseMove(), expected);
        EXPECT_EQ(log(),
                  "tellics whisper Bookvalue: won position\n"
                  "tellics whisper Options: d3 c3 a3 \n"
                  "tellics whisper Choosing: " + expected + "\n");
    }
}

// Every child is won, so there is nothing to draw from: the answer is "-", the Options line is
// empty, and no Choosing line follows.
TEST_F(OpeningBookTest, ChooseMoveInAWonPositionWithoutOptions) {
    writeFile("opening.opn", "\n( - 1 -31000 31000 0 \n( e4 1 -31000 31000 0 ) ) ");
    OpeningBook book;
    ASSERT_TRUE(book.load("opening.opn"));
    EXPECT_EQ(book.chooseMove(), "-");
    EXPECT_EQ(log(), "tellics whisper Bookvalue: won position\ntellics whisper Options: \n");
}

TEST_F(OpeningBookTest, ChooseMoveOutsideAWonPosition) {
    // The first child whose upper bound gives the node's lower bound.
    writeFile("opening.opn",
              "\n( - 0 -12.5 31000 0 "
              "\n( c4 1 30 31000 0 ) \n( d4 1 -5 12.5 0 ) \n( e4 1 -7 12.5 0 ) ) ");
    OpeningBook book;
    ASSERT_TRUE(book.load("opening.opn"));  // held as e4, d4, c4
    // Held order is e4, d4, c4. The negated upper bounds of both e4 and d4 equal the root's lower
    // bound of -12.5, so the first, e4, is played; c4 gives -31000.
    EXPECT_EQ(book.chooseMove(), "e4");
    EXPECT_EQ(log(), "tellics whisper bookvalue: -12.5\ntellics whisper Playing: e4\n");

    // No child gives the bound: the novelty, if any.
    book.root().mLower = 3;
    book.root().mNoveltyMove = "Nf3";
    book.root().mHasNovelty = true;
    std::filesystem::remove("opening.log");
    EXPECT_EQ(book.chooseMove(), "Nf3");
    EXPECT_EQ(log(), "tellics whisper playing novelty Nf3\n");

    // Neither: no move and no line.
    book.root().mHasNovelty = false;
    std::filesystem::remove("opening.log");
    // No matching child and no novelty: the answer is "-", and nothing is logged.
    EXPECT_EQ(book.chooseMove(), "-");
    EXPECT_EQ(log(), "");
}

TEST_F(OpeningBookTest, ChooseMoveWithoutChildrenOrNovelty) {
    OpeningBook book;
    EXPECT_EQ(book.chooseMove(), "-");
    EXPECT_EQ(log(), "");
}

TEST_F(OpeningBookTest, AMalformedFileIsReportedAndNeverSavedOver) {
    struct Case {
        const char* why;
        std::string text;
        std::string errors;
    };
    const Case cases[] = {
        {"unexpected character", "\n( - 0 -31000 31000 0 \n( e4 0 -31000 31000 0 x ) ) ", "error: x\n"},
        {"unreadable field", "\n( - 0 -31000 31000 0 \n( e4 2 -31000 31000 0 ) ) ", ""},
        {"missing bracket", "\n( - 0 -31000 31000 0 \n( e4 0 -31000 31000 0 ) ", ""},
        {"text after the root", "\n( - 0 -31000 31000 0 ) ) ", ""},
        {"no opening bracket", "\n[ - 0 -31000 31000 0 ) ", ""},
    };
    const std::string refusal = "error: the book file opening.opn did not parse; it is not overwritten\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        writeFile("opening.opn", c.text);
        OpeningBook book;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // In every case load answers true, but the book keeps the parse failure. save then refuses
        // that same file and leaves its text unchanged, while a different file name is still
        // written.
        EXPECT_TRUE(book.load("opening.opn"));
        playGame(book, {"d4"});
        EXPECT_FALSE(book.save("opening.opn"));
        // Standard error gets the case's own message, if any, followed by the refusal naming the
        // file.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.errors + refusal);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(readFile("opening.opn"), c.text);
        // Another file takes the book as far as it was read.
        EXPECT_TRUE(book.save("copy.opn"));
    }
}

TEST_F(OpeningBookTest, AnUnexpectedCharacterEndsOnlyTheNodeBeingRead) {
    writeFile("opening.opn",
              "\n( - 0 -31000 31000 0 \n( e4 0 -31000 31000 0 x \n( e5 0 -31000 31000 0 ) "
              "\n( d4 0 -31000 31000 0 ) ) ");
    OpeningBook book;
    testing::internal::CaptureStderr();
    // load's answer is not checked here; only the message and the resulting tree matter.
    book.load("opening.opn");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: x\n");
    // e4 ended at the x; its e5 became the root's, and so did d4.
    EXPECT_EQ(childMoves(book.root()), (std::vector<std::string>{"d4", "e5", "e4"}));
}

TEST_F(OpeningBookTest, AWellFormedLoadMaySaveOverItsFile) {
    for (const std::string& text : {kRootOnly, std::string(""), std::string(" \n"), kWorkedExample}) {
        writeFile("opening.opn", text);
        OpeningBook book;
        testing::internal::CaptureStderr();
        // An empty file, or one holding whitespace alone, counts as well formed. It loads as the
        // root-only book, and saving over it is allowed with nothing on standard error.
        EXPECT_TRUE(book.load("opening.opn"));
        EXPECT_TRUE(book.save("opening.opn"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

TEST_F(OpeningBookTest, SaveReplacesTheFileThroughATemporaryOne) {
    writeFile("opening.opn", kRootOnly);
    // A second name for the old file still shows the old text afterwards: the save wrote a
    // new file and renamed it, it did not truncate and rewrite the old one.
    ASSERT_EQ(link("opening.opn", "old.opn"), 0);
    OpeningBook book;
    ASSERT_TRUE(book.load("opening.opn"));
    playGame(book, {"e4"});
    ASSERT_TRUE(book.save("opening.opn"));
    EXPECT_EQ(readFile("opening.opn"), "\n( - 1 -31000 31000 0 \n( e4 0 -31000 31000 0 ) ) ");
    EXPECT_EQ(readFile("old.opn"), kRootOnly);
    // The temporary file's name is the target name plus ".tmp", and none is left after a save that
    // succeeds.
    EXPECT_FALSE(std::filesystem::exists("opening.opn.tmp"));

    // A save that cannot be completed leaves no temporary file behind.
    std::filesystem::create_directory("folder.opn");
    // A folder at the target name makes the save fail.
    EXPECT_FALSE(book.save("folder.opn"));
    EXPECT_FALSE(std::filesystem::exists("folder.opn.tmp"));
    // A missing parent folder is not created by the save.
    EXPECT_FALSE(book.save("missing/opening.opn"));
    EXPECT_FALSE(std::filesystem::exists("missing"));
}

// A novelty search short enough for every build.
const double kSeconds = 0.05;

// The moves written after the first search line of a novelty search.
const char* const kSearchLines = "depth [1-9][0-9]*\nfound move ([^ ,]+), value (-?[0-9.e+]+)\n-----\n\n";

TEST_F(OpeningBookTest, InvestigateGivesTheRootANoveltyOutsideTheBook) {
    // The e5 node here has no line break before its bracket; the loader still reads it as e4's
    // child.
    writeFile("opening.opn",
              "\n( - 1 -31000 31000 0 \n( e4 1 -31000 12.5 0 ( e5 0 -31000 31000 0 ) ) "
              "\n( d4 0 -31000 31000 0 ) ) ");
    OpeningBook book;
    ASSERT_TRUE(book.load("opening.opn"));  // held as d4, e4
    // investigate answers the depth of the node it filled: 0 for the root here, 1 for the next
    // call.
    EXPECT_EQ(book.investigate(kSeconds), 0);

    // Group 1 of kSearchLines captures the novelty move, and group 2 captures its value as
    // written.
    std::smatch found;
    const std::string text = log();
    ASSERT_TRUE(std::regex_match(text, found,
                                 std::regex(std::string("investigating line: \n\nwon position\nchildren:\n"
                                                        " d4  won!\n e4  -12.5\n") + kSearchLines)))
        << text;
    const OpeningBookNode& root = book.root();
    EXPECT_TRUE(root.mHasNovelty);
    EXPECT_EQ(root.mNoveltyMove, found[1].str());
    EXPECT_FLOAT_EQ(root.mNoveltyValue, std::stof(found[2].str()));
    EXPECT_NE(root.mNoveltyMove, "d4");
    EXPECT_NE(root.mNoveltyMove, "e4");
    Game game;
    // The novelty must parse as a valid SAN move in the start position.
    EXPECT_TRUE(SanNotation(root.mNoveltyMove, game).isValid());
    // Backed up: the novelty is the lower bound unless a book move promises more.
    EXPECT_FLOAT_EQ(root.mLower, std::max(root.mNoveltyValue, -12.5f));

    // The next investigation goes one level down, to the first node in list order.
    EXPECT_EQ(book.investigate(kSeconds), 1);
    // d4 comes first in held order, so it gets the novelty and e4 does not.
    EXPECT_TRUE(child(book.root(), "d4")->mHasNovelty);
    EXPECT_FALSE(child(book.root(), "e4")->mHasNovelty);
}

TEST_F(OpeningBookTest, FindNoveltyTakesTheOnlyMoveLeftOutsideTheBook) {
    // After 1. e4 f6 2. Qh5+ Black's only move is g6.
    OpeningBook book;
    playGame(book, {"e4", "f6", "Qh5+"});
    OpeningBookNode& check = *book.current();
    // After Qh5+ only g6 is legal and none is in the book, so the search can find nothing else.
    // The log shows the node's lower bound, -31000, as its current value.
    ASSERT_EQ(check.findNovelty(kSeconds), Novelty::found);
    EXPECT_EQ(check.mNoveltyMove, "g6");
    std::smatch found;
    const std::string text = log();
    EXPECT_TRUE(std::regex_search(text, found,
                                  std::regex(std::string("investigating line: \ne4 f6 Qh5\\+ \ncurrent value: -31000\n"
                                                         "children:\n") + kSearchLines)))
        << text;
    // A node with a novelty is passed over, writing nothing.
    std::filesystem::remove("opening.log");
    // The node already holds a novelty, so Novelty::none comes back.
    EXPECT_EQ(check.findNovelty(kSeconds), Novelty::none);
    EXPECT_FALSE(std::filesystem::exists("opening.log"));

    // Once g6 is in the book, nothing is left to find.
    playGame(book, {"e4", "f6", "Qh5+", "g6"});
    std::filesystem::remove("opening.log");
    // Adding g6 as a book move cleared the novelty, just as playing the novelty does.
    EXPECT_FALSE(check.mHasNovelty);
    // With the only legal move already in the book, no candidate is left.
    EXPECT_EQ(check.findNovelty(kSeconds), Novelty::none);
    EXPECT_FALSE(std::filesystem::exists("opening.log"));
}

TEST_F(OpeningBookTest, AVeryShortTimeSearchesOneDepth) {
    OpeningBook book;
    // Even with 1e-9 seconds, depth 1 is finished and a move reported, so the root still gets a
    // novelty.
    ASSERT_EQ(book.root().findNovelty(1e-9), Novelty::found);
    EXPECT_TRUE(book.root().mHasNovelty);
    EXPECT_NE(log().find("depth 1\nfound move "), std::string::npos) << log();
}

TEST_F(OpeningBookTest, InvestigateAnswersMinusOneWhenNothingIsLeft) {
    struct Case {
        const char* why;
        std::string text;
    };
    const Case cases[] = {
        {"every node holds a novelty",
         "\n( - 0 -31000 31000 1 5 Nf3 \n( e4 0 -31000 31000 1 5 e5 ) ) "},
        // The leaf is mate: no legal move at all.
        {"mate at the leaf",
         "\n( - 0 -31000 31000 1 5 Nf3 \n( f3 0 -31000 31000 1 5 d5 \n( e5 0 -31000 31000 1 5 d4 "
         "\n( g4 0 -31000 31000 1 5 Nc3 \n( Qh4# 0 -31000 31000 0 ) ) ) ) ) "},
        // The replay of this line stops at a move that names none.
        {"a move that names no move", "\n( - 0 -31000 31000 1 5 Nf3 \n( e5 0 -31000 31000 0 ) ) "},
        // Black's Nf6 leaves the king in check: a search there would capture it.
        {"a move that leaves the own king attacked",
         "\n( - 0 -31000 31000 1 10 d4 \n( e4 0 -31000 31000 1 10 e5 \n( f5 0 -31000 31000 1 10 Nf3 "
         "\n( Qh5+ 0 -31000 31000 1 10 g6 \n( Nf6 0 -31000 31000 0 ) ) ) ) ) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        writeFile("opening.opn", c.text);
        OpeningBook book;
        ASSERT_TRUE(book.load("opening.opn"));
        // -1 with no log written. Saving to another file gives back the input text, so nothing in
        // the tree changed.
        EXPECT_EQ(book.investigate(kSeconds), -1);
        EXPECT_FALSE(std::filesystem::exists("opening.log"));
        ASSERT_TRUE(book.save("after.opn"));
        EXPECT_EQ(readFile("after.opn"), c.text);
    }
}

TEST_F(OpeningBookTest, InvestigateAtDepthZeroConsidersTheRootAlone) {
    writeFile("opening.opn", "\n( - 1 -31000 31000 1 5 Nf3 \n( e4 0 -31000 31000 0 ) ) ");
    OpeningBook book;
    ASSERT_TRUE(book.load("opening.opn"));
    // Depth 0 looks only at the root, which already holds a novelty.
    EXPECT_EQ(book.root().investigateAtDepth(0, kSeconds), Novelty::none);
    EXPECT_FALSE(child(book.root(), "e4")->mHasNovelty);
    // Depth 1 reaches e4, which has no novelty and gets one.
    EXPECT_EQ(book.root().investigateAtDepth(1, kSeconds), Novelty::found);
    EXPECT_TRUE(child(book.root(), "e4")->mHasNovelty);
}

TEST_F(OpeningBookTest, InvestigateAllFillsEveryNodeWithoutANovelty) {
    OpeningBook book;
    playGame(book, {"e4", "f6", "Qh5+"});
    book.root().mHasNovelty = true;
    book.root().mNoveltyMove = "Nf3";
    // The root already has Nf3 and is passed over; every node below it, on the single line e4 f6
    // Qh5+, gets a novelty.
    book.root().investigateAll(kSeconds);
    EXPECT_EQ(book.root().mNoveltyMove, "Nf3");
    for (OpeningBookNode* node = book.root().mFirstChild; node; node = node->mFirstChild)
        EXPECT_TRUE(node->mHasNovelty) << node->mMove;
    // The node after Qh5+ gets g6, the only legal move there.
    EXPECT_EQ(book.current()->mNoveltyMove, "g6");
}

// Says yes whenever it is asked, as the interface does while a command waits.
class WaitingCommand : public InputPoller {
public:
    // The count shows how many times the investigation polled before it stopped.
    bool inputPending() override {
        ++calls;
        return true;
    }
    int calls = 0;
};

TEST_F(OpeningBookTest, APollerThatSeesACommandStopsTheInvestigationAndKeepsNothing) {
    writeFile("opening.opn",
              "\n( - 1 -31000 31000 1 5 Nf3 \n( e4 0 -31000 31000 0 ) \n( d4 0 -31000 31000 0 ) "
              "\n( c4 0 -31000 31000 0 ) ) ");
    OpeningBook book;
    ASSERT_TRUE(book.load("opening.opn"));
    WaitingCommand poller;
    // Long enough that only a stop ends the search in time.
    EXPECT_EQ(book.investigate(1000.0, &poller), -1);
    // A single poll stopped it, and no node below the root kept a novelty.
    EXPECT_EQ(poller.calls, 1);
    for (OpeningBookNode* node = book.root().mFirstChild; node; node = node->mNextSibling)
        EXPECT_FALSE(node->mHasNovelty) << node->mMove;
    // The first node's search stopped, and no other was begun.
    const std::string text = log();
    // find and rfind agree only when the text occurs at most once, so just one node's search
    // began.
    EXPECT_EQ(text.find("investigating line:"), text.rfind("investigating line:")) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("stopped at depth [1-9][0-9]*\n-----\n\n$"))) << text;
    OpeningBook untouched;
    ASSERT_TRUE(untouched.load("opening.opn"));
    ASSERT_TRUE(untouched.save("untouched.opn"));
    ASSERT_TRUE(book.save("after.opn"));
    // A fresh load and save of the same file goes through the same sibling reversal, so equal text
    // shows the tree was left unchanged.
    EXPECT_EQ(readFile("after.opn"), readFile("untouched.opn"));
}

TEST_F(OpeningBookTest, DeepAndLongBooksAreReadCountedSavedAndFreedWithoutRecursion) {
    // With 200000 nodes, in one nested line or as siblings, load, countNodes, countLines, save and
    // the destructor must each work without one call level per node.
    const int n = 200000;
    std::string deep = "\n( - 0 -31000 31000 0 ";
    std::string wide = deep;
    for (int i = 0; i < n; ++i) {
        deep += "\n( e4 0 -31000 31000 0 ";
        wide += "\n( e4 0 -31000 31000 0 ) ";
    }
    // There are n + 1 closing brackets: one for each e4 and one for the root.
    deep += std::string(n + 1, ')');
    // Each e4 in wide closes itself, so only the root's bracket is left.
    wide += ")";
    struct Case {
        const char* shape;
        std::string text;
        int lines;
    };
    const Case cases[] = {{"nested", deep, 1}, {"siblings", wide, n}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        writeFile("opening.opn", c.text);
        auto book = std::make_unique<OpeningBook>();
        ASSERT_TRUE(book->load("opening.opn"));
        // There are n + 1 nodes: the root plus n e4 nodes. deep makes one line, and wide makes n
        // leaves.
        EXPECT_EQ(book->root().countNodes(), n + 1);
        EXPECT_EQ(book->root().countLines(), c.lines);
        ASSERT_TRUE(book->save("opening.opn"));
        OpeningBook again;
        ASSERT_TRUE(again.load("opening.opn"));
        EXPECT_EQ(again.root().countNodes(), n + 1);
        // reset destroys the book inside the case, so freeing the large tree is checked too.
        book.reset();
    }
}

}  // namespace
}  // namespace Orvex::Testing
