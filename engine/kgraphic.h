// KGraphic: a picture held as a 16-bit 5-6-5 software surface, blitted opaque or
// colour-keyed onto the back buffer. A loaded picture keeps only its surface: the decoded
// 32-bit pixels are let go once they are uploaded, as nothing reads them again. Blits onto
// the back buffer wait until the frame is shown or a picture is read or changed, and are
// then made only where the frame differs from the one before: a picture's pixels are
// reachable only through its Surface, which makes the waiting blits first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/kgraphicsurface.h"
#include "engine/opaqueruns.h"

class KGraphic {
  public:
    KGraphic();
    ~KGraphic();
    KGraphic(const KGraphic&) = delete;
    KGraphic& operator=(const KGraphic&) = delete;

    // Process-wide screen settings shared by every picture.
    static void SetScreenSize(int16_t width, int16_t height, int16_t depth);
    static void SetBackBuffer(KGraphic* picture);
    static KGraphic* GetBackBuffer();
    static void CheckBackBuffer();
    static void ClearBackBuffer(bool clear);
    // While held, Blit and BlitTransparent draw nothing: a game brought back by playing its
    // frames again unseen draws only the last of them.
    static void HoldDrawing(bool held);

    // Loads a BMP or JPEG file (full path); always true, failures are shown as messages.
    bool LoadPicture(const char* fileName, uint32_t keyLow, uint32_t keyHigh);

    // Opaque copy of (x1, y1)-(x2, y2) to (dstX, dstY) of the back buffer; -1 = full size.
    void Blit(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dstX, int32_t dstY);
    // The same copy, skipping pixels within the colour key.
    void BlitTransparent(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dstX,
                         int32_t dstY);
    // Clips the six values in place; false when nothing can reach the screen.
    bool ClipToScreen(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t& dstX,
                      int32_t& dstY);
    // Copies the whole back buffer into this picture; always true.
    bool GrabBackBuffer();
    // Fills with black.
    void Clear();
    // Gives the picture a width x height surface if it has none.
    bool CreateSurface(int32_t width, int32_t height, int16_t depth);
    // Fills the surface from the decoded 32-bit pixels, if any are waiting, lets them go
    // and sets the colour key.
    void UploadToSurface();
    // Releases the bitmap and the surface.
    void FreePicture();

    // The screen picture's surface (screen width x screen height).
    bool CreatePrimarySurface(int32_t width, int32_t height, int16_t depth, bool fullScreen);
    // Shows this picture on the window, telling which tiles changed since this picture was
    // last shown; true when presented.
    bool Present();

    // The surface's pixels for reading (rows of GetSurfaceWidth() pixels, top-down), with
    // every blit made; null when there is no surface. Read them again after a blit.
    const uint16_t* GetSurfacePixels() const;
    // Calls edit(pixels) to write the surface (rows as above); false, without calling it,
    // when there is no surface. The pixels are writable only here, so that the picture
    // knows that all of them may have changed.
    template <typename Edit>
    bool EditPixels(Edit&& edit) {
        TiledSurface& pixels = surface_.Settled();
        if (pixels.Empty()) return false;
        edit(pixels.WriteAll());
        return true;
    }
    bool HasSurface() const { return !surface_.Empty(); }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    // True while decoded pixels wait for UploadToSurface.
    bool HasBitmap() const { return !bitmap_.empty(); }
    // Bytes held by the runs of opaque pixels that BlitTransparent copies by; 0 while the
    // picture has none (never given a key, or one too scattered for runs to pay).
    size_t GetRunBytes() const { return runs_.Bytes(); }

    uint32_t colorKeyLow = 0x001F;
    uint32_t colorKeyHigh = 0x001F;
    float imageWidth = 0.0f;  // read directly by the game
    float imageHeight = 0.0f;

    // Size of the surface itself (the picture's size may change after it was made).
    int32_t GetSurfaceWidth() const { return surface_.Width(); }
    int32_t GetSurfaceHeight() const { return surface_.Height(); }

  private:
    // The blits onto the back buffer that wait for the end of the frame (kgraphic.cpp).
    class WaitingCopies;
    // A picture's surface. Its pixels are reachable only through Settled(), which makes the
    // waiting blits first: no reader can see a pixel a blit is still to write, and no
    // picture can change while a blit from it waits. Only WaitingCopies takes them as they
    // are. The size, which no blit changes, is read without making them, as every blit
    // asks for it.
    class Surface {
      public:
        bool Empty() const { return pixels_.Empty(); }
        int32_t Width() const { return pixels_.Width(); }
        int32_t Height() const { return pixels_.Height(); }
        TiledSurface& Settled();
        const TiledSurface& Settled() const;

      private:
        friend class KGraphic::WaitingCopies;
        TiledSurface pixels_;
    };

    void DecodePictureFile(const char* fileName);
    void ReadTargaFile(const char* fileName);
    // Finds the opaque runs again when this picture's pixels (its surface's, settled or
    // taken by WaitingCopies) or the key changed since they were found; true when there are
    // runs to copy by. Inline, in kgraphic.cpp: the waiting copies ask it for every keyed blit.
    inline bool RunsFor(const TiledSurface& pixels, OpaqueRuns::Key key);

    std::vector<uint32_t> bitmap_;  // decoded 0x00RRGGBB, rows top-down, until uploaded
    Surface surface_;               // 5-6-5, rows top-down
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool keyed_ = false;

    OpaqueRuns runs_;
    uint64_t runsVersion_ = 0;  // the surface's version runs_ (or their absence) were found for
    bool hasRuns_ = false;
    OpaqueRuns::Key runsKey_;
};
