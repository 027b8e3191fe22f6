// xboardscript: the engine's protocol driver on a fixed script: a set-up endgame with Black
// to move, 500 centiseconds on the engine's clock, and "go". It prints nothing of its own:
// the driver's answers go to a string that is not read, and its log, book and position
// files stay in the working folder as the engine leaves them.
#include <sstream>
#include <string>

#include "xboard/XBoardInterface.h"

namespace {

const char* const Script =
    "xboard\n"
    "new\n"
    "force\n"
    "setboard 8/6K1/4N1NP/6k1/8/8/8/8 b - -\n"
    "time 500\n"
    "go\n";
constexpr int Commands = 6;

}  // namespace

int main() {
    std::istringstream in(Script);
    std::ostringstream out;
    // One command per step; "quit" never comes.
    Orvex::XBoard::XBoardInterface engine(in, out);
    for (int command = 0; command < Commands; ++command) engine.step();
    return 0;
}
