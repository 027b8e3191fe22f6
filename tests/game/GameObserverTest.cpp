/*
 * Tests how GameObserver events reach the observers of a Game. Each kind of generated move calls
 * its own do and take-back handler and then the basic one, with lastMove set. Null moves and
 * base-class moves are covered, and observers are told newest first. Registration rules: attaching
 * again moves an observer to the front without duplicates, and attaching elsewhere leaves the
 * first game. Detaching twice is harmless, a destroyed observer leaves the list, and an observer
 * outlives its game. InspectableGame exposes the inherited observer list, which also holds the
 * game's own entries, so counts are taken relative to a fresh game's size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "board/DoubleStep.h"
#include "board/Move.h"
#include "game/Game.h"
#include "game/GameObserver.h"
#include "support/Positions.h"
#include "support/RecordingObserver.h"

namespace Orvex::Testing {
namespace {

using Log = std::vector<std::string>;

// A game whose list of ordinary observers can be read.
class InspectableGame : public Game {
public:
    using GameBroadcaster::mObservers;
    // Looks for the observer's address in the ordinary list; the late list is not searched.
    bool registers(const GameObserver& observer) const {
        return std::count(mObservers.begin(), mObservers.end(), &observer) > 0;
    }
};

// A move of no particular kind.
class PlainMove : public Move {
public:
    using Move::Move;
    using Move::makeOn;
    using Move::takeBackOn;
    // The Board overloads are overridden to do nothing. The using declarations above keep the base
    // class's other makeOn and takeBackOn overloads visible, which these declarations would
    // otherwise hide, so plain.makeOn(observer) below compiles.
    void makeOn(Board&) override {}
    void takeBackOn(Board&) override {}
};

TEST(GameObserver, EachMoveKindReachesItsOwnHandlerAndThenBasicDoMove) {
    const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
    struct Case {
        std::string position;
        std::string move;
        std::string made;
        std::string takenBack;
    };
    // The promotions cover a quiet promotion to a rook and a capturing one to a knight. Castling
    // is covered for each side.
    const Case cases[] = {
        {start, "g1f3", "doSimpleMove", "takeBackSimpleMove"},
        // A double step is taken back as a simple move.
        {start, "e2e4", "doDoubleStep", "takeBackSimpleMove"},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "e4d5", "doCapturingMove", "takeBackCapturingMove"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", "doEnPassantMove", "takeBackEnPassantMove"},
        {"4k3/P7/8/8/8/8/8/4K3 w - -", "a7a8r", "doPromotingMove", "takeBackPromotingMove"},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - -", "a7b8n", "doPromotingCapture", "takeBackPromotingCapture"},
        {"4k3/8/8/8/8/8/8/4K2R w K -", "e1g1", "doCastlingMove", "takeBackCastlingMove"},
        {"r3k3/8/8/8/8/8/8/4K3 b q -", "e8c8", "doCastlingMove", "takeBackCastlingMove"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move + " in " + c.position);
        Game game;
        setUp(game, c.position);
        Log log;
        RecordingObserver observer("a", log);
        observer.attach(game);
        SmartPointer<Move> move = findMove(game, c.move);
        ASSERT_TRUE(move.get());

        // The log is cleared after attach, since attaching writes its own entry.
        log.clear();
        move->makeOn(game);
        EXPECT_EQ(log, (Log{"a." + c.made, "a.basicDoMove"}));
        // The observer keeps the last move it was told of, the same object for make and take-back.
        EXPECT_EQ(observer.lastMove(), move.get());

        log.clear();
        move->takeBackOn(game);
        EXPECT_EQ(log, (Log{"a." + c.takenBack, "a.basicTakeBack"}));
        EXPECT_EQ(observer.lastMove(), move.get());
    }
}

TEST(GameObserver, NullMovesAndPlainMoves) {
    Game game;
    Log log;
    RecordingObserver observer("a", log);
    observer.attach(game);
    log.clear();
    game.doNullMove();
    EXPECT_EQ(log, (Log{"a.doNullMove"}));
    game.takeBackNullMove();
    EXPECT_EQ(log, (Log{"a.doNullMove", "a.takeBackNullMove"}));

    // A move of the base class goes straight to the basic handlers.
    log.clear();
    PlainMove plain(Square(4, 1), Square(4, 3));
    // The move is made on the observer directly rather than on a game.
    plain.makeOn(observer);
    plain.takeBackOn(observer);
    EXPECT_EQ(log, (Log{"a.basicDoMove", "a.basicTakeBack"}));

    // No move calls takeBackDoubleStep; it still forwards.
    log.clear();
    DoubleStep step(Square(4, 1), Square(4, 3), Square(4, 2));
    // The handler is called directly on a hand-built double step to show it forwards to
    // basicTakeBack.
    observer.takeBackDoubleStep(step);
    EXPECT_EQ(log, (Log{"a.takeBackDoubleStep", "a.basicTakeBack"}));
}

TEST(GameObserver, NewestObserverIsToldFirstOnMakeAndTakeBack) {
    Game game;
    Log log;
    RecordingObserver older("old", log);
    RecordingObserver newer("new", log);
    older.attach(game);
    newer.attach(game);
    log.clear();

    std::vector<SmartPointer<Move>> made = play(game, {"e2e4"});
    EXPECT_EQ(log, (Log{"new.doDoubleStep", "new.basicDoMove", "old.doDoubleStep", "old.basicDoMove"}));
    log.clear();
    takeBack(game, made);
    // The take-back also goes newest first, and the double step arrives as a simple move.
    EXPECT_EQ(log, (Log{"new.takeBackSimpleMove", "new.basicTakeBack", "old.takeBackSimpleMove", "old.basicTakeBack"}));

    log.clear();
    game.doNullMove();
    game.takeBackNullMove();
    EXPECT_EQ(log, (Log{"new.doNullMove", "old.doNullMove", "new.takeBackNullMove", "old.takeBackNullMove"}));
}

TEST(GameObserver, AttachingAgainToTheSameGameMovesToTheFront) {
    InspectableGame game;
    // A fresh game already has entries in its list, so the counts below are taken relative to this
    // number.
    const std::size_t sentries = game.mObservers.size();
    Log log;
    RecordingObserver first("first", log);
    RecordingObserver second("second", log);
    first.attach(game);
    second.attach(game);
    EXPECT_EQ(game.mObservers.front(), &second);

    log.clear();
    first.attach(game);
    // Attaching to the game it already follows logs an attach and then a detach. The list size
    // stays at two more than the fresh game's, and the observer now stands first.
    EXPECT_EQ(log, (Log{"first.attach", "first.detach"}));
    EXPECT_EQ(game.mObservers.size(), sentries + 2);
    EXPECT_EQ(std::count(game.mObservers.begin(), game.mObservers.end(), &first), 1);
    EXPECT_EQ(game.mObservers.front(), &first);
    EXPECT_EQ(*std::next(game.mObservers.begin()), &second);
    EXPECT_EQ(first.game(), &game);
}

TEST(GameObserver, AttachingToAnotherGameLeavesTheFirst) {
    InspectableGame one;
    InspectableGame other;
    Log log;
    RecordingObserver observer("a", log);
    observer.attach(one);
    observer.attach(other);
    // The first game no longer lists the observer, so its moves below reach nothing.
    EXPECT_FALSE(one.registers(observer));
    EXPECT_EQ(other.mObservers.front(), &observer);
    EXPECT_EQ(observer.game(), &other);

    log.clear();
    std::vector<SmartPointer<Move>> made = play(one, {"e2e4"});
    takeBack(one, made);
    EXPECT_TRUE(log.empty());
    made = play(other, {"e2e4"});
    takeBack(other, made);
    // Four entries for one observer: doDoubleStep and basicDoMove, then takeBackSimpleMove and
    // basicTakeBack.
    EXPECT_EQ(log.size(), 4u);
}

TEST(GameObserver, DetachingAndDestroying) {
    InspectableGame game;
    const std::size_t sentries = game.mObservers.size();
    Log log;
    RecordingObserver observer("a", log);

    // Detaching a detached observer does nothing.
    observer.detach();
    observer.attach(game);
    observer.detach();
    observer.detach();
    EXPECT_EQ(observer.game(), nullptr);
    EXPECT_EQ(game.mObservers.size(), sentries);

    // A destroyed observer leaves its game's list.
    auto* doomed = new RecordingObserver("doomed", log);
    doomed->attach(game);
    EXPECT_TRUE(game.registers(*doomed));
    // Deleting the attached observer removes it from the list, so the following move logs nothing.
    delete doomed;
    EXPECT_EQ(game.mObservers.size(), sentries);
    log.clear();
    std::vector<SmartPointer<Move>> made = play(game, {"e2e4"});
    takeBack(game, made);
    EXPECT_TRUE(log.empty());

    // An observer outlives its game, detached, and may follow another one.
    {
        Game shortLived;
        observer.attach(shortLived);
    }
    EXPECT_EQ(observer.game(), nullptr);
    observer.attach(game);
    EXPECT_TRUE(game.registers(observer));
}

}  // namespace
}  // namespace Orvex::Testing
