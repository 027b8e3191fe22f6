#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "board/Color.h"
#include "board/Piece.h"
#include "evaluation/EvaluationFeature.h"
#include "evaluation/PositionalEvaluation.h"
#include "game/Game.h"
#include "game/TestSuite.h"
#include "support/FeatureFiles.h"
#include "support/MirroredPosition.h"
#include "support/Positions.h"
#include "support/TemporaryDirectory.h"

namespace Orvex::Testing {
namespace {

using Representation::black;
using Representation::white;

// Written feature files carry six significant digits; beyond that the x87 arithmetic of the
// 32-bit build may round the last printed digit the other way.
const double kFileTolerance = sizeof(void*) == 4 ? 2e-5 : 1e-5;

const unsigned kKnightOnF3 = 256 + 42;
const unsigned kPawnOnA2 = 320 + 1;

// Every test reads and writes feature files in a fresh working directory.
class PositionalEvaluationTest : public ::testing::Test {
protected:
    // The static score of the position for its side to move.
    static float scoreOf(const std::string& fen) {
        Game game;
        setUp(game, fen);
        PositionalEvaluation evaluation;
        evaluation.attach(game);
        return evaluation.evaluate();
    }

    // Weights that differ from entry to entry, with both signs, in both files.
    static void writeVariedWeights() {
        std::vector<float> pawns, placement;
        for (int i = 0; i < 12; ++i) pawns.push_back((i * 7) % 13 * 10.0f - 60);
        for (int i = 0; i < 1152; ++i) placement.push_back(((i * 37) % 101 - 50) / 7.0f);
        writeFeatureFile("pawnStructure", pawns);
        writeFeatureFile("piecePlacement", placement);
    }

