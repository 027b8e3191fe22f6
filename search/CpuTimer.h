#ifndef ORVEX_CPUTIMER_H
#define ORVEX_CPUTIMER_H

#include <ctime>

#include "search/Timer.h"

namespace Orvex {

// Processor time of the process.
class CpuTimer : public Timer {
public:
    CpuTimer();
    double elapsed() override;
    // Seconds between two readings of clock(), also across a wrap of the clock.
    static double secondsBetween(std::clock_t start, std::clock_t now);

private:
    std::clock_t mStart;
};

}  // namespace Orvex

#endif
