#ifndef ORVEX_PLACEMENTREADER_H
#define ORVEX_PLACEMENTREADER_H

#include <iosfwd>

namespace Orvex {

class Board;

// Reads the piece-placement field of a FEN onto a board.
class PlacementReader {
public:
    PlacementReader(Board& board, std::istream& in) : mBoard(&board), mIn(&in) {}
    // Clears the board and reads ranks 8 to 1, stopping right after rank 1. White space may
    // come before the placement, not inside it; ranks are separated by '/' and each holds
    // piece letters and digits 1 to 8 for exactly eight squares; rank 1 must be followed by
    // white space, a '/' or the end of the text. Anything else gives false (only a letter
    // that names no piece writes a message); the squares read so far stay on the board.
    bool read();

private:
    Board* mBoard;
    std::istream* mIn;
};

}  // namespace Orvex

#endif
