#include "board/Color.h"

namespace Orvex {
namespace Representation {

namespace {

// Constant-initialised, so they exist before any static initialiser runs, and never
// destroyed, so they outlive every static destructor too.
template <class Side>
union Singleton {
    constexpr Singleton() : side() {}
    ~Singleton() {}
    Side side;
};

const Singleton<White> whiteSingleton;
const Singleton<Black> blackSingleton;

}  // namespace

const Color* const white = &whiteSingleton.side;
const Color* const black = &blackSingleton.side;

const Color* White::opponent() const { return black; }
const Color* Black::opponent() const { return white; }

}  // namespace Representation
}  // namespace Orvex
