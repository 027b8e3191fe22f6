#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <sstream>
#include <string>
#include <unistd.h>

#include "search/CpuTimer.h"
#include "search/RealTimer.h"
#include "search/Timer.h"

namespace Orvex::Testing {
namespace {

std::string duration(double seconds) {
    std::ostringstream out;
    writeDuration(out, seconds);
    return out.str();
}

TEST(Timer, RealTimerCountsWallClockTime) {
    RealTimer timer;
    const double first = timer.elapsed();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 1);
    usleep(20000);
    const double second = timer.elapsed();
    EXPECT_GE(second, 0.02);
    EXPECT_LT(second, 5);
}

TEST(Timer, CpuTimerIgnoresWaiting) {
    CpuTimer timer;
    usleep(100000);
    EXPECT_GE(timer.elapsed(), 0);
    EXPECT_LT(timer.elapsed(), 0.09) << "sleeping takes no processor time";
    // Busy work does advance it.
    volatile double sink = 0;
    RealTimer wall;
    while (wall.elapsed() < 0.05) sink = sink + 1;
    EXPECT_GT(timer.elapsed(), 0);
}

// A 32-bit clock_t wraps after 35.8 minutes of processor time, and an engine lives longer.
TEST(Timer, CpuTimeAcrossAWrapOfTheClock) {
    using Limits = std::numeric_limits<std::clock_t>;
    struct Case {
        std::clock_t start;
        std::clock_t now;
        double seconds;
    };
    const Case cases[] = {
        {0, 1000000, 1},
        {Limits::max() - 9, Limits::min() + 10, 20e-6},
        // More than half the clock's range: 71.6 minutes where it is 32 bits wide.
        {Limits::min(), Limits::max(), (2 * static_cast<double>(Limits::max()) + 1) * 1e-6},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CpuTimer::secondsBetween(c.start, c.now), c.seconds) << c.start << " to " << c.now;
}

TEST(Timer, TimersAreReadThroughTheBase) {
    RealTimer real;
    CpuTimer cpu;
    for (Timer* timer : {static_cast<Timer*>(&real), static_cast<Timer*>(&cpu)}) {
        EXPECT_GE(timer->elapsed(), 0);
        EXPECT_LT(timer->elapsed(), 1);
    }
}

TEST(Timer, DurationsAsHoursMinutesSecondsAndHundredths) {
    EXPECT_EQ(duration(3725.456), "1:02:05.46");
    EXPECT_EQ(duration(0), "0:00:00.00");
    EXPECT_EQ(duration(59.994), "0:00:59.99");
    EXPECT_EQ(duration(600.5), "0:10:00.50");
    EXPECT_EQ(duration(36000), "10:00:00.00");
    // Hundredths that round up to a whole second carry into the seconds.
    EXPECT_EQ(duration(1.999), "0:00:02.00");
    EXPECT_EQ(duration(3599.996), "1:00:00.00");
}

}  // namespace
}  // namespace Orvex::Testing
