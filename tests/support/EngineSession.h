#ifndef ORVEX_TESTS_ENGINESESSION_H
#define ORVEX_TESTS_ENGINESESSION_H

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Game.h"
#include "support/EngineProcess.h"
#include "support/Positions.h"
#include "support/TemporaryDirectory.h"
#include "support/TemporaryFolder.h"

namespace Orvex::Testing {

// The engine program in a working folder of its own: a script goes to its standard input,
// which is then closed, and the test looks at what it wrote and at its files.
class EngineSession : public ::testing::Test {
protected:
    // Runs the engine on the script to its end; the protocol output.
    std::string run(const std::string& script) {
        EngineProcess engine(folder.path(""));
        engine.send(script);
        status = engine.finish();
        errors = engine.errors();
        return engine.transcript();
    }

    std::string file(const std::string& name) const { return readFile(folder.path(name)); }
    void putFile(const std::string& name, const std::string& text) const { folder.write(name, text); }

    // The lines of the text that begin with the prefix.
    static std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
        return lines;
    }

    static int count(const std::string& text, const std::string& part) {
        int found = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
        return found;
    }

    // The diagram of the position after the moves, from the position given or the start.
    static std::string diagram(const std::vector<std::string>& moves, const std::string& fen = "") {
        Game game;
        if (!fen.empty()) setUp(game, fen);
        std::vector<SmartPointer<Move>> made = play(game, moves);
        std::ostringstream text;
        game.board().print(text);
        takeBack(game, made);
        return text.str();
    }

    TemporaryFolder folder;
    int status = -1;
    std::string errors;
};

}  // namespace Orvex::Testing

#endif
