#ifndef ORVEX_TIMER_H
#define ORVEX_TIMER_H

#include <iosfwd>

namespace Orvex {

// Seconds since construction; started by constructing, read any number of times.
class Timer {
public:
    virtual ~Timer() = default;
    virtual double elapsed() = 0;
};

// Writes a duration as h:mm:ss.cc.
std::ostream& writeDuration(std::ostream& out, double seconds);

}  // namespace Orvex

#endif
