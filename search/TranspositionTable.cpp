/*
 * Transposition table over the hash codes of the followed game. The primary code picks a bucket of
 * two entries, and the secondary code is the lock that tells which position an entry holds.
 * Lookups go through isValid, which remembers the matching entry in mFound for score, bestMove and
 * cutoff. A store offers the result to the first entry at a priority and passes any refusal on to
 * the second.
 */
#include "search/TranspositionTable.h"

#include <iostream>

#include "board/Move.h"
#include "include/Assert.h"

namespace Orvex {

TranspositionTable::TranspositionTable(int bits) : HashTable(bits), entries(std::size_t(1) << bits) {
    // Primary parts are never negative, so the unsigned comparison is the right one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
    ORVEX_ASSERT(mCurrentCode.primary() < entries.size());
#pragma GCC diagnostic pop
    // mFound points into the table from the start, before any lookup has matched, so found() never
    // returns null.
    mFound = &currentBucket().first;
}

TranspositionTable::~TranspositionTable() = default;

void TranspositionTable::attach(Game& game) {
    // Clearing first keeps the results of a game followed earlier from being read as this game's.
    clear();
    GameObserver::attach(game);
}

void TranspositionTable::basicTakeBack(Move& move) {
    if (codeStack.size() > 1) HashTable::basicTakeBack(move);
}

void TranspositionTable::restartCodes() {
    codeStack.clear();
    codeStack.push_back(mCurrentCode);
}

void TranspositionTable::clear() {
    for (Bucket& bucket : entries) {
        bucket.first.reset();
        bucket.second.reset();
    }
}

// The second entry is consulted only when the first holds another position.
bool TranspositionTable::isValid() const {
    Bucket& bucket = currentBucket();
    const std::uint64_t lock = currentCode().secondary();
    TableEntry* candidate;
    if (bucket.first.lock() == lock)
        candidate = &bucket.first;
    else if (bucket.second.lock() == lock)
        candidate = &bucket.second;
    else
        return false;
    // An entry with the right lock but no move, such as one that was only reset, counts as absent,
    // and mFound keeps its old value then.
    if (!candidate->holdsMove()) return false;
    mFound = candidate;
    return true;
}

Evaluation::Score TranspositionTable::score() const {
    ORVEX_ASSERT(isValid());
    // For an exact entry the lower bound is the score itself.
    return mFound->lowerBound();
}

SmartPointer<Move> TranspositionTable::bestMove() const {
    ORVEX_ASSERT(isValid());
    return mFound->bestMove();
}

bool TranspositionTable::cutoff(int depth, Score& out, Score alpha, Score beta) const {
    return isValid() && mFound->probe(depth, out, alpha, beta);
}

// Offered to the first entry by priority; whatever it refuses goes to the second.
void TranspositionTable::store(int kind, int depth, SmartPointer<Move>& move, Score score) {
    // Example: a mate score stored at depth 5 gets priority 25, while any other score at depth 5
    // gets priority 5.
    const int priority = Evaluation::isMateScore(score) ? depth + 20 : depth;
    Bucket& bucket = currentBucket();
    const std::uint64_t lock = currentCode().secondary();
    // The second entry is always offered priority 0, and that is the only priority it ever holds,
    // so a result of another position always takes it over.
    if (!bucket.first.store(kind, priority, depth, move, lock, score)) bucket.second.store(kind, 0, depth, move, lock, score);
}

void TranspositionTable::storeExact(int depth, SmartPointer<Move> move, Score score) {
    store(TableEntry::Exact, depth, move, score);
}

void TranspositionTable::storeLowerBound(int depth, SmartPointer<Move> move, Score score) {
    store(TableEntry::LowerBound, depth, move, score);
}

void TranspositionTable::storeUpperBound(int depth, SmartPointer<Move> move, Score score) {
    store(TableEntry::UpperBound, depth, move, score);
}

void TranspositionTable::printCurrentCode() const {
    std::cout << "current code: " << currentCode().primary() << ", " << currentCode().secondary() << std::endl;
}

}  // namespace Orvex
