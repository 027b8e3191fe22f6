#include "search/HashedAlphaBeta.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>

#include "board/Move.h"
#include "board/Piece.h"
#include "game/Game.h"
#include "game/SanNotation.h"
#include "search/CpuTimer.h"
#include "search/PrincipalVariation.h"
#include "search/QuiescenceSearch.h"
#include "search/RealTimer.h"

namespace Orvex {

namespace {

constexpr Evaluation::Score infinity = Evaluation::infinity;

Evaluation::Score up(Evaluation::Score score) { return Evaluation::scoreUpOnePly(score); }
Evaluation::Score down(Evaluation::Score score) { return Evaluation::scoreDownOnePly(score); }

// Equal moves that also promote to the same piece: the four promoting captures of one pawn
// onto one square are equal moves, yet different choices.
bool isSameMove(const Move& a, const Move& b) {
    if (!a.equals(b)) return false;
    const Piece* pa = a.promotionPiece();
    const Piece* pb = b.promotionPiece();
    if (!pa || !pb) return pa == pb;
    return pa->symbol() == pb->symbol();
}

MoveList::iterator findSameMove(MoveList& moves, const Move& move) {
    return std::find_if(moves.begin(), moves.end(),
                        [&move](const SmartPointer<Move>& m) { return isSameMove(*m, move); });
}

// Halves away from zero; a negative value that rounds to zero stays -0.
float roundedFigure(float value) { return std::round(value); }

}  // namespace

HashedAlphaBeta::HashedAlphaBeta(Game& game, InputPoller* poller)
    : AlphaBetaWithQSearch(game), mTable(17), mNullMoveEnabled(true), mDepthReached(0) {
    mTable.attach(game);
    mPoller = poller;
}

HashedAlphaBeta::~HashedAlphaBeta() { mTable.detach(); }

// A table whose game has gone starts its codes again; one that still follows a game goes on
// from its current code, as it would in the same game.
void HashedAlphaBeta::setGame(Game& game) {
    if (!mTable.isAttached()) mTable.restartCodes();
    mTable.detach();
    mTable.clear();
    AlphaBetaWithQSearch::setGame(game);
    mBestMove = SmartPointer<Move>();
    mTable.attach(game);
}

bool HashedAlphaBeta::generateMoves(MoveList& moves) {
    mGame->generateMoves(moves, false);
    return true;
}

bool HashedAlphaBeta::checkLeaf(Node& node) {
    // Step 1. A stored bound outside the window.
    if (mTable.cutoff(node.depth, node.score, node.alpha, node.beta)) return true;
    // Step 2. Every leaf is a quiescence search.
    if (node.depth <= 0) {
        node.score = evaluateLeaf(node.alpha, node.beta);
        return true;
    }
    // Step 3. Null move: not at depth 1, not in check, and only two plies below the last one.
    if (mNullMoveEnabled && (mNullMoveDepths.empty() || node.depth < mNullMoveDepths.back() - 1) &&
        node.depth != 1 && !mGame->isInCheck(mGame->sideToMove()))
        return nullMove(node);
    return false;
}

bool HashedAlphaBeta::nullMove(Node& node) {
    mGame->doNullMove();
    ++mNodes;
    mNullMoveDepths.push_back(node.depth);
    Score value = alphaBeta(node.depth - 2, down(node.beta), down(node.alpha));
    mNullMoveEnabled = true;
    value = up(value);
    mNullMoveDepths.pop_back();
    mGame->takeBackNullMove();
    if (value < node.beta) return false;
    node.score = value;
    return true;
}

Evaluation::Score HashedAlphaBeta::initialScore(Node& node) {
    // Steps 1 and 2. Internal iterative deepening fills the table where it has nothing.
    if (!mTable.isValid() && node.depth > 2) alphaBeta(node.depth - 2, node.alpha, node.beta);
    if (!mTable.isValid()) return -infinity;
    // Step 3. Another position with the same codes may have stored the move; the codes
    // leave out the castling rights, which a castling's legality test reads.
    SmartPointer<Move> move = mTable.bestMove();
    if (!move->isLegal(*mGame)) return -infinity;
    // Step 4.
    if (mTable.found()->depth() >= node.depth) node.alpha = std::max(node.alpha, mTable.found()->lowerBound());
    // Steps 5 and 6. The table move first; it is searched again with the others.
    if (!tryMove(move)) {
        takeBack(move);
        return -infinity;
    }
    node.score = up(alphaBeta(nextDepth(node), down(node.beta), down(node.alpha)));
    takeBack(move);
    // Steps 7 and 8. A cut-off here does not feed the history.
    if (node.score >= node.beta) mTable.storeLowerBound(node.depth, move, node.score);
    node.bestMove = move;
    return node.score;
}

void HashedAlphaBeta::storeResult(Node& node) {
    if (node.score > node.alpha)
        mTable.storeExact(node.depth, node.bestMove, node.score);
    else
        mTable.storeUpperBound(node.depth, node.bestMove, node.score);
}

void HashedAlphaBeta::betaCutoff(int depth, SmartPointer<Move> move, Score score) {
    mTable.storeLowerBound(depth, move, score);
}

void HashedAlphaBeta::search(int maxDepth) {
    mBestMove = SmartPointer<Move>();
    for (int depth = 1; depth <= maxDepth; ++depth) searchIteration(depth);
}

void HashedAlphaBeta::searchIteration(int depth) {
    MoveList moves;
    moves.reserve(256);
    generateMoves(moves);
    // Steps 2 and 3. Without a previous best move the table's move goes first, but only
    // when it is one of the moves here: the codes do not hold the castling rights.
    SmartPointer<Move> first = mBestMove;
    if (!first.get() && mTable.isValid()) first = mTable.bestMove();
    if (first.get() && putFirst(moves, first)) mBestMove = first;
    rootSearch(depth, moves);
    mDepthReached = depth;
}

bool HashedAlphaBeta::putFirst(MoveList& moves, const SmartPointer<Move>& move) {
    auto same = findSameMove(moves, *move);
    if (same == moves.end()) return false;
    moves.erase(same);
    moves.insert(moves.begin(), move);
    return true;
}

void HashedAlphaBeta::rootSearch(int depth, MoveList& moves) {
    // Step 1. The table's answer, when its move is one of the moves to search.
    if (mTable.isValid() && mTable.found()->depth() >= depth) {
        SmartPointer<Move> stored = mTable.bestMove();
        if (findSameMove(moves, *stored) != moves.end()) {
            mScore = mTable.score();
            mBestMove = stored;
            return;
        }
    }
    // Step 2.
    if (depth <= 0) {
        mScore = getEvaluation()->evaluate();
        return;
    }
    // Step 3.
    Score alpha = -infinity, beta = infinity, score = -infinity;
    SmartPointer<Move> best;
    Node root(alpha, beta, depth, new PrincipalVariation, true);
    // Step 4. The first legal move with the full window, the others with a null window
    // just above the best score; a fail high is searched again with the full window.
    bool first = true;
    for (SmartPointer<Move>& move : moves) {
        if (!tryMove(move)) {
            takeBack(move);
            continue;
        }
        if (!first) beta = score + 1;
        first = false;
        const int childDepth = nextDepth(depth);
        Score value;
        {
            Node child(down(beta), down(alpha), childDepth, root.pv->child(), false);
            value = searchNode(child);
        }
        if (mStop) {
            takeBack(move);
            return;
        }
        value = up(value);
        if (value >= beta) {
            best = move;
            beta = infinity;
            Node child(down(infinity), down(alpha), childDepth, root.pv->child(), false);
            value = up(searchNode(child));
        }
        if (value > score) {
            best = move;
            score = value;
            if (value > alpha) alpha = value;
        }
        takeBack(move);
    }
    // Step 5.
    mBestMove = best;
    mScore = score;
}

void HashedAlphaBeta::timedSearch(double seconds) { timedSearch(std::cout, seconds); }

void HashedAlphaBeta::timedSearch(std::ostream& out, double seconds) {
    // Steps 1 and 2.
    out << "Time limit: " << seconds << " seconds" << std::endl;
    mBestMove = SmartPointer<Move>();
    mNodes = 0;
    mQuiescence->resetNodes();
    CpuTimer cpuTimer;
    RealTimer realTimer;
    mStop = false;
    mIterationNodes.clear();
    // Step 3. One thinking line per iteration: depth, score in tenths, centiseconds, line.
    int depth = 1;
    bool mateRun = false;
    for (;;) {
        const long nodesBefore = getNodes();
        searchIteration(depth);
        mIterationNodes.push_back(getNodes() - nodesBefore);
        const float centiseconds = roundedFigure(static_cast<float>(realTimer.elapsed() * 100));
        const float tenths = roundedFigure(getScore() * 0.1f);
        out << depth << " " << tenths << " " << centiseconds << " ";
        printPrincipalVariation(depth, out);
        out << std::endl;
        // Two iterations in a row with a mate score end the search.
        if (Evaluation::isMateScore(getScore())) {
            if (mateRun) break;
            mateRun = true;
        } else {
            mateRun = false;
        }
        ++depth;
        if (!(seconds > realTimer.elapsed() && depth <= 39)) break;
    }
    // Steps 4 and 5. Statistics; a processor time of 0 gives a rate of 0.
    const double real = realTimer.elapsed();
    const double cpu = cpuTimer.elapsed();
    out << std::endl;
    out << "Time taken: " << cpu << " seconds" << std::endl;
    out << "Real passed:" << real << " seconds" << std::endl;
    out << "CPU: " << cpu * 100 / real << "%" << std::endl;
    out << "Nodes searched: " << getNodes() << std::endl;
    out << "normal nodes: " << mNodes << "; qnodes: " << mQuiescence->getNodes() << std::endl;
    out << nodeRate(getNodes(), cpu) << " nodes/sec" << std::endl;
}

// Clamped before the conversion: a time of 0 would give an infinite rate.
int HashedAlphaBeta::nodeRate(long nodes, double seconds) {
    const double rate = seconds > 0 ? static_cast<double>(nodes) / seconds : 0;
    return static_cast<int>(std::min(rate, static_cast<double>(INT_MAX)));
}

MoveList HashedAlphaBeta::computePrincipalVariation(int depth) {
    // Step 1.
    const SmartPointer<Move> keptMove = mBestMove;
    const Score keptScore = mScore;
    const int keptDepth = mDepthReached;
    // Step 2. The line starts with the move the search chose: searched again on a table
    // and history it has changed, the root could pick another of equal score. Every later
    // ply is a full search; a checking move keeps the depth.
    MoveList line;
    for (int d = depth; d > 0; d = nextDepth(d)) {
        SmartPointer<Move> best = line.empty() ? keptMove : SmartPointer<Move>();
        if (!best.get()) {
            search(d);
            best = getBestMove();
        }
        if (!best.get()) break;
        line.push_back(best);
        // Its notation checks that the move fits the position.
        SanNotation notation(best, *mGame);
        best->makeOn(*mGame);
    }
    // Step 3. The capture line of the quiescence search.
    mQuiescence->search(0);
    for (SmartPointer<Move> capture = mQuiescence->getBestMove(); capture.get();
         capture = mQuiescence->getBestMove()) {
        line.push_back(capture);
        capture->makeOn(*mGame);
        mQuiescence->search(0);
    }
    // Steps 4 and 5.
    for (auto move = line.rbegin(); move != line.rend(); ++move) (*move)->takeBackOn(*mGame);
    mBestMove = keptMove;
    mScore = keptScore;
    mDepthReached = keptDepth;
    return line;
}

void HashedAlphaBeta::printPrincipalVariation(int depth) { printPrincipalVariation(depth, std::cout); }

void HashedAlphaBeta::printPrincipalVariation(int depth, std::ostream& out) {
    const SmartPointer<Move> keptMove = mBestMove;
    const Score keptScore = mScore;
    MoveList line = computePrincipalVariation(depth);
    // Move numbers start at 1 whatever the game's move number.
    int count = 2;
    if (!mGame->sideToMove()->isWhite()) {
        out << "1... ";
        count = 3;
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        const int ply = count + static_cast<int>(i);
        if (ply % 2 == 0) out << ply / 2 << ". ";
        SanNotation(line[i], *mGame).write(out);
        out << " ";
        line[i]->makeOn(*mGame);
    }
    for (auto move = line.rbegin(); move != line.rend(); ++move) (*move)->takeBackOn(*mGame);
    mBestMove = keptMove;
    mScore = keptScore;
}

void HashedAlphaBeta::printTableVariation(std::ostream& out, int ply) {
    if (mGame->isRepeatedPosition()) {
        out << " = " << std::endl;
        return;
    }
    if (!mTable.isValid() || ply > 29) {
        out << std::endl;
        return;
    }
    if (ply % 8 == 0) out << std::endl << "\t";
    if (mGame->sideToMove()->isWhite()) out << ply / 2 + 1 << ". ";
    SmartPointer<Move> move = mTable.bestMove();
    if (!move->isLegal(*mGame)) {
        out << std::endl;
        return;
    }
    SanNotation(move, *mGame).write(out);
    out << " ";
    move->makeOn(*mGame);
    printTableVariation(out, ply + 1);
    move->takeBackOn(*mGame);
}

// The plies are counted from the root, where the best move is taken back to.
void HashedAlphaBeta::printTableLine(Score score) {
    std::cout << "\t" << score << "  ";
    mBestMove->takeBackOn(*mGame);
    const bool whiteRoot = mGame->sideToMove()->isWhite();
    std::cout << (whiteRoot ? "1. " : "1... ");
    SanNotation(mBestMove, *mGame).write(std::cout);
    std::cout << " ";
    mBestMove->makeOn(*mGame);
    printTableVariation(std::cout, whiteRoot ? 1 : 2);
}

}  // namespace Orvex
