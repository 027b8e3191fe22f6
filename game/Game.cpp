#include "game/Game.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "../include/Assert.h"
#include "board/CapturingMove.h"
#include "board/Direction.h"
#include "board/EnPassantMove.h"
#include "game/CastlingSentry.h"
#include "game/CheckSentry.h"
#include "game/EnPassantSentry.h"
#include "game/RepetitionSentry.h"

namespace Orvex {

using Representation::Color;

Game::Game()
    : mSideToMove(Representation::white),
      mCheckSentry(new CheckSentry),
      mEnPassantSentry(new EnPassantSentry),
      mCastlingSentry(new CastlingSentry),
      mRepetitionSentry(new RepetitionSentry) {
    mBoard.setStartPosition();
    mCheckSentry->attach(*this);
    mEnPassantSentry->attach(*this);
    mCastlingSentry->attach(*this);
    mRepetitionSentry->attach(*this);
    mRecaptureFlags.push_back(false);
    mCaptureSquares.push_back(Square(8, 8));
}

Game::~Game() {
    delete mRepetitionSentry;
    delete mCastlingSentry;
    delete mEnPassantSentry;
    delete mCheckSentry;
    while (!mObservers.empty()) mObservers.front()->detach();
}

void Game::addObserver(GameObserver& observer) {
    if (&observer == mCheckSentry) ORVEX_ASSERT(observer.isLateObserver());
    (observer.isLateObserver() ? mLateObservers : mObservers).push_front(&observer);
}

void Game::removeObserver(GameObserver& observer) {
    if (observer.isLateObserver()) {
        auto it = std::find(mLateObservers.begin(), mLateObservers.end(), &observer);
        ORVEX_ASSERT(it != mLateObservers.end());
        mLateObservers.erase(it);
    } else {
        auto it = std::find(mObservers.begin(), mObservers.end(), &observer);
        ORVEX_ASSERT(it != mObservers.end());
        mObservers.erase(it);
    }
}

void Game::basicDoMove(Move& move) {
    // Step 1. The move must fit the position; the king's safety is the callers' test.
    if (!move.isLegal(*this)) {
        std::cerr << "illegal move " << move << std::endl;
        mBoard.print(std::cerr);
        std::cerr << (mSideToMove->isWhite() ? "White" : "Black") << " to move" << std::endl;
        throw std::runtime_error("illegal move");
    }
    // Step 2. Ordinary observers see the position before the move, the mover to move.
    for (GameObserver* observer : mObservers) move.makeOn(*observer);
    // Steps 3 and 4. Change the board and pass the move.
    move.makeOn(mBoard);
    mSideToMove = mSideToMove->opponent();
    // Step 5. The per-ply records; pushed before the late observers so that the check
    // sentry's take-back of a move that captured a king finds them balanced.
    mRecaptureFlags.push_back(false);
    mCaptureSquares.push_back(Square(8, 8));
    // Step 6. Late observers see the position after the move.
    for (GameObserver* observer : mLateObservers) move.makeOn(*observer);
}

void Game::doCapturingMove(CapturingMove& move) {
    basicDoMove(move);
    mCaptureSquares.pop_back();
    mRecaptureFlags.back() = mCaptureSquares.back().index() == move.destination().index();
    mCaptureSquares.push_back(move.destination());
}

void Game::basicTakeBack(Move& move) {
    move.takeBackOn(mBoard);
    mSideToMove = mSideToMove->opponent();
    for (GameObserver* observer : mObservers) move.takeBackOn(*observer);
    for (GameObserver* observer : mLateObservers) move.takeBackOn(*observer);
    mRecaptureFlags.pop_back();
    mCaptureSquares.pop_back();
}

// A null move changes no square, so the late observers are not told.
void Game::doNullMove() {
    mSideToMove = mSideToMove->opponent();
    for (GameObserver* observer : mObservers) observer->doNullMove();
    mRecaptureFlags.push_back(false);
    mCaptureSquares.push_back(Square(8, 8));
}

void Game::takeBackNullMove() {
    mSideToMove = mSideToMove->opponent();
    for (GameObserver* observer : mObservers) observer->takeBackNullMove();
    mRecaptureFlags.pop_back();
    mCaptureSquares.pop_back();
}

namespace {

// The attack tests work on any board, so that setPosition can try a position before the
// game takes it over.
bool isAttackedAlongOn(const Board& board, const Direction& direction, const Square& square, const Color* by) {
    const Square from = direction.nextOccupied(square, board);
    if (!from.isValid()) return false;
    const Piece* piece = board.at(from);
    return piece->color() == by && piece->attacksAlong(direction, from, square);
}

// Per square, the squares from which a White pawn (0) or a Black pawn (1) attacks it: one
// rank behind it from the pawn's side, on each neighbouring file.
struct PawnAttackers {
    std::uint64_t of[2][64];
    constexpr PawnAttackers() : of() {
        for (int n = 0; n < 64; ++n) {
            const int file = n >> 3, rank = n & 7;
            for (int neighbour : {file - 1, file + 1}) {
                if (neighbour < 0 || neighbour > 7) continue;
                if (rank > 0) of[0][n] |= std::uint64_t(1) << (8 * neighbour + rank - 1);
                if (rank < 7) of[1][n] |= std::uint64_t(1) << (8 * neighbour + rank + 1);
            }
        }
    }
};

constexpr PawnAttackers kPawnAttackers;

// The walk over the sixteen directions, each asking the first piece on it whether it
// attacks along that direction, answers the same as these attack sets from the square:
// along a knight jump only a knight attacks; along a line a rook or queen (orthogonal) or
// a bishop or queen (diagonal) does when it is the first piece, a king when it stands next
// to the square, a pawn when it stands diagonally next to it on the rank behind it.
bool isAttackedOn(const Board& board, const Square& square, const Color* by) {
    const int side = by == Representation::white ? Board::WhiteKings : Board::BlackKings;
    auto pieces = [&](int whiteSet) { return board.letterSet(side + whiteSet).bits(); };
    const std::uint64_t queens = pieces(Board::WhiteQueens);
    return (Bitboard::knightAttacks(square).bits() & pieces(Board::WhiteKnights)) ||
           (Bitboard::kingAttacks(square).bits() & pieces(Board::WhiteKings)) ||
           (kPawnAttackers.of[side == Board::WhiteKings ? 0 : 1][square.index()] & pieces(Board::WhitePawns)) ||
           (board.orthogonalAttacks(square).bits() & (pieces(Board::WhiteRooks) | queens)) ||
           (board.diagonalAttacks(square).bits() & (pieces(Board::WhiteBishops) | queens));
}

}  // namespace

bool Game::isAttacked(const Square& square, const Color* by) const { return isAttackedOn(mBoard, square, by); }

bool Game::isAttackedAlong(const Direction& direction, const Square& square, const Color* by) const {
    return isAttackedAlongOn(mBoard, direction, square, by);
}

bool Game::isInCheck(const Color* color) const { return mCheckSentry->isInCheck(color); }

bool Game::isRepeatedPosition() const { return mRepetitionSentry->isRepeatedPosition(); }

Square Game::enPassantSquare() const { return mEnPassantSentry->enPassantSquare(); }

Square Game::findKing(const Color* color) const { return mCheckSentry->findKing(color); }

void Game::generateMoves(MoveList& moves, bool capturesOnly) {
    // Step 1. Every piece of the side to move, in square order: the squares of the side's
    // set, lowest first.
    for (Bitboard own = mBoard.piecesOf(mSideToMove); own; own.removeFirst()) {
        const Square square = Square::fromIndex(own.lowestBitIndex());
        mBoard.at(square)->generateMoves(moves, square, mBoard, capturesOnly);
    }
    // Step 2. Castling.
    if (!capturesOnly) mCastlingSentry->addCastlingMoves(moves);
    // Step 3. En passant, from the right of the double-stepped pawn, then from its left.
    const Square target = enPassantSquare();
    if (!target.isValid()) return;
    const Square passed = mSideToMove->isWhite() ? target.down() : target.up();
    for (const Square& from : {passed.right(), passed.left()}) {
        if (!from.isValid()) continue;
        const Piece* piece = mBoard.at(from);
        if (piece->color() == mSideToMove && piece->symbol() == 'P')
            moves.emplace_back(new EnPassantMove(from, target, passed));
    }
}

bool Game::isStalemate() {
    // Step 1. The side that has just moved left its king attacked: not a final position.
    if (isInCheck(mSideToMove->opponent())) return false;
    // Step 2. Every move of the side to move.
    const Color* mover = mSideToMove;
    MoveList moves;
    moves.reserve(256);
    generateMoves(moves, false);
    // Step 3. Each is made and taken back, without an early exit, so every observer sees
    // balanced pairs.
    bool result = true;
    for (SmartPointer<Move>& move : moves) {
        move->makeOn(*this);
        result = result && isInCheck(mover);
        move->takeBackOn(*this);
    }
    return result;
}

bool Game::isLegalMove(Move& move) {
    if (!move.isLegal(*this)) return false;
    const Color* mover = mSideToMove;
    move.makeOn(*this);
    const bool kingSafe = !isInCheck(mover);
    move.takeBackOn(*this);
    return kingSafe;
}

bool Game::allowsCastling(const CastlingMove& move) const { return mCastlingSentry->allows(move); }

namespace {

// Exactly one king of each colour.
bool hasOneKingEach(const Board& board) {
    int white = 0, black = 0;
    for (const Square& square : Square::allSquares()) {
        const Piece* piece = board.at(square);
        if (piece->isKing()) ++(piece->color()->isWhite() ? white : black);
    }
    return white == 1 && black == 1;
}

// The king of that colour is attacked; the board holds one king of each colour.
bool isKingAttacked(const Board& board, const Color* color) {
    for (const Square& square : Square::allSquares()) {
        const Piece* piece = board.at(square);
        if (piece->isKing() && piece->color() == color) return isAttackedOn(board, square, color->opponent());
    }
    return false;
}

// An en passant target for the side to move: on the sixth rank (third for Black), empty,
// with an opposing pawn just behind it and the square it came from empty.
bool isEnPassantTarget(const Board& board, const Square& square, const Color* side) {
    if (!square.isValid() || square.rank() != (side->isWhite() ? 5 : 2)) return false;
    if (!board.at(square)->isNull()) return false;
    const Square origin = side->isWhite() ? square.up() : square.down();
    if (!board.at(origin)->isNull()) return false;
    const Piece* pawn = board.at(side->isWhite() ? square.down() : square.up());
    return pawn->isPawn() && pawn->color() == side->opponent();
}

const Color* sideFromLetter(int letter) {
    if (letter == 'w') return Representation::white;
    if (letter == 'b') return Representation::black;
    return nullptr;
}

// "-" or letters from "KQkq".
bool isCastlingField(const std::string& field) {
    if (field == "-") return true;
    return !field.empty() && field.find_first_not_of("KQkq") == std::string::npos;
}

// "-" gives no square; otherwise a square on the third or sixth rank.
bool readEnPassantField(const std::string& field, Square& target) {
    if (field == "-") {
        target = Square(8, 8);
        return true;
    }
    if (field.size() != 2 || field[0] < 'a' || field[0] > 'h' || (field[1] != '3' && field[1] != '6')) return false;
    target = Square(field[0] - 'a', field[1] - '1');
    return true;
}

// What the text after the placement sets; each starts as the game has it.
struct SetUpFields {
    const Color* side;
    int rights;
    Square enPassant;
};

// Reads the fields after the placement: after a '/' only the side letter, then at most
// white space; after white space the FEN side, castling and en passant fields, as many
// as are there, and anything after them. False when a field present is malformed.
bool readSetUpFields(std::istream& in, SetUpFields& fields) {
    if (in.peek() == '/') {
        in.get();
        fields.side = sideFromLetter(in.get());
        return fields.side && (in >> std::ws).eof();
    }
    std::string field;
    if (!(in >> field)) return true;
    fields.side = field.size() == 1 ? sideFromLetter(field[0]) : nullptr;
    if (!fields.side) return false;
    if (!(in >> field)) return true;
    if (!isCastlingField(field)) return false;
    fields.rights = CastlingSentry::rightsFromField(field);
    fields.enPassant = Square(8, 8);
    return !(in >> field) || readEnPassantField(field, fields.enPassant);
}

}  // namespace

bool Game::setPosition(const std::string& text) {
    // Step 1. Read the placement onto a scratch board: the game changes only once the
    // whole position has been found sound.
    std::istringstream in(text);
    Board scratch;
    if (!scratch.readPlacement(in) || !hasOneKingEach(scratch)) return false;
    // Step 2. The side, castling rights and en passant square the text gives; what it
    // does not give is kept from the game.
    SetUpFields fields{mSideToMove, mCastlingSentry->castlingRights(), enPassantSquare()};
    if (!readSetUpFields(in, fields)) return false;
    // Step 3. The side not to move must not stand in check: the first move could take its
    // king.
    if (isKingAttacked(scratch, fields.side->opponent())) return false;
    // Step 4. The game takes the position over.
    std::istringstream placement(text);
    mBoard.readPlacement(placement);
    mSideToMove = fields.side;
    // Step 5. Every record starts afresh, as in a new game. The castling sentry drops the
    // rights whose pieces are away; an en passant square that no double step can have left
    // is dropped, as a capture of a pawn that is not there could not be taken back.
    const Square target = isEnPassantTarget(mBoard, fields.enPassant, fields.side) ? fields.enPassant : Square(8, 8);
    mCastlingSentry->startAfresh(fields.rights);
    mEnPassantSentry->startAfresh(target);
    mRepetitionSentry->startAfresh();
    mRecaptureFlags.assign(1, false);
    mCaptureSquares.assign(1, Square(8, 8));
    // Step 6. The check sentry finds the kings and the check flags of the new position.
    mCheckSentry->detach();
    mCheckSentry->attach(*this);
#ifndef NDEBUG
    ORVEX_ASSERT(mBoard.isConsistent());
#endif
    return true;
}

std::string Game::getEpdString() const {
    std::ostringstream text;
    mBoard.writePlacement(text);
    text << ' ' << (mSideToMove->isWhite() ? "w" : "b") << ' ' << mCastlingSentry->castlingRightsText() << ' '
         << mEnPassantSentry->enPassantText();
    return text.str();
}

std::string Game::getForsytheString() const {
    std::ostringstream text;
    mBoard.writePlacement(text);
    text << '/' << (mSideToMove->isWhite() ? 'w' : 'b');
    return text.str();
}

bool Game::hasCastled(const Color* color) const { return mCastlingSentry->hasCastled(color); }

bool Game::mayCastle(const Color* color) const { return mCastlingSentry->mayCastle(color); }

void Game::printLatex(std::ostream& out) const {
    out << "\\begin{position}\n";
    mBoard.printLatex(out);
    out << (mSideToMove->isWhite() ? "\\global\\Whitetrue" : "\\global\\Whitefalse") << "\\global\\movecount=1\n";
    out << "\\end{position}\n";
}

}  // namespace Orvex
