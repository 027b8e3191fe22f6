/*
 * Checks that building a HashCode with a bit count draws three numbers from std::rand: the first
 * number, shifted right by 31 minus the bit count, becomes the primary part. The next two numbers
 * form the 64-bit secondary part, high word first. Both tests record the numbers first, then
 * re-seed and compare.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "game/HashCode.h"

namespace Orvex::Testing {
namespace {

// Seeds the C library's generator and skips to a known place in its sequence.
void seedAndSkip(unsigned seed, int skip) {
    std::srand(seed);
    for (int n = 0; n < skip; ++n) std::rand();
}

TEST(HashCode, PrimaryScalesTheFirstNumberDownToTheBits) {
    // Places in the glibc sequence where rand() gives the values at the edges.
    struct Case {
        unsigned seed;
        int skip;
        int value;
        int bits;
        long primary;
    };
    const Case cases[] = {
        {515371, 440, 2147483647, 14, 16383},
        {515371, 440, 2147483647, 17, 131071},
        {515371, 440, 2147483647, 10, 1023},
        {546552, 835, 0, 14, 0},
        {546552, 835, 0, 17, 0},
        {8001494, 756, 131071, 14, 0},
        {2790745, 589, 131072, 14, 1},
        {2790745, 589, 131072, 17, 8},
    };
    for (const Case& c : cases) {
        seedAndSkip(c.seed, c.skip);
        const int value = std::rand();
        // The recorded seeds give these edge values only under glibc's rand(), so with another
        // generator the test skips instead of failing.
        if (value != c.value) GTEST_SKIP() << "rand() is not the glibc generator";
        const std::uint64_t high = static_cast<std::uint64_t>(std::rand());
        const std::uint64_t low = static_cast<std::uint64_t>(std::rand());
        const int next = std::rand();

        seedAndSkip(c.seed, c.skip);
        const HashCode code(c.bits);
        // For example, 131072 with 14 bits is shifted right by 17 to give 1, and with 17 bits it
        // is shifted by 14 to give 8.
        EXPECT_EQ(code.primary(), c.primary) << c.value << " with " << c.bits << " bits";
        EXPECT_EQ(code.secondary(), (high << 32) | low);
        EXPECT_EQ(std::rand(), next) << "three numbers per code";
    }
}

TEST(HashCode, PrimaryIsTheTopBitsOfTheFirstNumber) {
    std::srand(7);
    int values[30];
    for (int& value : values) value = std::rand();
    std::srand(7);
    // Each code uses three numbers, so ten codes with 10 to 19 bits use all 30 recorded values.
    for (int n = 0; n < 30; n += 3) {
        const int bits = 10 + n / 3;
        const HashCode code(bits);
        EXPECT_EQ(code.primary(), values[n] >> (31 - bits));
        EXPECT_EQ(code.secondary(),
                  (static_cast<std::uint64_t>(values[n + 1]) << 32) | static_cast<std::uint64_t>(values[n + 2]));
    }
}

}  // namespace
}  // namespace Orvex::Testing
