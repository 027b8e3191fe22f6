/*
 * Tests Game: the start state, LaTeX output, generation order and attack detection against a
 * direction walk. It covers king lookup, setPosition parsing and refusals, and the checks on
 * castling rights and the en passant field. Further tests cover mate and stalemate detection,
 * reports of illegal moves, isLegalMove, recapture tracking, null moves, and when ordinary and
 * late observers are told of a change. Tests that must leave the game unchanged take a snapshot
 * with an attached hash table beforehand and compare it afterwards. CountingObserver counts
 * events; ProbingObserver logs what the board shows at each event.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Perft.h"
#include "board/CapturingMove.h"
#include "board/CastlingMove.h"
#include "board/Direction.h"
#include "board/DoubleStep.h"
#include "board/EnPassantMove.h"
#include "board/Piece.h"
#include "board/PromotingCapture.h"
#include "board/SimpleMove.h"
#include "game/Game.h"
#include "game/GameObserver.h"
#include "game/HashTable.h"
#include "support/GameChecks.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

using Representation::black;
using Representation::white;

// Four fields, without clocks, in the form getEpdString writes.
const char* const kStartEpd = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// Counts the events it is told of; every kind of move reaches the two basic handlers.
class CountingObserver : public GameObserver {
public:
    void basicDoMove(Move&) override { ++made; }
    void basicTakeBack(Move&) override { ++takenBack; }
    void doNullMove() override { ++nullMoves; }
    void takeBackNullMove() override { ++nullTakeBacks; }
    // Exposes the inherited game pointer so the tests can check when an observer is detached.
    const Game* game() const { return observedGame; }

    // Only the basic handlers count, so each move of any kind adds exactly one to made or
    // takenBack.
    int made = 0;
    int takenBack = 0;
    int nullMoves = 0;
    int nullTakeBacks = 0;
};

// Notes what the game shows while it tells of a move: whether the origin and the
// destination hold pieces, the side to move and the en passant square.
class ProbingObserver : public GameObserver {
public:
    ProbingObserver(std::vector<std::string>& log, std::string name, bool late)
        : mLog(log), mName(std::move(name)), mLate(late) {}
    // A late observer must leave the late list while it still answers as one.
    ~ProbingObserver() override { detach(); }

    void basicDoMove(Move& move) override { mLog.push_back(mName + " make " + view(move)); }
    void basicTakeBack(Move& move) override { mLog.push_back(mName + " back " + view(move)); }
    void doNullMove() override { mLog.push_back(mName + " null"); }
    void takeBackNullMove() override { mLog.push_back(mName + " null back"); }
    // The returned value decides which of the game's lists the observer is put on.
    bool isLateObserver() const override { return mLate; }

private:
    // Gives origin and destination occupancy, side to move and en passant square. For e2e4 before
    // the change this is "o- w -"; after it, "-d b e3".
    std::string view(const Move& move) const {
        const Board& board = observedGame->board();
        std::string text = board.at(move.origin())->isNull() ? "-" : "o";
        text += board.at(move.destination())->isNull() ? "-" : "d";
        text += observedGame->sideToMove() == white ? " w " : " b ";
        Game& game = *observedGame;
        const Square ep = game.enPassantSquare();
        if (!ep.isValid()) return text + "-";
        std::ostringstream name;
        name << ep;
        return text + name.str();
    }

    std::vector<std::string>& mLog;
    std::string mName;
    bool mLate;
};

std::string diagram(const Game& game) {
    std::ostringstream out;
    game.board().print(out);
    return out.str();
}

// The EPD is read again at the end to show that none of the queries, including isStalemate, leaves
// the position changed.
TEST(Game, NewGameIsTheStartPositionWithWhiteToMove) {
    Game game;
    EXPECT_EQ(game.getEpdString(), kStartEpd);
    EXPECT_EQ(game.getForsytheString(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w");
    EXPECT_EQ(game.sideToMove(), white);
    EXPECT_FALSE(game.isInCheck(white));
    EXPECT_FALSE(game.isInCheck(black));
    EXPECT_FALSE(game.isRepeatedPosition());
    EXPECT_FALSE(game.lastMoveWasRecapture());
    EXPECT_FALSE(game.enPassantSquare().isValid());
    EXPECT_EQ(game.findKing(white), square("e1"));
    EXPECT_EQ(game.findKing(black), square("e8"));
    EXPECT_FALSE(game.isStalemate());
    EXPECT_EQ(game.getEpdString(), kStartEpd);
}

// Each side's pieces are listed in square order, file a first and ranks upward, with pawns written
// without a letter.
TEST(Game, PrintLatexWrapsTheBoardsPieceLists) {
    Game game;
    std::ostringstream out;
    game.printLatex(out);
    EXPECT_EQ(out.str(),
              "\\begin{position}\n"
              "\\White(Ra1,a2,Nb1,b2,Bc1,c2,Qd1,d2,Ke1,e2,Bf1,f2,Ng1,g2,Rh1,h2)\n"
              "\\Black(a7,Ra8,b7,Nb8,c7,Bc8,d7,Qd8,e7,Ke8,f7,Bf8,g7,Ng8,h7,Rh8)\n"
              "\\global\\Whitetrue\\global\\movecount=1\n"
              "\\end{position}\n");

    auto made = play(game, {"e2e4"});
    std::ostringstream afterMove;
    game.printLatex(afterMove);
    // After 1. e4 Black is to move, but the move count is still 1.
    EXPECT_NE(afterMove.str().find("\n\\global\\Whitefalse\\global\\movecount=1\n\\end{position}\n"),
              std::string::npos)
        << afterMove.str();
}

TEST(Game, GeneratesPiecesInSquareOrder) {
    Game game;
    const MoveList moves = generated(game);
    ASSERT_EQ(moves.size(), 20u);
    std::string origins;
    for (const SmartPointer<Move>& move : moves) {
        std::ostringstream name;
        name << move->origin();
        // Consecutive moves from the same origin add it only once, so the string shows the order
        // in which origins are visited: a2 before b1 means file-major square order.
        if (origins.size() < 2 || origins.substr(origins.size() - 2) != name.str()) origins += name.str();
    }
    EXPECT_EQ(origins, "a2b1b2c2d2e2f2g1g2h2");
    // No captures exist at the start, so generating captures only gives an empty list.
    EXPECT_TRUE(generated(game, true).empty());

    // Black's pieces, after White's first move.
    auto made = play(game, {"g1f3"});
    const MoveList replies = generated(game);
    ASSERT_EQ(replies.size(), 20u);
    EXPECT_EQ(replies.front()->origin(), square("a7"));
    EXPECT_EQ(replies.back()->origin(), square("h7"));
}

// The attack test answers as the walk over the sixteen directions does: the first piece
// on each, asked whether it attacks along it. Every square, both sides, in positions with
// pawns on both edges and pieces of every kind, and along random games from them.
TEST(Game, IsAttackedAgreesWithTheWalkOverTheDirections) {
    // The reference answer: from the target, take the nearest occupied square in each direction
    // and ask whether that piece, if it has the attacking colour, attacks along the direction.
    auto walk = [](const Game& game, const Square& target, const Representation::Color* by) {
        for (const Direction* direction : Direction::allDirections()) {
            const Square from = direction->nextOccupied(target, game.board());
            if (!from.isValid()) continue;
            const Piece* piece = game.board().at(from);
            if (piece->color() == by && piece->attacksAlong(*direction, from, target)) return true;
        }
        return false;
    };
    // A fixed seed keeps the random games the same on every run.
    std::mt19937 random(4242);
    for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                            "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - -",
                            "8/P1p3kp/8/1P5P/p6p/8/1p4KP/8 w - -"}) {
        Game game;
        setUp(game, fen);
        std::vector<SmartPointer<Move>> made;
        for (int ply = 0; ply < 40; ++ply) {
            for (const Representation::Color* by : {white, black})
                for (const Square& target : Square::allSquares())
                    ASSERT_EQ(game.isAttacked(target, by), walk(game, target, by))
                        << game.getEpdString() << " " << target << (by == white ? " by White" : " by Black");
            MoveList moves = generated(game);
            std::shuffle(moves.begin(), moves.end(), random);
            // The mover is read before the move is made, since making it changes the side to move.
            const Representation::Color* mover = game.sideToMove();
            bool moved = false;
            for (SmartPointer<Move>& move : moves) {
                move->makeOn(game);
                // Shuffled moves are tried until one leaves the mover's king unattacked; if none
                // does, the game stops early.
                if (!game.isInCheck(mover)) {
                    made.push_back(move);
                    moved = true;
                    break;
                }
                move->takeBackOn(game);
            }
            if (!moved) break;
        }
        takeBack(game, made);
    }
}

TEST(Game, FindKingFollowsTheKing) {
    Game game;
    auto made = play(game, {"e2e4", "e7e5", "e1e2"});
    EXPECT_EQ(game.findKing(white), square("e2"));
    // Taking back only Ke2 puts the king back on e1.
    made.back()->takeBackOn(game);
    EXPECT_EQ(game.findKing(white), square("e1"));
}

// The king is removed through the board, so the sentry still expects it on e1 and its assertion
// fires.
TEST(Game, FindKingAssertsThatTheKingIsThere) {
    Game game;
    // Lift the king off the board behind the game's back.
    EXPECT_DEATH(
        {
            game.board().remove(square("e1"));
            game.findKing(white);
        },
        "CheckSentry:[0-9]+: Orvex::Square Orvex::CheckSentry::findKing\\(const Orvex::Representation::Color\\*\\) const: Assertion `observedGame->board\\(\\).at\\(whiteKing\\)->isKing\\(\\)' "
        "failed\\.");
}

TEST(Game, SetPositionReadsTheSideAfterASlashOrABlank) {
    struct Case {
        const char* text;
        const char* epd;
    };
    // The side may follow the placement after a slash or a blank, with leading white space and a
    // trailing newline allowed. Castling fields in any order are written back as KQkq.
    const Case cases[] = {
        {"3r4/2p1rk2/1pQq1pp1/7p/1P1P4/P4P2/6PP/R1R3K1/b", "3r4/2p1rk2/1pQq1pp1/7p/1P1P4/P4P2/6PP/R1R3K1 b - -"},
        {"r3k2r/8/8/8/8/8/8/R3K2R/w", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -"},
        {"r3k2r/8/8/8/8/8/8/R3K2R/b \n", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -"},
        {" \t r3k2r/8/8/8/8/8/8/R3K2R\tb", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -"},
        // The placement alone keeps the new game's side, rights and en passant square;
        // rights whose king or rook is away go.
        {"r3k2r/8/8/8/8/8/8/R3K2R", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"},
        {"r3k2r/8/8/8/8/8/8/R3K2R ", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"},
        {"4k3/8/8/8/8/8/8/4K3", "4k3/8/8/8/8/8/8/4K3 w - -"},
        // FEN fields after a blank: castling rights and en passant square are taken over.
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", "4k3/8/8/8/8/8/8/4K3 b - -"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 3 17", "r3k2r/8/8/8/8/8/8/R3K2R w Kq -"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b qkKQ -", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w -", "r3k2r/8/8/8/8/8/8/R3K2R w - -"},
    };
    for (const Case& c : cases) {
        Game game;
        EXPECT_TRUE(game.setPosition(c.text)) << c.text;
        EXPECT_EQ(game.getEpdString(), c.epd) << c.text;
        EXPECT_TRUE(checkFlagsMatchBoard(game)) << c.text;
    }
}

TEST(Game, SetPositionWithoutFieldsKeepsTheGamesSideRightsAndEnPassantSquare) {
    Game game;
    auto made = play(game, {"e2e4"});
    // A placement alone keeps the side, rights and en passant square left by 1. e4.
    ASSERT_TRUE(game.setPosition("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"));
    EXPECT_EQ(game.getEpdString(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3");
    ASSERT_TRUE(game.setPosition("4k3/8/8/8/8/8/8/4K3/w"));
    EXPECT_EQ(game.getEpdString(), "4k3/8/8/8/8/8/8/4K3 w - -");
    // Rights dropped because their pieces were away do not come back with the pieces.
    ASSERT_TRUE(game.setPosition("r3k2r/8/8/8/8/8/8/R3K2R"));
    EXPECT_EQ(game.getEpdString(), "r3k2r/8/8/8/8/8/8/R3K2R w - -");
}

// A kept en passant square without the pawn that passed it would make a capture that
// cannot be taken back.
TEST(Game, SetPositionDropsAKeptEnPassantSquareThatNoLongerFits) {
    Game game;
    auto made = play(game, {"e2e4"});
    // White's pawn is still on e2 and no pawn stands on e4, so the kept e3 is dropped and d4e3 is
    // not generated.
    ASSERT_TRUE(game.setPosition("rnbqkbnr/pppppppp/8/8/3p4/8/PPPPPPPP/RNBQKBNR b"));
    EXPECT_EQ(game.getEpdString(), "rnbqkbnr/pppppppp/8/8/3p4/8/PPPPPPPP/RNBQKBNR b KQkq -");
    for (const std::string& text : texts(generated(game))) EXPECT_NE(text, "d4e3");
    // The pawn cannot have come from a square that is occupied.
    Game other;
    auto line = play(other, {"e2e4"});
    // A white pawn is on e4, but a bishop stands on e2, where it would have come from.
    ASSERT_TRUE(other.setPosition("rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPPBPPP/RNBQK1NR"));
    EXPECT_EQ(other.getEpdString(), "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPPBPPP/RNBQK1NR b KQkq -");
    for (const std::string& text : texts(generated(other))) EXPECT_NE(text, "d4e3");
}

// The castled flags, the recapture record and the positions counted for repetitions
// belong to the line before the set-up.
TEST(Game, SetUpPositionStartsItsRecordsAfresh) {
    Game castled;
    setUp(castled, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    // Castling sets the castled flags that the set-up below must clear.
    auto castling = play(castled, {"e1g1", "e8c8"});
    ASSERT_TRUE(castled.hasCastled(white));
    ASSERT_TRUE(castled.setPosition(kStartEpd));
    EXPECT_FALSE(castled.hasCastled(white));
    EXPECT_FALSE(castled.hasCastled(black));
    EXPECT_EQ(castled.getEpdString(), kStartEpd);

    Game repeated;
    auto round = play(repeated, {"g1f3", "g8f6", "f3g1", "f6g8"});
    ASSERT_TRUE(repeated.isRepeatedPosition());
    ASSERT_TRUE(repeated.setPosition("4k3/8/8/8/8/8/8/4K3 w - -"));
    EXPECT_FALSE(repeated.isRepeatedPosition());
    // After the set-up the kings walk out and back; the repetition is seen only once the set-up
    // position occurs again.
    auto kings = play(repeated, {"e1d1", "e8d8"});
    EXPECT_FALSE(repeated.isRepeatedPosition());
    auto back = play(repeated, {"d1e1", "d8e8"});
    EXPECT_TRUE(repeated.isRepeatedPosition());

    Game recaptured;
    setUp(recaptured, "4k3/8/8/3p4/4P3/8/8/4K3 w - -");
    auto capture = play(recaptured, {"e4d5"});
    // The capture on d5 was made before the set-up, so e6d5 is not counted as a recapture.
    ASSERT_TRUE(recaptured.setPosition("4k3/8/4p3/3P4/8/8/8/4K3 b - -"));
    auto reply = play(recaptured, {"e6d5"});
    EXPECT_FALSE(recaptured.lastMoveWasRecapture());
}

TEST(Game, CastlingFieldDecidesTheCastlingMoves) {
    const std::string placement = "r3k2r/8/8/8/8/8/8/R3K2R";
    struct Case {
        std::string side;
        std::string field;
        std::uint64_t moves;
    };
    // Both sides have 24 moves without castling. Each castling right of the side to move adds one
    // move, and the opponent's rights add none.
    const Case cases[] = {
        {"w", "KQkq", 26}, {"w", "-", 24}, {"w", "K", 25}, {"w", "kq", 24},
        {"b", "KQkq", 26}, {"b", "-", 24}, {"b", "q", 25}, {"b", "KQ", 24},
    };
    for (const Case& c : cases) {
        Game game;
        const std::string text = placement + " " + c.side + " " + c.field + " -";
        setUp(game, text);
        EXPECT_EQ(perft(game, 1), c.moves) << text;
    }
}

// A right kept while its king or rook is away would become usable once they stood there
// again, although they have moved.
TEST(Game, SetPositionDropsRightsWhoseKingOrRookIsAway) {
    struct Case {
        const char* text;
        const char* epd;
    };
    // A right goes when the side's king is off e1 or e8 or the matching rook is off its corner.
    // The last two cases drop rights because the corner holds another side's rook or a piece of
    // another kind.
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"},
        {"r3k3/8/8/8/8/8/8/4K2R w KQkq -", "r3k3/8/8/8/8/8/8/4K2R w Kq -"},
        {"r3k2r/8/8/8/8/8/8/R2K3R w KQkq -", "r3k2r/8/8/8/8/8/8/R2K3R w kq -"},
        {"r4k1r/8/8/8/8/8/8/R3K2R b KQkq -", "r4k1r/8/8/8/8/8/8/R3K2R b KQ -"},
        {"1r2k2r/8/8/8/8/8/8/R3K2R w KQkq -", "1r2k2r/8/8/8/8/8/8/R3K2R w KQk -"},
        // The pieces must be the side's own king and rook.
        {"r3k2r/8/8/8/8/8/8/r3K2B w KQkq -", "r3k2r/8/8/8/8/8/8/r3K2B w kq -"},
        {"R3k2n/8/8/8/8/8/8/R3K2R b KQkq -", "R3k2n/8/8/8/8/8/8/R3K2R b KQ -"},
    };
    for (const Case& c : cases) {
        Game game;
        setUp(game, c.text);
        EXPECT_EQ(game.getEpdString(), c.epd) << c.text;
    }
    // The king that has moved away and back may not castle.
    Game game;
    // The king starts on d1, so both white rights are dropped at set-up and stay dropped after it
    // returns to e1.
    setUp(game, "r3k2r/8/8/8/8/8/8/R2K3R w KQkq -");
    auto made = play(game, {"d1e1", "a8b8"});
    EXPECT_FALSE(findMove(game, "e1g1").get());
    EXPECT_FALSE(findMove(game, "e1c1").get());
}

TEST(Game, EnPassantFieldIsTakenOnlyWhenACaptureCouldUseIt) {
    struct Case {
        const char* text;
        const char* field;
    };
    // The field is kept only when it lies on the rank that fits the side to move and is empty. A
    // pawn of the side that double-stepped must stand just beyond it, and the square that pawn
    // came from must be empty.
    const Case cases[] = {
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "d6"},
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3", "d3"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d3", "-"},  // wrong rank for White to move
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - d6", "-"},  // wrong rank for Black to move
        {"4k3/8/3n4/3pP3/8/8/8/4K3 w - d6", "-"},  // occupied
        {"4k3/8/8/4P3/8/8/8/4K3 w - d6", "-"},  // no pawn behind
        {"4k3/8/8/3PP3/8/8/8/4K3 w - d6", "-"},  // own pawn behind
        {"4k3/8/8/3nP3/8/8/8/4K3 w - d6", "-"},  // not a pawn behind
        {"4k3/3r4/8/3pP3/8/8/8/4K3 w - d6", "-"},  // the pawn's origin occupied
        {"4k3/8/8/8/3Pp3/8/3N4/4K3 b - d3", "-"},  // the pawn's origin occupied
    };
    for (const Case& c : cases) {
        Game game;
        setUp(game, c.text);
        const std::string epd = game.getEpdString();
        EXPECT_EQ(epd.substr(epd.rfind(' ') + 1), c.field) << c.text;
    }
    Game game;
    setUp(game, "4k3/8/8/3pP3/8/8/8/4K3 w - d6");
    const SmartPointer<Move> capture = findMove(game, "e5d6");
    ASSERT_TRUE(capture.get());
    EXPECT_TRUE(dynamic_cast<EnPassantMove*>(capture.get()));
    capture->makeOn(game);
    // The capture removes the pawn on d5 and clears the field; take-back restores both.
    EXPECT_EQ(game.getEpdString(), "4k3/8/3P4/8/8/8/8/4K3 b - -");
    capture->takeBackOn(game);
    EXPECT_EQ(game.getEpdString(), "4k3/8/8/3pP3/8/8/8/4K3 w - d6");
}

TEST(Game, SetPositionRefusesBrokenPositionsAndLeavesTheGameAlone) {
    const char* const texts[] = {
        "rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",  // no such piece
        "rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",    // a rank missing
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP",                    // ends early
        "",
        "4k3/8/8/8/8/8/8/4K2 b - -",                             // rank 1 short
        "4k3/8/8/8/8/8/8/4K3b w - -",                            // rank 1 long
        "4k3//8/8/8/8/8/4K3 w - -",                              // rank 7 empty
        "4k4/8/8/8/8/8/8/4K3 w - -",                             // rank 8 long
        "4k3/9/8/8/8/8/8/4K3 w - -",                             // no such digit
        "4k3 /8/8/8/8/8/8/4K3 w - -",                            // white space inside
        "4k3/8/8/8/8/8/8/4K 3 w - -",
        "8/8/8/8/8/8/8/8 w - -",                                 // no kings
        "4k3/8/8/8/8/8/8/8 w - -",                               // no white king
        "4k3/8/8/8/8/8/8/3KK3 w - -",                            // two white kings
        "3kk3/8/8/8/8/8/8/4K3 b - -",                            // two black kings
        // The side not to move in check, whether the text names the side to move or the
        // game's side (Black here) is kept.
        "4k3/8/8/8/8/8/4R3/4K3 w - -",
        "4k3/8/8/8/8/8/4R3/4K3/w",
        "4k3/8/8/8/8/8/4r3/4K3",
        "4k3/8/8/8/8/8/4r3/4K3/x",
        "8/8/8/8/8/8/3k4/4K3 b - -",
        // A field that is there but malformed.
        "4k3/8/8/8/8/8/8/4K3 x - -",                             // no such side
        "4k3/8/8/8/8/8/8/4K3 white",
        "4k3/8/8/8/8/8/8/4K3 /b",
        "r3k2r/8/8/8/8/8/8/R3K2R w XYZ -",                       // castling
        "r3k2r/8/8/8/8/8/8/R3K2R b qXk1KQ -",
        "r3k2r/8/8/8/8/8/8/R3K2R w -K -",
        "4k3/8/8/3pP3/8/8/8/4K3 w - z9",                         // en passant
        "4k3/8/8/3pP3/8/8/8/4K3 w - d5",
        "4k3/8/8/3pP3/8/8/8/4K3 w - d66",
        "4k3/8/8/3pP3/8/8/8/4K3 w - d",
        // After rank 1 a '/' introduces only the side letter.
        "4k3/8/8/8/8/8/8/4K3/x",
        "4k3/8/8/8/8/8/8/4K3/",
        "4k3/8/8/8/8/8/8/4K3/8",                                 // a ninth rank
        "4k3/8/8/8/8/8/8/4K3/8/w",
        "4k3/8/8/8/8/8/8/4K3/wb",
        "4k3/8/8/8/8/8/8/4K3/b - -",
    };
    // Each text is tried on a game with history, so a refused set-up that changed the side, flags
    // or en passant square would show.
    for (const char* text : texts) {
        // A game with some history: an en passant square, Black to move and in check.
        Game game;
        HashTable table(14);
        table.attach(game);
        // The black king on d5 is checked by the pawn after e2e4, so the snapshot includes a set
        // check flag and the square e3.
        setUp(game, "8/8/8/3k4/8/8/4P3/4K3 w - -");
        auto made = play(game, {"e2e4"});
        ASSERT_EQ(game.getEpdString(), "8/8/8/3k4/4P3/8/8/4K3 b - e3");
        ASSERT_TRUE(game.isInCheck(black));
        const GameSnapshot before = snapshot(game, table);

        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(game.setPosition(text)) << text;
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(snapshot(game, table), before) << text;
        EXPECT_TRUE(game.board().isConsistent());
        // Only a letter that names no piece is reported.
        const bool unknownPiece = text == std::string("rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
        // Other refusals are silent, so standard error must be empty for them.
        EXPECT_EQ(errors, unknownPiece ? "unknown piece x\n" : "") << text;
    }
}

TEST(Game, SetUpPositionMayHaveTheSideToMoveInCheck) {
    Game game;
    // Unlike the side not to move, the side to move may start in check.
    ASSERT_TRUE(game.setPosition("4k3/8/8/8/8/8/4R3/4K3 b - -"));
    EXPECT_TRUE(game.isInCheck(black));
    EXPECT_FALSE(game.isInCheck(white));
    EXPECT_FALSE(game.isStalemate());

    ASSERT_TRUE(game.setPosition("4k3/8/8/8/8/8/4r3/4K3 w - -"));
    EXPECT_TRUE(game.isInCheck(white));
    EXPECT_FALSE(game.isInCheck(black));
}

TEST(Game, IsStalemateCoversMateAndStalemate) {
    struct Case {
        const char* fen;
        bool noMove;
        bool inCheck;
    };
    // The last case is stalemate because every king move steps into an attack, not because there
    // are no pieces to move.
    const Case cases[] = {
        {"7k/6Q1/6K1/8/8/8/8/8 b - -", true, true},      // mate
        {"7k/5Q2/6K1/8/8/8/8/8 b - -", true, false},     // stalemate
        {"7k/5Q2/6K1/8/8/8/8/8 w - -", false, false},
        {"6rk/6Q1/6K1/8/8/8/8/8 b - -", false, true},    // the checker can be taken
        {"6k1/5Q2/8/8/8/8/8/6K1 b - -", false, true},    // the king can take
        {"7k/7P/7K/8/8/8/8/8 b - -", true, false},       // every king move is illegal
    };
    for (const Case& c : cases) {
        Game game;
        setUp(game, c.fen);
        const std::string before = game.getEpdString();
        EXPECT_EQ(game.isStalemate(), c.noMove) << c.fen;
        EXPECT_EQ(game.isInCheck(game.sideToMove()), c.inCheck) << c.fen;
        EXPECT_EQ(game.getEpdString(), before);
        EXPECT_TRUE(checkFlagsMatchBoard(game)) << c.fen;
    }
    // After a move that leaves the mover's king attacked the position is no final one,
    // and no move is tried.
    Game game;
    setUp(game, "7k/5Q2/6K1/8/8/8/8/8 b - -");
    // The black king steps onto g8, which the queen on f7 attacks, leaving it attacked with White
    // to move.
    auto made = play(game, {"h8g8"});
    // The counter is attached after the move, so it counts only moves tried by isStalemate.
    CountingObserver counter;
    counter.attach(game);
    EXPECT_FALSE(game.isStalemate());
    EXPECT_EQ(counter.made, 0);
}

TEST(Game, IsStalemateMakesAndTakesBackEveryMove) {
    const char* const fens[] = {kStartEpd, "7k/6Q1/6K1/8/8/8/8/8 b - -"};
    for (const char* fen : fens) {
        Game game;
        setUp(game, fen);
        CountingObserver counter;
        counter.attach(game);
        const std::size_t moves = generated(game).size();
        game.isStalemate();
        // Every generated move is made and taken back, even in the start position, where the first
        // legal move would settle the answer.
        EXPECT_EQ(counter.made, static_cast<int>(moves)) << fen;
        EXPECT_EQ(counter.takenBack, counter.made) << fen;
    }
}

struct IllegalCase {
    const char* name;
    SmartPointer<Move> move;
    const char* text;
};

TEST(Game, IllegalMoveIsReportedAndLeavesTheGameAlone) {
    const IllegalCase cases[] = {
        {"empty origin", SmartPointer<Move>(new SimpleMove(square("e3"), square("e4"))), "e3e4"},
        {"opponent's piece", SmartPointer<Move>(new SimpleMove(square("e7"), square("e5"))), "e7e5"},
        {"occupied destination", SmartPointer<Move>(new SimpleMove(square("d1"), square("d2"))), "d1d2"},
        {"double step from nowhere",
         SmartPointer<Move>(new DoubleStep(square("d4"), square("d6"), square("d5"))), "d4d6"},
        {"capture of nothing", SmartPointer<Move>(new CapturingMove(square("g1"), square("f3"))), "g1xf3"},
        {"capture of own piece", SmartPointer<Move>(new CapturingMove(square("d1"), square("d2"))), "d1xd2"},
        {"en passant from nowhere",
         SmartPointer<Move>(new EnPassantMove(square("d5"), square("e6"), square("e5"))), "d5xe6 e.p."},
        {"promoting capture of nothing",
         SmartPointer<Move>(new PromotingCapture(square("b2"), square("a3"), newQueen(white))), "b2xa3=Q"},
        {"castling without a rook",
         SmartPointer<Move>(new CastlingMove(square("e1"), square("g1"), square("g1"), square("f1"))), "O-O"},
    };
    for (const IllegalCase& c : cases) {
        Game game;
        HashTable table(14);
        table.attach(game);
        CountingObserver counter;
        counter.attach(game);
        const GameSnapshot before = snapshot(game, table);
        const std::string board = diagram(game);

        ::testing::internal::CaptureStderr();
        try {
            // The make throws a runtime_error with the text "illegal move", and observers are not
            // told of the move.
            c.move->makeOn(game);
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "illegal move") << c.name;
        }
        // The report gives the move text, the board diagram and the side to move.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  std::string("illegal move ") + c.text + "\n" + board + "White to move\n")
            << c.name;
        EXPECT_EQ(snapshot(game, table), before) << c.name;
        EXPECT_EQ(counter.made, 0) << c.name;
        EXPECT_TRUE(game.board().isConsistent());
    }
}

TEST(Game, IllegalMoveNamesBlackWhenBlackIsToMove) {
    Game game;
    auto made = play(game, {"e2e4"});
    SmartPointer<Move> move(new SimpleMove(square("e4"), square("e5")));
    const std::string board = diagram(game);
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(move->makeOn(game), std::runtime_error);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "illegal move e4e5\n" + board + "Black to move\n");
    EXPECT_EQ(game.getEpdString(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3");
}

TEST(Game, IsLegalMoveAlsoKeepsTheKingSafe) {
    struct Case {
        const char* fen;
        const char* move;
        bool legal;
    };
    const Case cases[] = {
        {"4k3/4r3/8/8/8/8/4B3/4K3 w - -", "e2d3", false},  // pinned bishop
        {"4k3/4r3/8/8/8/8/4B3/4K3 w - -", "e1d1", true},
        {"4k3/3r4/8/8/8/8/8/4K3 w - -", "e1d1", false},    // into the rook's file
        {"4k3/3r4/8/8/8/8/8/4K3 w - -", "e1f2", true},
        {"4k3/8/8/8/8/8/8/4K2r w - -", "e1f2", true},      // out of check
        {"4k3/8/8/8/8/8/8/4K2r w - -", "e1d1", false},     // along the checking rank
        {"4k1r1/8/8/8/8/8/8/4K2R w K -", "e1g1", false},   // castling into check
        {"8/8/8/K1pP3r/8/8/8/7k w - c6", "d5c6", false},    // en passant uncovers the rank
    };
    for (const Case& c : cases) {
        Game game;
        setUp(game, c.fen);
        const SmartPointer<Move> move = findMove(game, c.move);
        ASSERT_TRUE(move.get()) << c.fen << " " << c.move;
        // The check must not change the position or the flags.
        EXPECT_EQ(game.isLegalMove(*move), c.legal) << c.fen << " " << c.move;
        EXPECT_EQ(game.getEpdString(), c.fen) << c.move;
        EXPECT_TRUE(checkFlagsMatchBoard(game)) << c.fen;
    }
    // A move that does not fit the position is not legal, and nothing is reported.
    Game game;
    SmartPointer<Move> wrongSide(new SimpleMove(square("e7"), square("e5")));
    ::testing::internal::CaptureStderr();
    // Unlike makeOn, isLegalMove answers false silently for a move that does not fit the position.
    EXPECT_FALSE(game.isLegalMove(*wrongSide));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(game.isLegalMove(*findMove(game, "e2e4")));
    EXPECT_EQ(game.getEpdString(), kStartEpd);
}

TEST(Game, RecaptureIsACaptureOnThePreviousCapturesSquare) {
    Game game;
    auto made = play(game, {"e2e4", "d7d5", "e4d5"});
    EXPECT_FALSE(game.lastMoveWasRecapture());
    // The queen captures on d5, where the previous move captured, so this is a recapture.
    auto more = play(game, {"d8d5"});
    EXPECT_TRUE(game.lastMoveWasRecapture());
    auto quiet = play(game, {"b1c3"});
    EXPECT_FALSE(game.lastMoveWasRecapture());
    takeBack(game, quiet);
    // Taking back the quiet move brings the recapture state back.
    EXPECT_TRUE(game.lastMoveWasRecapture());
    takeBack(game, more);
    EXPECT_FALSE(game.lastMoveWasRecapture());

    // Null moves in between break the chain.
    game.doNullMove();
    EXPECT_FALSE(game.lastMoveWasRecapture());
    game.doNullMove();
    auto afterNull = play(game, {"d8d5"});
    EXPECT_FALSE(game.lastMoveWasRecapture());
    takeBack(game, afterNull);
    game.takeBackNullMove();
    game.takeBackNullMove();
    EXPECT_EQ(game.getEpdString(), "rnbqkbnr/ppp1pppp/8/3P4/8/8/PPPP1PPP/RNBQKBNR b KQkq -");
}

TEST(Game, RecaptureNeedsAPlainCaptureOnTheSquareJustBefore) {
    struct Case {
        const char* fen;
        std::vector<std::string> line;
        bool recapture;
    };
    // An en passant capture and a promoting capture do not count as the previous capture, and the
    // first capture of a game has none before it.
    const Case cases[] = {
        {"3rk3/8/3p4/4P3/8/8/8/4K3 w - -", {"e5d6", "d8d6"}, true},
        {"3rk3/8/8/3pP3/8/8/8/4K3 w - d6", {"e5d6", "d8d6"}, false},
        {"1r2k3/P2n4/8/8/8/8/8/4K3 w - -", {"a7b8q", "d7b8"}, false},
        // The first capture of a game, on the first square.
        {"4k3/8/8/8/8/8/1b6/R3K3 b - -", {"b2a1"}, false},
    };
    for (const Case& c : cases) {
        Game game;
        setUp(game, c.fen);
        auto made = play(game, c.line);
        ASSERT_EQ(made.size(), c.line.size()) << c.fen;
        EXPECT_EQ(game.lastMoveWasRecapture(), c.recapture) << c.fen;
    }
}

TEST(Game, NullMoveKeepsTheCheckFlags) {
    Game game;
    HashTable table(14);
    table.attach(game);
    setUp(game, "4k3/8/8/8/8/8/8/4K2r w - -");
    const GameSnapshot before = snapshot(game, table);
    game.doNullMove();
    EXPECT_EQ(game.sideToMove(), black);
    // White stays in check across the null move, though Black is now to move.
    EXPECT_TRUE(game.isInCheck(white));
    EXPECT_FALSE(game.isInCheck(black));
    game.takeBackNullMove();
    EXPECT_EQ(snapshot(game, table), before);
}

TEST(Game, NullMoveClearsTheEnPassantSquareUntilTakenBack) {
    Game game;
    HashTable table(14);
    table.attach(game);
    CountingObserver counter;
    counter.attach(game);
    auto made = play(game, {"e2e4"});
    const GameSnapshot before = snapshot(game, table);
    game.doNullMove();
    // The null move clears e3 and gives White the move, and the counter records one null move.
    EXPECT_EQ(game.getEpdString(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -");
    EXPECT_EQ(counter.nullMoves, 1);
    game.takeBackNullMove();
    EXPECT_EQ(counter.nullTakeBacks, 1);
    EXPECT_EQ(snapshot(game, table), before);
}

TEST(Game, OrdinaryObserversSeeTheBoardBeforeAndLateOnesAfterTheChange) {
    Game game;
    std::vector<std::string> log;
    // The observers are attached in the order first, second, late; the ordinary ones are told
    // newest first before the board changes, the late one after.
    ProbingObserver first(log, "first", false), second(log, "second", false), late(log, "late", true);
    first.attach(game);
    second.attach(game);
    late.attach(game);
    auto made = play(game, {"e2e4"});
    auto reply = play(game, {"e7e5"});
    takeBack(game, reply);
    game.doNullMove();
    game.takeBackNullMove();
    const std::vector<std::string> expected = {
        // Newest first; ordinary observers before the board changes, with the previous
        // move's en passant square still in place.
        "second make o- w -", "first make o- w -", "late make -d b e3",
        "second make o- b e3", "first make o- b e3", "late make -d w e6",
        // Taking back: the board is restored first, every observer sees the position
        // before the move with the mover to move.
        "second back o- b e6", "first back o- b e6", "late back o- b e3",
        // Late observers are not told of null moves.
        "second null", "first null", "second null back", "first null back",
    };
    EXPECT_EQ(log, expected);
}

TEST(Game, RemovingAnUnknownObserverIsAnAssertion) {
    Game game;
    std::vector<std::string> log;
    EXPECT_DEATH(
        {
            CountingObserver stranger;
            game.removeObserver(stranger);
        },
        "Game:[0-9]+: virtual void Orvex::Game::removeObserver\\(Orvex::GameObserver&\\): Assertion `it != mObservers.end\\(\\)' failed\\.");
    // A late observer is looked for in the late list, so its assertion names that list.
    EXPECT_DEATH(
        {
            ProbingObserver stranger(log, "late", true);
            game.removeObserver(stranger);
        },
        "Game:[0-9]+: virtual void Orvex::Game::removeObserver\\(Orvex::GameObserver&\\): Assertion `it != mLateObservers.end\\(\\)' failed\\.");
}

TEST(Game, DestroyedGameLetsGoOfItsObservers) {
    CountingObserver counter;
    ::testing::internal::CaptureStderr();
    {
        Game game;
        counter.attach(game);
        auto made = play(game, {"e2e4"});
        takeBack(game, made);
    }
    // Unlike a bare broadcaster, a game destroyed with an observer attached prints nothing and
    // just detaches it.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(counter.game(), nullptr);
    EXPECT_EQ(counter.made, 1);
    // Another game can take it over.
    Game game;
    counter.attach(game);
    auto made = play(game, {"d2d4"});
    // The counter keeps its count across games: one move from the destroyed game and one from this
    // one.
    EXPECT_EQ(counter.made, 2);
}

}  // namespace
}  // namespace Orvex::Testing
