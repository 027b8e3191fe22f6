/*
 * Writes the HTML pages of a suite run through one file stream that is reopened for each page.
 * open truncates the file and writes Head, the entry methods append one position's HTML, and
 * endPage closes the body and the file, which turnPage follows with the next open. Texts from the
 * suite go through escaped first.
 */
#include "game/SuiteReport.h"

#include <iostream>

#include "board/Board.h"
#include "game/TestPosition.h"

namespace Orvex {

namespace {

// A text taken from a suite, as HTML shows it rather than reads it as markup.
std::string escaped(const std::string& text) {
    std::string html;
    for (const char c : text) {
        switch (c) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '"': html += "&quot;"; break;
        case '\'': html += "&#39;"; break;
        default: html += c;
        }
    }
    return html;
}

}  // namespace

const char* const SuiteReport::Head = "<html><head><title>Test Result</title></head><body>";

SuiteReport::SuiteReport() { open(1); }

void SuiteReport::open(int first) {
    // The end of the range comes from PositionsPerPage, not from the suite's size: a last page
    // starting at 21 is named suite21-30.html even with three positions.
    const std::string name =
        "suite" + std::to_string(first) + "-" + std::to_string(first + PositionsPerPage - 1) + ".html";
    mPage.open(name, std::ios::out | std::ios::trunc);
    reportIfFailed(mPage, name);
    mPage << Head << std::endl;
}

void SuiteReport::beginEntry(const TestPosition& position, int number, int count, const Board& board) {
    mPage << "<h2>" << escaped(position.id()) << "</h2>" << std::endl;
    mPage << "<p>" << "Position " << number << " of " << count << "<p>" << std::endl;
    board.printHtml(mPage);
    mPage << "<p>Target Moves: " << escaped(position.targetMove()) << std::endl;
    mPage << "<p>My solution: " << std::endl;
}

void SuiteReport::writeResult(float score, long nodes) {
    mPage << "<p>" << "Score: " << score << "<p>" << "Nodes searched: " << nodes << "<p>" << std::endl;
}

void SuiteReport::writeBranchingFactors(double odd, double even) {
    mPage << "Branching factor: " << odd << " / " << even << "<p>" << std::endl;
}

void SuiteReport::endEntry() { mPage << "<hr>" << std::endl; }

void SuiteReport::turnPage(int number) {
    endPage();
    // number is the last position on the page being closed, so 10 opens the page for 11 to 20.
    open(number + 1);
}

void SuiteReport::beginSummary(long long totalNodes) {
    mPage << "<h1>Summary</h1>" << std::endl;
    mPage << "Total nodes searched: " << totalNodes << "<p>" << std::endl;
}

void SuiteReport::endPage() {
    mPage << "</body></html>" << std::endl;
    mPage.close();
}

double SuiteReport::branchingFactor(const std::vector<long>& iterationNodes, bool oddDepths) {
    double sum = 0;
    int ratios = 0;
    // Index k holds depth k + 1.
    for (std::size_t k = 1; k < iterationNodes.size(); ++k) {
        // Even k is an odd depth: with nodes {20, 100, 600}, k = 2 gives depth 3, and the odd
        // factor is 600 / 100 = 6.
        const bool oddDepth = k % 2 == 0;
        // A zero count at the previous depth is skipped rather than divided by.
        if (oddDepth != oddDepths || iterationNodes[k - 1] == 0) continue;
        sum += static_cast<double>(iterationNodes[k]) / static_cast<double>(iterationNodes[k - 1]);
        ++ratios;
    }
    return ratios ? sum / ratios : 0;
}

void SuiteReport::reportIfFailed(const std::ofstream& file, const std::string& name) {
    if (!file.is_open()) std::cerr << "cannot write " << name << std::endl;
}

}  // namespace Orvex
