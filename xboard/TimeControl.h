#ifndef ORVEX_XBOARD_TIMECONTROL_H
#define ORVEX_XBOARD_TIMECONTROL_H

#include <string>

namespace Orvex::XBoard {

// The game's time control and the engine's clocks, as the interface reports them.
// A plain record without constructor: its owner zeroes it.
class TimeControl {
public:
    // The longest time kept, in seconds: its centiseconds still fit an int.
    static constexpr int maxSeconds = 21474836;

    int mTime;             // engine's clock, centiseconds
    int mOpponentTime;     // opponent's clock, centiseconds
    int mMode;             // 0 level, 1 fixed depth, 2 fixed seconds per move
    int mMovesPerSession;  // 0: the whole game is one period
    double mIncrement;     // seconds added per move; interfaces send fractions ("0.3")
    int mBaseTime;         // seconds per period

    // Times are kept between 0 and maxSeconds.
    void setLevel(int baseMinutes, double increment);
    void setBaseTime(int seconds);
    int baseTime() const;
    void setIncrement(double seconds);
    double increment() const;

    // The count of moves played taken within the current period, which a "level" may have
    // shortened since they were counted; without a number of moves it stays as it is.
    int movesIntoPeriod(int movesPlayed) const;
    // Seconds the engine may spend on its next move, movesPlayed moves into the period:
    // never negative, never infinite.
    double timeForMove(int movesPlayed) const;

    // The PGN TimeControl tag: base seconds, then "+increment" when there is one.
    std::string pgnTag() const;
};

}  // namespace Orvex::XBoard

#endif
