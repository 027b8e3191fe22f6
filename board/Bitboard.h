#ifndef ORVEX_BITBOARD_H
#define ORVEX_BITBOARD_H

#include <cstdint>
#include <iosfwd>

#include "board/Square.h"

namespace Orvex {

// A set of squares, bit n for the square with index n. The static tables turn sliding
// attacks into lookups on the board's four rotated occupancy sets.
class Bitboard {
public:
    constexpr Bitboard() : mBits(0) {}
    constexpr Bitboard(std::uint64_t bits) : mBits(bits) {}

    constexpr std::uint64_t bits() const { return mBits; }
    constexpr Bitboard operator~() const { return Bitboard(~mBits); }
    constexpr explicit operator bool() const { return mBits != 0; }
    constexpr Bitboard operator&(const Bitboard& other) const { return Bitboard(mBits & other.mBits); }
    constexpr Bitboard operator|(const Bitboard& other) const { return Bitboard(mBits | other.mBits); }
    Bitboard& operator&=(const Bitboard& other) { mBits &= other.mBits; return *this; }
    Bitboard& operator|=(const Bitboard& other) { mBits |= other.mBits; return *this; }
    constexpr bool operator==(const Bitboard& other) const { return mBits == other.mBits; }
    constexpr bool operator!=(const Bitboard& other) const { return mBits != other.mBits; }

    // Byte k: file k of a normal set, rank k of a transposed set, diagonal pair k of a
    // packed set.
    constexpr std::uint8_t byteAt(int k) const { return static_cast<std::uint8_t>(mBits >> (8 * k)); }
    bool contains(const Square& square) const { return (mBits & setMask[square.index()].mBits) != 0; }

    // Lowest set bit; only for a non-empty set.
    Square firstSquare() const {
        std::uint32_t half = static_cast<std::uint32_t>(mBits);
        int base = 0;
        if (half == 0) {
            half = static_cast<std::uint32_t>(mBits >> 32);
            base = 32;
        }
        std::uint32_t quarter = half & 0xffff;
        if (quarter == 0) {
            quarter = half >> 16;
            base += 16;
        }
        return Square::fromIndex(base + lowestBitTable[quarter]);
    }
    void removeFirst() { mBits &= mBits - 1; }
    // 64 for an empty set. The lowest bit times a de Bruijn number has a distinct top six
    // bits for each position: a multiplication and a 64-entry table, no branch on the bits.
    int lowestBitIndex() const {
        if (!mBits) return 64;
        return deBruijnPositions()[((mBits & (~mBits + 1)) * deBruijnNumber) >> 58];
    }
    // -1 for an empty set: every bit below the highest set, then the highest alone.
    int highestBitIndex() const {
        if (!mBits) return -1;
        std::uint64_t below = mBits;
        for (int shift = 1; shift < 64; shift *= 2) below |= below >> shift;
        return Bitboard(below ^ (below >> 1)).lowestBitIndex();
    }

    // File and rank attacks from an occupancy byte: the byte of the square's file in the
    // normal set, or of its rank in the transposed set.
    static Bitboard fileAttacks(std::uint8_t occupancy, const Square& square) {
        return Bitboard(std::uint64_t(firstRankAttacks[occupancy][square.rank()]) << (8 * square.file()));
    }
    static Bitboard rankAttacks(std::uint8_t occupancy, const Square& square) {
        const std::uint64_t reached = firstRankAttacks[occupancy][square.file()];
        const int rank = square.rank();
        // Files 1..7 spread over the rank by one multiplication, without carries; the a-file
        // bit would collide with bit 7 in the product, so it is added apart.
        std::uint64_t result = ((reached & 0xfe) * (0x2040810204081ULL << rank)) & (0x0101010101010101ULL << rank);
        if (reached & 1) result |= setMask[rank].mBits;
        return Bitboard(result);
    }
    static Bitboard kingAttacks(const Square& square);
    static Bitboard knightAttacks(const Square& square);
    static Bitboard computeKingAttacks(const Square& square);
    static Bitboard computeKnightAttacks(const Square& square);

    static void initializeTables();

    static Bitboard setMask[64];
    static Bitboard clearMask[64];
    static Bitboard transposedSetMask[64];
    static Bitboard transposedClearMask[64];
    static Bitboard upLeftSetMask[64];
    static Bitboard upLeftClearMask[64];
    static Bitboard upRightSetMask[64];
    static Bitboard upRightClearMask[64];
    static Bitboard byteFill[256];
    static Bitboard upRightDiagonalMask[16];
    static Bitboard upLeftDiagonalMask[16];
    static std::uint8_t lowestBitTable[65536];
    static std::uint8_t firstRankAttacks[256][8];
    static Bitboard upLeftAttackTable[256][64];
    static Bitboard upRightAttackTable[256][64];
    static Bitboard knightAttackTable[64];
    static Bitboard kingAttackTable[64];

private:
    static constexpr std::uint64_t deBruijnNumber = 0x03f79d71b4cb0a89ULL;
    // Position n at the top six bits of the number shifted left by n.
    static const std::uint8_t* deBruijnPositions() {
        struct Positions {
            std::uint8_t of[64];
            constexpr Positions() : of() {
                for (int n = 0; n < 64; ++n) of[(deBruijnNumber << n) >> 58] = static_cast<std::uint8_t>(n);
            }
        };
        static constexpr Positions positions;
        return positions.of;
    }

    static bool sKnightTableFilled;
    static bool sKingTableFilled;
    std::uint64_t mBits;
};

// The 64 bits as 16 lower-case hexadecimal digits.
std::ostream& operator<<(std::ostream& out, const Bitboard& bitboard);

// Builds the tables before any static initialiser of a unit that includes this header
// can use them, whatever the order of the units.
struct BitboardTablesInitializer {
    BitboardTablesInitializer() { Bitboard::initializeTables(); }
};
static BitboardTablesInitializer sBitboardTablesInitializer;

}  // namespace Orvex

#endif
