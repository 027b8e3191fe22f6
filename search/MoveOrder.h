#ifndef ORVEX_MOVEORDER_H
#define ORVEX_MOVEORDER_H

#include <cstdint>
#include <vector>

#include "board/MoveList.h"

namespace Orvex {

// The order in which a node takes the moves of its list, worked out one move at a time: the
// next move is the one with the lowest key among those not yet taken, so a node that cuts
// off early never puts the rest in order. The keys of one list must all differ; the order
// is then that of sorting the keys. Without keys the moves go in list order.
class MoveOrder {
public:
    MoveOrder() { mKeys.reserve(256); }

    void clear() { mKeys.clear(); }
    // The key of the next move of the list: rank first, then tieBreak.
    void add(std::uint64_t rank, std::uint32_t tieBreak) {
        mKeys.push_back(Key{rank, tieBreak, static_cast<int>(mKeys.size())});
    }
    // The list index of the i-th move to take; asked for i = 0, 1, 2, ... in turn.
    int pick(int i);
    // Moves every move of the list to the end of ordered, in this order.
    void appendInOrder(MoveList& list, MoveList& ordered);

private:
    struct Key {
        std::uint64_t rank;
        std::uint32_t tieBreak;
        int index;

        bool operator<(const Key& other) const {
            if (rank != other.rank) return rank < other.rank;
            return tieBreak < other.tieBreak;
        }
    };

    std::vector<Key> mKeys;
};

}  // namespace Orvex

#endif
