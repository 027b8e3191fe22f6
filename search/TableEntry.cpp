/*
 * One slot of the transposition table. probe turns the stored bounds into a cut-off. store weighs
 * an offered result by lock, priority and depth, and either takes over the slot or tightens one
 * bound of it. reset frees the slot but keeps its lock. A new or reset entry has depth -1, so it
 * gives no cut-off to any search of depth zero or more.
 */
#include "search/TableEntry.h"

#include <ostream>

#include "board/Move.h"

namespace Orvex {

TableEntry::TableEntry() : mLock(0), mPriority(0), mDepth(-1), mLower(0), mUpper(0) {}

// Both tests need the entry to have been searched at least as deep. A score strictly inside the
// window gives no cut-off. Example: bounds [30,30] at depth 4, probed at depth 3 with window
// (40,50): 30 <= 40, so out is 30.
bool TableEntry::probe(int depth, Score& out, Score alpha, Score beta) const {
    if (mDepth < depth) return false;
    if (mUpper <= alpha) {
        out = mUpper;
        return true;
    }
    if (mLower >= beta) {
        out = mLower;
        return true;
    }
    return false;
}

void TableEntry::replace(int priority, int depth, SmartPointer<Move>& move, std::uint64_t lock, Score lower,
                         Score upper) {
    mLock = lock;
    mPriority = priority;
    mDepth = depth;
    mBestMove = move;
    mLower = lower;
    mUpper = upper;
}

// Another position takes the entry at equal or higher priority, or at greater depth; the
// same position keeps both bounds apart and only tightens a bound at equal depth.
bool TableEntry::store(int kind, int priority, int depth, SmartPointer<Move> move, std::uint64_t lock,
                       Score score) {
    const bool samePosition = lock == mLock;
    switch (kind) {
    case Exact:
        // An exact result takes over the entry of another position whenever it was searched at
        // least as deep, whatever the priority.
        if ((priority >= mPriority && !samePosition) || depth >= mDepth)
            replace(priority, depth, move, lock, score, score);
        break;
    case LowerBound:
        if ((priority >= mPriority && !samePosition) || depth > mDepth) {
            replace(priority, depth, move, lock, score, NoUpperBound);
        } else if (samePosition && depth == mDepth && score >= mLower) {
            mPriority = priority;
            mLower = score;
            mBestMove = move;
        }
        break;
    case UpperBound:
        if (!samePosition && (priority >= mPriority || depth > mDepth)) {
            replace(priority, depth, move, lock, -Evaluation::infinity, score);
        } else if (samePosition && depth > mDepth) {
            mPriority = priority;
            mDepth = depth;
            mUpper = score;
            mLower = -Evaluation::infinity;
        } else if (samePosition && depth == mDepth && score <= mUpper) {
            mPriority = priority;
            mUpper = score;
            mBestMove = move;
        }
        break;
    default:
        break;
    }
    // False tells the caller that the entry still belongs to another position.
    return mLock == lock;
}

void TableEntry::reset() {
    mPriority = 0;
    mDepth = -1;
    if (mBestMove.get()) mBestMove = SmartPointer<Move>();
}

void TableEntry::print(std::ostream& out) const { out << "[" << mLower << "," << mUpper << "], " << mDepth << ";"; }

}  // namespace Orvex
