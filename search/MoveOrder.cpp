#include "search/MoveOrder.h"

#include <algorithm>
#include <utility>

#include "board/Move.h"

namespace Orvex {

namespace {

// Most nodes that cut off do so within the first few moves; a node that gets past them is
// likely to take every move, and one sort of the rest is then cheaper than picking.
constexpr int picksBeforeSort = 4;

}  // namespace

int MoveOrder::pick(int i) {
    if (mKeys.empty()) return i;
    const auto next = mKeys.begin() + i;
    if (i < picksBeforeSort)
        std::iter_swap(next, std::min_element(next, mKeys.end()));
    else if (i == picksBeforeSort)
        std::sort(next, mKeys.end());
    return next->index;
}

void MoveOrder::appendInOrder(MoveList& list, MoveList& ordered) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) ordered.push_back(std::move(list[pick(i)]));
    list.clear();
}

}  // namespace Orvex
