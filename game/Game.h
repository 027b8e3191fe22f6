#ifndef ORVEX_GAME_H
#define ORVEX_GAME_H

#include <deque>
#include <list>
#include <string>

#include "board/Board.h"
#include "board/MoveList.h"
#include "game/GameBroadcaster.h"

namespace Orvex {

class CastlingMove;
class CastlingSentry;
class CheckSentry;
class Direction;
class EnPassantSentry;
class RepetitionSentry;

// One game in progress: the board, the side to move and the observers that follow every
// move. Ordinary observers are told of a move before the board changes, late observers
// (the check sentry) after it has changed and the side to move has switched.
class Game : public GameBroadcaster {
public:
    Game();
    ~Game() override;

    // Moves are made with move.makeOn(game) and taken back with move.takeBackOn(game),
    // strictly last in, first out.
    void basicDoMove(Move& move) override;
    void doCapturingMove(CapturingMove& move) override;
    void doNullMove() override;
    void basicTakeBack(Move& move) override;
    void takeBackNullMove() override;
    void addObserver(GameObserver& observer) override;
    void removeObserver(GameObserver& observer) override;

    Board& board() { return mBoard; }
    const Board& board() const { return mBoard; }
    const Representation::Color* sideToMove() const { return mSideToMove; }
    bool isAttacked(const Square& square, const Representation::Color* by) const;
    bool isAttackedAlong(const Direction& direction, const Square& square, const Representation::Color* by) const;
    bool isInCheck(const Representation::Color* color) const;
    bool isRepeatedPosition() const;
    Square enPassantSquare() const;
    Square findKing(const Representation::Color* color) const;
    // Appends the pseudo-legal moves of the side to move, castling and en passant included.
    void generateMoves(MoveList& moves, bool capturesOnly);
    // No move leaves the side to move out of check: mate or stalemate.
    bool isStalemate();
    // The move is pseudo-legal here and does not leave the mover's king attacked.
    bool isLegalMove(Move& move);
    // The castling rules allow this castling now (right, squares, no check, passed square);
    // the king's destination is the callers' test, as for any move.
    bool allowsCastling(const CastlingMove& move) const;

    // Reads a FEN position: the placement, then either a '/' and the side letter, or
    // after white space the side, castling and en passant fields, as many as are given;
    // what the text does not name is kept from the game. A malformed placement or field,
    // a position without exactly one king of each colour, or one whose side not to move
    // stands in check is refused: the answer is false and the game stays as it was. A
    // set-up position starts its records afresh, as a new game does, without castling
    // rights whose king or rook is away and without an en passant square that no double
    // step can have left.
    bool setPosition(const std::string& text);
    // Placement, side, castling rights and en passant square: the first four EPD fields.
    std::string getEpdString() const;
    // Placement, '/', side: the short form setPosition reads.
    std::string getForsytheString() const;

    bool lastMoveWasRecapture() const { return mRecaptureFlags.back(); }
    bool hasCastled(const Representation::Color* color) const;
    bool mayCastle(const Representation::Color* color) const;
    void printLatex(std::ostream& out) const;

private:
    Board mBoard;
    const Representation::Color* mSideToMove;
    CheckSentry* mCheckSentry;
    EnPassantSentry* mEnPassantSentry;
    CastlingSentry* mCastlingSentry;
    RepetitionSentry* mRepetitionSentry;
    std::list<GameObserver*> mLateObservers;
    // Per ply: the move captured on the square of the previous capture.
    std::deque<bool> mRecaptureFlags;
    // Per ply: the destination of a capture, otherwise Square(8, 8).
    std::deque<Square> mCaptureSquares;
};

}  // namespace Orvex

#endif
