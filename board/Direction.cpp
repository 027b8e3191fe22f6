/*
 * Creates the sixteen direction singletons on first use and, for each orthogonal and diagonal one,
 * precomputes a bitboard ray per square so the nearest piece on a line is found by one bit scan.
 * Square::directionTo maps a pair of squares to the direction joining them, caching each answer in
 * a 64 by 64 table. The accessors in the header call createAll whenever their pointer is still
 * null, so callers need no set-up step.
 */
#include "board/Direction.h"

#include <iostream>

#include "board/Board.h"

namespace Orvex {

// Raised by the constructor and destructor and reported by printStatistics.
int Direction::sCreated = 0;
int Direction::sDeleted = 0;
// All null until createAll runs; each accessor tests its pointer and creates the whole set on the
// first null.
const Direction* Direction::sUp = nullptr;
const Direction* Direction::sDown = nullptr;
const Direction* Direction::sLeft = nullptr;
const Direction* Direction::sRight = nullptr;
const Direction* Direction::sUpLeft = nullptr;
const Direction* Direction::sUpRight = nullptr;
const Direction* Direction::sDownLeft = nullptr;
const Direction* Direction::sDownRight = nullptr;
const Direction* Direction::sUpUpLeft = nullptr;
const Direction* Direction::sUpUpRight = nullptr;
const Direction* Direction::sDownDownLeft = nullptr;
const Direction* Direction::sDownDownRight = nullptr;
const Direction* Direction::sUpLeftLeft = nullptr;
const Direction* Direction::sUpRightRight = nullptr;
const Direction* Direction::sDownLeftLeft = nullptr;
const Direction* Direction::sDownRightRight = nullptr;
const Direction* Direction::sNull = nullptr;

namespace {
// Filled by Square::directionTo, one entry per pair of squares on first request.
const Direction* directionCache[64][64];
}  // namespace

// A function-local static, so the list exists when first asked for, whatever order the file-level
// statics start in.
std::list<const Direction*>& Direction::directionList() {
    static std::list<const Direction*> directions;
    return directions;
}

const std::list<const Direction*>& Direction::allDirections() {
    if (directionList().empty()) createAll();
    return directionList();
}

void Direction::createAll() {
    std::list<const Direction*>& list = directionList();
    // Guards against a second call creating duplicate singletons.
    if (!list.empty()) return;
    auto add = [&list](const Direction*& slot, Direction* direction) {
        // Knight jumps get no rays: their nextOccupied returns the jump target instead of
        // scanning.
        if (direction->isOrthogonal() || direction->isDiagonal()) direction->traceRays();
        slot = direction;
        list.push_back(direction);
    };
    add(sUp, new DirectionUp);
    add(sDown, new DirectionDown);
    add(sLeft, new DirectionLeft);
    add(sRight, new DirectionRight);
    add(sUpLeft, new DirectionUpLeft);
    add(sUpRight, new DirectionUpRight);
    add(sDownLeft, new DirectionDownLeft);
    add(sDownRight, new DirectionDownRight);
    add(sUpUpLeft, new DirectionUpUpLeft);
    add(sUpUpRight, new DirectionUpUpRight);
    add(sDownDownLeft, new DirectionDownDownLeft);
    add(sDownDownRight, new DirectionDownDownRight);
    add(sUpLeftLeft, new DirectionUpLeftLeft);
    add(sUpRightRight, new DirectionUpRightRight);
    add(sDownLeftLeft, new DirectionDownLeftLeft);
    add(sDownRightRight, new DirectionDownRightRight);
    // Not added to the list, so allDirections yields the sixteen real directions only.
    sNull = new NullDirection;
}

void Direction::traceRays() {
    // The sign of the index change over one step from this square sets mAscending, which
    // nextOccupied uses to pick the nearest bit.
    const Square centre = Square::fromIndex(27);
    mAscending = step(centre).index() > centre.index();
    // Each square walks step by step until it leaves the board, setting one bit per square passed;
    // the start square is excluded, so a square on the edge in this direction has an empty ray.
    for (const Square& from : Square::allSquares())
        for (Square s = step(from); s.isValid(); s = step(s)) mRays[from.index()] |= std::uint64_t(1) << s.index();
}

// The squares of the ray that hold a piece; the nearest is the lowest or the highest.
Square Direction::nextOccupied(const Square& from, const Board& board) const {
    // Only occupied squares on the ray remain.
    const Bitboard pieces(mRays[from.index()] & board.occupied().bits());
    // No piece on the ray gives the off-board square, which callers test with isValid.
    if (!pieces) return Square(8, 8);
    // Going up in index, the nearest piece holds the lowest set bit; going down, the highest.
    return Square::fromIndex(mAscending ? pieces.lowestBitIndex() : pieces.highestBitIndex());
}

// The target may be empty or off the board; the board is not consulted.
Square KnightDirection::nextOccupied(const Square& from, const Board&) const { return step(from); }

void Direction::printStatistics() {
    std::cout << "Direction: " << sCreated << " instances created" << std::endl;
    std::cout << "Direction: " << sDeleted << " instances deleted" << std::endl;
    std::cout << "Direction: " << sCreated - sDeleted << " instances left" << std::endl;
}

const Direction* Square::directionTo(const Square& target) const {
    // A null entry means not yet computed; computeDirectionTo returns one of the singletons, never
    // null, so each pair is computed once.
    const Direction*& cached = directionCache[index()][target.index()];
    if (!cached) cached = computeDirectionTo(target);
    return cached;
}

const Direction* Square::computeDirectionTo(const Square& target) const {
    // Differences lie between minus seven and seven.
    const signed char dFile = static_cast<signed char>(target.file() - file());
    const signed char dRank = static_cast<signed char>(target.rank() - rank());
    if (dFile == 0) {
        if (dRank == 0) return Direction::nullDirection();
        return dRank > 0 ? Direction::up() : Direction::down();
    }
    if (dRank == 0) return dFile > 0 ? Direction::right() : Direction::left();
    // From file 2 rank 1 to file 5 rank 4, dFile and dRank are both 3, giving upRight.
    if (dRank == dFile) return dRank > 0 ? Direction::upRight() : Direction::downLeft();
    if (dRank == -dFile) return dRank > 0 ? Direction::upLeft() : Direction::downRight();
    // The eight knight offsets come next, such as dRank minus one and dFile minus two for
    // downLeftLeft.
    if (dRank == -1) {
        if (dFile == -2) return Direction::downLeftLeft();
        if (dFile == 2) return Direction::downRightRight();
    }
    if (dRank == -2) {
        if (dFile == -1) return Direction::downDownLeft();
        if (dFile == 1) return Direction::downDownRight();
    }
    if (dRank == 1) {
        if (dFile == -2) return Direction::upLeftLeft();
        if (dFile == 2) return Direction::upRightRight();
    }
    if (dRank == 2) {
        if (dFile == -1) return Direction::upUpLeft();
        if (dFile == 1) return Direction::upUpRight();
    }
    // Any other offset, such as one file and three ranks, shares the null direction with equal
    // squares.
    return Direction::nullDirection();
}

}  // namespace Orvex
