// The generated data tree the tests and the soak play on, and whole-file reads; no test
// framework needed, so programs beside the tests can use it too.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test_files {

// The generated data tree: the build folder when the build made one, else the folder
// TAZZLE_DATA_DIR names (the sanitizer builds make none); empty when there is neither.
inline std::filesystem::path GeneratedDataTree() {
    const std::filesystem::path built = TAZZLE_BINARY_DIR;
    if (std::filesystem::exists(built / "data.stamp")) return built;
    if (const char* env = std::getenv("TAZZLE_DATA_DIR")) {
        if (std::filesystem::exists(std::filesystem::path(env) / "tazzle.ini")) return env;
    }
    return {};
}

// The file's bytes as text; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace test_files
