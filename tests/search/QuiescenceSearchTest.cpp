#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bench/Perft.h"
#include "evaluation/Evaluation.h"
#include "game/Game.h"
#include "search/QuiescenceSearch.h"
#include "support/GameChecks.h"
#include "support/Positions.h"

namespace Orvex::Testing {
namespace {

using Score = Evaluation::Score;

class OpenQuiescenceSearch : public QuiescenceSearch {
public:
    using QuiescenceSearch::generateMoves;
    using QuiescenceSearch::QuiescenceSearch;
};

// A game with its evaluation and quiescence search.
struct Searched {
    explicit Searched(const char* fen) : search(game, &evaluation) {
        setUp(game, fen);
        evaluation.attach(game);
    }
    ~Searched() { evaluation.detach(); }

    Game game;
    Evaluation evaluation;
    OpenQuiescenceSearch search;
};

TEST(QuiescenceSearch, QuietPositionStandsPat) {
    Searched s("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    s.search.search(0);
    EXPECT_EQ(s.search.getScore(), 0);
    EXPECT_FALSE(s.search.getBestMove().get());
    EXPECT_EQ(s.search.getNodes(), 0);
}

TEST(QuiescenceSearch, StandPatAtOrAboveBetaReturnsAtOnce) {
    Searched s("4k3/8/8/3q4/8/8/8/3RK3 w - -");
    // White stands at -4; the rook can take the queen.
    EXPECT_EQ(s.search.alphaBeta(100, -31000, -10), -4) << "fail-soft: the stand-pat score, not beta";
    EXPECT_EQ(s.search.alphaBeta(100, -31000, -4), -4);
    EXPECT_EQ(s.search.getNodes(), 0) << "no capture looked at";
    EXPECT_EQ(s.search.alphaBeta(100, -31000, 31000), 5);
    EXPECT_EQ(s.search.getNodes(), 1 + 0) << "one capture; the reply has none";
}

TEST(QuiescenceSearch, FindsTheBestCaptureLine) {
    struct Case {
        const char* fen;
        const char* best;  // empty: standing pat is best
        Score score;
    };
    const Case cases[] = {
        // A free queen.
        {"4k3/8/8/3q4/8/8/8/3RK3 w - -", "d1d5", 5},
        // A pawn defended by a pawn is not taken by the queen: the exchange loses.
        {"4k3/8/2p5/3p4/8/8/8/3QK3 w - -", "", 7},
        // Knight takes a rook defended by a pawn: 3 for 5.
        {"4k3/8/2p5/3r4/8/4N3/8/4K3 w - -", "e3d5", -1},
        // The king takes back: a rook for the queen.
        {"8/8/8/3k4/3q4/8/3R4/4K3 w - -", "d2d4", 0},
        // Defended by the rear rook, the king cannot take back.
        {"8/8/8/3k4/3q4/8/3R4/3RK3 w - -", "d2d4", 10},
        // A pawn next to the king, taken by the rook the queen defends.
        {"6k1/6p1/8/8/8/8/6R1/6QK w - -", "g2g7", 14},
        // En passant: the victim is not on the destination.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", 1},
        // A side in check without a good capture stands pat; mate is not seen.
        {"4k3/8/8/8/8/8/8/4RK2 b - -", "", -5},
    };
    for (const Case& c : cases) {
        Searched s(c.fen);
        const std::string before = s.game.getEpdString();
        s.search.search(0);
        EXPECT_EQ(s.search.getScore(), c.score) << c.fen;
        const SmartPointer<Move> best = s.search.getBestMove();
        EXPECT_EQ(best.get() ? coordinateText(*best) : std::string(), c.best) << c.fen;
        EXPECT_EQ(s.game.getEpdString(), before);
    }
}

TEST(QuiescenceSearch, CountsEveryCaptureLookedAt) {
    // Both pieces take the queen; the bishop's capture of the pawn cannot reach the best
    // score and is skipped unmade, but counted.
    Searched s("4k3/8/8/3q3p/8/5B2/8/3RK3 w - -");
    EXPECT_EQ(texts(generated(s.game, true)), (std::vector<std::string>{"d1d5", "f3d5", "f3h5"}));
    MoveList ordered;
    s.search.generateMoves(ordered);
    EXPECT_EQ(texts(ordered), (std::vector<std::string>{"f3d5", "d1d5", "f3h5"})) << "cheaper attacker first";
    s.search.search(0);
    EXPECT_EQ(s.search.getScore(), 7);
    ASSERT_TRUE(s.search.getBestMove().get());
    EXPECT_EQ(coordinateText(*s.search.getBestMove()), "f3d5") << "of two equal captures, the first";
    EXPECT_EQ(s.search.getNodes(), 3);
    // The pinned bishop's capture is made, found illegal and counted.
    Searched pinned("4k3/4r3/8/8/8/3p4/4B3/4K3 w - -");
    pinned.search.search(0);
    EXPECT_EQ(pinned.search.getScore(), -3);
    EXPECT_FALSE(pinned.search.getBestMove().get());
    EXPECT_EQ(pinned.search.getNodes(), 1);
}

TEST(QuiescenceSearch, CaptureOrderPutsDearerVictimsThenCheaperAttackersFirst) {
    // Equal captures keep their generation order (by origin square).
    Searched s("4k3/8/1q6/P1P1n3/3Q3b/2N3P1/8/4K3 w - -");
    MoveList ordered;
    s.search.generateMoves(ordered);
    EXPECT_EQ(texts(ordered),
              (std::vector<std::string>{"a5b6", "c5b6", "g3h4", "d4e5", "d4h4"}));
    for (std::size_t i = 0; i + 1 < ordered.size(); ++i)
        EXPECT_FALSE(s.search.captureOrderLess(*ordered[i + 1], *ordered[i])) << i;
}

// The exchange on the target of a capture already made, with the victim's side to move, and
// the same test before the capture is made.
TEST(QuiescenceSearch, StaticExchangeTable) {
    struct Case {
        const char* fen;
        const char* capture;
        bool passes;
    };
    const Case cases[] = {
        {"4k3/8/8/3q4/8/8/8/3RK3 w - -", "d1d5", true},  // nothing takes back
        {"4k3/8/2p5/3p4/8/8/8/3QK3 w - -", "d1d5", false},  // a queen for a pawn
        {"4k3/8/2p5/3r4/8/4N3/8/4K3 w - -", "e3d5", true},  // a knight for a rook
        {"8/8/4k3/3p4/8/8/8/3RK3 w - -", "d1d5", false},  // the king takes back
        // A king takes only where nothing takes it back: here the queen behind the rook.
        {"6k1/6p1/8/8/8/8/6R1/6QK w - -", "g2g7", true},
        {"6k1/6p1/8/8/8/8/6R1/7K w - -", "g2g7", false},
        {"8/8/4k3/3p4/8/8/6B1/3RK3 w - -", "d1d5", true},
        // The king comes last: the knight takes back, the rook takes the knight, and the
        // king, with nothing left against it, takes the rook.
        {"8/8/1n2k3/3p4/8/5B2/8/3R3K w - -", "f3d5", false},
        // Doubled rooks: the rear one supports once the front one has left.
        {"3r2k1/8/3n4/8/8/8/3R4/3R2K1 w - -", "d2d6", true},
        {"3r2k1/8/3n4/8/8/8/3R4/6K1 w - -", "d2d6", false},
        // A queen behind the recapturing bishop joins once the bishop has taken.
        {"k6q/6b1/8/4p3/8/2B5/8/K3R3 w - -", "c3e5", false},
        {"k7/6b1/8/4p3/8/2B5/8/K3R3 w - -", "c3e5", true},
        // A knight one jump beyond the recapturing knight joins as well.
        {"1k6/8/7n/5n2/R2n4/8/8/3Q3K w - -", "a4d4", false},
        {"1k6/8/8/5n2/R2n4/8/8/3Q3K w - -", "a4d4", true},
        // En passant: nothing stands on the target before the capture.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", true},
    };
    for (const Case& c : cases) {
        Searched s(c.fen);
        SmartPointer<Move> capture = findMove(s.game, c.capture);
        ASSERT_TRUE(capture.get()) << c.fen;
        const Board& board = s.game.board();
        const Score attacker = s.evaluation.pieceValue(board.at(capture->origin()));
        const Score victim = s.evaluation.pieceValue(board.at(capture->destination()));
        EXPECT_EQ(s.search.staticExchangeBeforeCapture(*capture, attacker, victim), c.passes) << c.fen;
        capture->makeOn(s.game);
        EXPECT_EQ(s.search.staticExchange(capture->destination(), attacker, victim), c.passes) << c.fen;
        capture->takeBackOn(s.game);
    }
}

// The test before a capture must answer as the test after it, for every capture: compared
// on each capture of the positions of random games, en passant and promotions among them.
TEST(QuiescenceSearch, ExchangeBeforeTheCaptureAnswersAsAfterIt) {
    Searched s("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    const Board& board = s.game.board();
    std::mt19937 random(11);
    int compared = 0, refused = 0, enPassant = 0, promoting = 0;
    for (int game = 0; game < 200; ++game) {
        std::vector<SmartPointer<Move>> made;
        for (int ply = 0; ply < 160; ++ply) {
            for (const SmartPointer<Move>& capture : generated(s.game, true)) {
                const Score attacker = s.evaluation.pieceValue(board.at(capture->origin()));
                const Score victim = s.evaluation.pieceValue(board.at(capture->destination()));
                const bool before = s.search.staticExchangeBeforeCapture(*capture, attacker, victim);
                enPassant += board.at(capture->destination())->isNull();
                promoting += capture->promotionPiece() != nullptr;
                capture->makeOn(s.game);
                const bool after = s.search.staticExchange(capture->destination(), attacker, victim);
                capture->takeBackOn(s.game);
                ASSERT_EQ(before, after) << coordinateText(*capture) << " in " << s.game.getEpdString();
                ++compared;
                refused += !after;
            }
            MoveList legal;
            for (const SmartPointer<Move>& move : generated(s.game))
                if (s.game.isLegalMove(*move)) legal.push_back(move);
            if (legal.empty()) break;
            made.push_back(legal[random() % legal.size()]);
            made.back()->makeOn(s.game);
        }
        takeBack(s.game, made);
    }
    EXPECT_GT(compared, 10000);
    EXPECT_GT(refused, 1000);
    EXPECT_GT(enPassant, 10);
    EXPECT_GT(promoting, 10);
}

// A list said to hold every move: a capture the exchange test refuses is still made to learn
// that it is legal, so the position is neither mate nor stalemate, and it is the node's first
// legal move.
class CompleteListSearch : public QuiescenceSearch {
public:
    using QuiescenceSearch::QuiescenceSearch;

protected:
    bool generateMovesToPick(MoveList& moves, MoveOrder& order) override {
        QuiescenceSearch::generateMovesToPick(moves, order);
        return false;
    }
};

TEST(QuiescenceSearch, RefusedCaptureOfACompleteListCountsAsLegal) {
    Game game;
    setUp(game, "4k3/8/2p5/3p4/8/8/8/3QK3 w - -");
    Evaluation evaluation;
    evaluation.attach(game);
    CompleteListSearch search(game, &evaluation);
    search.search(0);
    EXPECT_EQ(search.getScore(), 7) << "stands pat; not stalemate";
    ASSERT_TRUE(search.getBestMove().get());
    EXPECT_EQ(coordinateText(*search.getBestMove()), "d1d5");
    evaluation.detach();
}

TEST(QuiescenceSearch, WithoutAnEvaluationIsAnAssertion) {
    Game game;
    QuiescenceSearch search(game, nullptr);
    EXPECT_DEATH(search.getEvaluation(), "Assertion `eval != 0' failed");
}

}  // namespace
}  // namespace Orvex::Testing
