#ifndef ORVEX_BOARD_H
#define ORVEX_BOARD_H

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "board/Bitboard.h"
#include "board/Piece.h"
#include "board/Square.h"

namespace Orvex {

// The 8 by 8 board: a piece per square (the board's own null piece on empty squares) and
// 18 bitboards kept in step with the squares. The board owns the pieces standing on it.
class Board {
public:
    Board();
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    const Piece* at(const Square& square) const { return mSquares[square.index()]; }
    // Takes over the piece; the square must be empty (callers remove first).
    void put(const Piece* piece, const Square& square);
    // Hands the piece back to the caller without deleting it.
    void remove(const Square& square);
    // Empties every square, deleting the pieces.
    void clear();

    bool readPlacement(std::istream& in);
    void setStartPosition();
    void writePlacement(std::ostream& out) const;
    std::ostream& print(std::ostream& out) const;
    // P 1, N 3, B 3, R 5, Q 9 over both colours; kings count 0. Kept by put and remove.
    int getMaterial() const { return mMaterial; }
    void printHtml(std::ostream& out) const;
    void printLatex(std::ostream& out) const;

    const Bitboard& occupied() const { return mOccupied[0]; }
    const Bitboard& occupiedTransposed() const { return mOccupied[1]; }
    const Bitboard& occupiedUpLeft() const { return mOccupied[2]; }
    const Bitboard& occupiedUpRight() const { return mOccupied[3]; }
    const Bitboard& whitePieces() const { return *mWhitePieces; }
    const Bitboard& blackPieces() const { return *mBlackPieces; }
    const Bitboard& piecesOf(const Representation::Color* color) const {
        return color == Representation::white ? *mWhitePieces : *mBlackPieces;
    }
    // The squares a rook, or a bishop, standing on the square attacks: each line up to and
    // including its first piece of either colour, looked up from the occupancy sets.
    Bitboard orthogonalAttacks(const Square& s) const {
        return Bitboard::fileAttacks(occupied().byteAt(s.file()), s) |
               Bitboard::rankAttacks(occupiedTransposed().byteAt(s.rank()), s);
    }
    Bitboard diagonalAttacks(const Square& s) const {
        const int n = s.index();
        return Bitboard::upLeftAttackTable[occupiedUpLeft().byteAt(s.upLeftDiagonalIndex() & 7)][n] |
               Bitboard::upRightAttackTable[occupiedUpRight().byteAt(s.upRightDiagonalIndex() & 7)][n];
    }
    // The squares of the pieces of one FEN letter, n from 0 to 11 for K, Q, R, B, N, P, k,
    // q, r, b, n, p.
    const Bitboard& letterSet(int n) const { return mPieceSets[n]; }
    enum LetterSet { WhiteKings, WhiteQueens, WhiteRooks, WhiteBishops, WhiteKnights, WhitePawns,
                     BlackKings, BlackQueens, BlackRooks, BlackBishops, BlackKnights, BlackPawns };
    // The letter set a piece belongs to; -1 for the null piece.
    static int letterSetOf(const Piece* piece);
    // The letter set of the piece on the square, -1 on an empty square, and the number of
    // pieces in a set: kept by put and remove for the evaluation, which asks at every score.
    int letterSetAt(const Square& square) const { return mLetterSetAt[square.index()]; }
    int letterCount(int n) const { return mLetterCounts[n]; }

    // Every bitboard, letter set, count and the material equal what the squares give.
    bool isConsistent() const;

private:
    std::vector<const Piece*> mSquares;
    NullPiece* mNullPiece;
    // The 18 bitboards live in one heap block: four occupancy sets (normal, transposed,
    // up-left packed, up-right packed), the two colour sets and the twelve letter sets.
    Bitboard* mOccupied;
    Bitboard* mWhitePieces;
    Bitboard* mBlackPieces;
    Bitboard* mPieceSets;
    // getMaterial: the evaluation features ask for it at every evaluation.
    int mMaterial;
    std::int8_t mLetterSetAt[64];
    int mLetterCounts[12];
};

std::ostream& operator<<(std::ostream& out, const Board& board);

}  // namespace Orvex

#endif
