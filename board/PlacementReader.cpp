#include "board/PlacementReader.h"

#include <cctype>
#include <istream>

#include "board/Board.h"

namespace Orvex {

// Strict on purpose: a blank inside the placement or a rank of the wrong length would
// otherwise let the reader run on into the next FEN field and invent pieces.
bool PlacementReader::read() {
    mBoard->clear();
    // Step 1. White space may only come before the placement.
    *mIn >> std::ws;
    for (int rank = 7; rank >= 0; --rank) {
        // Step 2. Piece letters and digits 1 to 8 that fill exactly eight squares.
        int file = 0;
        while (file < 8) {
            const int c = mIn->get();
            if (c >= '1' && c <= '8') {
                file += c - '0';
                if (file > 8) return false;
                continue;
            }
            // Only a letter can name a piece; anything else simply ends the placement.
            if (c == std::char_traits<char>::eof() || !std::isalpha(c)) return false;
            Piece* piece = pieceFromFenLetter(static_cast<char>(c));
            if (!piece) return false;
            mBoard->put(piece, Square(file, rank));
            ++file;
        }
        // Step 3. A '/' between ranks; after rank 1 the next field is the caller's, so the
        // character that ends the placement is only looked at.
        if (rank > 0) {
            if (mIn->get() != '/') return false;
        } else {
            const int next = mIn->peek();
            if (next != std::char_traits<char>::eof() && next != '/' && !std::isspace(next)) return false;
        }
    }
    return true;
}

}  // namespace Orvex
