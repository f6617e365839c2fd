/*
 * Drives the dialog's input logic without a window: inputs are plain values fed one at a time to
 * Apply, which updates a DialogState and reports an Outcome. Mouse inputs are aimed through
 * ControlArea, so the scripts follow the layout when a control moves. The table cases check how
 * the dialog ended, the ticks left behind and how often Help was chosen. The last test checks the
 * layout itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/dialog_sdl_logic.h"

namespace {

using namespace plat::dialog;

// The middle of a control.
Input At(InputKind kind, Control control) {
    const Rect r = ControlArea(control);
    return Input{kind, r.x + r.w / 2, r.y + r.h / 2};
}
// Keys, pad buttons and the close box have no position, so it stays 0, 0.
Input Key(InputKind kind) {
    return Input{kind, 0, 0};
}
// Press and release at the same point; a press released elsewhere chooses nothing.
std::vector<Input> Click(Control control) {
    return {At(InputKind::ButtonDown, control), At(InputKind::ButtonUp, control)};
}
std::vector<Input> Join(std::vector<std::vector<Input>> parts) {
    std::vector<Input> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// One input script: start holds the ticks at the beginning, gamepad and fullScreen those expected
// at the end.
struct Case {
    const char* name;
    plat::DialogTicks start;
    std::vector<Input> inputs;
    Outcome outcome;  // how the dialog ended; None = still open
    bool gamepad;
    bool fullScreen;
    int helps;
};

class DialogInput : public testing::TestWithParam<Case> {};

TEST_P(DialogInput, EndsAsThePlayerChose) {
    const Case& c = GetParam();
    DialogState state;
    state.ticks = c.start;
    Outcome end = Outcome::None;
    int helps = 0;
    for (const Input& input : c.inputs) {
        // Fails a script whose dialog ends before its last input, so an outcome reached too early
        // cannot pass.
        ASSERT_EQ(end, Outcome::None) << "input after the dialog ended";
        const Outcome o = Apply(state, input);
        // Help is reported as an outcome but leaves the dialog open; stored in end, it would trip
        // the check above on the next input.
        if (o == Outcome::Help) {
            ++helps;
        } else {
            end = o;
        }
    }
    EXPECT_EQ(end, c.outcome);
    EXPECT_EQ(state.ticks.gamepad, c.gamepad);
    EXPECT_EQ(state.ticks.fullScreen, c.fullScreen);
    // No script toggles the third box, so its tick must stay as it started.
    EXPECT_TRUE(state.ticks.showAtStart);
    EXPECT_EQ(helps, c.helps);
}

// The third box, "Show this window at start", is the third in focus order and ticks
// with Space or a click like the others.
TEST(DialogInput, TheStartBoxTicksLikeTheOthers) {
    DialogState state;
    // Focus starts on the gamepad box; one Tab reaches full screen, the second the start box.
    Apply(state, Key(InputKind::Tab));
    Apply(state, Key(InputKind::Tab));
    EXPECT_EQ(state.focus, Control::ShowAtStart);
    Apply(state, Key(InputKind::Space));
    EXPECT_FALSE(state.ticks.showAtStart);
    // Press and release together toggle once, from false back to true.
    for (const Input& input : Click(Control::ShowAtStart)) Apply(state, input);
    EXPECT_TRUE(state.ticks.showAtStart);
    EXPECT_EQ(Apply(state, Key(InputKind::Return)), Outcome::Play);
}

// showAtStart is not given here and keeps its default, which the cases expect to be true.
constexpr plat::DialogTicks kNone{false, false};
constexpr plat::DialogTicks kBoth{true, true};

// The focus order behind the scripts is gamepad, full screen, show at start, Help, Quit, Play,
// then round again. So six Tabs come back to the gamepad box and one BackTab from it reaches Play.
// In HelpKeepsTheDialogOpen three Tabs reach Help, Return and Space choose it once each, and
// another Tab and Return quit. Choosing Play with the pad also ticks the gamepad box.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogInput,
    testing::Values(
        Case{"EscapeQuits", kBoth, {Key(InputKind::Escape)}, Outcome::Quit, true, true, 0},
        Case{"ReturnOnACheckBoxPlays",
             kBoth,
             {Key(InputKind::Return)},
             Outcome::Play,
             true,
             true,
             0},
        Case{"SpaceTogglesTheFocusedBox",
             kNone,
             {Key(InputKind::Space), Key(InputKind::Tab), Key(InputKind::Space),
              Key(InputKind::Return)},
             Outcome::Play,
             true,
             true,
             0},
        Case{"HelpKeepsTheDialogOpen",
             kNone,
             {Key(InputKind::Tab), Key(InputKind::Tab), Key(InputKind::Tab), Key(InputKind::Return),
              Key(InputKind::Space), Key(InputKind::Tab), Key(InputKind::Return)},
             Outcome::Quit,
             false,
             false,
             2},
        Case{"ShiftTabWrapsToPlay",
             kNone,
             {Key(InputKind::BackTab), Key(InputKind::Space)},
             Outcome::Play,
             false,
             false,
             0},
        Case{"TabWrapsToTheFirstBox",
             kNone,
             {Key(InputKind::Tab), Key(InputKind::Tab), Key(InputKind::Tab), Key(InputKind::Tab),
              Key(InputKind::Tab), Key(InputKind::Tab), Key(InputKind::Space)},
             Outcome::None,
             true,
             false,
             0},
        Case{"ClicksTickAndPlay", kNone,
             Join({Click(Control::FullScreen), Click(Control::Gamepad), Click(Control::Gamepad),
                   Click(Control::Play)}),
             Outcome::Play, false, true, 0},
        Case{"APressDraggedOffPlayDoesNothing",
             kNone,
             {At(InputKind::ButtonDown, Control::Play), At(InputKind::Motion, Control::Quit),
              At(InputKind::ButtonUp, Control::Quit)},
             Outcome::None,
             false,
             false,
             0},
        Case{"AReleaseOnQuitAfterAPressElsewhereDoesNothing",
             kNone,
             {Input{InputKind::ButtonDown, 5, 5}, At(InputKind::ButtonUp, Control::Quit)},
             Outcome::None,
             false,
             false,
             0},
        Case{"APressMovesTheFocus",
             kNone,
             {At(InputKind::ButtonDown, Control::Help), Input{InputKind::Motion, 5, 5},
              Input{InputKind::ButtonUp, 5, 5}, Key(InputKind::Return)},
             Outcome::None,
             false,
             false,
             1},
        Case{"QuitKeepsTheTicksItWasGiven", kBoth, Click(Control::Quit), Outcome::Quit, true, true,
             0},
        Case{"ThePadMovesTheFocusAndTicks",
             kNone,
             {Key(InputKind::PadNext), Key(InputKind::PadChoose), Key(InputKind::PadPrevious),
              Key(InputKind::PadChoose), Key(InputKind::PadBack)},
             Outcome::Quit,
             true,
             true,
             0},
        Case{"PlayWithThePadTicksUseGamepad",
             kNone,
             {Key(InputKind::BackTab), Key(InputKind::PadChoose)},
             Outcome::Play,
             true,
             false,
             0},
        Case{"StartOnThePadPlaysWithIt",
             kNone,
             {Key(InputKind::PadPlay)},
             Outcome::Play,
             true,
             false,
             0},
        Case{"TheCloseBoxQuits",
             kNone,
             {Key(InputKind::Space), Key(InputKind::Close)},
             Outcome::Quit,
             true,
             false,
             0}),
    [](const testing::TestParamInfo<Case>& param) { return param.param.name; });

TEST(DialogLayout, ControlsDoNotOverlapAndFitTheDialog) {
    for (int i = 0; i < kControlCount; ++i) {
        const Rect a = ControlArea(static_cast<Control>(i));
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + a.w, kWidth);
        EXPECT_LE(a.y + a.h, kHeight);
        // Starting at i + 1 compares each pair once and no control with itself.
        for (int j = i + 1; j < kControlCount; ++j) {
            const Rect b = ControlArea(static_cast<Control>(j));
            // Being apart on one axis is enough, and edges may touch: a control ending at x 100
            // can be followed by one starting at 100.
            const bool apart =
                a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    EXPECT_EQ(ControlAt(-1, -1), Control::None);
}

}  // namespace
