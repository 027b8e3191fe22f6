// perft [--divide] DEPTH [FEN]: counts the legal leaf nodes from the position (the start
// position when no FEN is given) and prints "nodes N time T nps R"; with --divide, first
// one line per legal root move.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "bench/Perft.h"

using namespace Orvex;

int main(int argc, char** argv) {
    int arg = 1;
    const bool divide = arg < argc && std::string(argv[arg]) == "--divide";
    if (divide) ++arg;
    if (arg >= argc) {
        std::cerr << "usage: perft [--divide] DEPTH [FEN]" << std::endl;
        return 2;
    }
    const int depth = std::atoi(argv[arg++]);
    std::string fen;
    for (; arg < argc; ++arg) fen += (fen.empty() ? "" : " ") + std::string(argv[arg]);

    Game game;
    if (!fen.empty() && !game.setPosition(fen)) {
        std::cerr << "perft: not a position: " << fen << std::endl;
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    std::uint64_t nodes = 0;
    if (divide && depth > 0) {
        MoveList moves;
        moves.reserve(256);
        game.generateMoves(moves, false);
        const Representation::Color* mover = game.sideToMove();
        for (SmartPointer<Move>& move : moves) {
            move->makeOn(game);
            if (!game.isInCheck(mover)) {
                const std::uint64_t below = perft(game, depth - 1);
                std::cout << coordinateText(*move) << ": " << below << "\n";
                nodes += below;
            }
            move->takeBackOn(game);
        }
    } else {
        nodes = perft(game, depth);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "nodes " << nodes << " time " << seconds << " nps "
              << static_cast<std::uint64_t>(seconds > 0 ? nodes / seconds : 0) << std::endl;
    return 0;
}
