// The island look shared by every family of pictures: palette, the monkey, and
// the families themselves (one file each).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tools/datagen/pic_canvas.h"

namespace pic {

// Palette: warm woods, sunny sand, turquoise sea, leafy greens.
constexpr uint32_t kWood = 0xA86A34;
constexpr uint32_t kWoodDark = 0x6B3F1D;
constexpr uint32_t kSea = 0x1FB5C9;
constexpr uint32_t kLeaf = 0x3DAA3A;
constexpr uint32_t kGold = 0xFFD23F;
constexpr uint32_t kInk = 0x3A2010;  // outlines and carved letters

// Fills the current path with fill, then outlines it in ink, lw wide.
inline void Outline(cairo_t* cr, uint32_t fill, double lw) {
    SetHex(cr, fill);
    cairo_fill_preserve(cr);
    SetHex(cr, kInk);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
}
constexpr uint32_t kCream = 0xFFF4D6;
constexpr uint32_t kFur = 0x8B5A2B;
constexpr uint32_t kFurFace = 0xF0C48C;

// The monkey, in one of its moods, drawn about a unit of `size` pixels (the
// head's radius) with its body centre at (cx, cy).
struct MonkeyPose {
    double armLeft = 0.3;  // angle of each arm from hanging down, radians
    double armRight = 0.3;
    double legLeft = 0.0;
    double legRight = 0.0;
    double smile = 1.0;     // -1 frown .. 1 wide grin
    double eyesOpen = 1.0;  // 0 closed .. 1 open
    double tilt = 0.0;      // head tilt, radians
    double tail = 0.0;      // tail swing, radians
    double tears = 0.0;     // 0 none .. 1 streaming
    bool mouthOpen = false;
    bool holdsBanana = false;
};
void DrawMonkey(cairo_t* cr, double cx, double cy, double size, const MonkeyPose& pose);
// Only the head, for icons and small badges.
void DrawMonkeyHead(cairo_t* cr, double cx, double cy, double size, const MonkeyPose& pose);

// A sunny scene of sea, sky and island filling (x, y, w, h); variant picks
// the time of day and the island's shape.
void DrawSeascape(cairo_t* cr, double x, double y, double w, double h, int variant);

// A bamboo pole filling (x, y, w, h), its knots 74 px apart.
void Bamboo(cairo_t* cr, double x, double y, double w, double h, bool vertical);
// The menus' wooden button with its caption at size, lit or not, filling (x, y, w, h).
void WoodButton(cairo_t* cr, double x, double y, double w, double h, const std::string& caption,
                double size, bool lit);
// A round button in (x, y, w, h) with an arrow pointing along (dx, dy): (-1, 0) left,
// (1, 0) right, (0, -1) up, (0, 1) down.
void ArrowButton(cairo_t* cr, int x, int y, int w, int h, int dx, int dy, bool lit);
// The big board every menu screen stands on, over a sunny seascape, with its title.
void MenuBackdrop(cairo_t* cr, int variant, double bx, double by, double bw, double bh,
                  const std::string& title, bool palm = false);
// A power-up's capsule, 36 x 21 with its top-left at (x, y), in its colour, with
// icon(cr) drawn about the capsule's centre, as the sprite sheet's items are drawn.
void PowerUpCapsule(cairo_t* cr, int x, int y, uint32_t colour,
                    const std::function<void(cairo_t*)>& icon);

// The families; each writes its files through out and reports through it.
void GenerateIslandPictures(Output& out);
void GenerateBrickSheets(Output& out);
void GenerateSpriteSheet(Output& out);
void GenerateBatPictures(Output& out);
void GenerateMonkeyPictures(Output& out);
void GenerateMenuPictures(Output& out);
void GenerateScreenPictures(Output& out);  // game over, end, cursor
void GenerateResourcePictures(Output& out);
void GenerateEditorPictures(Output& out);
void GenerateReplayPictures(Output& out);  // the replay sign and the table's marks
// The ticks of the options, the pause sign and the name entry's hint.
void GenerateControlPictures(Output& out);
// An options tick box with its top-left at (x, y), and the options' rows of ticks.
void TickBox(cairo_t* cr, double x, double y, bool ticked, bool lit);
void TickRows(cairo_t* cr);
void GenerateContactSheet(Output& out);

}  // namespace pic
