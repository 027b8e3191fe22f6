#include "search/Timer.h"

#include <cmath>
#include <ostream>

namespace Orvex {

namespace {

std::ostream& writeTwoDigits(std::ostream& out, long long value) {
    if (value < 10) out << "0";
    return out << value;
}

}  // namespace

// Counted in whole hundredths, so that no rounding of a fraction of a minute can show 60
// seconds (1.999 s reads 0:00:02.00).
std::ostream& writeDuration(std::ostream& out, double seconds) {
    const long long hundredths = static_cast<long long>(std::floor(seconds * 100 + 0.5));
    out << hundredths / 360000 << ":";
    writeTwoDigits(out, hundredths / 6000 % 60) << ":";
    writeTwoDigits(out, hundredths / 100 % 60) << ".";
    return writeTwoDigits(out, hundredths % 100);
}

}  // namespace Orvex
