/*
 * Keeps a piece pointer per square and 18 bitboards in step with it, so move generation and
 * evaluation can read either view. put and remove are the only steps that change a square, and
 * each updates the occupancy, colour and letter sets, the per-square letter set, the counts and
 * the material together. clear, the destructor and isConsistent all walk the squares and rely on
 * empty squares holding exactly this board's null piece. The printers only read the squares.
 */
#include "board/Board.h"

#include <cctype>
#include <iostream>
#include <sstream>

#include "board/LetterIndexes.h"
#include "board/PlacementReader.h"

namespace Orvex {

Board::Board() : mSquares(64), mNullPiece(new NullPiece()), mMaterial(0), mLetterCounts() {
    // -1 marks an empty square; isConsistent demands it wherever the null piece stands.
    for (std::int8_t& set : mLetterSetAt) set = -1;
    // Offsets 0 to 3 are the occupancy sets, 4 white, 5 black and 6 to 17 the twelve letter sets,
    // matching the indexes that isConsistent checks.
    mOccupied = new Bitboard[18];
    mWhitePieces = mOccupied + 4;
    mBlackPieces = mOccupied + 5;
    mPieceSets = mOccupied + 6;
    for (auto& square : mSquares) square = mNullPiece;
}

Board::~Board() {
    // Every real piece on the board is owned by it; the shared null piece is deleted once, after
    // the loop.
    for (const Piece* piece : mSquares)
        if (!piece->isNull()) delete piece;
    delete mNullPiece;
    delete[] mOccupied;
}

namespace {

// The letter order fixes the LetterSet enum and the kMaterial entries: index 0 is K, index 11 is
// p.
constexpr LetterIndexes pieceSets("KQRBNPkqrbnp");

// The material of one piece of each letter set.
constexpr int kMaterial[12] = {0, 9, 5, 3, 3, 1, 0, 9, 5, 3, 3, 1};

}  // namespace

int Board::letterSetOf(const Piece* piece) { return pieceSets[piece->fenLetter()]; }

void Board::put(const Piece* p, const Square& square) {
    // The square must also be empty: put sets bits but never clears the previous piece's letter
    // set, count or material.
    ORVEX_ASSERT(! p->isNull());
    const int n = square.index();
    mSquares[n] = p;
    mOccupied[0] |= Bitboard::setMask[n];
    mOccupied[1] |= Bitboard::transposedSetMask[n];
    mOccupied[2] |= Bitboard::upLeftSetMask[n];
    mOccupied[3] |= Bitboard::upRightSetMask[n];
    (p->color() == Representation::white ? *mWhitePieces : *mBlackPieces) |= Bitboard::setMask[n];
    const int set = letterSetOf(p);
    mPieceSets[set] |= Bitboard::setMask[n];
    mMaterial += kMaterial[set];
    mLetterSetAt[n] = static_cast<std::int8_t>(set);
    ++mLetterCounts[set];
}

void Board::remove(const Square& square) {
    const int n = square.index();
    const Piece* piece = mSquares[n];
    // An empty square is left unchanged, so removing twice is harmless.
    if (piece->isNull()) return;
    // The letter set stored at put time is used, so the piece itself is not asked again.
    const int set = mLetterSetAt[n];
    mPieceSets[set] &= Bitboard::clearMask[n];
    mMaterial -= kMaterial[set];
    mLetterSetAt[n] = -1;
    --mLetterCounts[set];
    mSquares[n] = mNullPiece;
    mOccupied[0] &= Bitboard::clearMask[n];
    mOccupied[1] &= Bitboard::transposedClearMask[n];
    mOccupied[2] &= Bitboard::upLeftClearMask[n];
    mOccupied[3] &= Bitboard::upRightClearMask[n];
    *mWhitePieces &= Bitboard::clearMask[n];
    *mBlackPieces &= Bitboard::clearMask[n];
}

void Board::clear() {
    for (const Square& square : Square::allSquares()) {
        // The pointer is read before remove, which replaces the square with the null piece and
        // does not delete.
        const Piece* piece = at(square);
        if (piece->isNull()) continue;
        remove(square);
        delete piece;
    }
}

bool Board::readPlacement(std::istream& in) { return PlacementReader(*this, in).read(); }

void Board::setStartPosition() {
    std::istringstream start("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
    readPlacement(start);
}

void Board::writePlacement(std::ostream& out) const {
    // Rank 8 is written first. An empty run is flushed before each piece and at the end of the
    // rank; a rank holding only a white pawn on e gives "4P3".
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const Piece* piece = at(Square(file, rank));
            if (piece->isNull()) {
                ++empty;
                continue;
            }
            if (empty) out << empty;
            empty = 0;
            out << piece->fenLetter();
        }
        if (empty) out << empty;
        if (rank > 0) out << '/';
    }
}

