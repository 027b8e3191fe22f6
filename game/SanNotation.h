#ifndef ORVEX_SANNOTATION_H
#define ORVEX_SANNOTATION_H

#include <iosfwd>
#include <string>

#include "board/Move.h"
#include "board/MoveList.h"

namespace Orvex {

class Game;
class Move;

// The standard algebraic notation of one move in one game, both ways. Built from a move,
// it works out the text while the game stands before the move; built from a text, it
// finds the one move whose written text is exactly that text.
class SanNotation {
public:
    // The game must stand in the position before the move, the mover to move.
    SanNotation(const SmartPointer<Move>& move, Game& game);
    SanNotation(const std::string& text, Game& game);
    ~SanNotation();

    void write(std::ostream& out);
    std::string toString();

    // The move named; a null handle when the text named no single move.
    SmartPointer<Move> move() const { return _move; }
    bool isValid() const { return mValid; }

    // Called back by the move (Move::annotate).
    void setPromotion(char letter);
    void setCastling(bool isLong);

    // Origin file and rank (0..7) of the notation's move; read by Move::matches.
    int fromFile() const;
    int fromRank() const;
    bool needsFile() const { return mNeedsFile; }
    bool needsRank() const { return mNeedsRank; }
    void setNeedsFile() { mNeedsFile = true; }
    void setNeedsRank() { mNeedsRank = true; }
    bool matches(Move& move) const;

private:
    void calculateFlags();
    void parse();

    SmartPointer<Move> _move;
    std::string mText;
    Game* mGame;
    bool mNeedsFile = false;
    bool mNeedsRank = false;
    bool mPromotion = false;
    char mPromotionLetter = 0;
    bool mCastling = false;
    bool mLongCastling = false;
    bool mValid = false;
    bool mFlagsDone = false;
    bool mCheck = false;
    bool mMate = false;
    std::string mPrefix;
};

}  // namespace Orvex

#endif
