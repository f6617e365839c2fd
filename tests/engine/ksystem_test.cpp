// Paths beside the executable, message boxes and the log.
#include "engine/ksystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <ostream>
#include <string>

#include "platform/headless/headless.h"
#include "tests/platform/picture_files.h"

namespace h = plat::headless;

namespace {

class SystemTest : public ::testing::Test {
  protected:
    // The directory has to be set before InitAppDirectory runs, since resolving uses what that
    // call found. Tests that need another directory repeat both calls in this order.
    void SetUp() override {
        h::Reset();
        h::SetExecutableDirectory("/opt/tazzle");
        InitAppDirectory();
    }
    void TearDown() override { h::Reset(); }
};

struct PathCase {
    const char* name;
    const char* relative;
    const char* resolved;
};

// GoogleTest finds this overload by the argument's type and prints the case name in a failure, not
// the raw bytes of the struct.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

// One leading slash, backslash or colon is dropped, and the backslashes left in the name become
// slashes. "//x.bmp" loses only its first slash, so the join gives "/opt/tazzle/" plus "/x.bmp". A
// colon counts only at the front: "C:\\x.bmp" keeps its colon and lands below the program
// directory.
const PathCase kPaths[] = {
    {"backslashes", "data\\sprites\\balle.bmp", "/opt/tazzle/data/sprites/balle.bmp"},
    {"leading_slash", "/data/sprites/balle.bmp", "/opt/tazzle/data/sprites/balle.bmp"},
    {"leading_backslash", "\\data\\sprites\\balle.bmp", "/opt/tazzle/data/sprites/balle.bmp"},
    {"leading_colon", ":data/x.bmp", "/opt/tazzle/data/x.bmp"},
    {"only_one_separator_dropped", "//x.bmp", "/opt/tazzle//x.bmp"},
    {"mixed_slashes", "data/levels\\maps/l1.map", "/opt/tazzle/data/levels/maps/l1.map"},
    {"plain_name", "tazzle.ini", "/opt/tazzle/tazzle.ini"},
    {"empty", "", "/opt/tazzle/"},
    {"absolute_name_is_not_recognised", "C:\\x.bmp", "/opt/tazzle/C:/x.bmp"},
};

class ResolvePathTest : public SystemTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ResolvePathTest, JoinsTheProgramDirectoryAndTheName) {
    EXPECT_STREQ(ResolveAppPath(GetParam().relative), GetParam().resolved);
}

// The case names become part of the test names, so they have to be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ResolvePathTest, ::testing::ValuesIn(kPaths),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SystemTest, EachResolutionOverwritesTheSharedResult) {
    // Both calls return the same pointer, so the first path already reads as b.bmp by the time it
    // is checked. A caller that needs two paths at once has to copy the first.
    const char* first = ResolveAppPath("a.bmp");
    const char* second = ResolveAppPath("b.bmp");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "/opt/tazzle/b.bmp");
}

// Deep folders resolve in full; a path longer than the system allows is refused as a
// whole rather than cut into the name of another file.
TEST_F(SystemTest, LongPathsResolveInFullOrNotAtAll) {
    const std::string deep = "/home/ann/" + std::string(245, 'd') + "/tazzlewick";
    h::SetExecutableDirectory(deep);
    InitAppDirectory();
    EXPECT_EQ(std::string(ResolveAppPath("data/fullscreen.stt")), deep + "/data/fullscreen.stt");

    const std::string longest(PATH_MAX - 2 - deep.size(), 'q');
    EXPECT_EQ(std::strlen(ResolveAppPath(longest.c_str())), size_t{PATH_MAX} - 1);
    EXPECT_STREQ(ResolveAppPath((longest + "q").c_str()), "");
    // A shorter name after a refused one leaves nothing of it behind.
    EXPECT_EQ(std::string(ResolveAppPath("x")), deep + "/x");

    h::SetExecutableDirectory("/" + std::string(PATH_MAX, 'd'));
    InitAppDirectory();
    EXPECT_STREQ(ResolveAppPath("tazzle.ini"), "");
}

// A backslash in the directory's own name is part of that name on this platform.
TEST_F(SystemTest, DirectoryNameIsKeptAsItIs) {
    h::SetExecutableDirectory("/home/ann/odd\\name");
    InitAppDirectory();
    EXPECT_STREQ(ResolveAppPath("data\\x.bmp"), "/home/ann/odd\\name/data/x.bmp");
}

// Names never land at the file system's root when the directory cannot be found.
TEST_F(SystemTest, UnknownDirectoryResolvesAgainstTheWorkingDirectory) {
    h::SetExecutableDirectory("");
    InitAppDirectory();
    EXPECT_STREQ(ResolveAppPath("\\prefvol.raw"), "./prefvol.raw");
}

TEST_F(SystemTest, MessageGoesOutCaptionFirst) {
    ShowMessage("file not found", "/opt/tazzle/data/x.bmp");
    // An assertion, because the lines below index the first message and must not run on an empty
    // list.
    ASSERT_EQ(h::Messages().size(), 1u);
    EXPECT_EQ(h::Messages()[0].caption, "file not found");
    EXPECT_EQ(h::Messages()[0].text, "/opt/tazzle/data/x.bmp");
}

TEST(LogTest, OnlyModeOneCreatesTheChannelFiles) {
    std::string dir = picture_files::UniqueDir();
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    // The log names are relative, so the test works in a fresh directory. The checks after this
    // step are EXPECTs, which let the change back at the end run even when one fails.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    { KLog quiet(2); }
    EXPECT_NE(access("infos.log", F_OK), 0);
    {
        // The files are looked for while the log is still alive, so they have to exist as soon as
        // the constructor returns.
        KLog log(1);
        for (const char* name : {"infos.log", "errors.log", "fatals.log", "debug.log"})
            EXPECT_EQ(access(name, F_OK), 0) << name;
    }
    ASSERT_EQ(chdir(previous), 0);
}

}  // namespace
