// The headless backend: virtual clock, scripted events, blocking waits, frames.
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/platform/picture_files.h"

namespace h = plat::headless;

namespace {

// The backend's clock, events and records are shared by the whole process. Resetting before each
// test makes the times below count from 0, and resetting afterwards leaves nothing for a later
// test.
class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override { h::Reset(); }
    void TearDown() override { h::Reset(); }
};

// A file that cannot be opened gives an empty vector, which the frame test takes as "not written
// yet".
std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A thousand ticks make a millisecond; a sleep moves the clock by what it slept.
TEST_F(HeadlessTest, EveryClockReadAndInputPollTicksOneMicrosecond) {
    for (int i = 0; i < 995; ++i) ASSERT_EQ(plat::Milliseconds(), 0u) << i;
    plat::IsKeyDown(plat::Key::Space);
    plat::IsLeftButtonDown();
    int x = 0;
    int y = 0;
    plat::GetCursorPosition(&x, &y);
    uint32_t jx = 0;
    uint32_t jb = 0;
    plat::ReadJoystick(0, &jx, &jb);
    EXPECT_EQ(h::Now(), 0u);  // 999 microseconds
    EXPECT_EQ(plat::Milliseconds(), 1u);
    plat::SleepMs(40);
    EXPECT_EQ(h::Now(), 41u);
    plat::YieldThread();
    for (int i = 0; i < 999; ++i) ASSERT_EQ(plat::Milliseconds(), 41u) << i;
    EXPECT_EQ(plat::Milliseconds(), 42u);  // the sleep kept the microseconds it started at
}

TEST_F(HeadlessTest, EventsApplyWhenTheClockReachesThem) {
    h::AddKey(10, plat::Key::Space, true);
    h::AddMouseMove(10, 123, -7);
    h::AddButton(12, true);
    h::AddRightButton(12, true);
    h::AddKey(20, plat::Key::Space, false);
    h::AddButton(21, false);
    h::SetNow(9);
    for (int i = 0; i < 998; ++i) plat::Milliseconds();
    EXPECT_FALSE(plat::IsKeyDown(plat::Key::Space));  // 9.999 ms
    EXPECT_TRUE(plat::IsKeyDown(plat::Key::Space));   // 10 ms
    int x = 0;
    int y = 0;
    plat::GetCursorPosition(&x, &y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, -7);
    EXPECT_FALSE(plat::IsLeftButtonDown());
    EXPECT_FALSE(plat::IsRightButtonDown());
    plat::SleepMs(2);
    EXPECT_TRUE(plat::IsLeftButtonDown());
    EXPECT_TRUE(plat::IsRightButtonDown());
    plat::SleepMs(10);
    EXPECT_FALSE(plat::IsKeyDown(plat::Key::Space));
    EXPECT_FALSE(plat::IsLeftButtonDown());
    EXPECT_TRUE(plat::IsRightButtonDown());  // the two buttons are apart
    EXPECT_EQ(h::PendingEventCount(), 0u);
}

// A sleep until a reading lands on that millisecond's first microsecond; a reading that
// is not ahead (now, behind, or 2^31 or more on) does not move the clock.
TEST_F(HeadlessTest, SleepUntilAReadingEndsWhereThatMillisecondBegins) {
    const struct {
        uint32_t now;
        uint32_t until;
        uint32_t after;
    } cases[] = {
        {100, 114, 114},
        {100, 101, 101},
        {0xFFFFFFFAu, 8, 8},  // across the wrap
        {100, 100, 100},
        {100, 90, 100},
        {100, 100 + 0x7FFFFFFFu, 100 + 0x7FFFFFFFu},
        {100, 100 + 0x80000000u, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.now) + " until " + std::to_string(c.until));
        h::Reset();
        h::SetNow(c.now);
        for (int i = 0; i < 500; ++i) plat::Milliseconds();  // half way into the millisecond
        plat::SleepUntilMilliseconds(c.until);
        EXPECT_EQ(h::Now(), c.after);
        const bool moved = c.after != c.now;
        for (int i = 0; i < (moved ? 999 : 499); ++i) ASSERT_EQ(plat::Milliseconds(), c.after);
        EXPECT_EQ(plat::Milliseconds(), c.after + 1);
    }
}

