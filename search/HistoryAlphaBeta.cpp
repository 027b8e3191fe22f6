/*
 * Move ordering for the hashed search, driven by a 64 by 64 table of history values indexed by
 * origin and destination square. Each beta cut-off adds two to the power of its depth to the cut
 * move's entry. Move generation turns each move into a MoveOrder key, so captures come first by
 * value difference and quiet moves follow by falling history. The table lasts until setGame clears
 * it, and moveOrderLess gives the same order as the keys.
 */
#include "search/HistoryAlphaBeta.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <limits>

#include "board/Move.h"
#include "board/Piece.h"
#include "game/Game.h"
#include "game/SanNotation.h"

namespace Orvex {

namespace {

// 2^depth, computed wide and added without overflow: depths reach 39 and long may have 32 bits.
long saturatedAdd(long value, int depth) {
    // A negative depth adds 1; depth 5 adds 32.
    const std::int64_t increment =
        depth >= 63 ? std::numeric_limits<std::int64_t>::max() : std::int64_t(1) << std::max(depth, 0);
    const std::int64_t room = static_cast<std::int64_t>(std::numeric_limits<long>::max()) - value;
    // A sum that would reach the largest long stays there, so an entry never wraps to a negative
    // value.
    return increment >= room ? std::numeric_limits<long>::max() : static_cast<long>(value + increment);
}

char promotionLetter(const Move& move) {
    const Piece* promotion = move.promotionPiece();
    // No promotion gives '\0', which sorts before every promotion letter in the tie-break.
    return promotion ? promotion->symbol() : '\0';
}

}  // namespace

HistoryAlphaBeta::HistoryAlphaBeta(Game& game, InputPoller* poller)
    : HashedAlphaBeta(game, poller), mHistory(64, std::vector<long>(64, 0)) {
    mGenerated.reserve(256);
}

HistoryAlphaBeta::~HistoryAlphaBeta() = default;

void HistoryAlphaBeta::setGame(Game& game) {
    for (std::vector<long>& row : mHistory) std::fill(row.begin(), row.end(), 0);
    HashedAlphaBeta::setGame(game);
}

long HistoryAlphaBeta::history(const Square& from, const Square& to) const {
    return mHistory[from.index()][to.index()];
}

void HistoryAlphaBeta::betaCutoff(int depth, SmartPointer<Move> move, Score score) {
    HashedAlphaBeta::betaCutoff(depth, move, score);
    // A cut-off at depth 4 adds 16 here, after the base class has handled the cut-off.
    long& value = mHistory[move->origin().index()][move->destination().index()];
    value = saturatedAdd(value, depth);
}

bool HistoryAlphaBeta::generateMoves(MoveList& moves) {
    mGenerated.clear();
    generateMovesToPick(mGenerated, mGeneratedOrder);
    mGeneratedOrder.appendInOrder(mGenerated, moves);
    // False, as for a list of every move; the capture lists of the quiescence search answer true.
    return false;
}

bool HistoryAlphaBeta::generateMovesToPick(MoveList& moves, MoveOrder& order) {
    mGame->generateMoves(moves, false);
    const Board& board = mGame->board();
    order.clear();
    for (const SmartPointer<Move>& handle : moves) {
        const Move& move = *handle;
        const Piece* victim = board.at(move.destination());
        std::uint64_t rank;
        if (!victim->isNull()) {
            // Piece values are whole numbers from 0 to 9.
            const int difference = static_cast<int>(board.at(move.origin())->value() - victim->value());
            // Differences from -9 to 9 give ranks 0 to 18: an attacker worth 1 taking a victim
            // worth 9 ranks 1, ahead of an even trade at rank 9.
            rank = static_cast<std::uint64_t>(difference + 9);
        } else {
            const long history = mHistory[move.origin().index()][move.destination().index()];
            // Bit 63 puts every quiet move after every capture; subtracting from the largest long
            // turns a bigger history into a smaller key, so history 16 comes before history 0.
            rank = (std::uint64_t(1) << 63) | static_cast<std::uint64_t>(std::numeric_limits<long>::max() - history);
        }
        // Every key differs, so the order is fully fixed.
        order.add(rank, static_cast<std::uint32_t>(move.origin().index()) << 16 |
                            static_cast<std::uint32_t>(move.destination().index()) << 8 |
                            static_cast<unsigned char>(promotionLetter(move)));
    }
    return false;
}

bool HistoryAlphaBeta::moveOrderLess(const Move& a, const Move& b) const {
    const Board& board = mGame->board();
    const Piece* victimA = board.at(a.destination());
    const Piece* victimB = board.at(b.destination());
    const bool captureA = !victimA->isNull();
    const bool captureB = !victimB->isNull();
    // When only one of the two moves captures, that one goes first.
    if (captureA != captureB) return captureA;
    if (captureA) {
        const float differenceA = board.at(a.origin())->value() - victimA->value();
        const float differenceB = board.at(b.origin())->value() - victimB->value();
        // The smaller difference goes first, as in the capture ranks.
        if (differenceA != differenceB) return differenceA < differenceB;
    } else {
        const long historyA = history(a.origin(), a.destination());
        const long historyB = history(b.origin(), b.destination());
        if (historyA != historyB) return historyA > historyB;
    }
    // The order of equal moves is fixed, so that a search gives the same tree every time.
    if (a.origin().index() != b.origin().index()) return a.origin().index() < b.origin().index();
    if (a.destination().index() != b.destination().index()) return a.destination().index() < b.destination().index();
    return promotionLetter(a) < promotionLetter(b);
}

void HistoryAlphaBeta::printHistory() {
    std::cout << "history values: " << std::endl;
    MoveList moves;
    moves.reserve(256);
    // Fills the local list through the shared generation buffers, in search order.
    generateMoves(moves);
    int count = 0;
    for (const SmartPointer<Move>& move : moves) {
        SanNotation(move, *mGame).write(std::cout);
        std::cout << ": " << history(move->origin(), move->destination()) << "; ";
        if (++count % 5 == 0) std::cout << std::endl;
    }
    // The closing line goes to standard error, while the values go to standard output.
    std::cerr << "done" << std::endl;
}

}  // namespace Orvex
