#ifndef ORVEX_HASHEDALPHABETA_H
#define ORVEX_HASHEDALPHABETA_H

#include <deque>
#include <iosfwd>
#include <vector>

#include "search/AlphaBetaWithQSearch.h"
#include "search/TranspositionTable.h"

namespace Orvex {

// The engine's full search: quiescence leaves, a transposition table that cuts nodes off
// and supplies the first move, internal iterative deepening where it has none, a null
// move, a principal-variation search at the root, iterative deepening to a depth or
// within a time limit, and the principal variation as numbered SAN text.
class HashedAlphaBeta : public AlphaBetaWithQSearch {
public:
    HashedAlphaBeta(Game& game, InputPoller* poller);
    ~HashedAlphaBeta() override;

    // Iterative deepening from depth 1; the node counters go on counting.
    void search(int maxDepth) override;
    // Forgets the table, the best move and (in subclasses) what was learnt.
    void setGame(Game& game) override;
    // One root iteration over every move, the previous best move first.
    virtual void searchIteration(int depth);
    // A principal-variation search over the given moves, in their order.
    void rootSearch(int depth, MoveList& moves);
    // Iterative deepening while the wall-clock time allows, with a thinking line per
    // iteration and statistics at the end.
    void timedSearch(std::ostream& out, double seconds);
    void timedSearch(double seconds);
    void clearTable() { mTable.clear(); }
    int depthReached() const { return mDepthReached; }
    // The nodes of each root iteration of the last timed search, depth 1 first; the
    // thinking lines' searches are not counted.
    const std::vector<long>& iterationNodes() const { return mIterationNodes; }

    // The search's best move (without one, the root is searched), then the best line
    // searched again at every later ply, then the capture line; the game and the search's
    // result are as before afterwards.
    MoveList computePrincipalVariation(int depth);
    // That line as numbered SAN text ("1. e4 e5 2. Nf3 "), without a line end.
    void printPrincipalVariation(int depth, std::ostream& out);
    void printPrincipalVariation(int depth);
    // The line of table moves as SAN text, from this ply on.
    void printTableVariation(std::ostream& out, int ply);
    // The table line after the best move, which must be made on the game.
    void printTableLine(Score score);

    // The side to move passes; true when the node fails high without searching a move.
    bool nullMove(Node& node);
    // Nodes per second as an int; 0 without processor time.
    static int nodeRate(long nodes, double seconds);

protected:
    bool generateMoves(MoveList& moves) override;
    Score initialScore(Node& node) override;
    bool checkLeaf(Node& node) override;
    void storeResult(Node& node) override;
    void betaCutoff(int depth, SmartPointer<Move> move, Score score) override;
    // Moves the list's copy of the move to the front, as that handle; without one the list
    // stays as it is and the answer is false.
    static bool putFirst(MoveList& moves, const SmartPointer<Move>& move);

    TranspositionTable mTable;
    // The depth of every null move on the current path, innermost last.
    std::deque<int> mNullMoveDepths;
    bool mNullMoveEnabled;
    int mDepthReached;
    std::vector<long> mIterationNodes;
};

}  // namespace Orvex

#endif
