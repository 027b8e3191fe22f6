#ifndef ORVEX_MOVETEXT_H
#define ORVEX_MOVETEXT_H

#include <iosfwd>
#include <stack>
#include <string>

#include "board/Move.h"
#include "game/Game.h"
#include "game/SanNotation.h"

namespace Orvex {

// The moves of one game as a tree: a main line, variations at any point and a comment on
// any move. The moves are replayed on a game of its own, which always stands at the
// current node; that game plays only moves it generated itself, so every board keeps its
// own pieces.
class MoveText {
public:
    struct Node {
        Node(Node* parent, const SmartPointer<Move>& move);
        // Deletes the subtrees behind next and variation.
        ~Node();
        Node(const Node&) = delete;
        Node& operator=(const Node&) = delete;

        Node* parent;
        // The main continuation: the first move added in this node's position.
        Node* next;
        // The next alternative to this node, added later in the parent's position.
        Node* variation;
        SmartPointer<Move> move;
        std::string comment;
    };

    MoveText();
    ~MoveText();
    MoveText(const MoveText&) = delete;
    MoveText& operator=(const MoveText&) = delete;

    // Plays the own game's move with the same squares and promotion piece and adds it as a
    // continuation of the current node, which it then becomes. A move that the own game
    // does not have is reported and raises std::runtime_error, with nothing changed.
    void addMove(const SmartPointer<Move>& move);
    // The legal move named by a SAN text; false, with nothing changed, when it names none.
    bool addMove(const std::string& san);
    void backward();
    void forward();
    void rewind();
    // The moves added next become alternatives to the move taken back now.
    void beginVariation();
    // Back to the branch point of the innermost variation and on along the move it was
    // begun from.
    void endVariation();

    int plyCount() const;
    SmartPointer<Move> moveAt(int index);
    std::string getForsytheString(int ply);
    SanNotation lastMoveSan();
    void playRandomContinuation(std::ostream& out);
    bool follow(const std::string& san);

    // PGN move text; leaves the move text where it stood.
    void write(std::ostream& out);
    // Reads PGN move text up to a result word, the end of input or a word it cannot use,
    // then rewinds to the root.
    void read(std::istream& in);
    void readComment(std::istream& in);

private:
    void addOwnMove(const SmartPointer<Move>& move);
    // The innermost open variation has no move yet.
    bool standsOnBranchPoint() const;
    SmartPointer<Move> ownMove(const Move& move);
    void play(Node* node);
    std::string san(const SmartPointer<Move>& move);
    void writeFrom(std::ostream& out);
    void writeMoveNumber(std::ostream& out, bool withDots);
    void writeComment(std::ostream& out, const Node& node);
    template <class T>
    void countedWrite(std::ostream& out, const T& token);
    void writeSeparator(std::ostream& out);

    Game mGame;
    Node mRoot;
    Node* currentNode;
    // For every open variation, the move it is an alternative to; its parent is the
    // branch point.
    std::stack<Node*> mVariationStack;
    int mPly;
    // Characters on the current output line while writing.
    int mColumn;
};

}  // namespace Orvex

#endif
