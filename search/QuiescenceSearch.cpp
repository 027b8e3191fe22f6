#include "search/QuiescenceSearch.h"

#include <algorithm>
#include <utility>

#include "board/Direction.h"
#include "board/Move.h"
#include "game/Game.h"
#include "include/Assert.h"
#include "search/PrincipalVariation.h"

namespace Orvex {

namespace {

using Score = Evaluation::Score;

// A short list of squares, front first.
class SquareList {
public:
    bool empty() const { return mSize == 0; }
    void pushFront(const Square& square) {
        for (int i = mSize; i > 0; --i) mSquares[i] = mSquares[i - 1];
        mSquares[0] = square;
        ++mSize;
    }
    Square popFront() {
        const Square first = mSquares[0];
        for (int i = 1; i < mSize; ++i) mSquares[i - 1] = mSquares[i];
        --mSize;
        return first;
    }
    // Stable: cheaper pieces first, equal values in their order.
    void sortByValue(const Evaluation& evaluation, const Board& board) {
        for (int i = 1; i < mSize; ++i) {
            const Square square = mSquares[i];
            const Score value = evaluation.pieceValue(board.at(square));
            int j = i;
            for (; j > 0 && value < evaluation.pieceValue(board.at(mSquares[j - 1])); --j) mSquares[j] = mSquares[j - 1];
            mSquares[j] = square;
        }
    }

private:
    // Every piece on the board at most once.
    Square mSquares[32];
    int mSize = 0;
};

}  // namespace

QuiescenceSearch::QuiescenceSearch(Game& game, Evaluation* evaluation) : AlphaBeta(game), eval(evaluation) {}

QuiescenceSearch::~QuiescenceSearch() = default;

Evaluation* QuiescenceSearch::getEvaluation() const {
    ORVEX_ASSERT(eval != 0);
    return eval;
}

void QuiescenceSearch::search(int) {
    mBestMove = SmartPointer<Move>();
    bool completed;
    mScore = searchCaptures(100, -32000, 32000, completed);
    // A deeper node may have written its capture.
    if (!completed) mBestMove = SmartPointer<Move>();
}

Evaluation::Score QuiescenceSearch::alphaBeta(int depth, Score alpha, Score beta) {
    bool completed;
    return searchCaptures(depth, alpha, beta, completed);
}

Evaluation::Score QuiescenceSearch::searchCaptures(int depth, Score alpha, Score beta, bool& completed) {
    completed = false;
    // Step 1. The node record, and the best capture so far.
    Node node(alpha, beta, depth, new PrincipalVariation, true);
    SmartPointer<Move> best;
    // Steps 2 and 3. Standing pat.
    Evaluation* evaluation = getEvaluation();
    const Score stand = evaluation->boundedScore(alpha, beta);
    node.score = stand;
    if (stand >= beta) return stand;
    alpha = std::max(alpha, stand);
    // Step 4. The captures.
    MoveList moves;
    moves.reserve(256);
    const bool complete = !generateMoves(moves);
    bool legalFound = false;
    const Board& board = mGame->board();
    // Step 5. Filters first, so that most captures are never made.
    for (SmartPointer<Move>& move : moves) {
        ++mNodes;
        const Score attacker = evaluation->pieceValue(board.at(move->origin()));
        const Score victim = evaluation->pieceValue(board.at(move->destination()));
        if (stand + victim < node.score) continue;
        if (!tryMove(move)) {
            takeBack(move);
            continue;
        }
        if (complete && !legalFound) best = move;
        legalFound = true;
        if (!(stand + victim - attacker > beta) && !staticExchange(move->destination(), attacker, victim)) {
            takeBack(move);
            continue;
        }
        const Score value = Evaluation::scoreUpOnePly(
            alphaBeta(depth - 1, Evaluation::scoreDownOnePly(beta), Evaluation::scoreDownOnePly(alpha)));
        if (value >= beta) {
            takeBack(move);
            betaCutoff(depth, move, value);
            return value;
        }
        if (value > node.score) {
            node.score = value;
            best = move;
        }
        alpha = std::max(alpha, node.score);
        takeBack(move);
    }
    // Step 6. Only a list of every move can show mate or stalemate.
    if (complete && !legalFound) return mGame->isInCheck(mGame->sideToMove()) ? -Evaluation::infinity : 0;
    // Step 7.
    storeResult(node);
    mBestMove = best;
    completed = true;
    return node.score;
}

bool QuiescenceSearch::generateMoves(MoveList& moves) {
    mGame->generateMoves(moves, true);
    // Stable insertion sort: equal captures keep their generation order.
    int ranks[256];
    const int count = static_cast<int>(moves.size());
    for (int i = 0; i < count; ++i) {
        const int rank = captureRank(*moves[i]);
        SmartPointer<Move> move = std::move(moves[i]);
        int j = i;
        for (; j > 0 && ranks[j - 1] < rank; --j) {
            ranks[j] = ranks[j - 1];
            moves[j] = std::move(moves[j - 1]);
        }
        ranks[j] = rank;
        moves[j] = std::move(move);
    }
    return true;
}

// Higher ranks come first: the victim's value leads, the cheaper attacker breaks ties.
int QuiescenceSearch::captureRank(const Move& move) const {
    const Board& board = mGame->board();
    const int victim = static_cast<int>(board.at(move.destination())->value());
    const int attacker = static_cast<int>(board.at(move.origin())->value());
    return victim * 16 - attacker;
}

bool QuiescenceSearch::captureOrderLess(const Move& a, const Move& b) const { return captureRank(a) > captureRank(b); }

bool QuiescenceSearch::staticExchange(const Square& target, Score attackerValue, Score victimValue) {
    const Board& board = mGame->board();
    const Evaluation& evaluation = *getEvaluation();
    const Representation::Color* recapturing = mGame->sideToMove();
    // Step 1. The pieces that attack the target directly, by side.
    SquareList lists[2];
    auto listOf = [&](const Piece* piece) -> SquareList& { return lists[piece->color() == recapturing ? 0 : 1]; };
    for (const Direction* direction : Direction::allDirections()) {
        const Square from = direction->nextOccupied(target, board);
        if (!from.isValid()) continue;
        const Piece* piece = board.at(from);
        if (piece->attacksAlong(*direction, from, target)) listOf(piece).pushFront(from);
    }
    // Step 2.
    lists[0].sortByValue(evaluation, board);
    lists[1].sortByValue(evaluation, board);
    // Steps 3 and 4. The values taken, cheapest attacker first, sides in turn; a piece
    // behind the one that captured joins its side.
    Score values[33];
    int count = 0;
    values[count++] = attackerValue;
    int current = 0;
    while (!lists[current].empty()) {
        const Square from = lists[current].popFront();
        values[count++] = evaluation.pieceValue(board.at(from));
        const Square behind = target.directionTo(from)->nextOccupied(from, board);
        if (behind.isValid()) {
            const Piece* piece = board.at(behind);
            if (piece->movesAlong(*behind.directionTo(from))) {
                SquareList& list = listOf(piece);
                list.pushFront(behind);
                list.sortByValue(evaluation, board);
            }
        }
        current = 1 - current;
    }
    // Steps 5 to 7. The last capturer is not taken; each side stops when going on loses.
    --count;
    Score gain = 0;
    for (int i = count - 1; i >= 0; --i) gain = std::max(Score(0), values[i] - gain);
    return gain <= victimValue;
}

}  // namespace Orvex
