/*
 * Tests how castling rights follow the moves, how the castled flag is set and undone, where and
 * when castling moves are generated, and which rights a set-up position keeps. Rights are lost
 * when a move leaves from or lands on a king's or rook's home square, and take back restores the
 * exact EPD. Castling moves come at the end of the generated list, short before long, and none are
 * produced when generated is passed true. Generation checks the squares between king and rook and
 * the king's transit square, but leaves the destination square to the legality test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/Perft.h"
#include "board/CastlingMove.h"
#include "game/Game.h"
#include "support/GameChecks.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

using Representation::black;
using Representation::white;

const char* const kStartEpd = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// The castling field is the next-to-last word of the EPD. "… w KQkq -" gives end at the last
// space, start just after the space before it, and so "KQkq".
std::string castlingField(const Game& game) {
    const std::string epd = game.getEpdString();
    const std::size_t end = epd.rfind(' ');
    const std::size_t start = epd.rfind(' ', end - 1) + 1;
    return epd.substr(start, end - start);
}

// The castling moves among the generated ones, in their order.
std::vector<std::string> castlingMoves(Game& game) {
    std::vector<std::string> result;
    // The dynamic_cast filter keeps the castling moves in the order they were generated.
    for (const SmartPointer<Move>& move : generated(game))
        if (dynamic_cast<CastlingMove*>(move.get())) result.push_back(coordinateText(*move));
    return result;
}

TEST(CastlingSentry, RightsGoWithTheSquaresMovedFromAndTo) {
    struct Case {
        const char* fen;
        std::vector<std::string> line;
        const char* field;
    };
    // h1h8 loses K because the rook leaves h1 and loses k because it lands on h8, which leaves
    // "Qq". In the same way g2h1 removes only White's short right.
    const Case cases[] = {
        {kStartEpd, {"e2e4", "e7e5"}, "KQkq"},
        // The king's rights stay lost after it returns.
        {kStartEpd, {"e2e4", "e7e5", "e1e2", "b8c6", "e2e1"}, "kq"},
        {kStartEpd, {"g1f3", "g8f6", "h1g1"}, "Qkq"},
        {kStartEpd, {"b1c3", "b8c6", "a1b1", "a8b8"}, "Kk"},
        {kStartEpd, {"g1f3", "e7e6", "e2e3", "e8e7"}, "KQ"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", {"h1h8"}, "Qq"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", {"a8a1"}, "Kk"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", {"e1g1"}, "kq"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", {"e8c8"}, "KQ"},
        // A capture on a corner, by whatever piece.
        {"r3k3/1B6/8/8/8/8/8/4K3 w q -", {"b7a8"}, "-"},
        {"4k3/8/8/8/8/8/6b1/R3K2R b KQ -", {"g2h1"}, "Q"},
    };
    for (const Case& c : cases) {
        Game game;
        setUp(game, c.fen);
        const std::string before = game.getEpdString();
        auto made = play(game, c.line);
        // play returns only the moves it made, so a shorter result means a move of the line was
        // not played.
        ASSERT_EQ(made.size(), c.line.size()) << c.fen;
        EXPECT_EQ(castlingField(game), c.field) << c.fen;
        takeBack(game, made);
        EXPECT_EQ(game.getEpdString(), before);
    }
}

TEST(CastlingSentry, CastlingSetsTheCastledFlagUntilTakenBack) {
    Game game;
    setUp(game, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    auto whiteCastles = play(game, {"e1g1"});
    EXPECT_TRUE(game.hasCastled(white));
    EXPECT_FALSE(game.hasCastled(black));
    EXPECT_FALSE(game.mayCastle(white));
    EXPECT_TRUE(game.mayCastle(black));
    auto reply = play(game, {"e8c8"});
    EXPECT_TRUE(game.hasCastled(black));
    EXPECT_FALSE(game.mayCastle(black));
    // After both sides castle, the rights field is "-".
    EXPECT_EQ(game.getEpdString(), "2kr3r/8/8/8/8/8/8/R4RK1 w - -");

    takeBack(game, reply);
    EXPECT_FALSE(game.hasCastled(black));
    EXPECT_TRUE(game.hasCastled(white));
    takeBack(game, whiteCastles);
    EXPECT_FALSE(game.hasCastled(white));
    EXPECT_EQ(game.getEpdString(), "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");

    // Walking the king over does not count as castling.
    auto walk = play(game, {"e1f1", "e8f8", "f1g1"});
    EXPECT_FALSE(game.hasCastled(white));
    EXPECT_FALSE(game.mayCastle(white));
}

TEST(CastlingSentry, CastlingMovesComeLastShortBeforeLong) {
    struct Case {
        const char* name;
        const char* fen;
        std::vector<std::string> moves;
    };
    // An attack on g1, c1 or b1 does not stop generation. An attack on e1, f1 or d1, an occupied
    // square between king and rook, a missing rook, a king off e1, or a missing right does.
    const Case cases[] = {
        {"both", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", {"e1g1", "e1c1"}},
        {"Black both", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", {"e8g8", "e8c8"}},
        {"in check", "4r1k1/8/8/8/8/8/8/R3K2R w KQ -", {}},
        {"f1 attacked", "4kr2/8/8/8/8/8/8/R3K2R w KQ -", {"e1c1"}},
        {"d1 attacked", "3rk3/8/8/8/8/8/8/R3K2R w KQ -", {"e1g1"}},
        {"f8 attacked", "r3k2r/8/8/8/8/8/8/4KR2 b kq -", {"e8c8"}},
        // The king's destination and the b-file square may be attacked.
        {"g1 attacked", "4k1r1/8/8/8/8/8/8/R3K2R w KQ -", {"e1g1", "e1c1"}},
        {"c1 attacked", "2r1k3/8/8/8/8/8/8/R3K2R w KQ -", {"e1g1", "e1c1"}},
        {"b1 attacked", "1r2k3/8/8/8/8/8/8/R3K2R w KQ -", {"e1g1", "e1c1"}},
        {"f1 occupied", "4k3/8/8/8/8/8/8/R3KB1R w KQ -", {"e1c1"}},
        {"g1 occupied", "4k3/8/8/8/8/8/8/R3K1NR w KQ -", {"e1c1"}},
        {"d1 occupied", "4k3/8/8/8/8/8/8/R2QK2R w KQ -", {"e1g1"}},
        {"c1 occupied", "4k3/8/8/8/8/8/8/R1B1K2R w KQ -", {"e1g1"}},
        {"b1 occupied", "4k3/8/8/8/8/8/8/RN2K2R w KQ -", {"e1g1"}},
        {"b8 occupied", "rn2k2r/8/8/8/8/8/8/4K3 b kq -", {"e8g8"}},
        {"rook missing", "4k3/8/8/8/8/8/8/4K2R w KQ -", {"e1g1"}},
        {"other pieces in the corners", "4k3/8/8/8/8/8/8/Q3K2N w KQ -", {}},
        {"king elsewhere", "4k3/8/8/8/8/8/8/R2K3R w KQ -", {}},
        {"no rights", "r3k2r/8/8/8/8/8/8/R3K2R w - -", {}},
        {"short right only", "r3k2r/8/8/8/8/8/8/R3K2R w Kq -", {"e1g1"}},
        {"long right only", "r3k2r/8/8/8/8/8/8/R3K2R b Kq -", {"e8c8"}},
    };
    for (const Case& c : cases) {
        Game game;
        setUp(game, c.fen);
        const MoveList moves = generated(game);
        EXPECT_EQ(castlingMoves(game), c.moves) << c.name;
        // After every other move.
        for (std::size_t n = 0; n < c.moves.size(); ++n)
            EXPECT_EQ(coordinateText(*moves[moves.size() - c.moves.size() + n]), c.moves[n]) << c.name;
        // With true passed, generation never yields a castling move.
        for (const SmartPointer<Move>& move : generated(game, true))
            EXPECT_FALSE(dynamic_cast<CastlingMove*>(move.get())) << c.name;
    }
}

TEST(CastlingSentry, CastlingThroughTheKingsDestinationIsLeftToTheLegalityTest) {
    Game game;
    setUp(game, "4k1r1/8/8/8/8/8/8/R3K2R w KQ -");
    const SmartPointer<Move> castling = findMove(game, "e1g1");
    ASSERT_TRUE(castling.get());
    castling->makeOn(game);
    EXPECT_TRUE(game.isInCheck(white));
    castling->takeBackOn(game);
    // The rook moves (10 + 9), five king steps and the long castling make 25, so e1g1 is excluded
    // from the legal moves.
    EXPECT_EQ(perft(game, 1), 25u);
}

TEST(CastlingSentry, SetUpPositionsKeepTheGamesRightsUnlessAFieldIsGiven) {
    struct Case {
        const char* text;
        std::vector<std::string> moves;
    };
    // Without a castling field, the game's own rights are kept, but a right only yields a move
    // while king and rook stand on their home squares. An explicit field replaces the rights.
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R/w", {"e1g1", "e1c1"}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w", {"e1g1", "e1c1"}},
        {"r3k2r/8/8/8/8/8/8/R3K2R", {"e1g1", "e1c1"}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - -", {}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w k -", {}},
        {"r3k2r/8/8/8/8/8/8/1R2K1R1/w", {}},
        {"r3k2r/8/8/8/8/8/8/R2K3R/w", {}},
    };
    for (const Case& c : cases) {
        Game game;
        setUp(game, c.text);
        EXPECT_EQ(castlingMoves(game), c.moves) << c.text;
    }
}

}  // namespace
}  // namespace Orvex::Testing
