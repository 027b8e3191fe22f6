#ifndef ORVEX_HISTORYALPHABETA_H
#define ORVEX_HISTORYALPHABETA_H

#include <vector>

#include "search/HashedAlphaBeta.h"

namespace Orvex {

class Square;

// The hashed search with ordered moves: captures first by the value difference of attacker
// and victim, quiet moves by a history value that grows with every beta cut-off.
class HistoryAlphaBeta : public HashedAlphaBeta {
public:
    HistoryAlphaBeta(Game& game, InputPoller* poller);
    ~HistoryAlphaBeta() override;

    void setGame(Game& game) override;
    long history(const Square& from, const Square& to) const;
    // Captures before quiet moves; equal moves by origin, destination, promotion letter.
    bool moveOrderLess(const Move& a, const Move& b) const;
    void printHistory();

protected:
    bool generateMoves(MoveList& moves) override;
    // Each move's key under moveOrderLess: captures (by value difference) before quiet
    // moves (by falling history), then origin, destination and promotion letter.
    bool generateMovesToPick(MoveList& moves, MoveOrder& order) override;
    void betaCutoff(int depth, SmartPointer<Move> move, Score score) override;

    // By origin and destination square index.
    std::vector<std::vector<long>> mHistory;

private:
    // The moves as generated, before they are put in order, and their order.
    MoveList mGenerated;
    MoveOrder mGeneratedOrder;
};

}  // namespace Orvex

#endif
