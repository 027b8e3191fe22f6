#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/HashCode.h"
#include "game/RepetitionSentry.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

TEST(RepetitionSentry, KnightsOutAndBackRepeatTheStart) {
    Game game;
    EXPECT_FALSE(game.isRepeatedPosition());
    auto out = play(game, {"g1f3", "g8f6", "f3g1"});
    EXPECT_FALSE(game.isRepeatedPosition());
    auto back = play(game, {"f6g8"});
    EXPECT_TRUE(game.isRepeatedPosition());
    auto again = play(game, {"g1f3"});
    EXPECT_TRUE(game.isRepeatedPosition());
    takeBack(game, again);
    takeBack(game, back);
    EXPECT_FALSE(game.isRepeatedPosition());

    // Taking everything back returns every count: the first knight move is new again.
    takeBack(game, out);
    auto first = play(game, {"g1f3"});
    EXPECT_FALSE(game.isRepeatedPosition());
    auto rest = play(game, {"g8f6", "f3g1", "f6g8"});
    EXPECT_TRUE(game.isRepeatedPosition());
}

TEST(RepetitionSentry, LostCastlingRightsDoNotMakeAPositionNew) {
    Game game;
    auto made = play(game, {"g1f3", "g8f6", "h1g1", "h8g8", "g1h1", "g8h8", "f3g1", "f6g8"});
    EXPECT_EQ(game.getEpdString(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Qq -");
    EXPECT_TRUE(game.isRepeatedPosition());
}

TEST(RepetitionSentry, PositionsAfterANullMoveAreNotCounted) {
    Game game;
    game.doNullMove();
    EXPECT_FALSE(game.isRepeatedPosition());
    // Back to the start placement with Black to move: the code the null move gave, seen
    // once by the counting.
    auto first = play(game, {"g8f6", "g1f3", "f6g8", "f3g1"});
    EXPECT_FALSE(game.isRepeatedPosition());
    auto second = play(game, {"g8f6", "g1f3", "f6g8", "f3g1"});
    EXPECT_TRUE(game.isRepeatedPosition());
    takeBack(game, second);
    takeBack(game, first);
    game.takeBackNullMove();
    EXPECT_FALSE(game.isRepeatedPosition());
}

TEST(RepetitionSentry, EveryGameDrawsOneTable) {
    std::srand(4242);
    std::vector<int> values(2542);
    for (int& value : values) value = std::rand();
    std::srand(4242);
    Game game;
    EXPECT_EQ(std::rand(), values[2541]);
    std::srand(4242);
    RepetitionSentry sentry;
    EXPECT_EQ(std::rand(), values[2541]);
}

// Puts chosen codes on top of the stack, counting them in and out as moves would.
class ChosenCodes : public RepetitionSentry {
public:
    void push(long primary, std::uint64_t secondary) {
        codeStack.push_back(HashCode(primary, secondary));
        update();
    }
    void pop() {
        downdate();
        codeStack.pop_back();
    }
};

TEST(RepetitionSentry, CollisionLeavesTheLaterPositionUncounted) {
    ChosenCodes sentry;
    const HashCode start = sentry.currentCode();
    // The start position counts once.
    EXPECT_FALSE(sentry.isRepeatedPosition());
    sentry.push(start.primary(), start.secondary());
    EXPECT_TRUE(sentry.isRepeatedPosition());
    sentry.pop();

    const long shared = (start.primary() + 1) % 16384;
    sentry.push(shared, 1);
    EXPECT_FALSE(sentry.isRepeatedPosition());
    // Same primary, other secondary: not counted while the first holds the entry.
    sentry.push(shared, 2);
    sentry.push(shared, 2);
    EXPECT_FALSE(sentry.isRepeatedPosition());
    sentry.push(shared, 1);
    EXPECT_TRUE(sentry.isRepeatedPosition());
    for (int n = 0; n < 4; ++n) sentry.pop();

    // Once the entry is free again the other position takes it.
    sentry.push(shared, 2);
    EXPECT_FALSE(sentry.isRepeatedPosition());
    sentry.push(shared, 2);
    EXPECT_TRUE(sentry.isRepeatedPosition());
    sentry.pop();
    sentry.pop();
    EXPECT_EQ(sentry.currentCode(), start);
    EXPECT_FALSE(sentry.isRepeatedPosition());
}

TEST(RepetitionSentry, CastlingIsCountedLikeAnyMove) {
    Game game;
    ASSERT_TRUE(game.setPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"));
    auto castling = play(game, {"e1g1"});
    EXPECT_FALSE(game.isRepeatedPosition());
    // Back to the position right after castling.
    auto made = play(game, {"a8a7", "f1f2", "a7a8", "f2f1"});
    EXPECT_TRUE(game.isRepeatedPosition());
    takeBack(game, made);
    EXPECT_FALSE(game.isRepeatedPosition());
    takeBack(game, castling);
    EXPECT_FALSE(game.isRepeatedPosition());
}

}  // namespace
}  // namespace Orvex::Testing
