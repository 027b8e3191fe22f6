#ifndef ORVEX_LETTERINDEXES_H
#define ORVEX_LETTERINDEXES_H

namespace Orvex {

// Position of each character in a fixed list of FEN letters, -1 for characters not in it;
// built at compile time so that the board and the hash tables look letters up directly.
class LetterIndexes {
public:
    constexpr explicit LetterIndexes(const char* letters) : mIndex() {
        for (int c = 0; c < 256; ++c) mIndex[c] = -1;
        for (int k = 0; letters[k]; ++k) mIndex[static_cast<unsigned char>(letters[k])] = static_cast<signed char>(k);
    }
    constexpr int operator[](char letter) const { return mIndex[static_cast<unsigned char>(letter)]; }

private:
    signed char mIndex[256];
};

}  // namespace Orvex

#endif
