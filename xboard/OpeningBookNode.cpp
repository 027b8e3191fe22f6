#include "xboard/OpeningBookNode.h"

#include <algorithm>
#include <fstream>
#include <iostream>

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

bool OpeningBookNode::findNovelty(double seconds) {
    ORVEX_ASSERT(seconds > 0);
    if (mHasNovelty)
        return false;
    Orvex::Game game;
    if (!playLineOn(game))
        return false;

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
        return false;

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
    Orvex::HistoryAlphaBeta search(game, nullptr);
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
    return true;
}

bool OpeningBookNode::investigateAtDepth(int depth, double seconds) {
    for (OpeningBookNode* node = this; node; node = node->mNextSibling) {
        if (depth <= 0) {
            if (node->findNovelty(seconds))
                return true;
        } else if (node->mFirstChild && node->mFirstChild->investigateAtDepth(depth - 1, seconds)) {
            return true;
        }
    }
    return false;
}

void OpeningBookNode::investigateAll(double seconds) {
    for (OpeningBookNode* node = this; node; node = node->mNextSibling) {
        if (!node->mHasNovelty)
            node->findNovelty(seconds);
        if (node->mFirstChild)
            node->mFirstChild->investigateAll(seconds);
    }
}
