/*
 * Tests GameBroadcaster on its own, with no game behind it. A move made or taken back on the
 * broadcaster reaches every registered observer, newest first. It travels through the move's own
 * dispatch, so each observer gets the handler for that kind of move and then the basic one. Null
 * moves go to the observers in the same order. A broadcaster destroyed with observers still
 * registered reports their count and detaches them. Removing an observer that is not registered
 * fails an assertion.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "board/CapturingMove.h"
#include "board/DoubleStep.h"
#include "game/GameBroadcaster.h"
#include "support/RecordingObserver.h"

namespace Orvex::Testing {
namespace {

using Log = std::vector<std::string>;

TEST(GameBroadcaster, ForwardsEveryEventNewestFirstThroughTheMovesOwnDispatch) {
    Log log;
    RecordingObserver older("old", log);
    RecordingObserver newer("new", log);
    GameBroadcaster broadcaster;
    broadcaster.addObserver(older);
    broadcaster.addObserver(newer);

    SmartPointer<Move> capture(new CapturingMove(Square(4, 3), Square(3, 4)));
    // Each observer receives the whole pair, kind-specific handler then basicDoMove, before the
    // next observer is told.
    capture->makeOn(broadcaster);
    EXPECT_EQ(log, (Log{"new.doCapturingMove", "new.basicDoMove", "old.doCapturingMove", "old.basicDoMove"}));
    log.clear();
    capture->takeBackOn(broadcaster);
    EXPECT_EQ(log, (Log{"new.takeBackCapturingMove", "new.basicTakeBack", "old.takeBackCapturingMove",
                        "old.basicTakeBack"}));
    log.clear();
    broadcaster.doNullMove();
    broadcaster.takeBackNullMove();
    // The do and the take-back of a null move each go through all observers, newest first, and
    // neither reaches a basic handler.
    EXPECT_EQ(log, (Log{"new.doNullMove", "old.doNullMove", "new.takeBackNullMove", "old.takeBackNullMove"}));

    broadcaster.removeObserver(newer);
    log.clear();
    SmartPointer<Move> step(DoubleStep::create(Square(4, 1), Square(4, 3), Square(4, 2)));
    step->makeOn(broadcaster);
    step->takeBackOn(broadcaster);
    // Only the older observer remains; a double step is taken back through takeBackSimpleMove, not
    // a handler of its own.
    EXPECT_EQ(log, (Log{"old.doDoubleStep", "old.basicDoMove", "old.takeBackSimpleMove", "old.basicTakeBack"}));
    broadcaster.removeObserver(older);
}

TEST(GameBroadcaster, DestroyedWithObserversLeftReportsAndDetachesThem) {
    Log log;
    RecordingObserver older("old", log);
    RecordingObserver newer("new", log);
    auto* broadcaster = new GameBroadcaster;
    broadcaster->addObserver(older);
    broadcaster->addObserver(newer);

    std::ostringstream errors;
    // Standard error is redirected through rdbuf so the destructor's report is captured, and it is
    // restored before the checks run.
    std::streambuf* const saved = std::cerr.rdbuf(errors.rdbuf());
    delete broadcaster;
    std::cerr.rdbuf(saved);
    EXPECT_EQ(errors.str(), "2 observers left\n");
    // Detaching also runs newest first, and each observer's game is cleared.
    EXPECT_EQ(log, (Log{"new.detach", "old.detach"}));
    EXPECT_EQ(older.game(), nullptr);
    EXPECT_EQ(newer.game(), nullptr);
}

TEST(GameBroadcasterDeathTest, RemovingAnObserverThatIsNotRegistered) {
    Log log;
    RecordingObserver observer("a", log);
    GameBroadcaster broadcaster;
    broadcaster.addObserver(observer);
    broadcaster.removeObserver(observer);
    // The expected message includes the asserted condition, so the test fails if a different
    // assertion fires.
    EXPECT_DEATH(broadcaster.removeObserver(observer),
                 "GameBroadcaster:[0-9]+: virtual void Orvex::GameBroadcaster::removeObserver\\(Orvex::GameObserver&\\): Assertion `it != mObservers\\.end\\(\\)' failed\\.");
}

}  // namespace
}  // namespace Orvex::Testing
