#include "game/MoveText.h"

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "../include/Assert.h"
#include "board/Move.h"

namespace Orvex {

namespace {

// How far a line may run before the next separator breaks it.
constexpr int LastColumn = 74;

std::string printed(const Move& move) {
    std::ostringstream text;
    move.print(text);
    return text.str();
}

bool isMoveNumber(const std::string& word) {
    return std::isdigit(static_cast<unsigned char>(word.front())) && word.back() == '.';
}

bool isResult(const std::string& word) {
    return word == "1-0" || word == "0-1" || word == "1/2-1/2" || word == "*";
}

}  // namespace

MoveText::Node::Node(Node* parent, const SmartPointer<Move>& move)
    : parent(parent), next(nullptr), variation(nullptr), move(move) {}

MoveText::Node::~Node() {
    delete next;
    delete variation;
}

MoveText::MoveText() : mRoot(nullptr, SmartPointer<Move>()), currentNode(&mRoot), mPly(0), mColumn(0) {}

MoveText::~MoveText() = default;

void MoveText::addMove(const SmartPointer<Move>& move) {
    // Another game's move object holds that game's pieces while it is made there; playing
    // it here too would make two boards share them.
    SmartPointer<Move> own = ownMove(*move);
    if (!own) {
        std::cerr << "illegal move " << *move << std::endl;
        mGame.board().print(std::cerr);
        throw std::runtime_error("illegal move");
    }
    addOwnMove(own);
}

bool MoveText::addMove(const std::string& san) {
    SanNotation notation(san, mGame);
    // SAN names pseudo-legal moves; one that leaves its king attacked would let the next
    // move take the king.
    if (!notation.isValid() || !mGame.isLegalMove(*notation.move())) return false;
    addOwnMove(notation.move());
    return true;
}

void MoveText::addOwnMove(const SmartPointer<Move>& move) {
    move->makeOn(mGame);
    ++mPly;
    Node* node = new Node(currentNode, move);
    if (!currentNode->next) {
        currentNode->next = node;
    } else {
        Node* last = currentNode->next;
        while (last->variation) last = last->variation;
        last->variation = node;
    }
    currentNode = node;
}

// The generated move with the same squares and the same printed text: the text tells the
// promotion pieces apart, which PromotingCapture::equals does not.
SmartPointer<Move> MoveText::ownMove(const Move& move) {
    MoveList moves;
    moves.reserve(256);
    mGame.generateMoves(moves, false);
    const std::string text = printed(move);
    for (const SmartPointer<Move>& candidate : moves)
        if (candidate->origin().index() == move.origin().index() &&
            candidate->destination().index() == move.destination().index() && printed(*candidate) == text)
            return candidate;
    return SmartPointer<Move>();
}

void MoveText::play(Node* node) {
    node->move->makeOn(mGame);
    ++mPly;
    currentNode = node;
}

void MoveText::backward() {
    ORVEX_ASSERT(currentNode);
    ORVEX_ASSERT(currentNode->move);
    currentNode->move->takeBackOn(mGame);
    currentNode = currentNode->parent;
    --mPly;
}

void MoveText::forward() {
    ORVEX_ASSERT(currentNode->next);
    play(currentNode->next);
}

void MoveText::rewind() {
    while (currentNode != &mRoot) backward();
}

void MoveText::beginVariation() {
    Node* alternativeTo = currentNode;
    backward();
    mVariationStack.push(alternativeTo);
}

// Back onto the move the variation was begun from, which need not be the main move of the
// branch point: a variation may begin inside another one.
void MoveText::endVariation() {
    ORVEX_ASSERT(!mVariationStack.empty());
    Node* alternativeTo = mVariationStack.top();
    mVariationStack.pop();
    while (currentNode != alternativeTo->parent) backward();
    play(alternativeTo);
}

bool MoveText::standsOnBranchPoint() const {
    return !mVariationStack.empty() && currentNode == mVariationStack.top()->parent;
}

int MoveText::plyCount() const {
    int count = 0;
    for (const Node* node = mRoot.next; node; node = node->next) ++count;
    return count;
}

SmartPointer<Move> MoveText::moveAt(int index) {
    rewind();
    for (int step = 0; step <= index; ++step) forward();
    return currentNode->move;
}

std::string MoveText::getForsytheString(int ply) {
    ORVEX_ASSERT(ply <= plyCount());
    rewind();
    for (int step = 0; step < ply; ++step) forward();
    return mGame.getForsytheString();
}

SanNotation MoveText::lastMoveSan() {
    Node* node = currentNode;
    backward();
    SanNotation notation(node->move, mGame);
    play(node);
    return notation;
}

void MoveText::playRandomContinuation(std::ostream& out) {
    int count = 0;
    for (Node* node = currentNode->next; node; node = node->variation) ++count;
    if (count == 0) {
        out << "resign";
        return;
    }
    Node* chosen = currentNode->next;
    for (int k = std::rand() % count; k > 0; --k) chosen = chosen->variation;
    out << "move " << san(chosen->move);
    play(chosen);
}

bool MoveText::follow(const std::string& text) {
    for (Node* node = currentNode->next; node; node = node->variation) {
        if (san(node->move) == text) {
            play(node);
            return true;
        }
    }
    return false;
}

std::string MoveText::san(const SmartPointer<Move>& move) { return SanNotation(move, mGame).toString(); }

void MoveText::write(std::ostream& out) {
    // Step 1. Note the path to the current node, then write from the root.
    std::vector<Node*> path;
    for (Node* node = currentNode; node != &mRoot; node = node->parent) path.push_back(node);
    rewind();
    mColumn = 0;
    writeFrom(out);
    // Step 2. Back to where the move text stood: its owner may still step it back.
    for (auto node = path.rbegin(); node != path.rend(); ++node) play(*node);
}

// Writes the alternatives in the current position and everything behind them; the own
// game stands at the current node before and after.
void MoveText::writeFrom(std::ostream& out) {
    Node* main = currentNode->next;
    if (!main) return;
    // Step 1. The main move, numbered when White moves, then its comment.
    if (mPly % 2 == 0) writeMoveNumber(out, false);
    countedWrite(out, san(main->move));
    writeSeparator(out);
    writeComment(out, *main);
    // Step 2. Each alternative in brackets, numbered, with its own continuation.
    for (Node* alternative = main->variation; alternative; alternative = alternative->variation) {
        countedWrite(out, '(');
        writeSeparator(out);
        writeMoveNumber(out, mPly % 2 == 1);
        countedWrite(out, san(alternative->move));
        writeSeparator(out);
        writeComment(out, *alternative);
        play(alternative);
        writeFrom(out);
        countedWrite(out, ')');
        writeSeparator(out);
        backward();
    }
    // Step 3. The main continuation.
    play(main);
    writeFrom(out);
    backward();
}

void MoveText::writeMoveNumber(std::ostream& out, bool withDots) {
    countedWrite(out, mPly / 2 + 1);
    countedWrite(out, '.');
    if (withDots) countedWrite(out, "..");
    writeSeparator(out);
}

void MoveText::writeComment(std::ostream& out, const Node& node) {
    if (node.comment.empty()) return;
    countedWrite(out, '{');
    writeSeparator(out);
    countedWrite(out, node.comment);
    writeSeparator(out);
    countedWrite(out, '}');
    writeSeparator(out);
}

template <class T>
void MoveText::countedWrite(std::ostream& out, const T& token) {
    std::ostringstream text;
    text << token;
    mColumn += static_cast<int>(text.str().size());
    out << text.str();
}

// A line ends right after the first token that takes it past the last column; tokens
// are never split.
void MoveText::writeSeparator(std::ostream& out) {
    if (mColumn <= LastColumn) {
        out << ' ';
        ++mColumn;
    } else {
        out << std::endl;
        mColumn = 0;
    }
}

void MoveText::read(std::istream& in) {
    std::string word;
    while (in >> word) {
        if (isMoveNumber(word)) continue;
        if (isResult(word)) break;
        if (word == "{") {
            readComment(in);
        } else if (word == "(") {
            // A bracket needs a move before it on its own line: none at the root, and none
            // yet right after another "(".
            if (currentNode == &mRoot || standsOnBranchPoint()) break;
            beginVariation();
        } else if (word == ")") {
            if (mVariationStack.empty()) break;
            endVariation();
        } else if (!addMove(word)) {
            break;
        }
    }
    rewind();
    // The root has no open variation.
    while (!mVariationStack.empty()) mVariationStack.pop();
}

void MoveText::readComment(std::istream& in) {
    std::string comment, word;
    while (in >> word && word != "}") {
        if (!comment.empty()) comment += ' ';
        comment += word;
    }
    currentNode->comment = comment;
}

}  // namespace Orvex
