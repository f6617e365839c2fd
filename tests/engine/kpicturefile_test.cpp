// LoadPicture: files made by ImageMagick come out upright in 5-6-5; failures are reported
// with their messages and leave a picture that draws nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include "engine/kgraphic.h"
#include "platform/headless/headless.h"
#include "tests/platform/picture_files.h"

namespace pf = picture_files;
namespace h = plat::headless;

namespace {

// Loads picture files through LoadPicture and checks them twice: in the picture's own 16-bit
// surface, and on an 800 by 600 surface registered as the back buffer, where the Blit calls draw.
// The files are made with ImageMagick or written byte by byte into the directory that SetUp
// obtains. Error messages collect in the headless platform, which is reset around each test so
// that their number and order can be compared.
class PictureFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h::Reset();
        dir = pf::UniqueDir();
        KGraphic::SetScreenSize(800, 600, 16);
        screen = std::make_unique<KGraphic>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use screen
        // without checking it.
        ASSERT_TRUE(screen->CreateSurface(800, 600, 16));
        KGraphic::SetBackBuffer(screen.get());
    }
    void TearDown() override {
        // The fixture still owns the surface here and frees it only after TearDown, so the static
        // pointer is cleared before it can dangle.
        KGraphic::SetBackBuffer(nullptr);
        h::Reset();
    }

    // Rows are 800 pixels apart: (6, 2) reads element 2 * 800 + 6 = 1606. There is no range check,
    // so x must stay below 800 and y below 600.
    uint16_t At(int x, int y) const { return screen->GetSurfacePixels()[y * 800 + x]; }

    std::string dir;
    std::unique_ptr<KGraphic> screen;
};

// Near-blue colours that truncation takes to 0x001F vanish; one step further stays.
TEST_F(PictureFileTest, TrueColourBmpIsUprightTruncatedAndKeyed) {
    std::string file = dir + "/keyed.bmp";
    // Seven 3-byte pixels take 21 bytes, which BMP pads to 24, so a loader that ignores row
    // padding would fail on the lower rows. The truecolor type keeps ImageMagick from writing a
    // palette for so few colours.
    ASSERT_TRUE(pf::RunConvert(
        "-size 7x3 xc:'rgb(255,255,255)'"
        " -fill 'rgb(0,0,255)' -draw 'point 0,0' -fill 'rgb(0,0,250)' -draw 'point 1,0'"
        " -fill 'rgb(0,0,247)' -draw 'point 2,0' -fill 'rgb(0,4,255)' -draw 'point 3,0'"
        " -fill 'rgb(8,0,255)' -draw 'point 4,0' -fill 'rgb(255,0,0)' -draw 'point 6,2'"
        " -fill 'rgb(13,130,200)' -draw 'point 5,1'"
        " -type truecolor BMP3:'" +
        file + "'"));
    KGraphic picture;
    EXPECT_TRUE(picture.LoadPicture(file.c_str(), 0x001F, 0x001F));
    EXPECT_TRUE(h::Messages().empty());
    EXPECT_EQ(picture.imageWidth, 7.0f);
    EXPECT_EQ(picture.imageHeight, 3.0f);
    ASSERT_TRUE(picture.HasSurface());
    EXPECT_FALSE(picture.HasBitmap());  // the decoded 32-bit pixels are not kept
    const uint16_t* p = picture.GetSurfacePixels();
    // Truncation drops the low 3 bits of red and blue and the low 2 of green. Blue 255 and 250
    // both give 31, 247 gives 30; green 4 gives 1, which adds 0x0020; red 8 gives 1, which adds
    // 0x0800.
    EXPECT_EQ(p[0], 0x001F);
    EXPECT_EQ(p[1], 0x001F);
    EXPECT_EQ(p[2], 0x001E);
    EXPECT_EQ(p[3], 0x003F);
    EXPECT_EQ(p[4], 0x081F);
    EXPECT_EQ(p[7 + 5], ((13 >> 3) << 11) | ((130 >> 2) << 5) | (200 >> 3));
    EXPECT_EQ(p[2 * 7 + 6], 0xF800);  // bottom row stays at the bottom

    // The top row gets a marker colour, so a keyed pixel that was skipped differs from one drawn
    // as blue or black.
    screen->EditPixels([](uint16_t* s) { std::fill(s, s + 7, 0x1111); });
    picture.BlitTransparent(0, 0, 7, 3, 0, 0);
    EXPECT_EQ(At(0, 0), 0x1111);
    EXPECT_EQ(At(1, 0), 0x1111);
    EXPECT_EQ(At(2, 0), 0x001E);
    EXPECT_EQ(At(3, 0), 0x003F);
    EXPECT_EQ(At(6, 2), 0xF800);
}

