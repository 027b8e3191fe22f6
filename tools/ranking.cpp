// ranking: the best move of a fixed middlegame position at depth 7, then the best move
// among the others, each with its score and the processor time used so far.
#include <algorithm>
#include <iostream>
#include <string>

#include "board/Move.h"
#include "game/Game.h"
#include "game/SanNotation.h"
#include "include/Assert.h"
#include "search/CpuTimer.h"
#include "search/HistoryAlphaBeta.h"

using namespace Orvex;

namespace {

constexpr int Depth = 7;
const char* const Position = "3r4/2p1rk2/1pQq1pp1/7p/1P1P4/P4P2/6PP/R1R3K1/b";

std::string sanText(const SmartPointer<Move>& move, Game& game) { return SanNotation(move, game).toString(); }

void writeResult(CpuTimer& timer, const std::string& bestMove, const AlphaBeta& search) {
    std::cout << "time: " << timer.elapsed() << std::endl;
    std::cout << "best move: " << bestMove << std::endl;
    std::cout << "score: " << search.getScore() << std::endl;
}

void writeMoves(MoveList& moves, Game& game) {
    for (const SmartPointer<Move>& move : moves) std::cout << sanText(move, game) << ", ";
    std::cout << std::endl;
    std::cout << "number of moves: " << moves.size() << std::endl;
}

}  // namespace

int main() {
    // Steps 1 to 4. The search keeps the material evaluation it makes for itself.
    CpuTimer timer;
    Game game;
    game.setPosition(Position);
    HistoryAlphaBeta search(game, nullptr);
    search.search(Depth);
    const std::string best = sanText(search.getBestMove(), game);
    writeResult(timer, best, search);
    // Steps 5 and 6. Pseudo-legal moves, castling included, in the generator's order.
    MoveList moves;
    moves.reserve(256);
    game.generateMoves(moves, false);
    writeMoves(moves, game);
    // Steps 7 to 9.
    const auto it = std::find_if(moves.begin(), moves.end(),
                                 [&](const SmartPointer<Move>& move) { return sanText(move, game) == best; });
    ORVEX_ASSERT(it != moves.end());
    (*it)->print(std::cout);
    std::cout << "deleting: " << sanText(*it, game) << std::endl;
    moves.erase(it);
    writeMoves(moves, game);
    // Steps 10 and 11. The same table; the time counts from the start.
    search.rootSearch(Depth, moves);
    writeResult(timer, sanText(search.getBestMove(), game), search);
    return 0;
}
