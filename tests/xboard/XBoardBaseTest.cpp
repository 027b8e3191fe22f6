/*
 * Tests an XBoard protocol command loop by running ScriptedXBoard over a script of input lines and
 * then checking what it wrote and the values its getters report. A script runs until its input
 * ends or until a quit command. The groups cover feature negotiation through protover, accepted
 * and rejected; how the loop treats unknown words and bad numbers; the state that commands record
 * and that reset keeps or restores; the forms of level's numbers; rest-of-line text for name and
 * result; and dispatch to handlers that a derived class overrides. Every case builds a fresh
 * instance, so no feature, clock or setting carries from one case to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FeatureAnnouncement.h"
#include "support/ScriptedXBoard.h"

namespace Orvex::Testing {
namespace {

// What the script writes once the whole of it has run.
std::string outputOf(const std::string& script) {
    // Each call builds its own ScriptedXBoard, so cases that share this helper cannot see each
    // other's features, clocks or settings.
    ScriptedXBoard xboard(script);
    xboard.run();
    return xboard.written();
}

// ---- Feature negotiation ----

TEST(XBoardBaseFeatures, Protover2AnnouncesUnsettledFeaturesInKeyOrder) {
    ScriptedXBoard xboard("protover 2\n");
    xboard.run();
    // A first protover 2 writes the whole announcement held in kFeatureAnnouncement and stores the
    // version it read.
    EXPECT_EQ(xboard.written(), kFeatureAnnouncement);
    EXPECT_EQ(xboard.getProtocolVersion(), 2);
}

TEST(XBoardBaseFeatures, AcceptedFeaturesAreNotAnnouncedAgainButRejectedOnesAre) {
    // Only features whose current value still differs from the announced value are repeated. The
    // StartValues table bears this out: ics and name start at 0 and are announced as 1, while
    // analyze, colors, sigint and sigterm start at 1 and are announced as 0. Usermove and ping,
    // once accepted, drop out. Setboard stays in, because rejecting it left it at 0.
    ScriptedXBoard xboard(
        "protover 2\n"
        "accepted usermove\naccepted ping\nrejected setboard\n"
        "protover 2\n");
    xboard.run();
    EXPECT_EQ(xboard.written(), kFeatureAnnouncement +
                                    "feature done=0\n"
                                    "feature variants=\"normal\"\n"
                                    "feature analyze=0\n"
                                    "feature colors=0\n"
                                    "feature ics=1\n"
                                    "feature name=1\n"
                                    "feature setboard=1\n"
                                    "feature sigint=0\n"
                                    "feature sigterm=0\n"
                                    "feature done=1\n");
    EXPECT_EQ(xboard.feature("usermove")->current(), 1);
    EXPECT_EQ(xboard.feature("ping")->current(), 1);
    EXPECT_EQ(xboard.feature("setboard")->current(), 0);
}

TEST(XBoardBaseFeatures, ProtocolVersionOneAnnouncesNothing) {
    // Protover 3 still gives the full announcement. The later protover 1 writes nothing but lowers
    // the stored version to 1.
    ScriptedXBoard xboard("protover 3\nprotover 1\n");
    xboard.run();
    EXPECT_EQ(xboard.written(), kFeatureAnnouncement);
    EXPECT_EQ(xboard.getProtocolVersion(), 1);
}

TEST(XBoardBaseFeatures, StartValues) {
    ScriptedXBoard xboard;
    const std::vector<std::pair<std::string, int>> currents = {
        {"ping", 0},  {"setboard", 0}, {"playother", 0}, {"san", 0},     {"usermove", 0},
        {"time", 1},  {"draw", 1},     {"sigint", 1},    {"sigterm", 1}, {"reuse", 1},
        {"analyze", 1}, {"colors", 1}, {"ics", 0},       {"name", 0},    {"pause", 0}};
    for (const auto& [name, current] : currents) {
        ASSERT_NE(xboard.feature(name), nullptr) << name;
        EXPECT_EQ(xboard.feature(name)->current(), current) << name;
    }
    // Done appears in the announcement but is not a feature that can be looked up.
    EXPECT_EQ(xboard.feature("done"), nullptr);
}

TEST(XBoardBaseFeatures, AcceptingTakesTheWantedValue) {
    struct Case {
        std::string script;
        std::string name;
        int current;
    };
    // A feature takes its announced value only when its name matches exactly in lowercase, so
    // Usermove leaves usermove at 0. Accepting sigint gives 0, the value it is announced with, not
    // 1. No case writes a reply.
    const Case cases[] = {
        {"accepted usermove", "usermove", 1},
        {"rejected usermove", "usermove", 0},
        {"accepted sigint", "sigint", 0},
        {"accepted san", "san", 0},
        {"accepted Usermove", "usermove", 0},
    };
    for (const Case& c : cases) {
        ScriptedXBoard xboard(c.script);
        xboard.run();
        EXPECT_EQ(xboard.written(), "") << c.script;
        EXPECT_EQ(xboard.feature(c.name)->current(), c.current) << c.script;
    }
}

TEST(XBoardBaseFeatures, UnknownFeatureNamesChangeAndWriteNothing) {
    // These lines write nothing, and the later protover 2 still announces in full, which shows
    // they changed no feature.
    EXPECT_EQ(outputOf("accepted done\nrejected done\naccepted nonsense\nprotover 2\n"),
              kFeatureAnnouncement);
}

// ---- The command loop ----

TEST(XBoardBaseLoop, PingAnswersPong) {
    // The argument is echoed as read, including a negative one.
    EXPECT_EQ(outputOf("ping 7\nping -2\n"), "pong 7\npong -2\n");
}

TEST(XBoardBaseLoop, UnknownWordsGetAnErrorAndTheLoopGoesOn) {
    const std::string error = "Error (unknown command): ";
    struct Case {
        std::string script;
        std::string output;
    };
    // Each word is read as a command of its own, and names are case sensitive. The usermove and
    // setboard handlers of this base read no argument, so each of their arguments is reported as
    // its own unknown word. The trailing ping shows the loop keeps going.
    const Case cases[] = {
        {"QUIT", error + "QUIT\n"},
        {"Ping 1", error + "Ping\n" + error + "1\n"},
        {"usermove e2e4", error + "e2e4\n"},
        {"setboard 8/8/8/8/8/8/8/8 w", error + "8/8/8/8/8/8/8/8\n" + error + "w\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outputOf(c.script + "\nping 1\n"), c.output + "pong 1\n") << c.script;
}

TEST(XBoardBaseLoop, CommandsWithoutAnswerWriteNothing) {
    // Every word here is a known command, so no error is written. None of these handlers writes a
    // reply either.
    ScriptedXBoard xboard(
        "xboard\nnew\nrandom\nblack\nwhite\ncomputer\neasy\nhard\nforce\nundo\nremove\n"
        "board\nsetboard\nusermove\ngo\n");
    xboard.run();
    EXPECT_EQ(xboard.written(), "");
}

TEST(XBoardBaseLoop, EndsAtQuit) {
    // Nothing after quit is read, so ping 2 gets no answer.
    ScriptedXBoard xboard("ping 1\nquit\nping 2\n");
    xboard.run();
    EXPECT_EQ(xboard.written(), "pong 1\n");
}

TEST(XBoardBaseLoop, EndsAtTheEndOfInput) {
    // A last line with no newline still runs. Blank lines and lines of spaces produce nothing.
    EXPECT_EQ(outputOf(""), "");
    EXPECT_EQ(outputOf("ping 1"), "pong 1\n");
    EXPECT_EQ(outputOf("ping 1\n\n  \n"), "pong 1\n");
}

TEST(XBoardBaseLoop, ArgumentsMayStandOnLaterLines) {
    // Numbers are read as words across line ends and blank lines. Level takes 40, 5 and 3 from
    // three later lines, with 5 minutes stored as 300 seconds, and ping takes 7 from the line
    // below it.
    ScriptedXBoard xboard("level\n40 5\n\n3\nping\n7\n");
    xboard.run();
    EXPECT_EQ(xboard.written(), "pong 7\n");
    EXPECT_EQ(xboard.movesPerSession(), 40);
    EXPECT_EQ(xboard.getBaseTime(), 300);
    EXPECT_EQ(xboard.getIncrement(), 3);
}

TEST(XBoardBaseLoop, ABadNumberIsReportedAndChangesNothing) {
    const std::string error = "Error (bad number): ";
    struct Case {
        std::string script;
        std::string output;
    };
    // Letters, trailing junk, a value too large for the field such as 99999999999, a fraction
    // where whole minutes are wanted, and nan are all rejected under the command's name.
    const Case cases[] = {
        // On the command's own line the rest of the line goes with the bad word.
        {"ping x", error + "ping\n"},
        {"ping 7x", error + "ping\n"},
        {"ping 99999999999", error + "ping\n"},
        {"time x 55", error + "time\n"},
        {"otim x", error + "otim\n"},
        {"sd x", error + "sd\n"},
        {"st x", error + "st\n"},
        {"rating 1 x", error + "rating\n"},
        {"protover x", error + "protover\n"},
        {"level x 5 0", error + "level\n"},
        {"level 40 5.5 0", error + "level\n"},
        {"level 40 5 x", error + "level\n"},
        {"level 40 5 nan", error + "level\n"},
        // A word on a later line is left for the next command.
        {"otim\nx", error + "otim\nError (unknown command): x\n"},
        {"level 40\n5 \n x", error + "level\nError (unknown command): x\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outputOf(c.script + "\nping 1\n"), c.output + "pong 1\n") << c.script;

    // A failed word on a later line is not used up, so ping 7 still runs as a command of its own.
    EXPECT_EQ(outputOf("otim\nping 7\n"), error + "otim\npong 7\n");

    // The failed time and otim commands leave the clocks at the earlier 500 and 400.
    ScriptedXBoard clocks("time 500\notim 400\ntime x\notim\n");
    clocks.run();
    EXPECT_EQ(clocks.getTime(), 500);
    EXPECT_EQ(clocks.getOpponentTime(), 400);
    EXPECT_FALSE(clocks.written().empty());

    // Each failing command stores nothing. Rating 1800 x keeps 2000 and 1900, and level 30 3 x
    // keeps 40, 300 and 2. St x leaves the mode at 1, as set by sd 4.
    ScriptedXBoard settings("rating 2000 1900\nrating 1800 x\nlevel 40 5 2\nlevel 30 3 x\nsd 4\nst x\n");
    settings.run();
    EXPECT_EQ(settings.getOwnRating(), 2000);
    EXPECT_EQ(settings.getOpponentRating(), 1900);
    EXPECT_EQ(settings.movesPerSession(), 40);
    EXPECT_EQ(settings.getBaseTime(), 300);
    EXPECT_EQ(settings.getIncrement(), 2);
    EXPECT_EQ(settings.getMode(), 1);
}

// ---- Recorded state ----

void expectResetValues(const ScriptedXBoard& xboard) {
    // These are the values that both a new instance and reset() give: pondering on, the engine
    // active, clocks and time control at zero, and the result "*".
    EXPECT_TRUE(xboard.isPondering());
    EXPECT_FALSE(xboard.isComputerOpponent());
    EXPECT_EQ(xboard.getTime(), 0);
    EXPECT_EQ(xboard.getOpponentTime(), 0);
    EXPECT_FALSE(xboard.isDone());
    EXPECT_EQ(xboard.movesPerSession(), 0);
    EXPECT_EQ(xboard.getBaseTime(), 0);
    EXPECT_EQ(xboard.getIncrement(), 0);
    EXPECT_EQ(xboard.getOpponentName(), "");
    EXPECT_EQ(xboard.isEngineActive(), 1);
    EXPECT_EQ(xboard.getResult(), "*");
    EXPECT_EQ(xboard.getResultComment(), "");
}

TEST(XBoardBaseState, StartValues) {
    ScriptedXBoard xboard;
    expectResetValues(xboard);
    // Settings outside the reset group start at zero or empty, apart from the protocol version,
    // which starts at 1.
    EXPECT_EQ(xboard.getProtocolVersion(), 1);
    EXPECT_EQ(xboard.getMode(), 0);
    EXPECT_EQ(xboard.getDepthLimit(), 0);
    EXPECT_EQ(xboard.sessionMoves, 0);
    EXPECT_EQ(xboard.getOwnRating(), 0);
    EXPECT_EQ(xboard.getOpponentRating(), 0);
    EXPECT_EQ(xboard.getIcsHost(), "");
}

TEST(XBoardBaseState, CommandsRecordTheirArguments) {
    ScriptedXBoard xboard(
        "time 4321\notim 1234\nrating 2100 1850\nics chess.example.org\ncomputer\neasy\n"
        "sd 7\n");
    xboard.run();
    EXPECT_EQ(xboard.getTime(), 4321);
    EXPECT_EQ(xboard.getOpponentTime(), 1234);
    EXPECT_EQ(xboard.getOwnRating(), 2100);
    EXPECT_EQ(xboard.getOpponentRating(), 1850);
    EXPECT_EQ(xboard.getIcsHost(), "chess.example.org");
    EXPECT_TRUE(xboard.isComputerOpponent());
    // Easy switches pondering off, and computer marks the opponent as an engine.
    EXPECT_FALSE(xboard.isPondering());
    EXPECT_EQ(xboard.getDepthLimit(), 7);
    EXPECT_EQ(xboard.getMode(), 1);
    // None of these commands starts thinking.
    EXPECT_EQ(xboard.thinkCount, 0);
}

TEST(XBoardBaseState, ForceStopsTheEngineAndGoStartsItThinking) {
    ScriptedXBoard forced("force\n");
    forced.run();
    // Force makes the engine inactive without thinking.
    EXPECT_EQ(forced.isEngineActive(), 0);
    EXPECT_EQ(forced.thinkCount, 0);

    ScriptedXBoard resumed("force\ngo\nhard\n");
    // Go makes the engine active again and thinks once. Hard then turns pondering back on.
    resumed.run();
    EXPECT_EQ(resumed.isEngineActive(), 1);
    EXPECT_EQ(resumed.thinkCount, 1);
    EXPECT_TRUE(resumed.isPondering());
}

TEST(XBoardBaseState, TheModeFollowsTheLastTimeControlCommand) {
    struct Case {
        std::string script;
        int mode;
    };
    // Level gives mode 0, sd gives mode 1 and st gives mode 2. Whichever of these comes last wins.
    const Case cases[] = {{"sd 3", 1}, {"sd 3\nst 30", 2}, {"st 30\nlevel 40 5 0", 0}};
    for (const Case& c : cases) {
        ScriptedXBoard xboard(c.script);
        xboard.run();
        EXPECT_EQ(xboard.getMode(), c.mode) << c.script;
    }
}

TEST(XBoardBaseState, ResetRestoresDefaultsAndKeepsSessionSettings) {
    // Quit ends the run before reset is called by hand, and sessionMoves is set directly. Reset
    // restores the values in expectResetValues but keeps the version, mode, depth, ratings, ICS
    // host, sessionMoves and the feature table.
    ScriptedXBoard xboard(
        "protover 3\ntime 100\notim 200\nlevel 40 5 2\nsd 6\nname Bob\nresult 1-0 {x}\n"
        "rating 2100 1850\nics host\ncomputer\neasy\nforce\nquit\n");
    xboard.run();
    xboard.sessionMoves = 5;
    xboard.reset();
    expectResetValues(xboard);
    EXPECT_EQ(xboard.getProtocolVersion(), 3);
    EXPECT_EQ(xboard.getMode(), 1);
    EXPECT_EQ(xboard.getDepthLimit(), 6);
    EXPECT_EQ(xboard.getOwnRating(), 2100);
    EXPECT_EQ(xboard.getOpponentRating(), 1850);
    EXPECT_EQ(xboard.getIcsHost(), "host");
    EXPECT_EQ(xboard.sessionMoves, 5);
    EXPECT_NE(xboard.feature("usermove"), nullptr);
}

// ---- "level" with a base time in minutes and seconds ----

TEST(XBoardBaseLevel, TheIncrementMayBeADecimal) {
    // Here 0:30 means minutes and seconds, so 30 seconds. The increment is read as a decimal.
    ScriptedXBoard xboard("level 0 0:30 0.3\nping 1\n");
    xboard.run();
    EXPECT_EQ(xboard.written(), "pong 1\n");
    EXPECT_EQ(xboard.getBaseTime(), 30);
    EXPECT_DOUBLE_EQ(xboard.getIncrement(), 0.3);
}

TEST(XBoardBaseLevel, AMalformedBaseTimeIsABadNumber) {
    // The whole level command is rejected, so not even the 40 is kept. Each word fails for its own
    // reason: 0: and :30 lack a part, 0:-5 has negative seconds, 1:2:3 has one part too many, and
    // 5.5 is not whole minutes.
    for (const std::string word : {"x", "5abc", "0:", "0:x", ":30", "1:30x", "0:-5", "1:2:3", "5.5"}) {
        ScriptedXBoard xboard("level 40 " + word + " 7\nping 1\n");
        xboard.run();
        EXPECT_EQ(xboard.written(), "Error (bad number): level\npong 1\n") << word;
        EXPECT_EQ(xboard.movesPerSession(), 0) << word;
        EXPECT_EQ(xboard.getBaseTime(), 0) << word;
        EXPECT_EQ(xboard.getIncrement(), 0) << word;
    }
}

// Minutes or minutes and seconds, numbers across line ends, and absurd numbers kept within
// the clock.
TEST(XBoardBaseLevel, ReadsEveryFormOfItsNumbers) {
    struct Case {
        std::string script;
        int movesPerSession;
        int baseTime;
        double increment;
    };
    // The same maxSeconds limit caps both the base time and the increment.
    const int most = XBoard::TimeControl::maxSeconds;
    // Numbers beyond maxSeconds are clamped rather than rejected, such as 99999999 minutes or an
    // increment of 1e300. Negative moves, base time and increment become 0. A negative st is also
    // taken without an error.
    const Case cases[] = {
        {"level 40 0:30 0", 40, 30, 0},
        {"level 40 5 0", 40, 300, 0},
        {"level 0 1:05 2", 0, 65, 2},
        {"level 40\n0:30\n0", 40, 30, 0},
        {"level 40 99999999 0", 40, most, 0},
        {"level 40 99999999:59 0", 40, most, 0},
        {"level 40 100000000 0", 40, most, 0},
        {"level -1 5 0", 0, 300, 0},
        {"level 40 -5 -2", 40, 0, 0},
        {"level 0 5 1e300", 0, 300, most},
        {"st -30", 0, 0, 0},
    };
    for (const Case& c : cases) {
        ScriptedXBoard xboard(c.script + "\nping 1\n");
        xboard.run();
        EXPECT_EQ(xboard.written(), "pong 1\n") << c.script;
        EXPECT_EQ(xboard.movesPerSession(), c.movesPerSession) << c.script;
        EXPECT_EQ(xboard.getBaseTime(), c.baseTime) << c.script;
        EXPECT_EQ(xboard.getIncrement(), c.increment) << c.script;
    }
}

// ---- Text to the end of the line: "name" and "result" ----

TEST(XBoardBaseLines, NameIsTheRestOfTheLineWithoutItsFirstCharacter) {
    struct Case {
        std::string line;
        std::string name;
    };
    // Exactly one character after the command word is dropped, whatever it is. A second space
    // stays, a tab is dropped, and a bare name gives an empty string.
    const Case cases[] = {
        {"name Bob Smith", "Bob Smith"},
        {"name  Bob", " Bob"},
        {"name\tBob", "Bob"},
        {"name", ""},
        {"name ", ""},
    };
    for (const Case& c : cases) {
        ScriptedXBoard xboard(c.line + "\nping 1\n");
        xboard.run();
        EXPECT_EQ(xboard.getOpponentName(), c.name) << c.line;
        EXPECT_EQ(xboard.written(), "pong 1\n") << c.line;
    }
}

TEST(XBoardBaseLines, ResultIsAWordAndTheRestOfTheLine) {
    struct Case {
        std::string line;
        std::string result;
        std::string comment;
    };
    // The result is the first word. The comment is the rest of the line with one character
    // dropped, so a doubled space leaves one leading blank.
    const Case cases[] = {
        {"result 1-0 {White mates}", "1-0", "{White mates}"},
        {"result *", "*", ""},
        {"result 1/2-1/2  {Stalemate}", "1/2-1/2", " {Stalemate}"},
    };
    for (const Case& c : cases) {
        ScriptedXBoard xboard(c.line + "\nping 1\n");
        xboard.run();
        EXPECT_EQ(xboard.getResult(), c.result) << c.line;
        EXPECT_EQ(xboard.getResultComment(), c.comment) << c.line;
        EXPECT_EQ(xboard.written(), "pong 1\n") << c.line;
    }
}

TEST(XBoardBaseLines, ALineBeyond255CharactersIsCutAndItsRestDropped) {
    // The text is cut at 255 characters, counting the dropped blank, so the name keeps 254.
    const std::string longest(254, 'x');  // with its leading blank, 255 characters

    ScriptedXBoard fits("name " + longest + "\nping 1\n");
    fits.run();
    EXPECT_EQ(fits.getOpponentName(), longest);
    EXPECT_EQ(fits.written(), "pong 1\n");

    // The part beyond the cut, including the word quit, is thrown away rather than read as
    // commands.
    ScriptedXBoard tooLong("name " + longest + "yz quit\nping 1\n");
    tooLong.run();
    EXPECT_EQ(tooLong.getOpponentName(), longest);
    EXPECT_EQ(tooLong.written(), "pong 1\n");

    // The limit counts from where the text begins after the result word. That gives 255 characters
    // of " {yyy…", less the dropped blank, which leaves 254. The ping 2 in the cut rest is never
    // run.
    ScriptedXBoard longResult("result 1-0 {" + std::string(400, 'y') + "} ping 2\nping 1\n");
    longResult.run();
    EXPECT_EQ(longResult.getResult(), "1-0");
    EXPECT_EQ(longResult.getResultComment().size(), 254u);
    EXPECT_EQ(longResult.written(), "pong 1\n");
}

TEST(XBoardBaseLines, ACarriageReturnEndsTheText) {
    // A carriage return before a newline is kept out of the stored text, and lines ending in CRLF
    // are parsed like lines ending in LF.
    ScriptedXBoard xboard("name Bob\r\nresult 1-0 {White mates}\r\nping 1\r\n");
    xboard.run();
    EXPECT_EQ(xboard.getOpponentName(), "Bob");
    EXPECT_EQ(xboard.getResultComment(), "{White mates}");
    EXPECT_EQ(xboard.written(), "pong 1\n");
}

// ---- Dispatch ----

// Overrides two handlers the way an engine does.
class GameEngine : public ScriptedXBoard {
public:
    using ScriptedXBoard::ScriptedXBoard;
    // Counts new games in place of the base handling.
    void newGame() override { ++newGames; }
    void usermove() override {
        // Reads from the stream the loop itself reads, so a move on the next line is taken as the
        // argument.
        std::string move;
        *in >> move;
        moves.push_back(move);
    }

    int newGames = 0;
    std::vector<std::string> moves;
};

TEST(XBoardBaseDispatch, TheCommandTableCallsADerivedOverride) {
    // The command table reaches both overrides. The bare usermove takes g1f3 from the following
    // line, and nothing is written.
    GameEngine engine("new\nusermove e2e4\nusermove\ng1f3\n");
    engine.run();
    EXPECT_EQ(engine.written(), "");
    EXPECT_EQ(engine.newGames, 1);
    EXPECT_EQ(engine.moves, (std::vector<std::string>{"e2e4", "g1f3"}));
}

}  // namespace
}  // namespace Orvex::Testing
