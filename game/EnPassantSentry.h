#ifndef ORVEX_ENPASSANTSENTRY_H
#define ORVEX_ENPASSANTSENTRY_H

#include <deque>
#include <string>

#include "board/Square.h"
#include "game/GameObserver.h"

namespace Orvex {

// Keeps per ply the square a double-stepping pawn has just passed over (invalid: none).
class EnPassantSentry : public GameObserver {
public:
    EnPassantSentry() : mEnPassantSquares{Square(8, 8)} {}

    void basicDoMove(Move&) override { mEnPassantSquares.push_back(Square(8, 8)); }
    void doDoubleStep(DoubleStep& move) override;
    void doNullMove() override { mEnPassantSquares.push_back(Square(8, 8)); }
    void basicTakeBack(Move&) override { mEnPassantSquares.pop_back(); }
    void takeBackNullMove() override { mEnPassantSquares.pop_back(); }

    Square enPassantSquare() const { return mEnPassantSquares.back(); }
    // The FEN en passant field: the square's name, or "-".
    std::string enPassantText() const;
    // Starts afresh on a set-up position with the square of that position.
    void startAfresh(const Square& square) { mEnPassantSquares.assign(1, square); }

private:
    std::deque<Square> mEnPassantSquares;
};

}  // namespace Orvex

#endif
