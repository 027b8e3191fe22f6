#ifndef ORVEX_TRANSPOSITIONTABLE_H
#define ORVEX_TRANSPOSITIONTABLE_H

#include <vector>

#include "game/HashTable.h"
#include "search/TableEntry.h"

namespace Orvex {

// The hashed search's memory of results: a hash table that follows the searched game, with
// a bucket of two entries per primary code. The first entry is kept by priority (depth,
// plus 20 for a mate score); the second takes what the first refuses.
class TranspositionTable : public HashTable {
public:
    using Score = Evaluation::Score;

    struct Bucket {
        TableEntry first;
        TableEntry second;
    };

    explicit TranspositionTable(int bits);
    ~TranspositionTable() override;

    // Empties the table, then follows the game; the codes go on from the current top.
    void attach(Game& game) override;
    // Only the bottom code left: the move was made before the table followed the game.
    void basicTakeBack(Move& move) override;

    bool isAttached() const { return observedGame != nullptr; }
    // The code stack back to the start code, for a table whose game has gone.
    void restartCodes();

    void clear();
    // An entry with a move for the current position; found() names it.
    bool isValid() const;
    TableEntry* found() const { return mFound; }
    Score score() const;
    SmartPointer<Move> bestMove() const;
    bool cutoff(int depth, Score& out, Score alpha, Score beta) const;

    void storeExact(int depth, SmartPointer<Move> move, Score score);
    void storeLowerBound(int depth, SmartPointer<Move> move, Score score);
    void storeUpperBound(int depth, SmartPointer<Move> move, Score score);

    TableEntry& firstEntry() { return currentBucket().first; }
    TableEntry& secondEntry() { return currentBucket().second; }
    void printCurrentCode() const;

private:
    Bucket& currentBucket() const { return const_cast<Bucket&>(entries[currentCode().primary()]); }
    void store(int kind, int depth, SmartPointer<Move>& move, Score score);

    std::vector<Bucket> entries;
    mutable TableEntry* mFound;
};

}  // namespace Orvex

#endif
