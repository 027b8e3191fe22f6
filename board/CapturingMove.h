#ifndef ORVEX_CAPTURINGMOVE_H
#define ORVEX_CAPTURINGMOVE_H

#include <cstddef>

#include "board/Move.h"
#include "board/MovePool.h"

namespace Orvex {

// A capture on the destination; while made it holds the captured piece. Pooled.
class CapturingMove : public Move {
public:
    CapturingMove(const Square& from, const Square& to) : Move(from, to), mCapture(nullptr) {}
    // A capture released while made still owns its victim.
    ~CapturingMove() override;

    const Piece* capture() const { return mCapture; }

    void makeOn(Board& board) override;
    void takeBackOn(Board& board) override;
    void makeOn(GameObserver& observer) override;
    void takeBackOn(GameObserver& observer) override;
    void print(std::ostream& out) const override;
    bool isCapture() const override { return true; }
    bool isLegal(Game& game) override;

    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    static void printStatistics();

    static MovePool sFreeList;
    static int sCreated;
    static int sReused;
    static int sDeleted;

protected:
    const Piece* mCapture;
};

}  // namespace Orvex

#endif
