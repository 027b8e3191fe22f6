/*
 * Counts each position in a slot chosen by the primary part of the current code, keeping the
 * secondary part there to tell positions apart; update, downdate and isRepeatedPosition all read
 * currentCode.
 */
#include "game/RepetitionSentry.h"

#include "../include/Assert.h"

namespace Orvex {

// The table has 1 << 14 = 16384 slots; the asserts require every primary index below that.
RepetitionSentry::RepetitionSentry() : HashTable(14), entries(1 << 14) { startAfresh(); }

void RepetitionSentry::startAfresh() {
    codeStack.assign(1, mCurrentCode);
    entries.assign(entries.size(), Entry());
    // The starting position has occurred once.
    Entry& start = entries[currentCode().primary()];
    start.secondary = currentCode().secondary();
    start.count = 1;
}

void RepetitionSentry::update() {
    ORVEX_ASSERT(currentCode().primary() < static_cast<long>(entries.size()));
    const HashCode& code = currentCode();
    Entry& entry = entries[code.primary()];
    if (entry.count == 0) entry.secondary = code.secondary();
    if (entry.secondary == code.secondary()) ++entry.count;
}

void RepetitionSentry::downdate() {
    ORVEX_ASSERT(currentCode().primary() < static_cast<long>(entries.size()));
    const HashCode& code = currentCode();
    Entry& entry = entries[code.primary()];
    // Mirrors update; a slot back at zero is claimed by the next secondary that update sees.
    if (entry.secondary == code.secondary()) --entry.count;
}

bool RepetitionSentry::isRepeatedPosition() const {
    ORVEX_ASSERT(currentCode().primary() < static_cast<long>(entries.size()));
    const HashCode& code = currentCode();
    const Entry& entry = entries[code.primary()];
    return entry.secondary == code.secondary() && entry.count > 1;
}

}  // namespace Orvex
