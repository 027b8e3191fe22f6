/*
 * Turns the interface's command words into calls of the virtual handlers through the commands
 * table that the constructor fills, and keeps the protocol state that those handlers change. step
 * reads one word, and handleCommand looks it up and calls its handler. Each handler reads its own
 * arguments through readNumber, readDecimal, readLevelBaseTime or readRestOfLine, and the number
 * readers report a bad argument and change nothing. The feature records hold a current and a
 * wanted value. protover announces the unsettled ones, and accepted settles them.
 */
#include "xboard/XBoardBase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace Orvex::XBoard {

namespace {

// The whole word as a number, as std::from_chars reads it (a leading '+' allowed).
template <typename Number>
bool parseWholeWord(const std::string& word, Number& number) {
    const char* first = word.data();
    const char* last = first + word.size();
    // std::from_chars rejects a leading '+', so it is skipped here. The test first != last then
    // rejects both "" and a lone "+". A trailing character also fails the read: "5x" stops with
    // end before last.
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, number);
    return error == std::errc() && end == last && first != last;
}

// A base time as "level" gives it: minutes "M" or minutes and seconds "M:SS".
struct LevelBaseTime {
    int minutes = 0;
    int seconds = 0;
    bool hasSeconds = false;
};

// False when the word is neither form; interfaces send "M:SS" for less than a minute.
bool parseLevelBaseTime(const std::string& word, LevelBaseTime& baseTime) {
    const std::size_t colon = word.find(':');
    // Without a colon, substr(0, npos) is the whole word, so "40" is 40 minutes. For "1:30", the
    // minutes are read from "1".
    if (!parseWholeWord(word.substr(0, colon), baseTime.minutes))
        return false;
    if (colon == std::string::npos)
        return true;
    const std::string seconds = word.substr(colon + 1);
    baseTime.hasSeconds = true;
    // The digit test rejects "1:", and also "1:+30" and "1:-5", which parseWholeWord alone would
    // accept or read as a sign. Minutes may still be negative, and readLevelBaseTime clamps that.
    return !seconds.empty() && std::isdigit(static_cast<unsigned char>(seconds[0])) &&
           parseWholeWord(seconds, baseTime.seconds);
}

bool startsNumber(int character) {
    return std::isdigit(character) || character == '+' || character == '-' || character == '.';
}

}  // namespace

XBoardBase::XBoardBase(std::istream& in, std::ostream& out) : in(&in), out(&out) {
    // Runs before the table is built, so every flag and clock starts from the defaults of a fresh
    // session.
    reset();
    commands = {
        {"accepted", &XBoardBase::accepted}, {"black", &XBoardBase::black},
        {"board", &XBoardBase::board},       {"computer", &XBoardBase::computer},
        {"easy", &XBoardBase::easy},         {"force", &XBoardBase::force},
        {"go", &XBoardBase::go},             {"hard", &XBoardBase::hard},
        {"ics", &XBoardBase::ics},           {"level", &XBoardBase::level},
        {"name", &XBoardBase::name},         {"new", &XBoardBase::newGame},
        {"otim", &XBoardBase::otim},         {"ping", &XBoardBase::ping},
        {"protover", &XBoardBase::protover}, {"quit", &XBoardBase::quit},
        {"random", &XBoardBase::random},     {"rating", &XBoardBase::rating},
        {"rejected", &XBoardBase::rejected}, {"remove", &XBoardBase::remove},
        {"result", &XBoardBase::result},     {"sd", &XBoardBase::sd},
        {"setboard", &XBoardBase::setboard}, {"st", &XBoardBase::st},
        {"time", &XBoardBase::time},         {"undo", &XBoardBase::undo},
        {"usermove", &XBoardBase::usermove}, {"white", &XBoardBase::white},
        {"xboard", &XBoardBase::xboard},
    };
    // Always the base's own records: a derived object does not exist yet.
    XBoardBase::setupFeatures();
}

void XBoardBase::step() {
    std::string word;
    // Also ends the loop on a stream that an unreadable argument left failed.
    if (!(*in >> word)) {
        done = true;
        return;
    }
    if (!handleCommand(word))
        *out << "Error (unknown command): " << word << std::endl;
}

