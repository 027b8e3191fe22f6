#ifndef ORVEX_PROMOTINGMOVE_H
#define ORVEX_PROMOTINGMOVE_H

#include <cstddef>

#include "board/Move.h"
#include "board/MovePool.h"

namespace Orvex {

// A pawn push onto the last rank. The move owns a piece of the promotion kind; the board
// only ever receives clones of it.
class PromotingMove : public Move {
public:
    PromotingMove(const Square& from, const Square& to, Piece* promotion) : Move(from, to), mPromotion(promotion) {}
    ~PromotingMove() override;

    void makeOn(Board& board) override;
    void takeBackOn(Board& board) override;
    void makeOn(GameObserver& observer) override;
    void takeBackOn(GameObserver& observer) override;
    void print(std::ostream& out) const override;
    bool matches(const SanNotation& notation) const override;
    void annotate(SanNotation& notation) const override;
    bool equals(const Move& other) const override;
    bool equalsPromotion(const PromotingMove& other) const override;
    bool promotesLike(const PromotingMove& other) const override;
    const Piece* promotionPiece() const override { return mPromotion; }

    // From a free list of the class, as the frequent kinds: the search makes them at
    // every node where they are possible.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    static MovePool sFreeList;

private:
    Piece* mPromotion;
};

}  // namespace Orvex

#endif
