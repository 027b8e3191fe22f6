#include "board/PlacementReader.h"

#include <istream>

#include "board/Board.h"

namespace Orvex {

bool PlacementReader::read() {
    mBoard->clear();
    for (int rank = 7; rank >= 0; --rank) {
        int file = 0;
        while (file <= 7) {
            char c;
            if (!(*mIn >> c)) return false;
            if (c >= '0' && c <= '9') {
                file += c - '0';
                continue;
            }
            Piece* piece = pieceFromFenLetter(c);
            if (!piece) return false;
            mBoard->put(piece, Square(file, rank));
            ++file;
        }
        if (rank > 0) {
            char separator;
            if (!(*mIn >> separator) || separator != '/') return false;
        }
    }
    return true;
}

}  // namespace Orvex
