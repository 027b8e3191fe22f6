#include "game/SanNotation.h"

#include <iostream>

#include "board/Board.h"
#include "board/Move.h"
#include "board/Piece.h"
#include "game/Game.h"
#include "include/Assert.h"

namespace Orvex {

namespace {

char fileLetter(const Square& square) { return static_cast<char>('a' + square.file()); }
char rankDigit(const Square& square) { return static_cast<char>('1' + square.rank()); }

}  // namespace

SanNotation::SanNotation(const SmartPointer<Move>& move, Game& game)
    : _move(move), mGame(&game) {
    if (!_move->isLegal(game)) {
        std::cerr << std::endl;
        game.board().print(std::cerr);
        _move->print(std::cerr);
        std::cerr << std::endl;
    }
    ORVEX_ASSERT(_move->isLegal(game));
    calculateFlags();
}

SanNotation::SanNotation(const std::string& text, Game& game)
    : mText(text), mGame(&game) {
    parse();
}

SanNotation::~SanNotation() = default;

int SanNotation::fromFile() const { return _move->origin().file(); }

int SanNotation::fromRank() const { return _move->origin().rank(); }

void SanNotation::setPromotion(char letter) {
    mPromotion = true;
    mPromotionLetter = letter;
}

void SanNotation::setCastling(bool isLong) {
    mCastling = true;
    mLongCastling = isLong;
}

bool SanNotation::matches(Move& move) const { return move.matches(*this); }

// Disambiguation looks at the pseudo-legal moves, so a pinned piece still counts as a rival:
// that keeps the text of every generated move unique among them, which parse relies on.
void SanNotation::calculateFlags() {
    if (mFlagsDone) return;
    // Step 1. Once only.
    mFlagsDone = true;
    Game& game = *mGame;
    const Square from = _move->origin();

    // Step 2. Check and mate are seen after the move, from the side then to move.
    _move->makeOn(game);
    mCheck = false;
    mMate = false;
    if (game.isInCheck(game.sideToMove())) {
        if (game.isStalemate())
            mMate = true;
        else
            mCheck = true;
    }
    _move->takeBackOn(game);

    // Step 3. The piece letter; pawns have none.
    const Piece* piece = game.board().at(from);
    ORVEX_ASSERT(piece != 0);
    ORVEX_ASSERT(!piece->isNull());
    const char kind = piece->fenLetter();
    mPrefix.clear();
    if (piece->symbol() != 'P') mPrefix += piece->symbol();

    // Step 4. Promotion and castling come from the move itself.
    _move->annotate(*this);

    // Step 5. The rivals are the generated moves of the same kind of piece to the same square.
    MoveList moves;
    moves.reserve(256);
    game.generateMoves(moves, false);

    // Step 6. Both disambiguation flags are still clear, so matching means the destination.
    MoveList candidates;
    candidates.reserve(256);
    const int to = _move->destination().index();
    for (const SmartPointer<Move>& move : moves)
        if (move->destination().index() == to && game.board().at(move->origin())->fenLetter() == kind &&
            move->matches(*this))
            candidates.push_back(move);

    // Step 7. A move the game does not generate is reported and written with its full origin.
    if (candidates.empty()) {
        std::cerr << "error" << std::endl;
        _move->print(std::cerr);
        game.board().print(std::cerr);
    }

    // Step 8. Alone: nothing to add.
    if (candidates.size() == 1) return;

    // Steps 9 and 10. The file, else the rank, when it leaves one move. A promoting capture
    // matches with each of its four pieces, hence the division.
    auto countMatching = [&]() {
        std::size_t count = 0;
        for (const SmartPointer<Move>& move : candidates)
            if (move->matches(*this)) ++count;
        return mPromotion ? count / 4 : count;
    };
    mNeedsFile = true;
    if (countMatching() == 1) return;
    mNeedsFile = false;
    mNeedsRank = true;
    if (countMatching() == 1) return;

    // Step 11. Both, also for a move without candidates.
    mNeedsFile = true;
    mNeedsRank = true;
}

void SanNotation::write(std::ostream& out) { out << toString(); }

// Built in a string rather than a stream: reading writes one text per generated move.
std::string SanNotation::toString() {
    calculateFlags();
    const Square from = _move->origin();
    const Square to = _move->destination();
    std::string text;
    if (mCastling) {
        text = mLongCastling ? "O-O-O" : "O-O";
    } else {
        text = mPrefix;
        if (mNeedsFile) text += fileLetter(from);
        if (mNeedsRank) text += rankDigit(from);
        if (_move->isCapture()) {
            // A pawn has no prefix; the board is not read again, so the text stays right
            // after the game has moved on.
            if (mPrefix.empty() && !mNeedsFile) text += fileLetter(from);
            text += 'x';
        }
        text += fileLetter(to);
        text += rankDigit(to);
        if (mPromotion) {
            text += '=';
            text += mPromotionLetter;
        }
    }
    if (mMate)
        text += '#';
    else if (mCheck)
        text += '+';
    return text;
}

// Only the exact written form is accepted: the text must equal the text of one generated move.
void SanNotation::parse() {
    if (_move.get()) return;
    MoveList moves;
    moves.reserve(256);
    mGame->generateMoves(moves, false);
    SmartPointer<Move> found;
    int count = 0;
    for (const SmartPointer<Move>& move : moves) {
        if (SanNotation(move, *mGame).toString() != mText) continue;
        found = move;
        ++count;
    }
    mValid = count == 1;
    if (mValid) _move = found;
}

}  // namespace Orvex
