// endgamesearch: a fixed endgame position as a board diagram, then a 20-second timed
// search with the material evaluation, its thinking lines and statistics.
#include <iostream>

#include "board/Board.h"
#include "game/Game.h"
#include "search/HistoryAlphaBeta.h"

using namespace Orvex;

namespace {

constexpr double Seconds = 20.0;
const char* const Position = "8/8/8/5P2/1p1b4/pNk5/K7/8/b";

}  // namespace

int main() {
    Game game;
    game.setPosition(Position);
    game.board().print(std::cout);
    // No evaluation is handed over: the search scores with the material it keeps itself.
    HistoryAlphaBeta search(game, nullptr);
    search.timedSearch(Seconds);
    return 0;
}
