#include "xboard/TimeControl.h"

#include <algorithm>
#include <sstream>

namespace Orvex::XBoard {

namespace {

template <typename Number>
Number withinTimeLimits(Number seconds) {
    return std::clamp(seconds, Number(0), Number(TimeControl::maxSeconds));
}

}  // namespace

void TimeControl::setLevel(int baseMinutes, double increment) {
    setIncrement(increment);
    mMode = 0;
    // Widened so that an absurd number from the interface cannot overflow.
    mBaseTime = static_cast<int>(withinTimeLimits(60LL * baseMinutes));
}

void TimeControl::setBaseTime(int seconds) {
    mBaseTime = withinTimeLimits(seconds);
}

int TimeControl::baseTime() const {
    return mBaseTime;
}

void TimeControl::setIncrement(double seconds) {
    mIncrement = withinTimeLimits(seconds);
}

double TimeControl::increment() const {
    return mIncrement;
}

int TimeControl::movesIntoPeriod(int movesPlayed) const {
    const int played = std::max(movesPlayed, 0);
    return mMovesPerSession > 0 ? played % mMovesPerSession : played;
}

double TimeControl::timeForMove(int movesPlayed) const {
    // A clock that has run out gives no time, not less than none.
    const double clock = std::max(mTime, 0);
    if (mIncrement == 0 && mMovesPerSession != 0) {
        // A third of an even share of the clock over the moves left (plus three spare),
        // centiseconds to seconds by the double nearest 1/300. At least four moves are left.
        long long movesLeft = static_cast<long long>(mMovesPerSession) - movesIntoPeriod(movesPlayed) + 3;
        return clock / double(movesLeft) * 0.0033333333333333335;
    }
    // A sixtieth of the clock, in seconds: the double nearest 1/6000.
    return clock * 0.0001666666666666667;
}

std::string TimeControl::pgnTag() const {
    std::ostringstream tag;
    tag << mBaseTime;
    if (mIncrement != 0)
        tag << '+' << mIncrement;
    return tag.str();
}

}  // namespace Orvex::XBoard