// Events that fall due during a sleep apply in their order, up to the sleep's end.
TEST_F(HeadlessTest, EventsDueDuringASleepApplyInOrder) {
    h::SetNow(100);
    h::AddKey(104, plat::Key::A, true);
    h::AddKey(108, plat::Key::A, false);
    h::AddMouseMove(114, 3, 3);
    h::AddMouseMove(115, 4, 4);
    plat::SleepUntilMilliseconds(114);
    EXPECT_EQ(h::PendingEventCount(), 1u);
    EXPECT_FALSE(plat::IsKeyHeld(plat::Key::A));
    int x = 0;
    int y = 0;
    plat::GetCursorPosition(&x, &y);
    EXPECT_EQ(x, 3);
}

// A press and release that fall between two reads still read down, as a game that reads
// once a frame must see them, until the next frame is shown; one seen while held reads as
// the key does; one nobody reads goes after a whole frame; the held state never sees a
// tap, and once it has seen the release, a tap seen is over. The same for the buttons.
TEST_F(HeadlessTest, TapsBetweenTwoReadsReadDownForOneFrame) {
    ASSERT_TRUE(plat::CreateGameWindow("t", 8, 8, false));
    const uint16_t frame[64] = {};
    auto show = [&] { plat::PresentFrame(frame, 8, 8); };
    const struct {
        const char* what;
        void (*press)(uint32_t time, bool down);
        bool (*down)();
        bool (*held)();
    } inputs[] = {
        {"a key", [](uint32_t t, bool d) { h::AddKey(t, plat::Key::S, d); },
         [] { return plat::IsKeyDown(plat::Key::S); },
         [] { return plat::IsKeyHeld(plat::Key::S); }},
        {"the left button", h::AddButton, plat::IsLeftButtonDown, plat::IsLeftButtonHeld},
    };
    for (const auto& in : inputs) {
        SCOPED_TRACE(in.what);
        h::SetNow(1000);
        in.press(1002, true);
        in.press(1003, false);
        plat::SleepMs(5);
        EXPECT_FALSE(in.held());
        EXPECT_TRUE(in.down());
        EXPECT_TRUE(in.down());  // every read of the frame
        show();
        EXPECT_FALSE(in.down());

        // Seen held: no latch outlives the release.
        h::SetNow(2000);
        in.press(2001, true);
        in.press(2010, false);
        plat::SleepMs(5);
        EXPECT_TRUE(in.down());
        plat::SleepMs(10);
        EXPECT_FALSE(in.down());

        // Unread through a whole frame: forgotten.
        h::SetNow(3000);
        in.press(3001, true);
        in.press(3002, false);
        plat::SleepMs(5);
        show();
        EXPECT_TRUE(in.down());  // a frame may be shown before its reads
        h::SetNow(3100);
        in.press(3101, true);
        in.press(3102, false);
        plat::SleepMs(5);
        show();
        show();
        EXPECT_FALSE(in.down());

        // A wait on the release ends a tap already seen.
        h::SetNow(4000);
        in.press(4001, true);
        in.press(4002, false);
        plat::SleepMs(5);
        EXPECT_TRUE(in.down());
        EXPECT_FALSE(in.held());
        EXPECT_FALSE(in.down());
    }
}

// A shortcut pressed and let go at once reads whole: its modifier reads down as long as
// the key pressed with it does, and a modifier alone is not latched.
TEST_F(HeadlessTest, AModifierReadsDownWithTheKeyTappedWithIt) {
    ASSERT_TRUE(plat::CreateGameWindow("t", 8, 8, false));
    h::AddKey(2, plat::Key::LControl, true);
    h::AddKey(2, plat::Key::S, true);
    h::AddKey(2, plat::Key::S, false);
    h::AddKey(2, plat::Key::LControl, false);
    h::AddKey(3, plat::Key::LShift, true);
    h::AddKey(3, plat::Key::LShift, false);
    plat::SleepMs(5);
    EXPECT_FALSE(plat::IsKeyDown(plat::Key::LShift));
    EXPECT_TRUE(plat::IsKeyDown(plat::Key::LControl));
    EXPECT_TRUE(plat::IsKeyDown(plat::Key::S));
    EXPECT_TRUE(plat::IsKeyDown(plat::Key::LControl));
    EXPECT_FALSE(plat::IsKeyDown(plat::Key::RControl));
    const uint16_t frame[64] = {};
    plat::PresentFrame(frame, 8, 8);
    EXPECT_FALSE(plat::IsKeyDown(plat::Key::S));
    EXPECT_FALSE(plat::IsKeyDown(plat::Key::LControl));
}

