/*
 * Feeds a parsed script to the headless backend before the game starts, so that it acts as input
 * at the given virtual times. One pass over the sorted events turns them into backend calls, while
 * two masks remember which joystick and gamepad buttons are held.
 */
#include "apps/runner/scriptqueue.h"

#include "platform/headless/headless.h"

namespace hl = plat::headless;

void QueueScript(const RunnerScript& script, const std::filesystem::path& outDir, bool hasUntil,
                 uint32_t until) {
    uint32_t joyButtons = 0;
    uint32_t padButtons = 0;
    for (const ScriptEvent& e : script.events) {
        // Stopping at the first late event works only because ParseScript sorted the list. A
        // stroke can be cut in two: with until at 1000, a click at 980 queues its press but not
        // its release at 1020.
        if (hasUntil && e.ms > until) break;
        hl::Event event;
        event.time = e.ms;
        switch (e.action) {
            case ScriptAction::Move:
                hl::AddMouseMove(e.ms, e.x, e.y);
                break;
            case ScriptAction::Down:
            case ScriptAction::Up:
                hl::AddButton(e.ms, e.action == ScriptAction::Down);
                break;
            case ScriptAction::RightDown:
            case ScriptAction::RightUp:
                hl::AddRightButton(e.ms, e.action == ScriptAction::RightDown);
                break;
            case ScriptAction::KeyDown:
            case ScriptAction::KeyUp:
                hl::AddKey(e.ms, e.key, e.action == ScriptAction::KeyDown);
                break;
            case ScriptAction::Joystick:
                hl::SetJoystickConnected(0, true);
                event.kind = hl::EventKind::JoyAxis;
                event.value = e.joyX;
                hl::AddEvent(event);
                break;
            case ScriptAction::JoyButton: {
                hl::SetJoystickConnected(0, true);
                const uint32_t bit = 1u << (e.button - 1);
                // The event carries the state of all the buttons, not the change: buttons 1 and 3
                // down give 1 | 4 = 5, and releasing button 1 leaves 4.
                joyButtons = e.pressed ? (joyButtons | bit) : (joyButtons & ~bit);
                event.kind = hl::EventKind::JoyButtons;
                event.value = joyButtons;
                hl::AddEvent(event);
                break;
            }
            case ScriptAction::PadButton:
                hl::SetJoystickConnected(0, true);
                padButtons = e.pressed ? (padButtons | e.padBit) : (padButtons & ~e.padBit);
                hl::AddGamepad(e.ms, 0, padButtons);
                break;
            case ScriptAction::Close:
                hl::AddClose(e.ms);
                break;
            case ScriptAction::Unfocus:
            case ScriptAction::Focus:
                hl::AddFocus(e.ms, e.action == ScriptAction::Focus);
                break;
            case ScriptAction::Shot:
                // SaveMissedShots in main builds the same path to find shots not yet saved, so the
                // two must agree.
                hl::CaptureFrameAtTime(e.ms, (outDir / (e.name + ".png")).string());
                break;
        }
    }
    if (hasUntil) hl::AddClose(until);
}
