#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Color.h"
#include "board/Square.h"
#include "evaluation/PawnStructureFeature.h"
#include "game/Game.h"
#include "support/MirroredPosition.h"
#include "support/Positions.h"
#include "support/TemporaryDirectory.h"

namespace Orvex::Testing {
namespace {

using Representation::black;
using Representation::white;

// A placement (White to move) and its four raw features: doubled, isolated, passed, shelter.
struct PawnCase {
    std::string placement;
    int doubled, isolated, passed, shelter;
};

const std::vector<PawnCase> kCases = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", 0, 0, 0, 0},
    // White pawns doubled on c: one doubled, one isolated file, both passed.
    {"4k3/8/8/8/8/2P5/2P5/4K3", -1, -1, 2, 0},
    // Black doubled on a and h; Black's h7 covers one shelter file of the king on e8.
    {"4k3/p6p/p6p/8/8/8/8/4K3", 2, 2, -4, 1},
    // A lone pawn on a2 is isolated: only the b-file is looked at.
    {"4k3/8/8/8/8/8/P7/4K3", 0, -1, 1, 0},
    {"4k3/8/8/8/3P4/8/2P1P3/4K3", 0, 0, 3, 0},
    // Two pawns on one file count as one isolated file.
    {"4k3/8/8/8/3P4/8/3P4/4K3", -1, -1, 2, 0},
    {"4k3/7p/8/8/8/8/8/4K3", 0, 1, -1, 1},
    // A pawn on the last rank is in no table but is still passed.
    {"P3k3/8/8/8/8/8/8/4K3", 0, 0, 1, 0},
    // King on g1 behind f2, g2, h3: the h-pawn has moved.
    {"4k3/8/8/8/8/7P/5PP1/6K1", 0, 0, 3, -2},
    // The king on e1 is sheltered by the f to h files, on d1 by the a to c files.
    {"4k3/8/8/8/8/8/PPP5/4K3", 0, 0, 3, 0},
    {"4k3/8/8/8/8/8/PPP5/3K4", 0, 0, 3, -3},
    // Level pawns on neighbouring files do not stop each other.
    {"4k3/8/8/3pP3/8/8/8/4K3", 0, 0, 0, 0},
};

// The values must be each raw feature times the three phase weights of the material.
void expectValues(PawnStructureFeature& feature, Game& game, const std::vector<int>& raw) {
    feature.setPhase(game);
    feature.extract(game);
    const float m = static_cast<float>(game.board().getMaterial());
    const float phases[3] = {EvaluationFeature::endgameWeight(m), EvaluationFeature::middlegameWeight(m),
                             EvaluationFeature::openingWeight(m)};
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned k = 0; k < 3; ++k)
            EXPECT_NEAR(feature.values()[3 * i + k], raw[i] * phases[k], 1e-6) << "feature " << i << " phase " << k;
}

TEST(PawnStructureFeatureTest, FeatureValuesOfThePositions) {
    TemporaryWorkingDirectory directory;
    PawnStructureFeature feature;
    for (const PawnCase& c : kCases) {
        SCOPED_TRACE(c.placement);
        Game game;
        setUp(game, c.placement + " w - -");
        expectValues(feature, game, {c.doubled, c.isolated, c.passed, c.shelter});
    }
}

TEST(PawnStructureFeatureTest, MirroredPositionNegatesEveryValue) {
    TemporaryWorkingDirectory directory;
    PawnStructureFeature feature;
    for (const PawnCase& c : kCases) {
        SCOPED_TRACE(c.placement);
        Game game;
        setUp(game, mirroredPlacement(c.placement) + " b - -");
        expectValues(feature, game, {-c.doubled, -c.isolated, -c.passed, -c.shelter});
    }
}

TEST(PawnStructureFeatureTest, PassedPawnsAndTables) {
    TemporaryWorkingDirectory directory;
    PawnStructureFeature feature;
    const Square e5(4, 4), d5(3, 4), d6(3, 5), e4(4, 3);

    Game level;
    setUp(level, "4k3/8/8/3pP3/8/8/8/4K3 w - -");
    feature.countPawns(level);
    EXPECT_TRUE(feature.isPassed(level, e5));
    EXPECT_TRUE(feature.isPassed(level, d5));
    EXPECT_FALSE(feature.isPassed(level, e4));  // no pawn there

    Game ahead;
    setUp(ahead, "4k3/8/3p4/4P3/8/8/8/4K3 w - -");
    feature.countPawns(ahead);
    EXPECT_FALSE(feature.isPassed(ahead, e5));
    EXPECT_FALSE(feature.isPassed(ahead, d6));

    Game doubled;
    setUp(doubled, "P3k3/8/8/8/3P4/8/3P4/4K3 w - -");
    feature.countPawns(doubled);
    EXPECT_EQ(feature.pawnCount(3, white), 2);
    EXPECT_EQ(feature.lowestRank(3, white), 1);
    EXPECT_EQ(feature.highestRank(3, white), 3);
    EXPECT_EQ(feature.pawnCount(0, white), 0);  // the a8 pawn stays out of the tables
    EXPECT_EQ(feature.highestRank(3, black), 0);
    EXPECT_EQ(feature.lowestRank(3, black), 7);
    EXPECT_EQ(feature.doubledPawns(), -1);
    EXPECT_EQ(feature.isolatedPawns(white), 1);
    EXPECT_EQ(feature.kingShelter(white), 3);
}

TEST(PawnStructureFeatureTest, EvaluateIsTheWeightedSumOfTheValues) {
    TemporaryWorkingDirectory directory;
    writeFile("pawnStructure", "# Orvex evaluation feature version 2\n0 0 0 10 20 30 1 2 3 0 0 0\n");
    PawnStructureFeature feature;
    Game game;
    setUp(game, "4k3/8/8/8/8/8/P7/4K3 w - -");
    const float m = 1;
    const float expected = -(10 * EvaluationFeature::endgameWeight(m) + 20 * EvaluationFeature::middlegameWeight(m) +
                             30 * EvaluationFeature::openingWeight(m)) +
                           (1 * EvaluationFeature::endgameWeight(m) + 2 * EvaluationFeature::middlegameWeight(m) +
                            3 * EvaluationFeature::openingWeight(m));
    EXPECT_NEAR(feature.evaluate(game), expected, 1e-5);
}

}  // namespace
}  // namespace Orvex::Testing