std::ostream& Board::print(std::ostream& out) const {
    const char* separator = "  +---+---+---+---+---+---+---+---+";
    out << separator << std::endl;
    for (int rank = 7; rank >= 0; --rank) {
        out << rank + 1 << " |";
        for (int file = 0; file < 8; ++file) {
            const Piece* piece = at(Square(file, rank));
            // Black pieces are marked by a leading '*'.
            const bool black = !piece->isNull() && piece->color() == Representation::black;
            out << (black ? '*' : ' ') << (piece->isNull() ? ' ' : piece->symbol()) << " |";
        }
        out << std::endl << separator << std::endl;
    }
    out << "    a   b   c   d   e   f   g   h" << std::endl;
    return out;
}

void Board::printHtml(std::ostream& out) const {
    // The placement text comes before the table in the output.
    writePlacement(out);
    out << "<p>\n<table Border=2 bgcolor=white> <tr><td>\n<TABLE Border=0 CellSpacing=0 CellPadding=0  >\n";
    for (int rank = 7; rank >= 0; --rank) {
        out << " <tr>\n";
        for (int file = 0; file < 8; ++file) {
            const Piece* piece = at(Square(file, rank));
            // An odd file plus rank picks the 'w' square image, so a1 (0 + 0) is 'b'. The name is
            // then the piece colour and lower-case symbol, as "wbk.gif", or "sq" on an empty
            // square, as "bsq.gif".
            out << "  <td><img src=\"bitmaps/" << ((file + rank) % 2 ? 'w' : 'b');
            if (piece->isNull())
                out << "sq";
            else
                out << (piece->color() == Representation::white ? 'w' : 'b')
                    << static_cast<char>(std::tolower(static_cast<unsigned char>(piece->symbol())));
            out << ".gif\"></td>\n";
        }
        out << " </tr>\n";
    }
    out << "</table></td></tr></table>\n";
}

void Board::printLatex(std::ostream& out) const {
    const Representation::Color* sides[] = {Representation::white, Representation::black};
    for (const Representation::Color* side : sides) {
        out << (side == Representation::white ? "\\White(" : "\\Black(");
        bool first = true;
        for (const Square& square : Square::allSquares()) {
            const Piece* piece = at(square);
            if (piece->isNull() || piece->color() != side) continue;
            if (!first) out << ',';
            first = false;
            // Pawns are written as the square alone; other pieces add their symbol before it.
            if (!piece->isPawn()) out << piece->symbol();
            out << square;
        }
        out << ")\n";
    }
}

bool Board::isConsistent() const {
    // All 18 sets, the counts and the material are rebuilt from the squares alone and compared
    // with the kept values.
    Bitboard expected[18];
    int material = 0;
    int counts[12] = {};
    for (int n = 0; n < 64; ++n) {
        const Piece* piece = mSquares[n];
        // A nullptr square fails here, because it is not this board's null piece.
        if (!piece || piece->isNull()) {
            if (piece != mNullPiece || mLetterSetAt[n] != -1) return false;
            continue;
        }
        if (mLetterSetAt[n] != letterSetOf(piece)) return false;
        ++counts[letterSetOf(piece)];
        expected[0] |= Bitboard::setMask[n];
        expected[1] |= Bitboard::transposedSetMask[n];
        expected[2] |= Bitboard::upLeftSetMask[n];
        expected[3] |= Bitboard::upRightSetMask[n];
        expected[piece->color() == Representation::white ? 4 : 5] |= Bitboard::setMask[n];
        expected[6 + letterSetOf(piece)] |= Bitboard::setMask[n];
        material += kMaterial[letterSetOf(piece)];
    }
    for (int k = 0; k < 18; ++k)
        if (expected[k] != mOccupied[k]) return false;
    for (int k = 0; k < 12; ++k)
        if (counts[k] != mLetterCounts[k]) return false;
    return material == mMaterial;
}

std::ostream& operator<<(std::ostream& out, const Board& board) { return board.print(out); }

}  // namespace Orvex
