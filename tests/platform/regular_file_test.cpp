// Opening a file to read: a regular file opens, and anything else in its place is refused
// at once, never by waiting (a named pipe would hold open() until a writer came).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "tests/common/test_files.h"

namespace {

namespace fs = std::filesystem;

TEST(RegularFile, OnlyARegularFileOpensAndNothingWaits) {
    const fs::path root = test_files::FreshFolderForTest("tazzle-regular-file");
    std::ofstream(root / "file.raw", std::ios::binary) << "four";
    ASSERT_EQ(mkfifo((root / "pipe").c_str(), 0644), 0);
    fs::create_directory(root / "folder");
    fs::create_symlink("/dev/zero", root / "zero");
    fs::create_symlink(root / "nothing", root / "dangling");
    fs::create_symlink(root / "file.raw", root / "link");
    const struct {
        const char* name;
        int error;  // 0: it opens
    } cases[] = {
        {"file.raw", 0},
        {"link", 0},  // a link to a file is that file
        {"pipe", plat::kNotARegularFile},
        {"folder", plat::kNotARegularFile},
        {"zero", plat::kNotARegularFile},
        {"dangling", ENOENT},
        {"missing", ENOENT},
        {"file.raw/below", ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        int error = 12345;
        std::FILE* file = plat::OpenRegularFile((root / c.name).c_str(), &error);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(file != nullptr, c.error == 0);
        if (file != nullptr) {
            char bytes[8] = {};
            EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file), 4u);
            EXPECT_STREQ(bytes, "four");
            std::fclose(file);
        }
    }
    EXPECT_EQ(plat::OpenRegularFile(nullptr), nullptr);
    EXPECT_STREQ(plat::FileErrorText(plat::kNotARegularFile), "not a regular file");
    EXPECT_STREQ(plat::FileErrorText(ENOENT), "No such file or directory");
    fs::remove_all(root);
}

}  // namespace
