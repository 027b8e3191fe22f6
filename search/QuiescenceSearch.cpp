#include "search/QuiescenceSearch.h"

#include <algorithm>
#include <cstdint>

#include "board/Direction.h"
#include "board/Move.h"
#include "game/Game.h"
#include "include/Assert.h"

namespace Orvex {

namespace {

using Score = Evaluation::Score;

// The squares seen from each square in each of the sixteen directions, in the order of
// Direction::allDirections, as bit sets: a line to the edge of the board, or a knight's jump
// (with the square one more jump on). The exchange test finds the nearest piece on a line
// by a bit scan instead of stepping square by square.
class Rays {
public:
    struct Ray {
        std::uint64_t squares = 0;
        // Square indexes grow along the line.
        bool ascending = false;
        bool jump = false;
        // For a jump: the square one more jump on, -1 off the board.
        int beyondJump = -1;
    };

    static const Rays& instance() {
        static const Rays rays;
        return rays;
    }
    const Ray& ray(const Square& from, int direction) const { return mRays[from.index()][direction]; }
    const Direction& direction(int direction) const { return *mDirections[direction]; }

    // The square of the ray nearest to its start among the given ones.
    static int nearest(const Ray& ray, std::uint64_t among) {
        return ray.ascending ? Bitboard(among).firstSquare().index() : highestBit(among);
    }
    // The squares of the ray beyond one of its squares.
    static std::uint64_t beyond(const Ray& ray, int square) {
        return ray.squares & (ray.ascending ? ~std::uint64_t(0) << square << 1 : (std::uint64_t(1) << square) - 1);
    }

private:
    Rays() {
        int d = 0;
        for (const Direction* direction : Direction::allDirections()) {
            mDirections[d] = direction;
            for (const Square& from : Square::allSquares()) {
                Ray& ray = mRays[from.index()][d];
                ray.jump = direction->isKnightJump();
                const Square first = direction->step(from);
                if (!first.isValid()) continue;
                ray.ascending = first.index() > from.index();
                if (ray.jump) {
                    ray.squares = std::uint64_t(1) << first.index();
                    const Square second = direction->step(first);
                    if (second.isValid()) ray.beyondJump = second.index();
                    continue;
                }
                for (Square s = first; s.isValid(); s = direction->step(s)) ray.squares |= std::uint64_t(1) << s.index();
            }
            ++d;
        }
    }

    static int highestBit(std::uint64_t bits) {
        int n = 0;
        for (int shift = 32; shift > 0; shift /= 2) {
            if (bits >> shift) {
                n += shift;
                bits >>= shift;
            }
        }
        return n;
    }

