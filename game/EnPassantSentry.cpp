/*
 * Records the square a double-stepping pawn passed over and writes the current one as the FEN en
 * passant field.
 */
#include "game/EnPassantSentry.h"

#include <sstream>

#include "board/DoubleStep.h"

namespace Orvex {

// Pushes one entry for this ply, as the other moves do, so basicTakeBack's single pop keeps the
// stack balanced.
void EnPassantSentry::doDoubleStep(DoubleStep& move) { mEnPassantSquares.push_back(move.enPassantSquare()); }

std::string EnPassantSentry::enPassantText() const {
    const Square square = enPassantSquare();
    if (!square.isValid()) return "-";
    std::ostringstream text;
    square.print(text);
    return text.str();
}

}  // namespace Orvex
