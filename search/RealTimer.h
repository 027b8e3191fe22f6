/*
 * Construction records the time of day; elapsed() returns the seconds since then, as a double.
 */
#ifndef ORVEX_REALTIMER_H
#define ORVEX_REALTIMER_H

#include <sys/time.h>

#include "search/Timer.h"

namespace Orvex {

// Wall-clock time.
class RealTimer : public Timer {
public:
    RealTimer();
    double elapsed() override;

private:
    timeval mStart;
};

}  // namespace Orvex

#endif
