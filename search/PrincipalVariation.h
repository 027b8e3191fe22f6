#ifndef ORVEX_PRINCIPALVARIATION_H
#define ORVEX_PRINCIPALVARIATION_H

#include <iosfwd>

#include "board/MoveList.h"

namespace Orvex {

// The line of best moves below a search node, with the line one ply further down as its
// child; one chain serves every node of a search tree.
class PrincipalVariation {
public:
    PrincipalVariation();
    virtual ~PrincipalVariation();
    PrincipalVariation(const PrincipalVariation&) = delete;
    PrincipalVariation& operator=(const PrincipalVariation&) = delete;

    // Created empty on first use.
    PrincipalVariation* child();
    void clear();
    // Releases the moves of this line and of every line below it, which stay for reuse.
    void clearChain();
    // The line becomes the move (unless the handle is empty) followed by the child's line.
    void update(const SmartPointer<Move>& move);

    int size() const { return static_cast<int>(mMoves.size()); }
    // Throws std::out_of_range outside the line.
    SmartPointer<Move> move(int i) const;
    void print(std::ostream& out) const;

private:
    PrincipalVariation* mChild;
    MoveList mMoves;
};

}  // namespace Orvex

#endif
