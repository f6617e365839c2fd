// KGraphic::LoadPicture on a file of any bytes, then the picture blitted both ways.
#include <cstdint>

#include "engine/kgraphic.h"
#include "platform/headless/headless.h"
#include "tests/fuzz/memoryfile.h"

namespace {

KGraphic* MakeBackBuffer() {
    KGraphic::SetScreenSize(800, 600, 16);
    auto* screen = new KGraphic();
    screen->CreateSurface(800, 600, 16);
    KGraphic::SetBackBuffer(screen);
    return screen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made on the first input and kept, since the back buffer stays set to it across runs.
    static KGraphic* const screen = MakeBackBuffer();
    static fuzz::MemoryFile file(fuzz::ScratchFolder(), "picture.bmp");
    (void)screen;
    file.Fill(data, size);
    KGraphic picture;
    // Nothing checks whether the load worked, so both blits also run after a failed one.
    picture.LoadPicture(file.Path(), 0x001F, 0x001F);
    picture.Blit(0, 0, -1, -1, 10, 20);
    // Starts five pixels left of the screen and ten rows above its bottom, so a picture taller
    // than ten rows is clipped there too.
    picture.BlitTransparent(0, 0, static_cast<int32_t>(picture.imageWidth),
                            static_cast<int32_t>(picture.imageHeight), -5, 590);
    plat::headless::ClearMessages();
    return 0;
}
