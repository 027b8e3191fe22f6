#ifndef ORVEX_XBOARD_OPENINGBOOK_H
#define ORVEX_XBOARD_OPENINGBOOK_H

#include <set>
#include <string>

#include "xboard/OpeningBookNode.h"

namespace Orvex {

class InputPoller;

// A learning opening book: a tree of the moves of past games in SAN, with value bounds
// backed up from the leaves and per position at most one novelty found by a search. It
// follows the current game from the root and grows with every move that leaves it. Its
// messages are appended to "opening.log".
class OpeningBook {
public:
    OpeningBook();
    virtual ~OpeningBook();
    OpeningBook(const OpeningBook&) = delete;
    OpeningBook& operator=(const OpeningBook&) = delete;

    // False when the file cannot be opened; the book then stays as it was. A file that
    // does not parse is read as far as it goes and is never saved over afterwards.
    bool load(const char* path);
    // Replaces the file at once through a temporary file in the same folder. False when
    // that fails or when the file is one whose load did not parse.
    bool save(const char* path);

    // Follows the book with a move of the current game, adding it when it is new.
    void movePlayed(const std::string& san);
    // The book's move for the current position in SAN, or "-" for none.
    std::string chooseMove();
    // Gives the shallowest book position without a novelty, in list order, a search of the
    // given seconds for one. The depth of that position, or -1 when none could get one or
    // the poller, asked during the search, stopped it.
    int investigate(double seconds, InputPoller* poller = nullptr);
    // Back to the root and in book for a new game; the tree is unchanged.
    void restart();

    // Which of count choices a draw of rand() picks.
    static int drawIndex(int count, int draw);

    OpeningBookNode& root() { return mRoot; }
    OpeningBookNode* current() const { return mCurrent; }
    bool inBook() const { return mInBook; }

private:
    OpeningBookNode mRoot;
    OpeningBookNode* mCurrent;
    bool mInBook;
    // Paths whose last load did not parse.
    std::set<std::string> mUnparsedFiles;
};

}  // namespace Orvex

#endif
