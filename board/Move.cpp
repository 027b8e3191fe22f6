/*
 * Implements what every kind of move shares: the default observer handlers, coordinate printing,
 * pseudo-legality by the mover's colour, equality by squares, and matching against SAN and
 * coordinate text.
 */
#include "board/Move.h"

#include <cctype>
#include <ostream>

#include "board/Piece.h"
#include "game/Game.h"
#include "game/GameObserver.h"
#include "game/SanNotation.h"

namespace Orvex {

void Move::makeOn(GameObserver& observer) { observer.basicDoMove(*this); }

void Move::takeBackOn(GameObserver& observer) { observer.basicTakeBack(*this); }

void Move::print(std::ostream& out) const { out << mOrigin << mDestination; }

bool Move::matches(const SanNotation& notation) const {
    // Squares compare by index; the origin file and rank are checked only when the notation needs
    // them to tell moves apart.
    return mDestination.index() == notation.move()->destination().index() &&
           (!notation.needsFile() || mOrigin.file() == notation.fromFile()) &&
           (!notation.needsRank() || mOrigin.rank() == notation.fromRank());
}

bool Move::isLegal(Game& game) {
    // The origin must hold a piece of the side to move; an empty square holds the null piece and
    // fails.
    const Piece* mover = game.board().at(mOrigin);
    return !mover->isNull() && mover->color() == game.sideToMove();
}

bool Move::equals(const Move& other) const {
    // Only the squares count, so kind and promotion piece are not compared here.
    return mOrigin.index() == other.mOrigin.index() && mDestination.index() == other.mDestination.index();
}

namespace {

bool isFileLetter(char c) { return c >= 'a' && c <= 'h'; }
char fileLetter(const Square& s) { return static_cast<char>('a' + s.file()); }
char rankDigit(const Square& s) { return static_cast<char>('1' + s.rank()); }

// Position of the first file letter at or after start; the last character when none
// comes before it.
std::size_t findFileLetter(const std::string& text, std::size_t start) {
    // Skips separators such as '-' or 'x'; for "e2-e4" a search from 2 passes the dash and returns
    // 3.
    std::size_t i = start;
    while (i + 1 < text.size() && !isFileLetter(text[i])) ++i;
    return i;
}

}  // namespace

bool Move::matchesCoordinates(const std::string& text) const {
    const std::size_t from = findFileLetter(text, 0);
    // The origin must be a file letter followed by its rank digit.
    if (from + 1 >= text.size() || text[from] != fileLetter(mOrigin) || text[from + 1] != rankDigit(mOrigin))
        return false;
    const std::size_t to = findFileLetter(text, from + 2);
    if (to + 1 >= text.size() || text[to] != fileLetter(mDestination) || text[to + 1] != rankDigit(mDestination))
        return false;

    // A letter after the destination names a promotion piece: only that promotion
    // matches. Without one every move between the squares does.
    std::size_t letter = to + 2;
    // Accepts an optional '=' as in e7e8=q.
    if (letter < text.size() && text[letter] == '=') ++letter;
    // The end of the text or a non-letter means no promotion is named, so any move between the
    // squares matches.
    if (letter >= text.size() || !std::isalpha(static_cast<unsigned char>(text[letter]))) return true;
    const Piece* promotion = promotionPiece();
    // The letter is upper-cased before comparison, so e7e8n and e7e8N both name the knight.
    const char named = static_cast<char>(std::toupper(static_cast<unsigned char>(text[letter])));
    // A move with no promotion piece fails once a letter is given.
    return promotion && named == promotion->symbol();
}

std::ostream& operator<<(std::ostream& out, const Move& move) {
    move.print(out);
    return out;
}

}  // namespace Orvex
