#include "evaluation/EvaluationFeature.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "../include/FileWriting.h"
#include "game/Game.h"

namespace Orvex {

namespace {

const float kInverse3042 = 1.0f / 3042.0f;
const float kMinusInverse1521 = -1.0f / 1521.0f;

// A file made read-only is how learning is frozen. Replacing it through a rename needs only
// the folder's permission, and the superuser may write any file, so its write permission
// bits count as well as the process's access.
bool isReadOnly(const char* name) {
    struct stat status;
    if (::stat(name, &status) != 0) return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(name, W_OK) != 0;
}

}  // namespace

EvaluationFeature::EvaluationFeature(unsigned n, const char* fileName)
    : mWeights(3 * n, 0.0f),
      mValues(3 * n, 0.0f),
      mPhase(0),
      mDeltas(3 * n, 0.0f),
      mFileName(fileName),
      mFileIsBroken(false) {
    readWeights();
}

EvaluationFeature::~EvaluationFeature() = default;

float EvaluationFeature::evaluate(Game& game) {
    setPhase(game);
    extract(game);
    float sum = 0.0f;
    for (std::size_t i = 0; i < mWeights.size(); ++i) sum += mWeights[i] * mValues[i];
    return sum;
}

void EvaluationFeature::extract(Game&) {}

void EvaluationFeature::setPhase(Game& game) { mPhase = game.board().getMaterial(); }

void EvaluationFeature::clearValues() {
    for (float& value : mValues) value = 0.0f;
}

float EvaluationFeature::endgameWeight(float m) { return (m - 39) * (m - 78) * kInverse3042; }

float EvaluationFeature::middlegameWeight(float m) { return m * (m - 78) * kMinusInverse1521; }

float EvaluationFeature::openingWeight(float m) { return m * (m - 39) * kInverse3042; }

void EvaluationFeature::phaseWeights(float phases[3]) const {
    const float m = static_cast<float>(mPhase);
    phases[0] = endgameWeight(m);
    phases[1] = middlegameWeight(m);
    phases[2] = openingWeight(m);
}

void EvaluationFeature::setFeature(unsigned feature, float value, const float phases[3]) {
    for (int k = 0; k < 3; ++k) mValues[3 * feature + k] = value * phases[k];
}

void EvaluationFeature::learn(float rate) {
    for (std::size_t i = 0; i < mDeltas.size(); ++i) mDeltas[i] += mValues[i] * rate;
}

bool EvaluationFeature::commit() {
    for (std::size_t i = 0; i < mWeights.size(); ++i) {
        mWeights[i] += mDeltas[i];
        mDeltas[i] = 0.0f;
    }
    const char* why = mFileIsBroken            ? "not a whole feature file"
                      : isReadOnly(mFileName) ? "read-only"
                      : writeWeights()        ? nullptr
                                              : "cannot be written";
    if (why)
        std::cerr << mFileName << ": " << why << "; learned weights not saved, the file is left as it was"
                  << std::endl;
    return !why;
}

void EvaluationFeature::printWeights() const {
    for (float weight : mWeights) std::cout << weight << " ";
    std::cout << std::endl;
}

float EvaluationFeature::squaredNorm() const {
    float sum = 0.0f;
    for (float value : mValues) sum += value * value;
    return sum;
}

// A missing file means nothing was learned yet: the weights stay 0. A file that exists but
// lacks its version or some weights is used as far as it goes and marked broken, so that
// commit does not replace what may be the only copy of learned weights.
void EvaluationFeature::readWeights() {
    const std::size_t features = mWeights.size() / 3;
    std::ifstream in(mFileName);
    if (!in) {
        struct stat status;
        mFileIsBroken = ::stat(mFileName, &status) == 0;
    } else {
        std::string word;
        for (int i = 0; i < 5; ++i) in >> word;
        int version = 0;
        in >> version;
        const std::size_t count = version == 1 ? features : 3 * features;
        for (std::size_t i = 0; i < count && in; ++i) {
            float weight;
            if (!(in >> weight)) break;
            if (version == 1)
                mWeights[3 * i] = mWeights[3 * i + 1] = mWeights[3 * i + 2] = weight;
            else
                mWeights[i] = weight;
        }
        mFileIsBroken = !in;
    }
    if (mFileIsBroken)
        std::cerr << mFileName << ": not a whole feature file (version and " << features << " or " << 3 * features
                  << " weights); it will not be rewritten" << std::endl;
}

// The new text replaces the old file only once it is safely on disk: a kill in between
// leaves the old weights intact.
bool EvaluationFeature::writeWeights() const {
    std::ostringstream text;
    text << "# Orvex evaluation feature version 2" << std::endl;
    for (float weight : mWeights) text << weight << std::endl;
    return FileWriting::replaceFile(mFileName, text.str());
}

}  // namespace Orvex
