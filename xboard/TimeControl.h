#ifndef ORVEX_XBOARD_TIMECONTROL_H
#define ORVEX_XBOARD_TIMECONTROL_H

#include <string>

namespace Orvex::XBoard {

// The game's time control and the engine's clocks, as the interface reports them.
// A plain record without constructor: its owner zeroes it.
class TimeControl {
public:
    int mTime;             // engine's clock, centiseconds
    int mOpponentTime;     // opponent's clock, centiseconds
    int mMode;             // 0 level, 1 fixed depth, 2 fixed seconds per move
    int mMovesPerSession;  // 0: the whole game is one period
    int mIncrement;        // seconds added per move
    int mBaseTime;         // seconds per period

    void setLevel(int baseMinutes, int increment);
    void setBaseTime(int seconds);
    int baseTime() const;
    void setIncrement(int seconds);
    int increment() const;

    // Seconds the engine may spend on its next move, movesPlayed moves into the period.
    double timeForMove(int movesPlayed) const;

    // The PGN TimeControl tag: base seconds, then "+increment" when there is one.
    std::string pgnTag() const;
};

}  // namespace Orvex::XBoard

#endif
