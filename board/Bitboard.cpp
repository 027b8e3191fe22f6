#include "board/Bitboard.h"

#include <iomanip>
#include <ostream>

#include "board/Direction.h"

namespace Orvex {

Bitboard Bitboard::setMask[64];
Bitboard Bitboard::clearMask[64];
Bitboard Bitboard::transposedSetMask[64];
Bitboard Bitboard::transposedClearMask[64];
Bitboard Bitboard::upLeftSetMask[64];
Bitboard Bitboard::upLeftClearMask[64];
Bitboard Bitboard::upRightSetMask[64];
Bitboard Bitboard::upRightClearMask[64];
Bitboard Bitboard::byteFill[256];
Bitboard Bitboard::upRightDiagonalMask[16];
Bitboard Bitboard::upLeftDiagonalMask[16];
std::uint8_t Bitboard::lowestBitTable[65536];
std::uint8_t Bitboard::firstRankAttacks[256][8];
Bitboard Bitboard::upLeftAttackTable[256][64];
Bitboard Bitboard::upRightAttackTable[256][64];
Bitboard Bitboard::knightAttackTable[64];
Bitboard Bitboard::kingAttackTable[64];
bool Bitboard::sKnightTableFilled = false;
bool Bitboard::sKingTableFilled = false;

void Bitboard::initializeTables() {
    static bool initialized = false;
    if (initialized) return;
    initialized = true;

    // Step 1. Single-bit masks.
    for (int n = 0; n < 64; ++n) {
        setMask[n] = Bitboard(std::uint64_t(1) << n);
        clearMask[n] = ~setMask[n];
    }
    // Step 2. The same masks in the three rotated bit orders.
    for (int n = 0; n < 64; ++n) {
        const Square s = Square::fromIndex(n);
        transposedSetMask[n] = setMask[s.transposedIndex()];
        upLeftSetMask[n] = setMask[s.upLeftRotatedIndex()];
        upRightSetMask[n] = setMask[s.upRightRotatedIndex()];
        transposedClearMask[n] = clearMask[s.transposedIndex()];
        upLeftClearMask[n] = clearMask[s.upLeftRotatedIndex()];
        upRightClearMask[n] = clearMask[s.upRightRotatedIndex()];
    }
    // Step 3. A byte repeated in all eight bytes.
    for (std::uint64_t k = 0; k < 256; ++k) byteFill[k] = Bitboard(k * 0x0101010101010101ULL);
    // Step 4. Diagonal masks; up-right entry 8 is a1-h8, entry 0 is never used.
    const std::uint64_t mainDiagonal = 0x8040201008040201ULL;
    for (int n = 0; n < 16; ++n) {
        upRightDiagonalMask[n] = Bitboard(n < 8 ? mainDiagonal << ((64 - 8 * n) % 64) : mainDiagonal >> (8 * (n - 8)));
        upLeftDiagonalMask[n] = Bitboard();
    }
    for (int n = 0; n < 64; ++n) upLeftDiagonalMask[Square::fromIndex(n).upLeftDiagonalIndex()] |= setMask[n];
    // Step 5. Lowest set bit of every 16-bit value.
    lowestBitTable[0] = 16;
    for (int v = 1; v < 65536; ++v) {
        int position = 0;
        while (!(v & (1 << position))) ++position;
        lowestBitTable[v] = static_cast<std::uint8_t>(position);
    }
    // Step 6. Squares reached along an eight-square line, up to and including the first
    // blocker in each direction; the own position's bit never matters.
    for (int o = 0; o < 256; ++o) {
        for (int p = 0; p < 8; ++p) {
            int reached = 0;
            for (int q = p + 1; q <= 7; ++q) {
                reached |= 1 << q;
                if (o & (1 << q)) break;
            }
            for (int q = p - 1; q >= 0; --q) {
                reached |= 1 << q;
                if (o & (1 << q)) break;
            }
            firstRankAttacks[o][p] = static_cast<std::uint8_t>(reached);
        }
    }
    // Step 7. Diagonal attacks: a square's position on its diagonal is its rank, so the
    // reached ranks spread over all files and masked by the diagonal give the squares.
    for (int o = 0; o < 256; ++o) {
        for (int n = 0; n < 64; ++n) {
            const Square s = Square::fromIndex(n);
            const Bitboard spread = byteFill[firstRankAttacks[o][s.rank()]];
            upRightAttackTable[o][n] = spread & upRightDiagonalMask[s.upRightDiagonalIndex()];
            upLeftAttackTable[o][n] = spread & upLeftDiagonalMask[s.upLeftDiagonalIndex()];
        }
    }
}

Bitboard Bitboard::computeKingAttacks(const Square& square) {
    Bitboard result;
    for (const Direction* d : Direction::allDirections()) {
        if (!d->isOrthogonal() && !d->isDiagonal()) continue;
        const Square target = d->step(square);
        if (target.isValid()) result |= setMask[target.index()];
    }
    return result;
}

Bitboard Bitboard::computeKnightAttacks(const Square& square) {
    Bitboard result;
    for (const Direction* d : Direction::allDirections()) {
        if (!d->isKnightJump()) continue;
        const Square target = d->step(square);
        if (target.isValid()) result |= setMask[target.index()];
    }
    return result;
}

Bitboard Bitboard::kingAttacks(const Square& square) {
    if (!sKingTableFilled) {
        for (int n = 0; n < 64; ++n) kingAttackTable[n] = computeKingAttacks(Square::fromIndex(n));
        sKingTableFilled = true;
    }
    return kingAttackTable[square.index()];
}

Bitboard Bitboard::knightAttacks(const Square& square) {
    if (!sKnightTableFilled) {
        for (int n = 0; n < 64; ++n) knightAttackTable[n] = computeKnightAttacks(Square::fromIndex(n));
        sKnightTableFilled = true;
    }
    return knightAttackTable[square.index()];
}

std::ostream& operator<<(std::ostream& out, const Bitboard& bitboard) {
    out << std::hex << std::setw(16) << std::setfill('0') << bitboard.bits() << std::dec;
    return out;
}

}  // namespace Orvex
