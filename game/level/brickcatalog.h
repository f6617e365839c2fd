// The brick types of the five brick sheets (data/levels/bricks/planche1..5.bmp):
// where each type sits in the sheets and its default strength. The picture
// generator draws the sheets from this table, the level source format writes the
// sheet rectangles from it and the level editor lays out its palette by it, so
// they always agree.
#pragma once

#include <cstdint>

namespace bricks {

// Every sheet is kSheetWidth x kSheetHeight; type t occupies the cell at
// column t % kColumns, row t / kColumns, of kCellWidth x kCellHeight pixels.
constexpr int kCellWidth = 40;
constexpr int kCellHeight = 20;
constexpr int kColumns = 8;
constexpr int kRows = 3;
constexpr int kSheetWidth = kCellWidth * kColumns;  // 320
constexpr int kSheetHeight = kCellHeight * kRows;   // 60

enum class Look : uint8_t { Wood, Painted, Bamboo, Banded, Metal, Stone };

struct BrickType {
    char code;         // the character that places it in a level source
    const char* name;  // for the help page and the contact sheet
    Look look;
    uint32_t colour;   // main tint, 0xRRGGBB
    int16_t strength;  // default strength (hits); 999 = unbreakable
};

// Strength classes: <= 50 demolition breaks it; < 100 needed to finish the level;
// >= 900 stops gun shots; 999 unbreakable.
constexpr BrickType kTypes[] = {
    {'w', "pine crate", Look::Wood, 0xD9A35B, 1},
    {'r', "red crate", Look::Painted, 0xD0402F, 1},
    {'b', "blue crate", Look::Painted, 0x3A78C8, 1},
    {'g', "green crate", Look::Painted, 0x4BA63A, 1},
    {'y', "yellow crate", Look::Painted, 0xE8C233, 1},
    {'p', "pink crate", Look::Painted, 0xE070A8, 1},
    {'o', "orange crate", Look::Painted, 0xE8842A, 1},
    {'t', "teal crate", Look::Painted, 0x2FB3A8, 1},
    {'u', "bamboo crate", Look::Bamboo, 0xC8C060, 2},
    {'d', "dark wood crate", Look::Wood, 0x8A5A2E, 3},
    {'c', "banded crate", Look::Banded, 0xB07A40, 4},
    {'h', "heavy banded crate", Look::Banded, 0x7A5030, 60},
    {'s', "strongbox", Look::Banded, 0x5E4A38, 150},
    {'m', "metal crate", Look::Metal, 0x9AA4AE, 900},
    {'n', "riveted steel crate", Look::Metal, 0x6E7C88, 950},
    {'X', "stone tiki block", Look::Stone, 0x8C8C80, 999},
};
constexpr int kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);
static_assert(kTypeCount <= kColumns * kRows);

// Left, top of type t's cell in the sheets.
constexpr int CellLeft(int t) {
    return (t % kColumns) * kCellWidth;
}
constexpr int CellTop(int t) {
    return (t / kColumns) * kCellHeight;
}

}  // namespace bricks
