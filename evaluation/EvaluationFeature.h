#ifndef ORVEX_EVALUATIONFEATURE_H
#define ORVEX_EVALUATIONFEATURE_H

#include <vector>

namespace Orvex {

class Game;

// A learnable evaluation term: n features extracted from a position, each split over three
// game phases (endgame, middlegame, opening), and one weight per entry, so that the term is
// the dot product of weights and values. Entry 3i + k holds feature i in phase k. The
// weights live in a text file of their own, read once when the feature is built and
// rewritten by commit after learning.
class EvaluationFeature {
public:
    EvaluationFeature(unsigned n, const char* fileName);
    EvaluationFeature(const EvaluationFeature&) = delete;
    EvaluationFeature& operator=(const EvaluationFeature&) = delete;

    // From White's point of view.
    virtual float evaluate(Game& game);
    // Fills the values with the phase weights of the material set by setPhase.
    virtual void extract(Game& game);
    virtual ~EvaluationFeature();

    void setPhase(Game& game);
    void clearValues();
    // The quadratic interpolation through the material 0, 39 and 78 (both sides, in pawns).
    static float endgameWeight(float material);
    static float middlegameWeight(float material);
    static float openingWeight(float material);

    // Accumulates value times rate per entry; commit adds the sum to the weights.
    void learn(float rate);
    // Adds the accumulated changes and rewrites the file. A file found broken, a read-only
    // one or one that cannot be written is left as it is, with a line on the error stream;
    // false then.
    virtual bool commit();
    void printWeights() const;
    float squaredNorm() const;

    const std::vector<float>& weights() const { return mWeights; }
    const std::vector<float>& values() const { return mValues; }

protected:
    // The three phase weights of the material mPhase.
    void phaseWeights(float phases[3]) const;
    // Sets entries 3 feature + k to value times phases[k].
    void setFeature(unsigned feature, float value, const float phases[3]);

    std::vector<float> mWeights;
    std::vector<float> mValues;
    int mPhase;
    std::vector<float> mDeltas;
    const char* mFileName;

private:
    void readWeights();
    bool writeWeights() const;

    // An existing file that could not be read whole: it is kept as it is.
    bool mFileIsBroken;
};

}  // namespace Orvex

#endif
