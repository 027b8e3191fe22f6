#ifndef ORVEX_MOVELIST_H
#define ORVEX_MOVELIST_H

#include <vector>

#include "../include/SmartPointer.h"

namespace Orvex {

class Move;

// Moves held through counted handles; owners reserve room for 256.
using MoveList = std::vector<SmartPointer<Move>>;

}  // namespace Orvex

#endif
