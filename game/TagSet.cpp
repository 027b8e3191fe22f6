#include "game/TagSet.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace Orvex {

namespace {

// A value is written between double quotes, so a quote or a backslash in it gets a
// backslash before it, as PGN has it.
std::string escaped(const std::string& value) {
    std::string text;
    for (char c : value) {
        if (c == '"' || c == '\\') text += '\\';
        text += c;
    }
    return text;
}

// Takes the next non-blank character when it is the expected one; fails the stream
// otherwise.
bool expect(std::istream& in, char expected) {
    char c;
    if (in >> c && c == expected) return true;
    in.setstate(std::ios::failbit);
    return false;
}

}  // namespace

TagSet::TagSet() : mRoster{"Event", "Site", "Date", "Round", "White", "Black", "Result"} {
    mTags = {{"Event", "?"}, {"Site", "?"}, {"Date", "????.??.??"}, {"Round", "?"},
             {"White", "?"}, {"Black", "?"}, {"Result", "*"}};
}

TagSet::~TagSet() = default;

std::string TagSet::get(const std::string& name) { return mTags[name]; }

void TagSet::set(const std::string& name, const std::string& value) { mTags[name] = value; }

void TagSet::write(std::ostream& out) const {
    for (const std::string& name : mRoster) writeTag(out, name);
    for (const auto& tag : mTags)
        if (std::find(mRoster.begin(), mRoster.end(), tag.first) == mRoster.end()) writeTag(out, tag.first);
}

void TagSet::writeTag(std::ostream& out, const std::string& name) const {
    const auto tag = mTags.find(name);
    if (tag == mTags.end()) return;
    out << '[' << name << " \"" << escaped(tag->second) << "\"]" << std::endl;
}

void TagSet::read(std::istream& in) {
    while (!in.fail()) {
        in >> std::ws;
        if (in.peek() != '[') return;
        readTag(in);
    }
}

void TagSet::readTag(std::istream& in) {
    std::string name, value;
    if (!expect(in, '[') || !(in >> name) || !expect(in, '"')) return;
    // Step 1. The value up to the closing quote; a backslash takes the quote or backslash
    // after it as a plain character.
    char c;
    bool closed = false;
    while (!closed && in.get(c)) {
        if (c == '"') {
            closed = true;
        } else if (c == '\\' && (in.peek() == '"' || in.peek() == '\\')) {
            value += static_cast<char>(in.get());
        } else {
            value += c;
        }
    }
    // Step 2. The bracket after the value; only a complete pair is taken.
    if (!closed || !expect(in, ']')) return;
    set(name, value);
}

}  // namespace Orvex
