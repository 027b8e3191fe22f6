/*
 * Tests the en passant square kept by a game and the en passant captures it allows. The square,
 * read from the last EPD field and from enPassantSquare, appears after a double step and is gone
 * after the next ply. It comes back on take-back, including across a null move. Generated en
 * passant captures come with the pawn on the later file first, after every other move, also among
 * captures only. The capture removes the pawn that passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/Perft.h"
#include "board/EnPassantMove.h"
#include "game/Game.h"
#include "support/GameChecks.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

// The EPD ends with the en passant field, so the text after the last blank is the square, such as
// "e6", or "-".
std::string enPassantField(const Game& game) {
    const std::string epd = game.getEpdString();
    return epd.substr(epd.rfind(' ') + 1);
}

// The en passant captures among the generated moves, in their order.
std::vector<std::string> enPassantCaptures(Game& game, bool capturesOnly) {
    // The dynamic cast picks out en passant captures by their type; the generation order is kept.
    std::vector<std::string> result;
    for (const SmartPointer<Move>& move : generated(game, capturesOnly))
        if (dynamic_cast<EnPassantMove*>(move.get())) result.push_back(coordinateText(*move));
    return result;
}

TEST(EnPassantSentry, SquareLastsOnePly) {
    Game game;
    EXPECT_EQ(enPassantField(game), "-");
    // A single step passes no square, so the field stays "-".
    auto first = play(game, {"e2e3"});
    EXPECT_EQ(enPassantField(game), "-");
    auto doubleStep = play(game, {"e7e5"});
    // e7e5 passes e6, which becomes the field until the next ply.
    EXPECT_EQ(enPassantField(game), "e6");
    EXPECT_EQ(game.enPassantSquare(), square("e6"));

    auto next = play(game, {"g1f3"});
    EXPECT_EQ(enPassantField(game), "-");
    takeBack(game, next);
    EXPECT_EQ(enPassantField(game), "e6");

    // A null move clears the square, and taking it back restores it.
    game.doNullMove();
    EXPECT_EQ(enPassantField(game), "-");
    EXPECT_FALSE(game.enPassantSquare().isValid());
    game.takeBackNullMove();
    EXPECT_EQ(enPassantField(game), "e6");

    // White's double step replaces Black's e6 with its own square, d3.
    auto another = play(game, {"d2d4"});
    EXPECT_EQ(enPassantField(game), "d3");
    takeBack(game, another);
    // The full EPD shows that the board and side to move also come back, along with e6.
    EXPECT_EQ(game.getEpdString(), "rnbqkbnr/pppp1ppp/8/4p3/8/4P3/PPPP1PPP/RNBQKBNR w KQkq e6");
}

TEST(EnPassantSentry, CapturesComeFromTheRightPawnFirst) {
    struct Case {
        const char* fen;
        const char* doubleStep;
        std::vector<std::string> captures;
    };
    // In both double-step cases the pawn on the later file captures first: f4 before d4, and e5
    // before c5. The last case has only a knight and White's own pawn beside e4, so Black gets no
    // en passant capture.
    const Case cases[] = {
        {"4k3/8/8/8/3p1p2/8/4P3/4K3 w - -", "e2e4", {"f4e3", "d4e3"}},
        {"4k3/3p4/8/2P1P3/8/8/8/4K3 b - -", "d7d5", {"e5d6", "c5d6"}},
        {"4k3/8/8/8/1p6/8/P7/4K3 w - -", "a2a4", {"b4a3"}},
        {"4k3/7p/8/6P1/8/8/8/4K3 b - -", "h7h5", {"g5h6"}},
        // Only pawns of the side to move capture.
        {"4k3/8/8/8/3n1P2/8/4P3/4K3 w - -", "e2e4", {}},
    };
    for (const Case& c : cases) {
        Game game;
        setUp(game, c.fen);
        auto made = play(game, {c.doubleStep});
        EXPECT_EQ(enPassantCaptures(game, false), c.captures) << c.fen;
        EXPECT_EQ(enPassantCaptures(game, true), c.captures) << c.fen;
        // They come after every other move, also among the captures only.
        for (bool capturesOnly : {false, true}) {
            const MoveList moves = generated(game, capturesOnly);
            for (std::size_t n = 0; n < c.captures.size(); ++n)
                EXPECT_EQ(coordinateText(*moves[moves.size() - c.captures.size() + n]), c.captures[n]) << c.fen;
        }
    }
}

TEST(EnPassantSentry, CaptureRemovesThePawnThatPassed) {
    Game game;
    setUp(game, "4k3/8/8/8/3p1p2/8/4P3/4K3 w - -");
    auto made = play(game, {"e2e4", "f4e3"});
    EXPECT_EQ(game.getEpdString(), "4k3/8/8/8/3p4/4p3/8/4K3 w - -");
    EXPECT_TRUE(game.board().isConsistent());
    takeBack(game, made);
    EXPECT_EQ(game.getEpdString(), "4k3/8/8/8/3p1p2/8/4P3/4K3 w - -");
    // Two en passant captures after e2-e4, none after e2-e3 (an outside engine agrees).
    EXPECT_EQ(perft(game, 2), 46u);
}

}  // namespace
}  // namespace Orvex::Testing
