#ifndef ORVEX_TESTSUITE_H
#define ORVEX_TESTSUITE_H

#include <vector>

#include "game/TestPosition.h"

namespace Orvex {

// The positions of a suite file, one per line: EPD lines when the file's name ends in a
// lower-case 'd', three-word lines otherwise.
class TestSuite {
public:
    // Lines beginning with a blank or '#' are comments. A missing or unreadable file gives
    // an empty suite.
    explicit TestSuite(const char* fileName);

    int numberOfPositions() const { return static_cast<int>(mPositions.size()); }
    // Raises std::out_of_range outside 0 to numberOfPositions() - 1.
    const TestPosition& position(int index) const;

    // The runners search every position, tell on standard output whether the target move
    // was found, and write report pages and the summary page into the working folder.
    // Every position to the depth, with one hashed search and the positional evaluation.
    void run(int depth);
    // Every position with a fresh history search for that many seconds, with node counts
    // and branching factors; the positions missed go to "missed.fen".
    void runWithStatistics(int seconds);
    // Rewrites "suite.html": positions finished, nodes, positions solved, processor seconds.
    void writeSummary(int finished, long long nodes, int solved, double seconds);

private:
    std::vector<TestPosition> mPositions;
};

}  // namespace Orvex

#endif
