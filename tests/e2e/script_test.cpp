// The runner's script language: what each line becomes, and how bad lines are told.
#include "apps/runner/script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The check here is non-fatal, so a failed parse prints the parser's own message and the caller
// still goes on with whatever the script holds.
RunnerScript Parse(const std::string& text) {
    RunnerScript script;
    std::string error;
    EXPECT_TRUE(ParseScript(text, &script, &error)) << error;
    return script;
}

// Traces a shorthand into its halves: "500 key Escape" gives KeyDown at 500 and KeyUp at 540, and
// "100 click 343 210" gives Move and Down at 100, then Up at 140. Events are ordered by time, not
// by place in the text, and at equal times they keep the script's order, so the click's Move and
// Down come before the KeyDown from "hold" at 100.
TEST(RunnerScript, ShorthandsSplitIntoTimedHalvesInTimeOrder) {
    const RunnerScript script = Parse(
        "# a comment line\n"
        "\n"
        "500 key Escape   # trailing comment\n"
        "100 click 343 210\n"
        "100 hold Up\n"
        "900 release Up\n");
    // Click yields three events, key two, hold and release one each. The check must be fatal
    // because the loop below uses this size to index a table of seven rows.
    ASSERT_EQ(script.events.size(), 7u);
    const struct {
        uint32_t ms;
        ScriptAction action;
    } expected[] = {
        {100, ScriptAction::Move},  {100, ScriptAction::Down},    {100, ScriptAction::KeyDown},
        {140, ScriptAction::Up},    {500, ScriptAction::KeyDown}, {540, ScriptAction::KeyUp},
        {900, ScriptAction::KeyUp},
    };
    for (size_t i = 0; i < script.events.size(); ++i) {
        EXPECT_EQ(script.events[i].ms, expected[i].ms) << i;
        EXPECT_EQ(script.events[i].action, expected[i].action) << i;
    }
    EXPECT_EQ(script.events[0].x, 343);
    EXPECT_EQ(script.events[0].y, 210);
    EXPECT_EQ(script.events[2].key, plat::Key::Up);
    EXPECT_EQ(script.events[4].key, plat::Key::Escape);
    // Lines count from 1 and include comments and blanks, so the Escape line is 3 although it is
    // the first with an action. The number survives the sort.
    EXPECT_EQ(script.events[4].line, 3);
    EXPECT_FALSE(script.hasDialogAnswer);
}

TEST(RunnerScript, TheRightButtonHasItsOwnEvents) {
    const RunnerScript script = Parse("100 rclick 200 60\n300 rdown\n400 rup\n");
    const ScriptAction expected[] = {ScriptAction::Move, ScriptAction::RightDown,
                                     ScriptAction::RightUp, ScriptAction::RightDown,
                                     ScriptAction::RightUp};
    const uint32_t times[] = {100, 100, 140, 300, 400};
    ASSERT_EQ(script.events.size(), 5u);
    for (size_t i = 0; i < script.events.size(); ++i) {
        EXPECT_EQ(script.events[i].action, expected[i]) << i;
        EXPECT_EQ(script.events[i].ms, times[i]) << i;
    }
    EXPECT_EQ(script.events[0].x, 200);
    EXPECT_EQ(script.events[0].y, 60);
}

TEST(RunnerScript, DialogSetsTheNamedTicksAndClearsTheOthers) {
    const struct {
        const char* line;
        bool play;
        bool fullScreen;
        bool gamepad;
    } cases[] = {
        {"0 dialog play", true, false, false},
        {"0 dialog quit fullscreen", false, true, false},
        {"0 dialog play gamepad fullscreen", true, true, true},
        {"0 dialog play noshow", true, false, false},
    };
    for (const auto& c : cases) {
        const RunnerScript script = Parse(c.line);
        ASSERT_TRUE(script.hasDialogAnswer) << c.line;
        EXPECT_EQ(script.dialog.play, c.play) << c.line;
        EXPECT_TRUE(script.dialog.setTicks) << c.line;
        EXPECT_EQ(script.dialog.ticks.fullScreen, c.fullScreen) << c.line;
        EXPECT_EQ(script.dialog.ticks.gamepad, c.gamepad) << c.line;
        EXPECT_EQ(script.dialog.ticks.showAtStart,
                  std::string(c.line).find("noshow") == std::string::npos)
            << c.line;
        EXPECT_TRUE(script.events.empty());
    }
}

