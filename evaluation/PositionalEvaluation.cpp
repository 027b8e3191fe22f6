#include "evaluation/PositionalEvaluation.h"

#include <algorithm>
#include <iostream>

#include "board/Piece.h"
#include "evaluation/PawnStructureFeature.h"
#include "evaluation/PiecePlacementFeature.h"
#include "game/Game.h"
#include "include/Assert.h"

namespace Orvex {

using Representation::Color;

namespace {

// 0 on the edge, 12 on the four centre squares.
int squareCentrality(const Square& square) {
    return std::min(square.file() * (7 - square.file()), square.rank() * (7 - square.rank()));
}

}  // namespace

PositionalEvaluation::PositionalEvaluation()
    : mPawnValue(1000), mPawnStructure(new PawnStructureFeature), mPiecePlacement(new PiecePlacementFeature) {}

PositionalEvaluation::~PositionalEvaluation() {
    delete mPiecePlacement;
    delete mPawnStructure;
}

Evaluation::Score PositionalEvaluation::pieceValue(const Piece* p) const {
    ORVEX_ASSERT(p != 0);
    return p->value() * static_cast<float>(mPawnValue);
}

Evaluation::Score PositionalEvaluation::boundedScore(Score alpha, Score beta) const {
    Score score = Evaluation::boundedScore(alpha, beta);
    // Positional terms are small beside such a material lead; only the bound matters there.
    if (!isMateScore(score)) {
        const float placement = mPiecePlacement->evaluate(*observedGame);
        const float terms = placement + mPawnStructure->evaluate(*observedGame);
        score = observedGame->sideToMove() == Representation::white ? score + terms : score - terms;
    }
    return std::max(-mateThreshold, std::min(mateThreshold, score));
}

void PositionalEvaluation::learn(float rate) {
    mPawnStructure->learn(rate);
    mPiecePlacement->learn(rate);
}

void PositionalEvaluation::commit() {
    mPawnStructure->commit();
    mPiecePlacement->commit();
}

void PositionalEvaluation::printWeights() const {
    std::cout << "pawn structure: ";
    mPawnStructure->printWeights();
    std::cout << "piece placement: ";
    mPiecePlacement->printWeights();
}

float PositionalEvaluation::centralisation(const Color* side) const {
    const Board& board = observedGame->board();
    float sum = 0.0f;
    for (const Square& square : Square::allSquares()) {
        const Piece* piece = board.at(square);
        if (piece->isNull()) continue;
        const bool own = piece->color() == side;
        const float weight = static_cast<float>(piece->centerWeight() * squareCentrality(square));
        sum += own ? weight : -weight;
        if (piece->isRook()) sum += own ? -30.0f : 30.0f;
    }
    return sum;
}

}  // namespace Orvex
