#include "xboard/XBoardInterface.h"

#include <unistd.h>

#include <cctype>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "../include/FileWriting.h"
#include "board/Color.h"
#include "board/Move.h"
#include "evaluation/PositionalEvaluation.h"
#include "game/Game.h"
#include "game/GameRecord.h"
#include "game/SanNotation.h"
#include "game/TestSuite.h"
#include "search/HistoryAlphaBeta.h"
#include "xboard/OpeningBook.h"
#include "xboard/StandardInputBuffer.h"

namespace Orvex::XBoard {

namespace {

const char* const bookFile = "opening.opn";

// A word shaped like coordinates ("e2e4", "e7-e8=Q", "e9e4"): a file letter and a digit at
// the start and again later.
bool looksLikeMove(const std::string& text) {
    auto isSquare = [&](std::size_t i) {
        return i + 1 < text.size() && text[i] >= 'a' && text[i] <= 'h' &&
               std::isdigit(static_cast<unsigned char>(text[i + 1]));
    };
    if (!isSquare(0))
        return false;
    for (std::size_t i = 2; i < text.size(); ++i)
        if (isSquare(i))
            return true;
    return false;
}

}  // namespace

OpeningBook* XBoardInterface::book = nullptr;
bool XBoardInterface::bookWorkAllowed = true;
int XBoardInterface::badPositionCount = 0;
volatile std::sig_atomic_t XBoardInterface::alarmPending = 0;

XBoardInterface::XBoardInterface(std::istream& in, std::ostream& out) : XBoardBase(in, out) {
    log.open("Orvex.log", std::ios::out | std::ios::trunc);
    startUp();
}

XBoardInterface::XBoardInterface() : XBoardBase(std::cin, std::cout) {
    startUp();
}

// The construction steps after the log.
void XBoardInterface::startUp() {
    reset();
    bookWorkAllowed = true;

    // Step 1. Commands from standard input are read through a buffer of our own, and the
    // alarm is blocked except while step waits for them, so it cannot be missed.
    sigemptyset(&previousSignalMask);
    if (in == &std::cin) {
        inputBuffer = new StandardInputBuffer;
        previousInputBuffer = std::cin.rdbuf(inputBuffer);
        sigset_t alarmOnly;
        sigemptyset(&alarmOnly);
        sigaddset(&alarmOnly, SIGALRM);
        sigprocmask(SIG_BLOCK, &alarmOnly, &previousSignalMask);
    }

    // Step 2. The handler only records the alarm.
    struct sigaction action {};
    action.sa_handler = &XBoardInterface::onAlarm;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &action, nullptr);
    alarm(60);

    // Step 3. The book lives as long as the program; a missing file gives an empty one.
    delete book;
    book = new OpeningBook;
    book->load(bookFile);
}

XBoardInterface::~XBoardInterface() {
    delete game;
    delete search;
    delete evaluation;
    delete record;
    for (auto& entry : features)
        delete entry.second;
    features.clear();
    predictedMove = SmartPointer<Move>();
    searchedPositions.clear();
    leafPositions.clear();
    history.clear();
    positionFile.close();
    log.close();
    if (inputBuffer) {
        std::cin.rdbuf(previousInputBuffer);
        delete inputBuffer;
        sigprocmask(SIG_SETMASK, &previousSignalMask, nullptr);
    }
}

// ---- Commands ----

void XBoardInterface::step() {
    // Step 1. Book work of an alarm, and the wait for the next command.
    if (alarmPending)
        runAlarmWork();
    waitForCommand();

    // Step 2. The command word; none ends the main loop.
    std::string word;
    if (!(*in >> word)) {
        done = true;
        return;
    }

    // Step 3. A command.
    if (handleCommand(word))
        return;

    // Step 4. A bare move, while moves do not come inside "usermove".
    if (answersMoves() && !feature("usermove")->current() && looksLikeMove(word)) {
        SmartPointer<Move> move = readLegalMove(word);
        if (move.get()) {
            addToRecord(move);
            makeMove(move);
            if (isEngineActive() == 1)
                think();
        }
        return;
    }

    // Step 5. Anything else.
    *out << "Error (unknown command): " << word << std::endl;
}

void XBoardInterface::waitForCommand() {
    if (!inputBuffer)
        return;
    sigset_t maskDuringWait = previousSignalMask;
    sigdelset(&maskDuringWait, SIGALRM);
    while (!inputBuffer->holdsWord()) {
        if (StandardInputBuffer::waitReadable(maskDuringWait))
            return;
        if (alarmPending)
            runAlarmWork();
    }
}

