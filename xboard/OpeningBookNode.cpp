#include "xboard/OpeningBookNode.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <vector>

#include "board/Move.h"
#include "evaluation/PositionalEvaluation.h"
#include "game/Game.h"
#include "game/SanNotation.h"
#include "../include/Assert.h"
#include "search/HistoryAlphaBeta.h"
#include "search/RealTimer.h"

namespace {

const float kInfinity = Orvex::Evaluation::infinity;

// A field that cannot be read keeps its value.
template <class T>
void readField(std::istream& in, T& field) {
    T value;
    if (in >> value)
        field = value;
}

// Deletes every node of the tree below node, read as a binary tree (first child to the
// left, next sibling to the right): a left subtree is rotated to the right until the node
// has none, then the node goes. No recursion and no memory of its own, however deep or
// long the book.
void deleteTree(OpeningBookNode* node) {
    while (node) {
        if (OpeningBookNode* child = node->mFirstChild) {
            node->mFirstChild = child->mNextSibling;
            child->mNextSibling = node;
            node = child;
        } else {
            OpeningBookNode* next = node->mNextSibling;
            node->mNextSibling = nullptr;
            delete node;
            node = next;
        }
    }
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
    deleteTree(mNextSibling);
    deleteTree(mFirstChild);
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
    OpeningBookNode* node = this;
    for (;;) {
        out << '\n' << std::flush;
        out << "( " << node->mMove << ' ' << (node->mWon ? 1 : 0) << ' ' << node->mLower << ' '
            << node->mUpper << ' ' << (node->mHasNovelty ? 1 : 0) << ' ';
        if (node->mHasNovelty)
            out << node->mNoveltyValue << ' ' << node->mNoveltyMove << ' ';
        if (node->mFirstChild) {
            node = node->mFirstChild;
            continue;
        }
        // A node without children is complete, and so is every parent whose last child
        // was completed.
        out << ") ";
        while (!node->mNextSibling) {
            node = node->mParent;
            if (node == mParent)
                return;
            out << ") ";
        }
        node = node->mNextSibling;
    }
}

bool OpeningBookNode::readFields(std::istream& in) {
    char bracket = 0;
    in >> bracket;
    readField(in, mMove);
    readField(in, mWon);
    readField(in, mLower);
    readField(in, mUpper);
    readField(in, mHasNovelty);
    if (mHasNovelty) {
        readField(in, mNoveltyValue);
        readField(in, mNoveltyMove);
    }
    return bracket == '(';
}

bool OpeningBookNode::read(std::istream& in) {
    bool wellFormed = readFields(in);
    // The node whose children are being read; a ")" completes it.
    OpeningBookNode* node = this;
    for (;;) {
        char next;
        // The text ended (or a field failed) before the closing bracket.
        if (!(in >> next))
            return false;
        if (next == '(') {
            in.putback(next);
            OpeningBookNode* child = new OpeningBookNode;
            wellFormed = child->readFields(in) && wellFormed;
            node->addChild(child);
            node = child;
            continue;
        }
        // Any other character ends the node being read, the enclosing one goes on.
        if (next != ')') {
            std::cerr << "error: " << next << std::endl;
            wellFormed = false;
        }
        if (node == this)
            return wellFormed;
        node = node->mParent;
    }
}

OpeningBookNode* OpeningBookNode::nextInPreorder(const OpeningBookNode* chainParent) {
    if (mFirstChild)
        return mFirstChild;
    for (OpeningBookNode* node = this; node != chainParent; node = node->mParent) {
        if (node->mNextSibling)
            return node->mNextSibling;
    }
    return nullptr;
}

void OpeningBookNode::printLine(std::ostream& out) {
    std::vector<const OpeningBookNode*> line;
    for (const OpeningBookNode* node = this; node; node = node->mParent)
        line.push_back(node);
    for (auto node = line.rbegin(); node != line.rend(); ++node) {
        if ((*node)->mMove != "-")
            out << (*node)->mMove << ' ';
    }
}

int OpeningBookNode::countLines() {
    int lines = 0;
    for (OpeningBookNode* node = this; node; node = node->nextInPreorder(mParent))
        lines += node->mFirstChild ? 0 : 1;
    return lines;
}

int OpeningBookNode::countNodes() {
    int nodes = 0;
    for (OpeningBookNode* node = this; node; node = node->nextInPreorder(mParent))
        ++nodes;
    return nodes;
}

bool OpeningBookNode::playLineOn(Orvex::Game& game) {
    // The line from the root, or from the nearest node without a move.
    std::vector<const OpeningBookNode*> line;
    for (const OpeningBookNode* node = this; node && node->mMove != "-"; node = node->mParent)
        line.push_back(node);
    for (auto node = line.rbegin(); node != line.rend(); ++node) {
        Orvex::SmartPointer<Orvex::Move> move = Orvex::SanNotation((*node)->mMove, game).move();
        // A move that leaves the own king attacked would let a search capture that king.
        if (!move.get() || !game.isLegalMove(*move))
            return false;
        move->makeOn(game);
    }
    return true;
}

OpeningBookNode::Novelty OpeningBookNode::findNovelty(double seconds, Orvex::InputPoller* poller) {
    ORVEX_ASSERT(seconds > 0);
    if (mHasNovelty)
        return Novelty::none;
    Orvex::Game game;
    if (!playLineOn(game))
        return Novelty::none;

    // Step 1. The candidates: legal moves whose text is not among the children's moves.
    Orvex::MoveList moves;
    moves.reserve(256);
    game.generateMoves(moves, false);
    Orvex::MoveList candidates;
    candidates.reserve(256);
    for (const Orvex::SmartPointer<Orvex::Move>& move : moves) {
        if (!game.isLegalMove(*move))
            continue;
        const std::string san = Orvex::SanNotation(move, game).toString();
        bool inBook = false;
        for (OpeningBookNode* child = mFirstChild; child; child = child->mNextSibling)
            inBook = inBook || child->mMove == san;
        if (!inBook)
            candidates.push_back(move);
    }
    if (candidates.empty())
        return Novelty::none;

    // Step 2. What the book knows of the node.
    std::ofstream log(logFile, std::ios::app);
    log << "investigating line: " << std::endl;
    printLine(log);
    log << std::endl;
    if (mWon)
        log << "won position" << std::endl;
    else
        log << "current value: " << mLower << std::endl;
    log << "children:" << std::endl;
    for (OpeningBookNode* child = mFirstChild; child; child = child->mNextSibling) {
        log << ' ' << child->mMove << "  ";
        if (child->mWon)
            log << -child->mUpper;
        else
            log << "won!";
        log << std::endl;
    }

    // Step 3. Iterative deepening over the candidates, the best so far searched first.
    // Destroyed in reverse: the search, then the evaluation it was handed, then the game.
    Orvex::PositionalEvaluation evaluation;
    Orvex::HistoryAlphaBeta search(game, poller);
    search.setEvaluation(&evaluation);
    Orvex::RealTimer timer;
    int depth = 0;
    // The first depth always runs, so that there is a move to keep.
    while (depth == 0 || timer.elapsed() < seconds) {
        const Orvex::SmartPointer<Orvex::Move> best = search.getBestMove();
        if (best.get()) {
            auto found = std::find_if(candidates.begin(), candidates.end(),
                                      [&best](const Orvex::SmartPointer<Orvex::Move>& move) { return move->equals(*best); });
            if (found != candidates.end()) {
                candidates.erase(found);
                candidates.insert(candidates.begin(), best);
            }
        }
        search.rootSearch(++depth, candidates);
        // Input waits: the interface comes first, and a search cut short is no result.
        if (search.stopped()) {
            log << "stopped at depth " << depth << std::endl;
            log << "-----\n" << std::endl;
            return Novelty::stopped;
        }
    }

    // Step 4. The best move becomes the novelty.
    const std::string san = Orvex::SanNotation(search.getBestMove(), game).toString();
    const float value = search.getScore();
    log << "depth " << depth << std::endl;
    log << "found move " << san << ", value " << value << std::endl;
    log << "-----\n" << std::endl;
    mNoveltyMove = san;
    mNoveltyValue = value;
    mHasNovelty = true;
    backUp();
    return Novelty::found;
}

OpeningBookNode::Novelty OpeningBookNode::investigateAtDepth(int depth, double seconds, Orvex::InputPoller* poller) {
    // The nodes that many levels below the chain, in list order: down the first children
    // no deeper than that, then along the siblings, climbing back as far as needed.
    OpeningBookNode* node = this;
    int level = 0;
    for (;;) {
        if (level >= depth) {
            const Novelty outcome = node->findNovelty(seconds, poller);
            if (outcome != Novelty::none)
                return outcome;
        } else if (node->mFirstChild) {
            node = node->mFirstChild;
            ++level;
            continue;
        }
        while (!node->mNextSibling) {
            if (level == 0)
                return Novelty::none;
            node = node->mParent;
            --level;
        }
        node = node->mNextSibling;
    }
}

void OpeningBookNode::investigateAll(double seconds) {
    for (OpeningBookNode* node = this; node; node = node->nextInPreorder(mParent)) {
        if (!node->mHasNovelty)
            node->findNovelty(seconds);
    }
}
