#include "evaluation/PositionalEvaluation.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

#include "board/Piece.h"
#include "evaluation/PawnStructureFeature.h"
#include "evaluation/PiecePlacementFeature.h"
#include "game/Game.h"
#include "game/TestSuite.h"
#include "include/Assert.h"

namespace Orvex {

using Representation::Color;

namespace {

const double kappa = 0.000255;
const float lambda = 0.9f;
const float alpha = 5000;

// Maps a score onto (-1, 1): roughly the expected result from White's side.
double squash(float score) { return std::tanh(kappa * score); }

double squashDerivative(float score) {
    const double c = std::cosh(kappa * score);
    return kappa / (c * c);
}

float squashedDifference(float from, float to) { return static_cast<float>(squash(to) - squash(from)); }

// Sets the game up in the suite's position, reporting a position the game refuses.
bool setUpPosition(const TestSuite& suite, int index, Game& game) {
    const TestPosition& position = suite.position(index);
    if (position.setUp(game)) return true;
    std::cerr << "refused position " << index + 1 << ": ";
    position.writeEpd(std::cerr);
    return false;
}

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

void PositionalEvaluation::scorePositions(const TestSuite& suite, std::vector<float>& scores) {
    ORVEX_ASSERT(scores.size() >= static_cast<std::size_t>(suite.numberOfPositions()));
    for (int i = 0; i < suite.numberOfPositions(); ++i) {
        Game game;
        if (!setUpPosition(suite, i, game)) {
            scores[i] = std::numeric_limits<float>::quiet_NaN();
            continue;
        }
        attach(game);
        Score score = evaluate();
        if (game.isStalemate()) score = game.isInCheck(game.sideToMove()) ? -infinity : 0;
        // The game sets the side to move itself, also from a placement ending in "/b".
        if (game.sideToMove() == Representation::black) score = -score;
        scores[i] = score;
        detach();
    }
}

float PositionalEvaluation::predictionError(const std::vector<float>& scores) const {
    float error = 0.0f;
    const float* previous = nullptr;
    for (const float& score : scores) {
        if (std::isnan(score)) continue;
        if (previous) {
            const float difference = squashedDifference(*previous, score);
            error += difference * difference;
        }
        previous = &score;
    }
    return error;
}

bool PositionalEvaluation::learnFromGame(const TestSuite& suite, const std::vector<float>& scores,
                                         const Color* learner) {
    if (suite.numberOfPositions() == 0) return true;
    ORVEX_ASSERT(scores.size() >= static_cast<std::size_t>(suite.numberOfPositions()));
    // Step 1. The positions that have a score, in playing order; the last one only serves
    // as the target of the last difference.
    std::vector<int> scored;
    for (int i = 0; i < suite.numberOfPositions(); ++i)
        if (!std::isnan(scores[i])) scored.push_back(i);
    const float sign = learner->isBlack() ? -1.0f : 1.0f;

    // Step 2. The decayed sums of the later differences, from the end of the game back.
    std::vector<float> credit(scored.empty() ? 0 : scored.size() - 1, 0.0f);
    float run = 0.0f;
    for (int k = static_cast<int>(credit.size()) - 1; k >= 0; --k) {
        const float difference = squashedDifference(scores[scored[k]], scores[scored[k + 1]]);
        // The opponent surprised the engine here: a swing its way is not the evaluation's merit.
        if (suite.position(scored[k]).operation("predicted") == "false" && difference * sign > 0)
            run = 0.0f;
        else
            run = difference + lambda * run;
        credit[k] = run;
    }

    // Step 3. Each weight moves by its feature value times the gradient of the squashed
    // score times the credit.
    for (std::size_t k = 0; k < credit.size(); ++k) {
        Game game;
        if (!setUpPosition(suite, scored[k], game)) continue;
        mPiecePlacement->setPhase(game);
        mPiecePlacement->extract(game);
        mPawnStructure->setPhase(game);
        mPawnStructure->extract(game);
        const float rate = static_cast<float>(squashDerivative(scores[scored[k]])) * (alpha * credit[k]);
        mPawnStructure->learn(rate);
        mPiecePlacement->learn(rate);
    }

    // Step 4. Both files are rewritten, even when nothing changed.
    return commit();
}

void PositionalEvaluation::learn(float rate) {
    mPawnStructure->learn(rate);
    mPiecePlacement->learn(rate);
}

bool PositionalEvaluation::commit() {
    const bool pawnStructureSaved = mPawnStructure->commit();
    const bool piecePlacementSaved = mPiecePlacement->commit();
    return pawnStructureSaved && piecePlacementSaved;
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
