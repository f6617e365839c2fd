// KSettingsFile: the search as the game relies on it, and files that are not settings.
#include "engine/ksettingsfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>
#include <random>
#include <string>

#include "tests/platform/picture_files.h"

namespace pf = picture_files;

namespace {

// Writes small settings texts to disk, loads them into a KSettingsFile and checks what GetString
// and GetInt find. The lookup table fixes the search rules: the first matching header text counts,
// then the first key text after it, even inside a longer key, a comment line or a later section.
// The remaining tests cover the limits on buffers, names and file size, and which failed loads
// keep the earlier text and which drop it.
std::string WriteSettings(const std::string& dir, const std::string& text) {
    std::string path = dir + "/tazzle.ini";
    pf::WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
    return path;
}

// One lookup, checked through both getters, so each row gives the text and the number expected
// from the same value.
struct LookupCase {
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    bool found;
    // Empty for a key that is not found as well as for an empty value; found tells the two apart.
    const char* value;
    // 0 for a missing key, an empty value and text that does not start with a number.
    int32_t number;
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

// In end_of_longer_key_matches, "level=" is first met inside "maxlevel=5", so 5 wins over the
// later "level=2". The text "level = 3" never contains "level=", so it is a miss. Strings keep
// leading blanks, which the number skips, and numbers outside 32 bits stop at the nearest limit,
// even twenty digits that would overflow a signed 64-bit integer.
const LookupCase kLookups[] = {
    {"plain", "[DATA]\r\nlevelcount=12\r\n", "DATA", "levelcount", true, "12", 12},
    {"digits_then_letters", "[DATA]\r\nlevelcount=12abc\r\n", "DATA", "levelcount", true, "12abc",
     12},
    {"letters", "[DATA]\r\nlevelcount=abc\r\n", "DATA", "levelcount", true, "abc", 0},
    {"blanks_and_sign", "[DATA]\r\nlevelcount=  -3\r\n", "DATA", "levelcount", true, "  -3", -3},
    {"first_of_two_wins", "[DATA]\r\nx=1\r\nx=2\r\n", "DATA", "x", true, "1", 1},
    {"empty_value", "[DATA]\r\nx=\r\ny=4\r\n", "DATA", "x", true, "", 0},
    {"last_line_without_end", "[DATA]\r\nx=77", "DATA", "x", true, "77", 77},
    {"value_keeps_equals_and_brackets", "[A]\r\nk= a=b;[c]\r\n", "A", "k", true, " a=b;[c]", 0},
    {"blank_before_equals_not_found", "[DATA]\r\nlevel = 3\r\n", "DATA", "level", false, "", 0},
    {"key_is_case_sensitive", "[DATA]\r\nLevel=3\r\n", "DATA", "level", false, "", 0},
    {"missing_section", "[DATA]\r\nx=1\r\n", "LEVELS", "x", false, "", 0},
    {"key_found_in_a_later_section", "[A]\r\n[B]\r\nx=5\r\n", "A", "x", true, "5", 5},
    {"key_before_its_section_not_found", "x=5\r\n[A]\r\n", "A", "x", false, "", 0},
    {"end_of_longer_key_matches", "[DATA]\r\nmaxlevel=5\r\nlevel=2\r\n", "DATA", "level", true, "5",
     5},
    {"first_header_of_a_name_wins", "[A]\r\n[A]\r\nk=1\r\n", "A", "k", true, "1", 1},
    {"header_text_anywhere", "junk[A]junk\r\nk=9\r\n", "A", "k", true, "9", 9},
    {"line_feed_ends_a_value", "[A]\nk=1\nj=2\n", "A", "k", true, "1", 1},
    {"line_feed_file_later_key", "[A]\nk=1\nj=22\n", "A", "j", true, "22", 22},
    {"mixed_line_ends", "[A]\r\nk=1\nj=3\r\n", "A", "j", true, "3", 3},
    {"line_feed_last_line_without_end", "[A]\nk=1\nj=4", "A", "j", true, "4", 4},
    {"comment_lines_take_part", "[A]\r\n;k=1\r\nk=2\r\n", "A", "k", true, "1", 1},
    {"level_key_with_path", "[LEVELS]\r\nL1=data\\levels\\maps\\l01.map\r\n", "LEVELS", "L1", true,
     "data\\levels\\maps\\l01.map", 0},
    {"beyond_32_bits_stops_at_the_end", "[A]\r\nk=99999999999\r\n", "A", "k", true, "99999999999",
     INT32_MAX},
    {"below_32_bits_stops_at_the_end", "[A]\r\nk=-99999999999\r\n", "A", "k", true, "-99999999999",
     INT32_MIN},
    {"twenty_digits_stop_at_the_end", "[A]\r\nk=12345678901234567890\r\n", "A", "k", true,
     "12345678901234567890", INT32_MAX},
};

class SettingsLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(SettingsLookupTest, FindsWhatTheSearchFinds) {
    const LookupCase& c = GetParam();
    KSettingsFile settings;
    ASSERT_TRUE(settings.Load(WriteSettings(pf::UniqueDir(), c.text).c_str()));
    // Not initialised, so the rows that expect an empty string need GetString to write the
    // terminator even on a miss. The size must exceed the longest value in the table.
    char buffer[64];
    EXPECT_EQ(settings.GetString(c.section, c.key, buffer, sizeof(buffer)), c.found);
    EXPECT_STREQ(buffer, c.value);
    EXPECT_EQ(settings.GetInt(c.section, c.key), c.number);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsLookupTest, ::testing::ValuesIn(kLookups),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SettingsFileTest, LongValueIsCutToTheBuffer) {
    KSettingsFile settings;
    ASSERT_TRUE(settings.Load(WriteSettings(pf::UniqueDir(), "[A]\r\nk=abcdefgh\r\n").c_str()));
    // Filled without a zero byte, so the terminator has to come from GetString. Five bytes hold
    // four characters and the terminator: "abcdefgh" becomes "abcd".
    char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_TRUE(settings.GetString("A", "k", buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "abcd");
    // A value exactly as long as the room in the buffer comes whole; one more is cut.
    char four[5];
    KSettingsFile exact;
    // The second value has no line end, so here the cut is also tried on a value that runs up to
    // the end of the text.
    ASSERT_TRUE(exact.Load(WriteSettings(pf::UniqueDir(), "[A]\r\nk=wxyz\r\nm=vwxyz").c_str()));
    EXPECT_TRUE(exact.GetString("A", "k", four, sizeof(four)));
    EXPECT_STREQ(four, "wxyz");
    EXPECT_TRUE(exact.GetString("A", "m", four, sizeof(four)));
    EXPECT_STREQ(four, "vwxy");
    char two[2];
    EXPECT_TRUE(settings.GetString("A", "k", two, 2));
    EXPECT_STREQ(two, "a");
    char one[1] = {'z'};
    // One byte has room for the terminator alone. The call fails and writes nothing, unlike a miss
    // with a larger buffer, which leaves an empty string.
    EXPECT_FALSE(settings.GetString("A", "k", one, 1));
    EXPECT_EQ(one[0], 'z');  // untouched
    EXPECT_FALSE(settings.GetString("A", "k", nullptr, 10));
}

TEST(SettingsFileTest, MissingOrEmptyFileFindsNothingAndKeepsEarlierText) {
    std::string dir = pf::UniqueDir();
    KSettingsFile settings;
    EXPECT_FALSE(settings.Load((dir + "/absent.ini").c_str()));
    EXPECT_EQ(settings.GetInt("DATA", "levelcount"), 0);
    char buffer[8];
    EXPECT_FALSE(settings.GetString("DATA", "levelcount", buffer, sizeof(buffer)));

    ASSERT_TRUE(settings.Load(WriteSettings(dir, "[DATA]\r\nlevelcount=3\r\n").c_str()));
    EXPECT_FALSE(settings.Load((dir + "/absent.ini").c_str()));
    EXPECT_EQ(settings.GetInt("DATA", "levelcount"), 3);  // a failed open keeps the text

    std::string empty = dir + "/empty.ini";
    pf::WriteBytes(empty, {});
    // False here as for a file that cannot be opened, but the stored text is gone. A caller cannot
    // tell from the result whether earlier settings still answer.
    EXPECT_FALSE(settings.Load(empty.c_str()));
    EXPECT_EQ(settings.GetInt("DATA", "levelcount"), 0);  // an empty file drops it
}

// A file far larger than any settings file is not read into memory.
TEST(SettingsFileTest, OversizedFileIsRefused) {
    const std::string path = WriteSettings(pf::UniqueDir(), "[DATA]\r\nlevelcount=3\r\n");
    // truncate lengthens the file with zero bytes, so the settings stay at the front while the
    // size reaches the limit exactly, which is still accepted.
    ASSERT_EQ(truncate(path.c_str(), kMaxSettingsFileSize), 0);
    KSettingsFile settings;
    EXPECT_TRUE(settings.Load(path.c_str()));
    EXPECT_EQ(settings.GetInt("DATA", "levelcount"), 3);
    ASSERT_EQ(truncate(path.c_str(), kMaxSettingsFileSize + 1), 0);
    EXPECT_FALSE(settings.Load(path.c_str()));
    EXPECT_EQ(settings.GetInt("DATA", "levelcount"), 0);  // dropped, as by an empty file
}

TEST(SettingsFileTest, LongSectionAndKeyNamesAreCutNotOverrun) {
    std::string longName(600, 'n');
    // The file holds names of 255 characters and the lookup below passes 600. Uncut, the longer
    // name would match nothing, so a hit proves that both the section and the key were shortened.
    std::string text =
        "[" + longName.substr(0, 255) + "]\r\n" + longName.substr(0, 255) + "=ok\r\n";
    KSettingsFile settings;
    ASSERT_TRUE(settings.Load(WriteSettings(pf::UniqueDir(), text).c_str()));
    char buffer[8];
    // Both names are cut at 255 characters, which is what the file holds.
    EXPECT_TRUE(settings.GetString(longName.c_str(), longName.c_str(), buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "ok");
}

// Random bytes, including zero bytes and carriage returns, never read past the text.
TEST(SettingsFileTest, RandomBytesAreSearchedSafely) {
    std::string dir = pf::UniqueDir();
    // A fixed seed gives the same texts on every run, so a failing round can be repeated.
    std::mt19937 random(7);
    // The \0 puts a zero byte inside the array, followed by the letter x. Taking sizeof less one
    // keeps that byte and leaves out only the closing terminator; strlen would stop too early.
    const char alphabet[] = "[]=\r\nDATAlevelcount0123456789 -\0x";
    for (int round = 0; round < 200; ++round) {
        // One to 400 characters, never none, because Load returns false for an empty file and the
        // assertion below would fail.
        std::string text(1 + random() % 400, ' ');
        for (char& ch : text) {
            // Even rounds use any byte value. Odd rounds draw from the characters of headers, keys
            // and line ends, which makes partial matches far more likely.
            ch = round % 2 == 0 ? static_cast<char>(random())
                                : alphabet[random() % (sizeof(alphabet) - 1)];
        }
        KSettingsFile settings;
        ASSERT_TRUE(settings.Load(WriteSettings(dir, text).c_str()));
        char buffer[16];
        if (settings.GetString("DATA", "levelcount", buffer, sizeof(buffer))) {
            // A found value must end within the 16 bytes, so its length is at most 15.
            EXPECT_LT(std::string(buffer).size(), sizeof(buffer));
        }
        // The numbers depend on the noise, so they are not compared; the calls only have to return
        // without reading outside the text.
        settings.GetInt("DATA", "levelcount");
        settings.GetInt("", "");
    }
}

}  // namespace
