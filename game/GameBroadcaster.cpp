/*
 * Fans every move, null move and take-back out to a list of observers, so one observer of a game
 * can feed many. New observers go to the front and each broadcast walks the list front to back, so
 * the newest hears first.
 */
#include "game/GameBroadcaster.h"

#include <algorithm>
#include <iostream>

#include "../include/Assert.h"
#include "board/Move.h"

namespace Orvex {

GameBroadcaster::~GameBroadcaster() {
    if (mObservers.empty()) return;
    std::cerr << mObservers.size() << " observers left" << std::endl;
    while (!mObservers.empty()) {
        GameObserver* observer = mObservers.front();
        // detach goes through the observer's game; when that game is this broadcaster, the front
        // entry is erased, which moves the loop on.
        observer->detach();
        // An observer attached elsewhere would not leave this list by detaching.
        if (!mObservers.empty() && mObservers.front() == observer) mObservers.pop_front();
    }
}

void GameBroadcaster::addObserver(GameObserver& observer) {
    GameObserver* const newObserver = &observer;
    ORVEX_ASSERT(newObserver);
    mObservers.push_front(newObserver);
    for (auto it = mObservers.begin(); it != mObservers.end(); ++it) ORVEX_ASSERT(*it);
}

void GameBroadcaster::removeObserver(GameObserver& observer) {
    auto it = std::find(mObservers.begin(), mObservers.end(), &observer);
    ORVEX_ASSERT(it != mObservers.end());
    // Erases only the first matching entry, so an observer added twice needs two calls.
    mObservers.erase(it);
}

void GameBroadcaster::basicDoMove(Move& move) {
    // makeOn lets the move pick the handler for its kind, so each observer gets, for example,
    // doCastlingMove rather than basicDoMove.
    for (GameObserver* observer : mObservers) move.makeOn(*observer);
}

void GameBroadcaster::doNullMove() {
    for (GameObserver* observer : mObservers) observer->doNullMove();
}

void GameBroadcaster::basicTakeBack(Move& move) {
    for (GameObserver* observer : mObservers) move.takeBackOn(*observer);
}

void GameBroadcaster::takeBackNullMove() {
    for (GameObserver* observer : mObservers) observer->takeBackNullMove();
}

}  // namespace Orvex

