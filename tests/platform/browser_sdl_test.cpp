// The real backend's web browser: xdg-open is started with the page, and a missing
// opener or one that fails soon is reported, while one that stays (a browser running
// in the foreground) counts as started without holding the caller until it ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/platform.h"
#include "tests/common/test_files.h"

namespace fs = std::filesystem;

namespace {

class BrowserTest : public ::testing::Test {
  protected:
    void TearDown() override { fs::remove_all(bin_); }

    // An xdg-open that notes its arguments, then runs body.
    void Opener(const std::string& body) {
        const fs::path program = bin_ / "xdg-open";
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << Noted().string()
                               << "'\n"
                               << body << "\n";
        fs::permissions(program, fs::perms(0755));
    }
    fs::path Noted() const { return bin_ / "arguments"; }
    std::string NotedText() const {
        std::ifstream in(Noted());
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

    const fs::path bin_ = test_files::FreshFolderForTest("tazzle-browser");
    // Only the test's own programs can be found, and the shell they run in.
    test_files::ScopedEnv path_{"PATH", bin_.string() + ":/bin:/usr/bin"};
};

TEST_F(BrowserTest, AMissingOpenerIsReported) {
    // /usr/bin may hold a real xdg-open: the path names only the test's folder here.
    const test_files::ScopedEnv path("PATH", bin_.string());
    EXPECT_FALSE(plat::OpenInBrowser("/opt/game/data/help/english/index.html"));
}

TEST_F(BrowserTest, TheOpenersVerdictCounts) {
    const struct {
        const char* body;
        bool opened;
    } cases[] = {
        {"exit 0", true},
        {"exit 3", false},  // xdg-open: no method available for opening
        {"exit 4", false},  // xdg-open: the action failed
        {"kill -TERM $$", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        Opener(c.body);
        EXPECT_EQ(plat::OpenInBrowser("/opt/game/data/help/english/index.html"), c.opened);
        EXPECT_EQ(NotedText(), "/opt/game/data/help/english/index.html\n");
    }
}

// A browser run by the opener itself keeps it going for as long as it is open.
TEST_F(BrowserTest, AnOpenerThatStaysCountsAsABrowserThatStarted) {
    const fs::path pidFile = bin_ / "pid";
    Opener("echo $$ > '" + pidFile.string() + "'\nexec sleep 120");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(plat::OpenInBrowser("/opt/game/index.html"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(100));
    pid_t opener = 0;
    std::ifstream(pidFile) >> opener;
    ASSERT_GT(opener, 0);
    EXPECT_EQ(kill(opener, 0), 0) << "the opener should still run";
    kill(opener, SIGTERM);
}

TEST_F(BrowserTest, APathIsOneArgumentAndNeverAnOption) {
    Opener("exit 0");
    EXPECT_TRUE(plat::OpenInBrowser("/opt/a game; rm -rf x/index.html"));
    EXPECT_EQ(NotedText(), "/opt/a game; rm -rf x/index.html\n");
    EXPECT_TRUE(plat::OpenInBrowser("-index.html"));
    EXPECT_EQ(NotedText(), "./-index.html\n");
    EXPECT_FALSE(plat::OpenInBrowser(""));
}

}  // namespace
