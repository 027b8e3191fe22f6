#ifndef ORVEX_TESTS_TEMPORARYDIRECTORY_H
#define ORVEX_TESTS_TEMPORARYDIRECTORY_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TemporaryFolder.h"

namespace Orvex::Testing {

// Makes a fresh folder the working directory for the lifetime of the object, then goes
// back and removes it. The evaluation's feature files are read from and written to the
// working directory, and tests run in parallel.
class TemporaryWorkingDirectory {
public:
    TemporaryWorkingDirectory() : mPrevious(std::filesystem::current_path()) {
        std::filesystem::current_path(mFolder.path(""));
    }
    ~TemporaryWorkingDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(mPrevious, ignored);
    }
    TemporaryWorkingDirectory(const TemporaryWorkingDirectory&) = delete;
    TemporaryWorkingDirectory& operator=(const TemporaryWorkingDirectory&) = delete;

    // The names of the entries in the folder, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mFolder.path("")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path mPrevious;
    TemporaryFolder mFolder;
};

inline void writeFile(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
}

// The whole file, or an empty text when it cannot be read.
inline std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace Orvex::Testing

#endif
