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

std::ostream& writeDuration(std::ostream& out, double seconds) {
    const double wholeSeconds = std::floor(seconds);
    const double hundredths = std::floor((seconds - wholeSeconds) * 100 + 0.5);
    const double minutes = std::floor(wholeSeconds * (1.0 / 60));
    const double hours = std::floor(minutes * (1.0 / 60));
    out << hours << ":";
    writeTwoDigits(out, minutes - 60 * hours) << ":";
    writeTwoDigits(out, wholeSeconds - 60 * minutes) << ".";
    return writeTwoDigits(out, hundredths);
}

}  // namespace Orvex
