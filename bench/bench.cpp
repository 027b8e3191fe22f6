// bench [--positional] [DEPTH]: searches a fixed list of positions, each with a fresh history
// search, to a fixed depth; prints the nodes of every position and "nodes N time T nps R".
// The search evaluates with the plain material evaluation, or with --positional with the
// positional evaluation over the feature files kept in bench/positional, as the engine
// plays. Each node total is a signature of the search: a change in it means a change in
// the search (or, for the second, in the positional evaluation).
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include <unistd.h>

#include "evaluation/PositionalEvaluation.h"
#include "game/Game.h"
#include "search/HistoryAlphaBeta.h"

using namespace Orvex;

namespace {

// Openings, middlegames, endgames and a few tactics.
const char* const kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq -",
    "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - -",
    "rq3rk1/ppp2ppp/1bnpb3/3N2B1/3NP3/7P/PPPQ1PP1/2KR3R w - -",
    "r1bq1r1k/1pp1n1pp/1p1p4/4p2Q/4Pp2/1BNP4/PPP2PPP/3R1RK1 w - -",
    "r3r1k1/2p2ppp/p1p1bn2/8/1q2P3/2NPQN2/PPP3PP/R4RK1 b - -",
    "r1bbk1nr/pp3p1p/2n5/1N4p1/2Np1B2/8/PPP2PPP/2KR1B1R w kq -",
    "4r1k1/r1q2ppp/ppp2n2/4P3/5Rb1/1N1BQ3/PPP3PP/R5K1 w - -",
    "2rqkb1r/ppp2p2/2npb1p1/1N1Nn2p/2P1PP2/8/PP2B1PP/R1BQK2R b KQ -",
    "3r1rk1/p5pp/bpp1pp2/8/q1PP1P2/b3P3/P2NQRPP/1R2B1K1 b - -",
    "4k2r/1pb2ppp/1p2p3/1R1p4/3P4/2r1PN2/P4PPP/1R4K1 b - -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "6k1/6p1/6Pp/ppp5/3pn2P/1P3K2/1PP2P2/8 b - -",
    "3b4/5kp1/1p1p1p1p/pP1PpP1P/P1P1P3/3KN3/8/8 w - -",
    "8/6pk/1p6/8/PP3p1p/5P2/4KP1q/3Q4 w - -",
    "8/8/8/8/5kp1/P7/8/1K1N4 w - -",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - -",
    "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - -",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -",
};

constexpr unsigned kSeed = 1;
constexpr int kDepth = 7;

}  // namespace

int main(int argc, char** argv) {
    int arg = 1;
    const bool positional = arg < argc && std::string(argv[arg]) == "--positional";
    if (positional) ++arg;
    const int depth = arg < argc ? std::atoi(argv[arg]) : kDepth;
    // The feature files are read from the working folder, under their fixed names; a
    // missing one would silently give zero weights.
    if (positional && (::chdir(ORVEX_BENCH_FEATURES) != 0 || ::access("pawnStructure", R_OK) != 0 ||
                       ::access("piecePlacement", R_OK) != 0)) {
        std::cerr << "bench: no feature files in " << ORVEX_BENCH_FEATURES << std::endl;
        return 2;
    }
    std::uint64_t total = 0;
    double seconds = 0;
    int number = 0;
    for (const char* fen : kPositions) {
        // The codes of the game's and the search's hash tables come from rand().
        std::srand(kSeed);
        Game game;
        if (!game.setPosition(fen)) {
            std::cerr << "bench: not a position: " << fen << std::endl;
            return 2;
        }
        // Built before the search, so that it outlives it.
        std::unique_ptr<PositionalEvaluation> evaluation(positional ? new PositionalEvaluation : nullptr);
        HistoryAlphaBeta search(game, nullptr);
        if (evaluation) search.setEvaluation(evaluation.get());
        const auto start = std::chrono::steady_clock::now();
        search.search(depth);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long nodes = search.getNodes();
        total += static_cast<std::uint64_t>(nodes);
        std::cout << "position " << ++number << " nodes " << nodes << " " << fen << std::endl;
    }
    std::cout << "nodes " << total << " time " << seconds << " nps "
              << static_cast<std::uint64_t>(seconds > 0 ? total / seconds : 0) << std::endl;
    return 0;
}
