#ifndef ORVEX_QUIESCENCESEARCH_H
#define ORVEX_QUIESCENCESEARCH_H

#include <cstdint>

#include "board/Color.h"
#include "search/AlphaBeta.h"

namespace Orvex {

class Square;

// Captures-only alpha-beta below the leaves of the main search. The side to move may stand
// pat on the static score; captures that cannot reach the best score so far are skipped,
// and only captures that pass the static exchange test or win enough outright are searched.
// Mate and stalemate are not detected.
class QuiescenceSearch : public AlphaBeta {
public:
    // The evaluation stays attached through its owner.
    QuiescenceSearch(Game& game, Evaluation* evaluation);
    ~QuiescenceSearch() override;

    Evaluation* getEvaluation() const override;
    void setEvaluation(Evaluation* evaluation) { eval = evaluation; }
    // The best capture of the position (none when standing pat is best) and its score.
    void search(int depth) override;
    Score alphaBeta(int depth, Score alpha, Score beta) override;
    // For a capture already made on target: true when the side to move cannot win back more
    // than the victim by recapturing, x-ray attackers included; a king takes only as its
    // side's last attacker, where nothing takes it back.
    bool staticExchange(const Square& target, Score attackerValue, Score victimValue);
    // The same test for a capture not yet made, with the same answer: the board is read as
    // it will be after the capture.
    bool staticExchangeBeforeCapture(const Move& capture, Score attackerValue, Score victimValue);
    // Dearer victims first, then cheaper attackers.
    bool captureOrderLess(const Move& a, const Move& b) const;

protected:
    // The captures in capture order; true: the list does not hold every move.
    bool generateMoves(MoveList& moves) override;
    bool generateMovesToPick(MoveList& moves, MoveOrder& order) override;

private:
    // The quiescence node; completed tells whether it went through its capture loop.
    Score searchCaptures(int depth, Score alpha, Score beta, bool& completed);
    int captureRank(const Move& move) const;
    // The exchange on target over the occupied squares given, with the capturing side's
    // pieces supporting the capture and the other side's taking back.
    bool exchangePasses(const Square& target, Score attackerValue, Score victimValue, std::uint64_t occupied,
                        const Representation::Color* capturing);

    Evaluation* eval;
    // The captures as generated, before they are put in order, and their order.
    MoveList mGenerated;
    MoveOrder mGeneratedOrder;
};

}  // namespace Orvex

#endif