void XBoardInterface::go() {
    engineActive = 1;
    think();
}

void XBoardInterface::makeSearch() {
    delete search;
    search = new HistoryAlphaBeta(*game, nullptr);
    delete evaluation;
    // Reads the feature files: the weights learned after the last game apply from here.
    evaluation = new PositionalEvaluation;
    search->setEvaluation(evaluation);
}

void XBoardInterface::reopenPositionFile() {
    if (positionFile.is_open())
        positionFile.close();
    positionFile.clear();
    positionFile.open("position.epd", std::ios::out | std::ios::trunc);
}

void XBoardInterface::newGame() {
    delete game;
    game = new Game;
    makeSearch();
    delete record;
    record = new GameRecord;
    computerOpponent = false;
    engineActive = 1;
    sessionMoves = 0;
    reopenPositionFile();
    searchedPositions.clear();
    history.clear();
    book->restart();

    positionRefused = false;
    bookFollowsGame = true;
    recordSaved = false;
    // The engine's clock may be running from here on.
    bookWorkAllowed = false;
}

void XBoardInterface::setboard() {
    // Step 1. The position is the rest of this line, the move counters as unused
    // operations; a field missing there is never taken from the next command's line.
    // A game is being set up: the engine's clock may be running from here on.
    bookWorkAllowed = false;
    std::string line;
    std::getline(*in, line);
    std::istringstream fields(line);
    TestPosition position("", "", "");
    position.readEpd(fields);

    // Step 2. A position without its four fields, or one the game refuses, replaces
    // nothing.
    Game* setUp = new Game;
    if (position.enPassant().empty() || !position.setUp(*setUp)) {
        delete setUp;
        positionRefused = true;
        *out << "tellusererror Illegal position" << std::endl;
        return;
    }

    // Step 3. The new game, without a record; it stays out of the book until "new".
    reopenPositionFile();
    delete game;
    game = setUp;
    if (!search)
        makeSearch();
    delete record;
    record = nullptr;
    history.clear();
    positionRefused = false;
    bookFollowsGame = false;
}

SmartPointer<Move> XBoardInterface::readLegalMove(const std::string& text) {
    SmartPointer<Move> move;
    if (hasPlayableGame())
        move = parseMove(text);
    if (move.get() && game->isLegalMove(*move))
        return move;

    // The interface takes the move back; the details go to the error stream.
    *out << "Illegal move: " << text << std::endl;
    if (hasPlayableGame()) {
        game->board().print(std::cerr);
        std::cerr << (game->sideToMove()->isWhite() ? "White to move" : "Black to move") << std::endl;
    }
    return SmartPointer<Move>();
}

void XBoardInterface::usermove() {
    // Step 1. The move; before any game or position the command is ignored.
    std::string text;
    *in >> text;
    if (!answersMoves())
        return;
    SmartPointer<Move> move = readLegalMove(text);
    if (!move.get())
        return;

    // Step 2. The record, then whether the last search foresaw the move.
    addToRecord(move);
    std::string outcome = "false";
    if (predictedMove.get()) {
        if (move->equals(*predictedMove)) {
            log << "predicted move was made" << std::endl;
            outcome = "true";
        } else {
            log << "predicted move was: " << *predictedMove << std::endl;
        }
    }
    if (!leafPositions.empty())
        leafPositions.back().setOperation("predicted", outcome);

    // Step 3. The move, and the engine's answer.
    makeMove(move);
    if (isEngineActive() == 1)
        think();
}

SmartPointer<Move> XBoardInterface::parseMove(const std::string& text) {
    if (feature("san")->current())
        return SanNotation(text, *game).move();
    MoveList moves;
    moves.reserve(256);
    game->generateMoves(moves, false);
    for (const SmartPointer<Move>& move : moves)
        if (move->matchesCoordinates(text))
            return move;
    return SmartPointer<Move>();
}

void XBoardInterface::makeMove(SmartPointer<Move> move) {
    if (book && bookFollowsGame)
        book->movePlayed(SanNotation(move, *game).toString());
    history.push_back(move);
    move->makeOn(*game);
}

void XBoardInterface::undo() {
    if (!hasPlayableGame() || history.empty())
        return;
    history.back()->takeBackOn(*game);
    history.pop_back();
    undoRecord();
    // The book's position no longer follows the game.
    bookFollowsGame = false;
}

