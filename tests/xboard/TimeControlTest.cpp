#include <gtest/gtest.h>

#include <string>

#include "support/ScriptedXBoard.h"
#include "xboard/TimeControl.h"

namespace Orvex::Testing {
namespace {

const double kThirdOfCentiseconds = 0.0033333333333333335;  // centiseconds to seconds, / 3
const double kSixtiethOfCentiseconds = 0.0001666666666666667;  // centiseconds to seconds, / 60

TEST(TimeControl, SetLevelTakesMinutesAndReturnsToLevelMode) {
    XBoard::TimeControl control{};
    control.mMode = 2;
    control.setLevel(5, 3);
    EXPECT_EQ(control.baseTime(), 300);
    EXPECT_EQ(control.increment(), 3);
    EXPECT_EQ(control.mMode, 0);
}

TEST(TimeControl, BudgetForTheNextMove) {
    struct Case {
        std::string script;
        int movesPlayed;
        double seconds;
    };
    const Case cases[] = {
        // An even share of the period's moves, plus three spare, a third of it.
        {"level 40 5 0\ntime 30000", 1, 30000.0 / 42 * kThirdOfCentiseconds},  // about 2.381
        {"level 40 5 0\ntime 30000", 0, 30000.0 / 43 * kThirdOfCentiseconds},  // about 2.326
        {"level 40 0:30 0\ntime 3000", 39, 3000.0 / 4 * kThirdOfCentiseconds},
        // "st" and the other recorded commands leave the budget alone.
        {"level 40 5 0\nst 30\nsd 2\notim 900\ntime 30000", 1, 30000.0 / 42 * kThirdOfCentiseconds},
        // An increment, or no moves per period, gives a sixtieth of the clock.
        {"level 0 5 3\ntime 30000", 0, 30000 * kSixtiethOfCentiseconds},  // 5 seconds
        {"level 40 5 3\ntime 30000", 7, 30000 * kSixtiethOfCentiseconds},
        {"level 0 5 0\ntime 30000", 7, 30000 * kSixtiethOfCentiseconds},
        {"time 500", 0, 500 * kSixtiethOfCentiseconds},  // about 0.0833
        {"", 0, 0.0},
        // A fractional increment is an increment.
        {"level 40 5 0.3\ntime 30000", 7, 30000 * kSixtiethOfCentiseconds},
        // Fewer than no moves per period: the whole game.
        {"level -1 5 0\ntime 30000", 7, 30000 * kSixtiethOfCentiseconds},
        // The moves left do not overflow.
        {"level 2147483647 5 0\ntime 30000", 0, 30000.0 / 2147483650.0 * kThirdOfCentiseconds},
        // Moves counted before a shorter period was set are taken within it.
        {"level 1 5 0\ntime 1000", 4, 1000.0 / 4 * kThirdOfCentiseconds},
        {"level 3 5 0\ntime 1000", 5, 1000.0 / 4 * kThirdOfCentiseconds},
        // A clock that has run out gives no time.
        {"level 40 5 0\ntime -300", 1, 0.0},
    };
    for (const Case& c : cases) {
        ScriptedXBoard xboard(c.script);
        xboard.run();
        EXPECT_DOUBLE_EQ(xboard.timeControl.timeForMove(c.movesPlayed), c.seconds)
            << c.script << " after " << c.movesPlayed;
    }
}

TEST(TimeControl, PgnTag) {
    struct Case {
        std::string script;
        std::string tag;
    };
    const Case cases[] = {
        {"", "0"},
        {"level 40 5 0", "300"},
        {"level 0 2 12", "120+12"},
        {"st 30", "30"},
        {"level 0 2 12\nst 30", "30+12"},
        {"level 40 0:30 0", "30"},
        {"level 40 1:30 2", "90+2"},
        {"level 0 0:30 0.3", "30+0.3"},
        {"level 0 0:03 0.25", "3+0.25"},
    };
    for (const Case& c : cases) {
        ScriptedXBoard xboard(c.script);
        xboard.run();
        EXPECT_EQ(xboard.timeControl.pgnTag(), c.tag) << c.script;
    }
}

}  // namespace
}  // namespace Orvex::Testing
