#include "game/HashCode.h"

#include <cstdlib>

namespace Orvex {

HashCode::HashCode(int bits) {
    const int r1 = std::rand();
    // Evaluated left to right in double precision, then truncated.
    mPrimary = static_cast<long>(static_cast<int>(static_cast<double>(1 << bits) * 4.656612873077393e-10 *
                                                  static_cast<double>(r1)));
    const std::uint64_t r2 = static_cast<std::uint64_t>(std::rand());
    const std::uint64_t r3 = static_cast<std::uint64_t>(std::rand());
    mSecondary = (r2 << 32) | r3;
}

}  // namespace Orvex
