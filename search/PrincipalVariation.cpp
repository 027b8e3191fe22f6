/*
 * A chain of move lines, one per ply, where each line owns the next; a child is created on first
 * use and freed with its owner. update builds a line from its own move followed by the child's
 * line, so filling the lines from the deepest ply upward yields the whole variation.
 */
#include "search/PrincipalVariation.h"

#include <ostream>

#include "board/Move.h"

namespace Orvex {

PrincipalVariation::PrincipalVariation() : mChild(nullptr) {}

PrincipalVariation::~PrincipalVariation() { delete mChild; }

PrincipalVariation* PrincipalVariation::child() {
    if (!mChild) mChild = new PrincipalVariation;
    return mChild;
}

void PrincipalVariation::clear() { mMoves.clear(); }

void PrincipalVariation::clearChain() {
    for (PrincipalVariation* line = this; line; line = line->mChild) line->clear();
}

void PrincipalVariation::update(const SmartPointer<Move>& move) {
    mMoves.clear();
    if (move.get()) mMoves.push_back(move);
    if (mChild) mMoves.insert(mMoves.end(), mChild->mMoves.begin(), mChild->mMoves.end());
}

SmartPointer<Move> PrincipalVariation::move(int i) const { return mMoves.at(static_cast<std::size_t>(i)); }

void PrincipalVariation::print(std::ostream& out) const {
    for (const SmartPointer<Move>& move : mMoves) {
        move->print(out);
        out << " ";
    }
    // Each move is followed by a space, and the line ends with a line end.
    out << std::endl;
}

}  // namespace Orvex
