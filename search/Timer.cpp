#include "search/Timer.h"

#include <cmath>
#include <ostream>

namespace Orvex {

namespace {

std::ostream& writeTwoDigits(std::ostream& out, double value) {
    if (value < 9.5) out << "0";
    return out << value;
}

}  // namespace

// Rounded to hundredths before it is split, so that 1.999 s reads 0:00:02.00.
std::ostream& writeDuration(std::ostream& out, double seconds) {
    const double total = std::floor(seconds * 100 + 0.5);
    const double wholeSeconds = std::floor(total / 100);
    const double hundredths = total - 100 * wholeSeconds;
    const double minutes = std::floor(wholeSeconds * (1.0 / 60));
    const double hours = std::floor(minutes * (1.0 / 60));
    out << hours << ":";
    writeTwoDigits(out, minutes - 60 * hours) << ":";
    writeTwoDigits(out, wholeSeconds - 60 * minutes) << ".";
    return writeTwoDigits(out, hundredths);
}

}  // namespace Orvex
