/*
 * Exercises the phase weights of EvaluationFeature and the life of a feature's weight file, using
 * PawnStructureFeature and its twelve weights. Construction reads pawnStructure from the working
 * directory. setPhase and extract fill the values, learn accumulates changes, and commit writes
 * the weights back through a temporary file. Each file test runs in a fresh working directory, so
 * the directory starts empty and its listing shows any leftovers. The cases cover missing,
 * version-1, incomplete, unparsable, read-only and blocked files. They check what goes to standard
 * error and that the old text survives whenever a save fails.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "evaluation/EvaluationFeature.h"
#include "evaluation/PawnStructureFeature.h"
#include "game/Game.h"
#include "support/FeatureFiles.h"
#include "support/Positions.h"
#include "support/TemporaryDirectory.h"

namespace Orvex::Testing {
namespace {

// Short alias for the shared current-format header, put in front of weight lists in the expected
// file texts.
const std::string& kHeader = kFeatureHeader;

// Every test reads and writes feature files in a fresh working directory.
class FeatureFileTest : public ::testing::Test {
protected:
    // Lives as long as each test; entries() lists what the test left behind.
    TemporaryWorkingDirectory directory;
};

TEST(EvaluationFeatureTest, PhaseWeightsInterpolateThroughTheThreeMaterialPoints) {
    struct Case {
        float material, endgame, middlegame, opening;
    };
    // At material 78, 39 and 0 exactly one of the opening, middlegame and endgame weights is 1 and
    // the other two are 0.
    for (const Case& c : {Case{78, 0, 0, 1}, Case{39, 0, 1, 0}, Case{0, 1, 0, 0}}) {
        SCOPED_TRACE(c.material);
        EXPECT_NEAR(EvaluationFeature::endgameWeight(c.material), c.endgame, 1e-6);
        EXPECT_NEAR(EvaluationFeature::middlegameWeight(c.material), c.middlegame, 1e-6);
        EXPECT_NEAR(EvaluationFeature::openingWeight(c.material), c.opening, 1e-6);
    }
    // Between those points, and beyond them, the three weights still sum to one.
    for (float m : {5.0f, 20.0f, 60.0f, 90.0f}) {
        const float sum = EvaluationFeature::endgameWeight(m) + EvaluationFeature::middlegameWeight(m) +
                          EvaluationFeature::openingWeight(m);
        EXPECT_NEAR(sum, 1.0f, 1e-5) << m;
    }
    // Material beyond the start position's (after promotions) extrapolates.
    EXPECT_GT(EvaluationFeature::openingWeight(90), 1.0f);
    EXPECT_LT(EvaluationFeature::middlegameWeight(90), 0.0f);
}

TEST_F(FeatureFileTest, MissingFileGivesZerosAndCommitCreatesIt) {
    // An empty capture proves that a missing file is not reported, unlike an incomplete one.
    testing::internal::CaptureStderr();
    PawnStructureFeature feature;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(feature.weights(), std::vector<float>(12, 0.0f));
    // commit writes even unchanged zero weights, which creates the file and nothing else.
    feature.commit();
    EXPECT_EQ(readFile("pawnStructure"), featureText(std::vector<float>(12, 0.0f)));
    EXPECT_EQ(directory.entries(), std::vector<std::string>{"pawnStructure"});
}

TEST_F(FeatureFileTest, WrittenFileReadsBackToTheSameText) {
    // The values test rounding, exponent notation, negatives and zero under the default float
    // output.
    writeFile("pawnStructure", kHeader + "1.5\n-0.25\n123456.7\n1e-07\n3.14159265\n-1000\n0\n2\n7.0000001\n-3e+09\n42\n0.1\n");
    std::string written;
    {
        PawnStructureFeature feature;
        feature.commit();
        written = readFile("pawnStructure");
    }
    // Six significant digits, the stream's default float format.
    EXPECT_EQ(written, kHeader + "1.5\n-0.25\n123457\n1e-07\n3.14159\n-1000\n0\n2\n7\n-3e+09\n42\n0.1\n");
    // A second round trip of the already rounded text changes nothing.
    PawnStructureFeature again;
    again.commit();
    EXPECT_EQ(readFile("pawnStructure"), written);
}

TEST_F(FeatureFileTest, VersionOneFileHoldsOneWeightPerFeatureForAllPhases) {
    // A version-1 file copies each of its four numbers into three consecutive slots, giving
    // 1,1,1,2,2,2,3,3,3,4,4,4.
    writeFile("pawnStructure", "# Orvex evaluation feature version 1\n1\n2\n3\n4\n");
    Game game;
    // A lone white pawn, so the pawn-structure values are not all zero.
    setUp(game, "4k3/8/8/8/8/8/P7/4K3 w - -");
    PawnStructureFeature feature;
    EXPECT_EQ(feature.weights(), (std::vector<float>{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}));

    // The next commit writes all twelve, the learned changes added.
    feature.setPhase(game);
    // extract depends on the phase set just before it, and learn uses the values extract produced.
    feature.extract(game);
    const std::vector<float> values = feature.values();
    feature.learn(2.0f);
    feature.commit();
    const std::string text = readFile("pawnStructure");
    EXPECT_EQ(text.substr(0, kHeader.size()), kHeader);
    const std::vector<float> written = numbersAfterHeader(text);
    ASSERT_EQ(written.size(), 12u);
    // Slot i starts at 1 + i / 3 (integer division, the version-1 spread) and gains the rate 2
    // times value i; for example slot 4 starts at 2.
    for (unsigned i = 0; i < 12; ++i) EXPECT_NEAR(written[i], 1 + i / 3 + 2 * values[i], 1e-5) << i;
    // Keeps the check above from passing trivially on all-zero values.
    EXPECT_NE(values[3], 0.0f);
}

TEST_F(FeatureFileTest, HeaderWordsAreNotCheckedAndTrailingTextIsIgnored) {
    struct Case {
        std::string text;
        float lastWeight;
    };
    // In the first case only the header's last word is read as the version, and the twelve numbers
    // share one line. In the second, text after twelve numbers is ignored. In the third, version 1
    // makes the fourth number fill slots 9 to 11, so slot 11 is 4.
    const std::vector<Case> cases = {
        {"a b c d e 2\n1 2 3 4 5 6 7 8 9 10 11 12\n", 12},
        {kHeader + "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\nsomething else\n13\n", 12},
        {"# Orvex evaluation feature version 1\n1 2 3 4 5 6\n", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeFile("pawnStructure", c.text);
        testing::internal::CaptureStderr();
        PawnStructureFeature feature;
        feature.commit();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(feature.weights()[11], c.lastWeight);
        // Whatever the input layout was, commit writes the current format.
        EXPECT_EQ(readFile("pawnStructure"), featureText(feature.weights()));
    }
}

TEST_F(FeatureFileTest, IncompleteFileIsReportedAndNeverOverwritten) {
    // Empty text, a header without a version, a non-numeric version, eleven of twelve numbers, a
    // non-numeric entry, and a version-1 file with three of its four numbers.
    const std::vector<std::string> texts = {
        "",
        "# Orvex evaluation feature version\n",
        "# Orvex evaluation feature version two\n1 2 3 4 5 6 7 8 9 10 11 12\n",
        kHeader + "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n",
        kHeader + "1\n2\n3\nx\n5\n6\n7\n8\n9\n10\n11\n12\n",
        "# Orvex evaluation feature version 1\n1\n2\n3\n",
    };
    Game game;
    setUp(game, "4k3/8/8/8/8/8/P7/4K3 w - -");
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        writeFile("pawnStructure", text);
        testing::internal::CaptureStderr();
        PawnStructureFeature feature;
        // The read failure is reported by file name on standard error.
        EXPECT_NE(testing::internal::GetCapturedStderr().find("pawnStructure"), std::string::npos);
        feature.setPhase(game);
        feature.extract(game);
        feature.learn(1.0f);
        testing::internal::CaptureStderr();
        // Even after learning, commit refuses, reports again, and leaves both the text and the
        // directory as they were.
        feature.commit();
        EXPECT_NE(testing::internal::GetCapturedStderr().find("pawnStructure"), std::string::npos);
        EXPECT_EQ(readFile("pawnStructure"), text);
        EXPECT_EQ(directory.entries(), std::vector<std::string>{"pawnStructure"});
    }
}

TEST_F(FeatureFileTest, IncompleteFileStillLendsTheWeightsItHolds) {
    writeFile("pawnStructure", kHeader + "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n");
    testing::internal::CaptureStderr();
    PawnStructureFeature feature;
    testing::internal::GetCapturedStderr();
    // The numbers read before the gap are kept; only the missing twelfth weight stays zero.
    EXPECT_EQ(feature.weights(), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
}

// The old file is replaced as a whole, never truncated and rewritten in place: a second
// name for it still shows the old text afterwards, and nothing else is left behind.
TEST_F(FeatureFileTest, CommitReplacesTheFileWithANewOne) {
    const std::string old = featureText(std::vector<float>(12, 1.0f));
    writeFile("pawnStructure", old);
    // A hard link keeps the old file reachable; an in-place rewrite would make "saved" show the
    // new text as well.
    ASSERT_EQ(::link("pawnStructure", "saved"), 0);
    // An empty file created the ordinary way, whose mode serves as the default to compare with.
    writeFile("reference", "");
    PawnStructureFeature feature;
    Game game;
    setUp(game, "4k3/8/8/8/8/8/P7/4K3 w - -");
    feature.setPhase(game);
    feature.extract(game);
    feature.learn(1.0f);
    feature.commit();
    EXPECT_EQ(readFile("saved"), old);
    EXPECT_NE(readFile("pawnStructure"), old);
    // No temporary file remains next to the three names.
    EXPECT_EQ(directory.entries(), (std::vector<std::string>{"pawnStructure", "reference", "saved"}));
    // Created with the permissions any new file gets, not private to its owner.
    struct stat written, reference;
    ASSERT_EQ(::stat("pawnStructure", &written), 0);
    ASSERT_EQ(::stat("reference", &reference), 0);
    EXPECT_EQ(written.st_mode, reference.st_mode);
}

// Learning is frozen by making the file read-only; the check goes by the file's mode, so
// it holds for the superuser too, who may write any file.
TEST_F(FeatureFileTest, AFileThatCannotBeWrittenIsKeptAsItIsAndReported) {
    struct Case {
        const char* why;
        mode_t mode;
        bool folderInTheWay;  // where the new text would be written first
    };
    const Case cases[] = {
        {"read-only for all", 0444, false},
        {"read-only for its owner alone", 0400, false},
        {"no room for the new text", 0644, true},
    };
    const std::string old = featureText(std::vector<float>(12, 1.0f));
    Game game;
    setUp(game, "4k3/8/8/8/8/8/P7/4K3 w - -");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        writeFile("pawnStructure", old);
        ASSERT_EQ(::chmod("pawnStructure", c.mode), 0);
        if (c.folderInTheWay) {
            // A directory named pawnStructure.tmp makes the temporary file impossible to create,
            // so the save fails before the old file is touched.
            ASSERT_EQ(::mkdir("pawnStructure.tmp", 0755), 0);
        }
        PawnStructureFeature feature;
        feature.setPhase(game);
        feature.extract(game);
        feature.learn(1.0f);
        testing::internal::CaptureStderr();
        // commit reports failure through its return value as well as on standard error.
        EXPECT_FALSE(feature.commit());
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find("pawnStructure: "), std::string::npos) << errors;
        EXPECT_NE(errors.find("not saved"), std::string::npos) << errors;
        EXPECT_EQ(readFile("pawnStructure"), old);
        struct stat kept;
        ASSERT_EQ(::stat("pawnStructure", &kept), 0);
        // The permission bits are left exactly as set, so the freeze survives the attempt.
        EXPECT_EQ(kept.st_mode & 07777, c.mode);
        ::rmdir("pawnStructure.tmp");
        ::unlink("pawnStructure");
    }
}

TEST_F(FeatureFileTest, ATemporaryFileLeftByAKilledProgramIsReplacedNotPiledUp) {
    // A stale temporary file with unrelated content.
    writeFile("pawnStructure.tmp", "half a file");
    PawnStructureFeature feature;
    // The stale temporary is overwritten and then takes the final name, so only one file is left.
    EXPECT_TRUE(feature.commit());
    EXPECT_EQ(readFile("pawnStructure"), featureText(std::vector<float>(12, 0.0f)));
    EXPECT_EQ(directory.entries(), std::vector<std::string>{"pawnStructure"});
}

TEST_F(FeatureFileTest, LearnAccumulatesValueTimesRateUntilCommit) {
    Game game;
    setUp(game, "4k3/8/8/8/8/8/P7/4K3 w - -");
    PawnStructureFeature feature;
    feature.setPhase(game);
    feature.extract(game);
    const std::vector<float> values = feature.values();
    // Changes are buffered rather than applied: the net rate is 3 - 1 = 2, and weights() shows
    // none of it until commit.
    feature.learn(3.0f);
    feature.learn(-1.0f);
    EXPECT_EQ(feature.weights(), std::vector<float>(12, 0.0f));
    feature.commit();
    for (unsigned i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(feature.weights()[i], 2 * values[i]) << i;
    // squaredNorm covers slots 3 to 8 only, not the first or last three.
    EXPECT_FLOAT_EQ(feature.squaredNorm(), values[3] * values[3] + values[4] * values[4] + values[5] * values[5] +
                                               values[6] * values[6] + values[7] * values[7] + values[8] * values[8]);
}

}  // namespace
}  // namespace Orvex::Testing
