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
#include <optional>
#include <sstream>
#include <string>

#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

class BrowserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bin_ = fs::temp_directory_path() /
               ("tazzle-browser-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(bin_);
        fs::create_directories(bin_);
        if (const char* path = std::getenv("PATH")) oldPath_ = path;
        // Only the test's own programs can be found, and the shell they run in.
        setenv("PATH", (bin_.string() + ":/bin:/usr/bin").c_str(), 1);
    }
    void TearDown() override {
        if (oldPath_) setenv("PATH", oldPath_->c_str(), 1);
        fs::remove_all(bin_);
    }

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

    fs::path bin_;
    std::optional<std::string> oldPath_;
};

TEST_F(BrowserTest, AMissingOpenerIsReported) {
    // /usr/bin may hold a real xdg-open: the path names only the test's folder here.
    setenv("PATH", bin_.c_str(), 1);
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