    TemporaryWorkingDirectory directory;
};

TEST_F(PositionalEvaluationTest, WithoutWeightsTheScoreIsMaterialInThousandthsOfAPawn) {
    struct Case {
        std::string fen;
        float score;
    };
    const std::vector<Case> cases = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -", 0},
        {"4k3/8/8/8/8/8/8/R3K3 w - -", 5000},
        {"4k3/8/8/8/8/8/8/R3K3 b - -", -5000},
        {"4k3/1q6/8/8/8/8/8/R3K3 b - -", 4000},
    };
    for (const Case& c : cases) EXPECT_EQ(scoreOf(c.fen), c.score) << c.fen;
    PositionalEvaluation evaluation;
    Piece* knight = newKnight(black);
    EXPECT_EQ(evaluation.pieceValue(knight), 3000);
    delete knight;
    EXPECT_EQ(evaluation.pawnValue(), 1000);
}

// The check against a recount of the board counts with the pawn value of the moment.
TEST_F(PositionalEvaluationTest, RecountUsesTheCurrentPawnValue) {
    Game game;
    setUp(game, "4k3/8/8/8/8/8/8/R3K3 w - -");
    PositionalEvaluation evaluation;
    evaluation.attach(game);
    evaluation.setPawnValue(1100);
    EXPECT_EQ(evaluation.evaluate(), 5000) << "the rook recounted at 5500 is within 500";
    evaluation.setPawnValue(1200);
    EXPECT_DEATH(evaluation.evaluate(), "score: 6000\nstack: 5000\n");
}

// The terms are from White's side: added when White is to move, subtracted otherwise.
TEST_F(PositionalEvaluationTest, PlacementWeightCountsForTheSideToMove) {
    std::vector<float> placement(1152, 0.0f);
    for (unsigned k = 0; k < 3; ++k) placement[3 * kKnightOnF3 + k] = 50;
    writeFeatureFile("piecePlacement", placement);
    EXPECT_NEAR(scoreOf("4k3/8/8/8/8/5N2/8/4K3 w - -"), 3050, 1e-2);
    EXPECT_NEAR(scoreOf("4k3/8/8/8/8/5N2/8/4K3 b - -"), -3050, 1e-2);
    EXPECT_NEAR(scoreOf("4k3/8/5n2/8/8/5N2/8/4K3 w - -"), 0, 1e-2);
}

TEST_F(PositionalEvaluationTest, MirroredPositionWithTheOtherSideToMoveScoresTheSame) {
    writeVariedWeights();
    const std::vector<std::string> placements = {
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8",
        "6k1/5pp1/7p/8/3P4/8/PP3PPP/6K1",
    };
    for (const std::string& placement : placements) {
        SCOPED_TRACE(placement);
        const float score = scoreOf(placement + " w - -");
        EXPECT_NEAR(scoreOf(mirroredPlacement(placement) + " b - -"), score, 1e-5 * std::fabs(score) + 1e-2);
        // The terms move the score: the agreement is not that of bare material.
        EXPECT_NE(std::fmod(score, 1000.0f), 0.0f);
    }
}

// A material lead beyond 30 pawns must not read as a mate score, whatever the terms add.
TEST_F(PositionalEvaluationTest, ScoreIsKeptWithinTheOrdinaryScores) {
    std::vector<float> pawns(12, 0.0f);
    for (unsigned k = 6; k < 9; ++k) pawns[k] = 100;  // passed pawns
    writeFeatureFile("pawnStructure", pawns);
    struct Case {
        std::string fen;
        float score;
    };
    const std::vector<Case> cases = {
        {"6k1/8/8/8/8/8/8/QQQQK3 w - -", 30000},
        {"6k1/8/8/8/8/8/8/QQQQK3 b - -", -30000},
        // Exactly 30 pawns of material, and three passed pawns on top.
        {"6k1/8/8/8/8/8/PPP5/QQQK4 w - -", 30000},
        {"6k1/8/8/8/8/8/PPP5/QQQK4 b - -", -30000},
        {"6k1/8/8/8/8/8/PPP5/QQ1K4 w - -", 21300},
    };
    for (const Case& c : cases) {
        const float score = scoreOf(c.fen);
        EXPECT_NEAR(score, c.score, 0.5) << c.fen;
        EXPECT_FALSE(Evaluation::isMateScore(score)) << c.fen;
    }

    // The balance on the stack drifts in the mate region after a move; the score does not.
    Game game;
    setUp(game, "6k1/8/8/8/8/8/8/QQQQK3 w - -");
    PositionalEvaluation evaluation;
    evaluation.attach(game);
    std::vector<SmartPointer<Move>> made = play(game, {"a1a2", "g8h8"});
    EXPECT_EQ(evaluation.evaluate(), 30000);
    takeBack(game, made);
    EXPECT_EQ(evaluation.evaluate(), 30000);
}

// Centre weight times the smaller of file (7 - file) and rank (7 - rank), and 30 per rook.
TEST_F(PositionalEvaluationTest, Centralisation) {
    PositionalEvaluation evaluation;
    Game start;
    evaluation.attach(start);
    EXPECT_EQ(evaluation.centralisation(white), 0);
    Game game;
    setUp(game, "4k3/8/8/8/3N4/8/1p6/R3K3 w - -");
    evaluation.attach(game);
    // Knight on d4: 6 times 12; pawn on b2: 10 times 6; rook on a1: -30; kings on the edge.
    EXPECT_EQ(evaluation.centralisation(white), 72 - 60 - 30);
    EXPECT_EQ(evaluation.centralisation(black), -(72 - 60 - 30));
}

TEST_F(PositionalEvaluationTest, ScoresOfASuiteAreFromWhitesSide) {
    writeFile("suite.epd",
              "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -\n"
              "r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq -\n"
              "7k/5Q2/6K1/8/8/8/8/8 b - -\n"
              "4k3/8/8/8/8/8/8/R3K3 b - -\n"
              "4k3/8/8/8/8/8/8/R3K3 w - -\n"
              "8/8/8/8/8/8/8/R3K3 w - -\n");
    // A three-word line carries the side in its placement.
    writeFile("suite.fen", "4k3/8/8/8/8/8/8/R3K3/b Ra8 rook\n");
    TestSuite suite("suite.epd"), words("suite.fen");
    ASSERT_EQ(suite.numberOfPositions(), 6);
    ASSERT_EQ(words.numberOfPositions(), 1);

    PositionalEvaluation evaluation;
    std::vector<float> scores(6, 1.0f), wordScores(1, 1.0f);
    testing::internal::CaptureStderr();
    evaluation.scorePositions(suite, scores);
    const std::string errors = testing::internal::GetCapturedStderr();
    evaluation.scorePositions(words, wordScores);

    EXPECT_EQ(scores[0], -31000);  // White is mated
    EXPECT_EQ(scores[1], 31000);   // Black is mated
    EXPECT_EQ(scores[2], 0);       // stalemate
    EXPECT_EQ(scores[3], 5000);
    EXPECT_EQ(scores[4], 5000);
    EXPECT_EQ(wordScores[0], 5000);
    // A position without a Black king is refused: reported by name, and it has no score.
    EXPECT_TRUE(std::isnan(scores[5]));
    EXPECT_NE(errors.find("8/8/8/8/8/8/8/R3K3 w - -"), std::string::npos) << errors;
}

// Each position is scored on a game of its own, which draws its random codes as any new
// game does, so that later games get the same codes as before.
TEST_F(PositionalEvaluationTest, ScoringDrawsTheRandomNumbersOfOneGamePerPosition) {
    writeFile("suite.epd", "4k3/8/8/8/8/8/8/R3K3 b - -\n4k3/8/8/8/8/8/8/R3K3 w - -\n7k/5Q2/6K1/8/8/8/8/8 b - -\n");
    TestSuite suite("suite.epd");
    PositionalEvaluation evaluation;
    std::vector<float> scores(3);
    std::srand(4711);
    { Game first, second, third; }
    const int expected = std::rand();
    std::srand(4711);
    evaluation.scorePositions(suite, scores);
    EXPECT_EQ(std::rand(), expected);
}

TEST_F(PositionalEvaluationTest, PredictionErrorSumsTheSquaredDifferences) {
    PositionalEvaluation evaluation;
    // The second difference is tanh(1.00011).
    EXPECT_NEAR(evaluation.predictionError({0, 0, 3922}), 0.580, 5e-4);
    EXPECT_NEAR(evaluation.predictionError({0, 0, 3922}), std::pow(std::tanh(0.000255 * 3922), 2), 1e-6);
    EXPECT_EQ(evaluation.predictionError({}), 0);
    EXPECT_EQ(evaluation.predictionError({3922}), 0);
    // A position without a score is passed over.
    const float none = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(evaluation.predictionError({0, none, 0, 3922}), evaluation.predictionError({0, 0, 3922}));
}

// Learning on three positions: a lone pawn on a2 (White to move), a knight on f3 (Black to
// move) and a last one that only serves as the target. The expected weights are computed
// here from the formulas: squash(s) = tanh(0.000255 s), lambda 0.9, step size 5000.
class LearningTest : public PositionalEvaluationTest {
protected:
    static constexpr double kappa = 0.000255;

