/*
 * Checks the per-class free lists that recycle the memory of moves and pieces. A new object takes
 * the most recently released block of its own class before going to the heap, releasing it pushes
 * the block back, and the created, reused and deleted counters and the statistics texts follow
 * each step. Four pooled classes are driven through a table of factory functions and references to
 * their counters, while the rarer kinds and pieces are only checked for taking back the block they
 * just released. The counters are class-wide, so every test records them first and compares
 * differences. The death tests require operator new and delete to assert on a wrong block size.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "board/CapturingMove.h"
#include "board/CastlingMove.h"
#include "board/DoubleStep.h"
#include "board/EnPassantMove.h"
#include "board/MovePool.h"
#include "board/Piece.h"
#include "board/PromotingCapture.h"
#include "board/PromotingMove.h"
#include "board/SimpleMove.h"
#include "game/Game.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

using Representation::white;

// The free-list lengths of the four pooled classes.
std::vector<int> freeListLengths() {
    // Pool::list indexes this vector, and comparing whole vectors shows whether releasing a block
    // changed anything beyond its own class's list.
    return {SimpleMove::sFreeList.length(), DoubleStep::sFreeList.length(), CapturingMove::sFreeList.length(),
            EnPassantMove::sFreeList.length()};
}

// created and reused refer to the live class counters, so each check reads their current value
// after a make. countsReleases marks the kinds whose releases add to CapturingMove::sDeleted,
// which both capture kinds do.
struct Pool {
    std::string name;
    int list;  // index into freeListLengths()
    int& created;
    int& reused;
    bool countsReleases;
    SmartPointer<Move> (*make)();
};

TEST(MovePool, BlocksComeFromTheirClassListOrTheHeapAndGoBackToIt) {
    const Pool pools[] = {
        {"SimpleMove", 0, SimpleMove::sCreated, SimpleMove::sReused, false,
         [] { return SimpleMove::create(Square(6, 0), Square(5, 2)); }},
        {"DoubleStep", 1, DoubleStep::sCreated, DoubleStep::sReused, false,
         [] { return SmartPointer<Move>(DoubleStep::create(Square(4, 1), Square(4, 3), Square(4, 2))); }},
        {"CapturingMove", 2, CapturingMove::sCreated, CapturingMove::sReused, true,
         [] { return SmartPointer<Move>(new CapturingMove(Square(4, 3), Square(3, 4))); }},
        // En passant moves count into the capture counters but keep a list of their own.
        {"EnPassantMove", 3, CapturingMove::sCreated, CapturingMove::sReused, true,
         [] { return SmartPointer<Move>(new EnPassantMove(Square(4, 4), Square(3, 5), Square(3, 4))); }},
    };
    for (const Pool& pool : pools) {
        SCOPED_TRACE(pool.name);
        const std::vector<int> lengths = freeListLengths();
        // Earlier tests leave the counters and lists as they are, so everything below compares
        // against these starting values.
        const int length = lengths[pool.list];
        const int created = pool.created;
        const int reused = pool.reused;
        const int deleted = CapturingMove::sDeleted;

        // Every free block is taken first, then a new one.
        MoveList held;
        // Taking length objects empties the list and adds length to reused, so the next make has
        // to come from the heap; with three free blocks, four makes add 3 to reused and 1 to
        // created.
        for (int k = 0; k < length; ++k) held.push_back(pool.make());
        EXPECT_EQ(freeListLengths()[pool.list], 0);
        EXPECT_EQ(pool.reused, reused + length);
        EXPECT_EQ(pool.created, created);
        held.push_back(pool.make());
        EXPECT_EQ(pool.created, created + 1);
        EXPECT_EQ(pool.reused, reused + length);

        // Released blocks go back to the class's own list; the last one is taken next.
        SmartPointer<Move> last = held.back();
        held.clear();
        const void* top = last.get();
        last = SmartPointer<Move>();
        std::vector<int> expected = lengths;
        expected[pool.list] = length + 1;
        EXPECT_EQ(freeListLengths(), expected);
        EXPECT_EQ(CapturingMove::sDeleted, deleted + (pool.countsReleases ? length + 1 : 0));

        // The next make has to take that top block, so the list hands out the most recently
        // released block first.
        SmartPointer<Move> again = pool.make();
        EXPECT_EQ(static_cast<const void*>(again.get()), top);
        EXPECT_EQ(pool.reused, reused + length + 1);
        EXPECT_EQ(pool.created, created + 1);
    }
}

TEST(MovePool, GeneratedMovesReuseReleasedBlocks) {
    Game game;
    // The moves from the first call are released when its result is dropped, so the second call
    // for the same position finds 20 free blocks and creates none.
    generated(game);
    const int simpleCreated = SimpleMove::sCreated;
    const int simpleReused = SimpleMove::sReused;
    const int doubleCreated = DoubleStep::sCreated;
    const int doubleReused = DoubleStep::sReused;
    EXPECT_EQ(generated(game).size(), 20u);
    // Eight pawn pushes and four knight moves, eight double steps.
    EXPECT_EQ(SimpleMove::sCreated, simpleCreated);
    EXPECT_EQ(SimpleMove::sReused, simpleReused + 12);
    EXPECT_EQ(DoubleStep::sCreated, doubleCreated);
    EXPECT_EQ(DoubleStep::sReused, doubleReused + 8);
}

TEST(MovePool, PromotionsAndCastlingLeaveTheFourPoolsAlone) {
    const std::vector<int> lengths = freeListLengths();
    const std::vector<int> counters = {SimpleMove::sCreated, SimpleMove::sReused, DoubleStep::sCreated,
                                       DoubleStep::sReused, CapturingMove::sCreated, CapturingMove::sReused,
                                       CapturingMove::sDeleted};
    // Each temporary is created and released within its own statement, so all of that has happened
    // before the comparison.
    SmartPointer<Move>(new PromotingMove(Square(4, 6), Square(4, 7), newQueen(white)));
    SmartPointer<Move>(new PromotingCapture(Square(4, 6), Square(3, 7), newQueen(white)));
    SmartPointer<Move>(new CastlingMove(Square(4, 0), Square(6, 0), Square(7, 0), Square(5, 0)));
    EXPECT_EQ(freeListLengths(), lengths);
    EXPECT_EQ((std::vector<int>{SimpleMove::sCreated, SimpleMove::sReused, DoubleStep::sCreated, DoubleStep::sReused,
                                CapturingMove::sCreated, CapturingMove::sReused, CapturingMove::sDeleted}),
              counters);
}

// Promotions, promoting captures, castling moves and the pieces (which promotions make and
// delete) keep a free list of their own: a released block is the next one taken.
TEST(MovePool, RareKindsAndPiecesReuseTheirOwnBlocks) {
    // void* lets one table hold unrelated classes; release casts back to the real type, so that
    // class's own operator delete returns the block to its list.
    struct OwnList {
        std::string name;
        MovePool& list;
        void* (*make)();
        void (*release)(void*);
    };
    const OwnList lists[] = {
        {"PromotingMove", PromotingMove::sFreeList,
         []() -> void* { return new PromotingMove(Square(4, 6), Square(4, 7), newQueen(white)); },
         [](void* move) { delete static_cast<PromotingMove*>(move); }},
        {"PromotingCapture", PromotingCapture::sFreeList,
         []() -> void* { return new PromotingCapture(Square(4, 6), Square(3, 7), newKnight(white)); },
         [](void* move) { delete static_cast<PromotingCapture*>(move); }},
        {"CastlingMove", CastlingMove::sFreeList,
         []() -> void* { return new CastlingMove(Square(4, 0), Square(6, 0), Square(7, 0), Square(5, 0)); },
         [](void* move) { delete static_cast<CastlingMove*>(move); }},
        {"Piece", Piece::sFreeList, []() -> void* { return newBishop(white); },
         [](void* piece) { delete static_cast<Piece*>(piece); }},
    };
    for (const OwnList& own : lists) {
        SCOPED_TRACE(own.name);
        void* first = own.make();
        // The length is read after the first make, so any block that make took is already
        // accounted for.
        const int length = own.list.length();
        own.release(first);
        EXPECT_EQ(own.list.length(), length + 1);
        void* second = own.make();
        EXPECT_EQ(second, first);
        EXPECT_EQ(own.list.length(), length);
        own.release(second);
    }
}

TEST(MovePool, StatisticsTexts) {
    std::ostringstream out;
    // cout is restored before any expectation runs, so gtest's own output cannot end up in the
    // string being compared.
    std::streambuf* const saved = std::cout.rdbuf(out.rdbuf());
    SimpleMove::printStatistics();
    DoubleStep::printStatistics();
    CapturingMove::printStatistics();
    std::cout.rdbuf(saved);
    using std::to_string;
    EXPECT_EQ(out.str(), "SimpleMove: " + to_string(SimpleMove::sCreated) + " created new, " +
                             to_string(SimpleMove::sReused) + " reused, pool size: " +
                             to_string(SimpleMove::sFreeList.length()) + "\n" +
                             "DoubleStep: " + to_string(DoubleStep::sCreated) + " created new, " +
                             to_string(DoubleStep::sReused) + " reused, pool size: " +
                             to_string(DoubleStep::sFreeList.length()) + "\n" +
                             "CapturingMove: \n" + to_string(CapturingMove::sCreated) + " created new\n" +
                             to_string(CapturingMove::sDeleted) + " deleted\n" + to_string(CapturingMove::sReused) +
                             " reused\npool size: " + to_string(CapturingMove::sFreeList.length()) + "\n");
}

TEST(MovePoolDeathTest, WrongBlockSizes) {
    // The patterns match the standard assert message, function signature included. In the delete
    // case a correctly sized block is obtained first, so only delete's size check can fail.
    EXPECT_DEATH(CapturingMove::operator new(sizeof(CapturingMove) + 1),
                 "CapturingMove:[0-9]+: static void\\* Orvex::CapturingMove::operator new\\(std::size_t\\): Assertion `s == sizeof\\(CapturingMove\\)' failed\\.");
    EXPECT_DEATH(
        {
            void* block = SimpleMove::operator new(sizeof(SimpleMove));
            SimpleMove::operator delete(block, sizeof(SimpleMove) + 1);
        },
        "SimpleMove:[0-9]+: static void Orvex::SimpleMove::operator delete\\(void\\*, std::size_t\\): Assertion `s == sizeof\\(SimpleMove\\)' failed\\.");
}

}  // namespace
}  // namespace Orvex::Testing
