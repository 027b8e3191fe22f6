#ifndef ORVEX_GAMEBROADCASTER_H
#define ORVEX_GAMEBROADCASTER_H

#include <list>

#include "game/GameObserver.h"

namespace Orvex {

// An observer that hands every event on to its own observers, newest first.
class GameBroadcaster : public GameObserver {
public:
    GameBroadcaster() = default;
    ~GameBroadcaster() override;

    void basicDoMove(Move& move) override;
    void doNullMove() override;
    void basicTakeBack(Move& move) override;
    void takeBackNullMove() override;

    virtual void addObserver(GameObserver& observer);
    virtual void removeObserver(GameObserver& observer);

protected:
    std::list<GameObserver*> mObservers;
};

}  // namespace Orvex

#endif
