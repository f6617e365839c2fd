// tazzlewick-runner PROGRAM_DIR SCRIPT [--out DIR] [--until MS] [--edit [FILE]]
// The whole game on the headless backend, driven by a script, at full speed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "apps/runner/script.h"
#include "game/editor/editor.h"
#include "game/shell/startup.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_dialog.h"

namespace {

namespace hl = plat::headless;

int Usage() {
    std::fputs(
        "usage: tazzlewick-runner PROGRAM_DIR SCRIPT [--out DIR] [--until MS] [--edit [FILE]]\n",
        stderr);
    return 2;
}

bool ReadFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    return true;
}

bool ParseUntil(const std::string& text, uint32_t* ms) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    *ms = static_cast<uint32_t>(std::stoul(text));
    return true;
}

// Hands the script's events to the backend; joystick 0 is plugged in when the script
// uses it.
void QueueEvents(const RunnerScript& script, const std::filesystem::path& outDir, bool hasUntil,
                 uint32_t until) {
    uint32_t joyButtons = 0;
    for (const ScriptEvent& e : script.events) {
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
                joyButtons = e.pressed ? (joyButtons | bit) : (joyButtons & ~bit);
                event.kind = hl::EventKind::JoyButtons;
                event.value = joyButtons;
                hl::AddEvent(event);
                break;
            }
            case ScriptAction::Close:
                hl::AddClose(e.ms);
                break;
            case ScriptAction::Unfocus:
            case ScriptAction::Focus:
                hl::AddFocus(e.ms, e.action == ScriptAction::Focus);
                break;
            case ScriptAction::Shot:
                hl::CaptureFrameAtTime(e.ms, (outDir / (e.name + ".png")).string());
                break;
        }
    }
    if (hasUntil) hl::AddClose(until);
}

// A shot whose time came after the last presented frame gets that last frame.
void SaveMissedShots(const RunnerScript& script, const std::filesystem::path& outDir) {
    for (const ScriptEvent& e : script.events) {
        if (e.action != ScriptAction::Shot) continue;
        const std::filesystem::path png = outDir / (e.name + ".png");
        std::error_code ec;
        if (!std::filesystem::exists(png, ec) && e.ms <= hl::Now()) {
            hl::SaveLastFrame(png.string());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string programDir = argv[1];
    const std::string scriptPath = argv[2];
    std::filesystem::path outDir = ".";
    bool hasUntil = false;
    uint32_t until = 0;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--edit") {
            // As the game's own option: the file is optional.
            const bool file = i + 1 < argc && argv[i + 1][0] != '-';
            OpenInEditorAtStart(file ? argv[++i] : "");
        } else if (arg == "--until" && i + 1 < argc) {
            if (!ParseUntil(argv[++i], &until)) {
                std::fprintf(stderr, "tazzlewick-runner: bad --until \"%s\"\n", argv[i]);
                return 2;
            }
            hasUntil = true;
        } else {
            return Usage();
        }
    }

    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::canonical(programDir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "tazzlewick-runner: no program directory \"%s\"\n",
                     programDir.c_str());
        return 2;
    }
    std::string text;
    if (!ReadFile(scriptPath, &text)) {
        std::fprintf(stderr, "tazzlewick-runner: cannot read script \"%s\"\n", scriptPath.c_str());
        return 2;
    }
    RunnerScript script;
    std::string error;
    if (!ParseScript(text, &script, &error)) {
        std::fprintf(stderr, "tazzlewick-runner: %s: %s\n", scriptPath.c_str(), error.c_str());
        return 2;
    }
    std::filesystem::create_directories(outDir, ec);

    hl::Reset();
    hl::ResetDialog();
    hl::SetExecutableDirectory(dir.string());
    if (script.hasDialogAnswer) hl::SetDialogAnswer(script.dialog);
    hl::SetMessageCallback([](const hl::MessageRecord& box) {
        std::printf("message: %s | %s\n", box.caption.c_str(), box.text.c_str());
        std::fflush(stdout);
    });
    QueueEvents(script, outDir, hasUntil, until);

    const int code = TazzleMain();

    SaveMissedShots(script, outDir);
    std::printf("frames: %llu\n", static_cast<unsigned long long>(hl::FrameCount()));
    std::printf("time: %u\n", hl::Now());
    return code;
}
