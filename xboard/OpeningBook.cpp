#include "xboard/OpeningBook.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "../include/FileWriting.h"

namespace Orvex {

namespace {

std::ofstream openLog() {
    return std::ofstream(OpeningBookNode::logFile, std::ios::app);
}

}  // namespace

OpeningBook::OpeningBook() : mCurrent(&mRoot), mInBook(true) {}

OpeningBook::~OpeningBook() = default;

bool OpeningBook::load(const char* path) {
    std::ifstream in(path);
    if (!in)
        return false;
    // A file of nothing but white space holds no book yet.
    in >> std::ws;
    bool parsed = true;
    if (!in.eof()) {
        parsed = mRoot.read(in);
        char trailing;
        if (in >> trailing)
            parsed = false;  // text after the root's closing bracket
    }
    if (parsed)
        mUnparsedFiles.erase(path);
    else
        mUnparsedFiles.insert(path);
    return true;
}

bool OpeningBook::save(const char* path) {
    // What did not parse may still hold lines of value: it is kept for repair by hand.
    if (mUnparsedFiles.count(path)) {
        std::cerr << "error: the book file " << path << " did not parse; it is not overwritten"
                  << std::endl;
        return false;
    }
    std::ostringstream text;
    mRoot.write(text);
    return FileWriting::replaceFile(path, text.str());
}

void OpeningBook::movePlayed(const std::string& san) {
    // Step 1. A move already in the book only moves the game along the tree.
    for (OpeningBookNode* child = mCurrent->mFirstChild; child; child = child->mNextSibling) {
        if (child->mMove == san) {
            mCurrent = child;
            return;
        }
    }
    // Step 2. The game leaves the book: said once per game.
    if (mInBook)
        openLog() << "tellics whisper Out of book." << std::endl;
    mInBook = false;
    // Step 3. The rest of the game becomes a new book line.
    OpeningBookNode* node = new OpeningBookNode;
    node->mMove = san;
    mCurrent->addChild(node);
    // Step 4. A novelty that was played is now an ordinary move of the book.
    if (mCurrent->mHasNovelty && mCurrent->mNoveltyMove == san) {
        mCurrent->mNoveltyMove.clear();
        mCurrent->mHasNovelty = false;
    }
    mCurrent = node;
    node->backUp();
}

int OpeningBook::drawIndex(int count, int draw) {
    // Rounded to double at each step, also where the FPU computes in extended precision.
    volatile double scaled = double(count) * 4.656612875245797e-10;  // the double nearest 1/(2^31 - 1)
    volatile double x = scaled * double(draw);
    int index = static_cast<int>(std::floor(x));
    return index < count ? index : count - 1;
}

std::string OpeningBook::chooseMove() {
    std::ofstream log = openLog();
    OpeningBookNode& node = *mCurrent;
    if (node.mWon) {
        // A won position: any move to a position that is not won, at random.
        log << "tellics whisper Bookvalue: won position" << std::endl;
        log << "tellics whisper Options: ";
        int options = 0;
        for (OpeningBookNode* child = node.mFirstChild; child; child = child->mNextSibling) {
            if (!child->mWon) {
                log << child->mMove << ' ';
                ++options;
            }
        }
        log << std::endl;
        if (options == 0)
            return "-";
        int index = drawIndex(options, std::rand());
        OpeningBookNode* chosen = node.mFirstChild;
        // The index counts only the children that are not won.
        while (chosen->mWon || index-- > 0)
            chosen = chosen->mNextSibling;
        log << "tellics whisper Choosing: " << chosen->mMove << std::endl;
        return chosen->mMove;
    }
    // Otherwise the move that gives the lower bound, or else the novelty.
    for (OpeningBookNode* child = node.mFirstChild; child; child = child->mNextSibling) {
        if (child->mUpper == -node.mLower) {
            log << "tellics whisper bookvalue: " << node.mLower << std::endl;
            log << "tellics whisper Playing: " << child->mMove << std::endl;
            return child->mMove;
        }
    }
    if (node.mHasNovelty) {
        log << "tellics whisper playing novelty " << node.mNoveltyMove << std::endl;
        return node.mNoveltyMove;
    }
    return "-";
}

int OpeningBook::investigate(double seconds, InputPoller* poller) {
    for (int depth = 0; depth < 70; ++depth) {
        switch (mRoot.investigateAtDepth(depth, seconds, poller)) {
        case OpeningBookNode::Novelty::found:
            return depth;
        case OpeningBookNode::Novelty::stopped:
            return -1;
        case OpeningBookNode::Novelty::none:
            break;
        }
    }
    return -1;
}

void OpeningBook::restart() {
    mCurrent = &mRoot;
    mInBook = true;
}

}  // namespace Orvex
