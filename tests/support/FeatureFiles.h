#ifndef ORVEX_TESTS_FEATUREFILES_H
#define ORVEX_TESTS_FEATUREFILES_H

#include <sstream>
#include <string>
#include <vector>

#include "support/TemporaryDirectory.h"

namespace Orvex::Testing {

inline const std::string kFeatureHeader = "# Orvex evaluation feature version 2\n";

// The numbers after the header line of a feature file's text.
inline std::vector<float> numbersAfterHeader(const std::string& text) {
    std::istringstream in(text);
    std::string header;
    std::getline(in, header);
    std::vector<float> numbers;
    float number;
    while (in >> number) numbers.push_back(number);
    return numbers;
}

// The text commit writes for these weights: the header, then one weight per line.
inline std::string featureText(const std::vector<float>& weights) {
    std::ostringstream text;
    text << kFeatureHeader;
    for (float weight : weights) text << weight << '\n';
    return text.str();
}

inline void writeFeatureFile(const std::string& name, const std::vector<float>& weights) {
    writeFile(name, featureText(weights));
}

}  // namespace Orvex::Testing

#endif
