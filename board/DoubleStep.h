#ifndef ORVEX_DOUBLESTEP_H
#define ORVEX_DOUBLESTEP_H

#include "board/SimpleMove.h"

namespace Orvex {

// A pawn's first move by two squares; it leaves an en passant square behind. Pooled.
class DoubleStep : public SimpleMove {
public:
    DoubleStep(const Square& from, const Square& to, const Square& passed)
        : SimpleMove(from, to), mEnPassantSquare(passed) {}
    static DoubleStep* create(const Square& from, const Square& to, const Square& passed) {
        return new DoubleStep(from, to, passed);
    }

    const Square& enPassantSquare() const { return mEnPassantSquare; }
    using SimpleMove::makeOn;
    // Made through doDoubleStep, taken back through takeBackSimpleMove.
    void makeOn(GameObserver& observer) override;

    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    static void printStatistics();

    static MovePool sFreeList;
    static int sCreated;
    static int sReused;

private:
    Square mEnPassantSquare;
};

}  // namespace Orvex

#endif
