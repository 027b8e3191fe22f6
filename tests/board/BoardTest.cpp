/*
 * Tests the board: its occupancy sets, its material count, placing and removing pieces, reading
 * placement text, and printing as ASCII, HTML and LaTeX. After each change, expectInStep holds the
 * board to its own consistency check and to the six occupancy sets recomputed from what stands on
 * each square. The malformed cases pin down how far reading gets before it stops: which squares
 * keep the pieces read so far, and what goes to the error stream. They also show that a board read
 * into is emptied first.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/PlacementReader.h"
#include "support/BoardSets.h"

namespace Orvex::Testing {
namespace {

using namespace BoardSets;

using Representation::black;
using Representation::white;

// Only the placement field of the start position.
const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

// The readable sets recomputed from the squares, in the order occupied, transposed,
// up-left packed, up-right packed, white, black.
std::vector<std::uint64_t> recomputed(const Board& board) {
    // Rebuilt from the squares alone, apart from the board's own sets. Every square must give a
    // piece object, and an empty square gives a null piece.
    std::vector<std::uint64_t> sets(6, 0);
    for (const Square& s : Square::allSquares()) {
        const Piece* piece = board.at(s);
        EXPECT_NE(piece, nullptr) << s;
        if (piece->isNull()) continue;
        sets[0] |= std::uint64_t(1) << s.index();
        sets[1] |= std::uint64_t(1) << s.transposedIndex();
        sets[2] |= std::uint64_t(1) << s.upLeftRotatedIndex();
        sets[3] |= std::uint64_t(1) << s.upRightRotatedIndex();
        sets[piece->color() == white ? 4 : 5] |= std::uint64_t(1) << s.index();
    }
    return sets;
}

// In the same order as recomputed, so that the two vectors compare directly.
std::vector<std::uint64_t> readable(const Board& board) {
    return {board.occupied().bits(),       board.occupiedTransposed().bits(), board.occupiedUpLeft().bits(),
            board.occupiedUpRight().bits(), board.whitePieces().bits(),       board.blackPieces().bits()};
}

// Both checks run, so a fault is caught whether or not the board's own consistency check notices
// it.
void expectInStep(const Board& board, const std::string& context) {
    EXPECT_TRUE(board.isConsistent()) << context;
    EXPECT_EQ(readable(board), recomputed(board)) << context;
}

TEST(Board, NewBoardIsEmpty) {
    Board board;
    // Every empty square gives the same null piece object, so the pointers compare equal.
    const Piece* empty = board.at(squareAt("a1"));
    EXPECT_TRUE(empty->isNull());
    for (const Square& s : Square::allSquares()) EXPECT_EQ(board.at(s), empty) << s;
    EXPECT_EQ(readable(board), std::vector<std::uint64_t>(6, 0));
    EXPECT_TRUE(board.isConsistent());
    EXPECT_EQ(board.getMaterial(), 0);
    EXPECT_EQ(placementOf(board), "8/8/8/8/8/8/8/8");
}

TEST(Board, PlacementRoundTrips) {
    const char* const placements[] = {
        kStart,
        "8/8/8/8/8/8/8/8",
        "r3k2r/8/8/8/8/8/8/R3K2R",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1",
        "7k/8/8/8/8/8/8/K7",
    };
    Board board;
    for (const char* placement : placements) {
        // The reader stops right after rank 1, so the next field is still there.
        std::istringstream in(std::string(placement) + " w KQkq - 0 1");
        ASSERT_TRUE(board.readPlacement(in)) << placement;
        std::string side;
        in >> side;
        EXPECT_EQ(side, "w") << placement;
        EXPECT_EQ(placementOf(board), placement);
        expectInStep(board, placement);
    }
}

TEST(Board, StartPositionSquaresAndMaterial) {
    Board board;
    board.setStartPosition();
    EXPECT_EQ(placementOf(board), kStart);
    expectInStep(board, kStart);
    const std::string backRank = "RNBQKBNR";
    for (int file = 0; file < 8; ++file) {
        // Square takes the file first, then the rank, each counted from 0.
        const Square first(static_cast<std::uint8_t>(file), 0), eighth(static_cast<std::uint8_t>(file), 7);
        EXPECT_EQ(board.at(first)->symbol(), backRank[file]);
        EXPECT_EQ(board.at(first)->color(), white);
        EXPECT_EQ(board.at(eighth)->symbol(), backRank[file]);
        EXPECT_EQ(board.at(eighth)->color(), black);
        EXPECT_TRUE(board.at(Square(static_cast<std::uint8_t>(file), 1))->isPawn());
        EXPECT_TRUE(board.at(Square(static_cast<std::uint8_t>(file), 4))->isNull());
    }
    // With one byte per file, bits 0 and 1 of every byte are ranks 1 and 2, and bits 6 and 7 are
    // ranks 7 and 8.
    EXPECT_EQ(board.whitePieces().bits(), 0x0303030303030303ULL);
    EXPECT_EQ(board.blackPieces().bits(), 0xc0c0c0c0c0c0c0c0ULL);
    // Material adds both sides' pieces together, without sign. Eight pawns at 1, two knights and
    // two bishops at 3, two rooks at 5 and a queen at 9 make 39 a side.
    EXPECT_EQ(board.getMaterial(), 78);
}

TEST(Board, Material) {
    struct Case {
        const char* placement;
        int material;
    };
    // A king adds nothing, and black pieces count as positive: the black pawns alone give 8.
    const Case cases[] = {
        {"8/8/8/8/8/8/8/8", 0},
        {"4k3/8/8/8/8/8/8/4K3", 0},
        {"4k3/8/8/8/8/8/8/3QK3", 9},
        {"rnbqkbnr/8/8/8/8/8/8/4K3", 31},
        {"4k3/pppppppp/8/8/8/8/8/4K3", 8},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R", 78},
    };
    for (const Case& c : cases) {
        Board board;
        readPlacement(board, c.placement);
        EXPECT_EQ(board.getMaterial(), c.material) << c.placement;
    }
}

TEST(Board, PutAndRemoveKeepEveryBitboardInStep) {
    // At each random square, an occupied square is emptied and an empty one gets a random piece,
    // for 3000 steps.
    std::mt19937_64 random(31337);
    static const char letters[] = "KQRBNPkqrbnp";
    Board board;
    std::vector<const Piece*> removed;
    for (int step = 0; step < 3000; ++step) {
        const Square s = Square::fromIndex(static_cast<int>(random() % 64));
        const Piece* before = board.at(s);
        if (!before->isNull()) {
            board.remove(s);
            EXPECT_TRUE(board.at(s)->isNull());
            removed.push_back(before);  // handed back, not deleted
        } else {
            const Piece* piece = pieceFromFenLetter(letters[random() % 12]);
            board.put(piece, s);
            EXPECT_EQ(board.at(s), piece);
        }
        expectInStep(board, placementOf(board));
        // Stops at the first failure rather than repeat it for every step that is left.
        if (::testing::Test::HasFailure()) break;
    }
    // The removed pieces are deleted here, once the loop is done with them.
    for (const Piece* piece : removed) delete piece;
}

TEST(Board, PutThenRemoveRestoresTheBoard) {
    Board board;
    readPlacement(board, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R");
    const std::vector<std::uint64_t> before = readable(board);
    for (const Square& s : Square::allSquares()) {
        // Only empty squares are used, so remove takes off exactly the piece just put there.
        if (!board.at(s)->isNull()) continue;
        for (char letter : std::string("KQRBNPkqrbnp")) {
            Piece* piece = pieceFromFenLetter(letter);
            board.put(piece, s);
            expectInStep(board, std::string(1, letter));
            board.remove(s);
            EXPECT_EQ(readable(board), before);
            EXPECT_TRUE(board.isConsistent());
            EXPECT_EQ(piece->fenLetter(), letter);  // still alive: the board handed it back
            delete piece;
        }
    }
    // Removing an empty square changes nothing.
    ASSERT_TRUE(board.at(squareAt("a5"))->isNull());
    board.remove(squareAt("a5"));
    EXPECT_EQ(readable(board), before);
    EXPECT_TRUE(board.isConsistent());
}

TEST(Board, ClearAndReadReplaceTheContents) {
    Board board;
    board.setStartPosition();
    board.clear();
    EXPECT_EQ(placementOf(board), "8/8/8/8/8/8/8/8");
    expectInStep(board, "cleared");
    board.setStartPosition();
    readPlacement(board, "4k3/8/8/8/8/8/8/4K3");
    EXPECT_EQ(placementOf(board), "4k3/8/8/8/8/8/8/4K3");
    expectInStep(board, "replaced");
}

TEST(BoardDeathTest, PutOfTheNullPiece) {
    Board board;
    const Piece* empty = board.at(squareAt("a1"));
    // The regular expression matches the assertion message, which carries the full signature of
    // Board::put.
    EXPECT_DEATH(board.put(empty, squareAt("a1")), "Board:[0-9]+: void Orvex::Board::put\\(const Orvex::Piece\\*, const Orvex::Square&\\): Assertion `! p->isNull\\(\\)' failed\\.");
}

TEST(Board, ReadsWhiteSpaceOnlyBeforeThePlacement) {
    struct Case {
        const char* text;
        const char* placement;
    };
    // Leading spaces, tabs and newlines are skipped. Runs of digits add up: 1111k111 gives 4k3 and
    // 11K11111 gives 2K5.
    const Case cases[] = {
        {" \n\tr3k2r/8/8/8/8/8/8/R3K2R", "r3k2r/8/8/8/8/8/8/R3K2R"},
        // Adjacent digits add up.
        {"44/8/8/8/8/8/8/8", "8/8/8/8/8/8/8/8"},
        {"1111k111/8/8/8/8/8/8/11K11111", "4k3/8/8/8/8/8/8/2K5"},
        // Rank 1 may be followed by white space or a '/'; what comes next is not read.
        {"4k3/8/8/8/8/8/8/4K3\tw", "4k3/8/8/8/8/8/8/4K3"},
        {"4k3/8/8/8/8/8/8/4K3\n", "4k3/8/8/8/8/8/8/4K3"},
        {"8/8/8/8/8/8/8/8/rnbq", "8/8/8/8/8/8/8/8"},
    };
    for (const Case& c : cases) {
        Board board;
        std::istringstream in(c.text);
        EXPECT_TRUE(board.readPlacement(in)) << c.text;
        EXPECT_EQ(placementOf(board), c.placement) << c.text;
        expectInStep(board, c.text);
    }
}

TEST(Board, MalformedPlacements) {
    struct Case {
        const char* text;
        const char* error;      // written to the error stream
        const char* placement;  // what stays on the board
    };
    // Every case starts from the start position, so every square not read below must have been
    // emptied by the reader. An unknown letter stops reading at that square: ppppxppp leaves four
    // pawns and the rest of the board empty. A short rank 1 such as 4K2 stops at the space, and
    // its last square stays empty.
    const Case cases[] = {
        // A letter that names no piece.
        {"rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "unknown piece x\n", "rnbqkbnr/pppp4/8/8/8/8/8/8"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX", "unknown piece X\n", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN1"},
        // The text ends before rank 1 is complete.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP", "", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/8"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/", "", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/8"},
        {"rnbqkbnr/ppp", "", "rnbqkbnr/ppp5/8/8/8/8/8/8"},
        {"", "", "8/8/8/8/8/8/8/8"},
        {" \n ", "", "8/8/8/8/8/8/8/8"},
        // White space inside the placement.
        {"rnbqkbnr pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "", "rnbqkbnr/8/8/8/8/8/8/8"},
        {"r3k2r /8/8/8/8/8/8/R3K2R", "", "r3k2r/8/8/8/8/8/8/8"},
        {"r3k2r/ 8/8/8/8/8/8/R3K2R", "", "r3k2r/8/8/8/8/8/8/8"},
        {"r 3k2r/8/8/8/8/8/8/R3K2R", "", "r7/8/8/8/8/8/8/8"},
        // Short ranks: rank 1 must not read on into the side field.
        {"rnbqkbnr//8/8/8/8/PPPPPPPP/RNBQKBNR", "", "rnbqkbnr/8/8/8/8/8/8/8"},
        {"7/8/8/8/8/8/8/8", "", "8/8/8/8/8/8/8/8"},
        {"4k3/8/8/8/8/8/8/4K2 b - -", "", "4k3/8/8/8/8/8/8/4K3"},
        // Long ranks, also through digits.
        {"rnbqkbnrp/8/8/8/8/8/8/8", "", "rnbqkbnr/8/8/8/8/8/8/8"},
        {"8p/8/8/8/8/8/8/8", "", "8/8/8/8/8/8/8/8"},
        {"4k4/8/8/8/8/8/8/8", "", "4k3/8/8/8/8/8/8/8"},
        {"4k3/8/8/8/8/8/8/4K3b w", "", "4k3/8/8/8/8/8/8/4K3"},
        {"4k3/8/8/8/8/8/8/7K9", "", "4k3/8/8/8/8/8/8/7K"},
        // Digits outside 1 to 8 and other characters are no squares.
        {"9/8/8/8/8/8/8/8", "", "8/8/8/8/8/8/8/8"},
        {"08/8/8/8/8/8/8/8", "", "8/8/8/8/8/8/8/8"},
        {"4k3/8/8/8/8/8/8/4K3-", "", "4k3/8/8/8/8/8/8/4K3"},
        {"4k3/8/8/8/8/8/8/4K3,w", "", "4k3/8/8/8/8/8/8/4K3"},
    };
    for (const Case& c : cases) {
        Board board;
        // Filled first, so that a reader that did not clear the board would leave pieces behind.
        board.setStartPosition();
        std::istringstream in(c.text);
        testing::internal::CaptureStderr();
        const bool read = board.readPlacement(in);
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(read) << c.text;
        // Only an unknown letter writes a message; every other failure is silent.
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(placementOf(board), c.placement) << c.text;
        expectInStep(board, c.text);
        // The board is still usable.
        board.setStartPosition();
        EXPECT_EQ(placementOf(board), kStart);
    }
}

TEST(Board, PlacementReaderReadsFromItsStream) {
    Board board;
    // The reader stops at the space after rank 1 and leaves the rest of the stream unread.
    std::istringstream in("8/8/8/8/8/8/8/K6k rest");
    PlacementReader reader(board, in);
    EXPECT_TRUE(reader.read());
    EXPECT_EQ(placementOf(board), "8/8/8/8/8/8/8/K6k");
    std::string rest;
    in >> rest;
    EXPECT_EQ(rest, "rest");
}

TEST(Board, AsciiDiagramOfTheStartPosition) {
    Board board;
    board.setStartPosition();
    std::ostringstream out;
    // print returns the stream it was given, so calls can be chained.
    EXPECT_EQ(&board.print(out), &out);
    // Rank 8 is at the top, black pieces are marked with a star, and the file letters are
    // underneath.
    EXPECT_EQ(out.str(),
              "  +---+---+---+---+---+---+---+---+\n"
              "8 |*R |*N |*B |*Q |*K |*B |*N |*R |\n"
              "  +---+---+---+---+---+---+---+---+\n"
              "7 |*P |*P |*P |*P |*P |*P |*P |*P |\n"
              "  +---+---+---+---+---+---+---+---+\n"
              "6 |   |   |   |   |   |   |   |   |\n"
              "  +---+---+---+---+---+---+---+---+\n"
              "5 |   |   |   |   |   |   |   |   |\n"
              "  +---+---+---+---+---+---+---+---+\n"
              "4 |   |   |   |   |   |   |   |   |\n"
              "  +---+---+---+---+---+---+---+---+\n"
              "3 |   |   |   |   |   |   |   |   |\n"
              "  +---+---+---+---+---+---+---+---+\n"
              "2 | P | P | P | P | P | P | P | P |\n"
              "  +---+---+---+---+---+---+---+---+\n"
              "1 | R | N | B | Q | K | B | N | R |\n"
              "  +---+---+---+---+---+---+---+---+\n"
              "    a   b   c   d   e   f   g   h\n");
    std::ostringstream streamed;
    // The stream operator gives the same diagram as print.
    streamed << board;
    EXPECT_EQ(streamed.str(), out.str());
}

TEST(Board, AsciiDiagramOfAMiddlegame) {
    Board board;
    readPlacement(board, "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8");
    std::ostringstream out;
    board.print(out);
    const std::string text = out.str();
    // Nine border lines, eight rank lines and the line of file letters make 18 lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 18);
    EXPECT_NE(text.find("\n5 | K | P |   |   |   |   |   |*R |\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n4 |   | R |   |   |   |*P |   |*K |\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n1 |   |   |   |   |   |   |   |   |\n"), std::string::npos) << text;
}

TEST(Board, HtmlOfTheStartPosition) {
    Board board;
    board.setStartPosition();
    // Image names per rank, 8 down to 1: square colour, then piece colour and kind or "sq".
    const char* const images[8][8] = {
        {"wbr", "bbn", "wbb", "bbq", "wbk", "bbb", "wbn", "bbr"},
        {"bbp", "wbp", "bbp", "wbp", "bbp", "wbp", "bbp", "wbp"},
        {"wsq", "bsq", "wsq", "bsq", "wsq", "bsq", "wsq", "bsq"},
        {"bsq", "wsq", "bsq", "wsq", "bsq", "wsq", "bsq", "wsq"},
        {"wsq", "bsq", "wsq", "bsq", "wsq", "bsq", "wsq", "bsq"},
        {"bsq", "wsq", "bsq", "wsq", "bsq", "wsq", "bsq", "wsq"},
        {"wwp", "bwp", "wwp", "bwp", "wwp", "bwp", "wwp", "bwp"},
        {"bwr", "wwn", "bwb", "wwq", "bwk", "wwb", "bwn", "wwr"},
    };
    // The HTML output starts with the placement text itself.
    std::string expected = std::string(kStart) +
                           "<p>\n<table Border=2 bgcolor=white> <tr><td>\n"
                           "<TABLE Border=0 CellSpacing=0 CellPadding=0  >\n";
    for (const auto& rank : images) {
        expected += " <tr>\n";
        for (const char* image : rank) expected += std::string("  <td><img src=\"bitmaps/") + image + ".gif\"></td>\n";
        expected += " </tr>\n";
    }
    expected += "</table></td></tr></table>\n";
    std::ostringstream out;
    board.printHtml(out);
    EXPECT_EQ(out.str(), expected);
}

TEST(Board, LatexPieceLists) {
    Board board;
    board.setStartPosition();
    std::ostringstream out;
    board.printLatex(out);
    // Pieces are listed file by file and, within a file, rank upward, with no letter for a pawn;
    // so a7 comes before Ra8.
    EXPECT_EQ(out.str(),
              "\\White(Ra1,a2,Nb1,b2,Bc1,c2,Qd1,d2,Ke1,e2,Bf1,f2,Ng1,g2,Rh1,h2)\n"
              "\\Black(a7,Ra8,b7,Nb8,c7,Bc8,d7,Qd8,e7,Ke8,f7,Bf8,g7,Ng8,h7,Rh8)\n");
    Board empty;
    std::ostringstream none;
    empty.printLatex(none);
    // An empty board still writes both lines, with empty lists.
    EXPECT_EQ(none.str(), "\\White()\n\\Black()\n");
}

}  // namespace
}  // namespace Orvex::Testing
