/*
 * Checks the Direction singletons against a hand-written table of sixteen file and rank offsets.
 * It covers their order in allDirections, their orthogonal, diagonal and knight classes with the
 * per-line flags, single steps from every square, the nearest occupied square along each
 * direction, and the direction between any two squares. Expected answers come from plain file and
 * rank arithmetic or brute-force walks built on step(), so each check compares Direction's answer
 * with an independent computation. Random boards use a fixed seed, and the last test only compares
 * printed counter totals with the class-wide counters.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Direction.h"
#include "support/BoardSets.h"

namespace Orvex::Testing {
namespace {

using namespace BoardSets;

// One row of the reference table: the singleton under test, the name printed with failures, and
// the file and rank change of one step; UpUpLeft, for example, goes one file left and two ranks
// up.
struct Expected {
    const Direction* direction;
    const char* name;
    int dFile, dRank;
};

// The sixteen directions in list order with their file and rank offsets.
std::vector<Expected> expectedDirections() {
    // Order matters: the tests map indexes 0 to 3 to orthogonal lines, 4 to 7 to diagonals and 8
    // to 15 to knight jumps, and allDirections must list them the same way.
    return {
        {Direction::up(), "Up", 0, 1},
        {Direction::down(), "Down", 0, -1},
        {Direction::left(), "Left", -1, 0},
        {Direction::right(), "Right", 1, 0},
        {Direction::upLeft(), "UpLeft", -1, 1},
        {Direction::upRight(), "UpRight", 1, 1},
        {Direction::downLeft(), "DownLeft", -1, -1},
        {Direction::downRight(), "DownRight", 1, -1},
        {Direction::upUpLeft(), "UpUpLeft", -1, 2},
        {Direction::upUpRight(), "UpUpRight", 1, 2},
        {Direction::downDownLeft(), "DownDownLeft", -1, -2},
        {Direction::downDownRight(), "DownDownRight", 1, -2},
        {Direction::upLeftLeft(), "UpLeftLeft", -2, 1},
        {Direction::upRightRight(), "UpRightRight", 2, 1},
        {Direction::downLeftLeft(), "DownLeftLeft", -2, -1},
        {Direction::downRightRight(), "DownRightRight", 2, -1},
    };
}

TEST(Direction, AllDirectionsInOrderAndTheirClasses) {
    const std::vector<Expected> expected = expectedDirections();
    const std::list<const Direction*>& all = Direction::allDirections();
    ASSERT_EQ(all.size(), 16u);
    // A set of the pointers catches a singleton listed twice, which would leave fewer than sixteen
    // distinct entries.
    std::set<const Direction*> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), 16u);
    EXPECT_EQ(distinct.count(Direction::nullDirection()), 0u);
    int k = 0, orthogonal = 0, diagonal = 0, knight = 0;
    for (const Direction* d : all) {
        const Expected& e = expected[k];
        EXPECT_EQ(d, e.direction) << e.name;
        const bool straight = k < 4, slanted = k >= 4 && k < 8;
        EXPECT_EQ(d->isOrthogonal(), straight) << e.name;
        EXPECT_EQ(d->isDiagonal(), slanted) << e.name;
        EXPECT_EQ(d->isKnightJump(), k >= 8) << e.name;
        EXPECT_FALSE(d->isNull()) << e.name;
        // One flag per line direction, in list order; none for the jumps.
        const bool flags[] = {d->isUp(),     d->isDown(),    d->isLeft(),     d->isRight(),
                              d->isUpLeft(), d->isUpRight(), d->isDownLeft(), d->isDownRight()};
        // Only flag k may be set, so the eight knight jumps, with k from 8 upward, must have every
        // line flag false.
        for (int flag = 0; flag < 8; ++flag) EXPECT_EQ(flags[flag], flag == k) << e.name << ' ' << flag;
        orthogonal += d->isOrthogonal();
        diagonal += d->isDiagonal();
        knight += d->isKnightJump();
        ++k;
    }
    EXPECT_EQ(orthogonal, 4);
    EXPECT_EQ(diagonal, 4);
    EXPECT_EQ(knight, 8);
    const Direction* none = Direction::nullDirection();
    EXPECT_TRUE(none->isNull());
    EXPECT_FALSE(none->isOrthogonal() || none->isDiagonal() || none->isKnightJump() || none->isUp());
}

TEST(Direction, StepsFromEverySquare) {
    for (const Expected& e : expectedDirections()) {
        for (const Square& s : Square::allSquares()) {
            const Square next = e.direction->step(s);
            // Square index is file * 8 + rank: g1 is file 6, rank 0, and UpUpLeft gives file 5,
            // rank 2, index 42, which is f3.
            const int file = s.file() + e.dFile, rank = s.rank() + e.dRank;
            const bool onBoard = file >= 0 && file < 8 && rank >= 0 && rank < 8;
            ASSERT_EQ(next.isValid(), onBoard) << e.name << ' ' << s;
            if (onBoard) {
                EXPECT_EQ(next.index(), file * 8 + rank) << e.name << ' ' << s;
            }
        }
        // Square(8, 8) is off the board; a step from it must stay invalid rather than land on a
        // real square.
        EXPECT_FALSE(e.direction->step(Square(8, 8)).isValid()) << e.name;
    }
    for (const Square& s : Square::allSquares()) EXPECT_EQ(Direction::nullDirection()->step(s), s);
    EXPECT_FALSE(Direction::up()->step(squareAt("h8")).isValid());
    EXPECT_EQ(Direction::upUpLeft()->step(squareAt("g1")), squareAt("f3"));
    EXPECT_FALSE(Direction::upUpLeft()->step(squareAt("a1")).isValid());
    EXPECT_FALSE(Direction::downRightRight()->step(squareAt("g2")).isValid());
    EXPECT_FALSE(Direction::upRightRight()->step(squareAt("g8")).isValid());
}

TEST(Direction, NextOccupiedCases) {
    Board board;
    board.setStartPosition();
    // The search stops at the first occupied square of either colour: from e1 that is the white
    // pawn on e2, and from e2 it passes the empty ranks 3 to 6 to reach the black pawn on e7.
    EXPECT_EQ(Direction::up()->nextOccupied(squareAt("e1"), board), squareAt("e2"));
    EXPECT_EQ(Direction::up()->nextOccupied(squareAt("e2"), board), squareAt("e7"));
    // Knight jumps return their landing square whether or not it is occupied; f3 and h3 are empty
    // in the start position.
    EXPECT_EQ(Direction::upUpLeft()->nextOccupied(squareAt("g1"), board), squareAt("f3"));
    EXPECT_EQ(Direction::upUpRight()->nextOccupied(squareAt("g1"), board), squareAt("h3"));
    EXPECT_FALSE(Direction::downDownLeft()->nextOccupied(squareAt("g1"), board).isValid());
    EXPECT_FALSE(Direction::left()->nextOccupied(squareAt("a4"), board).isValid());
    // The null direction returns its start square, whether it is empty like d4 or occupied like
    // d1.
    EXPECT_EQ(Direction::nullDirection()->nextOccupied(squareAt("d4"), board), squareAt("d4"));
    EXPECT_EQ(Direction::nullDirection()->nextOccupied(squareAt("d1"), board), squareAt("d1"));

    Board lone;
    readPlacement(lone, "8/8/8/8/8/8/8/2B5");
    // With only a bishop on c1, a ray starting from c1 finds nothing, because the start square
    // itself does not count.
    EXPECT_FALSE(Direction::upRight()->nextOccupied(squareAt("c1"), lone).isValid());
    EXPECT_FALSE(Direction::down()->nextOccupied(squareAt("c1"), lone).isValid());
    EXPECT_EQ(Direction::downRight()->nextOccupied(squareAt("a3"), lone), squareAt("c1"));
}

TEST(Direction, NextOccupiedOnRandomBoards) {
    // The fixed seed gives the same 200 boards on every run, so a failure can be reproduced.
    std::mt19937_64 random(9001);
    for (int trial = 0; trial < 200; ++trial) {
        Board board;
        fillRandomly(board, random);
        const std::uint64_t occupied = board.occupied().bits();
        for (const Expected& e : expectedDirections()) {
            for (const Square& s : Square::allSquares()) {
                const Square found = e.direction->nextOccupied(s, board);
                if (e.direction->isKnightJump()) {
                    EXPECT_EQ(found, e.direction->step(s));
                    continue;
                }
                const std::uint64_t ray = rayWalk(occupied, s.file(), s.rank(), e.dFile, e.dRank);
                const std::uint64_t blockers = ray & occupied;
                if (!blockers) {
                    ASSERT_FALSE(found.isValid()) << e.name << ' ' << s << ' ' << placementOf(board);
                    continue;
                }
                ASSERT_TRUE(found.isValid()) << e.name << ' ' << s << ' ' << placementOf(board);
                // Equality with a single bit requires the occupied part of the walked ray to be
                // exactly the square found, so the first blocker is the one that must be returned.
                EXPECT_EQ(std::uint64_t(1) << found.index(), blockers) << e.name << ' ' << s << ' ' << placementOf(board);
            }
        }
    }
}

// Every pair of squares against a brute-force search over the directions: a line direction
// whose repeated steps reach the target, else a knight jump that reaches it in one step.
TEST(Direction, DirectionToEveryPairOfSquares) {
    // When from equals to, the loop breaks before any direction and leaves the null direction.
    // Otherwise at most one direction can reach the target, since the rays and jump squares from
    // one square do not overlap.
    const std::list<const Direction*>& all = Direction::allDirections();
    for (const Square& from : Square::allSquares()) {
        for (const Square& to : Square::allSquares()) {
            const Direction* expected = Direction::nullDirection();
            for (const Direction* d : all) {
                if (from == to) break;
                if (d->isKnightJump()) {
                    if (d->step(from) == to) expected = d;
                    continue;
                }
                for (Square s = d->step(from); s.isValid(); s = d->step(s))
                    if (s == to) expected = d;
            }
            const Direction* computed = from.computeDirectionTo(to);
            // directionTo is asked twice and must give the same pointer as computeDirectionTo, so
            // its stored answer agrees with the computed one.
            const Direction* cached = from.directionTo(to);
            ASSERT_EQ(computed, expected) << from << " to " << to;
            ASSERT_EQ(cached, expected) << from << " to " << to;
            ASSERT_EQ(from.directionTo(to), cached) << from << " to " << to;
        }
    }
}

TEST(Direction, DirectionToCases) {
    struct Case {
        const char* from;
        const char* to;
        const Direction* direction;
    };
    // a1 to c4, e4 to g8 and e4 to c8 are on no line and are no knight jump, so each expects the
    // null direction.
    const Case cases[] = {
        {"e1", "e1", Direction::nullDirection()}, {"e1", "h4", Direction::upRight()},
        {"e1", "a5", Direction::upLeft()},        {"g1", "f3", Direction::upUpLeft()},
        {"g1", "e2", Direction::upLeftLeft()},    {"a1", "c4", Direction::nullDirection()},
        {"a1", "h8", Direction::upRight()},       {"h8", "a1", Direction::downLeft()},
        {"h1", "a8", Direction::upLeft()},        {"a8", "h1", Direction::downRight()},
        {"a1", "a8", Direction::up()},            {"h5", "a5", Direction::left()},
        {"e4", "c3", Direction::downLeftLeft()},  {"e4", "g3", Direction::downRightRight()},
        {"e4", "d2", Direction::downDownLeft()},  {"e4", "f2", Direction::downDownRight()},
        {"e4", "g5", Direction::upRightRight()},  {"e4", "f6", Direction::upUpRight()},
        {"e4", "g8", Direction::nullDirection()}, {"e4", "c8", Direction::nullDirection()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(squareAt(c.from).computeDirectionTo(squareAt(c.to)), c.direction) << c.from << c.to;
        EXPECT_EQ(squareAt(c.from).directionTo(squareAt(c.to)), c.direction) << c.from << c.to;
    }
}

TEST(Direction, PrintStatistics) {
    Direction::allDirections();
    // The seventeen singletons at least; the counters are class-wide.
    EXPECT_GE(Direction::sCreated, 17);
    // The counters are read before printing; with 17 created and 0 deleted, for example, the
    // expected text ends with 17 instances left.
    const int created = Direction::sCreated, deleted = Direction::sDeleted;
    testing::internal::CaptureStdout();
    Direction::printStatistics();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Direction: " + std::to_string(created) + " instances created\nDirection: " + std::to_string(deleted) +
                  " instances deleted\nDirection: " + std::to_string(created - deleted) + " instances left\n");
}

}  // namespace
}  // namespace Orvex::Testing
