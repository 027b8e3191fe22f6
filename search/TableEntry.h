#ifndef ORVEX_TABLEENTRY_H
#define ORVEX_TABLEENTRY_H

#include <cstdint>
#include <iosfwd>

#include "board/MoveList.h"
#include "evaluation/Evaluation.h"

namespace Orvex {

class Move;

// One search result of the transposition table: the position's lock, the depth searched,
// a lower and an upper bound on its score, its best move and a replacement priority.
class TableEntry {
public:
    using Score = Evaluation::Score;
    // Kinds of store.
    static constexpr int Exact = 0;
    static constexpr int LowerBound = 1;
    static constexpr int UpperBound = 2;
    // The upper bound of an entry that holds only a lower bound: one above infinity.
    static constexpr Score NoUpperBound = Evaluation::infinity + 1;

    TableEntry();

    std::uint64_t lock() const { return mLock; }
    int priority() const { return mPriority; }
    int depth() const { return mDepth; }
    Score lowerBound() const { return mLower; }
    Score upperBound() const { return mUpper; }
    SmartPointer<Move> bestMove() const { return mBestMove; }
    bool holdsMove() const { return mBestMove.get() != nullptr; }

    // A cut-off for a search to that depth with that window: out is the bound outside it.
    bool probe(int depth, Score& out, Score alpha, Score beta) const;
    // Offers a result; answers whether the entry holds the offered lock afterwards.
    bool store(int kind, int priority, int depth, SmartPointer<Move> move, std::uint64_t lock, Score score);
    // Empties the entry for any later store; lock and bounds stay.
    void reset();
    void print(std::ostream& out) const;

private:
    void replace(int priority, int depth, SmartPointer<Move>& move, std::uint64_t lock, Score lower, Score upper);

    std::uint64_t mLock;
    int mPriority;
    int mDepth;
    Score mLower;
    Score mUpper;
    SmartPointer<Move> mBestMove;
};

}  // namespace Orvex

#endif
