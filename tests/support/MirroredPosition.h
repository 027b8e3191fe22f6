#ifndef ORVEX_TESTS_MIRROREDPOSITION_H
#define ORVEX_TESTS_MIRROREDPOSITION_H

#include <cctype>
#include <string>

namespace Orvex::Testing {

// The FEN placement with the ranks in reverse order and the colours swapped: the same
// position seen from the other side.
inline std::string mirroredPlacement(const std::string& placement) {
    std::string mirrored;
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type slash = placement.find('/', start);
        std::string rank = placement.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        for (char& c : rank) c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                                            : static_cast<char>(std::toupper(c));
        mirrored = mirrored.empty() ? rank : rank + "/" + mirrored;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return mirrored;
}

}  // namespace Orvex::Testing

#endif
