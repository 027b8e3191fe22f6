#ifndef ORVEX_GAMEOBSERVER_H
#define ORVEX_GAMEOBSERVER_H

namespace Orvex {

class Game;
class Move;
class SimpleMove;
class CapturingMove;
class PromotingMove;
class PromotingCapture;
class CastlingMove;
class DoubleStep;
class EnPassantMove;

// Follows one game move by move. A move tells the observer of itself by calling the
// handler for its own kind; every per-kind handler forwards to basicDoMove or
// basicTakeBack unless a subclass overrides it.
class GameObserver {
public:
    GameObserver() : observedGame(nullptr) {}
    virtual ~GameObserver();
    GameObserver(const GameObserver&) = delete;
    GameObserver& operator=(const GameObserver&) = delete;

    // Registers with the game, first leaving any game this observer follows.
    virtual void attach(Game& game);
    virtual void detach();

    virtual void basicDoMove(Move&) {}
    virtual void doSimpleMove(SimpleMove& move);
    virtual void doCapturingMove(CapturingMove& move);
    virtual void doPromotingMove(PromotingMove& move);
    virtual void doPromotingCapture(PromotingCapture& move);
    virtual void doCastlingMove(CastlingMove& move);
    virtual void doDoubleStep(DoubleStep& move);
    virtual void doEnPassantMove(EnPassantMove& move);
    virtual void doNullMove() = 0;

    virtual void basicTakeBack(Move&) {}
    virtual void takeBackSimpleMove(SimpleMove& move);
    virtual void takeBackCapturingMove(CapturingMove& move);
    virtual void takeBackPromotingMove(PromotingMove& move);
    virtual void takeBackPromotingCapture(PromotingCapture& move);
    virtual void takeBackCastlingMove(CastlingMove& move);
    virtual void takeBackDoubleStep(DoubleStep& move);
    virtual void takeBackEnPassantMove(EnPassantMove& move);
    virtual void takeBackNullMove() = 0;

    // A late observer is told of a move after the board has changed.
    virtual bool isLateObserver() const { return false; }

protected:
    Game* observedGame;
};

}  // namespace Orvex

#endif
