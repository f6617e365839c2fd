// The game window on the headless backend, with a throw-away program directory, for
// tests that run whole screens.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/kscreen.h"
#include "game/toolkit/gamescreen.h"
#include "platform/headless/headless.h"
#include "tests/shell/programdir.h"

// The colour of one pixel of a captured frame as ImageMagick prints it ("FF0000"), read
// from the PNG the headless backend saved.
inline std::string PixelOf(const std::string& png, int x, int y) {
    const std::string command = "convert '" + png + "' -format '%[hex:p{" + std::to_string(x) +
                                "," + std::to_string(y) + "}]' info:";
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[64];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        pclose(pipe);
    }
    return out;
}

class ScreenTest : public testing::Test {
  protected:
    void SetUp() override {
        plat::headless::SetMessageCallback(nullptr);
        gameScreen = new KScreen();
        ASSERT_TRUE(gameScreen->CreateGameWindow(800, 600, 16, true, "Tazzlewick"));
        start = plat::headless::Now();
    }
    void TearDown() override {
        delete gameScreen;
        gameScreen = nullptr;
    }

    // A key pressed at ms after the test's start and held for holdMs; a tap shorter than
    // a frame (14 ms) could fall between two frames' reads.
    void Tap(uint32_t ms, plat::Key key, uint32_t holdMs = 200) {
        plat::headless::AddKey(start + ms, key, true);
        plat::headless::AddKey(start + ms + holdMs, key, false);
    }
    void Click(uint32_t ms, int x, int y) {
        plat::headless::AddMouseMove(start + ms, x, y);
        plat::headless::AddButton(start + ms, true);
        plat::headless::AddButton(start + ms + 40, false);
    }
    uint64_t Frames() const { return plat::headless::FrameCount(); }

    ProgramDir dir;
    uint32_t start = 0;
};
