/*
 * Ties an observer to at most one game and gives every per-kind move handler a default that lands
 * in basicDoMove or basicTakeBack. A subclass may therefore override only the generic pair, only
 * some kinds, or both. attach and detach keep observedGame and the game's observer list in step.
 */
#include "game/GameObserver.h"

#include "board/CapturingMove.h"
#include "board/CastlingMove.h"
#include "board/DoubleStep.h"
#include "board/EnPassantMove.h"
#include "board/PromotingCapture.h"
#include "board/PromotingMove.h"
#include "board/SimpleMove.h"
#include "game/Game.h"

namespace Orvex {

// Only this base part is left: a late observer must have detached itself already.
GameObserver::~GameObserver() {
    if (observedGame) observedGame->removeObserver(*this);
    observedGame = nullptr;
}

void GameObserver::attach(Game& game) {
    // Leaving the old game first keeps the observer in one game's list at a time.
    if (observedGame) detach();
    observedGame = &game;
    game.addObserver(*this);
}

void GameObserver::detach() {
    // Detaching an observer that follows no game does nothing, so a second call is harmless.
    if (!observedGame) return;
    observedGame->removeObserver(*this);
    observedGame = nullptr;
}

// A castling move on an observer that overrides only basicDoMove ends up there through this
// default.
void GameObserver::doSimpleMove(SimpleMove& move) { basicDoMove(move); }
void GameObserver::doCapturingMove(CapturingMove& move) { basicDoMove(move); }
void GameObserver::doPromotingMove(PromotingMove& move) { basicDoMove(move); }
void GameObserver::doPromotingCapture(PromotingCapture& move) { basicDoMove(move); }
void GameObserver::doCastlingMove(CastlingMove& move) { basicDoMove(move); }
void GameObserver::doDoubleStep(DoubleStep& move) { basicDoMove(move); }
void GameObserver::doEnPassantMove(EnPassantMove& move) { basicDoMove(move); }

void GameObserver::takeBackSimpleMove(SimpleMove& move) { basicTakeBack(move); }
void GameObserver::takeBackCapturingMove(CapturingMove& move) { basicTakeBack(move); }
void GameObserver::takeBackPromotingMove(PromotingMove& move) { basicTakeBack(move); }
void GameObserver::takeBackPromotingCapture(PromotingCapture& move) { basicTakeBack(move); }
void GameObserver::takeBackCastlingMove(CastlingMove& move) { basicTakeBack(move); }
void GameObserver::takeBackDoubleStep(DoubleStep& move) { basicTakeBack(move); }
void GameObserver::takeBackEnPassantMove(EnPassantMove& move) { basicTakeBack(move); }

}  // namespace Orvex
