#ifndef ORVEX_DIRECTION_H
#define ORVEX_DIRECTION_H

#include <cstdint>
#include <list>

#include "board/Square.h"

namespace Orvex {

class Board;

// One of the sixteen ways to move from a square (four orthogonal and four diagonal steps,
// eight knight jumps), or the null direction between squares on no common line. Each is a
// singleton of its own class.
class Direction {
public:
    virtual ~Direction() { ++sDeleted; }
    Direction(const Direction&) = delete;
    Direction& operator=(const Direction&) = delete;

    virtual Square step(const Square& square) const = 0;
    virtual bool isUp() const { return false; }
    virtual bool isDown() const { return false; }
    virtual bool isRight() const { return false; }
    virtual bool isLeft() const { return false; }
    virtual bool isUpLeft() const { return false; }
    virtual bool isUpRight() const { return false; }
    virtual bool isDownLeft() const { return false; }
    virtual bool isDownRight() const { return false; }
    virtual bool isOrthogonal() const { return false; }
    virtual bool isDiagonal() const { return false; }
    virtual bool isKnightJump() const { return false; }
    virtual bool isNull() const { return false; }
    // The first occupied square along the ray from the square, or an invalid square when
    // the ray leaves the board first.
    virtual Square nextOccupied(const Square& from, const Board& board) const;

    static const Direction* up() { return singleton(sUp); }
    static const Direction* down() { return singleton(sDown); }
    static const Direction* left() { return singleton(sLeft); }
    static const Direction* right() { return singleton(sRight); }
    static const Direction* upLeft() { return singleton(sUpLeft); }
    static const Direction* upRight() { return singleton(sUpRight); }
    static const Direction* downLeft() { return singleton(sDownLeft); }
    static const Direction* downRight() { return singleton(sDownRight); }
    static const Direction* upUpLeft() { return singleton(sUpUpLeft); }
    static const Direction* upUpRight() { return singleton(sUpUpRight); }
    static const Direction* downDownLeft() { return singleton(sDownDownLeft); }
    static const Direction* downDownRight() { return singleton(sDownDownRight); }
    static const Direction* upLeftLeft() { return singleton(sUpLeftLeft); }
    static const Direction* upRightRight() { return singleton(sUpRightRight); }
    static const Direction* downLeftLeft() { return singleton(sDownLeftLeft); }
    static const Direction* downRightRight() { return singleton(sDownRightRight); }
    static const Direction* nullDirection() { return singleton(sNull); }

    // The sixteen directions (not the null one) in the order Up, Down, Left, Right, UpLeft,
    // UpRight, DownLeft, DownRight, then the knight jumps; created on first use.
    static const std::list<const Direction*>& allDirections();
    static void createAll();
    static void printStatistics();

    static int sCreated;
    static int sDeleted;

protected:
    Direction() : mRays(), mAscending(false) { ++sCreated; }

private:
    // Records the squares from each square to the edge of the board along this line
    // direction, so that nextOccupied finds the nearest piece by a bit scan, not a walk.
    void traceRays();

    static const Direction* singleton(const Direction* const& instance) {
        if (!instance) createAll();
        return instance;
    }
    static std::list<const Direction*>& directionList();

    static const Direction* sUp;
    static const Direction* sDown;
    static const Direction* sLeft;
    static const Direction* sRight;
    static const Direction* sUpLeft;
    static const Direction* sUpRight;
    static const Direction* sDownLeft;
    static const Direction* sDownRight;
    static const Direction* sUpUpLeft;
    static const Direction* sUpUpRight;
    static const Direction* sDownDownLeft;
    static const Direction* sDownDownRight;
    static const Direction* sUpLeftLeft;
    static const Direction* sUpRightRight;
    static const Direction* sDownLeftLeft;
    static const Direction* sDownRightRight;
    static const Direction* sNull;

    std::uint64_t mRays[64];
    // Square indexes grow along the direction.
    bool mAscending;
};

class OrthogonalDirection : public Direction {
public:
    bool isOrthogonal() const override { return true; }
};

class DiagonalDirection : public Direction {
public:
    bool isDiagonal() const override { return true; }
};

// A jump cannot be blocked: the next "occupied" square is the one jumped to.
class KnightDirection : public Direction {
public:
    bool isKnightJump() const override { return true; }
    Square nextOccupied(const Square& from, const Board& board) const override;
};

class NullDirection : public Direction {
public:
    Square step(const Square& square) const override { return square; }
    bool isNull() const override { return true; }
    Square nextOccupied(const Square& from, const Board&) const override { return from; }
};

class DirectionUp : public OrthogonalDirection {
public:
    Square step(const Square& s) const override { return s.up(); }
    bool isUp() const override { return true; }
};

class DirectionDown : public OrthogonalDirection {
public:
    Square step(const Square& s) const override { return s.down(); }
    bool isDown() const override { return true; }
};

class DirectionLeft : public OrthogonalDirection {
public:
    Square step(const Square& s) const override { return s.left(); }
    bool isLeft() const override { return true; }
};

class DirectionRight : public OrthogonalDirection {
public:
    Square step(const Square& s) const override { return s.right(); }
    bool isRight() const override { return true; }
};

class DirectionUpLeft : public DiagonalDirection {
public:
    Square step(const Square& s) const override { return s.up().left(); }
    bool isUpLeft() const override { return true; }
};

class DirectionUpRight : public DiagonalDirection {
public:
    Square step(const Square& s) const override { return s.up().right(); }
    bool isUpRight() const override { return true; }
};

class DirectionDownLeft : public DiagonalDirection {
public:
    Square step(const Square& s) const override { return s.down().left(); }
    bool isDownLeft() const override { return true; }
};

class DirectionDownRight : public DiagonalDirection {
public:
    Square step(const Square& s) const override { return s.down().right(); }
    bool isDownRight() const override { return true; }
};

class DirectionUpUpLeft : public KnightDirection {
public:
    Square step(const Square& s) const override { return s.up().up().left(); }
};

class DirectionUpUpRight : public KnightDirection {
public:
    Square step(const Square& s) const override { return s.up().up().right(); }
};

class DirectionDownDownLeft : public KnightDirection {
public:
    Square step(const Square& s) const override { return s.down().down().left(); }
};

class DirectionDownDownRight : public KnightDirection {
public:
    Square step(const Square& s) const override { return s.down().down().right(); }
};

class DirectionUpLeftLeft : public KnightDirection {
public:
    Square step(const Square& s) const override { return s.up().left().left(); }
};

class DirectionUpRightRight : public KnightDirection {
public:
    Square step(const Square& s) const override { return s.up().right().right(); }
};

class DirectionDownLeftLeft : public KnightDirection {
public:
    Square step(const Square& s) const override { return s.down().left().left(); }
};

class DirectionDownRightRight : public KnightDirection {
public:
    Square step(const Square& s) const override { return s.down().right().right(); }
};

}  // namespace Orvex

#endif
