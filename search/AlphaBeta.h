#ifndef ORVEX_ALPHABETA_H
#define ORVEX_ALPHABETA_H

#include <deque>

#include "board/Move.h"
#include "board/MoveList.h"
#include "evaluation/Evaluation.h"
#include "search/MoveOrder.h"
#include "search/PrincipalVariation.h"

namespace Orvex {

class Game;
class InputPoller;

// Fail-soft negamax alpha-beta over a game, seen from the side to move. Moves are made and
// taken back on the game itself, so its observers follow every node. The recursion is
// searchNode; subclasses change the search through the hooks it calls.
class AlphaBeta {
public:
    using Score = Evaluation::Score;

    // One search node; lives on the stack of the function that searches it.
    struct Node {
        Node(Score alpha, Score beta, int depth, PrincipalVariation* pv, bool ownsPv);
        ~Node();
        Node(const Node&) = delete;
        Node& operator=(const Node&) = delete;

        Score alpha;
        Score beta;
        // The best score so far, and the score of the move just searched, both seen from
        // this node.
        Score score;
        Score value;
        int depth;
        SmartPointer<Move> bestMove;
        PrincipalVariation* pv;
        bool ownsPv;
    };

    explicit AlphaBeta(Game& game);
    virtual ~AlphaBeta();
    AlphaBeta(const AlphaBeta&) = delete;
    AlphaBeta& operator=(const AlphaBeta&) = delete;

    // The result of the last root search.
    Score getScore() const { return mScore; }
    SmartPointer<Move> getBestMove() const { return mBestMove; }
    void resetNodes() { mNodes = 0; }
    // Whether the poller asked the search to stop; the stopped iteration's result is dropped.
    bool stopped() const { return mStop; }

    // With the child's move made: a move that gives check keeps the depth.
    int nextDepth(int depth) const;
    int nextDepth(const Node& node) const { return nextDepth(node.depth); }
    // Makes the move; answers whether it left the mover's king safe. The move stays made.
    bool tryMove(SmartPointer<Move>& move);
    void takeBack(SmartPointer<Move>& move);
    bool moverInCheck() const;

    virtual void search(int depth);
    virtual long getNodes() const { return mNodes; }
    virtual void setGame(Game& game);
    virtual Score alphaBeta(int depth, Score alpha, Score beta);
    virtual Evaluation* getEvaluation() const = 0;

protected:
    // The move list of one node and the order of its moves: every ply of the recursion
    // reuses its own, reserved for 256 moves, instead of allocating them per node. The list
    // is emptied when the node ends, which releases its moves as a local list would.
    struct PlyMoves {
        MoveList moves;
        MoveOrder order;
    };
    class PlyMoveList {
    public:
        explicit PlyMoveList(AlphaBeta& search) : PlyMoveList(search, search.enterPly()) {}
        ~PlyMoveList();
        PlyMoveList(const PlyMoveList&) = delete;
        PlyMoveList& operator=(const PlyMoveList&) = delete;
        MoveList& moves;
        MoveOrder& order;

    private:
        PlyMoveList(AlphaBeta& search, PlyMoves& ply) : moves(ply.moves), order(ply.order), mSearch(search) {}
        AlphaBeta& mSearch;
    };

    virtual Score searchNode(Node& node);
    // Fills the list in order; false means it holds every move of the position.
    virtual bool generateMoves(MoveList& moves);
    // The same moves in a list of their own order, with the order to take them in, which a
    // node works out only as far as it goes; by default the list is generated in order.
    virtual bool generateMovesToPick(MoveList& moves, MoveOrder& order);
    virtual Score initialScore(Node& node);
    virtual Score evaluateLeaf(Score alpha, Score beta);
    virtual void prepareSearch() {}
    virtual bool checkLeaf(Node& node);
    virtual void storeResult(Node&) {}
    virtual void betaCutoff(int, SmartPointer<Move>, Score) {}
    // Takes in the move just searched (its score in node.value); true on a beta cut-off.
    virtual bool updateBest(Node& node, const SmartPointer<Move>& move);

    Score mScore;
    SmartPointer<Move> mBestMove;
    long mNodes;
    bool mStop;
    InputPoller* mPoller;
    Game* mGame;

private:
    // The next ply's move list and order, made when first used.
    PlyMoves& enterPly();

    // The line of a node searched through alphaBeta: each level of nested alphaBeta calls
    // reuses its own chain, emptied when the call ends as a new one would be deleted.
    class CallLine {
    public:
        explicit CallLine(AlphaBeta& search);
        ~CallLine();
        CallLine(const CallLine&) = delete;
        CallLine& operator=(const CallLine&) = delete;
        PrincipalVariation& line;

    private:
        AlphaBeta& mSearch;
    };

    // Lists of the plies in use and of those used before; a deque keeps them in place.
    std::deque<PlyMoves> mPlyLists;
    std::size_t mPliesInUse;
    std::deque<PrincipalVariation> mCallLines;
    std::size_t mCallLinesInUse;
};

}  // namespace Orvex

#endif
