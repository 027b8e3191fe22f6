#ifndef ORVEX_CHECKSENTRY_H
#define ORVEX_CHECKSENTRY_H

#include <deque>

#include "board/Color.h"
#include "board/Square.h"
#include "game/GameObserver.h"

namespace Orvex {

// Follows both kings and keeps per ply whether each is attacked. Told of a move after the
// board has changed, it only looks along the lines through the squares the move touched,
// unless the king moved or stood in check.
class CheckSentry : public GameObserver {
public:
    CheckSentry() = default;
    ~CheckSentry() override;

    void attach(Game& game) override;
    void detach() override;
    void basicDoMove(Move& move) override;
    void doCastlingMove(CastlingMove& move) override;
    void doEnPassantMove(EnPassantMove& move) override;
    void doNullMove() override {}
    void basicTakeBack(Move& move) override;
    void takeBackNullMove() override {}
    bool isLateObserver() const override { return true; }

    bool isInCheck(const Representation::Color* color) const {
        return color == Representation::white ? mWhiteInCheck.back() : mBlackInCheck.back();
    }
    Square findKing(const Representation::Color* color) const;
    bool verifyKings() const;

private:
    // The new flag of one king after a move from origin to destination.
    bool kingAttackedAfter(const Square& king, bool wasInCheck, const Representation::Color* attacker,
                           const Move& move) const;
    // Adds the line from each king through the square to the flags just pushed.
    void addLineThrough(const Square& square);
    void reportCapturedKing(const char* text, Move& move, Square& capturedKing);

    Square whiteKing = Square(0, 0);
    Square blackKing = Square(0, 0);
    std::deque<char> mWhiteInCheck;
    std::deque<char> mBlackInCheck;
};

}  // namespace Orvex

#endif
