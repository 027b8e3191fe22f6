#include <gtest/gtest.h>

#include <vector>

#include "game/SuiteReport.h"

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

}  // namespace
}  // namespace Orvex::Testing
