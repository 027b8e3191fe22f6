/*
 * Holds one game's tag section and move tree and reads or writes them as PGN, tags first. Moves
 * pass through to the move text, which replays them on its own game.
 */
#include "game/GameRecord.h"

#include <iostream>

namespace Orvex {

GameRecord::GameRecord() = default;

void GameRecord::setTag(const std::string& name, const std::string& value) { mTagSet.set(name, value); }

// Numbers are stored as text: 40 becomes "40".
void GameRecord::setTag(const std::string& name, int value) { mTagSet.set(name, std::to_string(value)); }

std::string GameRecord::getTag(const std::string& name) { return mTagSet.get(name); }

void GameRecord::addMove(const SmartPointer<Move>& move) { mMoveText.addMove(move); }

bool GameRecord::addMove(const std::string& san) { return mMoveText.addMove(san); }

void GameRecord::addVariation(const std::vector<SmartPointer<Move>>& moves) {
    // beginVariation takes back the last move, so the moves here are played from the position
    // before it.
    mMoveText.beginVariation();
    for (const SmartPointer<Move>& move : moves) mMoveText.addMove(move);
    mMoveText.endVariation();
}

// The move text ends with a blank or a line end, so the result follows it directly.
void GameRecord::write(std::ostream& out) {
    out << mTagSet;
    mMoveText.write(out);
    out << mTagSet.get("Result") << std::endl;
}

void GameRecord::read(std::istream& in) {
    in >> mTagSet;
    mMoveText.read(in);
}

void GameRecord::printTags() const { mTagSet.write(std::cout); }

}  // namespace Orvex
