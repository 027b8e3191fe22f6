#ifndef ORVEX_REPETITIONSENTRY_H
#define ORVEX_REPETITIONSENTRY_H

#include <cstdint>
#include <vector>

#include "game/HashTable.h"

namespace Orvex {

// Counts how often each position code occurs on the current line of play. A collision
// on the primary part leaves the later position uncounted.
class RepetitionSentry : public HashTable {
public:
    struct Entry {
        std::uint64_t secondary = 0;
        int count = 0;
    };

    RepetitionSentry();

    // Starts afresh on a set-up position, as in a new game: the start code, counted once,
    // and no position of the line before.
    void startAfresh();

    void update() override;
    void downdate() override;
    // The current position has been counted more than once.
    bool isRepeatedPosition() const;

private:
    std::vector<Entry> entries;
};

}  // namespace Orvex

#endif