void XBoardInterface::remove() {
    undo();
    undo();
}

void XBoardInterface::board() {
    if (game)
        game->board().print(*out) << std::flush;
}

// ---- Thinking and move output ----

void XBoardInterface::think() {
    // Step 1. No book work from here until the game ends.
    bookWorkAllowed = false;
    if (!hasPlayableGame())
        return;

    // Step 2. No legal move: the result.
    if (game->isStalemate()) {
        reportResult();
        return;
    }

    // Step 3. The move counts in its time-control period, book moves too; the period may
    // have been shortened by a "level" since the last move.
    sessionMoves = timeControl.movesIntoPeriod(sessionMoves + 1);

    // Step 4. The book's move, where it still follows the game.
    if (!book) {
        log << "no book!" << std::endl;
    } else if (bookFollowsGame) {
        const std::string suggestion = book->chooseMove();
        SmartPointer<Move> move = SanNotation(suggestion, *game).move();
        if (move.get() && game->isLegalMove(*move)) {
            log << "suggestion: " << suggestion << std::endl;
            sendMove(move);
            return;
        }
    }

    // Step 5. The search, within the time budget.
    engineColor = game->sideToMove();
    search->setGame(*game);
    search->clearTable();
    search->timedSearch(log, timeControl.timeForMove(sessionMoves));

    // Step 6. The records of the search: its line, its position, a sudden fall, its leaf.
    const int depth = search->depthReached();
    std::ostringstream variation;
    search->printPrincipalVariation(depth, variation);
    log << "PV: " << variation.str() << std::endl;
    TestPosition searched(*game);
    searched.setOperation("pv", variation.str());
    searchedPositions.push_back(searched);
    checkTactics();
    const MoveList line = search->computePrincipalVariation(depth);
    if (line.size() >= 2)
        predictedMove = line[1];
    recordLeafPosition(line);

    // Step 7. The move.
    sendMove(search->getBestMove());
}

void XBoardInterface::sendMove(SmartPointer<Move> move) {
    // No move to send: the result where the side to move has none, else resignation;
    // never a bare "move" line. (A search ends without a move only where there is none.)
    if (!move.get()) {
        badPositionCount = 0;
        if (game->isStalemate())
            reportResult();
        else
            *out << "resign" << std::endl;
        return;
    }

    // Step 1. Resignation after the fourth bad position in a row.
    const float threshold = static_cast<float>(-9 * evaluation->pawnValue());
    if (search->getScore() < threshold) {
        badPositionCount += 1;
        log << "bad positions: " << badPositionCount << std::endl;
        if (badPositionCount > 3) {
            *out << "resign" << std::endl;
            return;
        }
    } else {
        badPositionCount = 0;
    }

    // Step 2. The move, sent, played and recorded.
    *out << "move " << moveText(move) << std::endl;
    makeMove(move);
    addToRecord(move);
}

std::string XBoardInterface::moveText(SmartPointer<Move> move) {
    if (feature("san")->current())
        return SanNotation(move, *game).toString();
    std::ostringstream text;
    text << *move;
    return text.str();
}

void XBoardInterface::reportResult() {
    ORVEX_ASSERT(game->isStalemate());
    log << "claiming stalemate" << std::endl;
    // The claim is the result itself: interfaces read only lines that begin with it.
    if (game->isInCheck(game->sideToMove()))
        *out << (game->sideToMove()->isWhite() ? "0-1 {Black mates}" : "1-0 {White mates}");
    else
        *out << "1/2-1/2 {Stalemate}";
    // Flushed: the interface must see the claim before the engine waits again.
    *out << std::endl;
}

void XBoardInterface::checkTactics() {
    const float score = search->getScore();
    if (searchedPositions.size() >= 2 && lastScore > -2000.0 && lastScore - 1000.0 > score) {
        std::ofstream tactics("tactics.epd", std::ios::app);
        searchedPositions[searchedPositions.size() - 2].writeEpd(tactics);
        searchedPositions.back().writeEpd(tactics);
    }
    lastScore = score;
}

void XBoardInterface::recordLeafPosition(const MoveList& line) {
    for (const SmartPointer<Move>& move : line)
        move->makeOn(*game);
    const TestPosition leaf(*game);
    if (positionFile.is_open())
        leaf.writeEpd(positionFile);
    leafPositions.push_back(leaf);
    for (auto move = line.rbegin(); move != line.rend(); ++move)
        (*move)->takeBackOn(*game);
}

