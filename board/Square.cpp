/*
 * Builds the table of all 64 squares once and prints a square as file letter and rank digit.
 */
#include "board/Square.h"

#include <ostream>

namespace Orvex {

const std::vector<Square>& Square::allSquares() {
    static const std::vector<Square> squares = [] {
        std::vector<Square> all(64);
        for (int index = 0; index < 64; ++index) all[index] = fromIndex(index);
        return all;
    }();
    return squares;
}

void Square::print(std::ostream& out) const {
    // Index 8 has file 1 and rank 0, giving b1.
    out << "abcdefgh"[file()] << "12345678"[rank()];
}

std::ostream& operator<<(std::ostream& out, const Square& square) {
    square.print(out);
    return out;
}

}  // namespace Orvex
