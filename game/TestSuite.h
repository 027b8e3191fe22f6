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

private:
    std::vector<TestPosition> mPositions;
};

}  // namespace Orvex

#endif
