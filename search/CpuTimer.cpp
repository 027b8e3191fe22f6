#include "search/CpuTimer.h"

namespace Orvex {

CpuTimer::CpuTimer() : mStart(std::clock()) {}

// Clock ticks are microseconds on the POSIX systems the engine runs on.
double CpuTimer::elapsed() { return static_cast<double>(std::clock() - mStart) * 1e-6; }

}  // namespace Orvex
