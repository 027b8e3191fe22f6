/*
 * Checks that white and black are two distinct non-null singletons of their own classes, each
 * naming the other as opponent, so two opponent steps lead back to the start, with exactly one
 * colour predicate true for each.
 */
#include <gtest/gtest.h>

#include "board/Color.h"

namespace Orvex::Testing {
namespace {

using Representation::black;
using Representation::white;

TEST(Color, TwoSingletonsThatNameEachOther) {
    ASSERT_NE(white, nullptr);
    ASSERT_NE(black, nullptr);
    EXPECT_NE(white, black);
    EXPECT_EQ(white->opponent(), black);
    EXPECT_EQ(black->opponent(), white);
    EXPECT_EQ(white->opponent()->opponent(), white);
    EXPECT_TRUE(white->isWhite());
    EXPECT_FALSE(white->isBlack());
    EXPECT_TRUE(black->isBlack());
    EXPECT_FALSE(black->isWhite());
    EXPECT_NE(dynamic_cast<const Representation::White*>(white), nullptr);
    EXPECT_NE(dynamic_cast<const Representation::Black*>(black), nullptr);
}

}  // namespace
}  // namespace Orvex::Testing
