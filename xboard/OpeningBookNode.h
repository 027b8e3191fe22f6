#ifndef ORVEX_XBOARD_OPENINGBOOKNODE_H
#define ORVEX_XBOARD_OPENINGBOOKNODE_H

#include <iosfwd>
#include <string>

namespace Orvex {
class Game;
class InputPoller;
}

// One position of the opening book, reached by the SAN move mMove from its parent. Values
// are bounds for the side to move there, backed up from the leaves; 31000 is infinity.
// Children form a list through mNextSibling, the newest first. A node owns its next
// sibling and its first child, so deleting a node deletes its later siblings and every
// subtree below them and below itself. A book file may nest its lines, or list siblings,
// to any length: every walk over the tree is a loop, never a recursion.
class OpeningBookNode {
public:
    // What a search for a novelty came to.
    enum class Novelty {
        found,    // kept as the node's novelty
        none,     // nothing to search, or a line that cannot be replayed
        stopped,  // the poller stopped the search: nothing is kept
    };

    // The book's messages and investigation log are appended to this file.
    static constexpr const char* logFile = "opening.log";

    OpeningBookNode();
    virtual ~OpeningBookNode();
    OpeningBookNode(const OpeningBookNode&) = delete;
    OpeningBookNode& operator=(const OpeningBookNode&) = delete;

    // Puts the child first in the list of children.
    void addChild(OpeningBookNode* child);
    // Recomputes the bounds and the won flag of this node and of all its ancestors.
    void backUp();

    // The book file's form of this node, its subtree and its later siblings.
    void write(std::ostream& out);
    // Reads a node written by write, children prepended as they come. False when the text
    // was not as write leaves it: no opening bracket, a field that cannot be read, an
    // unexpected character (reported on the error stream) or an end before ")".
    bool read(std::istream& in);

    // The moves from the root to here, each followed by a blank.
    void printLine(std::ostream& out);
    // Leaves, and nodes, of this node's subtree and of its later siblings' subtrees.
    int countLines();
    int countNodes();

    // Plays the moves from the root to here on the game. False, with the moves before it
    // played, when a move of the line names no legal move of its position (a damaged or
    // hand-edited book).
    bool playLineOn(Orvex::Game& game);

    // Searches the legal moves that are not yet in the book for the best one and keeps it
    // as this node's novelty. None, writing nothing, when the node has a novelty already,
    // its line cannot be replayed or no such move exists. The search asks the poller, if
    // any, whether input waits, and then stops at once.
    Novelty findNovelty(double seconds, Orvex::InputPoller* poller = nullptr);
    // The first node at this depth below this node's sibling chain, in list order, that
    // gets a novelty; none when none does. A stopped search ends the walk.
    Novelty investigateAtDepth(int depth, double seconds, Orvex::InputPoller* poller = nullptr);
    // A novelty for every node of the sibling chain and its subtrees that has none.
    void investigateAll(double seconds);

    float mLower;
    float mNoveltyValue;
    float mUpper;
    bool mWon;  // for the side to move: one of its moves leads to a position not won
    OpeningBookNode* mParent;
    OpeningBookNode* mNextSibling;
    OpeningBookNode* mFirstChild;
    std::string mMove;  // "-" at the root
    std::string mNoveltyMove;
    bool mHasNovelty;

private:
    // The fields of one node, its opening bracket first; false when that is missing.
    bool readFields(std::istream& in);
    // The node after this one in preorder (a node, its children's subtrees, then its next
    // sibling), up to the end of the sibling chain below the given parent; null after it.
    OpeningBookNode* nextInPreorder(const OpeningBookNode* chainParent);
};

#endif
