// Presented frames: the last one kept, any one asked for saved as a PNG, and on request
// each one checked against the tiles it was said to change in.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/headless/headless_state.h"

namespace plat {

using headless::detail::Get;

namespace {

// Whether the frame differs from the last one outside the tiles marked as changed.
bool ChangedOutside(const std::vector<uint16_t>& last, const uint16_t* pixels, int width,
                    int height, const uint8_t* changedTiles) {
    // Rounded up, so that a partial tile at the right edge counts: with tiles 32 wide, a width of
    // 100 would give 4 columns, the last 4 pixels wide.
    const int columns = (width + kFrameTileWidth - 1) / kFrameTileWidth;
    for (int y = 0; y < height; ++y) {
        const uint8_t* marks = changedTiles + static_cast<size_t>(y / kFrameTileHeight) * columns;
        const size_t row = static_cast<size_t>(y) * width;
        for (int tx = 0; tx < columns; ++tx) {
            const int x = tx * kFrameTileWidth;
            // Cut at the right edge; a full tile there would compare pixels of the next row, or
            // run past the end on the last one.
            const size_t w = static_cast<size_t>(std::min(kFrameTileWidth, width - x));
            if (marks[tx] == 0 &&
                std::memcmp(pixels + row + x, last.data() + row + x, w * sizeof(uint16_t)) != 0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void PresentFrame(const uint16_t* pixels, int width, int height, const uint8_t* changedTiles) {
    auto& s = Get();
    // A call refused here leaves everything as it was: no frame is counted and no key tap ages.
    if (!s.windowExists || pixels == nullptr || width <= 0 || height <= 0) return;
    // Frames are captured whatever the marks say; the check only counts the frames whose
    // marks missed a change.
    if (s.checkChangedTiles && changedTiles != nullptr && width == s.frameWidth &&
        height == s.frameHeight &&
        ChangedOutside(s.lastFrame, pixels, width, height, changedTiles)) {
        ++s.framesChangedOutsideTheirTiles;
    }
    // Replaced only after the check above, which needs the previous picture. That check also
    // requires equal sizes, since it indexes both pictures alike.
    s.lastFrame.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
    s.lastChangedTiles.clear();
    if (changedTiles != nullptr) {
        const size_t tiles =
            static_cast<size_t>((width + kFrameTileWidth - 1) / kFrameTileWidth) *
            static_cast<size_t>((height + kFrameTileHeight - 1) / kFrameTileHeight);
        s.lastChangedTiles.assign(changedTiles, changedTiles + tiles);
    }
    s.frameWidth = width;
    s.frameHeight = height;
    // Raised before the captures and the callback, so that the first frame is number 1 for both.
    ++s.frameCount;
    // A tap already read ends with this frame; an unread one lasts until the next.
    s.keyTaps.FrameShown();
    s.buttonTaps.FrameShown();
    // Read without the tick that Milliseconds makes, so presenting a frame takes no virtual time.
    const uint32_t now = headless::detail::NowMs();
    s.frameTime = now;

    // The request is dropped once met, whether or not the PNG could be written.
    auto byNumber = s.frameCaptures.find(s.frameCount);
    if (byNumber != s.frameCaptures.end()) {
        headless::SavePng(byNumber->second, pixels, width, height);
        s.frameCaptures.erase(byNumber);
    }
    // Times are compared as distances from the origin, which keeps their order across the 32-bit
    // wrap. With origin 0xFFFFFF00, a capture at 0x10 is 272 ms away: not due at 0xFFFFFFF0 (240),
    // due at 0x20 (288).
    auto due = [&s, now](const headless::detail::TimedCapture& c) {
        return static_cast<uint32_t>(c.time - s.origin) <= static_cast<uint32_t>(now - s.origin);
    };
    // Every due request is saved before any is removed; now is fixed, so both passes pick the same
    // ones.
    for (const auto& c : s.timeCaptures) {
        if (due(c)) headless::SavePng(c.path, pixels, width, height);
    }
    s.timeCaptures.erase(std::remove_if(s.timeCaptures.begin(), s.timeCaptures.end(), due),
                         s.timeCaptures.end());
    // Runs last, so that the callback can already read this frame, its marks and its time through
    // the functions below.
    if (s.frameCallback) s.frameCallback(s.frameCount, now);
}

namespace headless {

void CheckChangedTiles(bool on) {
    Get().checkChangedTiles = on;
}
uint64_t FramesChangedOutsideTheirTiles() {
    return Get().framesChangedOutsideTheirTiles;
}
const std::vector<uint8_t>& LastFrameChangedTiles() {
    return Get().lastChangedTiles;
}
uint32_t LastFrameTime() {
    return Get().frameTime;
}
void SetFrameCallback(std::function<void(uint64_t frame, uint32_t ms)> callback) {
    Get().frameCallback = std::move(callback);
}
uint64_t FrameCount() {
    return Get().frameCount;
}
// This refers to the kept frame itself, which the next PresentFrame overwrites; copy it to compare
// two frames.
const std::vector<uint16_t>& LastFrame() {
    return Get().lastFrame;
}
int LastFrameWidth() {
    return Get().frameWidth;
}
int LastFrameHeight() {
    return Get().frameHeight;
}

void CaptureFrameNumber(uint64_t frame, const std::string& pngPath) {
    // A second request for the same number replaces the first path, while requests by time all
    // stay.
    Get().frameCaptures[frame] = pngPath;
}

void CaptureFrameAtTime(uint32_t ms, const std::string& pngPath) {
    Get().timeCaptures.push_back({ms, pngPath});
}

bool SavePng(const std::string& pngPath, const uint16_t* pixels, int width, int height) {
    if (pixels == nullptr || width <= 0 || height <= 0) return false;
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    if (rgb == nullptr) return false;
    auto* base = static_cast<uint8_t*>(rgb->pixels);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by the surface's pitch, which may exceed width * 3 because of padding.
        uint8_t* row = base + y * rgb->pitch;
        const uint16_t* src = pixels + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            uint32_t p = src[x];
            uint32_t r = (p >> 11) & 0x1F;
            uint32_t g = (p >> 5) & 0x3F;
            uint32_t b = p & 0x1F;
            // The top bits are repeated below, so that 0x1F becomes 0xFF and not 0xF8.
            row[x * 3 + 0] = static_cast<uint8_t>((r << 3) | (r >> 2));
            row[x * 3 + 1] = static_cast<uint8_t>((g << 2) | (g >> 4));
            row[x * 3 + 2] = static_cast<uint8_t>((b << 3) | (b >> 2));
        }
    }
    // The result is kept so that the surface is freed on failure as well.
    bool ok = IMG_SavePNG(rgb, pngPath.c_str()) == 0;
    SDL_FreeSurface(rgb);
    return ok;
}

bool SaveLastFrame(const std::string& pngPath) {
    const auto& s = Get();
    if (s.lastFrame.empty()) return false;
    return SavePng(pngPath, s.lastFrame.data(), s.frameWidth, s.frameHeight);
}

}  // namespace headless

}  // namespace plat
