#ifndef ORVEX_CASTLINGSENTRY_H
#define ORVEX_CASTLINGSENTRY_H

#include <deque>
#include <initializer_list>
#include <string>

#include "board/Color.h"
#include "board/MoveList.h"
#include "game/GameObserver.h"

namespace Orvex {

// Keeps the castling rights per ply and whether each side has castled, and makes the
// castling moves that are allowed now.
class CastlingSentry : public GameObserver {
public:
    // Rights as bits, as in FEN: K, Q, k, q.
    static constexpr int WhiteShort = 1, WhiteLong = 2, BlackShort = 4, BlackLong = 8;

    CastlingSentry();

    void basicDoMove(Move& move) override;
    void doCastlingMove(CastlingMove& move) override;
    void doNullMove() override {}
    void basicTakeBack(Move& move) override;
    void takeBackCastlingMove(CastlingMove& move) override;
    void takeBackNullMove() override {}

    bool canCastleKingside() const;
    bool canCastleQueenside() const;
    void addCastlingMoves(MoveList& moves) const;
    // The move is one that addCastlingMoves would make now.
    bool allows(const CastlingMove& move) const;
    std::string castlingRightsText() const;
    bool hasCastled(const Representation::Color* color) const;
    bool mayCastle(const Representation::Color* color) const;
    int castlingRights() const { return mCastlingRights.back(); }
    // The rights of a FEN castling field; letters other than K, Q, k and q are ignored.
    static int rightsFromField(const std::string& field);
    // Starts afresh on a set-up position, as in a new game: no side has castled, and of
    // the given rights only those whose king and rook stand on their home squares remain.
    void startAfresh(int rights);

private:
    bool mayCastleNow(int right, int rookFile, std::initializer_list<int> emptyFiles, int passedFile) const;

    std::deque<int> mCastlingRights;
    bool mWhiteCastled;
    bool mBlackCastled;
};

}  // namespace Orvex

#endif
