#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/GameRecord.h"
#include "support/EngineSession.h"
#include "support/FeatureAnnouncement.h"
#include "support/FeatureFiles.h"

namespace Orvex::Testing {
namespace {

// What an interface sends first, with every feature accepted.
const std::string kHandshake =
    "xboard\nprotover 2\naccepted ping\naccepted setboard\naccepted usermove\naccepted sigint\n"
    "accepted sigterm\naccepted analyze\naccepted colors\naccepted ics\naccepted name\naccepted done\n";

using XBoardInterfaceSession = EngineSession;

// ---- Start, handshake, end ----

TEST_F(XBoardInterfaceSession, HandshakeAnnouncesTheFeaturesAndQuitEndsCleanly) {
    EXPECT_EQ(run(kHandshake + "ping 3\nquit\nping 4\n"), kFeatureAnnouncement + "pong 3\n");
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

TEST_F(XBoardInterfaceSession, ARefusedPositionBeforeAnyGameRefusesMovesToo) {
    const std::string output = run(
        "setboard garbage w - -\nusermove e2e4\ne2e4\nboard\nping 1\nnew\nforce\ne2e4\nboard\n");
    EXPECT_EQ(output, "tellusererror Illegal position\nIllegal move: e2e4\nIllegal move: e2e4\npong 1\n" +
                          diagram({"e2e4"}));
    EXPECT_EQ(status, 0);
}

TEST_F(XBoardInterfaceSession, ASetboardLineWithoutItsFourFieldsIsRefusedAndTheNextLineKept) {
    for (const char* fields : {"7k/8/8/8/8/8/8/K7 b", "7k/8/8/8/8/8/8/K7 b -", "7k/8/8/8/8/8/8/K7", ""}) {
        EXPECT_EQ(run(std::string("new\nsetboard ") + fields + "\nping 5\nping 6\n"),
                  "tellusererror Illegal position\npong 5\npong 6\n")
            << fields;
        EXPECT_EQ(status, 0) << fields;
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

TEST_F(XBoardInterfaceSession, ALevelChangeInMidGameKeepsTheBudgetFinite) {
    // Four moves into a game without a number of moves, then a period of one move.
    const std::string output = run("new\ntime 100\ngo\ngo\ngo\ngo\nlevel 1 5 0\ntime 1000\ngo\nping 9\n");
    EXPECT_EQ(linesStartingWith(output, "move ").size(), 5u) << output;
    EXPECT_EQ(output.substr(output.size() - 7), "pong 9\n");
    // The fifth move is the first of its period: 1000 centiseconds over 1 + 3 moves, a third.
    EXPECT_EQ(linesStartingWith(file("Orvex.log"), "Time limit: ").back(), "Time limit: 0.833333 seconds");
}

// ---- Mate and stalemate claims ----

TEST_F(XBoardInterfaceSession, WithoutALegalMoveTheEngineClaimsTheResult) {
    struct Case {
        std::string fen;
        std::string claim;
    };
    const Case cases[] = {
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "1-0 {White mates}"},
        {"8/8/8/8/8/6k1/6q1/7K w - - 0 1", "0-1 {Black mates}"},
        {"k7/8/1Q6/8/8/8/8/K7 b - - 0 1", "1/2-1/2 {Stalemate}"},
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
    EXPECT_EQ(engine.readUntil("0-1", 20), "0-1 {Black mates}");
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

// ---- The opponent's moves and the prediction ----

TEST_F(XBoardInterfaceSession, AUsermoveIsComparedWithThePredictionAndMarksTheLastLeaf) {
    // Half a second: enough for a line of two moves in any build, however busy the machine.
    EngineProcess engine(folder.path(""));
    engine.send("new\ntime 3000\nusermove e2e4\n");
    const std::string reply = engine.readUntil("move ");
    ASSERT_FALSE(reply.empty()) << engine.transcript() << engine.errors();

    // A probe tells the prediction, then the predicted move is played in its place.
    engine.send("force\nusermove a2a3\nping 1\n");
    ASSERT_EQ(engine.readUntil("pong 1"), "pong 1");
    const std::vector<std::string> probe = linesStartingWith(file("Orvex.log"), "predicted move was");
    ASSERT_EQ(probe.size(), 1u);
    const std::string prefix = "predicted move was: ";
    const std::string predicted = probe[0] == "predicted move was made" ? "a2a3" : probe[0].substr(prefix.size());
    engine.send("undo\nusermove " + predicted + "\nping 2\n");
    ASSERT_EQ(engine.readUntil("pong 2"), "pong 2");
    EXPECT_EQ(linesStartingWith(file("Orvex.log"), "predicted move was").back(), "predicted move was made");

    engine.send("result *\n");
    EXPECT_EQ(engine.finish(), 0);
    const std::string leaves = file("leafPositions.epd");
    EXPECT_EQ(count(leaves, "\n"), 1) << leaves;
    EXPECT_NE(leaves.find(" predicted true;"), std::string::npos) << leaves;
}

TEST_F(XBoardInterfaceSession, WithoutAPredictionTheMarkIsFalseAndNothingIsLogged) {
    // A search of one depth gives a line of one move: no prediction yet.
    run("new\ntime 0\nusermove e2e4\nforce\nusermove a2a3\nb2b3\nresult *\n");
    EXPECT_TRUE(linesStartingWith(file("Orvex.log"), "predicted").empty());
    const std::string leaves = file("leafPositions.epd");
    EXPECT_EQ(count(leaves, "\n"), 1) << leaves;
    EXPECT_NE(leaves.find(" predicted false;"), std::string::npos) << leaves;
}

// ---- Game end: the PGN record, learning and the book ----

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::ostringstream date;
    date << std::put_time(std::localtime(&now), "%Y.%m.%d");
    return date.str();
}

// The record of the moves (coordinates) with the tags as the engine sets them.
std::string pgnOf(const std::vector<std::string>& moves, const std::vector<std::pair<std::string, std::string>>& tags) {
    Game game;
    std::vector<SmartPointer<Move>> made = play(game, moves);
    GameRecord record;
    for (const SmartPointer<Move>& move : made) record.addMove(move);
    for (const auto& [name, value] : tags) record.setTag(name, value);
    record.setTag("Date", today());
    std::ostringstream text;
    record.write(text);
    takeBack(game, made);
    return text.str();
}

TEST_F(XBoardInterfaceSession, ResultAppendsTheGameToThePgnFileWithItsTags) {
    const std::string output = run(
        "new\nlevel 40 5 0\nrating 2100 1950\nname Opponent\ntime 100\nusermove e2e4\nforce\n"
        "usermove d2d4\nresult 1-0 {White mates}\nresult 1-0 {White mates}\n");
    const std::vector<std::string> moves = linesStartingWith(output, "move ");
    ASSERT_EQ(moves.size(), 1u) << output;
    const std::string pgn = pgnOf({"e2e4", moves[0].substr(5), "d2d4"},
                                  {{"White", "Opponent"}, {"Black", "Orvex"}, {"Result", "1-0"},
                                   {"BlackElo", "2100"}, {"WhiteElo", "1950"}, {"TimeControl", "300"}});
    // A second "result" for the same game does not append it again.
    EXPECT_EQ(file("orvex.pgn"), pgn);
    EXPECT_EQ(status, 0);
}

TEST_F(XBoardInterfaceSession, AnEngineKilledWhileWritingItsRecordLeavesNoPartOfIt) {
    // The record file is a pipe with room for a few tag lines only: the engine has to wait
    // in the middle of writing its record, and is killed there.
    const std::string pgn = folder.path("orvex.pgn");
    ASSERT_EQ(mkfifo(pgn.c_str(), 0600), 0);
    const int pipe = open(pgn.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(pipe, 0);
    const int size = fcntl(pipe, F_SETPIPE_SZ, 4096);
    if (size <= 0) {
        close(pipe);
        GTEST_SKIP() << "the size of a pipe cannot be set here";
    }
    const std::string filler(size - 64, '%');
    ASSERT_EQ(write(pipe, filler.data(), filler.size()), static_cast<ssize_t>(filler.size()));

    EngineProcess engine(folder.path(""));
    engine.send("new\nforce\ne2e4\ne7e5\nresult 1-0\n");
    // The leaf positions are written just before the record.
    for (int waited = 0; waited < 2000 && !std::filesystem::exists(folder.path("leafPositions.epd")); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(engine.pid(), SIGKILL);
    engine.finish();

    std::string text;
    char buffer[8192];
    for (ssize_t count; (count = read(pipe, buffer, sizeof buffer)) > 0;) text.append(buffer, count);
    close(pipe);
    ASSERT_EQ(text.substr(0, filler.size()), filler);
    EXPECT_EQ(text.substr(filler.size()), "");
}

TEST_F(XBoardInterfaceSession, AGameWithoutSearchNamesTheEngineWhite) {
    run("new\nlevel 0 0:30 0.3\nforce\ne2e4\ne7e5\nundo\nc7c5\nresult 1/2-1/2\n");
    // The move taken back stays on the main line; the game goes on in a variation.
    Game game;
    std::vector<SmartPointer<Move>> made = play(game, {"e2e4", "e7e5"});
    GameRecord record;
    record.addMove(made[0]);
    record.addMove(made[1]);
    record.moveText().backward();
    made[1]->takeBackOn(game);
    made.pop_back();
    std::vector<SmartPointer<Move>> played = play(game, {"c7c5"});
    record.addMove(played[0]);
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"White", "Orvex"}, {"Black", ""}, {"Result", "1/2-1/2"}, {"TimeControl", "30+0.3"}})
        record.setTag(name, value);
    record.setTag("Date", today());
    std::ostringstream pgn;
    record.write(pgn);
    EXPECT_EQ(file("orvex.pgn"), pgn.str());
    takeBack(game, played);
    takeBack(game, made);
}

TEST_F(XBoardInterfaceSession, ASetUpGameWritesNoRecordButIsLearnedFrom) {
    // Weights of the older form, one per feature, to be rewritten in the current one.
    putFile("pawnStructure", "# Orvex evaluation feature version 1\n-50\n-30\n80\n20\n");
    const std::string output = run(
        "setboard r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3\ntime 100\ngo\nforce\n"
        "a7a6\ngo\nforce\nh7h6\nresult *\n");
    EXPECT_EQ(linesStartingWith(output, "move ").size(), 2u) << output;
    EXPECT_FALSE(std::filesystem::exists(folder.path("orvex.pgn")));

    // One leaf position per search, learned from, and both feature files rewritten.
    EXPECT_EQ(count(file("leafPositions.epd"), "\n"), 2);
    const std::vector<std::string> learned = linesStartingWith(file("learn.log"), "");
    ASSERT_EQ(learned.size(), 3u);
    EXPECT_EQ(learned[0], "found 2 positions");
    EXPECT_EQ(learned[1].substr(0, 13), "total error: ");
    EXPECT_EQ(learned[2].substr(0, 17), "total error now: ");
    EXPECT_EQ(file("pawnStructure").substr(0, kFeatureHeader.size()), kFeatureHeader);
    EXPECT_EQ(numbersAfterHeader(file("pawnStructure")).size(), 12u);
    EXPECT_EQ(numbersAfterHeader(file("piecePlacement")).size(), 1152u);
    EXPECT_EQ(output.substr(output.rfind("tellics")), "tellics set 7 Opening book: currently 1 moves in 1 lines.\n");
}

TEST_F(XBoardInterfaceSession, ReadOnlyFeatureFilesFreezeTheLearning) {
    const std::string pawns = featureText(std::vector<float>(12, 5.0f));
    const std::string placement = featureText(std::vector<float>(1152, 0.0f));
    putFile("pawnStructure", pawns);
    putFile("piecePlacement", placement);
    for (const char* name : {"pawnStructure", "piecePlacement"})
        std::filesystem::permissions(folder.path(name), std::filesystem::perms::owner_read);
    run("new\ntime 100\ngo\nforce\nresult *\n");

    EXPECT_EQ(file("pawnStructure"), pawns);
    EXPECT_EQ(file("piecePlacement"), placement);
    for (const char* name : {"pawnStructure", "piecePlacement"}) {
        EXPECT_EQ(std::filesystem::status(folder.path(name)).permissions(), std::filesystem::perms::owner_read);
        EXPECT_NE(errors.find(std::string(name) + ": read-only"), std::string::npos) << errors;
    }
    // No improvement is claimed for weights that will not play.
    const std::vector<std::string> learned = linesStartingWith(file("learn.log"), "");
    ASSERT_EQ(learned.size(), 3u);
    EXPECT_EQ(learned[0], "found 1 positions");
    EXPECT_EQ(learned[1].substr(0, 13), "total error: ");
    EXPECT_EQ(learned[2], "learned weights not saved");
}

TEST_F(XBoardInterfaceSession, WithoutItsLeafPositionsWrittenTheGameIsNotLearnedFrom) {
    std::filesystem::create_directory(folder.path("leafPositions.epd"));
    putFile("learn.log", "");
    const std::string output = run("new\ntime 100\ngo\nforce\nresult *\nping 1\n");
    EXPECT_EQ(linesStartingWith(output, "move ").size(), 1u) << output;
    EXPECT_EQ(file("learn.log"), "");
    EXPECT_FALSE(std::filesystem::exists(folder.path("piecePlacement")));
    EXPECT_EQ(output.substr(output.size() - 7), "pong 1\n");
}

TEST_F(XBoardInterfaceSession, AGameOfBookAndForcedMovesLearnsNothing) {
    run("new\nforce\ne2e4\ne7e5\nresult *\nresult *\n");
    EXPECT_EQ(file("learn.log"), "found 0 positions\nfound 0 positions\n");
    EXPECT_EQ(file("leafPositions.epd"), "");
    EXPECT_FALSE(std::filesystem::exists(folder.path("pawnStructure")));
}

TEST_F(XBoardInterfaceSession, TheLearnedWeightsAreWhatTheNextGamePlaysWith) {
    // Weights that make 1. e4 the move to play: a pawn on e4 (feature 320 + 4 * 8 + 3)
    // is worth almost a pawn more, in every phase.
    std::vector<float> placement(1152, 0.0f);
    for (int phase = 0; phase < 3; ++phase) placement[3 * 355 + phase] = 900;
    putFile("piecePlacement", featureText(placement));
    const std::string output = run("new\ntime 100\ngo\n");
    EXPECT_EQ(linesStartingWith(output, "move "), std::vector<std::string>{"move e2e4"}) << output;
}

// ---- The opening book and the alarm ----

// The book after a game of e4 e5 and a game of d4, in one run: the newest child first.
const std::string kTwoGameBook =
    "\n( d4 0 -31000 31000 0 ) "
    "\n( e4 1 -31000 31000 0 "
    "\n( e5 0 -31000 31000 0 ) ) ) ";
const std::string kTwoGames = "new\nforce\ne2e4\ne7e5\nresult *\nnew\nforce\nd2d4\nresult *\n";

TEST_F(XBoardInterfaceSession, EveryGameGrowsTheBookWhichIsSavedAtItsEnd) {
    const std::string output = run(kTwoGames);
    EXPECT_EQ(file("opening.opn"), "\n( - 1 -31000 31000 0 " + kTwoGameBook);
    EXPECT_EQ(linesStartingWith(output, "tellics set 7 "),
              (std::vector<std::string>{"tellics set 7 Opening book: currently 3 moves in 1 lines.",
                                        "tellics set 7 Opening book: currently 4 moves in 2 lines."}));
    EXPECT_EQ(file("opening.log"), "tellics whisper Out of book.\ntellics whisper Out of book.\n");
}

TEST_F(XBoardInterfaceSession, TheEnginePlaysTheBooksMoveWithoutSearching) {
    // A book whose start position leads to e4 as its only line that is not won.
    putFile("opening.opn", "\n( - 1 -31000 31000 0 \n( e4 0 -31000 31000 0 ) ) ");
    const std::string output = run("new\ntime 100\ngo\n");
    EXPECT_EQ(linesStartingWith(output, "move "), std::vector<std::string>{"move e2e4"});
    const std::string log = file("Orvex.log");
    EXPECT_EQ(linesStartingWith(log, "suggestion: "), std::vector<std::string>{"suggestion: e4"});
    EXPECT_TRUE(linesStartingWith(log, "PV: ").empty());
}

TEST_F(XBoardInterfaceSession, SetUpGamesAndTakeBacksLeaveTheBook) {
    putFile("opening.opn", "\n( - 1 -31000 31000 0 \n( e4 0 -31000 31000 0 ) ) ");
    // After "setboard" from the start position, and after an undo, the engine searches.
    const std::string output = run(
        "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\ntime 100\ngo\n"
        "new\nforce\ne2e4\nundo\nd2d4\nresult *\n");
    EXPECT_EQ(linesStartingWith(file("Orvex.log"), "suggestion: ").size(), 0u) << output;
    // Neither game added a move: the book is written back as it was read.
    EXPECT_EQ(file("opening.opn"), "\n( - 1 -31000 31000 0 \n( e4 0 -31000 31000 0 ) ) ");
}

TEST_F(XBoardInterfaceSession, AMalformedBookIsReportedAndNeverSavedOver) {
    const std::string broken = "\n( - 0 -31000 31000 0 x ) ";
    putFile("opening.opn", broken);
    const std::string output = run("new\nforce\ne2e4\nresult *\nping 1\n");
    EXPECT_EQ(output.substr(output.size() - 7), "pong 1\n");
    EXPECT_EQ(output.find("error"), std::string::npos) << output;
    EXPECT_NE(errors.find("x"), std::string::npos) << errors;
    EXPECT_EQ(file("opening.opn"), broken);
}

// Waits until the file holds the text, for at most the seconds.
bool waitForText(const std::string& path, const std::string& text, double seconds) {
    for (int waited = 0; waited < seconds * 100; ++waited) {
        if (readFile(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_F(XBoardInterfaceSession, OnTheAlarmAnIdleEngineSearchesANoveltyAndAnswersAfterwards) {
    EngineProcess engine(folder.path(""));
    engine.send(kTwoGames + "ping 1\n");
    ASSERT_EQ(engine.readUntil("pong 1"), "pong 1") << engine.transcript();

    // The book search takes five seconds; its last depth may run well past them, the
    // more so in slow builds.
    kill(engine.pid(), SIGALRM);
    std::string line;
    ASSERT_TRUE(engine.readLine(line, 300));
    EXPECT_EQ(line, "tellics resume");
    engine.send("ping 2\n");
    ASSERT_TRUE(engine.readLine(line, 30));
    EXPECT_EQ(line, "pong 2");

    // The start position got the best move outside the book, and the book was saved.
    const std::string log = file("opening.log");
    const std::size_t found = log.find("found move ");
    ASSERT_NE(found, std::string::npos) << log;
    const std::string result = log.substr(found + 11, log.find('\n', found) - found - 11);
    const std::string move = result.substr(0, result.find(','));
    const std::string value = result.substr(result.find(", value ") + 8);
    EXPECT_EQ(file("opening.opn"), "\n( - 1 " + value + " 31000 1 " + value + " " + move + " " + kTwoGameBook);
    EXPECT_EQ(engine.finish(), 0);
}

TEST_F(XBoardInterfaceSession, ACommandDuringTheBookSearchStopsItAndKeepsNothing) {
    EngineProcess engine(folder.path(""));
    engine.send(kTwoGames + "ping 1\n");
    ASSERT_EQ(engine.readUntil("pong 1"), "pong 1") << engine.transcript();
    const std::string savedBook = file("opening.opn");

    // The next game begins while the five-second book search runs: its move comes at once.
    kill(engine.pid(), SIGALRM);
    ASSERT_TRUE(waitForText(folder.path("opening.log"), "investigating line:", 20));
    const auto sent = std::chrono::steady_clock::now();
    engine.send("new\ntime 500\ngo\n");
    const std::string move = engine.readUntil("move ", 5);
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - sent;
    EXPECT_FALSE(move.empty()) << engine.transcript();
    EXPECT_LT(waited.count(), 2.0);

    // No novelty from the search cut short, and the book file as the last game left it.
    const std::string log = file("opening.log");
    EXPECT_EQ(log.find("found move"), std::string::npos) << log;
    EXPECT_NE(log.find("stopped at depth "), std::string::npos) << log;
    EXPECT_EQ(engine.finish(), 0);
    EXPECT_EQ(file("opening.opn"), savedBook);
}

TEST_F(XBoardInterfaceSession, OnceAGameHasBegunTheAlarmLeavesTheBookAlone) {
    EngineProcess engine(folder.path(""));
    engine.send("new\nping 1\n");
    ASSERT_EQ(engine.readUntil("pong 1"), "pong 1");
    kill(engine.pid(), SIGALRM);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    engine.send("ping 2\n");
    std::string line;
    ASSERT_TRUE(engine.readLine(line, 5));
    EXPECT_EQ(line, "pong 2");
    EXPECT_EQ(engine.finish(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path("opening.opn")));
}

}  // namespace
}  // namespace Orvex::Testing
