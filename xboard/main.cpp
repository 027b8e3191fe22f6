#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "xboard/XBoardInterface.h"

// engine [input file]: plays the commands of the file, or else of standard input.
int main(int argc, char* argv[]) {
    std::ifstream file;
    if (argc > 1) {
        file.open(argv[1]);
        if (!file) {
            std::cerr << "engine: cannot open " << argv[1] << ": " << std::strerror(errno) << std::endl;
            return 1;
        }
    }
    {
        Orvex::XBoard::XBoardInterface engine(argc > 1 ? file : std::cin, std::cout);
        while (!engine.isDone())
            engine.step();
    }
    return 0;
}
