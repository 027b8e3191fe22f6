#ifndef ORVEX_XBOARD_STANDARDINPUTBUFFER_H
#define ORVEX_XBOARD_STANDARDINPUTBUFFER_H

#include <signal.h>

#include <streambuf>

namespace Orvex::XBoard {

// Reads descriptor 0 through a buffer of its own. A wait on the descriptor cannot see
// characters that a stream has already read ahead; with this buffer the engine knows
// whether any wait in it before it waits for the descriptor.
class StandardInputBuffer : public std::streambuf {
public:
    StandardInputBuffer();

    // Whether characters other than blanks, read from the descriptor, wait in the buffer.
    // Blanks before them are dropped: this is asked between commands, where a word read
    // would skip them anyway.
    bool holdsWord();

    // Waits with the given signal mask in effect until the descriptor is readable or at
    // its end (true), or until a signal that the mask lets through has been handled
    // (false). Signals blocked outside the wait cannot slip in before it begins.
    static bool waitReadable(const sigset_t& maskDuringWait);
    // Whether the descriptor is readable or at its end now, without waiting.
    static bool isReadable();

protected:
    int_type underflow() override;

private:
    char mBuffer[4096];
};

}  // namespace Orvex::XBoard

#endif
