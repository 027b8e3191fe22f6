#ifndef ORVEX_PROMOTINGCAPTURE_H
#define ORVEX_PROMOTINGCAPTURE_H

#include <cstddef>

#include "board/Move.h"
#include "board/MovePool.h"

namespace Orvex {

// A pawn capture onto the last rank. Owns its promotion piece like a promotion and, while
// made, holds the captured piece like a capture.
class PromotingCapture : public Move {
public:
    PromotingCapture(const Square& from, const Square& to, Piece* promotion)
        : Move(from, to), mPromotion(promotion), mCapture(nullptr) {}
    ~PromotingCapture() override;

    const Piece* capture() const { return mCapture; }

    void makeOn(Board& board) override;
    void takeBackOn(Board& board) override;
    void makeOn(GameObserver& observer) override;
    void takeBackOn(GameObserver& observer) override;
    void print(std::ostream& out) const override;
    bool isCapture() const override { return true; }
    bool isLegal(Game& game) override;
    void annotate(SanNotation& notation) const override;
    const Piece* promotionPiece() const override { return mPromotion; }

    // From a free list of the class, as the frequent kinds: the search makes them at
    // every node where they are possible.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    static MovePool sFreeList;

private:
    Piece* mPromotion;
    const Piece* mCapture;
};

}  // namespace Orvex

#endif
