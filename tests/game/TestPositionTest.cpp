/*
 * Tests TestPosition, one position of a test suite. It covers reading and writing EPD lines with
 * their opcode and operand pairs, and the three-word form used by the stream operators: placement,
 * target moves and identifier. It also covers setting a Game up from a record, and solving with a
 * HashedAlphaBeta search and judging the found move against the target. When an EPD line is read,
 * targetMove and id follow its bm and id operations. When they are given to the constructor, they
 * are separate fields that setOperation leaves alone.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "board/Move.h"
#include "game/Game.h"
#include "game/SanNotation.h"
#include "game/TestPosition.h"
#include "search/HashedAlphaBeta.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

using Operations = std::map<std::string, std::string>;

// The four EPD fields shared by the reading tests, with no castling rights and no en passant
// square. Operations are appended after a blank.
const char* const kFields = "r1b2rk1/pp3ppp/2n5/8/8/8/PPP2PPP/R1B2RK1 w - -";
// The record after 1. e4: Black to move, all castling rights, en passant square e3.
const char* const kAfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3";

// Every operation a position holds, asked one opcode at a time.
Operations operationsOf(const TestPosition& position, const std::vector<std::string>& opcodes) {
    Operations found;
    for (const std::string& opcode : opcodes)
        if (!position.operation(opcode).empty()) found[opcode] = position.operation(opcode);
    return found;
}

// What one EPD line reads as: the operands, the target move and the identifier.
struct OperandCase {
    const char* operations;
    Operations expected;
    const char* targetMove;
    const char* id;
};

TEST(TestPositionTest, OperandsRunFromTheFirstNonBlankToTheNextSemicolon) {
    const std::vector<std::string> opcodes = {"bm", "id", "pv", "pv;", "c0"};
    // Operands stop at the next semicolon and keep a blank just before it ("e4 "). Leading blanks
    // are dropped. With no semicolon an operand runs to the line end. An opcode with nothing after
    // it ("pv" at the end) is dropped, and a later duplicate replaces the earlier one. Text after
    // a semicolon starts a new opcode, so "with" becomes one. "pv;" with no blank is a single
    // opcode whose operand "bm e4" sets no target move.
    const std::vector<OperandCase> cases = {
        {"bm Nd5; id \"BK.01\";", {{"bm", "Nd5"}, {"id", "\"BK.01\""}}, "Nd5", "\"BK.01\""},
        {"bm Nd5 Qe2; id x;", {{"bm", "Nd5 Qe2"}, {"id", "x"}}, "Nd5 Qe2", "x"},
        {"bm e4 ;", {{"bm", "e4 "}}, "e4 ", ""},
        {"bm e4", {{"bm", "e4"}}, "e4", ""},
        {"bm   e4;", {{"bm", "e4"}}, "e4", ""},
        {"c0 a comment; with two parts", {{"c0", "a comment"}, {"with", "two parts"}}, "", ""},
        {"pv", {}, "", ""},
        {"bm e4; pv", {{"bm", "e4"}}, "e4", ""},
        {"pv; bm e4;", {{"pv;", "bm e4"}}, "", ""},
        {"bm e4; bm d4;", {{"bm", "d4"}}, "d4", ""},
    };
    for (const OperandCase& c : cases) {
        SCOPED_TRACE(c.operations);
        TestPosition position("", "", "");
        std::istringstream in(std::string(kFields) + " " + c.operations + "\n");
        position.readEpd(in);
        EXPECT_EQ("r1b2rk1/pp3ppp/2n5/8/8/8/PPP2PPP/R1B2RK1", position.placement());
        EXPECT_EQ("w", position.sideToMove());
        EXPECT_EQ("-", position.castling());
        EXPECT_EQ("-", position.enPassant());
        // Adding the expected opcodes makes sure each of them, such as "with", is asked for.
        std::vector<std::string> asked = opcodes;
        for (const auto& entry : c.expected) asked.push_back(entry.first);
        EXPECT_EQ(c.expected, operationsOf(position, asked));
        EXPECT_EQ(c.targetMove, position.targetMove());
        EXPECT_EQ(c.id, position.id());
    }
}

TEST(TestPositionTest, SemicolonRightAfterTheOpcodeGivesAnEmptyOperand) {
    TestPosition position("", "", "");
    // "pv ;" keeps pv with an empty operand, written back as "pv ;". The operations come out
    // ordered by opcode, bm before pv, not in the order they were read.
    std::istringstream in(std::string(kFields) + " pv ; bm e4;\n");
    position.readEpd(in);
    std::ostringstream written;
    position.writeEpd(written);
    EXPECT_EQ(std::string(kFields) + " bm e4; pv ;\n", written.str());
}

TEST(TestPositionTest, EpdLinesWrittenThenReadGiveTheSamePositions) {
    Game game;
    // TestPosition taken from a game is a snapshot: bare is made after e4 and still writes the
    // after-e4 record once the move is taken back.
    TestPosition start(game);
    start.setOperation("id", "\"start\"");
    std::vector<SmartPointer<Move>> made = play(game, {"e2e4"});
    TestPosition afterE4(game);
    afterE4.setOperation("pv", "e5");
    afterE4.setOperation("predicted", "true");
    TestPosition bare(game);
    takeBack(game, made);

    std::ostringstream written;
    for (const TestPosition* position : {&start, &afterE4, &bare}) position->writeEpd(written);
    // A position without operations writes only its four fields. The others end with their
    // operations ordered by opcode, so predicted comes before pv although it was set later.
    EXPECT_EQ(std::string("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - id \"start\";\n") + kAfterE4 +
                  " predicted true; pv e5;\n" + kAfterE4 + "\n",
              written.str());

    std::istringstream in(written.str());
    std::ostringstream rewritten;
    // All three lines are read from one stream in turn, so each readEpd must take exactly its own
    // line, line end included.
    for (int n = 0; n < 3; ++n) {
        TestPosition position("", "", "");
        position.readEpd(in);
        EXPECT_FALSE(in.fail()) << n;
        position.writeEpd(rewritten);
        if (n == 1) {
            EXPECT_EQ("true", position.operation("predicted"));
            EXPECT_EQ("e5", position.operation("pv"));
            EXPECT_EQ("b", position.sideToMove());
            EXPECT_EQ("KQkq", position.castling());
            EXPECT_EQ("e3", position.enPassant());
        }
    }
    EXPECT_EQ(written.str(), rewritten.str());
}

TEST(TestPositionTest, ARestOfLineLongerThan1024CharactersIsReadWhole) {
    const std::string comment(3000, 'c');
    // The 3000-character operand is longer than 1024, yet c0 holds it whole and the bm after it is
    // still read. The second readEpd then starts at the next line, so nothing of the first line is
    // left behind.
    std::istringstream in(std::string(kFields) + " c0 " + comment + "; bm Nd5;\n" + kAfterE4 + "\n");
    TestPosition first("", "", ""), second("", "", "");
    first.readEpd(in);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(comment, first.operation("c0"));
    EXPECT_EQ("Nd5", first.targetMove());
    second.readEpd(in);
    EXPECT_EQ("e3", second.enPassant());
}

TEST(TestPositionTest, PositionOfANewGame) {
    Game game;
    TestPosition position(game);
    EXPECT_EQ("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", position.placement());
    EXPECT_EQ("w", position.sideToMove());
    EXPECT_EQ("KQkq", position.castling());
    EXPECT_EQ("-", position.enPassant());
    EXPECT_EQ("", position.targetMove());
    EXPECT_EQ("", position.id());
    EXPECT_EQ("", position.solutionText());
    EXPECT_EQ(nullptr, position.solution());
    std::ostringstream written;
    position.writeEpd(written);
    // A new game has no operations, so the line ends right after the en passant field, with no
    // trailing blank.
    EXPECT_EQ("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n", written.str());
}

TEST(TestPositionTest, SetOperationReplacesButLeavesTheTargetMoveAndIdentifier) {
    // A second bm replaces the first. Setting bm or id changes only the operations: targetMove and
    // id stay as constructed.
    TestPosition position("8/8/8/8/8/8/8/8", "e4", "first");
    position.setOperation("bm", "d4");
    position.setOperation("id", "second");
    position.setOperation("bm", "c4");
    EXPECT_EQ("c4", position.operation("bm"));
    EXPECT_EQ("second", position.operation("id"));
    EXPECT_EQ("e4", position.targetMove());
    EXPECT_EQ("first", position.id());
    EXPECT_EQ("", position.operation("pv"));
}

TEST(TestPositionTest, ThreeWordLinesThroughTheStreamOperators) {
    // In the three-word form the side is part of the placement word ("/w"), followed by the target
    // and the identifier.
    TestPosition mate("6k1/5ppp/8/8/8/8/8/R5K1/w", "Ra8#", "mate.1");
    std::ostringstream written;
    const utility::Serializable& asBase = mate;
    written << asBase;
    EXPECT_EQ("6k1/5ppp/8/8/8/8/8/R5K1/w Ra8# mate.1\n", written.str());

    // Other members stay as they were; a short line leaves the missing words alone.
    TestPosition first("", "", ""), second("", "", "kept");
    second.setOperation("pv", "e5");
    // The second line has only two words, so second keeps its identifier "kept" and its pv
    // operation. Its sideToMove stays empty because a three-word line has no side field.
    std::istringstream in(written.str() + "4k3/8/8/8/8/8/8/4K3 Kd2");
    in >> first >> second;
    EXPECT_EQ("6k1/5ppp/8/8/8/8/8/R5K1/w", first.placement());
    EXPECT_EQ("Ra8#", first.targetMove());
    EXPECT_EQ("mate.1", first.id());
    EXPECT_EQ("4k3/8/8/8/8/8/8/4K3", second.placement());
    EXPECT_EQ("Kd2", second.targetMove());
    EXPECT_EQ("kept", second.id());
    EXPECT_EQ("e5", second.operation("pv"));
    EXPECT_EQ("", second.sideToMove());
}

// A position read from one EPD line.
TestPosition epdPosition(const std::string& line) {
    // Builds a position from one EPD line, ended with a newline as it would be in a file.
    TestPosition position("", "", "");
    std::istringstream in(line + "\n");
    position.readEpd(in);
    return position;
}

// A record's side goes into the placement word; a target of several moves, an identifier
// with blanks and empty fields stay one word each and read back as they were.
TEST(TestPositionTest, ThreeWordLinesReadBackAsThePositionWritten) {
    struct Case {
        const char* epd;
        const char* line;
    };
    // Blanks, tabs and '%' are percent-encoded so that each field stays one word: "Rd2 Re8"
    // becomes Rd2%20Re8 and "100%\tsure" becomes 100%25%09sure. An empty target is written "-". A
    // target that is itself "-" is written %2D so that it does not read back as empty.
    const std::vector<Case> cases = {
        {"3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - - bm Rd2 Re8; id \"black to move\";",
         "3r2k1/5ppp/8/8/8/8/5PPP/6K1/b Rd2%20Re8 \"black%20to%20move\"\n"},
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - id 100%\tsure;", "6k1/5ppp/8/8/8/8/5PPP/3R2K1/w - 100%25%09sure\n"},
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm -;", "6k1/5ppp/8/8/8/8/5PPP/3R2K1/w %2D -\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.epd);
        const TestPosition original = epdPosition(c.epd);
        std::ostringstream written;
        written << original;
        EXPECT_EQ(c.line, written.str());
        TestPosition back("", "", "");
        std::istringstream in(written.str());
        in >> back;
        // After reading back, the side sits inside the placement. setUp must still hand it to the
        // game, where it is the character just after the placement and a blank: "b" in the first
        // case.
        EXPECT_EQ(original.placement() + "/" + original.sideToMove(), back.placement());
        EXPECT_EQ(original.targetMove(), back.targetMove());
        EXPECT_EQ(original.id(), back.id());
        Game game;
        ASSERT_TRUE(back.setUp(game));
        EXPECT_EQ(original.sideToMove(), game.getEpdString().substr(original.placement().size() + 1, 1));
    }
}

// setUp takes every field of the record: the game answers with the same EPD text, with no
// null move in between that would lose the en passant square.
TEST(TestPositionTest, SetUpTakesSideCastlingAndEnPassant) {
    // The records cover some castling rights (Kq), none at all, and en passant squares for either
    // side. Each must come back unchanged from getEpdString.
    const std::vector<std::string> records = {
        "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w - -",
        "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b Kq -",
        kAfterE4,
        "4k3/8/8/3pP3/8/8/8/4K3 w - d6",
        "4k3/8/8/8/3pP3/8/8/4K3 b - e3",
    };
    for (const std::string& record : records) {
        SCOPED_TRACE(record);
        TestPosition position("", "", "");
        // The trailing "bm x;" names no real move, and setUp still succeeds.
        std::istringstream in(record + " bm x;\n");
        position.readEpd(in);
        Game game;
        ASSERT_TRUE(position.setUp(game));
        EXPECT_EQ(record, game.getEpdString());
    }
}

TEST(TestPositionTest, SetUpWithoutCastlingRightsGeneratesNoCastling) {
    Game game;
    TestPosition position("", "", "");
    // Kings and rooks stand on their home squares, so only the castling field decides. With "-"
    // neither e1g1 nor e1c1 is a move; after the same object reads KQkq, both are.
    std::istringstream in("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w - -\n");
    position.readEpd(in);
    ASSERT_TRUE(position.setUp(game));
    for (const std::string& text : texts(generated(game))) EXPECT_NE("e1g1", text);
    EXPECT_FALSE(findMove(game, "e1c1").get());

    std::istringstream withRights("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq -\n");
    position.readEpd(withRights);
    ASSERT_TRUE(position.setUp(game));
    EXPECT_TRUE(findMove(game, "e1g1").get());
    EXPECT_TRUE(findMove(game, "e1c1").get());
}

TEST(TestPositionTest, SetUpOfAThreeWordLineTakesTheSideFromThePlacement) {
    Game game;
    // A placement ending in /b or /w sets the side, and getForsytheString gives back the same
    // form.
    ASSERT_TRUE(TestPosition("4k3/8/8/8/8/8/4P3/4K3/b", "Kd7", "x").setUp(game));
    EXPECT_EQ("4k3/8/8/8/8/8/4P3/4K3/b", game.getForsytheString());
    ASSERT_TRUE(TestPosition("4k3/8/8/8/8/8/4P3/4K3/w", "Kd2", "x").setUp(game));
    EXPECT_EQ("4k3/8/8/8/8/8/4P3/4K3/w", game.getForsytheString());
}

TEST(TestPositionTest, SetUpRefusesWhatTheGameRefusesAndLeavesTheGameAlone) {
    // The records are an empty board, a missing white king, two white kings, an unknown piece
    // letter and an empty line. In each case the game keeps the record it had after e4.
    const std::vector<std::string> records = {
        "8/8/8/8/8/8/8/8 w - -",
        "4k3/8/8/8/8/8/8/8 w - -",
        "4k3/8/8/8/8/8/8/4K2K w - -",
        "4k3/8/8/8/8/8/8/4KX2 w - -",
        "",
    };
    for (const std::string& record : records) {
        SCOPED_TRACE(record);
        Game game;
        play(game, {"e2e4"});
        const std::string before = game.getEpdString();
        TestPosition position("", "", "");
        std::istringstream in(record + "\n");
        position.readEpd(in);
        EXPECT_FALSE(position.setUp(game));
        EXPECT_EQ(before, game.getEpdString());
    }
}

TEST(TestPositionTest, CopiesKeepFieldsAndOperations) {
    TestPosition original("", "", "");
    std::istringstream in(std::string(kFields) + " bm Nd5; id \"x\";\n");
    original.readEpd(in);
    // The copy is taken before bm changes on the original and still writes Nd5, so the two do not
    // share operations.
    TestPosition copy = original;
    original.setOperation("bm", "Qe2");
    std::ostringstream written;
    copy.writeEpd(written);
    EXPECT_EQ(std::string(kFields) + " bm Nd5; id \"x\";\n", written.str());
    EXPECT_EQ("Nd5", copy.targetMove());
}

struct TargetCase {
    const char* target;
    bool found;
};

TEST(TestPositionTest, SolveJudgesEveryWordOfTheTargetInSanOrCoordinates) {
    // Rd8# is the only mate; SAN counts only in exactly the written form.
    const std::vector<TargetCase> cases = {
        {"Rd8#", true},      {"d1d8", true},       {"d1-d8", true},      {"Rd8", false},
        {"Qe2 Rd8#", true},  {"Rd8# Qe2", true},   {"Re1 d1d8", true},   {"Re1", false},
        {"Re1 Kh1", false},  {"d1e1 Rd8+", false}, {"", false},
    };
    Game start;
    HashedAlphaBeta search(start, nullptr);
    // Every case searches the same position to depth 2 with one search object. Whatever the
    // target, the found move is d1d8 with a score above 30000. solve is true only when some word
    // of the target names that move: Rd8#, d1d8 or d1-d8 do, while Rd8 and Rd8+ differ from the
    // SAN text Rd8#.
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.target);
        TestPosition position("6k1/5ppp/8/8/8/8/5PPP/3R2K1/w", c.target, "mate");
        EXPECT_EQ(c.found, position.solve(2, search));
        ASSERT_NE(nullptr, position.solution());
        EXPECT_EQ("d1d8", coordinateText(*position.solution()));
        EXPECT_GT(search.getScore(), 30000);
        ASSERT_FALSE(position.solutionText().empty());
        EXPECT_EQ('\n', position.solutionText().back());
    }
}

// The root search keeps no entry for the root: the text starts with the found move and
// goes on with the table's line, numbered from the position searched.
TEST(TestPositionTest, SolutionTextIsTheFoundMoveFollowedByTheTableLine) {
    struct Case {
        const char* placement;
        int depth;
        const char* line;
    };
    // A line for White starts "1. " and one for Black starts "1... ". At depths 4 and 5 the first
    // group captures the found move, which is then checked against the SAN of solution() in that
    // position.
    const std::vector<Case> cases = {
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1/w", 2, "^1\\. Rd8# \n$"},
        {"3r2k1/5ppp/8/8/8/8/5PPP/6K1/b", 2, "^1\\.\\.\\. Rd1# \n$"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w", 4, "^1\\. (\\S+) \\S+ 2\\. \\S+ \\S+ [^]*\n$"},
        {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R/b", 5, "^1\\.\\.\\. (\\S+) 2\\. \\S+ \\S+ [^]*\n$"},
    };
    Game start;
    HashedAlphaBeta search(start, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        TestPosition position(c.placement, "", "");
        position.solve(c.depth, search);
        std::smatch match;
        const std::string text = position.solutionText();
        ASSERT_TRUE(std::regex_match(text, match, std::regex(c.line))) << text;
        // The mate patterns have no capture group, so those cases end here.
        if (match.size() < 2 || !match[1].matched) continue;
        Game game;
        ASSERT_TRUE(position.setUp(game));
        const SmartPointer<Move> found = findMove(game, coordinateText(*position.solution()));
        EXPECT_EQ(SanNotation(found, game).toString(), match[1].str());
    }
}

TEST(TestPositionTest, SolveSetsUpSideCastlingAndEnPassantFromTheRecord) {
    Game start;
    HashedAlphaBeta search(start, nullptr);
    // Black mates in one; with White to move the answer would be another move.
    TestPosition black = epdPosition("3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - - bm Rd1#; id \"black\";");
    EXPECT_TRUE(black.solve(2, search));
    // The pawn that has just stepped to d4 gives check; taking it en passant is the only move.
    TestPosition enPassant = epdPosition("8/8/3ppp2/3pkp2/3Ppp2/2P5/8/K7 b - d3 bm exd3; id \"ep\";");
    EXPECT_TRUE(enPassant.solve(2, search));
    // Castling long mates; without the right it is not a move at all.
    TestPosition castling = epdPosition("8/8/8/8/8/8/R7/R3K2k w Q - bm O-O-O#; id \"castling\";");
    EXPECT_TRUE(castling.solve(2, search));
    TestPosition noCastling = epdPosition("8/8/8/8/8/8/R7/R3K2k w - - bm O-O-O#; id \"no castling\";");
    // Without the Q right, O-O-O is not among the moves, so no move found can match the target.
    EXPECT_FALSE(noCastling.solve(2, search));
}

TEST(TestPositionTest, RefusedPositionIsNamedAndNotSearched) {
    Game start;
    HashedAlphaBeta search(start, nullptr);
    TestPosition found("6k1/5ppp/8/8/8/8/5PPP/3R2K1/w", "Rd8#", "mate");
    ASSERT_TRUE(found.solve(2, search));
    // The node count after the solved position. Searching the refused one would raise it.
    const long nodes = search.getNodes();
    // Black to move while White stands in check.
    TestPosition refused = epdPosition("4k3/8/8/8/8/8/8/r3K3 b - - bm Ra2; id \"x\";");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(refused.solve(2, search));
    // The message gives the identifier and the position's EPD line on standard error.
    EXPECT_EQ("refused position \"x\": 4k3/8/8/8/8/8/8/r3K3 b - - bm Ra2; id \"x\";\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ(nullptr, refused.solution());
    EXPECT_EQ("", refused.solutionText());
    EXPECT_EQ(nodes, search.getNodes());
}

TEST(TestPositionTest, IsTargetMoveWithoutAMoveIsFalse) {
    Game game;
    // The target holds two words. A null move matches neither, e2e4 matches the coordinate word,
    // and d2d4 matches none.
    TestPosition position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "e4 e2e4", "start");
    EXPECT_FALSE(position.isTargetMove(SmartPointer<Move>(), game));
    EXPECT_TRUE(position.isTargetMove(findMove(game, "e2e4"), game));
    EXPECT_FALSE(position.isTargetMove(findMove(game, "d2d4"), game));
}

TEST(TestPositionTest, PrintWritesTheHeader) {
    testing::internal::CaptureStdout();
    TestPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "Nf3", "t1").print();
    // print writes a blank line, a rule, the identifier and the target move to standard output.
    EXPECT_EQ("\n--------------------------------------\nt1\nTarget move: Nf3\n",
              testing::internal::GetCapturedStdout());
}

}  // namespace
}  // namespace Orvex::Testing
