/*
 * Records, in a log shared by several observers, each notification a game observer receives, so
 * tests can check which handlers run and in what order. Each override first appends its entry
 * through note. The per-kind handlers and attach and detach then call the inherited GameObserver
 * version. basicDoMove and basicTakeBack log and remember the move without forwarding. Because one
 * log can serve several observers, the name given at construction prefixes every entry and tells
 * the observers apart.
 */
#ifndef ORVEX_TESTS_RECORDINGOBSERVER_H
#define ORVEX_TESTS_RECORDINGOBSERVER_H

#include <string>
#include <utility>
#include <vector>

#include "game/GameObserver.h"

namespace Orvex::Testing {

// Writes every call it receives into a shared log as "<name>.<operation>", then runs the
// inherited operation, so that a per-kind handler forwarding to basicDoMove or
// basicTakeBack leaves a second entry.
class RecordingObserver : public GameObserver {
public:
    // The log is held by reference, so it must outlive the observer; every observer given the same
    // vector appends to it in call order.
    RecordingObserver(std::string name, std::vector<std::string>& log) : mName(std::move(name)), mLog(log) {}

    // The entry is written before the inherited attach runs, so any call that attach makes on this
    // observer is logged after it.
    void attach(Game& game) override {
        note("attach");
        GameObserver::attach(game);
    }
    void detach() override {
        note("detach");
        GameObserver::detach();
    }

    // The inherited version is not called here: the move is only logged and its address kept,
    // which stays valid only while the caller keeps the move alive.
    void basicDoMove(Move& move) override {
        note("basicDoMove");
        mLastMove = &move;
    }
    void doSimpleMove(SimpleMove& m) override {
        note("doSimpleMove");
        GameObserver::doSimpleMove(m);
    }
    void doCapturingMove(CapturingMove& m) override {
        note("doCapturingMove");
        GameObserver::doCapturingMove(m);
    }
    void doPromotingMove(PromotingMove& m) override {
        note("doPromotingMove");
        GameObserver::doPromotingMove(m);
    }
    void doPromotingCapture(PromotingCapture& m) override {
        note("doPromotingCapture");
        GameObserver::doPromotingCapture(m);
    }
    void doCastlingMove(CastlingMove& m) override {
        note("doCastlingMove");
        GameObserver::doCastlingMove(m);
    }
    void doDoubleStep(DoubleStep& m) override {
        note("doDoubleStep");
        GameObserver::doDoubleStep(m);
    }
    void doEnPassantMove(EnPassantMove& m) override {
        note("doEnPassantMove");
        GameObserver::doEnPassantMove(m);
    }
    // A null move hands over no move object, so only the entry is made and lastMove keeps its
    // earlier value.
    void doNullMove() override { note("doNullMove"); }

    void basicTakeBack(Move& move) override {
        note("basicTakeBack");
        mLastMove = &move;
    }
    void takeBackSimpleMove(SimpleMove& m) override {
        note("takeBackSimpleMove");
        GameObserver::takeBackSimpleMove(m);
    }
    void takeBackCapturingMove(CapturingMove& m) override {
        note("takeBackCapturingMove");
        GameObserver::takeBackCapturingMove(m);
    }
    void takeBackPromotingMove(PromotingMove& m) override {
        note("takeBackPromotingMove");
        GameObserver::takeBackPromotingMove(m);
    }
    void takeBackPromotingCapture(PromotingCapture& m) override {
        note("takeBackPromotingCapture");
        GameObserver::takeBackPromotingCapture(m);
    }
    void takeBackCastlingMove(CastlingMove& m) override {
        note("takeBackCastlingMove");
        GameObserver::takeBackCastlingMove(m);
    }
    void takeBackDoubleStep(DoubleStep& m) override {
        note("takeBackDoubleStep");
        GameObserver::takeBackDoubleStep(m);
    }
    void takeBackEnPassantMove(EnPassantMove& m) override {
        note("takeBackEnPassantMove");
        GameObserver::takeBackEnPassantMove(m);
    }
    void takeBackNullMove() override { note("takeBackNullMove"); }

    // The game this observer is attached to, or null.
    Game* game() const { return observedGame; }
    // The move last handed to basicDoMove or basicTakeBack.
    const Move* lastMove() const { return mLastMove; }

private:
    // An entry looks like "first.doSimpleMove"; the name comes first so that entries from
    // different observers in one log can be told apart.
    void note(const char* operation) { mLog.push_back(mName + "." + operation); }

    std::string mName;
    std::vector<std::string>& mLog;
    // Null until the first basicDoMove or basicTakeBack; the observer does not own the move.
    const Move* mLastMove = nullptr;
};

}  // namespace Orvex::Testing

#endif
