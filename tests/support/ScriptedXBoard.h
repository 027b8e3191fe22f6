#ifndef ORVEX_TESTS_SCRIPTEDXBOARD_H
#define ORVEX_TESTS_SCRIPTEDXBOARD_H

#include <sstream>
#include <string>

#include "xboard/XBoardBase.h"

namespace Orvex::Testing {

// The streams live in a base of their own so that they exist before the protocol base
// stores pointers to them.
struct ScriptStreams {
    explicit ScriptStreams(const std::string& script) : input(script) {}
    std::istringstream input;
    std::ostringstream output;
};

// A protocol base that reads a fixed script and records what it writes and how often it
// was asked to think.
class ScriptedXBoard : private ScriptStreams, public XBoard::XBoardBase {
public:
    explicit ScriptedXBoard(const std::string& script = "")
        : ScriptStreams(script), XBoardBase(input, output) {}
    ~ScriptedXBoard() override {
        for (auto& entry : features)
            delete entry.second;
    }

    void think() override { ++thinkCount; }

    // The main loop of every protocol program.
    void run() {
        while (!isDone())
            step();
    }
    std::string written() const { return output.str(); }

    using XBoardBase::sessionMoves;
    using XBoardBase::timeControl;

    int thinkCount = 0;
};

}  // namespace Orvex::Testing

#endif
