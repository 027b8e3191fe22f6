#include "search/RealTimer.h"

namespace Orvex {

RealTimer::RealTimer() { gettimeofday(&mStart, nullptr); }

// The microsecond difference may be negative; the sum is still right.
double RealTimer::elapsed() {
    timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<double>(now.tv_sec - mStart.tv_sec) + static_cast<double>(now.tv_usec - mStart.tv_usec) * 1e-6;
}

}  // namespace Orvex
