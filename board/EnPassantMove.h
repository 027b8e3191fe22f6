#ifndef ORVEX_ENPASSANTMOVE_H
#define ORVEX_ENPASSANTMOVE_H

#include "board/CapturingMove.h"

namespace Orvex {

// A pawn capturing the pawn that has just passed its destination by a double step. Has
// its own pool and counts into the capture pool's counters.
class EnPassantMove : public CapturingMove {
public:
    EnPassantMove(const Square& from, const Square& to, const Square& captured)
        : CapturingMove(from, to), mCaptureSquare(captured) {}

    const Square& captureSquare() const { return mCaptureSquare; }

    void makeOn(Board& board) override;
    void takeBackOn(Board& board) override;
    void makeOn(GameObserver& observer) override;
    void takeBackOn(GameObserver& observer) override;
    void print(std::ostream& out) const override;
    bool isLegal(Game& game) override;

    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

    static MovePool sFreeList;

private:
    Square mCaptureSquare;
};

}  // namespace Orvex

#endif
