#ifndef ORVEX_TESTS_GAMECHECKS_H
#define ORVEX_TESTS_GAMECHECKS_H

#include <cstdint>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "board/Color.h"
#include "board/Square.h"
#include "game/Game.h"
#include "game/HashTable.h"

namespace Orvex::Testing {

// The square of a name such as "e4".
inline Square square(const char* name) {
    return Square(static_cast<std::uint8_t>(name[0] - 'a'), static_cast<std::uint8_t>(name[1] - '1'));
}

// What a game answers about its current position, plus the code of a hash table that
// follows it: equal snapshots before a move and after its take-back mean nothing leaked.
struct GameSnapshot {
    std::string epd;
    bool whiteToMove;
    bool whiteInCheck;
    bool blackInCheck;
    bool whiteCastled;
    bool blackCastled;
    bool whiteMayCastle;
    bool blackMayCastle;
    bool repeated;
    bool recapture;
    long primary;
    std::uint64_t secondary;

    bool operator==(const GameSnapshot& o) const {
        return epd == o.epd && whiteToMove == o.whiteToMove && whiteInCheck == o.whiteInCheck &&
               blackInCheck == o.blackInCheck && whiteCastled == o.whiteCastled && blackCastled == o.blackCastled &&
               whiteMayCastle == o.whiteMayCastle && blackMayCastle == o.blackMayCastle && repeated == o.repeated &&
               recapture == o.recapture && primary == o.primary && secondary == o.secondary;
    }
    bool operator!=(const GameSnapshot& o) const { return !(*this == o); }
};

inline std::ostream& operator<<(std::ostream& out, const GameSnapshot& s) {
    return out << '{' << s.epd << (s.whiteToMove ? " white" : " black") << " to move, check " << s.whiteInCheck
               << s.blackInCheck << ", castled " << s.whiteCastled << s.blackCastled << ", may castle "
               << s.whiteMayCastle << s.blackMayCastle << ", repeated " << s.repeated << ", recapture "
               << s.recapture << ", code " << s.primary << '/' << s.secondary << '}';
}

inline GameSnapshot snapshot(const Game& game, const HashTable& table) {
    using Representation::black;
    using Representation::white;
    return GameSnapshot{game.getEpdString(),   game.sideToMove() == white, game.isInCheck(white),
                        game.isInCheck(black), game.hasCastled(white),     game.hasCastled(black),
                        game.mayCastle(white), game.mayCastle(black),      game.isRepeatedPosition(),
                        game.lastMoveWasRecapture(), table.currentCode().primary(), table.currentCode().secondary()};
}

// Whether the king of that colour is attacked, worked out from the board alone.
inline bool attackedFromScratch(const Game& game, const Representation::Color* color) {
    return game.isAttacked(game.findKing(color), color->opponent());
}

// The incremental check flags of both kings agree with the board.
inline ::testing::AssertionResult checkFlagsMatchBoard(const Game& game) {
    using Representation::black;
    using Representation::white;
    const bool whiteAttacked = attackedFromScratch(game, white);
    const bool blackAttacked = attackedFromScratch(game, black);
    if (game.isInCheck(white) == whiteAttacked && game.isInCheck(black) == blackAttacked)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << game.getEpdString() << ": flags " << game.isInCheck(white)
                                         << game.isInCheck(black) << ", board says " << whiteAttacked
                                         << blackAttacked;
}

}  // namespace Orvex::Testing

#endif
