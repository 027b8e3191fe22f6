#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineSession.h"

namespace Orvex::Testing {
namespace {

const std::string kAnnouncement =
    "feature done=0\n"
    "feature variants=\"normal\"\n"
    "feature analyze=0\n"
    "feature colors=0\n"
    "feature ics=1\n"
    "feature name=1\n"
    "feature ping=1\n"
    "feature setboard=1\n"
    "feature sigint=0\n"
    "feature sigterm=0\n"
    "feature usermove=1\n"
    "feature done=1\n";

// What an interface sends first, with every feature accepted.
const std::string kHandshake =
    "xboard\nprotover 2\naccepted ping\naccepted setboard\naccepted usermove\naccepted sigint\n"
    "accepted sigterm\naccepted analyze\naccepted colors\naccepted ics\naccepted name\naccepted done\n";

using XBoardInterfaceSession = EngineSession;

// ---- Start, handshake, end ----

TEST_F(XBoardInterfaceSession, HandshakeAnnouncesTheFeaturesAndQuitEndsCleanly) {
    EXPECT_EQ(run(kHandshake + "ping 3\nquit\nping 4\n"), kAnnouncement + "pong 3\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors, "");
    // A quick start and quit leaves the log and nothing else.
    EXPECT_TRUE(std::filesystem::exists(folder.path("Orvex.log")));
    EXPECT_FALSE(std::filesystem::exists(folder.path("opening.opn")));
}

TEST_F(XBoardInterfaceSession, TheEndOfInputEndsTheEngine) {
    EXPECT_EQ(run("new\nping 1"), "pong 1\n");
    EXPECT_EQ(status, 0);
}

TEST_F(XBoardInterfaceSession, AnInputFileIsPlayedToItsEnd) {
    putFile("script", "new\nforce\ne2e4\nboard\nping 9\n");
    EngineProcess engine(folder.path(""), {folder.path("script")});
    EXPECT_EQ(engine.finish(), 0);
    EXPECT_EQ(engine.transcript(), diagram({"e2e4"}) + "pong 9\n");
}

TEST_F(XBoardInterfaceSession, AnInputFileThatCannotBeOpenedIsAnError) {
    EngineProcess engine(folder.path(""), {folder.path("missing")});
    EXPECT_NE(engine.finish(), 0);
    EXPECT_NE(engine.errors().find("missing"), std::string::npos) << engine.errors();
    EXPECT_EQ(engine.transcript(), "");
}

// ---- Commands before any game ----

TEST_F(XBoardInterfaceSession, CommandsThatNeedAGameAreIgnoredBeforeOne) {
    EXPECT_EQ(run("usermove e2e4\nundo\nremove\nboard\ngo\ne2e4\nforce\nresult *\nping 1\n"),
              "Error (unknown command): e2e4\n"
              "tellics set 7 Opening book: currently 1 moves in 1 lines.\n"
              "pong 1\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors, "");
}

// ---- New game, force, moves, board ----

TEST_F(XBoardInterfaceSession, MovesInForceModeAreReadAsCoordinates) {
    const std::string output = run(
        "new\nforce\ne2e4\ne7-e5\ng1f3\nb8c6\nf1c4\ng8f6\nf3g5\nd7d5\ne4xd5\nboard\n"
        "new\nboard\nping 1\n");
    EXPECT_EQ(output, diagram({"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "f3g5", "d7d5", "e4d5"}) +
                          diagram({}) + "pong 1\n");
    EXPECT_EQ(status, 0);
}

TEST_F(XBoardInterfaceSession, AWordThatIsNoMoveIsAnUnknownCommand) {
    EXPECT_EQ(run("new\nforce\npost\nE2E4\nping 1\n"),
              "Error (unknown command): post\nError (unknown command): E2E4\npong 1\n");
}

TEST_F(XBoardInterfaceSession, OnceUsermoveIsAcceptedBareMovesAreUnknown) {
    EXPECT_EQ(run("accepted usermove\nnew\nforce\ne2e4\nusermove d2d4\nboard\n"),
              "Error (unknown command): e2e4\n" + diagram({"d2d4"}));
}

TEST_F(XBoardInterfaceSession, IllegalMovesAreAnsweredAndChangeNothing) {
    const std::string black = "4k3/8/8/8/8/8/3r4/4K3 w - - 0 1";
    struct Case {
        std::string move;
        const char* why;
    };
    const Case cases[] = {
        {"e1d1", "leaves the king attacked"},
        {"e1e3", "no such move"},
        {"e9e4", "no such square"},
        {"e1d2q", "a promotion letter on a capture"},
    };
    for (const Case& c : cases) {
        const std::string output = run("setboard " + black + "\nforce\nusermove " + c.move + "\n" + c.move +
                                       "\nboard\nusermove e1d2\nboard\n");
        EXPECT_EQ(output, "Illegal move: " + c.move + "\nIllegal move: " + c.move + "\n" + diagram({}, black) +
                              diagram({"e1d2"}, black))
            << c.why;
        // The interface hears only the answer; the details go to the error stream.
        EXPECT_NE(errors.find("White to move"), std::string::npos) << c.why;
    }
}

TEST_F(XBoardInterfaceSession, PromotionLettersChooseThePiece) {
    const std::string fen = "4k3/P7/8/8/8/8/8/4K3 w - - 0 1";
    struct Case {
        std::string move;
        std::string played;  // empty: refused
    };
    const Case cases[] = {
        {"a7a8n", "a7a8n"}, {"a7a8=R", "a7a8r"}, {"a7a8", "a7a8q"}, {"a7a8c", ""}, {"a7a8k", ""},
    };
    for (const Case& c : cases) {
        const std::string output = run("setboard " + fen + "\nforce\nusermove " + c.move + "\nboard\n");
        const std::string expected = c.played.empty() ? "Illegal move: " + c.move + "\n" + diagram({}, fen)
                                                      : diagram({c.played}, fen);
        EXPECT_EQ(output, expected) << c.move;
    }
    EXPECT_EQ(run("new\nforce\nusermove e2e4q\nboard\n"), "Illegal move: e2e4q\n" + diagram({}));
}

// ---- Undo and remove ----

TEST_F(XBoardInterfaceSession, UndoAndRemoveTakeMovesBackAsFarAsThereAreAny) {
    const std::string output = run(
        "new\nforce\ne2e4\ne7e5\ng1f3\nundo\nboard\nremove\nboard\nundo\nundo\nremove\nboard\n"
        "d2d4\nboard\n");
    EXPECT_EQ(output, diagram({"e2e4", "e7e5"}) + diagram({}) + diagram({}) + diagram({"d2d4"}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors, "");
}

// ---- setboard ----

TEST_F(XBoardInterfaceSession, SetboardReadsTheFourFieldsWithOrWithoutMoveCounters) {
    struct Case {
        std::string fields;
        std::string move;
        bool legal;
    };
    const std::string castling = "r3k2r/8/8/8/8/8/8/R3K2R b ";
    const std::string passing = "4k3/8/8/8/3pP3/8/8/4K3 b ";
    const Case cases[] = {
        {castling + "KQkq - 0 1", "e8g8", true},
        {castling + "KQkq -", "e8c8", true},
        {castling + "KQ - 0 1", "e8g8", false},
        {passing + "- e3 0 1", "d4e3", true},
        {passing + "- e3", "d4e3", true},
        {passing + "- - 0 1", "d4e3", false},
    };
    for (const Case& c : cases) {
        const std::string output = run("new\nsetboard " + c.fields + "\nforce\nusermove " + c.move +
                                       "\nboard\nping 1\n");
        const std::string fen = c.fields;
        const std::string expected =
            c.legal ? diagram({c.move}, fen) : "Illegal move: " + c.move + "\n" + diagram({}, fen);
        EXPECT_EQ(output, expected + "pong 1\n") << c.fields;
    }
}

TEST_F(XBoardInterfaceSession, ARefusedPositionReplacesNothingAndRefusesMovesUntilTheNextGame) {
    const std::vector<std::string> refused = {
        "8/8/8/8/8/8/8/K7 w - - 0 1",          // one king
        "k7/8/8/8/8/8/8/R3K3 w - - 0 1",       // the side not to move in check
        "rnbqkbnr/pppppppp/8/8/8/8 w - -",     // malformed placement
    };
    for (const std::string& fen : refused) {
        const std::string output = run(
            "new\nforce\ne2e4\nsetboard " + fen + "\nusermove e7e5\ne7e5\nundo\ngo\nboard\n"
            "new\nforce\ne2e4\nboard\n");
        EXPECT_EQ(output, "tellusererror Illegal position\nIllegal move: e7e5\nIllegal move: e7e5\n" +
                              diagram({"e2e4"}) + diagram({"e2e4"}))
            << fen;
        EXPECT_EQ(status, 0) << fen;
    }
}

TEST_F(XBoardInterfaceSession, SetboardBeforeAnyNewGameCanBePlayed) {
    // White mates at once with the rook.
    const std::string output = run("setboard 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\ntime 100\ngo\nping 1\n");
    EXPECT_EQ(output, "move a1a8\npong 1\n");
    EXPECT_EQ(status, 0);
}

// ---- go and the time budget ----

TEST_F(XBoardInterfaceSession, GoSearchesWithinTheTimeBudgetAndPlaysTheMove) {
    const std::string output = run("new\nlevel 40 5 0\ntime 1000\ngo\nforce\nboard\n");
    const std::vector<std::string> moves = linesStartingWith(output, "move ");
    ASSERT_EQ(moves.size(), 1u) << output;
    const std::string move = moves[0].substr(5);
    EXPECT_EQ(output, "move " + move + "\n" + diagram({move}));

    // 1000 centiseconds over 40 - 1 + 3 moves, a third of it: about 0.0794 seconds.
    const std::string log = file("Orvex.log");
    EXPECT_EQ(linesStartingWith(log, "Time limit: "), std::vector<std::string>{"Time limit: 0.0793651 seconds"});
    EXPECT_EQ(linesStartingWith(log, "PV: ").size(), 1u) << log;
    // The position of the search's principal variation leaf.
    EXPECT_EQ(count(file("position.epd"), "\n"), 1);
}

// ---- Mate and stalemate claims ----

TEST_F(XBoardInterfaceSession, WithoutALegalMoveTheEngineClaimsTheResult) {
    struct Case {
        std::string fen;
        std::string claim;
    };
    const Case cases[] = {
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "result 1-0 {White mates}"},
        {"8/8/8/8/8/6k1/6q1/7K w - - 0 1", "result 0-1 {Black mates}"},
        {"k7/8/1Q6/8/8/8/8/K7 b - - 0 1", "result 1/2-1/2 {Stalemate}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run("setboard " + c.fen + "\ngo\nping 1\n"), c.claim + "\npong 1\n") << c.fen;
        EXPECT_EQ(linesStartingWith(file("Orvex.log"), "claiming stalemate").size(), 1u) << c.fen;
    }
}

TEST_F(XBoardInterfaceSession, AClaimAfterTheOpponentsMoveComesAtOnce) {
    // Fool's mate: the engine, White, is mated by the last move.
    EngineProcess engine(folder.path(""));
    engine.send("new\nforce\nf2f3\ne7e5\ng2g4\nusermove d8h4\ngo\n");
    EXPECT_EQ(engine.readUntil("result", 20), "result 0-1 {Black mates}");
    EXPECT_EQ(engine.finish(), 0);
}

// ---- Resignation ----

TEST_F(XBoardInterfaceSession, TheEngineResignsOnTheFourthBadPositionInARow) {
    // White against two queens: every search scores far below nine pawns.
    const std::string lost = "setboard 6K1/8/8/8/8/8/8/qqk5 w - - 0 1\ntime 100\ngo\n";
    const std::string output = run(lost + lost + lost + lost + "ping 1\n");
    const std::vector<std::string> lines = linesStartingWith(output, "");
    ASSERT_EQ(lines.size(), 5u) << output;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[i].substr(0, 5), "move ") << output;
    EXPECT_EQ(lines[3], "resign");
    EXPECT_EQ(linesStartingWith(file("Orvex.log"), "bad positions: "),
              (std::vector<std::string>{"bad positions: 1", "bad positions: 2", "bad positions: 3",
                                        "bad positions: 4"}));
}

TEST_F(XBoardInterfaceSession, TheBadPositionCountSurvivesANewGameAndAFairScoreResetsIt) {
    const std::string lost = "setboard 6K1/8/8/8/8/8/8/qqk5 w - - 0 1\ntime 100\ngo\n";
    const std::string fair = "new\ntime 100\ngo\n";
    // Three bad moves, a new game: the fourth bad search still resigns.
    EXPECT_EQ(linesStartingWith(run(lost + lost + lost + "new\n" + lost), "resign").size(), 1u);
    // A fair position between them starts the count again.
    const std::string output = run(lost + lost + lost + fair + lost + lost);
    EXPECT_TRUE(linesStartingWith(output, "resign").empty()) << output;
}

}  // namespace
}  // namespace Orvex::Testing
