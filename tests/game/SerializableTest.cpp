/*
 * Checks that the Serializable stream operators reach a derived class's read and write through a
 * base reference, and that each returns its stream so that reads and writes chain.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/Serializable.h"

namespace {

// A text form of its own: "<" word ">" on writing, one word on reading.
class Tagged : public utility::Serializable {
public:
    void write(std::ostream& out) const override { out << '<' << word << '>'; }
    void read(std::istream& in) override { in >> word; }
    std::string word;
};

TEST(SerializableTest, StreamOperatorsReachTheDerivedFormAndChain) {
    Tagged first, second;
    std::istringstream in("alpha beta");
    utility::Serializable& firstBase = first;
    in >> firstBase >> second;
    EXPECT_EQ("alpha", first.word);
    EXPECT_EQ("beta", second.word);

    std::ostringstream out;
    const utility::Serializable& secondBase = second;
    // The angle brackets around each word show the override ran, and the blank and full stop
    // written in between show the chain went on.
    out << firstBase << ' ' << secondBase << '.';
    EXPECT_EQ("<alpha> <beta>.", out.str());
}

}  // namespace
