#ifndef ORVEX_TESTS_DRIVERGAME_H
#define ORVEX_TESTS_DRIVERGAME_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/Move.h"
#include "game/Game.h"
#include "game/SanNotation.h"

namespace Orvex::Testing {

// A game played as the engine's driver plays it: each move is found by its SAN text in
// this game's own generated moves and made here, and the same move object is what the
// driver hands on to its game record.
class DriverGame {
public:
    DriverGame() = default;
    ~DriverGame() {
        while (!mMade.empty()) takeBack();
    }
    DriverGame(const DriverGame&) = delete;
    DriverGame& operator=(const DriverGame&) = delete;

    // The move made, or a null handle (and a failed test) when the text names none.
    SmartPointer<Move> play(const std::string& san) {
        SanNotation notation(san, mGame);
        EXPECT_TRUE(notation.isValid()) << san << " in " << mGame.getEpdString();
        SmartPointer<Move> move = notation.move();
        if (!move) return move;
        move->makeOn(mGame);
        mMade.push_back(move);
        return move;
    }

    void takeBack() {
        mMade.back()->takeBackOn(mGame);
        mMade.pop_back();
    }

    Game& game() { return mGame; }

private:
    Game mGame;
    std::vector<SmartPointer<Move>> mMade;
};

}  // namespace Orvex::Testing

#endif