    static double squash(double s) { return std::tanh(kappa * s); }
    static double derivative(double s) { return kappa / std::pow(std::cosh(kappa * s), 2); }
    static double phase(int k, float material) {
        return k == 0 ? EvaluationFeature::endgameWeight(material)
                      : k == 1 ? EvaluationFeature::middlegameWeight(material)
                               : EvaluationFeature::openingWeight(material);
    }

    // The three positions, the knight's marked with an optional "predicted" operation.
    static void writeGame(const std::string& knightOperations) {
        writeFile("leafPositions.epd", "4k3/8/8/8/8/8/P7/4K3 w - -\n"
                                       "4k3/8/8/8/8/5N2/8/4K3 b - -" +
                                           knightOperations +
                                           "\n"
                                           "4k3/8/8/8/8/8/8/R3K3 w - -\n");
    }

    // The files expected after learning with credits e0 and e1 for the first two positions,
    // starting from pawn-structure weights of 0.5 and no piece-placement file. The pawn
    // on a2 is isolated (-1) and passed (+1), material 1; the knight position has material
    // 3 and no pawn features; the kings cancel in the placement term.
    void expectFiles(double e0, double e1) const {
        const double h0 = derivative(0) * 5000 * e0;
        const double h1 = derivative(1000) * 5000 * e1;
        std::vector<double> pawns(12, 0.5), placement(1152, 0.0);
        for (int k = 0; k < 3; ++k) {
            pawns[3 + k] -= h0 * phase(k, 1);
            pawns[6 + k] += h0 * phase(k, 1);
            placement[3 * kPawnOnA2 + k] = h0 * phase(k, 1);
            placement[3 * kKnightOnF3 + k] = h1 * phase(k, 3);
        }
        expectFile("pawnStructure", pawns);
        expectFile("piecePlacement", placement);
    }

