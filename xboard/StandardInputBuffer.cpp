#include "xboard/StandardInputBuffer.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <cctype>

namespace Orvex::XBoard {

StandardInputBuffer::StandardInputBuffer() {
    setg(mBuffer, mBuffer, mBuffer);
}

bool StandardInputBuffer::holdsWord() {
    while (gptr() < egptr() && std::isspace(static_cast<unsigned char>(*gptr())))
        gbump(1);
    return gptr() < egptr();
}

bool StandardInputBuffer::waitReadable(const sigset_t& maskDuringWait) {
    pollfd input{};
    input.fd = STDIN_FILENO;
    input.events = POLLIN;
    // Any event counts: data, a hang-up (the end of the input) or a descriptor that is
    // not open; the read that follows tells which.
    return ppoll(&input, 1, nullptr, &maskDuringWait) > 0 || errno != EINTR;
}

bool StandardInputBuffer::isReadable() {
    pollfd input{};
    input.fd = STDIN_FILENO;
    input.events = POLLIN;
    return poll(&input, 1, 0) > 0;
}

StandardInputBuffer::int_type StandardInputBuffer::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    ssize_t count;
    do {
        count = read(STDIN_FILENO, mBuffer, sizeof mBuffer);
    } while (count < 0 && errno == EINTR);
    if (count <= 0)
        return traits_type::eof();
    setg(mBuffer, mBuffer, mBuffer + count);
    return traits_type::to_int_type(*gptr());
}

}  // namespace Orvex::XBoard
