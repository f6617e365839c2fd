// A program directory of its own in a temp folder, with a headless game window, for
// tests of level loading and drawing. Pictures are made with ImageMagick.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "engine/ksystem.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/settings.h"
#include "platform/headless/headless.h"

// 5-6-5 values of the colours the pictures use.
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kGreen = 0x07E0;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kBlack = 0x0000;
constexpr uint16_t kKeyBlue = 0x001F;

class ProgramDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        dir_ = std::filesystem::temp_directory_path() /
               ("tazzle-program-" + std::to_string(getpid())) / name;
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        plat::headless::Reset();
        plat::headless::SetExecutableDirectory(dir_.string());
        screen_ = new KScreen();
        gameScreen = screen_;
        ASSERT_TRUE(screen_->CreateGameWindow(800, 600, 16, true, "test"));
    }

    void TearDown() override {
        gameScreen = nullptr;
        delete screen_;
        if (dir_.empty() || HasFailure()) return;
        std::filesystem::remove_all(dir_);
        std::error_code ec;
        std::filesystem::remove(dir_.parent_path(), ec);  // only once it is empty
    }

    // Writes a picture under the program directory: convert's arguments after -size.
    void MakePicture(const std::string& relative, const std::string& convertArgs) {
        const std::filesystem::path file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        const std::string command =
            "convert " + convertArgs + " -type TrueColor BMP3:'" + file.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    void WriteText(const std::string& relative, const std::string& text) {
        const std::filesystem::path file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    static uint16_t Pixel(int x, int y) {
        return KGraphic::GetBackBuffer()->GetSurfacePixels()[y * 800 + x];
    }

    std::filesystem::path dir_;
    KScreen* screen_ = nullptr;
};
