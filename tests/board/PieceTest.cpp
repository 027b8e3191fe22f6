/*
 * Tests for the piece classes: FEN letter parsing and the factories, each kind's attributes, which
 * directions a piece slides along, the attacksAlong check, and move generation. Generated moves
 * are compared as printed text through printed and movesOf. Two randomized tests fill boards from
 * fixed seeds and check both the game's attack test and the moves it generates against
 * attacksByWalking. attacksByWalking is an independent geometric check built from rayWalk over the
 * board's occupancy. Fixed-position cases pin the exact order of moves, which callers may depend
 * on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Perft.h"
#include "board/Board.h"
#include "board/Direction.h"
#include "board/DoubleStep.h"
#include "board/Move.h"
#include "board/Piece.h"
#include "board/SimpleMove.h"
#include "support/BoardSets.h"

namespace Orvex::Testing {
namespace {

using namespace BoardSets;

using Representation::black;
using Representation::Color;
using Representation::white;

// Appends one letter for each kind predicate that holds. A piece answering two predicates
// therefore gives a two-letter string and fails the exact comparisons below. A null piece gives
// "0", and a piece answering none gives an empty string.
std::string kindOf(const Piece& piece) {
    std::string kind;
    if (piece.isKing()) kind += "K";
    if (piece.isQueen()) kind += "Q";
    if (piece.isRook()) kind += "R";
    if (piece.isBishop()) kind += "B";
    if (piece.isKnight()) kind += "N";
    if (piece.isPawn()) kind += "P";
    if (piece.isNull()) kind += "0";
    return kind;
}

// Uppercase letters make white pieces and lowercase make black. symbol() is the uppercase kind
// letter for both colours, while fenLetter() keeps the case, so the letter round-trips exactly.
TEST(Piece, FromFenLetterAndBack) {
    struct Case {
        char letter;
        const Color* color;
        const char* kind;
        float value;
        int centerWeight;
    };
    const Case cases[] = {
        {'K', white, "K", 0, -10}, {'Q', white, "Q", 9, 2}, {'R', white, "R", 5, 2},
        {'B', white, "B", 3, 6},   {'N', white, "N", 3, 6}, {'P', white, "P", 1, 10},
        {'k', black, "K", 0, -10}, {'q', black, "Q", 9, 2}, {'r', black, "R", 5, 2},
        {'b', black, "B", 3, 6},   {'n', black, "N", 3, 6}, {'p', black, "P", 1, 10},
    };
    for (const Case& c : cases) {
        // pieceFromFenLetter hands back an owning raw pointer, so it is wrapped at once.
        std::unique_ptr<Piece> piece(pieceFromFenLetter(c.letter));
        ASSERT_NE(piece, nullptr) << c.letter;
        EXPECT_FALSE(piece->isNull()) << c.letter;
        EXPECT_EQ(piece->color(), c.color) << c.letter;
        EXPECT_EQ(kindOf(*piece), c.kind) << c.letter;
        EXPECT_EQ(piece->symbol(), c.kind[0]) << c.letter;
        EXPECT_EQ(piece->fenLetter(), c.letter);
        EXPECT_EQ(piece->value(), c.value) << c.letter;
        EXPECT_EQ(piece->centerWeight(), c.centerWeight) << c.letter;

        // A clone must be a separate object that keeps the colour, kind and letter.
        std::unique_ptr<Piece> clone(piece->clone());
        EXPECT_NE(clone.get(), piece.get()) << c.letter;
        EXPECT_EQ(clone->color(), c.color) << c.letter;
        EXPECT_EQ(kindOf(*clone), c.kind) << c.letter;
        EXPECT_EQ(clone->fenLetter(), c.letter);
    }
}

TEST(Piece, FactoriesMakeTheirKindInTheGivenColour) {
    struct Case {
        // A plain function pointer, so each factory named below must take only a colour pointer
        // and return an owning Piece pointer.
        Piece* (*factory)(const Color*);
        const char* kind;
    };
    const Case cases[] = {{newKing, "K"}, {newQueen, "Q"}, {newRook, "R"},
                          {newBishop, "B"}, {newKnight, "N"}, {newPawn, "P"}};
    for (const Case& c : cases) {
        for (const Color* color : {white, black}) {
            std::unique_ptr<Piece> piece(c.factory(color));
            EXPECT_EQ(kindOf(*piece), c.kind);
            EXPECT_EQ(piece->color(), color);
        }
    }
}

// Any character outside the twelve piece letters, including digits, the rank separator and a
// space, gives null and a one-line message on stderr.
TEST(Piece, UnknownFenLetterIsReportedAndGivesNull) {
    for (char letter : {'x', '/', '0', '9', 'a', 'Z', '-', ' '}) {
        // Capture has to begin before the call and ends with GetCapturedStderr, so the message is
        // compared exactly, trailing newline included.
        testing::internal::CaptureStderr();
        Piece* piece = pieceFromFenLetter(letter);
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(piece, nullptr) << letter;
        // Deleting a null pointer does nothing; this only frees a piece if the expectation above
        // failed.
        delete piece;
        EXPECT_EQ(error, std::string("unknown piece ") + letter + "\n");
    }
}

// The null piece has no colour, '0' as both letters, and zero value and weight. It generates no
// moves, and it neither moves nor attacks along any direction.
TEST(Piece, NullPiece) {
    std::unique_ptr<Piece> empty(newNullPiece());
    EXPECT_TRUE(empty->isNull());
    EXPECT_EQ(empty->color(), nullptr);
    EXPECT_EQ(empty->symbol(), '0');
    EXPECT_EQ(empty->fenLetter(), '0');
    EXPECT_EQ(kindOf(*empty), "0");
    EXPECT_EQ(empty->value(), 0);
    EXPECT_EQ(empty->centerWeight(), 0);
    std::unique_ptr<Piece> clone(empty->clone());
    EXPECT_TRUE(clone->isNull());
    Board board;
    MoveList moves;
    empty->generateMoves(moves, squareAt("e4"), board, false);
    EXPECT_TRUE(moves.empty());
    for (const Direction* d : Direction::allDirections()) {
        EXPECT_FALSE(empty->movesAlong(*d));
        EXPECT_FALSE(empty->attacksAlong(*d, squareAt("e3"), squareAt("e4")));
    }
}

// The letters mix cases to show that colour does not change the answer. King and pawn report no
// direction at all, although attacksAlong still accepts their one-step attacks.
TEST(Piece, MovesAlong) {
    struct Case {
        char letter;
        bool orthogonal, diagonal, knightJump;
    };
    const Case cases[] = {
        {'Q', true, true, false},   {'r', true, false, false},  {'B', false, true, false},
        {'n', false, false, true},  {'K', false, false, false}, {'p', false, false, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Piece> piece(pieceFromFenLetter(c.letter));
        for (const Direction* d : Direction::allDirections()) {
            const bool expected = (d->isOrthogonal() && c.orthogonal) || (d->isDiagonal() && c.diagonal) ||
                                  (d->isKnightJump() && c.knightJump);
            // The failure message names the direction by the square one step from e4.
            EXPECT_EQ(piece->movesAlong(*d), expected) << c.letter << ' ' << d->step(squareAt("e4"));
        }
        EXPECT_FALSE(piece->movesAlong(*Direction::nullDirection())) << c.letter;
    }
}

// The caller walks from the target along the direction and finds the piece on from.
TEST(Piece, AttacksAlongCases) {
    // Each case gives the piece's square and the square it may attack. The pawn rows show the pawn
    // only attacks forward for its colour, one square diagonally; white e4 against c6 is diagonal
    // but two steps away, so it is false.
    struct Case {
        char letter;
        const char* from;
        const char* target;
        bool attacks;
    };
    const Case cases[] = {
        {'P', "e4", "d5", true},  {'P', "e4", "f5", true},  {'P', "e4", "d3", false},
        {'P', "e4", "f3", false}, {'P', "e4", "e5", false}, {'P', "e4", "c6", false},
        {'p', "e5", "d4", true},  {'p', "e5", "f4", true},  {'p', "e5", "d6", false},
        {'p', "e5", "e4", false}, {'p', "a7", "b6", true},
        {'K', "e1", "e2", true},  {'K', "e1", "e3", false}, {'K', "e1", "d2", true},
        {'K', "e1", "f1", true},  {'K', "e1", "g1", false}, {'K', "e1", "f3", false},
        {'k', "h8", "g7", true},  {'k', "h8", "a1", false}, {'k', "e1", "d1", true},
        {'N', "g1", "f3", true},  {'N', "g1", "e2", true},  {'n', "b8", "c6", true},
        {'N', "g1", "g2", false}, {'N', "g1", "h2", false},
        {'R', "a1", "a8", true},  {'R', "a1", "h1", true},  {'r', "a1", "b2", false},
        {'R', "a1", "b3", false}, {'B', "a1", "h8", true},  {'b', "c1", "c2", false},
        {'B', "g1", "f3", false}, {'Q', "d1", "d8", true},  {'q', "d1", "h5", true},
        {'Q', "d1", "e3", false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Piece> piece(pieceFromFenLetter(c.letter));
        const Square from = squareAt(c.from), target = squareAt(c.target);
        // The direction runs from the target back to the piece. A queen on d1 against e3 gets a
        // knight-jump direction, which a queen cannot use.
        const Direction* direction = target.directionTo(from);
        EXPECT_EQ(piece->attacksAlong(*direction, from, target), c.attacks)
            << c.letter << " on " << c.from << " against " << c.target;
    }
}

// Whether the piece on from attacks target, by plain geometry over the board's occupancy.
bool attacksByWalking(const Board& board, const Square& from, const Square& target) {
    // Used only on squares holding a piece, since the null piece is never passed in. Colours of
    // the pieces between squares are ignored, so own pieces count as attacked.
    const Piece* piece = board.at(from);
    const int dFile = target.file() - from.file(), dRank = target.rank() - from.rank();
    // The squared distance separates the short moves. An orthogonal neighbour gives 1 and a
    // diagonal neighbour 2. A knight jump gives 5; for example g1 to f3 is dFile -1, dRank 2, so 1
    // + 4.
    const int distance = dFile * dFile + dRank * dRank;
    const std::uint64_t targetBit = std::uint64_t(1) << target.index();
    std::uint64_t rays = 0;
    const bool orthogonal = piece->isRook() || piece->isQueen(), diagonal = piece->isBishop() || piece->isQueen();
    // Visits the eight step directions around the piece; (0,0) fails both branches and is skipped.
    // Exactly one zero component is an orthogonal step, taken only for rooks and queens. Two
    // nonzero components are a diagonal step, taken only for bishops and queens.
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
            if ((df == 0) != (dr == 0) ? orthogonal : (df != 0 && diagonal))
                rays |= rayWalk(board.occupied().bits(), from.file(), from.rank(), df, dr);
    // A slider's answer comes from its rays alone. If the rays miss, only the short-piece checks
    // below can still return true.
    if (rays & targetBit) return true;
    if (piece->isKing()) return distance == 1 || distance == 2;
    if (piece->isKnight()) return distance == 5;
    // White pawns attack toward higher ranks and black toward lower. For example, a black pawn on
    // e5 attacks d4 with dFile -1, dRank -1.
    if (piece->isPawn()) return (dFile == 1 || dFile == -1) && dRank == (piece->color() == white ? 1 : -1);
    return false;
}

// The attack test as the game runs it (first occupied square along each direction, then
// attacksAlong) finds exactly the pieces that attack the square.
TEST(Piece, AttacksAlongAgreesWithTheAttackSets) {
    // A fixed seed makes any failing board reproducible from the printed placement.
    std::mt19937_64 random(77);
    for (int trial = 0; trial < 300; ++trial) {
        Board board;
        fillRandomly(board, random);
        for (const Square& target : Square::allSquares()) {
            std::set<int> found, expected;
            for (const Direction* d : Direction::allDirections()) {
                // Only the nearest occupied square in each direction is asked, as the game does;
                // an invalid square means the walk left the board.
                const Square from = d->nextOccupied(target, board);
                if (!from.isValid() || board.at(from)->isNull()) continue;
                if (board.at(from)->attacksAlong(*d, from, target)) found.insert(from.index());
            }
            // The expected side asks every other occupied square directly. Comparing index sets
            // ignores the order the directions were tried in.
            for (const Square& from : Square::allSquares())
                if (from != target && !board.at(from)->isNull() && attacksByWalking(board, from, target))
                    expected.insert(from.index());
            ASSERT_EQ(found, expected) << placementOf(board) << " attacks on " << target;
        }
        // The sliders' and the short pieces' attack sets agree with the same geometry.
        for (const Square& from : Square::allSquares()) {
            const Piece* piece = board.at(from);
            std::uint64_t attacks;
            // Long-moving pieces need the board to see blockers, while short-moving ones need only
            // their square. Pieces of neither class, such as the null piece, are skipped.
            if (auto* longMoving = dynamic_cast<const LongMovingPiece*>(piece))
                attacks = longMoving->attacks(board, from).bits();
            else if (auto* shortMoving = dynamic_cast<const ShortMovingPiece*>(piece))
                attacks = shortMoving->attacks(from).bits();
            else
                continue;
            std::uint64_t expected = 0;
            for (const Square& target : Square::allSquares())
                if (target != from && attacksByWalking(board, from, target)) expected |= std::uint64_t(1) << target.index();
            ASSERT_EQ(attacks, expected) << placementOf(board) << ' ' << piece->fenLetter() << from;
        }
    }
}

// The moves a piece appends, as Move::print writes them.
std::vector<std::string> printed(const MoveList& moves) {
    // Prints each move with Move::print, so quiet moves read as two squares, captures carry an
    // 'x', and promotions read like "e7-e8=Q".
    std::vector<std::string> result;
    for (const SmartPointer<Move>& move : moves) {
        std::ostringstream out;
        move->print(out);
        result.push_back(out.str());
    }
    return result;
}

// Generates only for the piece on from, into a fresh list.
std::vector<std::string> movesOf(const Board& board, const Square& from, bool capturesOnly) {
    MoveList moves;
    moves.reserve(256);
    board.at(from)->generateMoves(moves, from, board, capturesOnly);
    return printed(moves);
}

using Texts = std::vector<std::string>;

// The expected lists show squares visited file by file, a1 up to a8 and then b1, with a pawn's
// single push before its double step. For example, a2's moves come before the b1 knight's.
TEST(Piece, StartPositionMovesOfEachSide) {
    Board board;
    board.setStartPosition();
    const Texts expected[] = {
        {"a2a3", "a2a4", "b1a3", "b1c3", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3", "d2d4",
         "e2e3", "e2e4", "f2f3", "f2f4", "g1f3", "g1h3", "g2g3", "g2g4", "h2h3", "h2h4"},
        {"a7a6", "a7a5", "b7b6", "b7b5", "b8a6", "b8c6", "c7c6", "c7c5", "d7d6", "d7d5",
         "e7e6", "e7e5", "f7f6", "f7f5", "g7g6", "g7g5", "g8f6", "g8h6", "h7h6", "h7h5"},
    };
    int side = 0;
    for (const Color* color : {white, black}) {
        MoveList moves, captures;
        for (const Square& from : Square::allSquares()) {
            if (board.at(from)->color() != color) continue;
            board.at(from)->generateMoves(moves, from, board, false);
            // The same squares are asked for captures only; no piece touches an enemy at the
            // start, so that list stays empty.
            board.at(from)->generateMoves(captures, from, board, true);
        }
        EXPECT_EQ(printed(moves), expected[side]);
        EXPECT_TRUE(captures.empty());
        // Double steps carry the square the pawn passes over.
        for (const SmartPointer<Move>& move : moves) {
            const int distance = move->destination().rank() - move->origin().rank();
            auto* doubleStep = dynamic_cast<const DoubleStep*>(move.get());
            // A move is a DoubleStep exactly when it is a pawn moving two ranks.
            EXPECT_EQ(doubleStep != nullptr, board.at(move->origin())->isPawn() && (distance == 2 || distance == -2))
                << *move;
            if (doubleStep) {
                // The passed-over square lies halfway in index. For example, e2e4 has distance 2,
                // giving origin + 1 (e3), and e7e5 has distance -2, giving origin - 1 (e6).
                EXPECT_EQ(doubleStep->enPassantSquare().index(), move->origin().index() + distance / 2);
            }
            EXPECT_FALSE(move->isCapture());
        }
        ++side;
    }
    // Generating moves for both sides leaves the position untouched.
    EXPECT_EQ(placementOf(board), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
}

TEST(Piece, GeneratedMovesInOrder) {
    struct Case {
        const char* placement;
        const char* from;
        bool capturesOnly;
        Texts moves;
    };
    // Each placement is FEN piece placement only; a letter's case gives its colour. In "3RrN2/4P3"
    // the e8 push is blocked, and d8 and f8 hold white pieces, so the pawn has no moves. The rook
    // on d4 shows the index order: c4, d3, d5, d6, xd7, e4, f4, xg4. Its own pawns on b4 and d2
    // are left out.
    const Case cases[] = {
        // Promotions: queen, rook, bishop, knight; pushes first, then the left capture.
        {"8/4P3/8/8/8/8/8/8", "e7", false, {"e7-e8=Q", "e7-e8=R", "e7-e8=B", "e7-e8=N"}},
        {"3r1n2/4P3/8/8/8/8/8/8", "e7", false,
         {"e7-e8=Q", "e7-e8=R", "e7-e8=B", "e7-e8=N", "e7xd8=Q", "e7xd8=R", "e7xd8=B", "e7xd8=N",
          "e7xf8=Q", "e7xf8=R", "e7xf8=B", "e7xf8=N"}},
        {"3r1n2/4P3/8/8/8/8/8/8", "e7", true,
         {"e7xd8=Q", "e7xd8=R", "e7xd8=B", "e7xd8=N", "e7xf8=Q", "e7xf8=R", "e7xf8=B", "e7xf8=N"}},
        {"3RrN2/4P3/8/8/8/8/8/8", "e7", false, {}},
        {"8/8/8/8/8/8/1p6/B1N5", "b2", false,
         {"b2-b1=Q", "b2-b1=R", "b2-b1=B", "b2-b1=N", "b2xa1=Q", "b2xa1=R", "b2xa1=B", "b2xa1=N",
          "b2xc1=Q", "b2xc1=R", "b2xc1=B", "b2xc1=N"}},
        // Edge files look at one capture square only.
        {"8/8/8/8/8/1p5p/P6P/8", "a2", false, {"a2a3", "a2a4", "a2xb3"}},
        {"8/8/8/8/8/p5p1/P6P/8", "h2", false, {"h2h3", "h2h4", "h2xg3"}},
        {"8/p6p/PP4PP/8/8/8/8/8", "a7", false, {"a7xb6"}},
        {"8/p6p/PP4PP/8/8/8/8/8", "h7", false, {"h7xg6"}},
        // Pushes: blocked, double step only from the start rank and onto an empty square.
        {"8/1p6/8/1P6/8/8/8/8", "b7", false, {"b7b6"}},
        {"8/1p6/1p6/8/8/8/8/8", "b7", false, {}},
        {"8/1p6/P1P5/8/8/8/8/8", "b7", false, {"b7b6", "b7b5", "b7xa6", "b7xc6"}},
        {"8/1p6/P1P5/8/8/8/8/8", "b7", true, {"b7xa6", "b7xc6"}},
        {"8/8/8/8/4p3/8/4P3/8", "e2", false, {"e2e3"}},
        {"8/8/8/8/8/4n3/4P3/8", "e2", false, {}},
        {"8/8/8/8/8/4P3/8/8", "e3", false, {"e3e4"}},
        {"8/8/8/3p1P2/4P3/8/8/8", "e4", false, {"e4e5", "e4xd5"}},
        {"8/8/8/3p1p2/4P3/8/8/8", "e4", true, {"e4xd5", "e4xf5"}},
        // A pawn on its last rank (set-up positions only) has no moves.
        {"4P3/3p1p2/8/8/8/8/8/8", "e8", false, {}},
        {"8/8/8/8/8/8/3P1P2/4p3", "e1", false, {}},
        // Sliders, knights and kings: ascending destination index, captures of the opponent.
        {"8/8/8/8/8/8/8/R3K3", "a1", false,
         {"a1a2", "a1a3", "a1a4", "a1a5", "a1a6", "a1a7", "a1a8", "a1b1", "a1c1", "a1d1"}},
        {"8/3p4/8/8/1P1R2n1/8/3P4/8", "d4", false,
         {"d4c4", "d4d3", "d4d5", "d4d6", "d4xd7", "d4e4", "d4f4", "d4xg4"}},
        {"8/3p4/8/8/1P1R2n1/8/3P4/8", "d4", true, {"d4xd7", "d4xg4"}},
        {"8/8/8/8/8/8/8/2B5", "c1", false, {"c1a3", "c1b2", "c1d2", "c1e3", "c1f4", "c1g5", "c1h6"}},
        {"8/8/8/8/8/4p3/1P6/2b5", "c1", false, {"c1xb2", "c1d2"}},
        {"8/8/8/8/8/2p5/2QP4/2r1k3", "c2", false,
         {"c2a2", "c2a4", "c2b1", "c2b2", "c2b3", "c2xc1", "c2xc3", "c2d1", "c2d3", "c2e4", "c2f5", "c2g6", "c2h7"}},
        {"8/8/8/8/8/8/8/N7", "a1", false, {"a1b3", "a1c2"}},
        {"8/8/8/8/8/1P6/2n5/N7", "a1", false, {"a1xc2"}},
        {"8/8/8/2p1P3/1n6/3N4/8/8", "d3", false,
         {"d3b2", "d3xb4", "d3c1", "d3xc5", "d3e1", "d3f2", "d3f4"}},
        {"8/8/8/8/8/8/3Pp3/4K3", "e1", false, {"e1d1", "e1xe2", "e1f1", "e1f2"}},
        {"8/8/8/8/8/8/3Pp3/4K3", "e1", true, {"e1xe2"}},
        {"7k/6P1/8/8/8/8/8/8", "h8", false, {"h8xg7", "h8g8", "h8h7"}},
        // A capture of the king is generated like any capture.
        {"8/8/8/8/8/8/3k4/3Q4", "d1", true, {"d1xd2"}},
    };
    for (const Case& c : cases) {
        Board board;
        // Only the piece on from is asked for moves; the others serve as blockers and victims.
        readPlacement(board, c.placement);
        EXPECT_EQ(movesOf(board, squareAt(c.from), c.capturesOnly), c.moves)
            << c.placement << ' ' << c.from << (c.capturesOnly ? " captures" : "");
        // Generation must not change the board, and the placement text must read back exactly as
        // written.
        EXPECT_EQ(placementOf(board), c.placement);
        EXPECT_TRUE(board.isConsistent());
    }
}

// Generation appends to what the list already holds. White's e7 pawn gives four e8 pushes and four
// d8 captures, entries 1 to 8; f8 is empty. Black's e2 pawn does the same toward e1 and d1,
// entries 9 to 16. With the seeded a1a2 move that makes 17 entries.
TEST(Piece, GeneratedMovesAreAppendedAndPromoteToTheMoversColour) {
    Board board;
    readPlacement(board, "3r4/4P3/8/8/8/8/4p3/3R4");
    MoveList moves = {SimpleMove::create(squareAt("a1"), squareAt("a2"))};
    board.at(squareAt("e7"))->generateMoves(moves, squareAt("e7"), board, false);
    board.at(squareAt("e2"))->generateMoves(moves, squareAt("e2"), board, false);
    ASSERT_EQ(moves.size(), 17u);
    EXPECT_EQ(coordinateText(*moves[0]), "a1a2");
    for (std::size_t k = 1; k < moves.size(); ++k) {
        const Piece* promotion = moves[k]->promotionPiece();
        ASSERT_NE(promotion, nullptr) << *moves[k];
        // Promotion pieces take the mover's colour: white for entries 1 to 8 and black after.
        EXPECT_EQ(promotion->color(), k <= 8 ? white : black) << *moves[k];
        // Within each pawn's block of eight, the last four are captures. For example, entry 8
        // gives (8 - 1) % 8 = 7, so e7d8n is a capture.
        EXPECT_EQ(moves[k]->isCapture(), (k - 1) % 8 >= 4) << *moves[k];
    }
    // coordinateText writes the promotion piece as a lowercase letter after the two squares.
    EXPECT_EQ(coordinateText(*moves[1]), "e7e8q");
    EXPECT_EQ(coordinateText(*moves[8]), "e7d8n");
    EXPECT_EQ(coordinateText(*moves[16]), "e2d1n");
}

// Sliders, knights and kings on random boards: every square their attack set reaches,
// except own pieces, in ascending index order, a capture where an opponent stands.
TEST(Piece, GeneratedMovesOnRandomBoards) {
    // Pawns are left out because their pushes do not follow their attack squares. The expected
    // lists follow Square::allSquares, so the order must match as well as the contents.
    std::mt19937_64 random(4242);
    for (int trial = 0; trial < 300; ++trial) {
        Board board;
        fillRandomly(board, random);
        for (const Square& from : Square::allSquares()) {
            const Piece* piece = board.at(from);
            if (piece->isNull() || piece->isPawn()) continue;
            Texts all, captures;
            for (const Square& to : Square::allSquares()) {
                if (to == from || !attacksByWalking(board, from, to)) continue;
                const Piece* victim = board.at(to);
                std::ostringstream text;
                // An empty square gives a quiet move, and an opponent gives a capture that also
                // belongs to the captures-only list. A square of the mover's own colour gives
                // nothing.
                if (victim->isNull()) {
                    text << from << to;
                    all.push_back(text.str());
                } else if (victim->color() != piece->color()) {
                    text << from << 'x' << to;
                    all.push_back(text.str());
                    captures.push_back(text.str());
                }
            }
            ASSERT_EQ(movesOf(board, from, false), all) << placementOf(board) << ' ' << from;
            ASSERT_EQ(movesOf(board, from, true), captures) << placementOf(board) << ' ' << from;
        }
    }
}

}  // namespace
}  // namespace Orvex::Testing
