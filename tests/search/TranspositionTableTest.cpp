/*
 * Tests TableEntry, a record of a score's lower and upper bounds with a depth, priority, lock and
 * move, and TranspositionTable. The table follows a game between attach and detach, keeps a hash
 * code for the current position, and stores results in buckets of a first and a second entry.
 * Lookups come first: isValid searches the current bucket and sets found, which stays put until
 * the next lookup, and score and bestMove assert isValid. A store the first entry refuses lands in
 * the second. Entries carry the code's secondary part as their lock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/Game.h"
#include "search/TableEntry.h"
#include "search/TranspositionTable.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

using Score = Evaluation::Score;

// An entry matches a position only when its lock equals the offered lock, so kLock plays the
// position being stored and kOtherLock a different one sharing the entry.
const std::uint64_t kLock = 77;
const std::uint64_t kOtherLock = 78;

// An entry after the given stores, each (kind, priority, depth, lock, score) with a move.
struct Store {
    // Kind takes TableEntry's Exact, LowerBound or UpperBound values; any other int is refused by
    // store.
    int kind;
    int priority;
    int depth;
    std::uint64_t lock;
    Score score;
};

// The static game stays at the start position, so only moves legal there can be named; every
// handle for the same text comes from this one game.
SmartPointer<Move> someMove(const char* text) {
    static Game game;
    return findMove(game, text);
}

// Depth -1 lets a depth-0 store be taken, as the reset test shows; print writes the bounds, then
// the depth.
TEST(TableEntry, NewEntryIsEmpty) {
    TableEntry entry;
    EXPECT_EQ(entry.lock(), 0u);
    EXPECT_EQ(entry.priority(), 0);
    EXPECT_EQ(entry.depth(), -1);
    EXPECT_EQ(entry.lowerBound(), 0);
    EXPECT_EQ(entry.upperBound(), 0);
    EXPECT_FALSE(entry.holdsMove());
    std::ostringstream out;
    entry.print(out);
    EXPECT_EQ(out.str(), "[0,0], -1;");
}

// Probe answers only when the stored depth reaches the asked depth and a bound lies outside the
// window. With exact 10, the window (20, 50) fails low because the upper bound 10 is at most
// alpha, and (-50, 5) fails high because the lower bound 10 is at least beta.
TEST(TableEntry, ProbeGivesTheBoundOutsideTheWindow) {
    TableEntry entry;
    ASSERT_TRUE(entry.store(TableEntry::Exact, 3, 3, someMove("e2e4"), kLock, 10));
    Score out = 0;
    EXPECT_FALSE(entry.probe(3, out, -50, 50)) << "an exact score inside the window";
    EXPECT_TRUE(entry.probe(3, out, 20, 50));
    EXPECT_EQ(out, 10);
    out = 0;
    EXPECT_TRUE(entry.probe(3, out, -50, 5));
    EXPECT_EQ(out, 10);
    EXPECT_TRUE(entry.probe(2, out, 20, 50)) << "a deeper result serves a shallower search";
    EXPECT_FALSE(entry.probe(4, out, 20, 50));
    EXPECT_TRUE(entry.probe(3, out, 10, 50)) << "upper bound equal to alpha";
}

// A one-sided bound leaves the other side at the open values -31000 and 31001, so an exact score
// is the case where both bounds are equal.
TEST(TableEntry, BoundsAreStoredWithTheirOtherSideOpen) {
    TableEntry lower;
    lower.store(TableEntry::LowerBound, 2, 2, someMove("e2e4"), kLock, 7);
    EXPECT_EQ(lower.lowerBound(), 7);
    EXPECT_EQ(lower.upperBound(), 31001);
    TableEntry upper;
    upper.store(TableEntry::UpperBound, 2, 2, someMove("e2e4"), kLock, 7);
    EXPECT_EQ(upper.lowerBound(), -31000);
    EXPECT_EQ(upper.upperBound(), 7);
    TableEntry other;
    EXPECT_FALSE(other.store(3, 2, 2, someMove("e2e4"), kLock, 7)) << "an unknown kind changes nothing";
    EXPECT_EQ(other.depth(), -1);
}

// Each row: what the entry holds, then an offer, then what the entry holds afterwards.
TEST(TableEntry, ReplacementRules) {
    const SmartPointer<Move> oldMove = someMove("e2e4");
    const SmartPointer<Move> newMove = someMove("d2d4");
    struct Case {
        const char* name;
        Store held;
        Store offer;
        bool replaced;  // the offered move is stored
        int depth;
        Score lower;
        Score upper;
        int priority;
    };
    const int E = TableEntry::Exact, L = TableEntry::LowerBound, U = TableEntry::UpperBound;
    // Reading the rows: an offer for another position replaces the held entry when its priority is
    // at least the held one. Against a held priority of 22 at depth 2, an exact offer at equal
    // depth still replaces, but a bound needs more depth. For the same position, an offer at equal
    // or greater depth merges its bound with the held one. A lower bound below the held one at
    // equal depth, or an upper bound above it, is refused. A deeper upper bound updates the bounds
    // and depth but keeps the old move.
    const Case cases[] = {
        {"exact, other position, equal priority", {E, 3, 3, kOtherLock, 1}, {E, 3, 3, kLock, 5}, true, 3, 5, 5, 3},
        {"exact, other position, lower priority", {E, 3, 3, kOtherLock, 1}, {E, 2, 2, kLock, 5}, false, 3, 1, 1, 3},
        {"exact, other position, mate priority", {E, 3, 3, kOtherLock, 1}, {E, 22, 2, kLock, 30990}, true, 2, 30990, 30990, 22},
        {"exact, other position, equal depth below a mate", {E, 22, 2, kOtherLock, 30990}, {E, 2, 2, kLock, 5}, true, 2, 5, 5, 2},
        {"exact, same position, equal depth", {L, 3, 3, kLock, 1}, {E, 3, 3, kLock, 5}, true, 3, 5, 5, 3},
        {"exact, same position, shallower", {L, 3, 3, kLock, 1}, {E, 2, 2, kLock, 5}, false, 3, 1, 31001, 3},
        {"lower, other position, equal priority", {E, 3, 3, kOtherLock, 1}, {L, 3, 3, kLock, 5}, true, 3, 5, 31001, 3},
        {"lower, other position, equal depth below a mate", {E, 22, 2, kOtherLock, 30990}, {L, 2, 2, kLock, 5}, false, 2, 30990, 30990, 22},
        {"lower, other position, deeper below a mate", {E, 22, 2, kOtherLock, 30990}, {L, 3, 3, kLock, 5}, true, 3, 5, 31001, 3},
        {"lower, same position, equal depth, keeps the upper bound", {U, 3, 3, kLock, 9}, {L, 3, 3, kLock, 5}, true, 3, 5, 9, 3},
        {"lower, same position, equal depth, lower score", {L, 3, 3, kLock, 6}, {L, 3, 3, kLock, 5}, false, 3, 6, 31001, 3},
        {"lower, same position, deeper", {U, 3, 3, kLock, 9}, {L, 4, 4, kLock, 5}, true, 4, 5, 31001, 4},
        {"upper, other position, equal priority", {E, 3, 3, kOtherLock, 1}, {U, 3, 3, kLock, 5}, true, 3, -31000, 5, 3},
        {"upper, other position, lower priority", {E, 3, 3, kOtherLock, 1}, {U, 2, 2, kLock, 5}, false, 3, 1, 1, 3},
        {"upper, other position, equal depth below a mate", {E, 22, 2, kOtherLock, 30990}, {U, 2, 2, kLock, 5}, false, 2, 30990, 30990, 22},
        {"upper, other position, deeper below a mate", {E, 22, 2, kOtherLock, 30990}, {U, 3, 3, kLock, 5}, true, 3, -31000, 5, 3},
        {"upper, same position, deeper, keeps the move", {E, 3, 3, kLock, 1}, {U, 4, 4, kLock, 5}, false, 4, -31000, 5, 4},
        {"upper, same position, equal depth", {L, 3, 3, kLock, 1}, {U, 3, 3, kLock, 5}, true, 3, 1, 5, 3},
        {"upper, same position, equal depth, higher score", {U, 3, 3, kLock, 4}, {U, 3, 3, kLock, 5}, false, 3, -31000, 4, 3},
        {"upper, same position, shallower", {E, 3, 3, kLock, 1}, {U, 2, 2, kLock, 0}, false, 3, 1, 1, 3},
    };
    for (const Case& c : cases) {
        TableEntry entry;
        entry.store(c.held.kind, c.held.priority, c.held.depth, oldMove, c.held.lock, c.held.score);
        const bool holds = entry.store(c.offer.kind, c.offer.priority, c.offer.depth, newMove, c.offer.lock, c.offer.score);
        // Store's result says whether the entry now belongs to the offered position, even when it
        // refused the offered move, as in the deeper upper bound row.
        EXPECT_EQ(holds, entry.lock() == c.offer.lock) << c.name;
        EXPECT_EQ(entry.bestMove().get() == newMove.get(), c.replaced) << c.name;
        EXPECT_EQ(entry.depth(), c.depth) << c.name;
        EXPECT_EQ(entry.lowerBound(), c.lower) << c.name;
        EXPECT_EQ(entry.upperBound(), c.upper) << c.name;
        EXPECT_EQ(entry.priority(), c.priority) << c.name;
    }
}

// Reset keeps the lock and bounds but sets depth -1 and priority 0 and drops the move, so any
// later store for that lock is taken, even at depth 0.
TEST(TableEntry, ResetKeepsLockAndBoundsButTakesAnyStore) {
    TableEntry entry;
    entry.store(TableEntry::Exact, 30, 10, someMove("e2e4"), kLock, 3);
    entry.reset();
    EXPECT_EQ(entry.lock(), kLock);
    EXPECT_EQ(entry.lowerBound(), 3);
    EXPECT_EQ(entry.depth(), -1);
    EXPECT_EQ(entry.priority(), 0);
    EXPECT_FALSE(entry.holdsMove());
    EXPECT_TRUE(entry.store(TableEntry::LowerBound, 0, 0, someMove("d2d4"), kLock, 1));
    EXPECT_EQ(entry.depth(), 0);
    EXPECT_TRUE(entry.holdsMove());
}

// A table of one bucket (0 bits): every position of the game shares it.
class OneBucketTable : public ::testing::Test {
protected:
    // Zero bits give one bucket, so every position competes for the same two entries. Attaching
    // makes the table's code follow moves made on the game.
    OneBucketTable() : table(0) { table.attach(game); }
    ~OneBucketTable() override { table.detach(); }

    // Runs the action with the move made on the game.
    void after(const char* text, const std::function<void()>& action) {
        // Taking the moves back restores the game and the table's code, so each test resumes at
        // the start position.
        std::vector<SmartPointer<Move>> made = play(game, {text});
        action();
        takeBack(game, made);
    }

    Game game;
    TranspositionTable table;
};

// Before any store, and after clear, the lookup fails and cutoff reports nothing. The e2e4
// destination is Square(4, 3) in file-then-rank order from zero.
TEST_F(OneBucketTable, NewOrClearedTableFindsNothing) {
    Score out = 0;
    EXPECT_FALSE(table.isValid());
    EXPECT_FALSE(table.cutoff(0, out, -31000, 31000));
    table.storeExact(3, findMove(game, "e2e4"), 10);
    EXPECT_TRUE(table.isValid());
    EXPECT_EQ(table.bestMove()->destination(), Square(4, 3));
    EXPECT_EQ(table.score(), 10);
    EXPECT_EQ(table.found(), &table.firstEntry());
    table.clear();
    EXPECT_FALSE(table.isValid());
    EXPECT_FALSE(table.cutoff(0, out, 20, 31000));
}

TEST_F(OneBucketTable, CutoffNeedsDepthAndABoundOutsideTheWindow) {
    table.storeExact(3, findMove(game, "e2e4"), 10);
    Score out = 0;
    EXPECT_FALSE(table.cutoff(3, out, -50, 50));
    EXPECT_TRUE(table.cutoff(3, out, 20, 50));
    EXPECT_EQ(out, 10);
    EXPECT_FALSE(table.cutoff(4, out, 20, 50));
    // After e2e4 the code differs, so the entry's lock no longer matches and even a depth-0
    // request finds nothing.
    after("e2e4", [&] { EXPECT_FALSE(table.cutoff(0, out, 20, 50)) << "another position"; });
}

TEST_F(OneBucketTable, ScoreIsTheLowerBound) {
    table.storeUpperBound(3, findMove(game, "e2e4"), 10);
    // An upper bound alone leaves the lower side open, so score reads -31000. The later lower
    // bound for the same position at equal depth merges to give 4.
    EXPECT_EQ(table.score(), -31000);
    table.storeLowerBound(3, findMove(game, "d2d4"), 4);
    EXPECT_EQ(table.score(), 4);
}

TEST_F(OneBucketTable, FirstEntryByPrioritySecondForTheRest) {
    // Another position holds the first entry with a non-mate result at depth 3.
    after("e2e4", [&] { table.storeExact(3, findMove(game, "e7e5"), 1); });
    // The first entry now holds the other position at priority 3, so the depth-2 non-mate store
    // below is refused there and goes to the second entry.
    const std::uint64_t other = table.firstEntry().lock();
    table.storeExact(2, findMove(game, "d2d4"), 5);
    EXPECT_EQ(table.firstEntry().lock(), other);
    EXPECT_EQ(table.secondEntry().lock(), table.currentCode().secondary());
    EXPECT_EQ(table.secondEntry().priority(), 0);
    EXPECT_TRUE(table.isValid());
    EXPECT_EQ(table.found(), &table.secondEntry());
    // A mate result at depth 2 has priority 22 and takes the first entry.
    table.storeLowerBound(2, findMove(game, "g1f3"), 30995);
    EXPECT_EQ(table.firstEntry().lock(), table.currentCode().secondary());
    EXPECT_EQ(table.firstEntry().priority(), 22);
    // Stores do not move found: it still points at the second entry until isValid looks up again
    // and finds the first.
    EXPECT_EQ(table.found(), &table.secondEntry()) << "until the next lookup";
    EXPECT_TRUE(table.isValid());
    EXPECT_EQ(table.found(), &table.firstEntry());
    // The second entry takes anything, even a shallower result of another position.
    after("e2e4", [&] {
        table.storeUpperBound(0, findMove(game, "e7e5"), -3);
        EXPECT_EQ(table.secondEntry().lock(), table.currentCode().secondary());
        EXPECT_EQ(table.secondEntry().depth(), 0);
    });
}

TEST_F(OneBucketTable, FirstEntryWithoutAMoveHidesTheSecond) {
    after("e2e4", [&] { table.storeExact(22, findMove(game, "e7e5"), 1); });
    table.storeExact(2, findMove(game, "e2e4"), 5);
    // The start position lives in the second entry.
    EXPECT_TRUE(table.isValid());
    EXPECT_EQ(table.found(), &table.secondEntry());
    // The first entry takes the start position again, without a move.
    table.firstEntry().store(TableEntry::Exact, 40, 30, SmartPointer<Move>(), table.currentCode().secondary(), 0);
    EXPECT_FALSE(table.isValid());
    Score out = 0;
    EXPECT_FALSE(table.cutoff(0, out, 20, 50));
}

TEST_F(OneBucketTable, StaleLockAfterClearIsReplacedAtAnyDepth) {
    table.storeExact(12, findMove(game, "e2e4"), 5);
    table.clear();
    // Clear leaves the stale lock in place, yet a depth-0 store is still taken, so clear must
    // leave the depth open as reset does.
    table.storeLowerBound(0, findMove(game, "d2d4"), 1);
    EXPECT_TRUE(table.isValid());
    EXPECT_EQ(table.found(), &table.firstEntry());
    EXPECT_EQ(table.found()->depth(), 0);
    // A deeper upper bound of the same position keeps the stored move: after a clear, none.
    table.clear();
    table.storeUpperBound(1, findMove(game, "d2d4"), 1);
    EXPECT_EQ(table.firstEntry().depth(), 1);
    // The store was taken at depth 1, but the lookup fails because the entry holds no move.
    EXPECT_FALSE(table.isValid());
}

TEST_F(OneBucketTable, ScoreOrMoveWithoutAnEntryIsAnAssertion) {
    // These need assertions enabled; without a valid lookup, score and bestMove stop on isValid().
    EXPECT_DEATH(table.score(), "Assertion `isValid\\(\\)' failed");
    EXPECT_DEATH(table.bestMove(), "Assertion `isValid\\(\\)' failed");
}

TEST_F(OneBucketTable, AttachClearsButKeepsTheCode) {
    std::vector<SmartPointer<Move>> made = play(game, {"e2e4"});
    const HashCode reached = table.currentCode();
    table.storeExact(3, findMove(game, "e7e5"), 1);
    // Attaching again empties the entries but keeps the code of the position reached.
    table.attach(game);
    EXPECT_FALSE(table.isValid());
    EXPECT_EQ(table.currentCode(), reached);
    takeBack(game, made);
}

// A take-back of a move made before the table followed the game keeps the bottom code.
TEST(TranspositionTable, TakeBackBelowTheAttachKeepsTheBottomCode) {
    Game game;
    std::vector<SmartPointer<Move>> made = play(game, {"e2e4", "e7e5"});
    // The table attaches after two moves, so its bottom code is that of the position after e7e5.
    // Taking back those earlier moves leaves the code there, while a move made after attaching
    // changes it and its take-back restores it.
    TranspositionTable table(17);
    table.attach(game);
    const HashCode bottom = table.currentCode();
    takeBack(game, made);
    EXPECT_EQ(table.currentCode(), bottom);
    made = play(game, {"d2d4"});
    EXPECT_NE(table.currentCode(), bottom);
    takeBack(game, made);
    EXPECT_EQ(table.currentCode(), bottom);
    table.detach();
}

TEST(TranspositionTable, RestartGoesBackToTheStartCode) {
    Game game;
    TranspositionTable table(17);
    const HashCode start = table.currentCode();
    table.attach(game);
    std::vector<SmartPointer<Move>> made = play(game, {"e2e4"});
    // Once detached, the table no longer follows the take-back, so its code stays on the e2e4
    // position until restartCodes returns it to the start code. Restarting does not attach the
    // table.
    table.detach();
    takeBack(game, made);
    EXPECT_NE(table.currentCode(), start);
    table.restartCodes();
    EXPECT_EQ(table.currentCode(), start);
    EXPECT_FALSE(table.isAttached());
}

TEST(TranspositionTable, HasTwoEntriesPerPrimaryCode) {
    std::srand(3);
    TranspositionTable table(17);
    // With 17 bits the primary code stays below 2 to the 17th, 131072. printCurrentCode writes the
    // primary and secondary parts on one line to standard output.
    EXPECT_LT(table.currentCode().primary(), 131072);
    std::ostringstream expected;
    expected << "current code: " << table.currentCode().primary() << ", " << table.currentCode().secondary() << "\n";
    ::testing::internal::CaptureStdout();
    table.printCurrentCode();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected.str());
}

}  // namespace
}  // namespace Orvex::Testing