// A busy wait that polls only a key ends, because each poll moves the clock on.
TEST_F(HeadlessTest, BusyWaitOnAKeyEndsAtTheScriptedRelease) {
    h::AddKey(0, plat::Key::Escape, true);
    h::AddKey(500, plat::Key::Escape, false);
    while (plat::IsKeyDown(plat::Key::Escape)) {
    }
    // The press at 0 is in force by the first poll, at 1. The poll that reaches 500 applies the
    // release before it answers, so the loop ends on that very millisecond.
    EXPECT_EQ(h::Now(), 500u);
}

TEST_F(HeadlessTest, KeyHeldPastTheIdleLimitIsReleasedAndTheWindowCloses) {
    ASSERT_TRUE(plat::CreateGameWindow("t", 8, 8, false));
    h::SetIdleLimit(1000);
    h::AddKey(5, plat::Key::Space, true);
    // The second condition keeps the loop going until the press at 5 has arrived; without it the
    // first poll would end the wait.
    while (plat::IsKeyDown(plat::Key::Space) || h::Now() < 5) {
    }
    // The limit runs from the last scripted event: 5 + 1000 = 1005.
    EXPECT_EQ(h::Now(), 1005u);
    EXPECT_FALSE(plat::WindowExists());
    EXPECT_TRUE(plat::TakeCloseRequest());
}

TEST_F(HeadlessTest, EqualTimesApplyInTheOrderAdded) {
    h::AddMouseMove(5, 1, 1);
    h::AddMouseMove(5, 2, 2);
    // Added last but due first, so it is applied before the two at 5. Of those the later added
    // wins, leaving x at 2; plain adding order would leave 9.
    h::AddMouseMove(3, 9, 9);
    plat::SleepMs(5);
    int x = 0;
    int y = 0;
    plat::GetCursorPosition(&x, &y);
    EXPECT_EQ(x, 2);
}

TEST_F(HeadlessTest, ScriptRunsAcrossTheClockWrap) {
    // This is 16 ms before the 32-bit clock wraps. The first sleep ends at 0xFFFFFFFA, past the
    // press; a poll and the second sleep lead to 5, past the release at 4. A plain less-than would
    // take 4 as long gone and release the key too early.
    h::SetNow(0xFFFFFFF0u);
    h::AddKey(0xFFFFFFF8u, plat::Key::A, true);
    h::AddKey(4, plat::Key::A, false);  // after the wrap
    plat::SleepMs(10);
    EXPECT_TRUE(plat::IsKeyDown(plat::Key::A));
    plat::SleepMs(10);
    EXPECT_FALSE(plat::IsKeyDown(plat::Key::A));
}

TEST_F(HeadlessTest, CloseIsAMessageThatPumpingHandlesOnce) {
    ASSERT_TRUE(plat::CreateGameWindow("Tazzlewick", 800, 600, true));
    EXPECT_EQ(h::WindowTitle(), "Tazzlewick");
    EXPECT_TRUE(h::WindowFullscreen());
    h::AddClose(3);
    EXPECT_FALSE(plat::PumpOneMessage());
    plat::SleepMs(3);
    // Reaching its time only queues the close. The request appears once PumpOneMessage has handled
    // it, and taking it clears it.
    EXPECT_FALSE(plat::TakeCloseRequest());  // not handled yet
    EXPECT_TRUE(plat::PumpOneMessage());
    EXPECT_TRUE(plat::TakeCloseRequest());
    EXPECT_FALSE(plat::TakeCloseRequest());
    EXPECT_TRUE(plat::WindowExists());  // closing does not destroy the window
}

TEST_F(HeadlessTest, WaitMessageJumpsToTheNextEventAndEndsTheWindowWhenNoneIsLeft) {
    ASSERT_TRUE(plat::CreateGameWindow("t", 800, 600, false));
    h::AddFocus(100, false);
    h::AddFocus(5000, true);
    plat::SleepMs(100);
    EXPECT_FALSE(plat::IsForeground());
    // The wait goes straight to the event at 5000 and applies it, so focus is already back when it
    // returns.
    plat::WaitMessage();
    EXPECT_EQ(h::Now(), 5000u);
    EXPECT_TRUE(plat::IsForeground());
    EXPECT_TRUE(plat::WindowExists());
    plat::WaitMessage();  // nothing left: as if closed and destroyed
    EXPECT_FALSE(plat::WindowExists());
    EXPECT_TRUE(plat::TakeCloseRequest());
}

