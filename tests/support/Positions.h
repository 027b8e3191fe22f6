#ifndef ORVEX_TESTS_POSITIONS_H
#define ORVEX_TESTS_POSITIONS_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bench/Perft.h"
#include "board/Move.h"
#include "game/Game.h"

namespace Orvex::Testing {

// Sets the game up from a FEN, failing the test when it is refused.
inline void setUp(Game& game, const std::string& fen) { ASSERT_TRUE(game.setPosition(fen)) << fen; }

// The pseudo-legal moves of the side to move.
inline MoveList generated(Game& game, bool capturesOnly = false) {
    MoveList moves;
    moves.reserve(256);
    game.generateMoves(moves, capturesOnly);
    return moves;
}

// The coordinate texts (e2e4, e7e8q) of a move list, in order.
inline std::vector<std::string> texts(const MoveList& moves) {
    std::vector<std::string> result;
    for (const SmartPointer<Move>& move : moves) result.push_back(coordinateText(*move));
    return result;
}

// The first generated move with that coordinate text, or a null handle.
inline SmartPointer<Move> findMove(Game& game, const std::string& text) {
    for (const SmartPointer<Move>& move : generated(game))
        if (coordinateText(*move) == text) return move;
    return SmartPointer<Move>();
}

// Makes the moves given as coordinate texts, failing the test on one that is missing.
inline std::vector<SmartPointer<Move>> play(Game& game, const std::vector<std::string>& line) {
    std::vector<SmartPointer<Move>> made;
    for (const std::string& text : line) {
        SmartPointer<Move> move = findMove(game, text);
        EXPECT_TRUE(move.get()) << "no move " << text << " in " << game.getEpdString();
        if (!move.get()) break;
        move->makeOn(game);
        made.push_back(move);
    }
    return made;
}

// Takes back moves made by play, newest first.
inline void takeBack(Game& game, std::vector<SmartPointer<Move>>& made) {
    while (!made.empty()) {
        made.back()->takeBackOn(game);
        made.pop_back();
    }
}

}  // namespace Orvex::Testing

#endif
