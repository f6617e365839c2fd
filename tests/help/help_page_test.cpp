// The generated help page needs nothing but the page itself: every picture its style
// names lies beside it, and no character needs an emoji font, however it is written
// (as itself, as an HTML entity or as a CSS escape).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/test_files.h"

namespace fs = std::filesystem;

namespace {

fs::path HelpFolder() {
    const fs::path tree = test_files::GeneratedDataTree();
    const fs::path folder = tree / "data/help/english";
    return !tree.empty() && fs::exists(folder / "index.html") ? folder : fs::path();
}

using test_files::ReadText;

// Every character of the page by its code point: UTF-8 as written, numeric entities
// (&#NNN; and &#xHHH;) and CSS escapes (\HHHHHH).
std::vector<uint32_t> CodePoints(const std::string& page) {
    std::vector<uint32_t> points;
    for (size_t i = 0; i < page.size(); ++i) {
        const auto c = static_cast<unsigned char>(page[i]);
        if (c == '&' && i + 2 < page.size() && page[i + 1] == '#') {
            const bool hex = page[i + 2] == 'x' || page[i + 2] == 'X';
            points.push_back(static_cast<uint32_t>(
                std::strtoul(page.c_str() + i + (hex ? 3 : 2), nullptr, hex ? 16 : 10)));
        } else if (c == '\\' && i + 1 < page.size() && std::isxdigit(page[i + 1])) {
            points.push_back(
                static_cast<uint32_t>(std::strtoul(page.c_str() + i + 1, nullptr, 16)));
        } else if (c >= 0xC0) {
            const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
            uint32_t point = c & (0x3F >> extra);
            for (int k = 1; k <= extra && i + k < page.size(); ++k) {
                point = (point << 6) | (static_cast<unsigned char>(page[i + k]) & 0x3F);
            }
            points.push_back(point);
            i += static_cast<size_t>(extra);
        }
    }
    return points;
}

TEST(HelpPage, NeedsNoEmojiFont) {
    const fs::path folder = HelpFolder();
    if (folder.empty()) GTEST_SKIP() << "no generated data tree";
    for (uint32_t point : CodePoints(ReadText(folder / "index.html"))) {
        // Arrows and mathematical signs are in every text font; the symbol and emoji
        // blocks (from U+2600 on, and everything beyond the first plane) are not.
        EXPECT_LT(point, 0x2600u) << "U+" << std::hex << point;
    }
}

TEST(HelpPage, ThePicturesOfItsStyleLieBesideIt) {
    const fs::path folder = HelpFolder();
    if (folder.empty()) GTEST_SKIP() << "no generated data tree";
    const std::string page = ReadText(folder / "index.html");
    int pictures = 0;
    for (size_t at = page.find("url("); at != std::string::npos; at = page.find("url(", at + 1)) {
        const size_t end = page.find(')', at);
        ASSERT_NE(end, std::string::npos);
        const std::string name = page.substr(at + 4, end - at - 4);
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
        EXPECT_EQ(ReadText(folder / name).rfind("\x89PNG", 0), 0u) << name;
        ++pictures;
    }
    EXPECT_GE(pictures, 1);
}

}  // namespace
