/*
 * Checks that a principal variation line, updated with a move, becomes that move followed by its
 * child line's moves, and that a null move leaves it empty whatever it held. Each line creates its
 * child once and returns the same object afterwards. clearChain empties every line down the chain
 * but keeps the child objects, and drops the lines' move handles. The tests also pin move()'s
 * range checks and print's space-separated format.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "game/Game.h"
#include "search/PrincipalVariation.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

TEST(PrincipalVariation, UpdateIsTheMoveThenTheChildLine) {
    Game game;
    const SmartPointer<Move> m = findMove(game, "e2e4");
    const SmartPointer<Move> a = findMove(game, "d2d4");
    const SmartPointer<Move> b = findMove(game, "g1f3");
    PrincipalVariation line;
    // A null handle empties the line even before any child line exists.
    line.update(SmartPointer<Move>());
    EXPECT_EQ(line.size(), 0) << "no move and no child";
    PrincipalVariation* child = line.child();
    EXPECT_EQ(line.child(), child) << "created once";
    child->update(a);
    child->child()->update(b);
    child->update(a);
    ASSERT_EQ(child->size(), 2);
    // The next update overwrites this one: the line depends only on the last move given and the
    // child's line at that moment.
    line.update(b);
    line.update(m);
    ASSERT_EQ(line.size(), 3) << "whatever the line held before";
    EXPECT_EQ(line.move(0).get(), m.get());
    EXPECT_EQ(line.move(1).get(), a.get());
    EXPECT_EQ(line.move(2).get(), b.get());
    EXPECT_THROW(line.move(3), std::out_of_range);
    EXPECT_THROW(line.move(-1), std::out_of_range);
    std::ostringstream out;
    line.print(out);
    EXPECT_EQ(out.str(), "e2e4 d2d4 g1f3 \n");
    child->clear();
    line.update(SmartPointer<Move>());
    EXPECT_EQ(line.size(), 0) << "a leaf's line is empty";
}

TEST(PrincipalVariation, ClearingTheChainEmptiesEveryLineAndKeepsThem) {
    Game game;
    const SmartPointer<Move> m = findMove(game, "e2e4");
    PrincipalVariation line;
    PrincipalVariation* grandchild = line.child()->child();
    grandchild->update(m);
    line.child()->update(m);
    line.update(m);
    ASSERT_EQ(line.size(), 3);
    line.clearChain();
    EXPECT_EQ(line.size(), 0);
    EXPECT_EQ(line.child()->size(), 0);
    EXPECT_EQ(grandchild->size(), 0);
    EXPECT_EQ(line.child()->child(), grandchild);
    EXPECT_EQ(m.useCount(), 1) << "the lines hold the move no more";
}

}  // namespace
}  // namespace Orvex::Testing