    static void expectFile(const std::string& name, const std::vector<double>& expected) {
        SCOPED_TRACE(name);
        const std::string text = readFile(name);
        EXPECT_EQ(text.substr(0, kFeatureHeader.size()), kFeatureHeader);
        const std::vector<float> written = numbersAfterHeader(text);
        ASSERT_EQ(written.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(written[i], expected[i], kFileTolerance * std::fabs(expected[i])) << "entry " << i;
    }

    void learn(const std::vector<float>& scores, const Representation::Color* learner) {
        TestSuite suite("leafPositions.epd");
        PositionalEvaluation evaluation;
        evaluation.learnFromGame(suite, scores, learner);
    }

    void SetUp() override { writeFeatureFile("pawnStructure", std::vector<float>(12, 0.5f)); }

    const double d0 = squash(1000) - squash(0);
    const double d1 = squash(2000) - squash(1000);
};

TEST_F(LearningTest, ThreePositionsComputedByHand) {
    writeGame("");
    learn({0, 1000, 2000}, white);
    expectFiles(d0 + 0.9 * d1, d1);
}

// An unpredicted reply that swung the score the learner's way cuts the credit there; the
// earlier positions start afresh from that point.
TEST_F(LearningTest, UnpredictedReplyInTheLearnersFavourResetsTheCredit) {
    struct Case {
        std::string operations;
        const Representation::Color* learner;
        bool reset;
    };
    const std::vector<Case> cases = {
        {" predicted false;", white, true},
        {" predicted false;", black, false},  // the swing went against Black
        {" predicted true;", white, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operations + (c.learner == white ? " white" : " black"));
        writeFeatureFile("pawnStructure", std::vector<float>(12, 0.5f));
        std::remove("piecePlacement");
        writeGame(c.operations);
        learn({0, 1000, 2000}, c.learner);
        if (c.reset)
            expectFiles(d0, 0);
        else
            expectFiles(d0 + 0.9 * d1, d1);
    }
}

TEST_F(LearningTest, SinglePositionRewritesBothFilesWithTheSameWeights) {
    writeFile("pawnStructure", "# Orvex evaluation feature version 1\n1\n2\n3\n4\n");
    writeFile("leafPositions.epd", "4k3/8/8/8/8/8/P7/4K3 w - -\n");
    learn({1500}, white);
    EXPECT_EQ(readFile("pawnStructure"), featureText({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}));
    EXPECT_EQ(readFile("piecePlacement"), featureText(std::vector<float>(1152, 0.0f)));
}

TEST_F(LearningTest, NoPositionsLeaveTheFilesAlone) {
    writeFile("leafPositions.epd", "# nothing was searched\n");
    learn({}, white);
    EXPECT_EQ(readFile("pawnStructure"), featureText(std::vector<float>(12, 0.5f)));
    EXPECT_EQ(directory.entries(), (std::vector<std::string>{"leafPositions.epd", "pawnStructure"}));
}

// A position the game refuses is reported and left out: the others learn as if it had
// never been there.
TEST_F(LearningTest, RefusedPositionIsLeftOut) {
    writeFile("leafPositions.epd", "4k3/8/8/8/8/8/P7/4K3 w - -\n"
                                   "8/8/8/8/8/8/8/R3K3 w - -\n"
                                   "4k3/8/8/8/8/5N2/8/4K3 b - -\n"
                                   "4k3/8/8/8/8/8/8/R3K3 w - -\n");
    TestSuite suite("leafPositions.epd");
    PositionalEvaluation evaluation;
    std::vector<float> scores(4);
    testing::internal::CaptureStderr();
    evaluation.scorePositions(suite, scores);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("8/8/8/8/8/8/8/R3K3 w - -"), std::string::npos) << errors;
    scores[0] = 0;
    scores[2] = 1000;
    scores[3] = 2000;
    evaluation.learnFromGame(suite, scores, white);
    expectFiles(d0 + 0.9 * d1, d1);
}

}  // namespace
}  // namespace Orvex::Testing