TEST(RunnerScript, JoystickCloseFocusAndShot) {
    const RunnerScript script = Parse(
        "10 joy right\n20 joy centre\n30 joybutton 2 down\n40 close\n50 unfocus\n60 focus\n"
        "70 shot menu-1.first\n");
    ASSERT_EQ(script.events.size(), 7u);
    EXPECT_EQ(script.events[0].joyX, 65535u);
    // Centre is half of the 0 to 65535 range, rounded down: 65535 / 2 = 32767.
    EXPECT_EQ(script.events[1].joyX, 32767u);
    // The button number stays as written, counted from 1, with no shift to a zero base.
    EXPECT_EQ(script.events[2].button, 2);
    EXPECT_TRUE(script.events[2].pressed);
    EXPECT_EQ(script.events[3].action, ScriptAction::Close);
    EXPECT_EQ(script.events[4].action, ScriptAction::Unfocus);
    EXPECT_EQ(script.events[5].action, ScriptAction::Focus);
    EXPECT_EQ(script.events[6].name, "menu-1.first");
}

TEST(RunnerScript, GamepadButtonsAreStrokesOrHeld) {
    const RunnerScript script = Parse("10 pad A\n20 padhold Start\n30 padrelease Start\n");
    ASSERT_EQ(script.events.size(), 4u);
    const struct {
        uint32_t ms;
        uint32_t bit;
        bool pressed;
    } want[] = {{10, plat::kPadA, true},
                {20, plat::kPadStart, true},
                {30, plat::kPadStart, false},
                {50, plat::kPadA, false}};
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(script.events[i].action, ScriptAction::PadButton);
        EXPECT_EQ(script.events[i].ms, want[i].ms);
        EXPECT_EQ(script.events[i].padBit, want[i].bit);
        EXPECT_EQ(script.events[i].pressed, want[i].pressed);
    }
    uint32_t bit = 0;
    for (const char* name : {"Up", "Down", "Left", "Right", "Back", "X", "Y", "B"}) {
        EXPECT_TRUE(ParsePadButtonName(name, &bit)) << name;
    }
    EXPECT_FALSE(ParsePadButtonName("Select", &bit));
}

TEST(RunnerScript, KeyNames) {
    const struct {
        const char* name;
        plat::Key key;
    } good[] = {
        {"Left", plat::Key::Left},
        {"Return", plat::Key::Return},
        {"Backspace", plat::Key::Backspace},
        {"Tab", plat::Key::Tab},
        {"Alt", plat::Key::LAlt},
        {"Control", plat::Key::LControl},
        {"Shift", plat::Key::LShift},
        {"F1", plat::Key::F1},
        {"F12", plat::Key::F12},
        {"A", plat::Key::A},
        {"Z", plat::Key::Z},
        {"0", plat::Key::Num0},
        {"9", plat::Key::Num9},
    };
    for (const auto& c : good) {
        plat::Key key = plat::Key::None;
        EXPECT_TRUE(ParseKeyName(c.name, &key)) << c.name;
        EXPECT_EQ(key, c.key) << c.name;
    }
    for (const char* bad : {"F0", "F13", "F01", "f1", "a", "Enter", "AB", "", "F+1"}) {
        plat::Key key = plat::Key::None;
        EXPECT_FALSE(ParseKeyName(bad, &key)) << bad;
    }
}

TEST(RunnerScript, MalformedLinesNameTheLineAndTheReason) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"0 move 1 2\nabc move 1 2", "line 2: bad time \"abc\""},
        {"-5 down", "line 1: bad time \"-5\""},
        {"4294967295 down", "line 1: bad time \"4294967295\""},
        {"100", "line 1: no action after the time"},
        {"100 jump", "line 1: unknown action \"jump\""},
        {"100 move 5", "line 1: \"move\" takes 2 arguments"},
        {"100 click 5 x", "line 1: bad coordinates \"5 x\""},
        {"100 down now", "line 1: \"down\" takes 0 arguments"},
        {"100 rclick 5", "line 1: \"rclick\" takes 2 arguments"},
        {"100 key Enter", "line 1: unknown key \"Enter\""},
        {"100 joy up", "line 1: \"joy\" needs left, right or centre"},
        {"100 joybutton 0 down", "line 1: joystick buttons are 1 to 32, not \"0\""},
        {"100 joybutton 1 pressed", "line 1: \"joybutton\" needs down or up"},
        {"100 pad Select", "line 1: unknown gamepad button \"Select\""},
        {"100 padhold", "line 1: \"padhold\" takes 1 argument"},
        {"100 dialog maybe", "line 1: \"dialog\" needs play or quit, not \"maybe\""},
        {"100 dialog play windowed", "line 1: unknown dialog tick \"windowed\""},
        {"0 dialog play\n0 dialog quit", "line 2: a second \"dialog\" line"},
        {"100 shot ../escape", "line 1: bad shot name \"../escape\""},
        {"100 shot .hidden", "line 1: bad shot name \".hidden\""},
    };
    for (const auto& c : cases) {
        RunnerScript script;
        std::string error;
        EXPECT_FALSE(ParseScript(c.text, &script, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
