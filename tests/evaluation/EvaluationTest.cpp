/*
 * Tests Evaluation, which keeps a stack of material balances for the side to move on an attached
 * Game. The stack follows moves, null moves and take-backs. attach counts the board, and each
 * later move or take-back must leave a top equal to recount, an independent square-by-square sum.
 * The tests also check the ply maps used for mate scores, the scaling factor, and the assertions
 * that stop the program on misuse or when the stack drifts from the board.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "board/Piece.h"
#include "evaluation/Evaluation.h"
#include "game/Game.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

using Score = Evaluation::Score;

// The material balance for the side to move, counted here square by square.
Score recount(const Game& game) {
    Score material = 0;
    for (const Square& square : Square::allSquares()) {
        const Piece* piece = game.board().at(square);
        // Empty squares hold a null piece object, not a null pointer.
        if (piece->isNull()) continue;
        material += piece->color() == game.sideToMove() ? piece->value() : -piece->value();
    }
    return material;
}

TEST(Evaluation, PlyMapsAreInverseAndMoveMateScoresOneStep) {
    // The values straddle the 30000 and 31000 magnitudes where mate handling begins.
    const Score values[] = {0, 1, -1, 2.5f, -7, 29999, -29999, 30000, -30000, 30000.5f, 30001, -30001,
                            30999, -30999, 31000, -31000, 31001, -31001};
    // Down then up gives back every score; up then down does not just above 30000.
    for (Score x : values) EXPECT_EQ(Evaluation::scoreUpOnePly(Evaluation::scoreDownOnePly(x)), x) << x;
    // Beyond 30000 in magnitude the up map negates and moves one unit toward zero, and the down
    // map negates and moves one unit away: -31000 goes up to 30999, and 30999 goes down to -31000.
    EXPECT_EQ(Evaluation::scoreUpOnePly(-31000), 30999);
    EXPECT_EQ(Evaluation::scoreUpOnePly(30999), -30998);
    EXPECT_EQ(Evaluation::scoreDownOnePly(30999), -31000);
    EXPECT_EQ(Evaluation::scoreDownOnePly(-31000), 31001);
    EXPECT_EQ(Evaluation::scoreDownOnePly(31000), -31001);
    EXPECT_EQ(Evaluation::scoreUpOnePly(-30000), 30000);
    EXPECT_EQ(Evaluation::scoreUpOnePly(5), -5);
    // Plain negation of 0 gives -0, whose sign bit is set.
    EXPECT_TRUE(std::signbit(Evaluation::scoreUpOnePly(0)));
    EXPECT_TRUE(std::signbit(Evaluation::scoreDownOnePly(0)));
    EXPECT_FALSE(Evaluation::isMateScore(30000));
    EXPECT_TRUE(Evaluation::isMateScore(30000.5f));
    EXPECT_TRUE(Evaluation::isMateScore(-30001));
}

TEST(Evaluation, AttachCountsTheMaterialForTheSideToMove) {
    struct Case {
        const char* fen;
        Score expected;
    };
    // The expectations use pawn 1, knight 3, rook 5 and queen 9; in the last case White's rook and
    // knight, 8, face the queen and four pawns, 13.
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -", 0},
        {"4k3/8/8/8/8/8/8/R3K3 w - -", 5},
        {"4k3/8/8/8/8/8/8/R3K3 b - -", -5},
        {"3qk3/pppp4/8/8/8/8/8/R3K1N1 w - -", 8 - 13},
    };
    for (const Case& c : cases) {
        Game game;
        setUp(game, c.fen);
        Evaluation evaluation;
        evaluation.attach(game);
        EXPECT_EQ(evaluation.evaluate(), c.expected) << c.fen;
        EXPECT_EQ(evaluation.boundedScore(-1, 1), c.expected) << "the bounds are not used";
    }
}

TEST(Evaluation, EachKindOfMoveCorrectsTheNewTop) {
    struct Case {
        const char* fen;
        const char* move;
        Score expected;  // for the side to move after the move
    };
    // For example, pawn takes queen: White's balance is 1 - 9 = -8, which is negated for Black to
    // move, and then Black's lost queen is subtracted, giving -1.
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "g1f3", 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "e2e4", 0},
        // A pawn takes a queen: the victim's side lost nine.
        {"4k3/8/8/3q4/4P3/8/8/4K3 w - -", "e4d5", -(1 - 9) - 9},
        // A promotion: the opponent's balance falls by eight.
        {"4k3/P7/8/8/8/8/8/4K3 w - -", "a7a8q", -1 + 1 - 9},
        {"4k3/P7/8/8/8/8/8/4K3 w - -", "a7a8n", -1 + 1 - 3},
        // A promoting capture of a rook.
        {"1r2k3/P7/8/8/8/8/8/4K3 w - -", "a7b8q", -(1 - 5) + 1 - 9 - 5},
        // En passant: the pawn on the captured-pawn square, not the empty destination.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", -0.0f - 1},
        {"r3k3/8/8/8/8/8/8/R3K2R w KQq -", "e1g1", -(10 - 5)},
    };
    for (const Case& c : cases) {
        Game game;
        setUp(game, c.fen);
        Evaluation evaluation;
        evaluation.attach(game);
        // play returns the moves it made, so takeBack can undo them in reverse.
        std::vector<SmartPointer<Move>> made = play(game, {c.move});
        EXPECT_EQ(evaluation.evaluate(), c.expected) << c.fen << " " << c.move;
        // Compares the incremental top with the board itself, not only with the hand-worked
        // number.
        EXPECT_EQ(evaluation.evaluate(), recount(game)) << c.fen << " " << c.move;
        takeBack(game, made);
        EXPECT_EQ(evaluation.evaluate(), recount(game));
    }
}

TEST(Evaluation, QuietMoveFromZeroGivesNegativeZero) {
    Game game;
    Evaluation evaluation;
    evaluation.attach(game);
    // The first attach gives +0.
    EXPECT_FALSE(std::signbit(evaluation.evaluate()));
    std::vector<SmartPointer<Move>> made = play(game, {"e2e4"});
    EXPECT_EQ(evaluation.evaluate(), 0);
    // A quiet move negates the previous top, turning 0 into -0; EXPECT_EQ cannot tell these apart,
    // so the sign bit is checked.
    EXPECT_TRUE(std::signbit(evaluation.evaluate()));
    takeBack(game, made);
}

TEST(Evaluation, NullMoveTurnsTheTopInPlace) {
    Game game;
    setUp(game, "4k3/8/8/8/8/8/8/R3K3 w - -");
    Evaluation evaluation;
    evaluation.attach(game);
    // A null move only negates the top: 5 becomes -5 and then back to 5.
    game.doNullMove();
    EXPECT_EQ(evaluation.evaluate(), -5);
    game.doNullMove();
    EXPECT_EQ(evaluation.evaluate(), 5);
    game.takeBackNullMove();
    game.takeBackNullMove();
    EXPECT_EQ(evaluation.evaluate(), 5);
}

// Random walks of moves, null moves and take-backs: the incremental top equals a recount
// of the board at every ply, and the walk back ends where it started.
TEST(Evaluation, ScoreStackFollowsRandomWalks) {
    const char* const starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    };
    // A fixed seed makes every walk the same on each run.
    std::mt19937 random(7);
    for (const char* fen : starts) {
        Game game;
        setUp(game, fen);
        Evaluation evaluation;
        evaluation.attach(game);
        const Score start = evaluation.evaluate();
        // Each step made: a move, or a null move (null handle).
        std::vector<SmartPointer<Move>> path;
        for (int step = 0; step < 300; ++step) {
            const int choice = static_cast<int>(random() % 10);
            // Takes back on three choices in ten, or whenever more than 40 plies are stacked, so
            // the walk stays shallow.
            if ((choice < 3 && !path.empty()) || path.size() > 40) {
                if (path.back().get())
                    path.back()->takeBackOn(game);
                else
                    game.takeBackNullMove();
                path.pop_back();
            } else if (choice == 3 && !game.isInCheck(game.sideToMove())) {
                game.doNullMove();
                path.push_back(SmartPointer<Move>());
            } else {
                MoveList moves = generated(game);
                if (moves.empty()) continue;
                SmartPointer<Move> move = moves[random() % moves.size()];
                const Representation::Color* mover = game.sideToMove();
                move->makeOn(game);
                // Moves that leave the mover's own king in check are undone and skipped, so the
                // path holds legal moves only.
                if (game.isInCheck(mover)) {
                    move->takeBackOn(game);
                    continue;
                }
                path.push_back(move);
            }
            // ASSERT stops the walk at the first mismatch and prints the position in EPD.
            ASSERT_EQ(evaluation.evaluate(), recount(game)) << fen << " step " << step << ": " << game.getEpdString();
        }
        // Unwinds in reverse, checking the top after every take-back.
        while (!path.empty()) {
            if (path.back().get())
                path.back()->takeBackOn(game);
            else
                game.takeBackNullMove();
            path.pop_back();
            ASSERT_EQ(evaluation.evaluate(), recount(game));
        }
        EXPECT_EQ(evaluation.evaluate(), start);
    }
}

// The engine attaches the evaluation anew before every search; a take-back of a move made
// before that would pop the only entry. The board is restored first, so it is recounted.
TEST(Evaluation, TakeBackBelowTheAttachRecountsTheBoard) {
    Game game;
    // These moves are made before the attach, so the stack has no entries for them.
    std::vector<SmartPointer<Move>> before = play(game, {"e2e4", "d7d5", "e4d5", "d8d5"});
    Evaluation evaluation;
    evaluation.attach(game);
    EXPECT_EQ(evaluation.evaluate(), 0);
    // Taking back Qxd5 leaves a white pawn on d5 with Black to move, so the recount gives -1.
    before.back()->takeBackOn(game);
    before.pop_back();
    EXPECT_EQ(evaluation.evaluate(), -1) << "Black to move, a pawn down";
    before.back()->takeBackOn(game);
    before.pop_back();
    EXPECT_EQ(evaluation.evaluate(), 0);
    // After the recounts, ordinary incremental updates resume.
    std::vector<SmartPointer<Move>> after = play(game, {"e4d5"});
    EXPECT_EQ(evaluation.evaluate(), -1);
    takeBack(game, after);
    takeBack(game, before);
    EXPECT_EQ(evaluation.evaluate(), 0);
}

TEST(Evaluation, AttachingAgainRecounts) {
    Game first;
    Game second;
    setUp(second, "4k3/8/8/8/8/8/8/Q3K3 b - -");
    Evaluation evaluation;
    evaluation.attach(first);
    std::vector<SmartPointer<Move>> made = play(first, {"e2e4"});
    // attach switches to the other game and recounts it: Black to move facing a white queen gives
    // -9.
    evaluation.attach(second);
    EXPECT_EQ(evaluation.evaluate(), -9);
    takeBack(first, made);
    EXPECT_EQ(evaluation.evaluate(), -9) << "the first game is no longer followed";
    // The new factor shows once attach recounts: 9 * 1000 = 9000.
    evaluation.setFactor(1000);
    evaluation.attach(second);
    EXPECT_EQ(evaluation.evaluate(), -9000);
}

TEST(Evaluation, UnattachedScoreAndNullPieceAreAssertions) {
    Evaluation evaluation;
    // Each statement runs in a child process, and its standard error must match the assertion
    // text.
    EXPECT_DEATH(evaluation.evaluate(), "Assertion `mScoreStack.size\\(\\)' failed");
    EXPECT_DEATH(evaluation.pieceValue(nullptr), "Assertion `p != 0' failed");
}

TEST(Evaluation, DriftFromTheBoardStopsTheProgram) {
    Game game;
    Evaluation evaluation;
    // Factor 1000 turns the missing queen into a drift of 9000.
    evaluation.setFactor(1000);
    evaluation.attach(game);
    // The board changes behind the evaluation's back: a queen disappears.
    const Piece* queen = game.board().at(Square(3, 0));
    game.board().remove(Square(3, 0));
    // Before the assertion fires, the recounted score and the stacked top are printed.
    EXPECT_DEATH(evaluation.evaluate(), "score: -9000\nstack: 0\n(.|\n)*Assertion `false' failed");
    // With factor 1 the recount is -9, which is within 500 of the stacked 0, so the stale top is
    // returned.
    evaluation.setFactor(1);
    EXPECT_EQ(evaluation.evaluate(), 0) << "a difference of 500 or less passes";
    // The queen goes back so that the board is whole again.
    game.board().put(queen, Square(3, 0));
}

}  // namespace
}  // namespace Orvex::Testing
