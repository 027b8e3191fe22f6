#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

#include "search/MoveOrder.h"

namespace Orvex::Testing {
namespace {

// Picked one at a time, the moves come in the order of their sorted keys, however many are
// taken before the rest is put in order.
TEST(MoveOrder, PicksInTheOrderOfTheSortedKeys) {
    std::mt19937 random(5);
    MoveOrder order;
    for (int count : {0, 1, 3, 5, 40, 218}) {
        std::vector<std::tuple<std::uint64_t, std::uint32_t, int>> keys;
        order.clear();
        for (int i = 0; i < count; ++i) {
            // Few ranks, so that the tie-break decides often; every pair differs.
            const std::uint64_t rank = random() % 4 == 0 ? std::uint64_t(1) << 63 | random() % 3 : random() % 3;
            keys.emplace_back(rank, static_cast<std::uint32_t>(count - i), i);
            order.add(std::get<0>(keys.back()), std::get<1>(keys.back()));
        }
        std::sort(keys.begin(), keys.end());
        for (int i = 0; i < count; ++i) EXPECT_EQ(order.pick(i), std::get<2>(keys[i])) << count << " moves, pick " << i;
    }
}

TEST(MoveOrder, WithoutKeysTakesTheListInOrder) {
    MoveOrder order;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(order.pick(i), i);
}

}  // namespace
}  // namespace Orvex::Testing
