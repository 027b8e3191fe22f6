/*
 * Runs the fail-soft negamax recursion and a reference root search over the game's own make and
 * take-back. alphaBeta wraps searchNode with a principal-variation chain from CallLine; searchNode
 * counts and polls, screens repetitions and leaves, takes a start score from initialScore, then
 * searches each legal move with the window negated and swapped, letting updateBest raise the score
 * or cut off and storeResult record the outcome. The per-ply move lists and call lines are pools
 * indexed by in-use counts that constructors raise and destructors lower, so they must be opened
 * and closed in strict stack order.
 */
#include "search/AlphaBeta.h"

#include <algorithm>

#include "board/Move.h"
#include "game/Game.h"
#include "search/InputPoller.h"
#include "search/PrincipalVariation.h"

namespace Orvex {

namespace {

// The lowest score; every best-so-far starts here, and it is the result of a mated side to move.
constexpr Evaluation::Score mated = -Evaluation::infinity;

}  // namespace

AlphaBeta::Node::Node(Score alpha, Score beta, int depth, PrincipalVariation* pv, bool ownsPv)
    : alpha(alpha), beta(beta), score(mated), value(0), depth(depth), pv(pv), ownsPv(ownsPv) {}

// Only a node that owns its line deletes it, as the root of a hashed search does.
AlphaBeta::Node::~Node() {
    if (ownsPv) delete pv;
}

AlphaBeta::AlphaBeta(Game& game)
    : mScore(0), mNodes(0), mStop(false), mPoller(nullptr), mGame(&game), mPliesInUse(0), mCallLinesInUse(0) {}

AlphaBeta::~AlphaBeta() = default;

AlphaBeta::PlyMoves& AlphaBeta::enterPly() {
    // A list is added only when the recursion goes deeper than before; the deque keeps the lists
    // of outer plies at their addresses while it grows.
    if (mPliesInUse == mPlyLists.size()) mPlyLists.emplace_back().moves.reserve(256);
    return mPlyLists[mPliesInUse++];
}

AlphaBeta::CallLine::CallLine(AlphaBeta& search)
    : line(search.mCallLinesInUse < search.mCallLines.size() ? search.mCallLines[search.mCallLinesInUse]
                                                              : search.mCallLines.emplace_back()),
      mSearch(search) {
    ++search.mCallLinesInUse;
}

AlphaBeta::CallLine::~CallLine() {
    // Emptied here so that the next call at this nesting level starts from a clear chain.
    line.clearChain();
    --mSearch.mCallLinesInUse;
}

// Clearing releases the moves' handles; the order is cleared by generateMovesToPick when the list
// is next filled.
AlphaBeta::PlyMoveList::~PlyMoveList() {
    moves.clear();
    --mSearch.mPliesInUse;
}

// Called with the move already made, so the side to move is the one possibly in check: depth 3
// with a checking move gives a child at depth 3, otherwise 2.
int AlphaBeta::nextDepth(int depth) const { return mGame->isInCheck(mGame->sideToMove()) ? depth : depth - 1; }

// An illegal move is made too; every caller takes it back whatever the answer.
bool AlphaBeta::tryMove(SmartPointer<Move>& move) {
    move->makeOn(*mGame);
    return !moverInCheck();
}

void AlphaBeta::takeBack(SmartPointer<Move>& move) { move->takeBackOn(*mGame); }

// After a move the mover is the opponent of the side to move.
bool AlphaBeta::moverInCheck() const { return mGame->isInCheck(mGame->sideToMove()->opponent()); }

void AlphaBeta::setGame(Game& game) {
    mGame = &game;
    mNodes = 0;
}

Evaluation::Score AlphaBeta::alphaBeta(int depth, Score alpha, Score beta) {
    CallLine line(*this);
    Node node(alpha, beta, depth, &line.line, false);
    return searchNode(node);
}

Evaluation::Score AlphaBeta::searchNode(Node& node) {
    // Step 1. Count the node; every 10000th asks the poller. Once stopped, every node
    // returns at once, so that the search ends without delay.
    if (++mNodes % 10000 == 0 && mPoller) mStop = mStop || mPoller->inputPending();
    if (mStop) return 0;
    // Step 2. storeResult tells an exact result from an upper bound by the entry alpha.
    const Score entryAlpha = node.alpha;
    // Step 3. A repetition is a draw, before anything else.
    if (mGame->isRepeatedPosition()) return 0;
    // Steps 4 to 6. Leaves, and a start score that may already cut off.
    if (checkLeaf(node)) return node.score;
    const Score start = initialScore(node);
    node.score = start;
    if (start >= node.beta) return start;
    // Fail-soft: with a start score of 50 and beta 40 the node returns 50 at once; below beta it
    // raises alpha.
    node.alpha = std::max(node.alpha, start);
    // Steps 7 and 8. Every legal move, in list order.
    PlyMoveList plyList(*this);
    MoveList& moves = plyList.moves;
    generateMovesToPick(moves, plyList.order);
    const int count = static_cast<int>(moves.size());
    for (int i = 0; i < count; ++i) {
        // pick maps the i-th search step to a list index, so the order may be worked out as the
        // loop goes.
        SmartPointer<Move>& move = moves[plyList.order.pick(i)];
        if (!tryMove(move)) {
            takeBack(move);
            continue;
        }
        {
            // The braces end the child, and with it its line, before the move is taken back.
            Node child(Evaluation::scoreDownOnePly(node.beta), Evaluation::scoreDownOnePly(node.alpha),
                       nextDepth(node), node.pv->child(), false);
            node.value = Evaluation::scoreUpOnePly(searchNode(child));
        }
        takeBack(move);
        // A cut-off returns without storeResult; betaCutoff has already been told.
        if (updateBest(node, move)) return node.value;
    }
    // Step 9. A node without a best move had no legal move: mate or stalemate.
    if (node.bestMove.get()) {
        // With entry alpha 10 and a best score of 8, storeResult sees no exact result and stores
        // an upper bound.
        node.alpha = entryAlpha;
        storeResult(node);
        return node.score;
    }
    // No legal move at all: mated when in check, otherwise a stalemate scored 0.
    return mGame->isInCheck(mGame->sideToMove()) ? mated : 0;
}

bool AlphaBeta::updateBest(Node& node, const SmartPointer<Move>& move) {
    // Only a strict improvement replaces the best move, so of equal scores the first searched
    // stays.
    if (node.value > node.score) {
        node.score = node.value;
        node.bestMove = move;
        node.pv->update(move);
    }
    if (node.value >= node.beta) {
        betaCutoff(node.depth, node.bestMove, node.value);
        return true;
    }
    node.alpha = std::max(node.alpha, node.score);
    return false;
}

bool AlphaBeta::generateMoves(MoveList& moves) {
    mGame->generateMoves(moves, false);
    return !moves.empty();
}

bool AlphaBeta::generateMovesToPick(MoveList& moves, MoveOrder& order) {
    order.clear();
    return generateMoves(moves);
}

// With no start move the node neither cuts off nor raises alpha.
Evaluation::Score AlphaBeta::initialScore(Node&) { return mated; }

Evaluation::Score AlphaBeta::evaluateLeaf(Score, Score) { return getEvaluation()->evaluate(); }

bool AlphaBeta::checkLeaf(Node& node) {
    if (node.depth > 0) return false;
    node.score = evaluateLeaf(node.alpha, node.beta);
    node.pv->child()->clear();
    node.pv->update(node.bestMove);
    return true;
}

// The reference root: every concrete search replaces it.
void AlphaBeta::search(int depth) {
    prepareSearch();
    mNodes = 0;
    if (depth < 1) {
        mScore = getEvaluation()->evaluate();
        return;
    }
    MoveList moves;
    moves.reserve(256);
    generateMoves(moves);
    if (moves.empty()) {
        mScore = mated;
        return;
    }
    Score best = mated;
    for (SmartPointer<Move>& move : moves) {
        // Each root move counts as a node, illegal ones too.
        ++mNodes;
        if (!tryMove(move)) {
            takeBack(move);
            continue;
        }
        // The child cuts off as soon as it shows this move cannot beat the best so far: with best
        // 30 the child's beta is down(30).
        const Score value =
            Evaluation::scoreUpOnePly(alphaBeta(depth - 1, -Evaluation::infinity, Evaluation::scoreDownOnePly(best)));
        if (value > best) {
            best = value;
            mBestMove = move;
        }
        takeBack(move);
    }
    // When no move is legal the score stays mated.
    mScore = best;
}

}  // namespace Orvex
