#include "engine/kgraphic.h"

#include <algorithm>

#include "engine/ksystem.h"
#include "platform/platform.h"

namespace {

// Process-wide screen settings shared by every picture.
int16_t screenWidth = 0;
int16_t screenHeight = 0;
int16_t screenDepth = 0;
KGraphic* backBuffer = nullptr;
// The picture shown last: the tiles a picture marks as changed are those since it was last
// shown, which tell the window nothing when another was shown in between.
const KGraphic* lastShown = nullptr;
bool drawingHeld = false;

static_assert(TiledSurface::kTileWidth == plat::kFrameTileWidth &&
                  TiledSurface::kTileHeight == plat::kFrameTileHeight,
              "the back buffer marks the tiles the window compares");

// Larger surfaces are refused like a device that has no memory for them.
constexpr int64_t kMaxSurfacePixels = 64LL * 1024 * 1024;

// 24-bit colour to 5-6-5 by truncation, so that pure blue becomes exactly 0x001F.
uint16_t To565(uint32_t rgb) {
    uint32_t r = (rgb >> 16) & 0xFF;
    uint32_t g = (rgb >> 8) & 0xFF;
    uint32_t b = rgb & 0xFF;
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Pixels are 16-bit: a key range wholly above 0xFFFF, or with its low end above its high
// end, matches nothing.
bool KeyOf(uint32_t low, uint32_t high, OpaqueRuns::Key* key) {
    if (low > high || low > 0xFFFF) return false;
    key->low = static_cast<uint16_t>(low);
    key->span = static_cast<uint16_t>(std::min<uint32_t>(high, 0xFFFF) - low);
    return true;
}

// Copies the pixels of one row that are outside the key. Written as a select rather than
// a skip, in blocks of a fixed size, on rows that cannot overlap (two pictures), so that
// the compiler makes vector code of it.
void CopyKeyedRow(const uint16_t* __restrict src, uint16_t* __restrict dst, int32_t w,
                  OpaqueRuns::Key key) {
    constexpr int32_t kBlock = 16;
    auto select = [key](uint16_t p, uint16_t under) {
        return static_cast<uint16_t>(p - key.low) <= key.span ? under : p;
    };
    int32_t col = 0;
    for (; col + kBlock <= w; col += kBlock) {
        for (int32_t i = 0; i < kBlock; ++i) dst[col + i] = select(src[col + i], dst[col + i]);
    }
    for (; col < w; ++col) dst[col] = select(src[col], dst[col]);
}

}  // namespace

// The blits onto the back buffer, made later: a frame's blits are made at its end, and only
// in the tiles where the frame differs from what the back buffer holds already. They are
// all onto the back buffer of their time: a new back buffer, or its end, has them made
// first. No source of one is the back buffer, so taking a source's pixels as they are
// reads no pixel a waiting blit is still to write.
class KGraphic::WaitingCopies {
  public:
    // Notes a copy of (x1, y1)-(x2, y2) of source, clipped to the screen, to (dstX, dstY)
    // of the back buffer; keyed: only the pixels outside source's key.
    static void Add(KGraphic& source, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dstX,
                    int32_t dstY, bool keyed);
    // Makes every waiting copy, in the order noted.
    static void MakeAll();

