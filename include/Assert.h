#ifndef ORVEX_ASSERT_H
#define ORVEX_ASSERT_H

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace Orvex {

// Reports a broken programming invariant and stops. The source is named after its
// class: the file name without folder and extension.
[[noreturn]] inline void assertionFailed(const char* expression, const char* file, int line,
                                         const char* function) {
    const char* name = std::strrchr(file, '/');
    name = name ? name + 1 : file;
    const char* dot = std::strrchr(name, '.');
    std::cerr.flush();
    std::cerr << std::string(name, dot ? dot : name + std::strlen(name)) << ':' << line << ": "
              << function << ": Assertion `" << expression << "' failed." << std::endl;
    std::abort();
}

}  // namespace Orvex

// Always active: the engine relies on these checks in every build.
#define ORVEX_ASSERT(expression)                                                          \
    ((expression) ? static_cast<void>(0)                                                  \
                  : ::Orvex::assertionFailed(#expression, __FILE__, __LINE__, __PRETTY_FUNCTION__))

#endif
