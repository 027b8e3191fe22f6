#include "game/TestSuite.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Orvex {

namespace {

// Lines are read into a buffer of this size; a longer line ends the reading after its
// first LineBufferSize - 1 characters.
constexpr int LineBufferSize = 2000;

// Eight ranks and their seven '/' take at least 15 characters: a placement that short
// is an empty line, a blank one or the empty read at the end of the file.
constexpr std::size_t ShortestPlacement = 16;

}  // namespace

TestSuite::TestSuite(const char* fileName) {
    const std::size_t nameLength = std::strlen(fileName);
    if (nameLength == 0) return;
    const bool epdLines = fileName[nameLength - 1] == 'd';
    std::ifstream file(fileName);
    char line[LineBufferSize];
    while (!file.fail()) {
        const int next = file.peek();
        line[0] = '\0';
        file.getline(line, LineBufferSize);
        if (next == ' ' || next == '#') continue;
        mPositions.emplace_back("", "", "");
        std::istringstream text(line);
        if (epdLines)
            mPositions.back().readEpd(text);
        else
            mPositions.back().read(text);
        if (mPositions.back().placement().size() < ShortestPlacement) mPositions.pop_back();
    }
}

const TestPosition& TestSuite::position(int index) const {
    if (index < 0 || index >= numberOfPositions()) throw std::out_of_range("TestSuite::position");
    return mPositions[static_cast<std::size_t>(index)];
}

}  // namespace Orvex
