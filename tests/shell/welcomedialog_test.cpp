/*
 * Scripts the headless dialog's answer, calls ShowWelcomeDialog and checks its result, the ticks
 * it opened with, and the choices left in the flags and files. The scripted answer, show count and
 * recorded messages are shared by all tests here, so each resets them before and after use. Flags
 * must be set before the call, because a missing file leaves them as they are.
 */
#include "game/shell/welcomedialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/shell/preferences.h"
#include "game/toolkit/mouselatch.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_dialog.h"
#include "tests/shell/programdir.h"

namespace {

namespace hl = plat::headless;
using Bytes = std::vector<unsigned char>;

// The windowed byte is the reverse of the full screen tick: 0 shows it ticked, any other value
// unticked.
struct DialogCase {
    const char* what;
    std::optional<unsigned char> storedWindowed;  // none: no file
    std::optional<unsigned char> storedGamepad;
    hl::DialogAnswer answer;
    bool played;
    bool shownFullScreen;  // the ticks the dialog opened with
    bool shownGamepad;
    unsigned char writtenWindowed;
    unsigned char writtenGamepad;
};

// The two ticks count only with setTicks; without it the dialog keeps the ticks it opened with.
hl::DialogAnswer Answer(bool play, bool setTicks, bool fullScreen = false, bool gamepad = false) {
    hl::DialogAnswer a;
    a.play = play;
    a.setTicks = setTicks;
    a.ticks.fullScreen = fullScreen;
    a.ticks.gamepad = gamepad;
    return a;
}

class WelcomeDialog : public testing::TestWithParam<DialogCase> {
  protected:
    void TearDown() override { hl::ResetDialog(); }
};

TEST_P(WelcomeDialog, ShowsTheStoredChoicesAndWritesThemBack) {
    const DialogCase& c = GetParam();
    ProgramDir dir;
    hl::ResetDialog();
    windowedFlag = 1;
    gamepadFlag = 0;
    // Tests whether a value is present, not whether it is zero: a stored 0 is still written to the
    // file.
    if (c.storedWindowed) dir.Write("data/fullscreen.stt", {*c.storedWindowed});
    if (c.storedGamepad) dir.Write("data/gamepad.stt", {*c.storedGamepad});
    hl::SetDialogAnswer(c.answer);

    EXPECT_EQ(ShowWelcomeDialog(), c.played);
    // Stops here if the dialog was not shown, as there would be no ticks to look at.
    ASSERT_EQ(hl::DialogShowCount(), 1);
    EXPECT_EQ(hl::LastDialogTicksShown().fullScreen, c.shownFullScreen);
    EXPECT_EQ(hl::LastDialogTicksShown().gamepad, c.shownGamepad);
    // Both files are written after Quit too, with the choices from before the dialog.
    EXPECT_EQ(dir.Read("data/fullscreen.stt"), Bytes{c.writtenWindowed});
    EXPECT_EQ(dir.Read("data/gamepad.stt"), Bytes{c.writtenGamepad});
    EXPECT_EQ(windowedFlag, c.writtenWindowed);
    EXPECT_EQ(gamepadFlag, c.writtenGamepad);
}

// A gamepad byte of 2 shows as unticked, since only 1 counts as ticked. Quit writes the 2 back
// unchanged, while Play writes what the box shows, 0. In the same way Play turns a windowed byte
// of 9 into 1. In FirstRunQuitAfterTicking both boxes are ticked, but Quit drops that and writes 1
// and 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, WelcomeDialog,
    testing::Values(
        DialogCase{"FirstRunPlay", {}, {}, Answer(true, false), true, false, false, 1, 0},
        DialogCase{"FirstRunQuitAfterTicking",
                   {},
                   {},
                   Answer(false, true, true, true),
                   false,
                   false,
                   false,
                   1,
                   0},
        DialogCase{
            "PlayTakesTheTicks", {}, {}, Answer(true, true, true, true), true, false, false, 0, 1},
        DialogCase{"StoredChoicesShowTicked", 0, 1, Answer(true, false), true, true, true, 0, 1},
        DialogCase{"QuitKeepsAnOddGamepadByte", 1, 2, Answer(false, true, false, true), false,
                   false, false, 1, 2},
        DialogCase{"PlayNormalisesAnOddGamepadByte", 1, 2, Answer(true, false), true, false, false,
                   1, 0},
        DialogCase{"AnyNonZeroByteIsWindowed", 9, 0, Answer(true, false), true, false, false, 1,
                   0}),
    [](const testing::TestParamInfo<DialogCase>& param) { return param.param.what; });

