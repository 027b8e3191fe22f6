#ifndef ORVEX_PLACEMENTREADER_H
#define ORVEX_PLACEMENTREADER_H

#include <iosfwd>

namespace Orvex {

class Board;

// Reads the piece-placement field of a FEN onto a board.
class PlacementReader {
public:
    PlacementReader(Board& board, std::istream& in) : mBoard(&board), mIn(&in) {}
    // Clears the board and reads ranks 8 to 1, stopping right after rank 1. False when a
    // '/' is missing, a letter names no piece or the text ends early; the squares read so
    // far stay on the board.
    bool read();

private:
    Board* mBoard;
    std::istream* mIn;
};

}  // namespace Orvex

#endif
