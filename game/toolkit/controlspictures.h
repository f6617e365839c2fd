// The pictures of the keys' and the pad's controls, and where the screens draw them: the
// options' three ticks, the pause sign and the hint of the name entry. The picture
// generator draws from this table and the screens test the pointer against it, so the
// two always agree.
#pragma once

namespace controlspictures {

// The options' ticks: a box at kTickX on each row's top, its label to the right; the box
// and label are the hot area.
constexpr int kTickCount = 3;
constexpr const char* kTickLabels[kTickCount] = {"Play Full Screen", "Use gamepad",
                                                 "Show the welcome window at start"};
constexpr int kTickX = 336;
constexpr int kTickRowY[kTickCount] = {266, 296, 326};
constexpr int kTickSize = 22;
constexpr int kTickLabelX = 366;
constexpr int kTickHotRight = 640;
// "data/sprites/tick.bmp", keyed: four frames of kTickFrame pixels side by side, the box
// kTickRim in from each edge: empty, ticked, then both lit. Drawn at (kTickX - kTickRim,
// row - kTickRim).
constexpr const char* kTickPicture = "data/sprites/tick.bmp";
constexpr int kTickRim = 3;
constexpr int kTickFrame = kTickSize + 2 * kTickRim;

// "data/sprites/paused.bmp", keyed: the pause sign for the keys (kSignWidth x
// kSignHeight from the top), and under it the one that also names the pad's buttons.
constexpr const char* kPausePicture = "data/sprites/paused.bmp";
constexpr int kSignWidth = 440;
constexpr int kSignHeight = 120;
// Where it goes: in the middle of the playfield.
constexpr int kSignX = 178 + (600 - kSignWidth) / 2;
constexpr int kSignY = 200;

// "data/sprites/namehint.bmp", keyed: how a name entry ends, for the keys (kHintHeight
// from the top) and under it with the pad's buttons too; drawn at (kHintX, kHintY).
constexpr const char* kHintPicture = "data/sprites/namehint.bmp";
constexpr int kHintWidth = 330;
constexpr int kHintHeight = 56;
constexpr int kHintX = 88;
constexpr int kHintY = 166;

}  // namespace controlspictures
