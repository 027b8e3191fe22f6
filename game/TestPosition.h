#ifndef ORVEX_TESTPOSITION_H
#define ORVEX_TESTPOSITION_H

#include <iosfwd>
#include <map>
#include <string>

#include "board/MoveList.h"
#include "game/Serializable.h"

namespace Orvex {

class Game;
class HashedAlphaBeta;
class Move;

// One position as an EPD record: placement, side, castling and en passant fields as text,
// and the record's operations. The "bm" and "id" operands are also kept as the target
// move and the identifier. Its own text form (operator<<, operator>>) is the three-word
// line: placement (with "/w" or "/b" when the side is known), target move, identifier,
// each one word however many moves or blanks it holds.
class TestPosition : public utility::Serializable {
public:
    TestPosition(const std::string& placement, const std::string& targetMove, const std::string& id);
    // The game's current position, without operations.
    explicit TestPosition(const Game& game);
    // A copy shares the solution move.
    TestPosition(const TestPosition& other);
    TestPosition& operator=(const TestPosition& other);
    ~TestPosition() override;

    void write(std::ostream& out) const override;
    void read(std::istream& in) override;

    // Reads four fields and the operations on the rest of their line; the line end is
    // consumed. Nothing read earlier is cleared.
    void readEpd(std::istream& in);
    // One opcode and its operand, which runs up to the next ';' or the end of the text.
    void readOperation(std::istream& in);
    void writeEpd(std::ostream& out) const;

    // The operand of that opcode; empty when there is none.
    std::string operation(const std::string& opcode) const;
    // Replaces an earlier operand; the target move and the identifier stay as they are.
    void setOperation(const std::string& opcode, const std::string& operand);

    // Sets the game up in this position: placement, side, castling and en passant in one
    // text (a three-word line has the placement alone, perhaps with "/w" or "/b"). False,
    // with the game unchanged, when the game refuses the text.
    bool setUp(Game& game) const;

    // Searches the position to the depth on a game of its own and keeps the move found and
    // the table's line after it; true when that move is a target move. A position the game
    // refuses is reported on the error stream and not searched.
    bool solve(int depth, HashedAlphaBeta& search);
    // Whether the move, in the game's current position, is one of the target moves: each
    // word of the target text in SAN or in coordinates. False for an empty handle.
    bool isTargetMove(const SmartPointer<Move>& move, Game& game) const;
    // Sets the game up as setUp does; a refused position is named on the error stream.
    bool setUpOrReport(Game& game) const;
    // The position's header on standard output: a line of dashes, identifier, target move.
    void print() const;

    std::string placement() const { return mPlacement; }
    std::string sideToMove() const { return mSideToMove; }
    std::string castling() const { return mCastling; }
    std::string enPassant() const { return mEnPassant; }
    std::string targetMove() const { return mTargetMove; }
    std::string id() const { return mId; }
    std::string solutionText() const { return mSolutionText; }
    Move* solution() const { return mSolution.get(); }

private:
    // The found move in SAN and the table's line after it.
    std::string solutionLine(HashedAlphaBeta& search, Game& game) const;

    SmartPointer<Move> mSolution;
    std::string mId;
    std::string mPlacement;
    std::string mTargetMove;
    std::string mSolutionText;
    std::string mSideToMove;
    std::string mCastling;
    std::string mEnPassant;
    std::map<std::string, std::string> mOperations;
};

}  // namespace Orvex

#endif
