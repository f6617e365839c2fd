// Reads the project's own sources line by line, for the tests that check how the code is
// laid out: the rooms' includes, the marks of the quirks kept on purpose.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace source_lines {

// Calls line(file, number, text) for every line of every .h and .cpp file below
// root/folder, files in name order; file is relative to root, as a message names it.
template <typename Line>
void ForEachLine(const std::filesystem::path& root, const std::string& folder, Line&& line) {
    namespace fs = std::filesystem;
    if (!fs::is_directory(root / folder)) return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string name = fs::relative(file, root).generic_string();
        std::ifstream in(file);
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) line(name, number, text);
    }
}

}  // namespace source_lines