// ---- Game end ----

void XBoardInterface::result() {
    // Step 1. The result word and comment.
    XBoardBase::result();

    // Step 2. The leaf positions of the game's searches; learning needs all of them.
    const bool leavesWritten = writeLeafPositions();
    leafPositions.clear();

    // Step 3. The PGN record, then learning.
    savePgn();
    positionFile.close();
    if (leavesWritten)
        learn();

    // Step 4. The book: its size for a chess server, then the file.
    OpeningBookNode& root = book->root();
    std::cout << "tellics set 7 Opening book: currently " << root.countNodes() << " moves in "
              << root.countLines() << " lines." << std::endl;
    book->save(bookFile);

    // Step 5. The alarm may extend the book until the engine thinks again.
    bookWorkAllowed = true;
}

bool XBoardInterface::writeLeafPositions() {
    std::ofstream file("leafPositions.epd", std::ios::out | std::ios::trunc);
    for (const TestPosition& position : leafPositions)
        position.writeEpd(file);
    file.close();
    return !file.fail();
}

void XBoardInterface::savePgn() {
    // A game is appended once, however many "result" commands end it.
    if (!record || recordSaved)
        return;
    record->setTag("Result", getResult());

    // Without any search there is no engine colour: the engine is named White.
    const bool engineIsBlack = engineColor && engineColor->isBlack();
    const std::string engineTag = engineIsBlack ? "Black" : "White";
    const std::string opponentTag = engineIsBlack ? "White" : "Black";
    record->setTag(engineTag, "Orvex");
    record->setTag(opponentTag, getOpponentName());
    if (ownRating != 0)
        record->setTag(engineTag + "Elo", ownRating);
    if (opponentRating != 0)
        record->setTag(opponentTag + "Elo", opponentRating);

    const std::time_t now = std::time(nullptr);
    std::ostringstream date;
    date << std::put_time(std::localtime(&now), "%Y.%m.%d");
    record->setTag("Date", date.str());
    record->setTag("TimeControl", timeControl.pgnTag());

    // One write: a program killed in the middle leaves the whole record or none of it,
    // never a part that readers would merge with the next game.
    std::ostringstream text;
    record->write(text);
    FileWriting::appendToFile("orvex.pgn", text.str());
    recordSaved = true;
}

void XBoardInterface::learn() {
    PositionalEvaluation learner;
    std::ofstream learnLog("learn.log", std::ios::app);
    const TestSuite suite("leafPositions.epd");
    const int count = suite.numberOfPositions();
    learnLog << "found " << count << " positions" << std::endl;
    if (count == 0)
        return;
    std::vector<float> scores(count, 0.0f);
    learner.scorePositions(suite, scores);
    learnLog << "total error: " << double(learner.predictionError(scores)) << std::endl;
    // Weights that were not saved do not play the next game: no improvement to report.
    if (!learner.learnFromGame(suite, scores, engineColor)) {
        learnLog << "learned weights not saved" << std::endl;
        return;
    }
    learner.scorePositions(suite, scores);
    learnLog << "total error now: " << double(learner.predictionError(scores)) << std::endl;
}

// ---- The record ----

// The record plays the move of its own game with the same squares, so each board keeps
// its own pieces.
void XBoardInterface::addToRecord(const SmartPointer<Move>& move) {
    if (record)
        record->addMove(move);
}

void XBoardInterface::undoRecord() {
    if (record)
        record->moveText().backward();
}

// ---- The alarm ----

void XBoardInterface::onAlarm(int) {
    alarmPending = 1;
}

bool XBoardInterface::inputPending() {
    if (inputBuffer)
        return inputBuffer->holdsWord() || StandardInputBuffer::isReadable();
    return in->rdbuf() && in->rdbuf()->in_avail() > 0;
}

void XBoardInterface::runAlarmWork() {
    alarmPending = 0;
    if (!bookWorkAllowed) {
        alarm(60);
        return;
    }
    // A search stopped for a command keeps nothing, and the book is not saved.
    const int depth = book->investigate(5.0, this);
    std::cout << "tellics resume" << std::endl;
    if (depth < 0) {
        alarm(120);
        return;
    }
    book->save(bookFile);
    alarm(30);
}

}  // namespace Orvex::XBoard
