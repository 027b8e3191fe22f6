#include "game/CastlingSentry.h"

#include "board/CastlingMove.h"
#include "board/Piece.h"
#include "game/Game.h"

namespace Orvex {

namespace {

const int e1 = 32, e8 = 39, a1 = 0, h1 = 56, a8 = 7, h8 = 63;

// The piece with that FEN letter stands on the square.
bool stands(const Board& board, char fenLetter, int index) {
    return board.at(Square::fromIndex(index))->fenLetter() == fenLetter;
}

}  // namespace

CastlingSentry::CastlingSentry() : mCastlingRights{15}, mWhiteCastled(false), mBlackCastled(false) {}

// Rights go by squares, not pieces: any move from a king's square or to or from a corner
// loses the rights involved.
void CastlingSentry::basicDoMove(Move& move) {
    int rights = mCastlingRights.back();
    const int from = move.origin().index();
    const int to = move.destination().index();
    if (from == e1) rights &= ~(WhiteShort | WhiteLong);
    if (from == e8) rights &= ~(BlackShort | BlackLong);
    if (from == a1 || to == a1) rights &= ~WhiteLong;
    if (from == h1 || to == h1) rights &= ~WhiteShort;
    if (from == a8 || to == a8) rights &= ~BlackLong;
    if (from == h8 || to == h8) rights &= ~BlackShort;
    mCastlingRights.push_back(rights);
}

void CastlingSentry::doCastlingMove(CastlingMove& move) {
    (observedGame->sideToMove()->isWhite() ? mWhiteCastled : mBlackCastled) = true;
    basicDoMove(move);
}

void CastlingSentry::basicTakeBack(Move&) { mCastlingRights.pop_back(); }

void CastlingSentry::takeBackCastlingMove(CastlingMove& move) {
    (observedGame->sideToMove()->isWhite() ? mWhiteCastled : mBlackCastled) = false;
    basicTakeBack(move);
}

bool CastlingSentry::mayCastleNow(int right, int rookFile, std::initializer_list<int> emptyFiles,
                                  int passedFile) const {
    const Game& game = *observedGame;
    const Representation::Color* side = game.sideToMove();
    const int rank = side->isWhite() ? 0 : 7;
    const Board& board = game.board();
    // Step 1. Not out of check.
    if (game.isInCheck(side)) return false;
    // Step 2. The right is still there.
    if (!(mCastlingRights.back() & right)) return false;
    // Step 3. King and rook of the side on their squares.
    const Piece* king = board.at(Square(4, rank));
    if (!king->isKing() || king->color() != side) return false;
    const Piece* rook = board.at(Square(rookFile, rank));
    if (!rook->isRook() || rook->color() != side) return false;
    // Step 4. Nothing between them.
    for (int file : emptyFiles)
        if (!board.at(Square(file, rank))->isNull()) return false;
    // Step 5. The king does not pass an attacked square; its destination is the callers'
    // legality test, as for any move.
    return !game.isAttacked(Square(passedFile, rank), side->opponent());
}

bool CastlingSentry::canCastleKingside() const {
    const bool white = observedGame->sideToMove()->isWhite();
    return mayCastleNow(white ? WhiteShort : BlackShort, 7, {6, 5}, 5);
}

bool CastlingSentry::canCastleQueenside() const {
    const bool white = observedGame->sideToMove()->isWhite();
    return mayCastleNow(white ? WhiteLong : BlackLong, 0, {2, 3, 1}, 3);
}

void CastlingSentry::addCastlingMoves(MoveList& moves) const {
    const int rank = observedGame->sideToMove()->isWhite() ? 0 : 7;
    if (canCastleKingside())
        moves.emplace_back(new CastlingMove(Square(4, rank), Square(6, rank), Square(7, rank), Square(5, rank)));
    if (canCastleQueenside())
        moves.emplace_back(new CastlingMove(Square(4, rank), Square(2, rank), Square(0, rank), Square(3, rank)));
}

bool CastlingSentry::allows(const CastlingMove& move) const {
    const int rank = observedGame->sideToMove()->isWhite() ? 0 : 7;
    const auto on = [rank](const Square& square, int file) { return square == Square(file, rank); };
    if (!on(move.origin(), 4)) return false;
    if (on(move.destination(), 6)) return on(move.rookFrom(), 7) && on(move.rookTo(), 5) && canCastleKingside();
    if (on(move.destination(), 2)) return on(move.rookFrom(), 0) && on(move.rookTo(), 3) && canCastleQueenside();
    return false;
}

std::string CastlingSentry::castlingRightsText() const {
    const int rights = mCastlingRights.back();
    std::string text;
    if (rights & WhiteShort) text += 'K';
    if (rights & WhiteLong) text += 'Q';
    if (rights & BlackShort) text += 'k';
    if (rights & BlackLong) text += 'q';
    return text.empty() ? "-" : text;
}

bool CastlingSentry::hasCastled(const Representation::Color* color) const {
    return color->isWhite() ? mWhiteCastled : mBlackCastled;
}

bool CastlingSentry::mayCastle(const Representation::Color* color) const {
    const int rights = mCastlingRights.back();
    return color->isWhite() ? (rights & (WhiteShort | WhiteLong)) != 0 : (rights & (BlackShort | BlackLong)) != 0;
}

int CastlingSentry::rightsFromField(const std::string& field) {
    int rights = 0;
    for (char c : field) {
        if (c == 'K') rights |= WhiteShort;
        if (c == 'Q') rights |= WhiteLong;
        if (c == 'k') rights |= BlackShort;
        if (c == 'q') rights |= BlackLong;
    }
    return rights;
}

// A right kept while its king or rook is away would become usable as soon as a king and a
// rook stood on those squares again, although they have moved.
void CastlingSentry::startAfresh(int rights) {
    const Board& board = observedGame->board();
    if (!stands(board, 'K', e1)) rights &= ~(WhiteShort | WhiteLong);
    if (!stands(board, 'k', e8)) rights &= ~(BlackShort | BlackLong);
    if (!stands(board, 'R', h1)) rights &= ~WhiteShort;
    if (!stands(board, 'R', a1)) rights &= ~WhiteLong;
    if (!stands(board, 'r', h8)) rights &= ~BlackShort;
    if (!stands(board, 'r', a8)) rights &= ~BlackLong;
    mCastlingRights.assign(1, rights);
    mWhiteCastled = false;
    mBlackCastled = false;
}

}  // namespace Orvex
