#include "xboard/XBoardBase.h"

#include <cctype>
#include <sstream>

namespace Orvex::XBoard {

namespace {

// A base time as "level" gives it: minutes "M" or minutes and seconds "M:SS".
struct LevelBaseTime {
    int minutes = 0;
    int seconds = 0;
    bool hasSeconds = false;
};

// False when the word is neither form; interfaces send "M:SS" for less than a minute.
bool parseLevelBaseTime(const std::string& word, LevelBaseTime& baseTime) {
    std::istringstream text(word);
    if (!(text >> baseTime.minutes))
        return false;
    if (text.peek() == ':') {
        text.get();
        if (!std::isdigit(text.peek()) || !(text >> baseTime.seconds))
            return false;
        baseTime.hasSeconds = true;
    }
    return text.peek() == std::char_traits<char>::eof();
}

}  // namespace

XBoardBase::XBoardBase(std::istream& in, std::ostream& out) : in(&in), out(&out) {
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
    auto command = commands.find(word);
    if (command != commands.end()) {
        (this->*command->second)();  // virtual: a derived override runs
        return;
    }
    *out << "Error (unknown command): " << word << std::endl;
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
    // Lines longer than 255 characters leave the stream failed, which ends the loop.
    char line[256] = "";
    in->getline(line, sizeof line);
    return line[0] == '\0' ? std::string() : std::string(line + 1);
}

int XBoardBase::readNumber() {
    // Unreadable numbers count as 0 and leave the stream failed, so the next step ends
    // the loop.
    int number = 0;
    *in >> number;
    return in->fail() ? 0 : number;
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
    timeControl.mMovesPerSession = readNumber();
    std::string word;
    *in >> word;
    LevelBaseTime baseTime;
    if (!parseLevelBaseTime(word, baseTime)) {
        baseTime = LevelBaseTime();
        in->setstate(std::ios::failbit);  // like any other unreadable number
    }
    timeControl.setLevel(baseTime.minutes, readNumber());
    if (baseTime.hasSeconds)
        timeControl.setBaseTime(static_cast<int>(60LL * baseTime.minutes + baseTime.seconds));
}

void XBoardBase::name() {
    opponentName = readRestOfLine();
}

void XBoardBase::newGame() {}

void XBoardBase::otim() {
    timeControl.mOpponentTime = readNumber();
}

void XBoardBase::ping() {
    *out << "pong " << readNumber() << std::endl;
}

void XBoardBase::protover() {
    protocolVersion = readNumber();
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
    timeControl.mTime = readNumber();
}

void XBoardBase::usermove() {}

void XBoardBase::white() {}

void XBoardBase::xboard() {}

void XBoardBase::setboard() {}

void XBoardBase::undo() {}

void XBoardBase::remove() {}

void XBoardBase::rating() {
    ownRating = readNumber();
    opponentRating = readNumber();
}

void XBoardBase::ics() {
    *in >> icsHost;
}

void XBoardBase::sd() {
    timeControl.mMode = 1;
    depthLimit = readNumber();
}

void XBoardBase::st() {
    timeControl.mMode = 2;
    timeControl.setBaseTime(readNumber());
}

void XBoardBase::board() {}

}  // namespace Orvex::XBoard
