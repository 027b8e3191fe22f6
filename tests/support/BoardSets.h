#ifndef ORVEX_TESTS_BOARDSETS_H
#define ORVEX_TESTS_BOARDSETS_H

#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/Piece.h"
#include "board/Square.h"

// Square sets, ray walks and random boards for the board tests.
namespace Orvex::Testing::BoardSets {

// A bit set of squares given by name, as in squares({"a1", "h8"}).
inline std::uint64_t squares(std::initializer_list<const char*> names) {
    std::uint64_t bits = 0;
    for (const char* name : names) bits |= std::uint64_t(1) << ((name[0] - 'a') * 8 + (name[1] - '1'));
    return bits;
}

inline Square squareAt(const char* name) {
    return Square(static_cast<std::uint8_t>(name[0] - 'a'), static_cast<std::uint8_t>(name[1] - '1'));
}

// The squares reached from (file, rank) stepping (dFile, dRank) up to and including the
// first square set in the occupancy, or up to the edge.
inline std::uint64_t rayWalk(std::uint64_t occupancy, int file, int rank, int dFile, int dRank) {
    std::uint64_t reached = 0;
    for (int f = file + dFile, r = rank + dRank; f >= 0 && f < 8 && r >= 0 && r < 8; f += dFile, r += dRank) {
        const std::uint64_t bit = std::uint64_t(1) << (f * 8 + r);
        reached |= bit;
        if (occupancy & bit) break;
    }
    return reached;
}

// The same set in another bit order: bit index(s) of the result is set for every square s
// of the set.
template <class IndexFunction>
std::uint64_t rotated(std::uint64_t bits, IndexFunction index) {
    std::uint64_t result = 0;
    for (int n = 0; n < 64; ++n)
        if (bits & (std::uint64_t(1) << n)) result |= std::uint64_t(1) << index(Square::fromIndex(n));
    return result;
}

// Random occupancies of varied density: about an eighth, a quarter or half of the squares.
inline std::uint64_t randomOccupancy(std::mt19937_64& random) {
    const std::uint64_t a = random(), b = random(), c = random();
    switch (random() % 3) {
        case 0: return a & b & c;
        case 1: return a & b;
        default: return a;
    }
}

// Fills an empty board with random pieces of both colours on a random set of squares.
inline void fillRandomly(Board& board, std::mt19937_64& random) {
    static const char letters[] = "KQRBNPkqrbnp";
    const std::uint64_t occupancy = randomOccupancy(random);
    for (int n = 0; n < 64; ++n)
        if (occupancy & (std::uint64_t(1) << n)) board.put(pieceFromFenLetter(letters[random() % 12]), Square::fromIndex(n));
}

inline std::string placementOf(const Board& board) {
    std::ostringstream out;
    board.writePlacement(out);
    return out.str();
}

// Reads a placement, failing the test when the reader refuses it.
inline void readPlacement(Board& board, const std::string& placement) {
    std::istringstream in(placement);
    ASSERT_TRUE(board.readPlacement(in)) << placement;
}

}  // namespace Orvex::Testing::BoardSets

#endif