bool XBoardBase::handleCommand(const std::string& word) {
    auto command = commands.find(word);
    if (command == commands.end())
        return false;
    // Kept so that dropBadNumber can name the command whose argument failed.
    currentCommand = word;
    (this->*command->second)();  // virtual: a derived override runs
    return true;
}

void XBoardBase::setupFeatures() {
    features["ping"] = new Feature(0, 1);
    features["setboard"] = new Feature(0, 1);
    features["playother"] = new Feature(0, 0);
    features["san"] = new Feature(0, 0);
    features["usermove"] = new Feature(0, 1);
    features["time"] = new Feature(1, 1);
    features["draw"] = new Feature(1, 1);
    features["sigint"] = new Feature(1, 0);
    features["sigterm"] = new Feature(1, 0);
    features["reuse"] = new Feature(1, 1);
    features["analyze"] = new Feature(1, 0);
    features["colors"] = new Feature(1, 0);
    features["ics"] = new Feature(0, 1);
    features["name"] = new Feature(0, 1);
    features["pause"] = new Feature(0, 0);
}

void XBoardBase::sendFeatures() {
    *out << "feature done=0" << std::endl;
    *out << "feature variants=\"normal\"" << std::endl;
    // The map walks the names alphabetically. Only records whose current value differs from their
    // wanted value are sent: ping (0, 1) goes out as "feature ping=1", while time (1, 1) and san
    // (0, 0) are left out.
    for (const auto& [featureName, record] : features) {
        if (record && !record->isSettled())
            *out << "feature " << featureName << "=" << int(record->wanted()) << std::endl;
    }
    *out << "feature done=1" << std::endl;
}

void XBoardBase::reset() {
    ponder = true;
    computerOpponent = false;
    timeControl.mTime = 0;
    timeControl.mOpponentTime = 0;
    done = false;
    timeControl.mMovesPerSession = 0;
    timeControl.mBaseTime = 0;
    timeControl.mIncrement = 0;
    opponentName.clear();
    engineActive = 1;
    resultText = "*";
    resultComment.clear();
}

XBoardBase::Feature* XBoardBase::feature(const std::string& name) {
    auto entry = features.find(name);
    return entry == features.end() ? nullptr : entry->second;
}

void XBoardBase::acceptFeature(const std::string& name) {
    if (Feature* record = feature(name))
        record->accept();
}

