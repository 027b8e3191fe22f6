#ifndef ORVEX_PERFT_H
#define ORVEX_PERFT_H

#include <cctype>
#include <cstdint>
#include <string>

#include "board/Move.h"
#include "board/Piece.h"
#include "game/Game.h"

namespace Orvex {

// Counts the legal leaf nodes below the game's position: each pseudo-legal move is made
// once, kept when the mover's king is not attacked, and taken back.
inline std::uint64_t perft(Game& game, int depth) {
    if (depth == 0) return 1;
    MoveList moves;
    moves.reserve(256);
    game.generateMoves(moves, false);
    const Representation::Color* mover = game.sideToMove();
    std::uint64_t nodes = 0;
    for (SmartPointer<Move>& move : moves) {
        move->makeOn(game);
        if (!game.isInCheck(mover)) nodes += depth == 1 ? 1 : perft(game, depth - 1);
        move->takeBackOn(game);
    }
    return nodes;
}

// Origin, destination and a lower-case promotion letter, as in e7e8q.
inline std::string coordinateText(const Move& move) {
    std::string text;
    for (const Square& square : {move.origin(), move.destination()}) {
        text += static_cast<char>('a' + square.file());
        text += static_cast<char>('1' + square.rank());
    }
    if (const Piece* promotion = move.promotionPiece())
        text += static_cast<char>(std::tolower(static_cast<unsigned char>(promotion->symbol())));
    return text;
}

}  // namespace Orvex

#endif
