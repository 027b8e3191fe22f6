#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/Color.h"
#include "board/Move.h"
#include "game/Game.h"
#include "support/EngineProcess.h"
#include "support/Positions.h"
#include "support/TemporaryDirectory.h"
#include "support/TemporaryFolder.h"

namespace Orvex::Testing {
namespace {

// One engine of a match, in a working folder of its own, that has announced its features
// and had them accepted, as an interface does.
struct Player {
    Player() : engine(folder.path("")) {
        engine.send("xboard\nprotover 2\n");
        EXPECT_EQ(engine.readUntil("feature done=1"), "feature done=1");
        engine.send("accepted ping\naccepted setboard\naccepted usermove\naccepted done\n");
    }
    TemporaryFolder folder;
    EngineProcess engine;
};

// Referees games between two engine programs the way an interface does: it sends the
// moves of one to the other and checks every move and every claim against its own game.
class Referee {
public:
    Referee(Player& white, Player& black) : mPlayers{&white, &black} {}

    ~Referee() {
        while (!mMade.empty()) {
            mMade.back()->takeBackOn(mGame);
            mMade.pop_back();
        }
    }

    // Plays one game to its end, from the start or from the position given; the result
    // word. Failures are test failures.
    std::string playGame(int maxPlies, const std::string& fen = "") {
        const std::string clocks = "time 300\notim 300\n";  // a twentieth of a second a move
        if (!fen.empty()) setUp(mGame, fen);
        bool thinking[2] = {false, false};
        for (Player* player : mPlayers)
            player->engine.send("new\nforce\n" + (fen.empty() ? "" : "setboard " + fen + "\n"));
        const int first = mGame.sideToMove()->isWhite() ? 0 : 1;
        mPlayers[first]->engine.send(clocks + "go\n");
        thinking[first] = true;
        for (int ply = first;; ++ply) {
            Player& mover = *mPlayers[ply % 2];
            const int next = 1 - ply % 2;
            Player& other = *mPlayers[next];
            std::string line;
            if (!mover.engine.readLine(line, 60)) {
                ADD_FAILURE() << "no answer at ply " << ply << ": " << mover.engine.errors();
                return "*";
            }
            if (line.compare(0, 8, "tellics ") == 0) {
                --ply;  // for a chess server, if there were one; the mover is still to move
            } else if (line.compare(0, 5, "move ") == 0) {
                SmartPointer<Move> move = legalMove(line.substr(5));
                if (!move) {
                    ADD_FAILURE() << "illegal " << line << " in " << mGame.getEpdString();
                    return "*";
                }
                move->makeOn(mGame);
                mMade.push_back(move);
                if (const std::string draw = drawn(maxPlies); !draw.empty()) return end(draw);
                other.engine.send(clocks + "usermove " + coordinateText(*move) + "\n" + (thinking[next] ? "" : "go\n"));
                thinking[next] = true;
            } else if (line == "resign") {
                return end(mGame.sideToMove()->isWhite() ? "0-1 {White resigns}" : "1-0 {Black resigns}");
            } else if (isClaim(line)) {
                EXPECT_TRUE(mGame.isStalemate()) << line << " in " << mGame.getEpdString();
                EXPECT_EQ(line, claim()) << mGame.getEpdString();
                return end(line);
            } else {
                ADD_FAILURE() << "unexpected line: " << line;
                return "*";
            }
        }
    }

private:
    // The generated move that the engine's text names, when it is legal here.
    SmartPointer<Move> legalMove(const std::string& text) {
        for (const SmartPointer<Move>& move : generated(mGame)) {
            std::ostringstream printed;
            printed << *move;
            if (printed.str() == text && mGame.isLegalMove(*move)) return move;
        }
        return SmartPointer<Move>();
    }

    // A line that begins with a result, as an interface reads a claim.
    static bool isClaim(const std::string& line) {
        for (const char* result : {"1-0 ", "0-1 ", "1/2-1/2 "})
            if (line.compare(0, std::string(result).size(), result) == 0) return true;
        return false;
    }

    std::string claim() {
        if (!mGame.isInCheck(mGame.sideToMove())) return "1/2-1/2 {Stalemate}";
        return mGame.sideToMove()->isWhite() ? "0-1 {Black mates}" : "1-0 {White mates}";
    }

    // A draw by threefold repetition or by the length of the game; empty otherwise.
    std::string drawn(int maxPlies) {
        if (++mSeen[mGame.getEpdString()] >= 3) return "1/2-1/2 {Repetition}";
        if (static_cast<int>(mMade.size()) >= maxPlies) return "1/2-1/2 {Adjudicated}";
        return "";
    }

    std::string end(const std::string& result) {
        for (Player* player : mPlayers) player->engine.send("result " + result + "\n");
        return result.substr(0, result.find(' '));
    }

    Game mGame;
    std::vector<SmartPointer<Move>> mMade;
    std::map<std::string, int> mSeen;
    Player* mPlayers[2];
};

// Piece-placement weights that drive the pawns forward and the pieces to the centre, so
// that games come to promotions and mates instead of shuffling.
std::string purposefulPlacement() {
    std::ostringstream text;
    text << "# Orvex evaluation feature version 1\n";
    for (int kind = 0; kind < 6; ++kind)
        for (int file = 0; file < 8; ++file)
            for (int rank = 0; rank < 8; ++rank) {
                const int centrality = std::min(file, 7 - file) + std::min(rank, 7 - rank);
                const bool pawn = kind == 5, king = kind == 0;
                text << (pawn ? 40 * rank * rank : king ? 0 : 25 * centrality) << "\n";
            }
    return text.str();
}

TEST(XBoardInterfaceMatch, TwoEnginesPlayCompleteGamesWithoutAnIllegalMove) {
    Player first, second;
    for (Player* player : {&first, &second}) player->folder.write("piecePlacement", purposefulPlacement());

    // The start position; only this game has a record.
    std::string recorded;
    {
        Referee referee(first, second);
        recorded = referee.playGame(100);
        EXPECT_NE(recorded, "*");
    }
    // White's eight pawns against the bare king, with the colours changed.
    {
        Referee referee(second, first);
        EXPECT_NE(referee.playGame(200, "4k3/8/8/8/8/8/PPPPPPPP/4K3 w - - 0 1"), "*");
    }

    for (Player* player : {&first, &second}) {
        player->engine.send("ping 1\n");
        EXPECT_EQ(player->engine.readUntil("pong"), "pong 1");
        EXPECT_EQ(player->engine.finish(), 0);
        EXPECT_EQ(player->engine.errors(), "");
        const std::string pgn = readFile(player->folder.path("orvex.pgn"));
        EXPECT_EQ(pgn.find("[Event "), 0u) << pgn;
        EXPECT_EQ(pgn.find("[Event ", 1), std::string::npos) << pgn;
        EXPECT_NE(pgn.find("[Result \"" + recorded + "\"]"), std::string::npos) << pgn;
    }
}

}  // namespace
}  // namespace Orvex::Testing