std::string XBoardBase::readRestOfLine() {
    // Starts empty, so a getline that reads nothing at the end of input still yields an empty
    // text.
    char line[256] = "";
    in->getline(line, sizeof line);
    if (in->fail() && !in->eof()) {
        // Longer than 255 characters: the rest of the line is dropped, never read as
        // commands.
        in->clear();
        in->ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    // For "name Bob", the word "name" has been read and the line left is " Bob"; dropping its
    // first character gives "Bob".
    std::string text = line[0] == '\0' ? std::string() : std::string(line + 1);
    // Interfaces that end lines with CR LF would otherwise leave the CR in names and comments.
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}

bool XBoardBase::readNumberWord(std::string& word) {
    numberOnLaterLine = false;
    int next;
    // Blanks are consumed one at a time, so that crossing a newline can be noticed before the word
    // is read.
    while ((next = in->peek()) != std::char_traits<char>::eof() && std::isspace(next)) {
        if (next == '\n')
            numberOnLaterLine = true;
        in->get();
    }
    // A word on a later line that cannot be a number is most likely the next command.
    if (numberOnLaterLine && next != std::char_traits<char>::eof() && !startsNumber(next))
        return false;
    return static_cast<bool>(*in >> word);
}

void XBoardBase::dropBadNumber() {
    // Only a bad word on the command's own line takes the rest of that line with it. A stream that
    // has failed or reached its end has nothing left to drop.
    if (!numberOnLaterLine && in->good())
        in->ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    *out << "Error (bad number): " << currentCommand << std::endl;
}

bool XBoardBase::readNumber(int& number) {
    std::string word;
    if (readNumberWord(word) && parseWholeWord(word, number))
        return true;
    dropBadNumber();
    return false;
}

bool XBoardBase::readDecimal(double& number) {
    std::string word;
    if (readNumberWord(word) && parseWholeWord(word, number) && std::isfinite(number))
        return true;
    dropBadNumber();
    return false;
}

bool XBoardBase::readLevelBaseTime(int& seconds) {
    std::string word;
    LevelBaseTime baseTime;
    if (!readNumberWord(word) || !parseLevelBaseTime(word, baseTime)) {
        dropBadNumber();
        return false;
    }
    // "1:30" gives 60 + 30 = 90 seconds. A negative total such as "-2" becomes 0, and one above
    // maxSeconds is cut to it.
    const long long total = 60LL * baseTime.minutes + baseTime.seconds;
    seconds = static_cast<int>(std::clamp<long long>(total, 0, TimeControl::maxSeconds));
    return true;
}

void XBoardBase::accepted() {
    std::string featureName;
    *in >> featureName;
    acceptFeature(featureName);
}

void XBoardBase::black() {}

void XBoardBase::computer() {
    computerOpponent = true;
}

void XBoardBase::easy() {
    ponder = false;
}

void XBoardBase::force() {
    engineActive = 0;
}

void XBoardBase::go() {
    engineActive = 1;
    think();
}

void XBoardBase::hard() {
    ponder = true;
}

void XBoardBase::level() {
    int moves = 0;
    int baseSeconds = 0;
    double increment = 0;
    // All three arguments are read before anything is stored, so a bad one leaves the old time
    // control whole. "level 40 5 0" gives 40 moves, 300 seconds and no increment.
    if (!readNumber(moves) || !readLevelBaseTime(baseSeconds) || !readDecimal(increment))
        return;
    // Fewer than no moves per period means the whole game.
    timeControl.mMovesPerSession = std::max(moves, 0);
    // Sets the increment and mode 0 (level), with a base of zero that the next line replaces by
    // the parsed seconds.
    timeControl.setLevel(0, increment);
    timeControl.setBaseTime(baseSeconds);  // minutes, or minutes and seconds
}

void XBoardBase::name() {
    opponentName = readRestOfLine();
}

void XBoardBase::newGame() {}

void XBoardBase::otim() {
    int centiseconds = 0;
    if (readNumber(centiseconds))
        timeControl.mOpponentTime = centiseconds;
}

void XBoardBase::ping() {
    int number = 0;
    if (readNumber(number))
        *out << "pong " << number << std::endl;
}

void XBoardBase::protover() {
    int version = 0;
    if (!readNumber(version))
        return;
    protocolVersion = version;
    // Version 1 interfaces know no features, so nothing is announced to them.
    if (protocolVersion > 1)
        sendFeatures();
}

void XBoardBase::quit() {
    done = true;
}

void XBoardBase::random() {}

void XBoardBase::rejected() {
    std::string featureName;
    *in >> featureName;
}

void XBoardBase::result() {
    *in >> resultText;
    resultComment = readRestOfLine();
}

void XBoardBase::time() {
    int centiseconds = 0;
    if (readNumber(centiseconds))
        timeControl.mTime = centiseconds;
}

void XBoardBase::usermove() {}

void XBoardBase::white() {}

void XBoardBase::xboard() {}

void XBoardBase::setboard() {}

void XBoardBase::undo() {}

void XBoardBase::remove() {}

void XBoardBase::rating() {
    int own = 0;
    int opponent = 0;
    if (!readNumber(own) || !readNumber(opponent))
        return;
    ownRating = own;
    opponentRating = opponent;
}

void XBoardBase::ics() {
    *in >> icsHost;
}

void XBoardBase::sd() {
    int depth = 0;
    if (!readNumber(depth))
        return;
    timeControl.mMode = 1;
    // The depth is stored as given, with no check of its range.
    depthLimit = depth;
}

void XBoardBase::st() {
    int seconds = 0;
    if (!readNumber(seconds))
        return;
    timeControl.mMode = 2;
    // In fixed-seconds mode the seconds per move are kept as the base time, clamped between 0 and
    // maxSeconds.
    timeControl.setBaseTime(seconds);
}

void XBoardBase::board() {}

}  // namespace Orvex::XBoard
