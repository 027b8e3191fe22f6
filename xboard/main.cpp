#include <fstream>
#include <iostream>

#include "xboard/XBoardBase.h"

namespace {

// Speaks the protocol without playing: stands in until the engine driver exists.
class ProtocolOnlyEngine : public Orvex::XBoard::XBoardBase {
public:
    using XBoardBase::XBoardBase;
    ~ProtocolOnlyEngine() override {
        for (auto& entry : features)
            delete entry.second;
    }
    void think() override {}
};

}  // namespace

// engine [input file]: reads commands from the file, or else from standard input.
int main(int argc, char* argv[]) {
    std::ifstream file;
    if (argc > 1)
        file.open(argv[1]);
    ProtocolOnlyEngine engine(argc > 1 ? file : std::cin, std::cout);
    while (!engine.isDone())
        engine.step();
    return 0;
}
