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
#include "tests/common/sdl_allocations.h"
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

// Among them headers that claim 16M pixels over 2 KB of data: whatever the header's
// kind, compression and row order, such a file is refused before SDL sets aside anything
// near the picture it claims (a megabyte, against 16 MB and more for the picture).
TEST(SdlPictureFileTest, DamagedAndOversizedFilesGiveNoPicture) {
    const fs::path dir = test_files::FreshFolderForTest("sdl-picture");
    const fs::path file = dir / "picture.bmp";
    sdl_allocations::LargestSdlAllocation sdl;
    auto refused = [&] {
        sdl.Reset();
        EXPECT_EQ(plat::sdl::LoadPictureFile(file.c_str()), nullptr);
        EXPECT_LT(sdl.Largest(), size_t{1} << 20);
    };
    {
        SCOPED_TRACE("missing");
        refused();
    }
    {
        SCOPED_TRACE("3 GiB of zeros");
        Write(file, "BM");
        fs::resize_file(file, 3ULL << 30);  // sparse: costs no disk
        refused();
    }
    namespace hf = hostile_files;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a picture", "GIF89a and then some"},
        {"run-length BMP claiming 16384 x 1024", hf::RleBomb()},
        {"24-bit rows", hf::BmpClaimingManyRows(40, 24, 0)},
        {"1-bit rows", hf::BmpClaimingManyRows(40, 1, 0)},
        {"32-bit rows, top-down", hf::BmpClaimingManyRows(40, 32, 0, -1024)},
        {"OS/2 header", hf::BmpClaimingManyRows(12, 24, 0)},
        {"version 5 header", hf::BmpClaimingManyRows(124, 24, 0)},
        {"16-bit bit fields", hf::BmpClaimingManyRows(40, 16, 3)},
        // SDL reads these as plain rows, whatever the compression says.
        {"JPEG compression", hf::BmpClaimingManyRows(40, 24, 4)},
        {"PNG compression", hf::BmpClaimingManyRows(40, 24, 5)},
        {"alpha bit fields", hf::BmpClaimingManyRows(40, 32, 6)},
        {"unknown compression", hf::BmpClaimingManyRows(40, 24, 11)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(file, c.bytes);
        refused();
    }
    fs::remove_all(dir);
}

}  // namespace
