// The pictures the SDL backend shows itself (the windows' icon, the welcome dialog's
// picture): a real BMP reads as ImageMagick wrote it, and a damaged or oversized file
// gives no picture without costing its claimed size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/sdl_backend.h"
#include "tests/common/hostile_files.h"
#include "tests/common/test_files.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

Uint32 PixelAt(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + static_cast<size_t>(x) * s->format->BytesPerPixel,
                s->format->BytesPerPixel);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return (Uint32{r} << 16) | (Uint32{g} << 8) | b;
}

TEST(SdlPictureFileTest, ABmpReadsAsWritten) {
    const fs::path dir = test_files::FreshFolderForTest("sdl-picture");
    const fs::path bmp = dir / "icon.bmp";
    // Left half pure blue (the colour key), right half orange.
    const std::string command =
        "convert -size 8x4 xc:'#0000ff' \\( -size 8x4 xc:'#ff8000' \\) "
        "+append -type TrueColor BMP3:" +
        bmp.string();
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "ImageMagick's convert failed";
    SDL_Surface* s = plat::sdl::LoadPictureFile(bmp.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 16);
    EXPECT_EQ(s->h, 4);
    EXPECT_EQ(PixelAt(s, 0, 0), 0x0000FFu);
    EXPECT_EQ(PixelAt(s, 15, 3), 0xFF8000u);
    SDL_FreeSurface(s);
    fs::remove_all(dir);
}

TEST(SdlPictureFileTest, DamagedAndOversizedFilesGiveNoPicture) {
    const fs::path dir = test_files::FreshFolderForTest("sdl-picture");
    struct Case {
        const char* name;
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"missing", [](const fs::path&) {}},
        {"empty", [](const fs::path& p) { Write(p, ""); }},
        {"not a picture", [](const fs::path& p) { Write(p, "GIF89a and then some"); }},
        {"run-length BMP claiming 16384 x 1024",
         [](const fs::path& p) { Write(p, hostile_files::RleBomb()); }},
        {"3 GiB of zeros",
         [](const fs::path& p) {
             Write(p, "BM");
             fs::resize_file(p, 3ULL << 30);  // sparse: costs no disk
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "picture.bmp";
        fs::remove(file);
        c.make(file);
        EXPECT_EQ(plat::sdl::LoadPictureFile(file.c_str()), nullptr);
    }
    fs::remove_all(dir);
}

}  // namespace
