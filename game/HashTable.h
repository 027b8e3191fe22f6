#ifndef ORVEX_HASHTABLE_H
#define ORVEX_HASHTABLE_H

#include <deque>
#include <vector>

#include "board/LetterIndexes.h"
#include "board/Piece.h"
#include "board/Square.h"
#include "game/GameObserver.h"
#include "game/HashCode.h"
#include "include/Assert.h"

namespace Orvex {

// Zobrist codes of the game it observes: a stack with the code of every position on the
// current line, updated by exclusive or as moves are made. The code follows the path and
// is never recomputed from the board. Subclasses hook in after a move's code is complete
// (update) and before it is removed (downdate).
class HashTable : public GameObserver {
public:
    explicit HashTable(int bits);

    const HashCode& currentCode() const { return codeStack.back(); }
    // The code of the piece on the square, chosen by its FEN letter. Inline: every move
    // asks for two to four.
    const HashCode& hashCode(const Piece* piece, const Square& square) const {
        ORVEX_ASSERT(piece);
        if (piece->isNull()) {
            printBoard();
            ORVEX_ASSERT(!piece->isNull());
        }
        int index = codeVectors[piece->fenLetter()];
        if (index < 0) index = wrongPiece();
        return mSquareCodes[index][square.index()];
    }

    void basicDoMove(Move& move) override;
    void doSimpleMove(SimpleMove& move) override;
    void doCapturingMove(CapturingMove& move) override;
    void doPromotingMove(PromotingMove& move) override;
    void doPromotingCapture(PromotingCapture& move) override;
    void doCastlingMove(CastlingMove& move) override;
    void doDoubleStep(DoubleStep& move) override;
    void doEnPassantMove(EnPassantMove& move) override;
    void doNullMove() override { codeStack.back() ^= mSideCode; }
    void basicTakeBack(Move& move) override;
    void takeBackNullMove() override { codeStack.back() ^= mSideCode; }

    virtual void update() {}
    virtual void downdate() {}

    void toggleEnPassantCode(int squareIndex) { codeStack.back() ^= mSquareCodes[EnPassantCodes][squareIndex]; }

protected:
    // The last of the thirteen code vectors: en passant squares.
    static constexpr int EnPassantCodes = 12;
    // The code vector of each FEN letter.
    static constexpr LetterIndexes codeVectors{"KkQqRrBbNnPp"};

    HashCode mCurrentCode;
    HashCode mSideCode;
    // K, k, Q, q, R, r, B, b, N, n, P, p, then the en passant squares; by square index.
    std::vector<HashCode> mSquareCodes[13];
    std::deque<HashCode> codeStack;

private:
    // The board diagram of the observed game to the error stream.
    void printBoard() const;
    // Reports a piece of none of the twelve letters, which gets the white pawn's codes.
    static int wrongPiece();
};

}  // namespace Orvex

#endif