TEST_F(HeadlessTest, JoystickReadsOnlyWhenConnectedAndOpen) {
    uint32_t x = 0;
    uint32_t buttons = 0;
    EXPECT_FALSE(plat::OpenJoystick(0));
    EXPECT_FALSE(plat::ReadJoystick(0, &x, &buttons));
    // Being connected is not enough; a read also needs the joystick to be opened, and closing it
    // ends the reads again.
    h::SetJoystickConnected(1, true);
    EXPECT_FALSE(plat::ReadJoystick(1, &x, &buttons));  // not opened
    ASSERT_TRUE(plat::OpenJoystick(1));
    h::AddJoystick(10, 1, 0, 0x5);
    plat::SleepMs(10);
    ASSERT_TRUE(plat::ReadJoystick(1, &x, &buttons));
    EXPECT_EQ(x, 0u);
    EXPECT_EQ(buttons, 0x5u);
    plat::CloseJoystick(1);
    EXPECT_FALSE(plat::ReadJoystick(1, &x, &buttons));
    EXPECT_FALSE(plat::OpenJoystick(2));
    EXPECT_FALSE(plat::ReadJoystick(-1, &x, &buttons));
}

// A 40 x 20 frame has 2 x 2 tiles, the right ones 8 wide, the bottom ones 4 high.
// The same joystick read two ways, as on a real pad: the gamepad's D-pad steers the axis
// and its faces are buttons 1 to 4, and the axis and those buttons read as its directions
// and faces.
TEST_F(HeadlessTest, AGamepadAndItsJoystickAreOneDevice) {
    h::SetJoystickConnected(0, true);
    ASSERT_TRUE(plat::OpenJoystick(0));
    const struct {
        uint32_t x;
        uint32_t buttons;
        uint32_t pad;
        uint32_t wantX;
        uint32_t wantButtons;
        uint32_t wantPad;
    } cases[] = {
        {32767, 0, 0, 32767, 0, 0},
        {32767, 0, plat::kPadLeft | plat::kPadA, 0, 1, plat::kPadLeft | plat::kPadA},
        {0, 0, plat::kPadRight, 65535, 0, plat::kPadRight | plat::kPadLeft},  // D-pad and stick
        {0, 0b100010, plat::kPadStart, 0, 0b100010, plat::kPadStart | plat::kPadB | plat::kPadLeft},
        {65535, 0, plat::kPadUp | plat::kPadY, 65535, 8,
         plat::kPadUp | plat::kPadY | plat::kPadRight},
    };
    uint32_t t = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(t);
        h::AddJoystick(t, 0, c.x, c.buttons);
        h::AddGamepad(t, 0, c.pad);
        plat::SleepUntilMilliseconds(t + 1);
        uint32_t x = 0;
        uint32_t buttons = 0;
        uint32_t pad = 0;
        ASSERT_TRUE(plat::ReadJoystick(0, &x, &buttons));
        ASSERT_TRUE(plat::ReadGamepad(0, &pad));
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(buttons, c.wantButtons);
        EXPECT_EQ(pad, c.wantPad);
        t += 10;
    }
    plat::CloseJoystick(0);
    uint32_t pad = 0;
    EXPECT_FALSE(plat::ReadGamepad(0, &pad));
}

TEST_F(HeadlessTest, FramesAreCheckedAgainstTheTilesTheyMarkWhenAskedTo) {
    ASSERT_TRUE(plat::CreateGameWindow("t", 40, 20, false));
    std::vector<uint16_t> frame(40 * 20, 0);
    const uint8_t rightTop[] = {0, 1, 0, 0};
    frame[3] = 1;  // left top, unmarked, before checking starts
    plat::PresentFrame(frame.data(), 40, 20, rightTop);
    h::CheckChangedTiles(true);
    frame[35] = 1;  // right top
    frame[19 * 40 + 39] = 1;
    plat::PresentFrame(frame.data(), 40, 20, nullptr);  // no marks: may change anywhere
    EXPECT_TRUE(h::LastFrameChangedTiles().empty());
    frame[34] = 1;
    plat::PresentFrame(frame.data(), 40, 20, rightTop);
    EXPECT_EQ(h::FramesChangedOutsideTheirTiles(), 0u);
    EXPECT_EQ(h::LastFrameChangedTiles(), std::vector<uint8_t>(rightTop, rightTop + 4));
    frame[16 * 40 + 31] = 1;  // left bottom
    plat::PresentFrame(frame.data(), 40, 20, rightTop);
    EXPECT_EQ(h::FramesChangedOutsideTheirTiles(), 1u);
    // Every frame is kept all the same.
    EXPECT_EQ(h::FrameCount(), 4u);
    EXPECT_EQ(h::LastFrame(), frame);
}

