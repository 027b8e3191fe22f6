/*
 * Tests the piece-placement feature: the index of each piece on each square, the values that
 * extract fills in, and evaluate as the dot product of weights and values, also after learning and
 * under mirroring. Each feature has three entries, one per phase weight, so the 384
 * piece-and-square features give 1152 values and weights. The fixture gives every test a fresh
 * working directory, so a feature finds a weights file only if that test wrote one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/Piece.h"
#include "board/Square.h"
#include "evaluation/PiecePlacementFeature.h"
#include "game/Game.h"
#include "support/MirroredPosition.h"
#include "support/Positions.h"
#include "support/TemporaryDirectory.h"

namespace Orvex::Testing {
namespace {

using Representation::black;
using Representation::white;

const std::vector<std::string> kPlacements = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8",
    "6k1/8/8/8/8/8/8/QQQQK3",
};

// A piece-placement file whose weights differ from entry to entry, with both signs.
void writeVariedWeights() {
    // The header line comes first, then one weight per line. (i * 37) % 101 - 50 runs from -50 to
    // 50, so the weights lie within about ±7.14; i = 0 gives -50 / 7 = -7.142857.
    std::ostringstream text;
    text << "# Orvex evaluation feature version 2\n";
    for (int i = 0; i < 1152; ++i) text << ((i * 37) % 101 - 50) / 7.0 << '\n';
    writeFile("piecePlacement", text.str());
}

// A directory per test keeps weights written by one test out of every other test.
class PiecePlacementFeatureTest : public ::testing::Test {
protected:
    TemporaryWorkingDirectory directory;
};

TEST_F(PiecePlacementFeatureTest, FeatureOfEachPieceAndSquare) {
    struct Case {
        Piece* piece;
        Square square;
        unsigned feature;
    };
    // The index is the kind's base (king 0, queen 64, rook 128, bishop 192, knight 256, pawn 320)
    // plus 8 × file + rank, with Black's rank mirrored to 7 - rank. The Black knight on c6 gives
    // 256 + 8 × 2 + (7 - 5) = 274, the same as the White knight on c3.
    const std::vector<Case> cases = {
        {newKing(white), Square(0, 0), 0},          {newKing(black), Square(4, 7), 32},
        {newQueen(white), Square(3, 0), 64 + 24},   {newRook(black), Square(7, 7), 128 + 56},
        {newBishop(white), Square(2, 0), 192 + 16}, {newKnight(white), Square(2, 2), 256 + 18},
        {newKnight(black), Square(2, 5), 256 + 18}, {newPawn(white), Square(7, 6), 320 + 62},
        {newPawn(black), Square(7, 6), 320 + 57},
    };
    for (const Case& c : cases) {
        // Taking ownership deletes each piece at the end of its iteration.
        std::unique_ptr<Piece> owned(c.piece);
        EXPECT_EQ(PiecePlacementFeature::featureIndex(c.piece, c.square), c.feature) << c.piece->fenLetter();
    }
}

TEST_F(PiecePlacementFeatureTest, ValuesCountWhiteMinusBlackOnMirroredSquares) {
    PiecePlacementFeature feature;
    Game game;
    setUp(game, "4k3/8/5n2/8/8/5N2/3N4/4K3 w - -");
    feature.setPhase(game);
    feature.extract(game);
    // The three knights at 3 each make the material 9; the kings add nothing.
    const float m = 9;
    const float phases[3] = {EvaluationFeature::endgameWeight(m), EvaluationFeature::middlegameWeight(m),
                             EvaluationFeature::openingWeight(m)};
    // The knights on f3 and f6 cancel, the kings on e1 and e8 too; d2 is left.
    const unsigned d2 = 256 + 25;
    // Entry i belongs to feature i / 3 and phase i % 3. The lone d2 knight counts 1, so its
    // entries are the bare phase weights.
    for (unsigned i = 0; i < feature.values().size(); ++i)
        EXPECT_EQ(feature.values()[i], i / 3 == d2 ? phases[i % 3] : 0.0f) << i;

    // The symmetric start position cancels everywhere. It also shows that a new setPhase and
    // extract overwrite the values of the position before.
    Game start;
    feature.setPhase(start);
    feature.extract(start);
    for (float value : feature.values()) EXPECT_EQ(value, 0.0f);
}

TEST_F(PiecePlacementFeatureTest, EvaluateEqualsTheDotProductOfWeightsAndValues) {
    writeVariedWeights();
    PiecePlacementFeature feature;
    for (const std::string& placement : kPlacements) {
        SCOPED_TRACE(placement);
        Game game;
        setUp(game, placement + " w - -");
        const float evaluated = feature.evaluate(game);
        // evaluate is called before extract, so the value it returns comes from its own work on
        // the position.
        feature.extract(game);
        // The reference sum is taken in double. The sum of absolute terms sets a tolerance that
        // grows with the size of the terms.
        double dot = 0, magnitude = 0;
        for (unsigned i = 0; i < 1152; ++i) {
            dot += double(feature.weights()[i]) * feature.values()[i];
            magnitude += std::fabs(double(feature.weights()[i]) * feature.values()[i]);
        }
        // Only the order of the float additions differs.
        EXPECT_NEAR(evaluated, dot, 1e-6 * magnitude + 1e-4);
        // The start position has all values zero and so a zero sum; every other placement must
        // give a real term, so that the comparison is not empty.
        if (placement != kPlacements[0]) {
            EXPECT_GT(magnitude, 1.0);
        }
    }
}

// Learned weights count from the commit on, also in an object that evaluated before.
TEST_F(PiecePlacementFeatureTest, EvaluateUsesTheWeightsOfTheLastCommit) {
    PiecePlacementFeature feature;
    Game game;
    setUp(game, "4k3/8/8/8/8/5N2/8/4K3 w - -");
    EXPECT_EQ(feature.evaluate(game), 0.0f) << "no file: all weights 0";
    feature.extract(game);
    // With the values of the f3 knight extracted, learn(10) and commit move each zero weight to
    // ten times its value.
    feature.learn(10.0f);
    feature.commit();
    // Each weight is now ten times its value, so the term is ten times the squared norm.
    EXPECT_GT(feature.squaredNorm(), 0.0f);
    EXPECT_NEAR(feature.evaluate(game), 10 * feature.squaredNorm(), 1e-4);
}

TEST_F(PiecePlacementFeatureTest, MirroredPositionNegatesTheTerm) {
    writeVariedWeights();
    PiecePlacementFeature feature;
    for (const std::string& placement : kPlacements) {
        SCOPED_TRACE(placement);
        Game game, mirrored;
        setUp(game, placement + " w - -");
        setUp(mirrored, mirroredPlacement(placement) + " b - -");
        const float term = feature.evaluate(game);
        EXPECT_NEAR(feature.evaluate(mirrored), -term, 1e-5 * std::fabs(term) + 1e-3);
    }
    Game start;
    EXPECT_NEAR(feature.evaluate(start), 0.0f, 1e-3);
}

}  // namespace
}  // namespace Orvex::Testing
