// The picture generator writes the same bytes on every run: two runs into two
// fresh folders give the same files with the same contents.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tools/datagen/modules.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::vector<char>> ReadTree(const fs::path& root) {
    std::map<std::string, std::vector<char>> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::ifstream f(e.path(), std::ios::binary);
        files[fs::relative(e.path(), root).string()] =
            std::vector<char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST(PictureGenerator, TwoRunsWriteTheSameBytes) {
    const fs::path base =
        fs::temp_directory_path() /
        ("tazzle-pictures-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + std::to_string(reinterpret_cast<uintptr_t>(&base)));
    fs::remove_all(base);
    ASSERT_TRUE(GeneratePictures((base / "a").string()));
    ASSERT_TRUE(GeneratePictures((base / "b").string()));
    const auto a = ReadTree(base / "a");
    const auto b = ReadTree(base / "b");
    fs::remove_all(base);
    // Cairo keeps the fonts it opened for the whole process; let them go so a
    // leak checker sees only what the generator itself holds on to.
    cairo_debug_reset_static_data();
    FcFini();
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        auto it = b.find(name);
        ASSERT_NE(it, b.end()) << name << " is missing from the second run";
        EXPECT_TRUE(bytes == it->second) << name << " differs between runs";
    }
}

}  // namespace