    const Direction* mDirections[16];
    Ray mRays[64][16];
};

// A piece that takes part in an exchange: its square index, the ray from the target it
// stands on, whether it is the king, and its value. Plain numbers, so that the lists need
// no construction.
struct Attacker {
    std::int8_t square;
    std::int8_t direction;
    bool king;
    Score value;
};

// Cheaper pieces first; the king last whatever its value, since it may only take where
// nothing takes it back.
bool takesBefore(const Attacker& a, const Attacker& b) { return a.king != b.king ? b.king : a.value < b.value; }

// A short list of attackers, front first.
class AttackerList {
public:
    bool empty() const { return mSize == 0; }
    const Attacker& front() const { return mAttackers[0]; }
    void pushFront(const Attacker& attacker) {
        for (int i = mSize; i > 0; --i) mAttackers[i] = mAttackers[i - 1];
        mAttackers[0] = attacker;
        ++mSize;
    }
    Attacker popFront() {
        const Attacker first = mAttackers[0];
        for (int i = 1; i < mSize; ++i) mAttackers[i - 1] = mAttackers[i];
        --mSize;
        return first;
    }
    // Stable: in the order of takesBefore; pieces that tie keep their order.
    void sortByValue() {
        for (int i = 1; i < mSize; ++i) {
            const Attacker attacker = mAttackers[i];
            int j = i;
            for (; j > 0 && takesBefore(attacker, mAttackers[j - 1]); --j) mAttackers[j] = mAttackers[j - 1];
            mAttackers[j] = attacker;
        }
    }

private:
    // Every square seen from the target at most once.
    Attacker mAttackers[64];
    int mSize = 0;
};

}  // namespace

QuiescenceSearch::QuiescenceSearch(Game& game, Evaluation* evaluation)
    : AlphaBeta(game), eval(evaluation) {
    mGenerated.reserve(256);
}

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
    // Step 1. The node record, and the best capture so far. The node keeps no line.
    Node node(alpha, beta, depth, nullptr, false);
    SmartPointer<Move> best;
    // Steps 2 and 3. Standing pat.
    Evaluation* evaluation = getEvaluation();
    const Score stand = evaluation->boundedScore(alpha, beta);
    node.score = stand;
    if (stand >= beta) return stand;
    alpha = std::max(alpha, stand);
    // Step 4. The captures.
    PlyMoveList plyList(*this);
    MoveList& moves = plyList.moves;
    const bool complete = !generateMovesToPick(moves, plyList.order);
    bool legalFound = false;
    const Board& board = mGame->board();
    // Step 5. Filters first, so that most captures are never made.
    const int count = static_cast<int>(moves.size());
    for (int i = 0; i < count; ++i) {
        SmartPointer<Move>& move = moves[plyList.order.pick(i)];
        ++mNodes;
        const Score attacker = evaluation->pieceValue(board.at(move->origin()));
        const Score victim = evaluation->pieceValue(board.at(move->destination()));
        if (stand + victim < node.score) continue;
        // The exchange test reads the board as the capture will leave it, so a capture it
        // refuses need not be made: only a list of every move needs its legality.
        const bool passes =
            stand + victim - attacker > beta || staticExchangeBeforeCapture(*move, attacker, victim);
        if (!passes && !complete) continue;
        if (!tryMove(move)) {
            takeBack(move);
            continue;
        }
        if (complete && !legalFound) best = move;
        legalFound = true;
        if (!passes) {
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
    mGenerated.clear();
    generateMovesToPick(mGenerated, mGeneratedOrder);
    mGeneratedOrder.appendInOrder(mGenerated, moves);
    return true;
}

// Stable: equal captures keep their generation order.
bool QuiescenceSearch::generateMovesToPick(MoveList& moves, MoveOrder& order) {
    mGame->generateMoves(moves, true);
    order.clear();
    constexpr int highestRank = 9 * 16;
    for (std::size_t i = 0; i < moves.size(); ++i)
        order.add(static_cast<std::uint64_t>(highestRank - captureRank(*moves[i])), static_cast<std::uint32_t>(i));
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
    return exchangePasses(target, attackerValue, victimValue, board.occupied().bits(), mGame->sideToMove()->opponent());
}

bool QuiescenceSearch::staticExchangeBeforeCapture(const Move& capture, Score attackerValue, Score victimValue) {
    const Board& board = mGame->board();
    const Square& target = capture.destination();
    // The capturing piece leaves its square; the only capture onto an empty square is en
    // passant, whose victim stands beside the target on the capturing pawn's rank.
    std::uint64_t occupied = board.occupied().bits() & ~(std::uint64_t(1) << capture.origin().index());
    if (board.at(target)->isNull())
        occupied &= ~(std::uint64_t(1) << Square(target.file(), capture.origin().rank()).index());
    return exchangePasses(target, attackerValue, victimValue, occupied, mGame->sideToMove());
}

bool QuiescenceSearch::exchangePasses(const Square& target, Score attackerValue, Score victimValue,
                                     std::uint64_t occupied, const Representation::Color* capturing) {
    // The fold of step 6 never wins back more than the first piece taken, the capturer: a
    // capturer no dearer than its victim passes whatever the board.
    if (attackerValue <= victimValue && victimValue >= 0) return true;
    const Board& board = mGame->board();
    const Evaluation& evaluation = *getEvaluation();
    const Rays& rays = Rays::instance();
    AttackerList lists[2];
    // The recapturing side's list first.
    auto listOf = [&](const Piece* piece) -> AttackerList& { return lists[piece->color() == capturing ? 1 : 0]; };
    auto attacker = [&](int square, int direction, const Piece* piece) {
        return Attacker{static_cast<std::int8_t>(square), static_cast<std::int8_t>(direction), piece->isKing(),
                        evaluation.pieceValue(piece)};
    };
    // Step 1. The pieces that attack the target directly, by side: the nearest piece of
    // each line, the piece on each jump.
    for (int d = 0; d < 16; ++d) {
        const Rays::Ray& ray = rays.ray(target, d);
        const std::uint64_t pieces = ray.squares & occupied;
        if (!pieces) continue;
        const int from = Rays::nearest(ray, pieces);
        const Piece* piece = board.at(Square::fromIndex(from));
        if (piece->attacksAlong(rays.direction(d), Square::fromIndex(from), target))
            listOf(piece).pushFront(attacker(from, d, piece));
    }
    // Step 2.
    lists[0].sortByValue();
    lists[1].sortByValue();
    // Steps 3 and 4. The values taken, cheapest attacker first, sides in turn; the next
    // piece behind the one that captured joins its side when it moves that way (beyond a
    // knight on its jump, the square one more jump on). A king, its side's last attacker,
    // takes only when the other side has none left: its side stops there.
    Score values[65];
    int count = 0;
    values[count++] = attackerValue;
    int current = 0;
    while (!lists[current].empty()) {
        if (lists[current].front().king && !lists[1 - current].empty()) break;
        const Attacker taking = lists[current].popFront();
        values[count++] = taking.value;
        const Rays::Ray& ray = rays.ray(target, taking.direction);
        int behind = -1;
        if (ray.jump) {
            // Two jumps from the target lies neither a capture's origin nor an en passant
            // victim, so the board shows that square as the capture leaves it.
            if (ray.squares >> taking.square & 1) behind = ray.beyondJump;
        } else if (const std::uint64_t pieces = Rays::beyond(ray, taking.square) & occupied) {
            behind = Rays::nearest(ray, pieces);
        }
        if (behind >= 0) {
            const Square square = Square::fromIndex(behind);
            const Piece* piece = board.at(square);
            if (piece->movesAlong(*square.directionTo(Square::fromIndex(taking.square)))) {
                AttackerList& list = listOf(piece);
                list.pushFront(attacker(behind, taking.direction, piece));
                list.sortByValue();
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
