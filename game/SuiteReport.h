#ifndef ORVEX_SUITEREPORT_H
#define ORVEX_SUITEREPORT_H

#include <fstream>
#include <string>
#include <vector>

namespace Orvex {

class Board;
class TestPosition;

// The HTML pages of a test-suite run, in the working folder: the entries of positions 1 to
// 10 on "suite1-10.html", 11 to 20 on "suite11-20.html", and so on; the closing summary
// goes to the page that is open after the last position.
class SuiteReport {
public:
    // Opens the first page.
    SuiteReport();

    std::ofstream& page() { return mPage; }
    // Identifier, position number, board, target move and the heading of the solution;
    // the texts from the suite are escaped for HTML.
    void beginEntry(const TestPosition& position, int number, int count, const Board& board);
    void writeResult(float score, long nodes);
    void writeBranchingFactors(double odd, double even);
    void endEntry();
    // Ends the page after the position of that number and opens the next one.
    void turnPage(int number);
    // Opens the closing summary; the caller adds its lines, then calls endPage.
    void beginSummary(long long totalNodes);
    void endPage();

    static constexpr int PositionsPerPage = 10;
    // The first line of every page.
    static const char* const Head;
    // The mean, over the odd (or even) depths d of a timed search's iterations, of the
    // nodes of iteration d divided by those of iteration d - 1; 0 when no such pair has
    // nodes at d - 1.
    static double branchingFactor(const std::vector<long>& iterationNodes, bool oddDepths);
    // Reports a file that cannot be written on the error stream.
    static void reportIfFailed(const std::ofstream& file, const std::string& name);

private:
    // Opens the page whose first position has that number.
    void open(int first);

    std::ofstream mPage;
};

}  // namespace Orvex

#endif