TEST(WelcomeDialogHelp, OpensTheHelpPageAndStaysOpen) {
    ProgramDir dir;
    hl::ResetDialog();
    hl::DialogAnswer answer = Answer(true, false);
    // Help is pressed first and Play still answers afterwards, so the true result shows that Help
    // did not end the dialog.
    answer.pressHelp = true;
    hl::SetDialogAnswer(answer);
    EXPECT_TRUE(ShowWelcomeDialog());
    ASSERT_EQ(hl::BrowserRequests().size(), 1u);
    EXPECT_EQ(hl::BrowserRequests()[0], dir.Path("data/help/english/index.html").string());
    EXPECT_TRUE(hl::Messages().empty());
    hl::ResetDialog();
}

TEST(WelcomeDialogHelp, WithoutABrowserAMessageNamesThePage) {
    ProgramDir dir;
    hl::ResetDialog();
    // Makes opening the page fail, which must lead to a message instead.
    hl::SetBrowserOpens(false);
    hl::DialogAnswer answer = Answer(true, false);
    answer.pressHelp = true;
    hl::SetDialogAnswer(answer);
    EXPECT_TRUE(ShowWelcomeDialog());
    // Checked with ASSERT because the lines below index the first message.
    ASSERT_EQ(hl::Messages().size(), 1u);
    EXPECT_EQ(hl::Messages()[0].caption, "No web browser could be started");
    EXPECT_EQ(hl::Messages()[0].text, "Open this page in a web browser:\n" +
                                          dir.Path("data/help/english/index.html").string());
    hl::ResetDialog();
}

// "Show this window at start": cleared in the dialog it is kept in its own file, and the
// next start opens with the stored choices without asking; a start that leaves it as it
// was writes no file of it.
TEST(WelcomeDialogAtStart, ClearedTheDialogIsNotShownAgain) {
    ProgramDir dir;
    hl::ResetDialog();
    windowedFlag = 1;
    gamepadFlag = 0;
    welcomeFlag = 1;
    // First start: after the reset the dialog plays without changing a tick.
    EXPECT_TRUE(ShowWelcomeDialog());
    EXPECT_FALSE(std::filesystem::exists(dir.Path("data/welcome.stt")));
    EXPECT_TRUE(hl::LastDialogTicksShown().showAtStart);

    // Second start: full screen and gamepad are ticked, the start box is cleared.
    hl::DialogAnswer answer = Answer(true, true, true, true);
    answer.ticks.showAtStart = false;
    hl::SetDialogAnswer(answer);
    EXPECT_TRUE(ShowWelcomeDialog());
    EXPECT_EQ(dir.Read("data/welcome.stt"), Bytes{0});

    // Third start: the scripted answer is now Quit, so a true result can only come from skipping
    // the dialog.
    hl::SetDialogAnswer(Answer(false, false));
    // Set back to the opposite of the stored choices, so the 0 and 1 checked below must come from
    // the files.
    windowedFlag = 1;
    gamepadFlag = 0;
    EXPECT_TRUE(ShowWelcomeDialog());  // Quit would have been false: it was not asked
    // Still the two earlier showings.
    EXPECT_EQ(hl::DialogShowCount(), 2);
    EXPECT_EQ(windowedFlag, 0);
    EXPECT_EQ(gamepadFlag, 1);
    EXPECT_EQ(welcomeFlag, 0);
    // The flags are global; left at 0, welcomeFlag would keep the dialog from showing in a test
    // run later in the same process.
    welcomeFlag = 1;
    windowedFlag = 1;
    gamepadFlag = 0;
    hl::ResetDialog();
}

}  // namespace
