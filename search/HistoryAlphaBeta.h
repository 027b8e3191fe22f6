#ifndef ORVEX_HISTORYALPHABETA_H
#define ORVEX_HISTORYALPHABETA_H

#include <cstdint>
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
    void betaCutoff(int depth, SmartPointer<Move> move, Score score) override;

    // By origin and destination square index.
    std::vector<std::vector<long>> mHistory;

private:
    // A move's place under moveOrderLess as two numbers compared in turn: captures (by
    // value difference) before quiet moves (by falling history), then origin, destination
    // and promotion letter. Worked out once per move instead of at every comparison.
    struct OrderKey {
        std::uint64_t rank;
        std::uint32_t tieBreak;
        int index;

        bool operator<(const OrderKey& other) const {
            if (rank != other.rank) return rank < other.rank;
            return tieBreak < other.tieBreak;
        }
    };

    // The moves as generated, before they are put in order, and their keys.
    MoveList mGenerated;
    std::vector<OrderKey> mOrderKeys;
};

}  // namespace Orvex

#endif
