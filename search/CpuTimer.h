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

private:
    std::clock_t mStart;
};

}  // namespace Orvex

#endif
