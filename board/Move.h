#ifndef ORVEX_MOVE_H
#define ORVEX_MOVE_H

#include <iosfwd>
#include <string>

#include "board/MoveList.h"
#include "board/Square.h"

namespace Orvex {

class Board;
class Game;
class GameObserver;
class Piece;
class PromotingMove;
class SanNotation;

// One chess move. Each kind makes and takes itself back on a board, tells an observer of
// itself through the observer's handler for its kind, and prints itself in coordinates.
class Move {
public:
    Move(const Square& from, const Square& to) : mOrigin(from), mDestination(to) {}
    virtual ~Move() = default;
    Move(const Move&) = delete;
    Move& operator=(const Move&) = delete;

    const Square& origin() const { return mOrigin; }
    const Square& destination() const { return mDestination; }

    virtual void makeOn(Board& board) = 0;
    virtual void takeBackOn(Board& board) = 0;
    virtual void makeOn(GameObserver& observer);
    virtual void takeBackOn(GameObserver& observer);
    virtual void print(std::ostream& out) const;
    virtual bool isCapture() const { return false; }
    // Same destination as the notation's move, and the origin file and rank where the
    // notation writes them.
    virtual bool matches(const SanNotation& notation) const;
    // Pseudo-legality against the game's position; the king's safety is not tested.
    virtual bool isLegal(Game& game);
    // Tells the notation what this kind of move adds to its text (promotion, castling).
    virtual void annotate(SanNotation&) const {}
    virtual void dispose() { delete this; }
    virtual bool equals(const Move& other) const;
    virtual bool equalsPromotion(const PromotingMove&) const { return false; }
    // Whether this is a promotion (not a promoting capture) to the other's piece.
    virtual bool promotesLike(const PromotingMove&) const { return false; }
    // The piece a promotion turns the pawn into; null for moves that do not promote.
    virtual const Piece* promotionPiece() const { return nullptr; }

    // Coordinate text such as e2e4, e2-e4 or e7e8n: origin and destination must match; a
    // letter after the destination must name the promotion piece of a promotion.
    bool matchesCoordinates(const std::string& text) const;

private:
    Square mOrigin;
    Square mDestination;
};

std::ostream& operator<<(std::ostream& out, const Move& move);

}  // namespace Orvex

#endif
