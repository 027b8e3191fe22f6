#ifndef ORVEX_SQUARE_H
#define ORVEX_SQUARE_H

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace Orvex {

class Direction;

// A board square: index file * 8 + rank (a1 = 0, a2 = 1, b1 = 8, h8 = 63) and a validity
// flag. An invalid square stands for "no square"; its index means nothing.
class Square {
public:
    constexpr Square() : mIndex(0), mValid(false) {}
    constexpr Square(std::uint8_t file, std::uint8_t rank)
        : mIndex(static_cast<std::int8_t>(file * 8 + rank)), mValid(file <= 7 && rank <= 7) {}

    // The valid square with this index (0..63).
    static constexpr Square fromIndex(int index) { return Square(Raw(), index, true); }
    // The 64 valid squares in index order.
    static const std::vector<Square>& allSquares();

    constexpr bool isValid() const { return mValid; }
    constexpr int index() const { return mIndex; }
    constexpr int file() const { return mIndex >> 3; }
    constexpr int rank() const { return mIndex & 7; }

    // Neighbours; off the board the result is invalid, and any step of an invalid square
    // gives Square(8, 8).
    Square up() const { return neighbour(1, rank() < 7); }
    Square down() const { return neighbour(-1, rank() > 0); }
    Square right() const { return neighbour(8, file() < 7); }
    Square left() const { return neighbour(-8, file() > 0); }

    void print(std::ostream& out) const;

    constexpr int transposedIndex() const { return 8 * rank() + file(); }
    constexpr int upLeftDiagonalIndex() const { return file() + rank(); }
    constexpr int upRightDiagonalIndex() const { return rank() - file() + 8; }
    constexpr int upLeftRotatedIndex() const { return 8 * ((file() + rank()) & 7) + rank(); }
    constexpr int upRightRotatedIndex() const { return 8 * ((rank() - file()) & 7) + rank(); }

    // The direction leading from this square towards the target (both on the board), or the
    // null direction; cached per pair of squares.
    const Direction* directionTo(const Square& target) const;
    const Direction* computeDirectionTo(const Square& target) const;

    constexpr bool operator==(const Square& other) const {
        return mIndex == other.mIndex && mValid == other.mValid;
    }
    constexpr bool operator!=(const Square& other) const { return !(*this == other); }

private:
    struct Raw {};
    constexpr Square(Raw, int index, bool valid)
        : mIndex(static_cast<std::int8_t>(index)), mValid(valid) {}
    Square neighbour(int offset, bool staysOnBoard) const {
        if (!mValid) return Square(8, 8);
        return Square(Raw(), mIndex + offset, staysOnBoard);
    }

    std::int8_t mIndex;
    bool mValid;
};

std::ostream& operator<<(std::ostream& out, const Square& square);

}  // namespace Orvex

#endif