TEST_F(HeadlessTest, FramesAreCountedKeptAndSavedAsAskedFor) {
    ASSERT_TRUE(plat::CreateGameWindow("t", 4, 2, false));
    std::string dir = picture_files::UniqueDir();
    std::string byNumber = dir + "/headless_frame2.png";
    std::string byTime = dir + "/headless_frame_t.png";
    // Files left by an earlier run would make the "not yet written" check fail.
    std::remove(byNumber.c_str());
    std::remove(byTime.c_str());
    // Frames count from 1, so this one is the second PresentFrame. The capture by time takes the
    // first frame presented once the clock has reached 50, here the third.
    h::CaptureFrameNumber(2, byNumber);
    h::CaptureFrameAtTime(50, byTime);

    std::vector<uint16_t> frame(8, 0);
    plat::PresentFrame(frame.data(), 4, 2);
    // Pixels are 16-bit with 5 bits of red at the top, 6 of green and 5 of blue at the bottom.
    frame[0] = 0xF800;  // red
    frame[7] = 0x001F;  // blue
    plat::PresentFrame(frame.data(), 4, 2);
    EXPECT_EQ(h::FrameCount(), 2u);
    EXPECT_EQ(h::LastFrame(), frame);
    EXPECT_FALSE(ReadFile(byNumber).empty());
    EXPECT_TRUE(ReadFile(byTime).empty());  // not yet time
    plat::SleepMs(50);
    plat::PresentFrame(frame.data(), 4, 2);
    // The same pixels give the same file, bit for bit.
    EXPECT_EQ(ReadFile(byTime), ReadFile(byNumber));

    std::string shown = dir + "/headless_frame2.rgb";
    // ImageMagick reads the saved picture independently and writes bare RGB bytes without a
    // header: 4 * 2 pixels * 3 bytes = 24.
    std::string cmd = "/usr/bin/convert " + byNumber + " -depth 8 rgb:" + shown;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::vector<char> rgb = ReadFile(shown);
    ASSERT_EQ(rgb.size(), 24u);
    EXPECT_EQ(static_cast<unsigned char>(rgb[0]), 255);
    EXPECT_EQ(static_cast<unsigned char>(rgb[1]), 0);
    // Pixel 7, the blue one, starts at byte 7 * 3 = 21. Its full 5-bit blue must widen to 255; a
    // bare shift by three would give 248.
    EXPECT_EQ(static_cast<unsigned char>(rgb[21]), 0);
    EXPECT_EQ(static_cast<unsigned char>(rgb[23]), 255);
}

TEST_F(HeadlessTest, MessageBoxesAreRecordedAndEchoed) {
    std::vector<std::string> echoed;
    h::SetMessageCallback([&](const h::MessageRecord& m) { echoed.push_back(m.caption); });
    plat::ShowMessageBox("file not found", "/x/y.bmp");
    // Null texts are recorded as empty strings, and the callback still runs for them.
    plat::ShowMessageBox(nullptr, nullptr);
    ASSERT_EQ(h::Messages().size(), 2u);
    EXPECT_EQ(h::Messages()[0].caption, "file not found");
    EXPECT_EQ(h::Messages()[0].text, "/x/y.bmp");
    EXPECT_EQ(h::Messages()[1].caption, "");
    EXPECT_EQ(echoed.size(), 2u);
}

TEST_F(HeadlessTest, ExecutableDirectoryIsSettable) {
    EXPECT_FALSE(plat::ExecutableDirectory().empty());
    // The trailing slash is dropped, so a path can be built by adding "/" and a name.
    h::SetExecutableDirectory("/opt/game/");
    EXPECT_EQ(plat::ExecutableDirectory(), "/opt/game");
    EXPECT_TRUE(plat::OpenInBrowser("/opt/game/data/help/english/index.html"));
    ASSERT_EQ(h::BrowserRequests().size(), 1u);
}

}  // namespace
