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

// Within each file (a byte, bit r for rank index r): every rank below a set bit, or above.
std::uint64_t ranksBelow(std::uint64_t pawns) {
    std::uint64_t below = (pawns >> 1) & 0x7f7f7f7f7f7f7f7fULL;
    below |= (below >> 1) & 0x7f7f7f7f7f7f7f7fULL;
    below |= (below >> 2) & 0x3f3f3f3f3f3f3f3fULL;
    return below | ((below >> 4) & 0x0f0f0f0f0f0f0f0fULL);
}

std::uint64_t ranksAbove(std::uint64_t pawns) {
    std::uint64_t above = (pawns << 1) & 0xfefefefefefefefeULL;
    above |= (above << 1) & 0xfefefefefefefefeULL;
    above |= (above << 2) & 0xfcfcfcfcfcfcfcfcULL;
    return above | ((above << 4) & 0xf0f0f0f0f0f0f0f0ULL);
}

// The same squares on the neighbouring files too.
std::uint64_t withNeighbourFiles(std::uint64_t squares) { return squares | squares << 8 | squares >> 8; }

// The opposing pawns the per-file tables see, on ranks 2 to 7, stop a pawn behind them (for
// White: below them) on their own and the neighbouring files.
std::uint64_t stoppedWhitePawns(std::uint64_t blackPawns) {
    return withNeighbourFiles(ranksBelow(blackPawns & 0x7e7e7e7e7e7e7e7eULL));
}

std::uint64_t stoppedBlackPawns(std::uint64_t whitePawns) {
    return withNeighbourFiles(ranksAbove(whitePawns & 0x7e7e7e7e7e7e7e7eULL));
}

int countSquares(std::uint64_t squares) {
    int n = 0;
    for (; squares; squares &= squares - 1) ++n;
    return n;
}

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
    const std::uint64_t bit = std::uint64_t(1) << square.index();
    if (set == Board::WhitePawns) return !(stoppedWhitePawns(board.letterSet(Board::BlackPawns).bits()) & bit);
    if (set == Board::BlackPawns) return !(stoppedBlackPawns(board.letterSet(Board::WhitePawns).bits()) & bit);
    return false;
}

// Every pawn of the board's two pawn sets, those on the first and last rank included.
int PawnStructureFeature::passedPawns(Game& game) const {
    const Board& board = game.board();
    const std::uint64_t white = board.letterSet(Board::WhitePawns).bits();
    const std::uint64_t black = board.letterSet(Board::BlackPawns).bits();
    return countSquares(white & ~stoppedWhitePawns(black)) - countSquares(black & ~stoppedBlackPawns(white));
}

int PawnStructureFeature::kingShelter(const Color* color) const {
    const Square king = mGame->findKing(color);
    const int firstFile = king.file() <= 3 ? 0 : 5;
    // The rearmost pawn: White's lowest, Black's highest, on its starting rank or not.
    const bool white = color->isWhite();
    const std::vector<short>& rearmost = white ? mWhiteLowestRank : mBlackHighestRank;
    const short startingRank = white ? 1 : 6;
    int weakFiles = 0;
    for (int file = firstFile; file < firstFile + 3; ++file)
        if (rearmost[file] != startingRank) ++weakFiles;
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
