// The welcome dialog's pieces on the SDL backend: the desktop's scale read from the X
// resources, the font found through fontconfig or at Debian's path, and the text drawn
// smooth with it, or with the bitmap font where there is none.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "platform/sdl/desktop_scale.h"
#include "platform/sdl/dialog_font.h"
#include "tests/platform/picture_files.h"

// SDL's session-bus helper keeps an allocation of libdbus alive to the end of the
// process; that is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

TEST(DesktopScaleTest, XftDpiGivesTheScaleInQuarters) {
    const struct {
        const char* resources;
        float scale;
    } cases[] = {
        {"", 1.0f},
        {"Xft.dpi:\t96\n", 1.0f},
        {"Xft.dpi:\t192\n", 2.0f},
        {"Xft.dpi:\t144", 1.5f},                     // no line end
        {"Xft.dpi: 120\n", 1.25f},                   //
        {"Xft.dpi:\t110\n", 1.25f},                  // the nearest quarter
        {"Xft.dpi:\t72\n", 1.0f},                    // never smaller
        {"Xft.dpi:\t1000\n", 3.0f},                  // nor huge
        {"Xft.dpi:\tlarge\n", 1.0f},                 // not a number
        {"Xft.dpi:\tnan\n", 1.0f},                   //
        {"Xft.dpix:\t192\nXXft.dpi:\t192\n", 1.0f},  // other names
        {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2.0f},
        {"Xft.dpi:\t96\nXft.dpi:\t192\n", 2.0f},  // the last one counts
        {"Xft.dpi \t:\t192\n", 2.0f},             // blanks before the colon
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(plat::sdl::ScaleFromXResources(c.resources), c.scale) << c.resources;
    }
}

// The pixels of a surface as colours, to count what a text left.
std::set<Uint32> Colours(SDL_Surface* s) {
    std::set<Uint32> seen;
    const auto* pixels = static_cast<const Uint32*>(s->pixels);
    for (int i = 0; i < s->w * s->h; ++i) seen.insert(pixels[i] & 0xFFFFFF);
    return seen;
}

class DialogFontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 300, 60, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(surface_, nullptr);
        SDL_FillRect(surface_, nullptr, 0xFFFFFF);
    }
    void TearDown() override { SDL_FreeSurface(surface_); }
    SDL_Surface* surface_ = nullptr;
};

TEST_F(DialogFontTest, TheDesktopFontDrawsSmoothText) {
    const std::string file = plat::sdl::FindDialogFontFile();
    ASSERT_FALSE(file.empty()) << "no DejaVu Sans (fonts-dejavu-core)";
    plat::sdl::DialogFont font;
    font.Open(file, 15);
    ASSERT_TRUE(font.Smooth());
    const int width = font.TextWidth("Play Full Screen");
    EXPECT_GT(width, 90);
    EXPECT_LT(width, 160);
    EXPECT_GT(font.TextWidth("Play Full Screen"), font.TextWidth("Play"));
    EXPECT_GE(font.LineHeight(), 15);
    font.Draw(surface_, "Play Full Screen", 4, 4, SDL_Color{0, 0, 0, 255});
    // Black, white and the greys of the glyphs' edges.
    EXPECT_GT(Colours(surface_).size(), 20u);

    // Twice the size for a desktop at twice the scale.
    plat::sdl::DialogFont large;
    large.Open(file, 30);
    EXPECT_NEAR(large.TextWidth("Play Full Screen"), 2 * width, 6);
}

// Without fontconfig's help the font is still found where Debian puts it.
TEST_F(DialogFontTest, AnEmptyFontconfigFallsBackToDebiansPath) {
    const std::string dir = picture_files::UniqueDir();
    const std::string config = dir + "/fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    const char* before = std::getenv("FONTCONFIG_FILE");
    const std::string saved = before != nullptr ? before : "";
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    const std::string file = plat::sdl::FindDialogFontFile();
    if (before != nullptr) {
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    } else {
        unsetenv("FONTCONFIG_FILE");
    }
    EXPECT_EQ(file, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

// No font file, or one that is not a font: the bitmap font draws in the text's colour
// alone, scaled to about the height asked for.
TEST_F(DialogFontTest, WithoutAFontTheBitmapFontDraws) {
    const std::string dir = picture_files::UniqueDir();
    const std::string notAFont = dir + "/not-a-font.ttf";
    std::ofstream(notAFont) << "no glyphs here";
    for (const std::string& file : {std::string(), notAFont}) {
        SCOPED_TRACE(file);
        SDL_FillRect(surface_, nullptr, 0xFFFFFF);
        plat::sdl::DialogFont font;
        font.Open(file, 18);
        EXPECT_FALSE(font.Smooth());
        EXPECT_EQ(font.TextWidth("Play"), (4 * 6 - 1) * 2);
        EXPECT_EQ(font.LineHeight(), 18);
        font.Draw(surface_, "Play", 4, 4, SDL_Color{0, 0, 0, 255});
        EXPECT_EQ(Colours(surface_), (std::set<Uint32>{0x000000, 0xFFFFFF}));
    }
}

}  // namespace
