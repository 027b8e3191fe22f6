/*
 * Loads test positions from a file and runs them, reporting each on the console and on SuiteReport
 * pages. run searches every position to a fixed depth with one HashedAlphaBeta that
 * TestPosition::solve points at each position's game. runWithStatistics gives each position a new
 * timed HistoryAlphaBeta, also records branching factors, and writes missed or refused positions
 * to missed.fen. Both loops turn the report page after every PositionsPerPage positions and after
 * the last, then rewrite suite.html with the totals so far.
 */
#include "game/TestSuite.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "evaluation/PositionalEvaluation.h"
#include "game/Game.h"
#include "game/SuiteReport.h"
#include "search/CpuTimer.h"
#include "search/HistoryAlphaBeta.h"

namespace Orvex {

namespace {

// Lines are read into a buffer of this size; a longer line ends the reading after its
// first LineBufferSize - 1 characters.
constexpr int LineBufferSize = 2000;

// Eight ranks and their seven '/' take at least 15 characters: a placement that short
// is an empty line, a blank one or the empty read at the end of the file.
constexpr std::size_t ShortestPlacement = 16;

constexpr double SecondsPerDay = 86400;

void tellResult(bool correct) { std::cout << (correct ? "Correct" : "Incorrect") << std::endl; }

}  // namespace

TestSuite::TestSuite(const char* fileName) {
    const std::size_t nameLength = std::strlen(fileName);
    if (nameLength == 0) return;
    // A name ending in 'd', such as a .epd file, is read as EPD records; any other name is read as
    // three-word lines.
    const bool epdLines = fileName[nameLength - 1] == 'd';
    std::ifstream file(fileName);
    char line[LineBufferSize];
    while (!file.fail()) {
        // The first character is peeked before the read, so a line starting with a blank or '#' is
        // consumed and skipped.
        const int next = file.peek();
        // A read that stores nothing leaves an empty text, which gives a short placement and is
        // dropped below.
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
    // Indexes run from 0, while run and the report number positions from 1.
    if (index < 0 || index >= numberOfPositions()) throw std::out_of_range("TestSuite::position");
    return mPositions[static_cast<std::size_t>(index)];
}

void TestSuite::run(int depth) {
    // Step 1.
    SuiteReport report;
    // Step 2. Destroyed in reverse: the search, then the evaluation and the game.
    CpuTimer timer;
    Game game;
    PositionalEvaluation evaluation;
    // The search is built on this game, but solve hands it each position's own game before
    // searching.
    HashedAlphaBeta search(game, nullptr);
    search.setEvaluation(&evaluation);
    // Step 3. A refused position gets no entry and counts as missed.
    const int count = numberOfPositions();
    long long totalNodes = 0;
    int solved = 0;
    for (int number = 1; number <= count; ++number) {
        TestPosition& position = mPositions[static_cast<std::size_t>(number - 1)];
        position.print();
        const bool correct = position.solve(depth, search);
        // The game solve used ends with that call, so the page's board comes from setting the
        // position up again; a refused position gets no entry.
        Game shown;
        const bool searched = position.setUp(shown);
        if (searched) {
            report.beginEntry(position, number, count, shown.board());
            report.page() << position.solutionText() << std::endl;
        }
        tellResult(correct);
        if (correct) ++solved;
        if (searched) {
            report.writeResult(search.getScore(), search.getNodes());
            report.endEntry();
            totalNodes += search.getNodes();
        }
        // With 25 positions the page turns after 10, 20 and 25, and suite.html is rewritten at
        // each turn.
        if (number % SuiteReport::PositionsPerPage == 0 || number == count) {
            report.turnPage(number);
            writeSummary(number, totalNodes, solved, timer.elapsed());
        }
    }
    // Step 4.
    report.beginSummary(totalNodes);
    // The summary lands on the page opened by the last turn, which for 25 positions is
    // suite26-35.html.
    report.endPage();
}

void TestSuite::runWithStatistics(int seconds) {
    // Step 1.
    std::ofstream missed("missed.fen", std::ios::out | std::ios::trunc);
    SuiteReport::reportIfFailed(missed, "missed.fen");
    SuiteReport report;
    CpuTimer timer;
    // Step 2.
    const int count = numberOfPositions();
    long long totalNodes = 0;
    int solved = 0;
    double oddSum = 0, evenSum = 0;
    for (int number = 1; number <= count; ++number) {
        const TestPosition& position = mPositions[static_cast<std::size_t>(number - 1)];
        position.print();
        // A refused position is not searched and counts as missed.
        Game game;
        if (!position.setUpOrReport(game)) {
            tellResult(false);
            position.write(missed);
        } else {
            // Destroyed in reverse: the search, then the evaluation, then the game.
            PositionalEvaluation evaluation;
            // Each searched position builds its own evaluation, with this pawn value, and its own
            // search.
            evaluation.setPawnValue(1000);
            HistoryAlphaBeta search(game, nullptr);
            search.setEvaluation(&evaluation);
            search.timedSearch(std::cout, seconds);
            report.beginEntry(position, number, count, game.board());
            // The line written under the solution heading is the principal variation to the depth
            // the timed search reached.
            search.printPrincipalVariation(search.depthReached(), report.page());
            const bool correct = position.isTargetMove(search.getBestMove(), game);
            tellResult(correct);
            if (correct)
                ++solved;
            else
                position.write(missed);
            const double odd = SuiteReport::branchingFactor(search.iterationNodes(), true);
            const double even = SuiteReport::branchingFactor(search.iterationNodes(), false);
            report.writeResult(search.getScore(), search.getNodes());
            report.writeBranchingFactors(odd, even);
            report.endEntry();
            totalNodes += search.getNodes();
            oddSum += odd;
            evenSum += even;
        }
        if (number % SuiteReport::PositionsPerPage == 0 || number == count) {
            report.turnPage(number);
            writeSummary(number, totalNodes, solved, timer.elapsed());
        }
    }
    // Step 3. An empty suite averages to 0.
    report.beginSummary(totalNodes);
    // The sums cover searched positions only but are divided by all of them, refused ones
    // included.
    report.page() << "Average branching factors: " << (count ? oddSum / count : 0) << " (odd), "
                  << (count ? evenSum / count : 0) << " (even)" << "<p>" << std::endl;
    report.endPage();
}

void TestSuite::writeSummary(int finished, long long nodes, int solved, double seconds) {
    // The file is truncated on every call, so it holds only the latest totals.
    std::ofstream out("suite.html", std::ios::out | std::ios::trunc);
    SuiteReport::reportIfFailed(out, "suite.html");
    // The processor clock may wrap; a day is added back.
    if (seconds < 0) seconds += SecondsPerDay;
    out << SuiteReport::Head << std::endl;
    out << "<h2>Test Results</h2>" << std::endl;
    out << "Finished " << finished << " of " << numberOfPositions() << "<p>" << std::endl;
    out << "Solved " << solved << " positions correctly<p>" << std::endl;
    out << "Total nodes: " << nodes << "<p>" << "Time taken: " << seconds << "<p>"
        << "Nodes per second: " << static_cast<double>(nodes) / seconds << "<p>";
    // One link per started page, named as SuiteReport opens them: finished 25 gives 1-10, 11-20
    // and 21-30.
    for (int k = 0; k < finished; k += SuiteReport::PositionsPerPage) {
        const std::string range = std::to_string(k + 1) + "-" + std::to_string(k + SuiteReport::PositionsPerPage);
        out << "<a href=\"suite" << range << ".html\">" << range << "</a> ";
    }
    out << "<p>" << "</body></html>" << std::endl;
}

}  // namespace Orvex
