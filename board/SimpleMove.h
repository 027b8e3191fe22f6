/*
 * Declares the pooled move to an empty square, made through create as a SmartPointer, with
 * class-wide counters of pool use.
 */
#ifndef ORVEX_SIMPLEMOVE_H
#define ORVEX_SIMPLEMOVE_H

#include <cstddef>

#include "board/Move.h"
#include "board/MovePool.h"

namespace Orvex {

// A move to an empty square; pooled.
class SimpleMove : public Move {
public:
    SimpleMove(const Square& from, const Square& to) : Move(from, to) {}
    static SmartPointer<Move> create(const Square& from, const Square& to) {
        return SmartPointer<Move>(new SimpleMove(from, to));
    }

    void makeOn(Board& board) override;
    void takeBackOn(Board& board) override;
    void makeOn(GameObserver& observer) override;
    void takeBackOn(GameObserver& observer) override;
    bool isLegal(Game& game) override;

    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    static void printStatistics();

    static MovePool sFreeList;
    // Counters that take advances and printStatistics reports as blocks created anew and blocks
    // reused.
    static int sCreated;
    static int sReused;
};

}  // namespace Orvex

#endif
