/*
 * Checks the bitboard type and its lookup tables: set operators and byte access, the single-square
 * masks in the normal, transposed and two diagonal-packed bit orders, the byte fills and diagonal
 * masks, the lowest-bit table, the line and sliding attack tables and the king and knight tables.
 * Each table is compared with sets built square by square or walked ray by ray, over every case
 * where that is small and over seeded random occupancies otherwise. Square indices run file by
 * file, index = file * 8 + rank, so byte k of a set is file k.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

#include "board/Bitboard.h"
#include "support/BoardSets.h"

namespace Orvex::Testing {
namespace {

using namespace BoardSets;

// A 64-bit one, so shifts up to 63 stay defined.
const std::uint64_t kBit = 1;

TEST(Bitboard, SetOperationsAndBytes) {
    const Bitboard a(squares({"a1", "c3", "h8"}));
    const Bitboard b(squares({"c3", "d4"}));
    EXPECT_EQ((a & b).bits(), squares({"c3"}));
    EXPECT_EQ((a | b).bits(), squares({"a1", "c3", "d4", "h8"}));
    EXPECT_EQ((~a).bits(), ~squares({"a1", "c3", "h8"}));
    Bitboard c = a;
    c |= b;
    EXPECT_EQ(c, a | b);
    c &= b;
    EXPECT_EQ(c, b);
    EXPECT_TRUE(static_cast<bool>(a));
    EXPECT_FALSE(static_cast<bool>(Bitboard()));
    EXPECT_TRUE(a.contains(squareAt("h8")));
    EXPECT_FALSE(a.contains(squareAt("h7")));
    const Bitboard bytes(0x8877665544332211ULL);
    // byteAt counts from the low end: byte 0 is 0x11 and byte 7 is 0x88.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(bytes.byteAt(k), 0x11 * (k + 1)) << k;
}

TEST(Bitboard, SingleSquareMasksInAllFourBitOrders) {
    for (const Square& s : Square::allSquares()) {
        const int n = s.index();
        // Each set mask holds only the square's bit in that order, and each clear mask is its
        // complement.
        EXPECT_EQ(Bitboard::setMask[n].bits(), kBit << n);
        EXPECT_EQ(Bitboard::transposedSetMask[n].bits(), kBit << s.transposedIndex());
        EXPECT_EQ(Bitboard::upLeftSetMask[n].bits(), kBit << s.upLeftRotatedIndex());
        EXPECT_EQ(Bitboard::upRightSetMask[n].bits(), kBit << s.upRightRotatedIndex());
        EXPECT_EQ(Bitboard::clearMask[n].bits(), ~(kBit << n));
        EXPECT_EQ(Bitboard::transposedClearMask[n].bits(), ~(kBit << s.transposedIndex()));
        EXPECT_EQ(Bitboard::upLeftClearMask[n].bits(), ~(kBit << s.upLeftRotatedIndex()));
        EXPECT_EQ(Bitboard::upRightClearMask[n].bits(), ~(kBit << s.upRightRotatedIndex()));
    }
}

TEST(Bitboard, ByteFillAndDiagonalMasks) {
    // byteFill[k] repeats k in every file byte: k = 1 gives 0x0101010101010101, which is rank 1
    // across all files.
    for (std::uint64_t k = 0; k < 256; ++k) {
        std::uint64_t expected = 0;
        for (int byte = 0; byte < 8; ++byte) expected |= k << (8 * byte);
        EXPECT_EQ(Bitboard::byteFill[k].bits(), expected) << k;
    }
    // Up-right diagonals are numbered rank - file + 8, from 1 at h1 to 15 at a8, with a1-h8 at 8.
    // Up-left diagonals are numbered file + rank, from 0 at a1 to 14 at h8, and entry 15 stays
    // empty.
    for (int n = 1; n < 16; ++n) {
        std::uint64_t upRight = 0, upLeft = 0;
        for (const Square& s : Square::allSquares()) {
            if (s.rank() - s.file() + 8 == n) upRight |= kBit << s.index();
            if (s.file() + s.rank() == n) upLeft |= kBit << s.index();
        }
        EXPECT_EQ(Bitboard::upRightDiagonalMask[n].bits(), upRight) << n;
        EXPECT_EQ(Bitboard::upLeftDiagonalMask[n].bits(), upLeft) << n;
    }
    EXPECT_EQ(Bitboard::upRightDiagonalMask[8].bits(), 0x8040201008040201ULL);
    EXPECT_EQ(Bitboard::upRightDiagonalMask[1].bits(), squares({"h1"}));
    EXPECT_EQ(Bitboard::upRightDiagonalMask[15].bits(), squares({"a8"}));
    EXPECT_EQ(Bitboard::upLeftDiagonalMask[0].bits(), squares({"a1"}));
    EXPECT_EQ(Bitboard::upLeftDiagonalMask[14].bits(), squares({"h8"}));
    EXPECT_EQ(Bitboard::upLeftDiagonalMask[15].bits(), 0u);
}

TEST(Bitboard, LowestBitTable) {
    // Entry 0 holds 16, one past the last bit of a 16-bit value, for a value with no bit set.
    // Every other value is checked against a bit-by-bit count.
    EXPECT_EQ(Bitboard::lowestBitTable[0], 16);
    for (unsigned v = 1; v < 65536; ++v) {
        unsigned lowest = 0;
        while (!(v >> lowest & 1)) ++lowest;
        ASSERT_EQ(Bitboard::lowestBitTable[v], lowest) << v;
    }
}

TEST(Bitboard, FirstRankAttacks) {
    // firstRankAttacks[o][p] holds the positions reached from p along an 8-square line with
    // occupancy o, up to and including the first blocker each way. From 3 with 0x81 that is every
    // other bit, 0xf7, since the blockers at 0 and 7 are included.
    EXPECT_EQ(Bitboard::firstRankAttacks[0][0], 0xfe);
    EXPECT_EQ(Bitboard::firstRankAttacks[0x08][0], 0x0e);
    EXPECT_EQ(Bitboard::firstRankAttacks[0x81][3], 0xf7);
    EXPECT_EQ(Bitboard::firstRankAttacks[0xff][0], 0x02);
    EXPECT_EQ(Bitboard::firstRankAttacks[0xff][7], 0x40);
    EXPECT_EQ(Bitboard::firstRankAttacks[0x00][7], 0x7f);
    for (int o = 0; o < 256; ++o) {
        for (int p = 0; p < 8; ++p) {
            // The line as the a-file: position p is rank p.
            const std::uint64_t expected = rayWalk(std::uint64_t(o), 0, p, 0, 1) | rayWalk(std::uint64_t(o), 0, p, 0, -1);
            ASSERT_EQ(Bitboard::firstRankAttacks[o][p], expected) << o << ' ' << p;
            // The own position's occupancy never matters.
            ASSERT_EQ(Bitboard::firstRankAttacks[o ^ (1 << p)][p], expected) << o << ' ' << p;
        }
    }
}

TEST(Bitboard, FirstSquareAndRemoveFirst) {
    Bitboard set(squares({"c1", "h8"}));
    EXPECT_EQ(set.firstSquare(), squareAt("c1"));
    // c1 is file 2, rank 0, so its index is 2 * 8 + 0 = 16.
    EXPECT_EQ(set.firstSquare().index(), 16);
    set.removeFirst();
    EXPECT_EQ(set.firstSquare(), squareAt("h8"));
    set.removeFirst();
    EXPECT_FALSE(static_cast<bool>(set));

    // Every single bit, in every half and quarter of the word.
    for (int n = 0; n < 64; ++n) {
        const Bitboard single(kBit << n);
        EXPECT_EQ(single.firstSquare(), Square::fromIndex(n));
        EXPECT_EQ(single.lowestBitIndex(), n);
        EXPECT_EQ(single.highestBitIndex(), n);
    }
    // A fixed seed keeps the random trials repeatable.
    std::mt19937_64 random(20240611);
    for (int trial = 0; trial < 500; ++trial) {
        const std::uint64_t bits = randomOccupancy(random);
        std::vector<int> expected, walked;
        for (int n = 0; n < 64; ++n)
            if (bits >> n & 1) expected.push_back(n);
        // removeFirst walks the set from the lowest index up, in the same order as the expected
        // list.
        for (Bitboard rest(bits); rest; rest.removeFirst()) {
            const Square first = rest.firstSquare();
            ASSERT_TRUE(first.isValid());
            walked.push_back(first.index());
        }
        ASSERT_EQ(walked, expected);
        if (!expected.empty()) {
            EXPECT_EQ(Bitboard(bits).lowestBitIndex(), expected.front());
            EXPECT_EQ(Bitboard(bits).highestBitIndex(), expected.back());
        }
    }
    // An empty set answers one past each end: 64 for the lowest bit and -1 for the highest.
    EXPECT_EQ(Bitboard().lowestBitIndex(), 64);
    EXPECT_EQ(Bitboard().highestBitIndex(), -1);
}

TEST(Bitboard, StreamsAsSixteenHexDigits) {
    std::ostringstream out;
    // The decimal 255 in between shows that the stream is not left in hexadecimal, while the fill
    // character stays '0'.
    out << Bitboard(0xff00ULL) << ' ' << 255 << ' ' << Bitboard(0x8040201008040201ULL);
    EXPECT_EQ(out.str(), "000000000000ff00 255 8040201008040201");
    EXPECT_EQ(out.fill(), '0');
}

// The sliding lookups, fed as the pieces feed them from the four occupancy sets, against a
// plain walk along each ray.
TEST(Bitboard, SlidingLookupsMatchRayWalks) {
    std::mt19937_64 random(0x0ddba11);
    // The empty and the full board are always among the occupancies.
    std::vector<std::uint64_t> occupancies = {0, ~std::uint64_t(0)};
    while (occupancies.size() < 3000) occupancies.push_back(randomOccupancy(random));
    for (const std::uint64_t occupied : occupancies) {
        const Bitboard normal(occupied);
        // Each rotated set moves every occupied bit to that square's index in the rotated order.
        const Bitboard transposed(rotated(occupied, [](const Square& s) { return s.transposedIndex(); }));
        const Bitboard upLeft(rotated(occupied, [](const Square& s) { return s.upLeftRotatedIndex(); }));
        const Bitboard upRight(rotated(occupied, [](const Square& s) { return s.upRightRotatedIndex(); }));
        for (const Square& s : Square::allSquares()) {
            const int f = s.file(), r = s.rank(), n = s.index();
            const std::uint64_t file = rayWalk(occupied, f, r, 0, 1) | rayWalk(occupied, f, r, 0, -1);
            const std::uint64_t rank = rayWalk(occupied, f, r, 1, 0) | rayWalk(occupied, f, r, -1, 0);
            const std::uint64_t upLeftDiagonal = rayWalk(occupied, f, r, -1, 1) | rayWalk(occupied, f, r, 1, -1);
            const std::uint64_t upRightDiagonal = rayWalk(occupied, f, r, 1, 1) | rayWalk(occupied, f, r, -1, -1);
            // A file is byte f of the normal set and a rank is byte r of the transposed set. Each
            // diagonal table takes as its row the packed byte that holds the square's diagonal,
            // diagonal index & 7.
            ASSERT_EQ(Bitboard::fileAttacks(normal.byteAt(f), s).bits(), file) << s << ' ' << normal;
            ASSERT_EQ(Bitboard::rankAttacks(transposed.byteAt(r), s).bits(), rank) << s << ' ' << normal;
            ASSERT_EQ(Bitboard::upLeftAttackTable[upLeft.byteAt(s.upLeftDiagonalIndex() & 7)][n].bits(), upLeftDiagonal)
                << s << ' ' << normal;
            ASSERT_EQ(Bitboard::upRightAttackTable[upRight.byteAt(s.upRightDiagonalIndex() & 7)][n].bits(), upRightDiagonal)
                << s << ' ' << normal;
        }
    }
}

TEST(Bitboard, SlidingLookupCases) {
    // Rook on e4, only d4 and g4 occupied on the fourth rank (byte 3 of the transposed set,
    // bit = file).
    EXPECT_EQ(Bitboard::rankAttacks(0x48 | 0x10, squareAt("e4")).bits(), squares({"d4", "f4", "g4"}));
    // On an empty line a corner square reaches the seven other squares.
    EXPECT_EQ(Bitboard::rankAttacks(0x00, squareAt("a1")).bits(), squares({"b1", "c1", "d1", "e1", "f1", "g1", "h1"}));
    EXPECT_EQ(Bitboard::rankAttacks(0x00, squareAt("h8")).bits(), squares({"a8", "b8", "c8", "d8", "e8", "f8", "g8"}));
    EXPECT_EQ(Bitboard::fileAttacks(0x00, squareAt("c3")).bits(), squares({"c1", "c2", "c4", "c5", "c6", "c7", "c8"}));
    // c2 is on up-left diagonal 3, which shares its packed byte with diagonal 11 (ranks 4..7):
    // a full byte blocks only b3 and d1 on c2's own diagonal.
    const int c2 = squareAt("c2").index();
    for (int o = 0; o < 256; ++o) {
        const std::uint64_t attacks = Bitboard::upLeftAttackTable[o][c2].bits();
        // Bits of the shared byte that belong to diagonal 11 never reach into c2's attacks.
        ASSERT_EQ(attacks & ~Bitboard::upLeftDiagonalMask[3].bits(), 0u) << o;
        // Only the low four bits of the packed byte change the result for c2.
        ASSERT_EQ(attacks, Bitboard::upLeftAttackTable[o & 0x0f][c2].bits()) << o;
    }
    EXPECT_EQ(Bitboard::upLeftAttackTable[0][c2].bits(), squares({"a4", "b3", "d1"}));
    // With everything occupied, the first square each way is a blocker and still counts as
    // attacked.
    EXPECT_EQ(Bitboard::upLeftAttackTable[0xff][c2].bits(), squares({"b3", "d1"}));
}

TEST(Bitboard, KingAndKnightAttacks) {
    EXPECT_EQ(Bitboard::kingAttacks(squareAt("a1")).bits(), squares({"a2", "b1", "b2"}));
    EXPECT_EQ(Bitboard::knightAttacks(squareAt("a1")).bits(), squares({"b3", "c2"}));
    EXPECT_EQ(Bitboard::knightAttacks(squareAt("d4")).bits(),
              squares({"b3", "b5", "c2", "c6", "e2", "e6", "f3", "f5"}));
    EXPECT_EQ(Bitboard::kingAttacks(squareAt("h8")).bits(), squares({"g7", "g8", "h7"}));
    for (const Square& s : Square::allSquares()) {
        std::uint64_t king = 0, knight = 0;
        // Squared distances pick the neighbours: 1 or 2 for a king step and 5 for a knight jump,
        // as d4 to e6 gives 1 + 4.
        for (int dFile = -2; dFile <= 2; ++dFile) {
            for (int dRank = -2; dRank <= 2; ++dRank) {
                const int f = s.file() + dFile, r = s.rank() + dRank;
                if (f < 0 || f > 7 || r < 0 || r > 7) continue;
                const int distance = dFile * dFile + dRank * dRank;
                if (distance == 1 || distance == 2) king |= kBit << (f * 8 + r);
                if (distance == 5) knight |= kBit << (f * 8 + r);
            }
        }
        EXPECT_EQ(Bitboard::kingAttacks(s).bits(), king) << s;
        EXPECT_EQ(Bitboard::knightAttacks(s).bits(), knight) << s;
        // The compute functions must give the same sets as the tables.
        EXPECT_EQ(Bitboard::computeKingAttacks(s).bits(), king) << s;
        EXPECT_EQ(Bitboard::computeKnightAttacks(s).bits(), knight) << s;
    }
}

}  // namespace
}  // namespace Orvex::Testing
