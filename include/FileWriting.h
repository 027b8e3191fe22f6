#ifndef ORVEX_FILEWRITING_H
#define ORVEX_FILEWRITING_H

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

// Writing the engine's files so that a program killed in the middle leaves each one either
// as it was or complete, never cut short.
namespace Orvex::FileWriting {

// Writes the whole text, going on after a signal interrupts a call.
inline bool writeAll(int descriptor, const std::string& text) {
    const char* next = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, next, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

inline bool syncToDisk(int descriptor) {
    int result;
    do result = ::fsync(descriptor);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

// Writes the text to the temporary file path + ".tmp" and renames it over the file once it
// is on disk. The temporary name is fixed, so a temporary left by a killed program is
// replaced by the next save instead of piling up. False, with the file as it was, when any
// step fails.
inline bool replaceFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    // O_EXCL after the unlink: a link planted in the temporary's place is never followed.
    ::unlink(temporary.c_str());
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (descriptor < 0) return false;
    bool written = writeAll(descriptor, text) && syncToDisk(descriptor);
    written = ::close(descriptor) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Appends the text to the file in one write, so that a reader never finds a part of it.
inline bool appendToFile(const std::string& path, const std::string& text) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (descriptor < 0) return false;
    const bool written = writeAll(descriptor, text);
    return ::close(descriptor) == 0 && written;
}

}  // namespace Orvex::FileWriting

#endif
