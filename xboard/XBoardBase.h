#ifndef ORVEX_XBOARD_XBOARDBASE_H
#define ORVEX_XBOARD_XBOARDBASE_H

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <string>

#include "xboard/TimeControl.h"

namespace Orvex::XBoard {

// The engine side of the xboard protocol (version 2), without any chess: reads command
// words, calls their virtual handlers, keeps the protocol state and negotiates features.
// A derived engine supplies the thinking and the handlers that touch a game.
class XBoardBase {
public:
    // One protocol feature: the value in effect and the value the engine asks for.
    class Feature {
    public:
        Feature(std::uint8_t current, std::uint8_t wanted) : mCurrent(current), mWanted(wanted) {}
        std::uint8_t current() const { return mCurrent; }
        std::uint8_t wanted() const { return mWanted; }
        void accept() { mCurrent = mWanted; }
        bool isSettled() const { return mCurrent == mWanted; }

    private:
        std::uint8_t mCurrent;
        std::uint8_t mWanted;
    };

    // Stores the streams without owning them.
    XBoardBase(std::istream& in, std::ostream& out);
    // The feature records belong to the derived engine, which deletes them.
    virtual ~XBoardBase() = default;

    // Makes the engine's move for the side to move.
    virtual void think() = 0;
    // Reads and handles one command word.
    virtual void step();
    virtual void setupFeatures();

    // Command handlers; each reads its own arguments from the input.
    virtual void accepted();
    virtual void black();
    virtual void computer();
    virtual void easy();
    virtual void force();
    virtual void go();
    virtual void hard();
    virtual void level();
    virtual void name();
    virtual void newGame();
    virtual void otim();
    virtual void ping();
    virtual void protover();
    virtual void quit();
    virtual void random();
    virtual void rejected();
    virtual void result();
    virtual void time();
    virtual void usermove();
    virtual void white();
    virtual void xboard();
    virtual void setboard();
    virtual void undo();
    virtual void remove();
    virtual void rating();
    virtual void ics();
    virtual void sd();
    virtual void st();
    virtual void board();

    // Announces every feature that is not settled yet, between done=0 and done=1.
    void sendFeatures();
    // The protocol defaults of a fresh session.
    void reset();
    // The record of that name, or null when there is none.
    Feature* feature(const std::string& name);
    // The named feature, if there is one, takes its wanted value.
    void acceptFeature(const std::string& name);

    bool isDone() const { return done; }
    int isEngineActive() const { return engineActive; }
    int movesPerSession() const { return timeControl.mMovesPerSession; }
    std::string getOpponentName() const { return opponentName; }
    std::string getResult() const { return resultText; }
    int getOwnRating() const { return ownRating; }
    int getOpponentRating() const { return opponentRating; }
    int getProtocolVersion() const { return protocolVersion; }
    int getTime() const { return timeControl.mTime; }
    int getOpponentTime() const { return timeControl.mOpponentTime; }
    void setTime(int centiseconds) { timeControl.mTime = centiseconds; }
    void setOpponentTime(int centiseconds) { timeControl.mOpponentTime = centiseconds; }
    bool isPondering() const { return ponder; }
    bool isComputerOpponent() const { return computerOpponent; }
    int getBaseTime() const { return timeControl.baseTime(); }
    double getIncrement() const { return timeControl.increment(); }
    int getMode() const { return timeControl.mMode; }
    int getDepthLimit() const { return depthLimit; }
    std::string getResultComment() const { return resultComment; }
    const std::string& getIcsHost() const { return icsHost; }

protected:
    using Handler = void (XBoardBase::*)();

    // Calls the handler of the word; false when the word has none.
    bool handleCommand(const std::string& word);

    std::map<std::string, Handler> commands;
    std::map<std::string, Feature*> features;
    int protocolVersion = 1;
    bool ponder;                 // recorded only
    int engineActive;            // 1: the engine moves when it is its turn
    bool computerOpponent;       // recorded only
    std::istream* in;
    std::ostream* out;
    bool done;                   // ends the main loop
    int depthLimit = 0;          // recorded only
    std::string resultText;
    std::string resultComment;
    int sessionMoves = 0;        // engine moves in this time-control period, kept by the engine
    TimeControl timeControl{};
    std::string icsHost;         // recorded only
    int ownRating = 0;
    int opponentRating = 0;
    std::string opponentName;

private:
    // Number arguments may stand on later lines. A word that is not a number makes the
    // read false: on the command's own line it is dropped with the rest of that line, on a
    // later line it is left unread for the next command. The caller then reports the
    // command and changes nothing.
    bool readNumber(int& number);
    bool readDecimal(double& number);
    bool readLevelBaseTime(int& seconds);
    bool readNumberWord(std::string& word);
    void dropBadNumber();
    // The rest of the current line without its first character (the blank after the
    // word), at most 255 characters; the rest of a longer line is dropped.
    std::string readRestOfLine();

    std::string currentCommand;   // the word being handled, for error reports
    bool numberOnLaterLine = false;
};

}  // namespace Orvex::XBoard

#endif
