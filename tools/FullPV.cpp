// fullpv SUITE: the fifth position of a test-suite file (EPD lines when the name ends in
// "d", three-word lines otherwise) as a board diagram, then its principal variation to
// depth 5 with the positional evaluation.
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "board/Board.h"
#include "board/Move.h"
#include "evaluation/PositionalEvaluation.h"
#include "game/Game.h"
#include "game/SanNotation.h"
#include "game/TestSuite.h"
#include "include/Assert.h"
#include "search/HistoryAlphaBeta.h"
#include "search/QuiescenceSearch.h"

using namespace Orvex;

namespace {

constexpr int PositionIndex = 4;
constexpr int Depth = 5;

}  // namespace

// The full line from the game's position: the best move of a search at each ply down to
// the depth (a checking move keeps it), then the quiescence search's captures, as SAN.
void printFullPV(AlphaBeta* search, Game* game, int depth, Evaluation* evaluation) {
    MoveList line;
    // Step 1.
    while (depth > 0) {
        search->search(depth);
        SmartPointer<Move> best = search->getBestMove();
        if (!best.get()) break;
        line.push_back(best);
        best->makeOn(*game);
        depth = search->nextDepth(depth);
    }
    // Step 2.
    for (;;) {
        QuiescenceSearch captures(*game, evaluation);
        captures.search(0);
        SmartPointer<Move> best = captures.getBestMove();
        if (!best.get()) break;
        line.push_back(best);
        best->makeOn(*game);
    }
    // Steps 3 to 5. The text of each move is built in the position before it.
    for (auto move = line.rbegin(); move != line.rend(); ++move) (*move)->takeBackOn(*game);
    for (SmartPointer<Move>& move : line) {
        SanNotation(move, *game).write(std::cout);
        std::cout << " ";
        move->makeOn(*game);
    }
    for (auto move = line.rbegin(); move != line.rend(); ++move) (*move)->takeBackOn(*game);
    std::cout << std::endl;
}

int main(int argc, char** argv) {
    // Step 1. Before any game draws its hash codes.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Steps 2 to 5.
    ORVEX_ASSERT(argc > 1);
    TestSuite suite(argv[1]);
    ORVEX_ASSERT(suite.numberOfPositions() > 0);
    if (suite.numberOfPositions() <= PositionIndex) {
        std::cerr << argv[1] << " holds " << suite.numberOfPositions()
                  << " positions; fullpv searches the fifth" << std::endl;
        return EXIT_FAILURE;
    }
    const TestPosition position = suite.position(PositionIndex);
    // Step 6. Side, castling and en passant come with the placement.
    Game game;
    if (!position.setUpOrReport(game)) return EXIT_FAILURE;
    // Steps 7 to 10. The evaluation is the tool's and outlives the search.
    game.board().print(std::cout);
    PositionalEvaluation evaluation;
    HistoryAlphaBeta search(game, nullptr);
    evaluation.attach(game);
    search.setEvaluation(&evaluation);
    search.printPrincipalVariation(Depth);
    return EXIT_SUCCESS;
}