TEST_F(PictureFileTest, JpegLoadsAtItsPixelSize) {
    std::string file = dir + "/end.jpg";
    ASSERT_TRUE(pf::RunConvert("-size 64x48 gradient:'rgb(255,0,0)-rgb(0,0,255)' '" + file + "'"));
    KGraphic picture;
    picture.LoadPicture(file.c_str(), 0x001F, 0x001F);
    EXPECT_TRUE(h::Messages().empty());
    EXPECT_EQ(picture.GetWidth(), 64);
    EXPECT_EQ(picture.GetHeight(), 48);
    picture.Blit(0, 0, -1, -1, 0, 0);
    // JPEG is lossy and the gradient has many shades, so the ends are checked against 28 of a
    // possible 31 and not for exact values.
    EXPECT_GE(At(0, 0) >> 11, 28);    // red at the top
    EXPECT_GE(At(0, 47) & 0x1F, 28);  // blue at the bottom
}

struct BadFile {
    const char* name;
    const char* fileName;  // inside the test's directory
    const char* contents;  // nullptr: no file; "<dir>": a directory
    // nullptr when only the two surface messages are expected.
    const char* caption;
};

void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

// Captions are compared exactly, including case, and an empty file has a different one from a
// damaged file. The names become test names, so they must be unique and use only letters, digits
// and underscores.
const BadFile kBadFiles[] = {
    {"missing", "missing.bmp", nullptr, "file not found"},
    {"directory", "folder.bmp", "<dir>", "file not found"},
    {"empty", "empty.bmp", "", "file is corrupt"},
    {"text", "notes.bmp", "not a picture at all\r\n", "File is corrupted"},
    {"bmp_signature_only", "short.bmp", "BM\x10", "File is corrupted"},
    {"targa_is_never_decoded", "sprite.tga", "pihs0000", nullptr},
    {"missing_targa", "gone.tga", nullptr, "Could not open file"},
};

class BadPictureFileTest : public PictureFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadPictureFileTest, ReportsAndLeavesAPictureThatDrawsNothing) {
    const BadFile& c = GetParam();
    std::string path = dir + "/" + c.fileName;
    if (c.contents != nullptr && std::string(c.contents) == "<dir>") {
        ASSERT_EQ(std::system(("mkdir -p '" + path + "'").c_str()), 0);
    } else if (c.contents != nullptr) {
        // The string ends at the first zero byte, so a row cannot hold contents with zeros in
        // them. An empty string still creates a file, unlike nullptr.
        std::string s = c.contents;
        ASSERT_TRUE(pf::WriteBytes(path, std::vector<unsigned char>(s.begin(), s.end())));
    }
    KGraphic picture;
    // The result is true for these failures too; only the messages and the absent surface show
    // them.
    EXPECT_TRUE(picture.LoadPicture(path.c_str(), 0x001F, 0x001F));
    const auto& m = h::Messages();
    // Index of the first surface message: 1 after a file message, making three in all, or 0
    // without one, making two.
    size_t first = c.caption != nullptr ? 1 : 0;
    ASSERT_EQ(m.size(), first + 2);
    if (c.caption != nullptr) {
        EXPECT_EQ(m[0].caption, c.caption);
        EXPECT_EQ(m[0].text, path);  // the full path
    }
    EXPECT_EQ(m[first].caption, "Impossible to create surface");
    EXPECT_EQ(m[first].text, "dx surface");
    EXPECT_EQ(m[first + 1].caption, "Could not create surface");
    EXPECT_EQ(m[first + 1].text, "directx error");
    EXPECT_FALSE(picture.HasSurface());
    EXPECT_FALSE(picture.HasBitmap());
    EXPECT_EQ(picture.imageWidth, 0.0f);
    screen->EditPixels([](uint16_t* s) { s[0] = 0x4321; });
    picture.Blit(0, 0, -1, -1, 0, 0);
    picture.BlitTransparent(0, 0, 10, 10, 0, 0);
    EXPECT_EQ(At(0, 0), 0x4321);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadPictureFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& p) { return std::string(p.param.name); });

// Files of random bytes, with and without a BMP signature, load safely (run under ASan).
TEST_F(PictureFileTest, RandomBytesLoadSafely) {
    std::mt19937 random(99);
    std::string path = dir + "/noise.bmp";
    for (int round = 0; round < 30; ++round) {
        // At least one byte, because an empty file is reported under another caption.
        std::vector<unsigned char> bytes(1 + random() % 3000);
        for (auto& b : bytes) b = static_cast<unsigned char>(random());
        if (round % 3 == 0) {
            bytes[0] = 'B';
            bytes[1] = 'M';
        }
        ASSERT_TRUE(pf::WriteBytes(path, bytes));
        // Without this, the first message checked below could come from an earlier round.
        h::ClearMessages();
        KGraphic picture;
        picture.LoadPicture(path.c_str(), 0x001F, 0x001F);
        picture.Blit(0, 0, -1, -1, 0, 0);
        picture.BlitTransparent(0, 0, 800, 600, 0, 0);
        // Either outcome is accepted, but a load that leaves no surface must have said why.
        if (!picture.HasSurface()) {
            ASSERT_FALSE(h::Messages().empty());
            EXPECT_EQ(h::Messages()[0].caption, "File is corrupted");
        }
    }
}

}  // namespace
