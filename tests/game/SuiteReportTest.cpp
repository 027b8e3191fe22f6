#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Board.h"
#include "game/SuiteReport.h"
#include "game/TestPosition.h"
#include "support/TemporaryDirectory.h"

namespace Orvex::Testing {
namespace {

struct BranchingCase {
    std::vector<long> iterationNodes;
    double odd;
    double even;
};

TEST(SuiteReportTest, BranchingFactorsAverageTheRatiosOfOddAndOfEvenDepths) {
    // Index k holds the nodes of depth k + 1; depth d is paired with depth d - 1.
    const std::vector<BranchingCase> cases = {
        {{}, 0, 0},
        {{100}, 0, 0},
        {{10, 30}, 0, 3},
        {{10, 30, 60}, 2, 3},
        {{10, 30, 60, 240, 480}, 2, 3.5},
        // A depth without nodes gives no ratio.
        {{0, 5, 10}, 2, 0},
        {{3, 0, 6}, 0, 0},
    };
    for (const BranchingCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.iterationNodes));
        EXPECT_DOUBLE_EQ(c.odd, SuiteReport::branchingFactor(c.iterationNodes, true));
        EXPECT_DOUBLE_EQ(c.even, SuiteReport::branchingFactor(c.iterationNodes, false));
    }
}

// Identifiers and targets come from suite files, which anyone may write.
TEST(SuiteReportTest, TextsFromTheSuiteAreEscaped) {
    TemporaryWorkingDirectory folder;
    const TestPosition position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "e4 'd4' \"e2e4\"", "Q&A <b>x</b>");
    {
        SuiteReport report;
        Board board;
        board.setStartPosition();
        report.beginEntry(position, 1, 1, board);
        report.endPage();
    }
    const std::string page = readFile("suite1-10.html");
    EXPECT_NE(std::string::npos, page.find("<h2>Q&amp;A &lt;b&gt;x&lt;/b&gt;</h2>\n")) << page;
    EXPECT_NE(std::string::npos, page.find("<p>Target Moves: e4 &#39;d4&#39; &quot;e2e4&quot;\n")) << page;
}

}  // namespace
}  // namespace Orvex::Testing
