#ifndef ORVEX_HASHCODE_H
#define ORVEX_HASHCODE_H

#include <cstdint>

namespace Orvex {

// A position code: a primary part that indexes tables (below 2^bits) and a 64-bit
// secondary part that checks the entry. Codes combine by exclusive or of both parts.
class HashCode {
public:
    // Draws a new code from rand(): three numbers, primary first.
    explicit HashCode(int bits);
    HashCode(long primary, std::uint64_t secondary) : mPrimary(primary), mSecondary(secondary) {}

    long primary() const { return mPrimary; }
    std::uint64_t secondary() const { return mSecondary; }

    HashCode& operator^=(const HashCode& other) {
        mPrimary ^= other.mPrimary;
        mSecondary ^= other.mSecondary;
        return *this;
    }
    bool operator==(const HashCode& other) const {
        return mPrimary == other.mPrimary && mSecondary == other.mSecondary;
    }
    bool operator!=(const HashCode& other) const { return !(*this == other); }

private:
    long mPrimary;
    std::uint64_t mSecondary;
};

}  // namespace Orvex

#endif
