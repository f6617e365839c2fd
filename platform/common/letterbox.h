// Where the game area lies in a window of another size: scaled to fit with its aspect
// kept and centred between black bars, as SDL's logical size draws it.
#pragma once

namespace plat::common {

struct Letterbox {
    float scale = 1.0f;  // window pixels per game pixel
    int offsetX = 0;     // left edge of the game area in the window
    int offsetY = 0;     // top edge of the game area in the window
};

// The fit of a gameW x gameH area in a windowW x windowH window.
Letterbox FitGameArea(int windowW, int windowH, int gameW, int gameH);
// A window pixel to the game pixel under its centre (outside the area: beyond its edges).
void WindowToGame(const Letterbox& box, int wx, int wy, int* gx, int* gy);
// The window position at the centre of a game pixel.
void GameToWindow(const Letterbox& box, int gx, int gy, int* wx, int* wy);

}  // namespace plat::common
