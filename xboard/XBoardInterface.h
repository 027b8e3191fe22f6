#ifndef ORVEX_XBOARD_XBOARDINTERFACE_H
#define ORVEX_XBOARD_XBOARDINTERFACE_H

#include <signal.h>

#include <csignal>
#include <deque>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "board/MoveList.h"
#include "game/TestPosition.h"
#include "search/InputPoller.h"
#include "xboard/XBoardBase.h"

namespace Orvex {
class Game;
class GameRecord;
class HistoryAlphaBeta;
class Move;
class OpeningBook;
class PositionalEvaluation;
namespace Representation {
class Color;
}
}  // namespace Orvex

namespace Orvex::XBoard {

class StandardInputBuffer;

// The engine as the protocol sees it: a game with its search, evaluation and PGN record,
// the opening book, the log "Orvex.log" and the files that feed the learning after each
// game. Between commands, on the alarm, it extends the opening book.
class XBoardInterface : public XBoardBase, public InputPoller {
public:
    XBoardInterface(std::istream& in, std::ostream& out);
    // Over standard input and output, without a log.
    XBoardInterface();
    ~XBoardInterface() override;
    XBoardInterface(const XBoardInterface&) = delete;
    XBoardInterface& operator=(const XBoardInterface&) = delete;

    void step() override;
    void think() override;

    void go() override;
    void newGame() override;
    void usermove() override;
    void setboard() override;
    void undo() override;
    void remove() override;
    void board() override;
    void result() override;

    // The move of the game that the text names (pseudo-legal), or an empty handle.
    SmartPointer<Move> parseMove(const std::string& text);
    // Tells the book, appends the move to the history and plays it on the game.
    void makeMove(SmartPointer<Move> move);
    // Whether a command waits to be read. Only the book's search asks: book work gives
    // way to the interface. The game's own search keeps to its time budget.
    bool inputPending() override;

    // Records the alarm; the work runs between commands.
    static void onAlarm(int signal);
    // The book work of one alarm; it stops as soon as a command waits.
    void runAlarmWork();

    Game* getGame() const { return game; }
    double timeForNextMove() const { return timeControl.timeForMove(sessionMoves); }

    // The engine's move, sent and played, or "resign" after too many bad positions.
    void sendMove(SmartPointer<Move> move);
    // The move as the interface reads it in the current position.
    std::string moveText(SmartPointer<Move> move);
    // The result claim ("1-0 {White mates}") when the side to move has no legal move.
    void reportResult();
    // Keeps the last two searched positions when the score fell sharply between them.
    void checkTactics();
    // The position at the end of the line, in "position.epd" and the leaf positions.
    void recordLeafPosition(const MoveList& line);
    // Completes the record's tags and appends it to "orvex.pgn".
    void savePgn();
    // Learns the evaluation's weights from "leafPositions.epd".
    void learn();

private:
    void startUp();
    // Runs the alarm work and waits for the next command on standard input.
    void waitForCommand();
    // A game to play on: there is one, and no refused position stands in its place.
    bool hasPlayableGame() const { return game && !positionRefused; }
    // Moves get an answer: there is a game, or a refused position that makes them illegal.
    bool answersMoves() const { return game || positionRefused; }
    // The move the text names when it is legal; otherwise answers "Illegal move: ".
    SmartPointer<Move> readLegalMove(const std::string& text);
    void makeSearch();
    void reopenPositionFile();
    void addToRecord(const SmartPointer<Move>& move);
    void undoRecord();
    bool writeLeafPositions();

    Game* game = nullptr;
    HistoryAlphaBeta* search = nullptr;
    PositionalEvaluation* evaluation = nullptr;
    GameRecord* record = nullptr;
    std::ofstream log;
    std::ofstream positionFile;
    const Representation::Color* engineColor = nullptr;
    std::deque<SmartPointer<Move>> history;
    float lastScore = 0;
    std::vector<TestPosition> leafPositions;
    std::vector<TestPosition> searchedPositions;
    SmartPointer<Move> predictedMove;

    // A "setboard" position was refused: every move is illegal until the next game.
    bool positionRefused = false;
    // The book follows the game: not after "setboard" or "undo", until the next "new".
    bool bookFollowsGame = false;
    // The game's record was appended to the PGN file already.
    bool recordSaved = false;
    // Set when the commands come from standard input.
    StandardInputBuffer* inputBuffer = nullptr;
    std::streambuf* previousInputBuffer = nullptr;
    sigset_t previousSignalMask;

    static OpeningBook* book;
    static bool bookWorkAllowed;
    static int badPositionCount;
    static volatile std::sig_atomic_t alarmPending;
};

}  // namespace Orvex::XBoard

#endif
