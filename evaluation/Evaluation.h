#ifndef ORVEX_EVALUATION_H
#define ORVEX_EVALUATION_H

#include <vector>

#include "game/GameObserver.h"

namespace Orvex {

class Piece;

// Static material evaluation of the game it observes. One balance per ply is kept on a
// stack, each seen from the side to move at that ply, so a score is a read of the top.
class Evaluation : public GameObserver {
public:
    // Seen from the side to move. 31000 is infinity (and -31000 a mated side to move); a
    // magnitude above 30000 is a mate score.
    using Score = float;
    static constexpr Score infinity = 31000;
    static constexpr Score mateThreshold = 30000;

    static bool isMateScore(Score score) { return score > mateThreshold || score < -mateThreshold; }
    // Child to parent: negation that moves a mate score one step toward zero.
    static Score scoreUpOnePly(Score score) {
        if (score > mateThreshold) return 1 - score;
        if (score < -mateThreshold) return -1 - score;
        return -score;
    }
    // Parent to child, the inverse: for window bounds and the stack.
    static Score scoreDownOnePly(Score score) {
        if (score < -mateThreshold) return 1 - score;
        if (score > mateThreshold) return -1 - score;
        return -score;
    }

    Evaluation();
    ~Evaluation() override;

    // Leaves a previous game, then counts the material of this one afresh.
    void attach(Game& game) override;

    void basicDoMove(Move& move) override;
    void doCapturingMove(CapturingMove& move) override;
    void doPromotingMove(PromotingMove& move) override;
    void doPromotingCapture(PromotingCapture& move) override;
    void doEnPassantMove(EnPassantMove& move) override;
    void doNullMove() override;
    void basicTakeBack(Move& move) override;
    void takeBackNullMove() override;

    // The current score after the consistency check; the bounds are for subclasses.
    virtual Score boundedScore(Score alpha, Score beta) const;
    virtual Score pieceValue(const Piece* piece) const;

    Score evaluate() const { return boundedScore(-infinity, infinity); }
    // Stops the program when the incremental balance drifts from a recount of the board.
    void verify() const;
    void setFactor(short factor) {
        mFactor = factor;
        valueLetterPieces();
    }

protected:
    // The material of the observed game's board for its side to move.
    Score countMaterial() const;
    // Asks pieceValue afresh for one piece of each of the board's letter sets. Run on attach
    // and whenever the unit of the values changes, it spares countMaterial, which runs at
    // every score, a virtual call per kind of piece.
    void valueLetterPieces();

    std::vector<Score> mScoreStack;
    short mFactor;

private:
    Score mLetterValues[12];
};

}  // namespace Orvex

#endif
