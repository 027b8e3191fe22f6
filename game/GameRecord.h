#ifndef ORVEX_GAMERECORD_H
#define ORVEX_GAMERECORD_H

#include <iosfwd>
#include <string>
#include <vector>

#include "board/MoveList.h"
#include "game/MoveText.h"
#include "game/TagSet.h"

namespace Orvex {

class Move;

// One game as a PGN record: the tag section, the move text from the start position and
// the result.
class GameRecord {
public:
    GameRecord();

    void setTag(const std::string& name, const std::string& value);
    void setTag(const std::string& name, int value);
    std::string getTag(const std::string& name);

    void addMove(const SmartPointer<Move>& move);
    bool addMove(const std::string& san);
    // The moves become an alternative to the last move; the record ends where it stood.
    void addVariation(const std::vector<SmartPointer<Move>>& moves);
    // The move text, for stepping it back with its game.
    MoveText& moveText() { return mMoveText; }

    void write(std::ostream& out);
    void read(std::istream& in);
    void printTags() const;

    int plyCount() const { return mMoveText.plyCount(); }
    std::string getForsytheString(int ply) { return mMoveText.getForsytheString(ply); }
    SmartPointer<Move> moveAt(int index) { return mMoveText.moveAt(index); }

private:
    TagSet mTagSet;
    MoveText mMoveText;
};

}  // namespace Orvex

#endif
