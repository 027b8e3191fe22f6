/*
 * Tests how a TagSet writes and reads PGN-style tag pairs. The seven roster tags come first with
 * their defaults, and other tags follow in byte order. Values are escaped on writing and unescaped
 * on reading. Reading stops at the first text that is not a tag and fails on a malformed pair.
 * Each test builds a set, writes it through its stream operator and compares the text.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/TagSet.h"

namespace Orvex::Testing {
namespace {

const std::string kRoster =
    "[Event \"?\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n[White \"?\"]\n[Black \"?\"]\n"
    "[Result \"*\"]\n";

// Every comparison in this file goes through this helper, so each one tests the stream operator.
std::string written(const TagSet& tags) {
    std::ostringstream out;
    out << tags;
    return out.str();
}

TEST(TagSetTest, NewSetWritesTheRosterWithDefaults) { EXPECT_EQ(kRoster, written(TagSet())); }

TEST(TagSetTest, RosterFirstThenOtherTagsInByteOrder) {
    TagSet tags;
    tags.set("WhiteElo", "2000");
    tags.set("annotator", "x");
    tags.set("TimeControl", "40/300");
    tags.set("BlackElo", "1500");
    tags.set("White", "Orvex");
    // Byte order puts uppercase before lowercase, so "annotator" comes after WhiteElo. White is a
    // roster tag, so it keeps its place and only its value changes.
    EXPECT_EQ(
        "[Event \"?\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n[White \"Orvex\"]\n[Black \"?\"]\n"
        "[Result \"*\"]\n[BlackElo \"1500\"]\n[TimeControl \"40/300\"]\n[WhiteElo \"2000\"]\n[annotator \"x\"]\n",
        written(tags));
}

// A get of an absent name inserts that name with an empty value, so Opening is then written after
// the roster. A writeTag of an unknown name writes nothing.
TEST(TagSetTest, GetOfAnAbsentNameAddsItEmpty) {
    TagSet tags;
    EXPECT_EQ("*", tags.get("Result"));
    EXPECT_EQ("", tags.get("Opening"));
    EXPECT_EQ(kRoster + "[Opening \"\"]\n", written(tags));
    std::ostringstream line;
    tags.writeTag(line, "Absent");
    EXPECT_EQ("", line.str());
}

// A quote or a backslash in a value would end it early or escape the closing quote.
TEST(TagSetTest, QuotesAndBackslashesAreEscapedBothWays) {
    TagSet tags;
    const std::string name = "Alice \"The \\Quote\\\" Smith";
    tags.set("Black", name);
    tags.set("Annotator", "C:\\");
    const std::string text = written(tags);
    // The four special characters of the name are each escaped: a quote becomes backslash-quote
    // and a backslash becomes two backslashes.
    EXPECT_NE(std::string::npos, text.find("[Black \"Alice \\\"The \\\\Quote\\\\\\\" Smith\"]\n"));
    EXPECT_NE(std::string::npos, text.find("[Annotator \"C:\\\\\"]\n"));

    TagSet read;
    std::istringstream in(text);
    in >> read;
    EXPECT_EQ(name, read.get("Black"));
    EXPECT_EQ("C:\\", read.get("Annotator"));
    // Writing the read set again gives the same text, so for these values unescaping undoes
    // escaping.
    EXPECT_EQ(text, written(read));
}

TEST(TagSetTest, ReadingStopsAtTheFirstCharacterThatIsNotABracket) {
    TagSet tags;
    // Leading blanks and an empty line between tags are skipped. The '1' of the movetext is left
    // in the stream for the next reader.
    std::istringstream in("[Event \"Open 2\"]\n  [Round \"3\"]\n\n1. e4 e5 *");
    in >> tags;
    EXPECT_EQ("Open 2", tags.get("Event"));
    EXPECT_EQ("3", tags.get("Round"));
    std::string next;
    in >> next;
    EXPECT_EQ("1.", next);
}

TEST(TagSetTest, AMalformedPairEndsTheReadingAndIsNotTaken) {
    // In order, the cases are a missing opening quote, a missing closing bracket, no blank between
    // name and value, input ending inside the value, input ending after a backslash, and input
    // ending after the name.
    const std::vector<std::string> inputs = {
        "[Site \"here\"]\n[Event Open\"]\n[Round \"9\"]",
        "[Site \"here\"]\n[Event \"Open\"\n[Round \"9\"]",
        "[Site \"here\"]\n[Event\"Open\"]\n[Round \"9\"]",
        "[Site \"here\"]\n[Event \"Open",
        "[Site \"here\"]\n[Event \"Open\\",
        "[Site \"here\"]\n[Event",
    };
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        TagSet tags;
        std::istringstream in(input);
        in >> tags;
        // The stream fails. Site, read before the bad pair, is kept. Neither the bad Event nor the
        // later Round is taken, so both keep their defaults.
        EXPECT_TRUE(in.fail());
        EXPECT_EQ("here", tags.get("Site"));
        EXPECT_EQ("?", tags.get("Event"));
        EXPECT_EQ("?", tags.get("Round"));
    }
}

TEST(TagSetTest, ABackslashBeforeAnyOtherCharacterStaysInTheValue) {
    TagSet tags;
    // In a\b\\c the backslash before b is kept as it stands, while the doubled backslash becomes
    // one, which gives a\b\c.
    std::istringstream in("[Site \"a\\b\\\\c\"]");
    in >> tags;
    EXPECT_EQ("a\\b\\c", tags.get("Site"));
}

}  // namespace
}  // namespace Orvex::Testing
