#include "board/Color.h"

namespace Orvex {
namespace Representation {

namespace {
// Constant-initialised, so they exist before any static initialiser runs.
const White whiteSingleton;
const Black blackSingleton;
}  // namespace

const Color* const white = &whiteSingleton;
const Color* const black = &blackSingleton;

const Color* White::opponent() const { return black; }
const Color* Black::opponent() const { return white; }

}  // namespace Representation
}  // namespace Orvex
