/*
 * Checks how level data is made fit for play: bricks with impossible values are dropped, map
 * images of the wrong length still give a whole record, and names stay inside their fixed fields.
 * The brick tests start from one good brick, spoil it and let ValidateBricks clear its flags in
 * place. The decoding test looks at the record as plain bytes, so it relies on the record starting
 * with the file's first byte.
 */
#include "game/level/levelmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The box is 50 by 20 with matching half sizes, and the fields not set here are zero, which passes
// the check. A test that changes one field therefore knows which one decided the result.
Brick ValidBrick() {
    Brick b{};
    b.x = 200;
    b.y = 100;
    b.right = 250;
    b.bottom = 120;
    b.halfWidth = 25;
    b.halfHeight = 10;
    b.alive = 1;
    b.present = 1;
    return b;
}

TEST(ValidateBricks, DropsStandingBricksOutsideThePlayfield) {
    // Being constexpr, these values can be read in the lambdas below without a capture. A lambda
    // with a capture would not convert to the plain function pointer in Case.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        void (*change)(Brick&);
        bool kept;
    };
    // The rows fix the edges: x and right lie strictly between 0 and 798, y and bottom may be 0
    // but must stay below 598, and sizes may not be negative. Comparisons with NaN are false, so
    // the check has to ask whether a value is in range; asking whether it is out of range would
    // let NaN through. Minus zero equals zero and is kept.
    const Case cases[] = {
        {"valid", [](Brick&) {}, true},
        {"x = 0", [](Brick& b) { b.x = 0; }, false},
        {"x just above 0", [](Brick& b) { b.x = 0.01f; }, true},
        {"x = 798", [](Brick& b) { b.x = 798; }, false},
        {"x just below 798", [](Brick& b) { b.x = 797.9f; }, true},
        {"y = 0", [](Brick& b) { b.y = 0; }, true},
        {"y below 0", [](Brick& b) { b.y = -0.01f; }, false},
        {"y = 598", [](Brick& b) { b.y = 598; }, false},
        {"right = 0", [](Brick& b) { b.right = 0; }, false},
        {"right = 798", [](Brick& b) { b.right = 798; }, false},
        {"bottom = 0", [](Brick& b) { b.bottom = 0; }, true},
        {"bottom = 598", [](Brick& b) { b.bottom = 598; }, false},
        {"negative half width", [](Brick& b) { b.halfWidth = -1; }, false},
        {"negative half height", [](Brick& b) { b.halfHeight = -0.5f; }, false},
        {"negative extent 3", [](Brick& b) { b.extent3 = -2; }, false},
        {"negative extent 4", [](Brick& b) { b.extent4 = -2; }, false},
        {"extent of minus zero", [](Brick& b) { b.extent4 = -0.0f; }, true},
        {"NaN x", [](Brick& b) { b.x = kNaN; }, false},
        {"NaN bottom", [](Brick& b) { b.bottom = kNaN; }, false},
        {"NaN half width", [](Brick& b) { b.halfWidth = kNaN; }, false},
        {"infinite right", [](Brick& b) { b.right = kInf; }, false},
    };
    for (const Case& c : cases) {
        Brick b = ValidBrick();
        c.change(b);
        ValidateBricks(&b, 1);
        EXPECT_EQ(b.alive, c.kept ? 1 : 0) << c.name;
        EXPECT_EQ(b.present, c.kept ? 1 : 0) << c.name;
    }
}

TEST(ValidateBricks, OnlyBricksStandingInTheFileAreChecked) {
    // All three get the same bad x, so only their flags decide which one is checked.
    Brick bricks[3] = {ValidBrick(), ValidBrick(), ValidBrick()};
    bricks[0].x = -50;
    bricks[0].alive = 0;  // present but not standing in the file: left alone
    bricks[1].x = -50;
    bricks[1].present = 0;  // an empty slot: left alone
    bricks[2].x = -50;      // checked and dropped
    ValidateBricks(bricks, 3);
    EXPECT_EQ(bricks[0].present, 1);
    EXPECT_EQ(bricks[1].alive, 1);
    EXPECT_EQ(bricks[2].alive + bricks[2].present, 0);
}

TEST(DecodeLevelRecord, ShortFilesReadAsZerosAndLongOnesAreCut) {
    static LevelRecord record;
    std::vector<unsigned char> image(100, 0xAB);
    DecodeLevelRecord(image.data(), image.size(), &record);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    // Byte 99 is the last one the 100-byte image provides; from 100 on the record has to be zero.
    EXPECT_EQ(bytes[99], 0xAB);
    for (size_t i = 100; i < sizeof(record); ++i) ASSERT_EQ(bytes[i], 0) << i;

    std::vector<unsigned char> longer(kMapFileSize + 500, 0x11);
    DecodeLevelRecord(longer.data(), longer.size(), &record);
    EXPECT_EQ(bytes[kMapFileSize - 1], 0x11);
}

TEST(MapName, StaysWithinItsFieldWithoutATerminator) {
    static LevelRecord record;
    std::memset(record.islandName, 'a', kMapNameSize);
    std::memset(record.brickSheetName, 'b', kMapNameSize);
    EXPECT_EQ(MapName(record.islandName), std::string(kMapNameSize, 'a'));

    // Writing keeps one byte of the field for the terminator, so a long name loses one character
    // more than reading would allow.
    SetMapName(record.musicName, std::string(400, 'm'));
    EXPECT_EQ(MapName(record.musicName), std::string(kMapNameSize - 1, 'm'));
    SetMapName(record.grassName, "herbe.bmp");
    EXPECT_EQ(MapName(record.grassName), "herbe.bmp");
}

}  // namespace
