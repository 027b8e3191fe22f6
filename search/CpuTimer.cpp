#include "search/CpuTimer.h"

#include <type_traits>

namespace Orvex {

CpuTimer::CpuTimer() : mStart(std::clock()) {}

double CpuTimer::elapsed() { return secondsBetween(mStart, std::clock()); }

// Clock ticks are microseconds on the POSIX systems the engine runs on. The difference is
// taken unsigned: it cannot overflow, and it stays right when the clock has wrapped since
// the start.
double CpuTimer::secondsBetween(std::clock_t start, std::clock_t now) {
    using Ticks = std::make_unsigned_t<std::clock_t>;
    const Ticks ticks = static_cast<Ticks>(now) - static_cast<Ticks>(start);
    return static_cast<double>(ticks) * 1e-6;
}

}  // namespace Orvex
