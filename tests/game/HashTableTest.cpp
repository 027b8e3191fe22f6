/*
 * Tests HashTable, which draws its codes from std::rand when built and keeps a running code for an
 * attached Game as moves are made and taken back. The tests cover the order in which codes are
 * drawn, the XOR terms each kind of move adds, transpositions that reach the same code, null
 * moves, reattaching to another game, and two assertions. Most checks isolate a single term by
 * XORing the code before a change with the code after it. Tests that compare separate tables seed
 * rand() with the same value before each table is built, so the tables are identical.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/Perft.h"
#include "board/Piece.h"
#include "board/SimpleMove.h"
#include "game/Game.h"
#include "game/HashCode.h"
#include "game/HashTable.h"
#include "support/GameChecks.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

const char* const kStartEpd = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// The code drawn from three consecutive numbers of a recorded sequence.
HashCode drawnCode(const std::vector<int>& values, std::size_t first, int bits) {
    // Mirrors the layout HashCode(bits) builds, so expected codes can be rebuilt from a recorded
    // sequence without rand().
    return HashCode(values[first] >> (31 - bits),
                    (static_cast<std::uint64_t>(values[first + 1]) << 32) | static_cast<std::uint64_t>(values[first + 2]));
}

// Records the first numbers after a seed, so a test can re-seed the same value and know what the
// table drew.
std::vector<int> sequence(unsigned seed, int length) {
    std::srand(seed);
    std::vector<int> values(length);
    for (int& value : values) value = std::rand();
    return values;
}

std::unique_ptr<Piece> piece(char letter) { return std::unique_ptr<Piece>(pieceFromFenLetter(letter)); }

// A null move flips only the side-to-move term, so XORing the codes before and after it leaves
// just that term. The null move is taken back to leave the table unchanged.
HashCode sideCode(HashTable& table) {
    HashCode code = table.currentCode();
    table.doNullMove();
    code ^= table.currentCode();
    table.takeBackNullMove();
    return code;
}

// Toggling twice leaves the table as it was; the XOR of the code before and after the first toggle
// is the en passant term for that square.
HashCode enPassantCode(HashTable& table, const Square& square) {
    HashCode code = table.currentCode();
    table.toggleEnPassantCode(square.index());
    code ^= table.currentCode();
    table.toggleEnPassantCode(square.index());
    return code;
}

TEST(HashTable, DrawsItsCodesInAFixedOrder) {
    // Start and side code, then per letter K k Q q R r B b N n P p and the en passant
    // squares one code that is thrown away and one per square in index order.
    const std::vector<int> values = sequence(12345, 2542);
    std::srand(12345);
    HashTable table(14);
    // 2541 is 6 numbers for the start and side codes plus 13 blocks of 195: twelve piece letters
    // and the en passant squares.
    EXPECT_EQ(std::rand(), values[2541]) << "2541 numbers per table";

    EXPECT_EQ(table.currentCode(), drawnCode(values, 0, 14));
    EXPECT_EQ(sideCode(table), drawnCode(values, 3, 14));
    // Each block is one discarded code (3 numbers) then 64 square codes of 3 numbers each, which
    // gives 195.
    const int perLetter = 3 + 64 * 3;
    struct Case {
        char letter;
        int vector;
        const char* square;
    };
    const Case cases[] = {
        {'K', 0, "a1"}, {'k', 1, "a2"}, {'Q', 2, "e4"}, {'q', 3, "b1"}, {'R', 4, "h1"}, {'r', 5, "a8"},
        {'B', 6, "c1"}, {'b', 7, "f8"}, {'N', 8, "g1"}, {'n', 9, "b8"}, {'P', 10, "e2"}, {'p', 11, "h8"},
    };
    for (const Case& c : cases) {
        const Square at = square(c.square);
        // A letter's block starts at 6 + vector * 195, and its 3 discarded numbers are skipped
        // before the square codes.
        EXPECT_EQ(table.hashCode(piece(c.letter).get(), at),
                  drawnCode(values, 6 + c.vector * perLetter + 3 + 3 * at.index(), 14))
            << c.letter << " on " << c.square;
    }
    // The en passant block comes after the 12 piece blocks, starting at 6 + 12 * 195 = 2346.
    EXPECT_EQ(enPassantCode(table, square("e3")), drawnCode(values, 6 + 12 * perLetter + 3 + 3 * 34, 14));
    EXPECT_EQ(enPassantCode(table, square("h6")), drawnCode(values, 6 + 12 * perLetter + 3 + 3 * 61, 14));

    // The same seed gives the same table; every primary part stays below 2^bits.
    std::srand(12345);
    HashTable again(14);
    EXPECT_EQ(again.currentCode(), table.currentCode());
    for (char letter : std::string("KkQqRrBbNnPp"))
        for (const Square& at : Square::allSquares()) {
            EXPECT_EQ(again.hashCode(piece(letter).get(), at), table.hashCode(piece(letter).get(), at));
            EXPECT_LT(table.hashCode(piece(letter).get(), at).primary(), 1L << 14);
        }

    // A wider table draws the same count of numbers; only the primary part keeps more bits of the
    // first number.
    std::srand(12345);
    HashTable wide(17);
    EXPECT_EQ(wide.currentCode(), drawnCode(values, 0, 17));
    EXPECT_EQ(std::rand(), values[2541]);
}

TEST(HashTable, EachKindOfMoveAddsItsTerms) {
    struct Term {
        char letter;
        const char* square;
    };
    struct Case {
        const char* name;
        const char* fen;
        const char* move;
        std::vector<Term> pieces;
        std::vector<const char*> enPassant;
    };
    const Case cases[] = {
        {"quiet move", kStartEpd, "g1f3", {{'N', "g1"}, {'N', "f3"}}, {}},
        {"double step", kStartEpd, "e2e4", {{'P', "e2"}, {'P', "e4"}}, {"e3"}},
        {"double step after a double step", "4k3/4p3/8/8/4P3/8/8/4K3 b - e3", "e7e5", {{'p', "e7"}, {'p', "e5"}},
         {"e3", "e6"}},
        {"move after a double step", "4k3/8/8/8/4P3/8/8/4K3 b - e3", "e8d8", {{'k', "e8"}, {'k', "d8"}}, {"e3"}},
        {"capture", "4k3/8/8/3p4/4P3/8/8/4K3 w - -", "e4d5", {{'P', "e4"}, {'P', "d5"}, {'p', "d5"}}, {}},
        {"promotion", "4k3/P7/8/8/8/8/8/4K3 w - -", "a7a8q", {{'P', "a7"}, {'P', "a8"}, {'Q', "a8"}}, {}},
        {"promoting capture", "1r2k3/P7/8/8/8/8/8/4K3 w - -", "a7b8n",
         {{'P', "a7"}, {'P', "b8"}, {'N', "b8"}, {'r', "b8"}}, {}},
        {"castling", "4k3/8/8/8/8/8/8/4K2R w K -", "e1g1", {{'K', "e1"}, {'K', "g1"}, {'R', "h1"}, {'R', "f1"}}, {}},
        {"long castling", "r3k3/8/8/8/8/8/8/4K3 b q -", "e8c8", {{'k', "e8"}, {'k', "c8"}, {'r', "a8"}, {'r', "d8"}},
         {}},
        {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", {{'P', "e5"}, {'P', "d6"}, {'p', "d5"}}, {"d6"}},
    };
    for (const Case& c : cases) {
        Game game;
        setUp(game, c.fen);
        HashTable table(14);
        table.attach(game);
        // Every move hands the turn to the other side, so the expected change starts from the side
        // term.
        HashCode expected = sideCode(table);
        // Each listed piece term is one XOR: the mover on its from and to squares, any captured
        // piece, and the new piece on a promotion square.
        for (const Term& term : c.pieces) expected ^= table.hashCode(piece(term.letter).get(), square(term.square));
        // The listed en passant terms are the pending one being cleared and any new one a double
        // step sets.
        for (const char* name : c.enPassant) expected ^= enPassantCode(table, square(name));

        const HashCode before = table.currentCode();
        const SmartPointer<Move> move = findMove(game, c.move);
        ASSERT_TRUE(move.get()) << c.name;
        move->makeOn(game);
        // XOR of the codes before and after the move is the change the move made.
        HashCode change = before;
        change ^= table.currentCode();
        EXPECT_EQ(change, expected) << c.name;
        move->takeBackOn(game);
        // Taking the move back must restore the exact code from before it.
        EXPECT_EQ(table.currentCode(), before) << c.name;
    }
}

// The code after playing a line from a position, with a table attached from the start.
HashCode codeAfter(const char* fen, const std::vector<std::string>& line) {
    Game game;
    setUp(game, fen);
    // Re-seeding before each table gives every call the same codes, so results of separate calls
    // can be compared.
    std::srand(99);
    HashTable table(14);
    table.attach(game);
    auto made = play(game, line);
    EXPECT_EQ(made.size(), line.size()) << fen;
    return table.currentCode();
}

TEST(HashTable, CodesFollowThePath) {
    const HashCode start = codeAfter(kStartEpd, {});
    // Transposed quiet moves meet.
    EXPECT_EQ(codeAfter(kStartEpd, {"g1f3", "b8c6", "b1c3", "g8f6"}),
              codeAfter(kStartEpd, {"b1c3", "g8f6", "g1f3", "b8c6"}));
    // Castling rights are not part of the code.
    EXPECT_EQ(codeAfter(kStartEpd, {"g1f3", "g8f6", "h1g1", "h8g8", "g1h1", "g8h8", "f3g1", "f6g8"}), start);
    // A pending en passant code counts until the next move.
    EXPECT_NE(codeAfter(kStartEpd, {"e2e4", "e7e5"}), codeAfter(kStartEpd, {"e2e3", "e7e6", "e3e4", "e6e5"}));
    // After one more move by each side, no en passant code is pending on either path, so the two
    // paths meet.
    EXPECT_EQ(codeAfter(kStartEpd, {"e2e4", "e7e5", "g1f3", "b8c6"}),
              codeAfter(kStartEpd, {"e2e3", "e7e6", "e3e4", "e6e5", "g1f3", "b8c6"}));
    // Castling is the king's and the rook's move.
    const char* const castling = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
    // Castling must equal moving the king and the rook on their own, with black's rook moves
    // cancelling out.
    EXPECT_EQ(codeAfter(castling, {"e1g1", "a8a7"}),
              codeAfter(castling, {"e1f2", "a8a7", "h1f1", "a7a6", "f2g1", "a6a7"}));
    EXPECT_EQ(codeAfter(castling, {"e1c1", "h8h7"}),
              codeAfter(castling, {"e1d2", "h8h7", "a1d1", "h7h6", "d2c1", "h6h7"}));
    // A promotion leaves the pawn's code on the promotion square.
    const char* const promotion = "8/Pk6/8/8/8/8/8/7K w - -";
    // Both lines end with the same pieces on the same squares and white to move. The promotion
    // added the pawn term and the queen term on a8, and the king's capture removed only the queen
    // term, so the two codes differ by the pawn's a8 code.
    HashCode difference = codeAfter(promotion, {"a7a8q", "b7a8"});
    difference ^= codeAfter(promotion, {"h1g1", "b7a7", "g1h1", "a7a8"});
    // Same seed as codeAfter, so this table holds the same pawn code.
    std::srand(99);
    const HashTable table(14);
    EXPECT_EQ(difference, table.hashCode(piece('P').get(), square("a8")));
}

TEST(HashTable, NullMovesToggleTheSideCodeInPlace) {
    Game game;
    HashTable table(14);
    table.attach(game);
    const HashCode side = sideCode(table);
    const HashCode start = table.currentCode();
    game.doNullMove();
    HashCode expected = start;
    EXPECT_EQ(table.currentCode(), expected ^= side);
    game.takeBackNullMove();
    EXPECT_EQ(table.currentCode(), start);

    // A null move after a double step keeps that step's en passant code.
    auto made = play(game, {"e2e4"});
    const HashCode afterStep = table.currentCode();
    game.doNullMove();
    auto knight = play(game, {"g1f3"});
    HashCode step = afterStep;
    // One side term for the null move and one for the knight move; these cancel, but both are kept
    // to show each move.
    step ^= side;
    step ^= side;
    // The knight now stands on f3, so its piece is read from there for both of its square terms.
    step ^= table.hashCode(game.board().at(square("f3")), square("g1"));
    step ^= table.hashCode(game.board().at(square("f3")), square("f3"));
    EXPECT_EQ(table.currentCode(), step);
    takeBack(game, knight);
    game.takeBackNullMove();
    EXPECT_EQ(table.currentCode(), afterStep);
    takeBack(game, made);
    EXPECT_EQ(table.currentCode(), start);
}

// Detaching and attaching keep the table's running code; it is not rebuilt from the new game's
// position.
TEST(HashTable, AttachingKeepsTheCodeReached) {
    HashTable table(14);
    const HashCode start = table.currentCode();
    {
        Game first;
        table.attach(first);
        auto made = play(first, {"g1f3"});
        table.detach();
    }
    const HashCode afterMove = table.currentCode();
    EXPECT_NE(afterMove, start);
    Game second;
    table.attach(second);
    auto made = play(second, {"b1c3"});
    takeBack(second, made);
    // The second game starts from the initial position, yet its moves build on the code the first
    // game left.
    EXPECT_EQ(table.currentCode(), afterMove);
}

TEST(HashTable, HashCodeOfAnEmptySquareIsAnAssertion) {
    Game game;
    HashTable table(14);
    table.attach(game);
    // The pattern matches the standard assert message, so this test depends on assertions being
    // compiled in.
    EXPECT_DEATH(table.hashCode(game.board().at(square("e4")), square("e4")),
                 "HashTable:[0-9]+: const Orvex::HashCode& Orvex::HashTable::hashCode\\(const Orvex::Piece\\*, "
                 "const Orvex::Square&\\) const: Assertion `!piece->isNull\\(\\)' failed\\.");
}

// Four knight moves form a cycle, so the position repeats every four plies while codes keep being
// pushed.
TEST(HashTable, StackHoldsAtMost9999Codes) {
    Game game;
    HashTable table(14);
    table.attach(game);
    const SmartPointer<Move> cycle[] = {
        SmartPointer<Move>(new SimpleMove(square("g1"), square("f3"))),
        SmartPointer<Move>(new SimpleMove(square("g8"), square("f6"))),
        SmartPointer<Move>(new SimpleMove(square("f3"), square("g1"))),
        SmartPointer<Move>(new SimpleMove(square("f6"), square("g8"))),
    };
    // The start code and 9998 moves fill the stack.
    for (int n = 0; n < 9998; ++n) cycle[n % 4]->makeOn(game);
    // 9998 % 4 is 2, so the last moves were cycle[0] and cycle[1], leaving the knights on f3 and
    // f6; cycle[2] comes next.
    EXPECT_EQ(game.getEpdString(), "rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq -");
    EXPECT_DEATH(cycle[2]->makeOn(game),
                 "HashTable:[0-9]+: virtual void Orvex::HashTable::basicDoMove\\(.*\\): "
                 "Assertion `codeStack.size\\(\\) < 10000' failed\\.");
    // Moves are taken back in reverse order, with index n % 4 matching the move made at step n.
    for (int n = 9997; n >= 0; --n) cycle[n % 4]->takeBackOn(game);
    EXPECT_EQ(game.getEpdString(), kStartEpd);
}

}  // namespace
}  // namespace Orvex::Testing
