// Where everything of the level editor sits on its two screens: the board on the left
// and the tray below the playfield, their buttons, fields and palette, and the list of
// the open screen. The picture generator draws the pictures from this table and the
// editor tests the pointer against it, so the two always agree.
#pragma once

namespace editorlayout {

// A rectangle: left, top, width and height; it holds x .. x + w - 1, y .. y + h - 1.
struct Box {
    int x;
    int y;
    int w;
    int h;
    constexpr bool Holds(int px, int py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
};

// The pictures of the editor, under data/editor/.
constexpr const char* kFolder = "data/editor/";

// The board covers the playfield's score panel, the tray the beach below the grid.
constexpr Box kBoard{0, 0, 170, 600};
constexpr Box kTray{170, 406, 630, 194};
constexpr const char* kBoardPicture = "board.bmp";
constexpr const char* kTrayPicture = "tray.bmp";
// The faint grid over the playfield's 15 x 18 cells of 40 x 20 from (178, 40).
constexpr Box kGrid{178, 40, 600, 360};
constexpr const char* kGridPicture = "grid.bmp";

// Text fields: parchment the editor writes into with the editor font.
constexpr Box kFileField{10, 40, 150, 20};
constexpr Box kNameField{10, 84, 150, 20};
constexpr int kFileLabelY = 34;  // the captions' baselines, above their fields
constexpr int kNameLabelY = 78;

// The header's rows: a caption, an arrow down, the value's field and an arrow up.
constexpr int kHeaderRows = 5;
constexpr const char* kHeaderCaptions[kHeaderRows] = {"ISLAND", "MUSIC", "GRAVITY", "TOP SPEED",
                                                      "SPEED STEP"};
constexpr int HeaderLabelY(int row) {
    return 122 + 44 * row;
}
constexpr Box HeaderField(int row) {
    return {36, 129 + 44 * row, 98, 20};
}

// The buttons, each a lit picture drawn at its box while the pointer is on it; the
// header's arrows first, down and up for each row in turn.
enum Button {
    kIslandDown,
    kIslandUp,
    kMusicDown,
    kMusicUp,
    kGravityDown,
    kGravityUp,
    kMaxSpeedDown,
    kMaxSpeedUp,
    kSpeedStepDown,
    kSpeedStepUp,
    kUndo,
    kRedo,
    kMirror,
    kShiftLeft,
    kShiftUp,
    kShiftDown,
    kShiftRight,
    kNew,
    kOpen,
    kSave,
    kPlay,
    kMyLevels,
    kMenu,
    kButtonCount
};

// How a button looks: a wooden board with a caption, or a round arrow button.
enum class Look { Board, ArrowLeft, ArrowRight, ArrowUp, ArrowDown };

struct ButtonSpot {
    const char* picture;  // under kFolder
    Box box;
    Look look;
    const char* caption;  // of a board; null for an arrow
};

constexpr Box HeaderArrow(int row, bool up) {
    return {up ? 138 : 10, 128 + 44 * row, 22, 22};
}

// clang-format off
constexpr ButtonSpot kButtons[kButtonCount] = {
    {"islanddown.bmp", HeaderArrow(0, false), Look::ArrowLeft, nullptr},
    {"islandup.bmp", HeaderArrow(0, true), Look::ArrowRight, nullptr},
    {"musicdown.bmp", HeaderArrow(1, false), Look::ArrowLeft, nullptr},
    {"musicup.bmp", HeaderArrow(1, true), Look::ArrowRight, nullptr},
    {"gravitydown.bmp", HeaderArrow(2, false), Look::ArrowLeft, nullptr},
    {"gravityup.bmp", HeaderArrow(2, true), Look::ArrowRight, nullptr},
    {"maxspeeddown.bmp", HeaderArrow(3, false), Look::ArrowLeft, nullptr},
    {"maxspeedup.bmp", HeaderArrow(3, true), Look::ArrowRight, nullptr},
    {"speedstepdown.bmp", HeaderArrow(4, false), Look::ArrowLeft, nullptr},
    {"speedstepup.bmp", HeaderArrow(4, true), Look::ArrowRight, nullptr},
    {"undo.bmp", {10, 338, 72, 26}, Look::Board, "UNDO"},
    {"redo.bmp", {88, 338, 72, 26}, Look::Board, "REDO"},
    {"mirror.bmp", {10, 370, 150, 26}, Look::Board, "MIRROR"},
    {"shiftleft.bmp", {10, 416, 34, 26}, Look::ArrowLeft, nullptr},
    {"shiftup.bmp", {48, 416, 34, 26}, Look::ArrowUp, nullptr},
    {"shiftdown.bmp", {86, 416, 34, 26}, Look::ArrowDown, nullptr},
    {"shiftright.bmp", {124, 416, 36, 26}, Look::ArrowRight, nullptr},
    {"new.bmp", {10, 452, 72, 26}, Look::Board, "NEW"},
    {"open.bmp", {88, 452, 72, 26}, Look::Board, "OPEN"},
    {"save.bmp", {10, 484, 72, 26}, Look::Board, "SAVE"},
    {"play.bmp", {88, 484, 72, 26}, Look::Board, "PLAY"},
    {"mylevels.bmp", {10, 516, 150, 26}, Look::Board, "PLAY MY LEVELS"},
    {"menu.bmp", {10, 548, 150, 26}, Look::Board, "MENU"},
};
// clang-format on
constexpr int kShiftLabelY = 410;

// The palette in the tray: every brick type of the catalogue in two rows of eight,
// then "no power-up" and the named power-up kinds in three rows of six.
constexpr int kBrickColumns = 8;
constexpr Box BrickSlot(int index) {
    return {182 + 44 * (index % kBrickColumns), 430 + 26 * (index / kBrickColumns), 44, 26};
}
constexpr int kItemColumns = 6;
constexpr Box ItemSlot(int index) {
    return {546 + 40 * (index % kItemColumns), 430 + 25 * (index / kItemColumns), 40, 25};
}
constexpr int kCratesLabelY = 424;
constexpr int kItemsLabelX = 548;
// What the pointer is on, and what the last action said.
constexpr Box kStatusField{182, 516, 604, 20};
constexpr Box kMessageField{182, 542, 604, 20};

// The ring round the chosen brick (44 x 26 at x 0) and power-up (40 x 25 at x 44).
constexpr const char* kSelectPicture = "select.bmp";
// The power-ups the sprite sheet has no item picture for, as capsules of 36 x 21 side
// by side: an extra ball, an evil ball, a random kind, no power-up, and a kind that
// releases nothing.
constexpr const char* kItemsPicture = "items.bmp";
enum ExtraItem { kExtraBall, kEvilBall, kRandomKind, kNoItem, kInertKind, kExtraItemCount };
constexpr int kItemWidth = 36;
constexpr int kItemHeight = 21;
// The part of an item picture a brick on the grid shows as its badge.
constexpr Box kBadge{11, 3, 14, 14};

// The editor font: the printable characters ' ' to '~' in 16 columns of 8 x 16 cells,
// dark on the fields' parchment.
constexpr const char* kFontPicture = "font.bmp";
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
constexpr int kFontColumns = 16;
constexpr char kFirstGlyph = ' ';
constexpr char kLastGlyph = '~';
// The parchment of fields and of the font; a colour the screen shows as it is.
constexpr unsigned kParchment = 0xF7E7BD;

// The open screen: a list of levels, a page at a time.
constexpr const char* kOpenPicture = "openscreen.bmp";
constexpr Box kList{150, 120, 480, 396};
constexpr int kListRows = 18;
constexpr Box ListRow(int row) {
    return {kList.x, kList.y + 22 * row, kList.w, 22};
}
enum OpenButton { kPageUp, kPageDown, kBack, kOpenButtonCount };
constexpr ButtonSpot kOpenButtons[kOpenButtonCount] = {
    {"pageup.bmp", {638, 120, 24, 24}, Look::ArrowUp, nullptr},
    {"pagedown.bmp", {638, 492, 24, 24}, Look::ArrowDown, nullptr},
    {"back.bmp", {350, 526, 100, 34}, Look::Board, "BACK"},
};
// The marker before the row under the pointer, from the select picture (x 84).
constexpr Box kRowMarker{84, 0, 8, 16};

}  // namespace editorlayout
