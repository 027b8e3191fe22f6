#include "game/TestPosition.h"

#include <cctype>
#include <iostream>
#include <sstream>

#include "board/Move.h"
#include "game/Game.h"
#include "game/SanNotation.h"
#include "search/HashedAlphaBeta.h"

namespace Orvex {

namespace {

// A three-word line holds each text as one word: white space and '%' are written as '%'
// and two hexadecimal digits, an empty text as "-" and the text "-" as "%2D".
std::string asWord(const std::string& text) {
    if (text.empty()) return "-";
    if (text == "-") return "%2D";
    std::string word;
    for (const char c : text) {
        const unsigned char code = static_cast<unsigned char>(c);
        if (std::isspace(code) || c == '%') {
            const char* const digits = "0123456789ABCDEF";
            word += '%';
            word += digits[code / 16];
            word += digits[code % 16];
        } else {
            word += c;
        }
    }
    return word;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The text of a word as asWord writes it; a '%' without two hexadecimal digits stays.
std::string fromWord(const std::string& word) {
    if (word == "-") return std::string();
    std::string text;
    for (std::size_t k = 0; k < word.size(); ++k) {
        if (word[k] == '%' && k + 2 < word.size() && hexDigit(word[k + 1]) >= 0 && hexDigit(word[k + 2]) >= 0) {
            text += static_cast<char>(hexDigit(word[k + 1]) * 16 + hexDigit(word[k + 2]));
            k += 2;
        } else {
            text += word[k];
        }
    }
    return text;
}

}  // namespace

TestPosition::TestPosition(const std::string& placement, const std::string& targetMove, const std::string& id)
    : mId(id), mPlacement(placement), mTargetMove(targetMove) {}

TestPosition::TestPosition(const Game& game) {
    std::istringstream text(game.getEpdString());
    readEpd(text);
}

TestPosition::TestPosition(const TestPosition& other) = default;

TestPosition& TestPosition::operator=(const TestPosition& other) = default;

TestPosition::~TestPosition() = default;

// The side of an EPD record goes with the placement, as the three-word form reads it;
// castling rights and en passant square are not kept.
void TestPosition::write(std::ostream& out) const {
    const std::string placement = mSideToMove.empty() ? mPlacement : mPlacement + '/' + mSideToMove;
    out << asWord(placement) << ' ' << asWord(mTargetMove) << ' ' << asWord(mId) << std::endl;
}

void TestPosition::read(std::istream& in) {
    std::string word;
    for (std::string* member : {&mPlacement, &mTargetMove, &mId}) {
        if (!(in >> word)) return;
        *member = fromWord(word);
    }
}

void TestPosition::readEpd(std::istream& in) {
    in >> mPlacement >> mSideToMove >> mCastling >> mEnPassant;
    // The rest of the line whatever its length: a line cut short would leave the stream
    // failed, and a protocol input would then look ended.
    std::string rest;
    std::getline(in, rest);
    std::istringstream operations(rest);
    while (!operations.fail()) readOperation(operations);
}

void TestPosition::readOperation(std::istream& in) {
    std::string opcode;
    in >> opcode;
    char c;
    if (!(in >> c)) return;
    in.unget();
    std::string operand;
    while (in.get(c) && c != ';') operand += c;
    mOperations[opcode] = operand;
    if (opcode == "bm") mTargetMove = operand;
    if (opcode == "id") mId = operand;
}

void TestPosition::writeEpd(std::ostream& out) const {
    out << mPlacement << ' ' << mSideToMove << ' ' << mCastling << ' ' << mEnPassant;
    for (const auto& [opcode, operand] : mOperations) out << ' ' << opcode << ' ' << operand << ';';
    out << std::endl;
}

std::string TestPosition::operation(const std::string& opcode) const {
    const auto found = mOperations.find(opcode);
    return found == mOperations.end() ? std::string() : found->second;
}

void TestPosition::setOperation(const std::string& opcode, const std::string& operand) {
    mOperations[opcode] = operand;
}

bool TestPosition::setUp(Game& game) const {
    std::string text = mPlacement;
    if (!mSideToMove.empty()) text += ' ' + mSideToMove + ' ' + mCastling + ' ' + mEnPassant;
    return game.setPosition(text);
}

bool TestPosition::setUpOrReport(Game& game) const {
    if (setUp(game)) return true;
    std::cerr << "refused position " << mId << ": ";
    writeEpd(std::cerr);
    return false;
}

bool TestPosition::solve(int depth, HashedAlphaBeta& search) {
    mSolution = SmartPointer<Move>();
    mSolutionText.clear();
    // Step 1. The game lives only for this call; the search is given a new one next time.
    Game game;
    if (!setUpOrReport(game)) return false;
    // Steps 2 to 4.
    search.setGame(game);
    search.search(depth);
    mSolution = search.getBestMove();
    mSolutionText = solutionLine(search, game);
    // Step 5.
    return isTargetMove(mSolution, game);
}

// The root search leaves no table entry for the root itself, so the line starts with the
// found move and the table takes over after it, numbered as a line from this position.
std::string TestPosition::solutionLine(HashedAlphaBeta& search, Game& game) const {
    if (!mSolution.get()) return std::string();
    std::ostringstream line;
    const bool whiteMoves = game.sideToMove()->isWhite();
    line << (whiteMoves ? "1. " : "1... ") << SanNotation(mSolution, game).toString() << ' ';
    mSolution->makeOn(game);
    search.printTableVariation(line, whiteMoves ? 1 : 2);
    mSolution->takeBackOn(game);
    return line.str();
}

// A "bm" operand may name several moves; any of them counts.
bool TestPosition::isTargetMove(const SmartPointer<Move>& move, Game& game) const {
    if (!move.get()) return false;
    const std::string san = SanNotation(move, game).toString();
    std::istringstream targets(mTargetMove);
    std::string target;
    while (targets >> target)
        if (target == san || move->matchesCoordinates(target)) return true;
    return false;
}

void TestPosition::print() const {
    std::cout << std::endl
              << "--------------------------------------" << std::endl
              << mId << std::endl
              << "Target move: " << mTargetMove << std::endl;
}

}  // namespace Orvex
