/*
 * Checks the Square value type: building squares from a file and a rank, the validity test, the
 * file-major index, printed names, the four one-step neighbours, and the transposed and diagonal
 * index functions. Squares come from direct construction, from Square::allSquares(), or by name
 * through squareAt from the board-set helpers. Names are compared as strings through the
 * print-based nameOf helper. Off the board a square keeps its raw index, but any step from an
 * invalid square collapses to Square(8, 8).
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "board/Square.h"
#include "support/BoardSets.h"

namespace Orvex::Testing {
namespace {

using namespace BoardSets;

// Collects what Square::print writes, so a printed name can be compared with a plain string.
std::string nameOf(const Square& square) {
    std::ostringstream out;
    square.print(out);
    return out.str();
}

TEST(Square, ConstructionAndTheAbsentSquare) {
    // A square is valid only when both file and rank are below 8, yet its index is still file * 8
    // + rank, so (8, 8) gives 72 and (8, 0) gives 64.
    const Square absent(8, 8);
    EXPECT_FALSE(absent.isValid());
    EXPECT_EQ(absent.index(), 72);
    const Square h8(7, 7);
    EXPECT_TRUE(h8.isValid());
    EXPECT_EQ(h8.index(), 63);
    const Square other(8, 0);
    EXPECT_FALSE(other.isValid());
    EXPECT_EQ(other.index(), 64);
    EXPECT_FALSE(Square(0, 8).isValid());
    // A default square is invalid even though its index, 0, is the same as a1's.
    const Square none;
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.index(), 0);
}

TEST(Square, IndexFileRankAndNameOfEverySquare) {
    const std::vector<Square>& all = Square::allSquares();
    ASSERT_EQ(all.size(), 64u);
    for (int file = 0; file < 8; ++file) {
        for (int rank = 0; rank < 8; ++rank) {
            const Square square(static_cast<std::uint8_t>(file), static_cast<std::uint8_t>(rank));
            // File-major order: a2 (file 0, rank 1) is index 1 and b1 (file 1, rank 0) is index 8,
            // which the checks on all[1] and all[8] below confirm.
            const int index = file * 8 + rank;
            EXPECT_TRUE(square.isValid());
            EXPECT_EQ(square.index(), index);
            EXPECT_EQ(square.file(), file);
            EXPECT_EQ(square.rank(), rank);
            EXPECT_EQ(all[index], square);
            const std::string name = {static_cast<char>('a' + file), static_cast<char>('1' + rank)};
            EXPECT_EQ(nameOf(square), name);
        }
    }
    // Index 28 is file 3, rank 4, which prints as d5.
    EXPECT_EQ(nameOf(Square::fromIndex(28)), "d5");
    EXPECT_EQ(nameOf(Square::fromIndex(0)), "a1");
    EXPECT_EQ(nameOf(all[1]), "a2");
    EXPECT_EQ(nameOf(all[8]), "b1");
}

TEST(Square, NeighboursOnAndOffTheBoard) {
    struct Step {
        const char* name;
        // A pointer to a const member function, called through .* so that one loop covers all four
        // directions.
        Square (Square::*step)() const;
        // offset is the change in index: a rank step moves it by one, a file step by eight.
        int dFile, dRank, offset;
    };
    const Step steps[] = {
        {"up", &Square::up, 0, 1, 1},
        {"down", &Square::down, 0, -1, -1},
        {"right", &Square::right, 1, 0, 8},
        {"left", &Square::left, -1, 0, -8},
    };
    for (const Square& square : Square::allSquares()) {
        for (const Step& step : steps) {
            const Square next = (square.*step.step)();
            const int file = square.file() + step.dFile, rank = square.rank() + step.dRank;
            const bool onBoard = file >= 0 && file < 8 && rank >= 0 && rank < 8;
            EXPECT_EQ(next.isValid(), onBoard) << nameOf(square) << ' ' << step.name;
            // Off the board the index is not normalised.
            EXPECT_EQ(next.index(), square.index() + step.offset) << nameOf(square) << ' ' << step.name;
            // Any step of an invalid square gives Square(8, 8).
            if (!onBoard) {
                // The off-board result is itself invalid, so each further step must give Square(8,
                // 8) instead of counting on.
                for (const Step& again : steps) EXPECT_EQ((next.*again.step)(), Square(8, 8));
            }
        }
    }
    EXPECT_FALSE(squareAt("h8").up().isValid());
    EXPECT_FALSE(squareAt("a1").down().isValid());
    EXPECT_FALSE(squareAt("a1").left().isValid());
    EXPECT_FALSE(squareAt("h1").right().isValid());
    // Square() is invalid too, so a step from it also gives Square(8, 8).
    EXPECT_EQ(Square().up(), Square(8, 8));
    EXPECT_EQ(Square(8, 8).left(), Square(8, 8));
}

TEST(Square, IndexFunctionValues) {
    struct Case {
        const char* name;
        int transposed, upLeftDiagonal, upRightDiagonal, upLeftRotated, upRightRotated;
    };
    // Every case matches upLeftDiagonal = file + rank and upRightDiagonal = rank - file + 8; for
    // example d5 (file 3, rank 4) gives 7 and 9, and its transposed index is 4 * 8 + 3 = 35.
    const Case cases[] = {
        {"a1", 0, 0, 8, 0, 0},
        {"h8", 63, 14, 8, 55, 7},
        {"h1", 7, 7, 1, 56, 8},
        {"a8", 56, 7, 15, 63, 63},
        {"c2", 10, 3, 7, 25, 57},
        {"e4", 28, 7, 7, 59, 59},
        {"d5", 35, 7, 9, 60, 12},
    };
    for (const Case& c : cases) {
        const Square s = squareAt(c.name);
        EXPECT_EQ(s.transposedIndex(), c.transposed) << c.name;
        EXPECT_EQ(s.upLeftDiagonalIndex(), c.upLeftDiagonal) << c.name;
        EXPECT_EQ(s.upRightDiagonalIndex(), c.upRightDiagonal) << c.name;
        EXPECT_EQ(s.upLeftRotatedIndex(), c.upLeftRotated) << c.name;
        EXPECT_EQ(s.upRightRotatedIndex(), c.upRightRotated) << c.name;
    }
}

TEST(Square, RotatedIndexesArePermutationsThatGroupLinesIntoBytes) {
    std::set<int> transposed, upLeft, upRight;
    for (const Square& s : Square::allSquares()) {
        transposed.insert(s.transposedIndex());
        upLeft.insert(s.upLeftRotatedIndex());
        upRight.insert(s.upRightRotatedIndex());
        // Transposed: byte = rank, bit = file.
        EXPECT_EQ(s.transposedIndex() / 8, s.rank());
        EXPECT_EQ(s.transposedIndex() % 8, s.file());
        // Packed diagonals: byte = diagonal number & 7, bit = rank.
        EXPECT_EQ(s.upLeftRotatedIndex() / 8, s.upLeftDiagonalIndex() & 7);
        EXPECT_EQ(s.upLeftRotatedIndex() % 8, s.rank());
        EXPECT_EQ(s.upRightRotatedIndex() / 8, s.upRightDiagonalIndex() & 7);
        EXPECT_EQ(s.upRightRotatedIndex() % 8, s.rank());
        EXPECT_GE(s.upLeftDiagonalIndex(), 0);
        EXPECT_LE(s.upLeftDiagonalIndex(), 14);
        EXPECT_GE(s.upRightDiagonalIndex(), 1);
        EXPECT_LE(s.upRightDiagonalIndex(), 15);
    }
    // Sixty-four distinct values running from 0 to 63 prove that each mapping is a permutation of
    // the board.
    for (const std::set<int>* indexes : {&transposed, &upLeft, &upRight}) {
        EXPECT_EQ(indexes->size(), 64u);
        EXPECT_EQ(*indexes->begin(), 0);
        EXPECT_EQ(*indexes->rbegin(), 63);
    }
}

}  // namespace
}  // namespace Orvex::Testing