  private:
    struct Copy {
        KGraphic* source;
        int32_t x1;
        int32_t y1;
        int32_t w;
        int32_t h;
        int32_t dstX;
        int32_t dstY;
        bool keyed;
        OpaqueRuns::Key key;
    };
    // A screen that draws long without showing a frame has its blits made now and then.
    static constexpr size_t kMaxCopies = 4096;
    // Never freed: a picture destroyed at exit still makes them.
    static std::vector<Copy>& copies;
};

std::vector<KGraphic::WaitingCopies::Copy>& KGraphic::WaitingCopies::copies =
    *new std::vector<KGraphic::WaitingCopies::Copy>();

void KGraphic::WaitingCopies::Add(KGraphic& source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                  int32_t dstX, int32_t dstY, bool keyed) {
    KGraphic* target = backBuffer;
    if (target == nullptr || !target->HasSurface() || target == &source) return;
    // Like a hardware blit, a rectangle that is not wholly inside both surfaces (a source
    // left of or above the picture, for one) is refused and draws nothing.
    if (x1 < 0 || y1 < 0 || x2 <= x1 || y2 <= y1) return;
    if (x2 > source.surface_.Width() || y2 > source.surface_.Height()) return;
    const int32_t w = x2 - x1;
    const int32_t h = y2 - y1;
    if (dstX < 0 || dstY < 0 || static_cast<int64_t>(dstX) + w > target->surface_.Width() ||
        static_cast<int64_t>(dstY) + h > target->surface_.Height())
        return;
    OpaqueRuns::Key key;
    keyed = keyed && KeyOf(source.colorKeyLow, source.colorKeyHigh, &key);
    if (copies.size() >= kMaxCopies) MakeAll();
    target->surface_.pixels_.NoteCopy(source.surface_.pixels_, x1, y1, w, h, dstX, dstY, keyed,
                                      key.low, key.span);
    copies.push_back(Copy{&source, x1, y1, w, h, dstX, dstY, keyed, key});
}

void KGraphic::WaitingCopies::MakeAll() {
    if (copies.empty()) return;
    TiledSurface& to = backBuffer->surface_.pixels_;
    const int32_t dstWidth = to.Width();
    for (const Copy& c : copies) {
        KGraphic& from = *c.source;
        const TiledSurface& source = from.surface_.pixels_;
        if (!c.keyed) {
            to.MakeNotedCopy(source, c.x1, c.y1, c.w, c.h, c.dstX, c.dstY);
            continue;
        }
        const uint16_t* src = source.Pixels();
        const int32_t width = source.Width();
        const bool runs = from.RunsFor(source, c.key);
        to.ForStaleParts(c.dstX, c.dstY, c.w, c.h, [&](int32_t x, int32_t y, int32_t w, int32_t h) {
            const int32_t sx = c.x1 + (x - c.dstX);
            const int32_t sy = c.y1 + (y - c.dstY);
            uint16_t* dst = to.StalePixels() + static_cast<size_t>(y) * dstWidth + x;
            if (runs) {
                from.runs_.Copy(src, width, sx, sy, sx + w, sy + h, dst, dstWidth);
                return;
            }
            // A key too scattered for runs: every pixel is tested.
            const uint16_t* row0 = src + static_cast<size_t>(sy) * width + sx;
            for (int32_t row = 0; row < h; ++row) {
                CopyKeyedRow(row0 + static_cast<size_t>(row) * width,
                             dst + static_cast<size_t>(row) * dstWidth, w, c.key);
            }
        });
    }
    to.Settle();
    copies.clear();
}

TiledSurface& KGraphic::Surface::Settled() {
    WaitingCopies::MakeAll();
    return pixels_;
}

const TiledSurface& KGraphic::Surface::Settled() const {
    WaitingCopies::MakeAll();
    return pixels_;
}

KGraphic::KGraphic() {
    if (screenWidth == 0) {
        ShowMessage("Screen Dimensions not specified, you will not see anything",
                    "KGraphic::SetScreenSize Not Called!");
    }
}

KGraphic::~KGraphic() {
    FreePicture();
    if (backBuffer == this) backBuffer = nullptr;
    if (lastShown == this) lastShown = nullptr;
}

void KGraphic::SetScreenSize(int16_t width, int16_t height, int16_t depth) {
    screenWidth = width;
    screenHeight = height;
    screenDepth = depth;
}

void KGraphic::SetBackBuffer(KGraphic* picture) {
    // The waiting blits are onto the back buffer they were made for.
    WaitingCopies::MakeAll();
    backBuffer = picture;
}

KGraphic* KGraphic::GetBackBuffer() {
    return backBuffer;
}

void KGraphic::CheckBackBuffer() {
    if (backBuffer == nullptr) ShowMessage("No BackBuffer initialiased", "Error");
}

void KGraphic::ClearBackBuffer(bool clear) {
    if (backBuffer == nullptr) {
        CheckBackBuffer();
        return;
    }
    if (clear) backBuffer->Clear();
}

bool KGraphic::ClipToScreen(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t& dstX,
                            int32_t& dstY) {
    // Worked in 64 bits so that extreme coordinates cannot overflow; in range the results
    // are those of 32-bit arithmetic.
    int64_t sx1 = x1;
    int64_t sy1 = y1;
    int64_t sx2 = x2;
    int64_t sy2 = y2;
    int64_t dx = dstX;
    int64_t dy = dstY;
    if (sx2 > width_) sx2 = width_;
    if (sy2 > height_) sy2 = height_;
    int64_t w = sx2 - sx1;
    int64_t h = sy2 - sy1;
    if (dx > screenWidth || dy > screenHeight) return false;
    int64_t right = dx + w;
    int64_t bottom = dy + h;
    if (right < 0 || bottom < 0) return false;
    // Kept on purpose (docs/behaviour.md, "Sources below 0 not clipped").
    if (dx < 0) {
        sx1 -= dx;
        dx = 0;
    }
    if (dy < 0) {
        sy1 -= dy;
        dy = 0;
    }
    if (right >= screenWidth) sx2 -= right - screenWidth;
    if (bottom >= screenHeight) sy2 -= bottom - screenHeight;
    auto narrow = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    x1 = narrow(sx1);
    y1 = narrow(sy1);
    x2 = narrow(sx2);
    y2 = narrow(sy2);
    dstX = narrow(dx);
    dstY = narrow(dy);
    return true;
}

bool KGraphic::RunsFor(const TiledSurface& pixels, OpaqueRuns::Key key) {
    if (runsVersion_ != pixels.Version() || key.low != runsKey_.low || key.span != runsKey_.span) {
        hasRuns_ =
            runs_.Build(pixels.Pixels(), pixels.Width(), pixels.Height(), pixels.Width(), key);
        runsKey_ = key;
        runsVersion_ = pixels.Version();
    }
    return hasRuns_;
}

const uint16_t* KGraphic::GetSurfacePixels() const {
    return surface_.Settled().Pixels();
}

void KGraphic::HoldDrawing(bool held) {
    drawingHeld = held;
}

void KGraphic::Blit(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dstX, int32_t dstY) {
    if (drawingHeld || !HasSurface()) return;
    if (x2 == -1) x2 = width_;
    if (y2 == -1) y2 = height_;
    if (!ClipToScreen(x1, y1, x2, y2, dstX, dstY)) return;
    if (x2 <= x1 || y2 <= y1) return;
    WaitingCopies::Add(*this, x1, y1, x2, y2, dstX, dstY, false);
}

void KGraphic::BlitTransparent(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dstX,
                               int32_t dstY) {
    if (drawingHeld || !HasSurface()) return;
    // Kept on purpose (docs/behaviour.md, "No -1 for BlitTransparent").
    if (!ClipToScreen(x1, y1, x2, y2, dstX, dstY)) return;
    // A surface that was never given a key has nothing to skip.
    WaitingCopies::Add(*this, x1, y1, x2, y2, dstX, dstY, keyed_);
}

bool KGraphic::GrabBackBuffer() {
    CreateSurface(screenWidth, screenHeight, 16);
    KGraphic* source = backBuffer;
    if (source != nullptr && source != this && source->HasSurface() && HasSurface() &&
        source->GetSurfaceWidth() >= screenWidth && source->GetSurfaceHeight() >= screenHeight &&
        GetSurfaceWidth() >= screenWidth && GetSurfaceHeight() >= screenHeight) {
        surface_.Settled().CopyFrom(source->surface_.Settled(), 0, 0, screenWidth, screenHeight, 0,
                                    0);
    }
    return true;
}

void KGraphic::Clear() {
    TiledSurface& pixels = surface_.Settled();
    if (pixels.Empty()) return;
    std::fill_n(pixels.WriteAll(),
                static_cast<size_t>(pixels.Width()) * static_cast<size_t>(pixels.Height()),
                static_cast<uint16_t>(0));
}

bool KGraphic::CreateSurface(int32_t width, int32_t height, int16_t depth) {
    (void)depth;  // surfaces always take the screen's 5-6-5 format
    if (HasSurface()) return true;
    width_ = width;
    height_ = height;
    const bool ok =
        width > 0 && height > 0 &&
        static_cast<int64_t>(width) * static_cast<int64_t>(height) <= kMaxSurfacePixels &&
        surface_.Settled().Allocate(width, height);
    if (!ok) {
        ShowMessage("Impossible to create surface", "dx surface");
        return false;
    }
    return true;
}

void KGraphic::UploadToSurface() {
    if (!CreateSurface(width_, height_, 16)) {
        ShowMessage("Could not create surface", "directx error");
        return;
    }
    TiledSurface& surface = surface_.Settled();
    // Only the part that both the bitmap and the surface cover is copied.
    int32_t w = std::min(width_, surface.Width());
    int32_t h = std::min(height_, surface.Height());
    if (w <= 0 || h <= 0 ||
        static_cast<int64_t>(width_) * h > static_cast<int64_t>(bitmap_.size())) {
        w = 0;
        h = 0;
    }
    uint16_t* pixels = surface.WriteAll();
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* src = bitmap_.data() + static_cast<size_t>(y) * width_;
        uint16_t* dst = pixels + static_cast<size_t>(y) * surface.Width();
        for (int32_t x = 0; x < w; ++x) dst[x] = To565(src[x]);
    }
    // Nothing reads the decoded pixels again: a software surface is never lost.
    bitmap_ = std::vector<uint32_t>();
    if (colorKeyLow != 0) keyed_ = true;
    // A loaded picture has its runs before its first frame.
    OpaqueRuns::Key key;
    if (keyed_ && KeyOf(colorKeyLow, colorKeyHigh, &key)) RunsFor(surface, key);
}

void KGraphic::FreePicture() {
    bitmap_ = std::vector<uint32_t>();
    surface_.Settled().Release();
    runs_.Release();
    hasRuns_ = false;
    runsVersion_ = 0;
    keyed_ = false;
}

bool KGraphic::CreatePrimarySurface(int32_t width, int32_t height, int16_t depth, bool fullScreen) {
    (void)fullScreen;  // one software surface serves both modes; the platform scales
    return CreateSurface(width, height, depth);
}

bool KGraphic::Present() {
    TiledSurface& frame = surface_.Settled();
    if (frame.Empty()) return false;
    const uint8_t* changed = lastShown == this ? frame.ChangedTiles() : nullptr;
    plat::PresentFrame(frame.Pixels(), frame.Width(), frame.Height(), changed);
    frame.ForgetChanges();
    lastShown = this;
    return true;
}
