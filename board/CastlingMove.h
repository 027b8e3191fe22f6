#ifndef ORVEX_CASTLINGMOVE_H
#define ORVEX_CASTLINGMOVE_H

#include <cstddef>

#include "board/Move.h"
#include "board/MovePool.h"

namespace Orvex {

// Castling: origin and destination are the king's squares.
class CastlingMove : public Move {
public:
    CastlingMove(const Square& kingFrom, const Square& kingTo, const Square& rookFrom, const Square& rookTo)
        : Move(kingFrom, kingTo), mRookFrom(rookFrom), mRookTo(rookTo) {}

    const Square& rookFrom() const { return mRookFrom; }
    const Square& rookTo() const { return mRookTo; }

    void makeOn(Board& board) override;
    void takeBackOn(Board& board) override;
    void makeOn(GameObserver& observer) override;
    void takeBackOn(GameObserver& observer) override;
    void print(std::ostream& out) const override;
    bool isLegal(Game& game) override;
    void annotate(SanNotation& notation) const override;

    // From a free list of the class, as the frequent kinds: the search makes them at
    // every node where they are possible.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    static MovePool sFreeList;

private:
    Square mRookFrom;
    Square mRookTo;
};

}  // namespace Orvex

#endif
