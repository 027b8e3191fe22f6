#ifndef ORVEX_PIECE_H
#define ORVEX_PIECE_H

#include <cstddef>

#include "board/Bitboard.h"
#include "board/Color.h"
#include "board/MoveList.h"
#include "board/MovePool.h"
#include "board/Square.h"

namespace Orvex {

class Board;
class Direction;

// A chess piece of one colour, or the null piece of an empty square. Kinds are told apart
// by the virtual kind tests (or the letter), never by a type code.
class Piece {
public:
    virtual ~Piece() = default;

    bool isNull() const { return mNull; }
    bool isPawn() const { return mSymbol == 'P'; }
    const Representation::Color* color() const { return mColor; }
    // Upper-case letter of the kind for both colours; '0' for the null piece.
    char symbol() const { return mSymbol; }
    // FEN letter: upper case for White, lower case otherwise ('0' for the null piece).
    char fenLetter() const {
        return mColor == Representation::white ? mSymbol : static_cast<char>(mSymbol | 0x20);
    }

    virtual bool isKing() const { return false; }
    virtual bool isQueen() const { return mSymbol == 'Q'; }
    virtual bool isRook() const { return false; }
    virtual bool isBishop() const { return false; }
    virtual bool isKnight() const { return false; }
    // Appends the pseudo-legal moves of this piece standing on from.
    virtual void generateMoves(MoveList& moves, const Square& from, const Board& board, bool capturesOnly) const;
    virtual bool movesAlong(const Direction& direction) const;
    // Whether this piece, standing on from (the first occupied square seen from target
    // along direction), attacks target.
    virtual bool attacksAlong(const Direction& direction, const Square& from, const Square& target) const = 0;
    virtual float value() const { return 0; }
    virtual int centerWeight() const { return 0; }
    virtual Piece* clone() const = 0;

    // Pieces of every kind share one free list of blocks: promotions make and delete them
    // at search nodes. No kind adds data, so their blocks are of one size; a larger
    // subclass takes its block from the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    static MovePool sFreeList;

protected:
    Piece(const Representation::Color* color, char symbol) : mNull(false), mColor(color), mSymbol(symbol) {}
    Piece() : mNull(true), mColor(nullptr), mSymbol('0') {}

private:
    bool mNull;
    const Representation::Color* mColor;
    char mSymbol;
};

// Queen, rook and bishop: attacks come from the rotated occupancy sets.
class LongMovingPiece : public Piece {
public:
    void generateMoves(MoveList& moves, const Square& from, const Board& board, bool capturesOnly) const override;
    bool attacksAlong(const Direction& direction, const Square& from, const Square& target) const override;
    virtual Bitboard attacks(const Board& board, const Square& square) const = 0;

protected:
    using Piece::Piece;
};

// Knight and king: attacks come from per-square tables.
class ShortMovingPiece : public Piece {
public:
    void generateMoves(MoveList& moves, const Square& from, const Board& board, bool capturesOnly) const override;
    virtual Bitboard attacks(const Square& square) const = 0;

protected:
    using Piece::Piece;
};

class Queen : public LongMovingPiece {
public:
    explicit Queen(const Representation::Color* color) : LongMovingPiece(color, 'Q') {}
    bool movesAlong(const Direction& direction) const override;
    float value() const override { return 9; }
    int centerWeight() const override { return 2; }
    Piece* clone() const override;
    Bitboard attacks(const Board& board, const Square& square) const override;
};

class Rook : public LongMovingPiece {
public:
    explicit Rook(const Representation::Color* color) : LongMovingPiece(color, 'R') {}
    bool isRook() const override { return true; }
    bool movesAlong(const Direction& direction) const override;
    float value() const override { return 5; }
    int centerWeight() const override { return 2; }
    Piece* clone() const override;
    Bitboard attacks(const Board& board, const Square& square) const override;
};

class Bishop : public LongMovingPiece {
public:
    explicit Bishop(const Representation::Color* color) : LongMovingPiece(color, 'B') {}
    bool isBishop() const override { return true; }
    bool movesAlong(const Direction& direction) const override;
    float value() const override { return 3; }
    int centerWeight() const override { return 6; }
    Piece* clone() const override;
    Bitboard attacks(const Board& board, const Square& square) const override;
};

class Knight : public ShortMovingPiece {
public:
    explicit Knight(const Representation::Color* color) : ShortMovingPiece(color, 'N') {}
    bool isKnight() const override { return true; }
    bool movesAlong(const Direction& direction) const override;
    bool attacksAlong(const Direction& direction, const Square& from, const Square& target) const override;
    float value() const override { return 3; }
    int centerWeight() const override { return 6; }
    Piece* clone() const override;
    Bitboard attacks(const Square& square) const override { return Bitboard::knightAttacks(square); }
};

class King : public ShortMovingPiece {
public:
    explicit King(const Representation::Color* color) : ShortMovingPiece(color, 'K') {}
    bool isKing() const override { return true; }
    bool attacksAlong(const Direction& direction, const Square& from, const Square& target) const override;
    int centerWeight() const override { return -10; }
    Piece* clone() const override;
    Bitboard attacks(const Square& square) const override { return Bitboard::kingAttacks(square); }
};

class Pawn : public Piece {
public:
    explicit Pawn(const Representation::Color* color) : Piece(color, 'P') {}
    void generateMoves(MoveList& moves, const Square& from, const Board& board, bool capturesOnly) const override;
    bool attacksAlong(const Direction& direction, const Square& from, const Square& target) const override;
    float value() const override { return 1; }
    int centerWeight() const override { return 10; }
    Piece* clone() const override;

private:
    void addPushes(MoveList& moves, const Square& from, const Square& to) const;
    void addCaptures(MoveList& moves, const Square& from, const Square& to) const;
    bool isOnLastRank(const Square& square) const;
};

// Stands on every empty square.
class NullPiece : public Piece {
public:
    NullPiece() = default;
    bool attacksAlong(const Direction&, const Square&, const Square&) const override { return false; }
    Piece* clone() const override;
};

Piece* newKing(const Representation::Color* color);
Piece* newQueen(const Representation::Color* color);
Piece* newRook(const Representation::Color* color);
Piece* newBishop(const Representation::Color* color);
Piece* newKnight(const Representation::Color* color);
Piece* newPawn(const Representation::Color* color);
Piece* newNullPiece();

// The piece a FEN letter names (upper case White); for any other character the error
// stream gets "unknown piece " and the character, and the result is null.
Piece* pieceFromFenLetter(char letter);

}  // namespace Orvex

#endif
