#include "xboard/OpeningBookNode.h"

#include <iostream>

#include "board/Move.h"
#include "evaluation/Evaluation.h"
#include "game/Game.h"
#include "game/SanNotation.h"

namespace {

const float kInfinity = Orvex::Evaluation::infinity;

// A field that cannot be read keeps its value.
template <class T>
void readField(std::istream& in, T& field) {
    T value;
    if (in >> value)
        field = value;
}

}  // namespace

OpeningBookNode::OpeningBookNode()
    : mLower(-kInfinity),
      mNoveltyValue(-kInfinity),
      mUpper(kInfinity),
      mWon(false),
      mParent(nullptr),
      mNextSibling(nullptr),
      mFirstChild(nullptr),
      mMove("-"),
      mHasNovelty(false) {}

OpeningBookNode::~OpeningBookNode() {
    delete mNextSibling;
    delete mFirstChild;
}

void OpeningBookNode::addChild(OpeningBookNode* child) {
    child->mParent = this;
    child->mNextSibling = mFirstChild;
    mFirstChild = child;
}

void OpeningBookNode::backUp() {
    for (OpeningBookNode* node = this; node; node = node->mParent) {
        node->mLower = node->mNoveltyValue;
        // A leaf keeps its won flag and upper bound: the end of a book line is not won.
        if (!node->mFirstChild)
            continue;
        node->mWon = false;
        node->mUpper = -kInfinity;
        node->mLower = node->mHasNovelty ? node->mNoveltyValue : -kInfinity;
        for (OpeningBookNode* child = node->mFirstChild; child; child = child->mNextSibling) {
            if (!child->mWon)
                node->mWon = true;
            if (node->mUpper < -child->mLower)
                node->mUpper = -child->mLower;
            if (node->mLower < -child->mUpper)
                node->mLower = -child->mUpper;
        }
    }
}

void OpeningBookNode::write(std::ostream& out) {
    for (OpeningBookNode* node = this; node; node = node->mNextSibling) {
        out << '\n' << std::flush;
        out << "( " << node->mMove << ' ' << (node->mWon ? 1 : 0) << ' ' << node->mLower << ' '
            << node->mUpper << ' ' << (node->mHasNovelty ? 1 : 0) << ' ';
        if (node->mHasNovelty)
            out << node->mNoveltyValue << ' ' << node->mNoveltyMove << ' ';
        if (node->mFirstChild)
            node->mFirstChild->write(out);
        out << ") ";
    }
}

bool OpeningBookNode::read(std::istream& in) {
    char bracket = 0;
    in >> bracket;
    bool wellFormed = bracket == '(';
    readField(in, mMove);
    readField(in, mWon);
    readField(in, mLower);
    readField(in, mUpper);
    readField(in, mHasNovelty);
    if (mHasNovelty) {
        readField(in, mNoveltyValue);
        readField(in, mNoveltyMove);
    }
    for (;;) {
        char next;
        // The text ended (or a field failed) before the closing bracket.
        if (!(in >> next))
            return false;
        if (next == ')')
            return wellFormed;
        if (next != '(') {
            std::cerr << "error: " << next << std::endl;
            return false;
        }
        in.putback(next);
        OpeningBookNode* child = new OpeningBookNode;
        wellFormed = child->read(in) && wellFormed;
        addChild(child);
    }
}

void OpeningBookNode::printLine(std::ostream& out) {
    if (mParent)
        mParent->printLine(out);
    if (mMove != "-")
        out << mMove << ' ';
}

int OpeningBookNode::countLines() {
    int lines = 0;
    for (OpeningBookNode* node = this; node; node = node->mNextSibling)
        lines += node->mFirstChild ? node->mFirstChild->countLines() : 1;
    return lines;
}

int OpeningBookNode::countNodes() {
    int nodes = 0;
    for (OpeningBookNode* node = this; node; node = node->mNextSibling)
        nodes += 1 + (node->mFirstChild ? node->mFirstChild->countNodes() : 0);
    return nodes;
}

bool OpeningBookNode::playLineOn(Orvex::Game& game) {
    if (mMove == "-")
        return true;
    if (mParent && !mParent->playLineOn(game))
        return false;
    Orvex::SmartPointer<Orvex::Move> move = Orvex::SanNotation(mMove, game).move();
    if (!move.get())
        return false;
    move->makeOn(game);
    return true;
}
