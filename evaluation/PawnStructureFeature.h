#ifndef ORVEX_PAWNSTRUCTUREFEATURE_H
#define ORVEX_PAWNSTRUCTUREFEATURE_H

#include <vector>

#include "evaluation/EvaluationFeature.h"

namespace Orvex {

class Square;
namespace Representation {
class Color;
}

// Four features, from White's side: 0 doubled and 1 isolated pawns (Black's count minus
// White's), 2 passed pawns (White's minus Black's), 3 king shelter (White's weak files minus
// Black's). Weights in the file "pawnStructure".
class PawnStructureFeature : public EvaluationFeature {
public:
    PawnStructureFeature();

    void extract(Game& game) override;

    // Per-file tables of the pawns on ranks 2 to 7.
    void countPawns(Game& game);
    // Black's extra pawns on a file minus White's.
    int doubledPawns() const;
    // Files holding a pawn of that colour with no such pawn on a neighbouring file.
    int isolatedPawns(const Representation::Color* color) const;
    // No opposing pawn ahead on its own or a neighbouring file (a level one does not stop it).
    bool isPassed(Game& game, const Square& square) const;
    // White's passed pawns minus Black's.
    int passedPawns(Game& game) const;
    // Files of the king's wing (a-c or f-h) whose rearmost pawn of that colour has moved or
    // is missing: 0 to 3, more is weaker.
    int kingShelter(const Representation::Color* color) const;

    int pawnCount(int file, const Representation::Color* color) const;
    // Highest and lowest rank index of that colour's pawns on the file; 0 and 7 when none.
    int highestRank(int file, const Representation::Color* color) const;
    int lowestRank(int file, const Representation::Color* color) const;

private:
    Game* mGame;
    std::vector<short> mWhitePawnCount;
    std::vector<short> mBlackPawnCount;
    std::vector<short> mWhiteHighestRank;
    std::vector<short> mBlackHighestRank;
    std::vector<short> mWhiteLowestRank;
    std::vector<short> mBlackLowestRank;
};

}  // namespace Orvex

#endif
