/*
 * Checks what each move kind does to a Board and to the pieces it handles. Making and taking back
 * must restore the placement, every derived occupancy set and the very same piece objects;
 * captures hold their victim while made; promotions put a clone of their own piece and take back a
 * fresh pawn. Tracked wraps a piece class and counts living objects through a shared int, so the
 * tests can see which of board, move or clone deletes each piece. Further tables cover printed
 * text, the capture flag, equals, matchesCoordinates and isLegal against a Game, and death tests
 * pin the exact assertion and error-exit texts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Perft.h"
#include "board/Board.h"
#include "board/CapturingMove.h"
#include "board/CastlingMove.h"
#include "board/DoubleStep.h"
#include "board/EnPassantMove.h"
#include "board/Move.h"
#include "board/Piece.h"
#include "board/PromotingCapture.h"
#include "board/PromotingMove.h"
#include "board/SimpleMove.h"
#include "game/Game.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

using Representation::black;
using Representation::white;

// A lower-case file letter and a rank digit become file and rank, so "e4" gives Square(4, 3); the
// characters are not checked.
Square sq(const char* name) { return Square(name[0] - 'a', name[1] - '1'); }

void read(Board& board, const std::string& placement) {
    std::istringstream in(placement);
    // An ASSERT in a helper returns only from the helper, so the calling test goes on with
    // whatever placement was read.
    ASSERT_TRUE(board.readPlacement(in)) << placement;
}

std::string placementOf(const Board& board) {
    std::ostringstream out;
    board.writePlacement(out);
    return out.str();
}

std::string printed(const Move& move) {
    std::ostringstream out;
    out << move;
    return out.str();
}

// Everything a move may touch: the placement, the piece objects and the readable sets.
struct Snapshot {
    // pieces stores pointers, so comparing snapshots checks that the same objects came back and
    // not just the same letters. It is indexed by square index below, which relies on allSquares
    // listing squares in index order. sets keeps the raw bits of all six bitboards, so a missed
    // update to any one of them shows.
    explicit Snapshot(const Board& board) : placement(placementOf(board)) {
        for (const Square& square : Square::allSquares()) pieces.push_back(board.at(square));
        for (const Bitboard* set : {&board.occupied(), &board.occupiedTransposed(), &board.occupiedUpLeft(),
                                    &board.occupiedUpRight(), &board.whitePieces(), &board.blackPieces()})
            sets.push_back(set->bits());
    }
    std::string placement;
    std::vector<const Piece*> pieces;
    std::vector<std::uint64_t> sets;
};

// A piece that counts the living objects of its kind, clones included.
template <class P>
class Tracked : public P {
public:
    // The counter belongs to the test, and clone passes on the same counter, so a copy made by a
    // promotion counts too; the pawn a take back creates is not counted.
    Tracked(const Representation::Color* color, int& live) : P(color), mLive(live) { ++mLive; }
    ~Tracked() override { --mLive; }
    Piece* clone() const override { return new Tracked(this->color(), mLive); }

private:
    int& mLive;
};

TEST(Move, MakeAndTakeBackRestoreTheBoard) {
    struct Case {
        std::string before;
        SmartPointer<Move> move;
        std::string after;
    };
    // The table covers both colours for captures, en passant and promotions, plus one short and
    // one long castling; after is the placement that making the move must produce.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/4P3/4K1N1", SimpleMove::create(sq("g1"), sq("f3")), "4k3/8/8/8/8/5N2/4P3/4K3"},
        {"4k3/8/8/8/8/8/4P3/4K3", SmartPointer<Move>(DoubleStep::create(sq("e2"), sq("e4"), sq("e3"))),
         "4k3/8/8/8/4P3/8/8/4K3"},
        {"4k3/8/8/3p4/4P3/8/8/4K3", SmartPointer<Move>(new CapturingMove(sq("e4"), sq("d5"))),
         "4k3/8/8/3P4/8/8/8/4K3"},
        {"4k3/8/8/8/1b6/8/3N4/4K3", SmartPointer<Move>(new CapturingMove(sq("b4"), sq("d2"))),
         "4k3/8/8/8/8/8/3b4/4K3"},
        {"4k3/8/8/3pP3/8/8/8/4K3", SmartPointer<Move>(new EnPassantMove(sq("e5"), sq("d6"), sq("d5"))),
         "4k3/8/3P4/8/8/8/8/4K3"},
        {"4k3/8/8/8/3pP3/8/8/4K3", SmartPointer<Move>(new EnPassantMove(sq("d4"), sq("e3"), sq("e4"))),
         "4k3/8/8/8/8/4p3/8/4K3"},
        {"k7/4P3/8/8/8/8/8/4K3", SmartPointer<Move>(new PromotingMove(sq("e7"), sq("e8"), newQueen(white))),
         "k3Q3/8/8/8/8/8/8/4K3"},
        {"4k3/8/8/8/8/8/3p4/K7", SmartPointer<Move>(new PromotingMove(sq("d2"), sq("d1"), newKnight(black))),
         "4k3/8/8/8/8/8/8/K2n4"},
        {"k2r4/4P3/8/8/8/8/8/4K3", SmartPointer<Move>(new PromotingCapture(sq("e7"), sq("d8"), newKnight(white))),
         "k2N4/8/8/8/8/8/8/4K3"},
        {"r3k2r/8/8/8/8/8/8/R3K2R",
         SmartPointer<Move>(new CastlingMove(sq("e1"), sq("g1"), sq("h1"), sq("f1"))), "r3k2r/8/8/8/8/8/8/R4RK1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R",
         SmartPointer<Move>(new CastlingMove(sq("e8"), sq("c8"), sq("a8"), sq("d8"))), "2kr3r/8/8/8/8/8/8/R3K2R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(printed(*c.move) + " on " + c.before);
        Board board;
        read(board, c.before);
        const Snapshot before(board);
        // A promotion replaces its pawn with a clone when made and with a new pawn when taken
        // back, so for it the moved-object check and the origin identity check are skipped.
        const bool promotes = c.move->promotionPiece() != nullptr;
        const int origin = c.move->origin().index();
        // A move is made and taken back any number of times.
        for (int round = 0; round < 2; ++round) {
            // A second round catches state the move keeps after the first one, such as a victim it
            // did not hand back.
            c.move->makeOn(board);
            EXPECT_EQ(placementOf(board), c.after);
            EXPECT_TRUE(board.isConsistent());
            if (!promotes) {
                // The mover is the same object, moved and not copied.
                EXPECT_EQ(board.at(c.move->destination()), before.pieces[origin]);
            }

            c.move->takeBackOn(board);
            EXPECT_TRUE(board.isConsistent());
            const Snapshot after(board);
            EXPECT_EQ(after.placement, before.placement);
            // Every derived bitboard must be restored bit for bit, not just the placement text.
            EXPECT_EQ(after.sets, before.sets);
            // Every piece object is back on its square; a promotion's pawn is a new one.
            for (int n = 0; n < 64; ++n) {
                if (promotes && n == origin) continue;
                EXPECT_EQ(after.pieces[n], before.pieces[n]) << "square " << n;
            }
        }
    }
}

// The move holds its victim while made, and gives it back to the board.
template <class M>
void expectVictimHeldWhileMade(const std::string& placement, M& move, const Square& victimSquare) {
    // capture() is null before making and after taking back, and in between holds the very object
    // from victimSquare, which for en passant is not the destination; meanwhile that square holds
    // some other object.
    SCOPED_TRACE(printed(move));
    Board board;
    read(board, placement);
    const Piece* victim = board.at(victimSquare);
    ASSERT_FALSE(victim->isNull());
    EXPECT_EQ(move.capture(), nullptr);

    move.makeOn(board);
    EXPECT_EQ(move.capture(), victim);
    EXPECT_NE(board.at(victimSquare), victim);

    move.takeBackOn(board);
    EXPECT_EQ(move.capture(), nullptr);
    EXPECT_EQ(board.at(victimSquare), victim);
}

TEST(Move, CapturesHoldTheirVictimWhileMade) {
    // Each move is a local object passed by reference, so its capture() state can be read between
    // steps.
    CapturingMove capture(sq("e4"), sq("d5"));
    expectVictimHeldWhileMade("4k3/8/8/3p4/4P3/8/8/4K3", capture, sq("d5"));
    EnPassantMove enPassant(sq("e5"), sq("d6"), sq("d5"));
    expectVictimHeldWhileMade("4k3/8/8/3pP3/8/8/8/4K3", enPassant, sq("d5"));
    PromotingCapture promotingCapture(sq("e7"), sq("d8"), newQueen(white));
    expectVictimHeldWhileMade("k2r4/4P3/8/8/8/8/8/4K3", promotingCapture, sq("d8"));
}

TEST(Move, PromotionPutsACloneAndTakeBackANewPawn) {
    // The tracked pawn and the move's queen give live 2. Making deletes the pawn and adds a clone,
    // still 2; taking back deletes the clone and puts an uncounted pawn, 1; leaving the scope
    // deletes the move and its queen, 0. The board is declared first so it outlives the move.
    int live = 0;
    Board board;
    read(board, "k7/8/8/8/8/8/8/4K3");
    board.put(new Tracked<Pawn>(white, live), sq("e7"));
    {
        SmartPointer<Move> move(new PromotingMove(sq("e7"), sq("e8"), new Tracked<Queen>(white, live)));
        const Piece* own = move->promotionPiece();
        ASSERT_EQ(live, 2);

        move->makeOn(board);
        const Piece* queen = board.at(sq("e8"));
        EXPECT_NE(queen, own);
        EXPECT_EQ(queen->fenLetter(), 'Q');
        EXPECT_EQ(move->promotionPiece(), own);
        EXPECT_TRUE(board.at(sq("e7"))->isNull());
        EXPECT_EQ(live, 2) << "the clone came, the pawn went";

        move->takeBackOn(board);
        EXPECT_EQ(live, 1) << "the promoted queen is deleted";
        EXPECT_EQ(board.at(sq("e7"))->fenLetter(), 'P');
        EXPECT_TRUE(board.at(sq("e8"))->isNull());
        EXPECT_TRUE(board.isConsistent());
    }
    EXPECT_EQ(live, 0) << "the move deletes its own promotion piece";
}

TEST(Move, PromotingCaptureOwnsItsPieceAndHoldsItsVictim) {
    // live is 3 at the start (pawn, rook, knight) and 3 after making (pawn deleted, clone added,
    // rook held by the move). It is 2 after taking back (clone deleted, rook back on the board), 1
    // once the move goes with its knight, and 0 when the board goes with the rook.
    int live = 0;
    {
        Board board;
        read(board, "4k3/8/8/8/8/8/8/7K");
        board.put(new Tracked<Pawn>(black, live), sq("d2"));
        board.put(new Tracked<Rook>(white, live), sq("c1"));
        const Piece* victim = board.at(sq("c1"));
        {
            PromotingCapture move(sq("d2"), sq("c1"), new Tracked<Knight>(black, live));
            ASSERT_EQ(live, 3);

            move.makeOn(board);
            EXPECT_EQ(placementOf(board), "4k3/8/8/8/8/8/8/2n4K");
            // c1 holds a clone, not the move's own knight.
            EXPECT_NE(board.at(sq("c1")), move.promotionPiece());
            EXPECT_EQ(live, 3) << "victim held, clone on c1, promotion piece; the pawn is deleted";

            move.takeBackOn(board);
            EXPECT_EQ(live, 2) << "the promoted knight is deleted";
            EXPECT_EQ(board.at(sq("d2"))->fenLetter(), 'p');
            EXPECT_EQ(board.at(sq("c1")), victim);
        }
        EXPECT_EQ(live, 1) << "only the promotion piece goes with the move";
    }
    EXPECT_EQ(live, 0);
}

TEST(Move, ACaptureReleasedWhileMadeDeletesItsVictim) {
    struct Case {
        std::string placement;
        Square victimSquare;
        Piece* (*victim)(int& live);
        SmartPointer<Move> (*move)();
    };
    const Case cases[] = {
        {"4k3/8/8/8/4P3/8/8/4K3", sq("d5"), [](int& live) -> Piece* { return new Tracked<Pawn>(black, live); },
         [] { return SmartPointer<Move>(new CapturingMove(sq("e4"), sq("d5"))); }},
        {"4k3/8/8/4P3/8/8/8/4K3", sq("d5"), [](int& live) -> Piece* { return new Tracked<Pawn>(black, live); },
         [] { return SmartPointer<Move>(new EnPassantMove(sq("e5"), sq("d6"), sq("d5"))); }},
        {"k7/4P3/8/8/8/8/8/4K3", sq("d8"), [](int& live) -> Piece* { return new Tracked<Rook>(black, live); },
         [] { return SmartPointer<Move>(new PromotingCapture(sq("e7"), sq("d8"), newQueen(white))); }},
    };
    for (const Case& c : cases) {
        // Released while made, the move owns the victim and deletes it, so live drops to 0. Taken
        // back first, the victim is on the board again, live 1, until the board's scope ends. The
        // move is reset inside the block so it goes before the board.
        for (bool takenBack : {false, true}) {
            int live = 0;
            {
                Board board;
                read(board, c.placement);
                // The placement leaves the victim square empty, so the tracked victim replaces
                // nothing.
                board.put(c.victim(live), c.victimSquare);
                SmartPointer<Move> move = c.move();
                SCOPED_TRACE(printed(*move) + (takenBack ? " taken back" : " made"));
                move->makeOn(board);
                if (takenBack) move->takeBackOn(board);
                move = SmartPointer<Move>();
                EXPECT_EQ(live, takenBack ? 1 : 0) << "a made capture owns its victim, the board owns it after";
            }
            EXPECT_EQ(live, 0);
        }
    }
}

// Made directly on a board, a capture may find an empty square: it then holds the board's
// null piece, which stays the board's.
TEST(Move, ACaptureOfAnEmptySquareReleasedWhileMadeLeavesTheNullPiece) {
    SmartPointer<Move> (*const moves[])() = {
        [] { return SmartPointer<Move>(new CapturingMove(sq("e4"), sq("d5"))); },
        [] { return SmartPointer<Move>(new EnPassantMove(sq("e4"), sq("d5"), sq("d4"))); },
        [] { return SmartPointer<Move>(new PromotingCapture(sq("e7"), sq("d8"), newQueen(white))); },
    };
    for (auto create : moves) {
        Board board;
        // Each capture here targets an empty square: d5, d4 for the en passant victim, and d8.
        read(board, "k7/4P3/8/8/4P3/8/8/4K3");
        const Piece* empty = board.at(sq("a1"));
        SmartPointer<Move> move = create();
        SCOPED_TRACE(printed(*move));
        move->makeOn(board);
        move = SmartPointer<Move>();
        // Releasing the move must leave the null piece it held untouched; after clear, e4 shows
        // the same pointer as a1, so one null object serves every empty square.
        EXPECT_EQ(board.at(sq("a1")), empty);
        EXPECT_TRUE(empty->isNull());
        EXPECT_TRUE(board.isConsistent());
        board.clear();
        EXPECT_EQ(board.at(sq("e4")), empty);
    }
}

TEST(Move, CastlingMovesKingAndRook) {
    // King and rook keep their identity through making and taking back; only their squares change.
    Board board;
    read(board, "r3k2r/8/8/8/8/8/8/R3K2R");
    const Piece* king = board.at(sq("e8"));
    const Piece* rook = board.at(sq("a8"));
    CastlingMove castling(sq("e8"), sq("c8"), sq("a8"), sq("d8"));
    castling.makeOn(board);
    EXPECT_EQ(board.at(sq("c8")), king);
    EXPECT_EQ(board.at(sq("d8")), rook);
    EXPECT_TRUE(board.at(sq("e8"))->isNull());
    EXPECT_TRUE(board.at(sq("a8"))->isNull());
    castling.takeBackOn(board);
    EXPECT_EQ(board.at(sq("e8")), king);
    EXPECT_EQ(board.at(sq("a8")), rook);
}

TEST(Move, CoordinateTextAndCaptureFlag) {
    struct Case {
        SmartPointer<Move> move;
        std::string text;
        bool capture;
    };
    // Plain moves print both squares joined, captures put x between them, and en passant adds e.p.
    // Promotions use - or x, then = with the piece letter, or ? when there is no piece. Castling
    // to the g file prints O-O and to the c file O-O-O, for either colour.
    const Case cases[] = {
        {SimpleMove::create(sq("e2"), sq("e4")), "e2e4", false},
        {SmartPointer<Move>(DoubleStep::create(sq("e2"), sq("e4"), sq("e3"))), "e2e4", false},
        {SmartPointer<Move>(new CapturingMove(sq("e4"), sq("d5"))), "e4xd5", true},
        {SmartPointer<Move>(new EnPassantMove(sq("e5"), sq("d6"), sq("d5"))), "e5xd6 e.p.", true},
        {SmartPointer<Move>(new PromotingMove(sq("e7"), sq("e8"), newQueen(white))), "e7-e8=Q", false},
        {SmartPointer<Move>(new PromotingMove(sq("a2"), sq("a1"), newRook(black))), "a2-a1=R", false},
        {SmartPointer<Move>(new PromotingCapture(sq("e7"), sq("d8"), newKnight(white))), "e7xd8=N", true},
        {SmartPointer<Move>(new PromotingCapture(sq("e7"), sq("d8"), nullptr)), "e7xd8=?", true},
        {SmartPointer<Move>(new CastlingMove(sq("e1"), sq("g1"), sq("h1"), sq("f1"))), "O-O", false},
        {SmartPointer<Move>(new CastlingMove(sq("e1"), sq("c1"), sq("a1"), sq("d1"))), "O-O-O", false},
        {SmartPointer<Move>(new CastlingMove(sq("e8"), sq("g8"), sq("h8"), sq("f8"))), "O-O", false},
        {SmartPointer<Move>(new CastlingMove(sq("e8"), sq("c8"), sq("a8"), sq("d8"))), "O-O-O", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printed(*c.move), c.text);
        EXPECT_EQ(c.move->isCapture(), c.capture) << c.text;
    }
}

TEST(Move, Equals) {
    SmartPointer<Move> e2e4 = SimpleMove::create(sq("e2"), sq("e4"));
    SmartPointer<Move> e7e8 = SimpleMove::create(sq("e7"), sq("e8"));
    PromotingMove queen(sq("e7"), sq("e8"), newQueen(white));
    PromotingMove queen2(sq("e7"), sq("e8"), newQueen(white));
    PromotingMove knight(sq("e7"), sq("e8"), newKnight(white));
    PromotingMove otherFile(sq("d7"), sq("d8"), newQueen(white));
    PromotingCapture captureQueen(sq("e7"), sq("d8"), newQueen(white));
    PromotingCapture captureKnight(sq("e7"), sq("d8"), newKnight(white));
    // A promotion push with a capture's squares, used only to compare against captureQueen in both
    // directions.
    PromotingMove pushOntoD8(sq("e7"), sq("d8"), newQueen(white));

    // The base compares origin and destination only, whatever the kind.
    EXPECT_TRUE(e2e4->equals(*SimpleMove::create(sq("e2"), sq("e4"))));
    EXPECT_TRUE(e2e4->equals(*SmartPointer<Move>(DoubleStep::create(sq("e2"), sq("e4"), sq("e3")))));
    EXPECT_TRUE(e2e4->equals(CapturingMove(sq("e2"), sq("e4"))));
    EXPECT_FALSE(e2e4->equals(*SimpleMove::create(sq("e2"), sq("e3"))));
    EXPECT_FALSE(e2e4->equals(*SimpleMove::create(sq("d2"), sq("e4"))));

    // A promotion equals only a promotion with the same squares and piece.
    EXPECT_TRUE(queen.equals(queen2));
    EXPECT_FALSE(queen.equals(knight));
    EXPECT_FALSE(queen.equals(otherFile));
    EXPECT_FALSE(pushOntoD8.equals(captureQueen));

    // Not symmetric when only one side is a promotion.
    EXPECT_TRUE(e7e8->equals(queen));
    EXPECT_FALSE(queen.equals(*e7e8));
    EXPECT_TRUE(captureQueen.equals(pushOntoD8));

    // Promoting captures compare their squares only.
    EXPECT_TRUE(captureQueen.equals(captureKnight));

    // equalsPromotion is false for a simple move and between a promoting capture and a push, and
    // true here only for two pushes with the same piece.
    EXPECT_TRUE(queen.equalsPromotion(queen2));
    EXPECT_FALSE(queen.equalsPromotion(knight));
    EXPECT_FALSE(e7e8->equalsPromotion(queen));
    EXPECT_FALSE(captureQueen.equalsPromotion(pushOntoD8));
}

TEST(Move, MatchesCoordinates) {
    // One simple move, the four promotion pushes onto e8 and two promoting captures onto d8;
    // matches are collected in list order, which is why the expected labels run queen, rook,
    // bishop, knight.
    MoveList moves;
    moves.push_back(SimpleMove::create(sq("e2"), sq("e4")));
    for (Piece* piece : {newQueen(white), newRook(white), newBishop(white), newKnight(white)})
        moves.emplace_back(new PromotingMove(sq("e7"), sq("e8"), piece));
    for (Piece* piece : {newQueen(white), newKnight(white)})
        moves.emplace_back(new PromotingCapture(sq("e7"), sq("d8"), piece));

    using Labels = std::vector<std::string>;
    const Labels allPushes = {"e7e8q", "e7e8r", "e7e8b", "e7e8n"};
    struct Case {
        std::string text;
        Labels matching;
    };
    // Separators, a leading piece letter, a capture x and a trailing + are passed over, but both
    // squares must be found whole and in order, so a missing or out-of-order coordinate matches
    // nothing.
    const Case cases[] = {
        {"e2e4", {"e2e4"}},
        {"e2-e4", {"e2e4"}},
        {"Pe2xe4", {"e2e4"}},
        {"e2 e4", {"e2e4"}},
        {"e2e3", {}},
        {"e3e4", {}},
        {"d2e4", {}},
        // A letter after the destination asks for a promotion.
        {"e2e4q", {}},
        {"e2e4=N", {}},
        {"e2e4+", {"e2e4"}},
        // A promotion letter after the destination chooses the piece, in either case.
        {"e7e8q", {"e7e8q"}},
        {"e7e8n", {"e7e8n"}},
        {"e7e8N", {"e7e8n"}},
        {"e7e8=R", {"e7e8r"}},
        {"e7e8=b", {"e7e8b"}},
        {"e7-e8=Q", {"e7e8q"}},
        {"e7xd8=N", {"e7d8n"}},
        {"e7d8q", {"e7d8q"}},
        {"e7d8r", {}},
        // Without a letter every promotion matches; a letter that names no promotion
        // piece matches none.
        {"e7e8", allPushes},
        {"e7e8=", allPushes},
        {"e7e8x", {}},
        {"e7e8k", {}},
        {"e7e8c", {}},
        {"e7d8", {"e7d8q", "e7d8n"}},
        // Only 'a'..'h' are file letters: upper-case squares are never found.
        {"E7E8Q", {}},
        {"E2E4", {}},
        // Short texts.
        {"", {}},
        {"e", {}},
        {"e2", {}},
        {"e2e", {}},
        {"e7e", {}},
        {"2e4", {}},
        {"xe2", {}},
    };
    for (const Case& c : cases) {
        Labels matching;
        for (const SmartPointer<Move>& move : moves)
            if (move->matchesCoordinates(c.text)) matching.push_back(coordinateText(*move));
        EXPECT_EQ(matching, c.matching) << '"' << c.text << '"';
    }
}

TEST(Move, IsLegalAgainstTheGame) {
    const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
    const std::string fight = "4k3/8/8/3p4/4P3/8/4N3/4K3 w - -";
    const std::string promotion = "1r2k3/P7/8/8/8/8/8/4K3 w - -";
    struct Case {
        std::string position;
        SmartPointer<Move> move;
        bool legal;
    };
    // The false castling cases fail, in order, for: no rook and no right, a knight on h1, Black to
    // move, no right, queen side with only K, a knight on f1, f1 attacked from f8, and the king in
    // check from e8.
    const Case cases[] = {
        // Simple moves and double steps: a piece of the side to move, an empty destination.
        {start, SimpleMove::create(sq("g1"), sq("f3")), true},
        {start, SimpleMove::create(sq("e3"), sq("e4")), false},
        {start, SimpleMove::create(sq("g8"), sq("f6")), false},
        {start, SimpleMove::create(sq("d1"), sq("d2")), false},
        {start, SmartPointer<Move>(DoubleStep::create(sq("e2"), sq("e4"), sq("e3"))), true},
        {start, SmartPointer<Move>(DoubleStep::create(sq("e7"), sq("e5"), sq("e6"))), false},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -",
         SmartPointer<Move>(DoubleStep::create(sq("e7"), sq("e5"), sq("e6"))), true},
        {"4k3/8/8/8/4p3/8/4P3/4K3 w - -", SmartPointer<Move>(DoubleStep::create(sq("e2"), sq("e4"), sq("e3"))),
         false},
        {fight, SimpleMove::create(sq("e4"), sq("e5")), true},
        {fight, SimpleMove::create(sq("e4"), sq("d5")), false},
        // Captures: a victim of the other colour on the destination.
        {fight, SmartPointer<Move>(new CapturingMove(sq("e4"), sq("d5"))), true},
        {fight, SmartPointer<Move>(new CapturingMove(sq("e4"), sq("e5"))), false},
        {fight, SmartPointer<Move>(new CapturingMove(sq("e1"), sq("e2"))), false},
        {fight, SmartPointer<Move>(new CapturingMove(sq("d5"), sq("e4"))), false},
        {"4k3/8/8/3p4/4P3/8/4N3/4K3 b - -", SmartPointer<Move>(new CapturingMove(sq("d5"), sq("e4"))), true},
        // En passant and promotions: only the mover is examined.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", SmartPointer<Move>(new EnPassantMove(sq("e5"), sq("d6"), sq("d5"))), true},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", SmartPointer<Move>(new EnPassantMove(sq("e5"), sq("f6"), sq("f5"))), true},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", SmartPointer<Move>(new EnPassantMove(sq("f5"), sq("e6"), sq("e5"))), false},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", SmartPointer<Move>(new EnPassantMove(sq("d5"), sq("e4"), sq("e5"))), false},
        {promotion, SmartPointer<Move>(new PromotingMove(sq("a7"), sq("a8"), newQueen(white))), true},
        {promotion, SmartPointer<Move>(new PromotingMove(sq("a7"), sq("b8"), newQueen(white))), true},
        {promotion, SmartPointer<Move>(new PromotingMove(sq("c7"), sq("c8"), newQueen(white))), false},
        // Promoting captures: an occupied destination, of any colour.
        {promotion, SmartPointer<Move>(new PromotingCapture(sq("a7"), sq("b8"), newQueen(white))), true},
        {promotion, SmartPointer<Move>(new PromotingCapture(sq("a7"), sq("a8"), newQueen(white))), false},
        {"R7/1P6/8/8/8/8/8/4K2k w - -", SmartPointer<Move>(new PromotingCapture(sq("b7"), sq("a8"), newQueen(white))),
         true},
        {"1r2k3/P7/8/8/8/8/8/4K3 b - -", SmartPointer<Move>(new PromotingCapture(sq("a7"), sq("b8"), newQueen(white))),
         false},
        // Castling: as the game allows it now, with its right, the king and the rook of the
        // side to move on their squares, nothing between them, no check and the square the
        // king passes not attacked.
        {"4k3/8/8/8/8/8/8/4K2R w K -", SmartPointer<Move>(new CastlingMove(sq("e1"), sq("g1"), sq("h1"), sq("f1"))),
         true},
        {"4k3/8/8/8/8/8/8/4K3 w - -", SmartPointer<Move>(new CastlingMove(sq("e1"), sq("g1"), sq("h1"), sq("f1"))),
         false},
        {"4k3/8/8/8/8/8/8/4K2N w - -", SmartPointer<Move>(new CastlingMove(sq("e1"), sq("g1"), sq("h1"), sq("f1"))),
         false},
        {"4k3/8/8/8/8/8/8/4K2R b - -", SmartPointer<Move>(new CastlingMove(sq("e1"), sq("g1"), sq("h1"), sq("f1"))),
         false},
        {"r3k3/8/8/8/8/8/8/4K3 b q -", SmartPointer<Move>(new CastlingMove(sq("e8"), sq("c8"), sq("a8"), sq("d8"))),
         true},
        {"4k3/8/8/8/8/8/8/4K2R w - -", SmartPointer<Move>(new CastlingMove(sq("e1"), sq("g1"), sq("h1"), sq("f1"))),
         false},
        {"4k3/8/8/8/8/8/8/R3K2R w K -", SmartPointer<Move>(new CastlingMove(sq("e1"), sq("c1"), sq("a1"), sq("d1"))),
         false},
        {"4k3/8/8/8/8/8/8/4KN1R w K -", SmartPointer<Move>(new CastlingMove(sq("e1"), sq("g1"), sq("h1"), sq("f1"))),
         false},
        {"4kr2/8/8/8/8/8/8/4K2R w K -", SmartPointer<Move>(new CastlingMove(sq("e1"), sq("g1"), sq("h1"), sq("f1"))),
         false},
        {"4r1k1/8/8/8/8/8/8/4K2R w K -", SmartPointer<Move>(new CastlingMove(sq("e1"), sq("g1"), sq("h1"), sq("f1"))),
         false},
    };
    Game game;
    for (const Case& c : cases) {
        setUp(game, c.position);
        EXPECT_EQ(c.move->isLegal(game), c.legal) << printed(*c.move) << " in " << c.position;
    }
}

// Assertions and exits.

TEST(MoveDeathTest, SimpleMoveOntoAnOccupiedSquare) {
    Board board;
    read(board, "4k3/8/8/8/8/8/4P3/4K3");
    SmartPointer<Move> move = SimpleMove::create(sq("e1"), sq("e2"));
    // e2 holds a white pawn, so making e1-e2 as a simple move must trip the assertion that its
    // destination is empty; the pattern includes the function signature.
    EXPECT_DEATH(move->makeOn(board),
                 "SimpleMove:[0-9]+: virtual void Orvex::SimpleMove::makeOn\\(Orvex::Board&\\): Assertion `b\\.at\\(destination\\(\\)\\)->isNull\\(\\)' failed\\.");
}

TEST(MoveDeathTest, CaptureTakenBackWithoutAVictim) {
    Board board;
    read(board, "4k3/8/8/3p4/4P3/8/8/4K3");
    SmartPointer<Move> move(new CapturingMove(sq("e4"), sq("d5")));
    // Before any make there is no victim, so taking back fails the assertion; the .* accepts any
    // text in the asserted condition before the negation.
    EXPECT_DEATH(move->takeBackOn(board),
                 "CapturingMove:[0-9]+: virtual void Orvex::CapturingMove::takeBackOn\\(Orvex::Board&\\): Assertion `.*! capture\\(\\)->isNull\\(\\)' failed\\.");
    // Taken back once already.
    move->makeOn(board);
    move->takeBackOn(board);
    // Taking back hands the victim to the board and clears it, so a second take back fails the
    // same way.
    EXPECT_DEATH(move->takeBackOn(board), "Assertion `.*! capture\\(\\)->isNull\\(\\)' failed\\.");
}

// The text as a regular expression that matches only itself.
std::string literally(const std::string& text) {
    std::string pattern;
    for (char c : text) {
        // Each regex metacharacter is escaped, so "a.b(c)" becomes "a\.b\(c\)" and the printed
        // diagram with its punctuation matches only itself.
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

std::string diagram(const std::string& placement) {
    Board board;
    // Builds the board text that the exit messages below are expected to contain.
    read(board, placement);
    std::ostringstream out;
    board.print(out);
    return out.str();
}

TEST(MoveDeathTest, CastlingWithoutItsRookExits) {
    Board board;
    read(board, "4k3/8/8/8/8/8/8/4K1N1");
    CastlingMove castling(sq("e1"), sq("g1"), sq("h1"), sq("f1"));
    // h1 is empty and a knight stands on g1, so there is no rook to move. The move writes the
    // message and the unchanged board and exits with code 1, and ^ and $ allow no other output.
    EXPECT_EXIT(castling.makeOn(board), ::testing::ExitedWithCode(1),
                "^" + literally("error making castling\n" + diagram("4k3/8/8/8/8/8/8/4K1N1")) + "$");
}

TEST(MoveDeathTest, CastlingTakenBackWithoutItsRookExits) {
    Board board;
    read(board, "4k3/8/8/8/8/8/8/4K2R");
    CastlingMove castling(sq("e1"), sq("g1"), sq("h1"), sq("f1"));
    // The removed rook no longer belongs to the board, so it is deleted here before a bishop is
    // put on f1, where take back looks for the rook.
    const auto replaceRook = [&board] {
        const Piece* rook = board.at(sq("f1"));
        board.remove(sq("f1"));
        delete rook;
        board.put(newBishop(white), sq("f1"));
    };
    // The expected output names the move as e1g1 and shows the board at the moment of failure,
    // with the king on g1 and the bishop on f1.
    EXPECT_EXIT(
        {
            castling.makeOn(board);
            replaceRook();
            castling.takeBackOn(board);
        },
        ::testing::ExitedWithCode(1),
                "^" + literally("error taking back castling\ne1g1" + diagram("4k3/8/8/8/8/8/8/5BK1")) + "$");
}

}  // namespace
}  // namespace Orvex::Testing
