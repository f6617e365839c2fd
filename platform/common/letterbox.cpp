#include "platform/common/letterbox.h"

#include <cmath>

namespace plat::common {

Letterbox FitGameArea(int windowW, int windowH, int gameW, int gameH) {
    Letterbox box;
    if (windowW <= 0 || windowH <= 0 || gameW <= 0 || gameH <= 0) return box;
    float wantAspect = static_cast<float>(gameW) / static_cast<float>(gameH);
    float realAspect = static_cast<float>(windowW) / static_cast<float>(windowH);
    // The same choice and rounding as SDL's logical size, so that the mouse meets the
    // pixels where they are drawn.
    if (std::fabs(wantAspect - realAspect) < 0.0001f) {
        box.scale = static_cast<float>(windowW) / static_cast<float>(gameW);
    } else if (wantAspect > realAspect) {
        box.scale = static_cast<float>(windowW) / static_cast<float>(gameW);
        int height = static_cast<int>(std::floor(static_cast<float>(gameH) * box.scale));
        box.offsetY = (windowH - height) / 2;
    } else {
        // The window is relatively wider, so the height decides: 800x600 in 1600x900 gives scale
        // 1.5, width 1200 and offsetX 200.
        box.scale = static_cast<float>(windowH) / static_cast<float>(gameH);
        int width = static_cast<int>(std::floor(static_cast<float>(gameW) * box.scale));
        box.offsetX = (windowW - width) / 2;
    }
    return box;
}

void WindowToGame(const Letterbox& box, int wx, int wy, int* gx, int* gy) {
    float scale = box.scale > 0.0f ? box.scale : 1.0f;
    // The game pixel under the window pixel's centre: the one it shows the most of.
    *gx = static_cast<int>(std::floor((static_cast<float>(wx - box.offsetX) + 0.5f) / scale));
    *gy = static_cast<int>(std::floor((static_cast<float>(wy - box.offsetY) + 0.5f) / scale));
}

void GameToWindow(const Letterbox& box, int gx, int gy, int* wx, int* wy) {
    *wx = box.offsetX + static_cast<int>(std::floor((static_cast<float>(gx) + 0.5f) * box.scale));
    *wy = box.offsetY + static_cast<int>(std::floor((static_cast<float>(gy) + 0.5f) * box.scale));
}

}  // namespace plat::common
