/*
 * Generates pseudo-legal moves for each piece kind, answers which directions a piece moves or
 * attacks along, and creates pieces from a colour or a FEN letter. Sliders, knight and king share
 * addPieceMoves, which masks an attack bitboard by the own and opponent piece sets; pawns build
 * pushes, double steps, captures and promotions square by square. Pieces of the base class's size
 * come from a class-wide free list and other sizes from the heap, through the same operator new
 * and delete.
 */
#include "board/Piece.h"

#include <iostream>

#include "board/Board.h"
#include "board/CapturingMove.h"
#include "board/Direction.h"
#include "board/DoubleStep.h"
#include "board/PromotingCapture.h"
#include "board/PromotingMove.h"
#include "board/SimpleMove.h"

namespace Orvex {

using Representation::Color;

// The base version adds nothing; moving kinds override it.
void Piece::generateMoves(MoveList&, const Square&, const Board&, bool) const {}

bool Piece::movesAlong(const Direction&) const { return false; }

namespace {

// Appends a move to every target: a capture where an opponent piece stands.
void addMovesTo(Bitboard targets, MoveList& moves, const Square& from, const Bitboard& opponent) {
    // Takes the lowest remaining target each turn and removes it, until no bits are left.
    while (targets) {
        const Square to = targets.firstSquare();
        // An opponent piece on the target makes a capture; otherwise a plain move.
        if (opponent.contains(to))
            moves.emplace_back(new CapturingMove(from, to));
        else
            moves.push_back(SimpleMove::create(from, to));
        targets.removeFirst();
    }
}

// The moves of a piece of this colour to its attacked squares: opponent pieces only, or
// every square not held by an own piece. The sides' sets are told apart by comparing the
// colour with White.
void addPieceMoves(Bitboard attacks, MoveList& moves, const Square& from, const Board& board, const Color* color,
                   bool capturesOnly) {
    // Colours are singletons, so pointer comparison decides the side.
    const bool white = color == Representation::white;
    const Bitboard& own = white ? board.whitePieces() : board.blackPieces();
    const Bitboard& opponent = white ? board.blackPieces() : board.whitePieces();
    // Captures only keep attacked opponent squares; otherwise every attacked square not held by an
    // own piece, empty or enemy.
    addMovesTo(capturesOnly ? attacks & opponent : attacks & ~own, moves, from, opponent);
}

}  // namespace

// Sliders, knight and king: one attack-set lookup, then a walk over its bits, so the moves
// come out in ascending order of the destination.
void LongMovingPiece::generateMoves(MoveList& moves, const Square& from, const Board& board, bool capturesOnly) const {
    // Attacks here depend on the board's occupancy, as slider rays stop at the first piece.
    addPieceMoves(attacks(board, from), moves, from, board, color(), capturesOnly);
}

bool LongMovingPiece::attacksAlong(const Direction& direction, const Square&, const Square&) const {
    // The squares are not consulted: moving along the direction is enough.
    return movesAlong(direction);
}

void ShortMovingPiece::generateMoves(MoveList& moves, const Square& from, const Board& board, bool capturesOnly) const {
    // Attacks depend only on the square, not on the board.
    addPieceMoves(attacks(from), moves, from, board, color(), capturesOnly);
}

bool Queen::movesAlong(const Direction& d) const { return d.isOrthogonal() || d.isDiagonal(); }
Bitboard Queen::attacks(const Board& board, const Square& s) const {
    return board.orthogonalAttacks(s) | board.diagonalAttacks(s);
}

bool Rook::movesAlong(const Direction& d) const { return d.isOrthogonal(); }
Bitboard Rook::attacks(const Board& board, const Square& s) const { return board.orthogonalAttacks(s); }

bool Bishop::movesAlong(const Direction& d) const { return d.isDiagonal(); }
Bitboard Bishop::attacks(const Board& board, const Square& s) const { return board.diagonalAttacks(s); }

bool Knight::movesAlong(const Direction& d) const { return d.isKnightJump(); }
bool Knight::attacksAlong(const Direction& d, const Square&, const Square&) const { return d.isKnightJump(); }

bool King::attacksAlong(const Direction& d, const Square& from, const Square& target) const {
    // Without this test a jump from the target could land on the king's square and count as an
    // attack.
    if (d.isKnightJump()) return false;
    // One step along the direction from the target must reach the king; for a king on rank 0 and a
    // target straight above it, stepping down from the target reaches the king.
    const Square next = d.step(target);
    return next.isValid() && next.index() == from.index();
}

bool Pawn::attacksAlong(const Direction& d, const Square& from, const Square& target) const {
    // Only diagonals count, and only a target one rank ahead in the pawn's direction of travel.
    if (!d.isDiagonal()) return false;
    return color() == Representation::white ? target.rank() == from.rank() + 1 : target.rank() == from.rank() - 1;
}

// Rank 7 for White and rank 0 for Black.
bool Pawn::isOnLastRank(const Square& square) const { return square.rank() == (color() == Representation::white ? 7 : 0); }

void Pawn::generateMoves(MoveList& moves, const Square& from, const Board& board, bool capturesOnly) const {
    const bool white = color() == Representation::white;
    // Step 1. A pawn on its last rank (only a set-up position has one) cannot move.
    const Square forward = white ? from.up() : from.down();
    if (!forward.isValid()) return;
    // Step 2. Pushes, and the double step from the start rank.
    if (!capturesOnly && board.at(forward)->isNull()) {
        // addPushes turns a push onto the last rank into promotions.
        addPushes(moves, from, forward);
        // Start rank 1 for White and 6 for Black; the square in front was found empty above, so
        // only the second square is tested here.
        if (from.rank() == (white ? 1 : 6)) {
            const Square twoAhead = white ? forward.up() : forward.down();
            // The square passed over is recorded as the en passant square.
            if (board.at(twoAhead)->isNull()) moves.emplace_back(DoubleStep::create(from, twoAhead, forward));
        }
    }
    // Step 3. Captures, left side first.
    const Color* opponent = white ? Representation::black : Representation::white;
    // Off-board targets at the edge files are skipped; only a piece of the opponent's colour on
    // the target gives a capture.
    for (const Square& target : {forward.left(), forward.right()})
        if (target.isValid() && board.at(target)->color() == opponent) addCaptures(moves, from, target);
}

void Pawn::addPushes(MoveList& moves, const Square& from, const Square& to) const {
    if (!isOnLastRank(to)) {
        moves.push_back(SimpleMove::create(from, to));
        return;
    }
    // Four promotions, queen first, each with a newly created piece of the pawn's colour.
    for (Piece* promotion : {newQueen(color()), newRook(color()), newBishop(color()), newKnight(color())})
        moves.emplace_back(new PromotingMove(from, to, promotion));
}

void Pawn::addCaptures(MoveList& moves, const Square& from, const Square& to) const {
    if (!isOnLastRank(to)) {
        moves.emplace_back(new CapturingMove(from, to));
        return;
    }
    // As for pushes, one capture per promotion piece.
    for (Piece* promotion : {newQueen(color()), newRook(color()), newBishop(color()), newKnight(color())})
        moves.emplace_back(new PromotingCapture(from, to, promotion));
}

// Each clone builds a new piece of the same kind and colour through the factories below.
Piece* Queen::clone() const { return newQueen(color()); }
Piece* Rook::clone() const { return newRook(color()); }
Piece* Bishop::clone() const { return newBishop(color()); }
Piece* Knight::clone() const { return newKnight(color()); }
Piece* King::clone() const { return newKing(color()); }
Piece* Pawn::clone() const { return newPawn(color()); }
Piece* NullPiece::clone() const { return newNullPiece(); }

MovePool Piece::sFreeList;

// The base class's size is passed so that pieces of other sizes bypass the list.
void* Piece::operator new(std::size_t s) { return sFreeList.take(s, sizeof(Piece)); }

void Piece::operator delete(void* block, std::size_t s) { sFreeList.give(block, s, sizeof(Piece)); }

Piece* newKing(const Color* color) { return new King(color); }
Piece* newQueen(const Color* color) { return new Queen(color); }
Piece* newRook(const Color* color) { return new Rook(color); }
Piece* newBishop(const Color* color) { return new Bishop(color); }
Piece* newKnight(const Color* color) { return new Knight(color); }
Piece* newPawn(const Color* color) { return new Pawn(color); }
Piece* newNullPiece() { return new NullPiece(); }

Piece* pieceFromFenLetter(char letter) {
    // Capital letters are White and everything else Black.
    const Color* color = (letter >= 'A' && letter <= 'Z') ? Representation::white : Representation::black;
    // Setting this bit lower-cases an ASCII letter, so 'Q' and 'q' both reach the queen case.
    switch (letter | 0x20) {
        case 'b': return newBishop(color);
        case 'k': return newKing(color);
        case 'n': return newKnight(color);
        case 'p': return newPawn(color);
        case 'q': return newQueen(color);
        case 'r': return newRook(color);
        default: break;
    }
    // An unknown letter yields null after the message, so callers must check the result.
    std::cerr << "unknown piece " << letter << std::endl;
    return nullptr;
}

}  // namespace Orvex
