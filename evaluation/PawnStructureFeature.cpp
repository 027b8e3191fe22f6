#include "evaluation/PawnStructureFeature.h"

#include <cstdint>

#include "board/Board.h"
#include "board/Color.h"
#include "board/Square.h"
#include "game/Game.h"

namespace Orvex {

using Representation::Color;

namespace {

// What the pawns of one file say, from the byte of the file in a pawn set (bit r for rank
// index r), ranks 2 to 7 only: their number, the highest rank (0 without one) and the lowest
// (7 without one).
struct FileTables {
    short count[256];
    short highest[256];
    short lowest[256];
    constexpr FileTables() : count(), highest(), lowest() {
        for (int byte = 0; byte < 256; ++byte) {
            lowest[byte] = 7;
            for (int rank = 1; rank <= 6; ++rank) {
                if (!(byte >> rank & 1)) continue;
                ++count[byte];
                highest[byte] = static_cast<short>(rank);
                if (lowest[byte] == 7) lowest[byte] = static_cast<short>(rank);
            }
        }
    }
};

constexpr FileTables kFiles;

// Per square: the squares on its own and the neighbouring files ahead of a White pawn
// there (white) or of a Black one (black), ranks 2 to 7 only, which are the ranks the
// per-file tables see. A pawn is passed when no opposing pawn stands on them.
struct PassedMasks {
    std::uint64_t white[64];
    std::uint64_t black[64];
    constexpr PassedMasks() : white(), black() {
        for (int square = 0; square < 64; ++square) {
            const int file = square >> 3, rank = square & 7;
            for (int neighbour = file - 1; neighbour <= file + 1; ++neighbour) {
                if (neighbour < 0 || neighbour > 7) continue;
                for (int r = 1; r <= 6; ++r) {
                    const std::uint64_t bit = std::uint64_t(1) << (neighbour * 8 + r);
                    if (r > rank) white[square] |= bit;
                    if (r < rank) black[square] |= bit;
                }
            }
        }
    }
};

constexpr PassedMasks kPassed;

}  // namespace

PawnStructureFeature::PawnStructureFeature()
    : EvaluationFeature(4, "pawnStructure"),
      mGame(nullptr),
      mWhitePawnCount(8, 0),
      mBlackPawnCount(8, 0),
      mWhiteHighestRank(8, 0),
      mBlackHighestRank(8, 0),
      mWhiteLowestRank(8, 0),
      mBlackLowestRank(8, 0) {}

void PawnStructureFeature::extract(Game& game) {
    // Step 1. The tables.
    clearValues();
    countPawns(game);
    float phases[3];
    phaseWeights(phases);
    // Step 2. Doubled pawns.
    setFeature(0, static_cast<float>(doubledPawns()), phases);
    // Step 3. Isolated pawns: White's count subtracted, then Black's added.
    const float whiteIsolated = static_cast<float>(isolatedPawns(Representation::white));
    for (int k = 0; k < 3; ++k) mValues[3 + k] += -whiteIsolated * phases[k];
    const float blackIsolated = static_cast<float>(isolatedPawns(Representation::black));
    for (int k = 0; k < 3; ++k) mValues[3 + k] += blackIsolated * phases[k];
    // Step 4. Passed pawns.
    setFeature(2, static_cast<float>(passedPawns(game)), phases);
    // Step 5. King shelter.
    setFeature(3, static_cast<float>(kingShelter(Representation::white) - kingShelter(Representation::black)), phases);
}

// Pawns on the first or last rank do not enter the tables.
void PawnStructureFeature::countPawns(Game& game) {
    mGame = &game;
    const Board& board = game.board();
    const Bitboard& white = board.letterSet(Board::WhitePawns);
    const Bitboard& black = board.letterSet(Board::BlackPawns);
    for (int file = 0; file < 8; ++file) {
        const std::uint8_t whiteFile = white.byteAt(file), blackFile = black.byteAt(file);
        mWhitePawnCount[file] = kFiles.count[whiteFile];
        mBlackPawnCount[file] = kFiles.count[blackFile];
        mWhiteHighestRank[file] = kFiles.highest[whiteFile];
        mBlackHighestRank[file] = kFiles.highest[blackFile];
        mWhiteLowestRank[file] = kFiles.lowest[whiteFile];
        mBlackLowestRank[file] = kFiles.lowest[blackFile];
    }
}

int PawnStructureFeature::doubledPawns() const {
    int doubled = 0;
    for (int file = 0; file < 8; ++file) {
        if (mWhitePawnCount[file] > 1) doubled -= mWhitePawnCount[file] - 1;
        if (mBlackPawnCount[file] > 1) doubled += mBlackPawnCount[file] - 1;
    }
    return doubled;
}

int PawnStructureFeature::isolatedPawns(const Color* color) const {
    const std::vector<short>& counts = color->isWhite() ? mWhitePawnCount : mBlackPawnCount;
    int isolated = 0;
    for (int file = 0; file < 8; ++file) {
        if (counts[file] == 0) continue;
        const bool leftEmpty = file == 0 || counts[file - 1] == 0;
        const bool rightEmpty = file == 7 || counts[file + 1] == 0;
        if (leftEmpty && rightEmpty) ++isolated;
    }
    return isolated;
}

bool PawnStructureFeature::isPassed(Game& game, const Square& square) const {
    const Board& board = game.board();
    const int set = board.letterSetAt(square);
    if (set == Board::WhitePawns) return !(board.letterSet(Board::BlackPawns).bits() & kPassed.white[square.index()]);
    if (set == Board::BlackPawns) return !(board.letterSet(Board::WhitePawns).bits() & kPassed.black[square.index()]);
    return false;
}

// Every pawn of the board's two pawn sets, those on the first and last rank included.
int PawnStructureFeature::passedPawns(Game& game) const {
    const Board& board = game.board();
    const std::uint64_t white = board.letterSet(Board::WhitePawns).bits();
    const std::uint64_t black = board.letterSet(Board::BlackPawns).bits();
    int passed = 0;
    for (Bitboard pawns(white); pawns; pawns.removeFirst())
        if (!(black & kPassed.white[pawns.firstSquare().index()])) ++passed;
    for (Bitboard pawns(black); pawns; pawns.removeFirst())
        if (!(white & kPassed.black[pawns.firstSquare().index()])) --passed;
    return passed;
}

int PawnStructureFeature::kingShelter(const Color* color) const {
    const Square king = mGame->findKing(color);
    const int firstFile = king.file() <= 3 ? 0 : 5;
    int weakFiles = 0;
    for (int file = firstFile; file < firstFile + 3; ++file) {
        if (color->isWhite() ? mWhiteLowestRank[file] != 1 : mBlackHighestRank[file] != 6) ++weakFiles;
    }
    return weakFiles;
}

int PawnStructureFeature::pawnCount(int file, const Color* color) const {
    return (color->isWhite() ? mWhitePawnCount : mBlackPawnCount)[file];
}

int PawnStructureFeature::highestRank(int file, const Color* color) const {
    return (color->isWhite() ? mWhiteHighestRank : mBlackHighestRank)[file];
}

int PawnStructureFeature::lowestRank(int file, const Color* color) const {
    return (color->isWhite() ? mWhiteLowestRank : mBlackLowestRank)[file];
}

}  // namespace Orvex
