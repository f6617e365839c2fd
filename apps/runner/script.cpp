/*
 * Turns the text of a script into timed input events and at most one dialog answer. ParseScript
 * strips comments, checks the time and hands the words of a line to a LineParser, whose Parse
 * picks a branch by the action word and appends events or stores the answer. Shorthands become a
 * press and a release kStrokeMs apart, which can break the time order, so the list is sorted once
 * all lines are read. The first bad line stops the parse, and its reason comes back through
 * LineParser::reason.
 */
#include "apps/runner/script.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace {

// Splits at runs of whitespace, so indentation, tabs and the carriage return of a CRLF line
// vanish, and a blank line gives an empty list.
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// Accepts the text only when the whole of it is a number from min to max, both included, and
// leaves *value alone otherwise. std::from_chars skips no spaces and takes no plus sign, so "+5"
// fails; "12x" fails because parsing stops before the end.
template <typename T>
bool ParseNumber(const std::string& text, T min, T max, T* value) {
    T parsed{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, parsed);
    if (result.ec != std::errc() || result.ptr != end || parsed < min || parsed > max) {
        return false;
    }
    *value = parsed;
    return true;
}

// Shot names become files in the output folder: letters, digits, '-', '_' and
// inner dots only, so that a name never leaves that folder.
bool IsPlainFileName(const std::string& name) {
    // Refusing a leading dot rules out "." and "..", and as no slash is accepted below, the name
    // stays a single path component.
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

// Works on one line of the script and must not outlive the loop pass that made it, because words
// refers to that pass's list. Its checks return false after setting reason, to which ParseScript
// adds the line number.
struct LineParser {
    int32_t line;
    uint32_t ms;
    const std::vector<std::string>& words;  // words[0] is the time, words[1] the action
    RunnerScript* script;
    std::string reason;

    bool Fail(const std::string& why) {
        reason = why;
        return false;
    }

    bool ExpectArgs(size_t count) {
        // The subtraction is unsigned, so words must hold at least the time and the action;
        // ParseScript checks that before Parse runs. For "500 move 10 20" it gives 4 - 2 = 2.
        if (words.size() - 2 == count) return true;
        return Fail("\"" + words[1] + "\" takes " + std::to_string(count) +
                    (count == 1 ? " argument" : " arguments"));
    }

    // The reference returned points into script->events, and the next Add may reallocate that
    // vector, so callers finish filling one event before adding another. The time is a parameter
    // because the release of a stroke comes later than the ms of its line.
    ScriptEvent& Add(ScriptAction action, uint32_t at) {
        ScriptEvent event;
        event.ms = at;
        event.action = action;
        event.line = line;
        script->events.push_back(event);
        return script->events.back();
    }

    // Reads words[2] and words[3] without looking at the count, so ExpectArgs(2) has to pass
    // first.
    bool Point(int32_t* x, int32_t* y) {
        if (!ParseNumber<int32_t>(words[2], -100000, 100000, x) ||
            !ParseNumber<int32_t>(words[3], -100000, 100000, y)) {
            return Fail("bad coordinates \"" + words[2] + " " + words[3] + "\"");
        }
        return true;
    }

    bool Key(plat::Key* key) {
        if (!ParseKeyName(words[2], key)) return Fail("unknown key \"" + words[2] + "\"");
        return true;
    }

    // Checks the word count itself because the ticks are optional: play or quit with up to three
    // ticks makes 3 to 6 words. The answer is not an event, so the time on its line has no effect.
    bool Dialog() {
        if (script->hasDialogAnswer) return Fail("a second \"dialog\" line");
        if (words.size() < 3 || words.size() > 6) return Fail("\"dialog\" needs play or quit");
        plat::headless::DialogAnswer answer;
        if (words[2] == "play") {
            answer.play = true;
        } else if (words[2] == "quit") {
            answer.play = false;
        } else {
            return Fail("\"dialog\" needs play or quit, not \"" + words[2] + "\"");
        }
        // The ticks named are set, the others cleared; "Show this window at start" stays
        // ticked unless noshow clears it.
        answer.setTicks = true;
        answer.ticks = plat::DialogTicks{};
        for (size_t i = 3; i < words.size(); ++i) {
            if (words[i] == "fullscreen") {
                answer.ticks.fullScreen = true;
            } else if (words[i] == "gamepad") {
                answer.ticks.gamepad = true;
            } else if (words[i] == "noshow") {
                answer.ticks.showAtStart = false;
            } else {
                return Fail("unknown dialog tick \"" + words[i] + "\"");
            }
        }
        // Stored only now, when the last word has been accepted; the flag also makes a later
        // "dialog" line an error.
        script->hasDialogAnswer = true;
        script->dialog = answer;
        return true;
    }

    // A rejected line leaves no event of its own in the script, because the branches check their
    // arguments before their first Add.
    bool Parse() {
        const std::string& action = words[1];
        int32_t x = 0;
        int32_t y = 0;
        plat::Key key = plat::Key::None;
        if (action == "dialog") return Dialog();
        if (action == "move" || action == "click" || action == "rclick") {
            if (!ExpectArgs(2) || !Point(&x, &y)) return false;
            ScriptEvent& move = Add(ScriptAction::Move, ms);
            move.x = x;
            move.y = y;
            // "1000 click 50 60" becomes Move and Down at 1000 and Up at 1040. Only Move carries
            // the coordinates, so it has to be added first; the stable sort then keeps it ahead of
            // the press.
            if (action == "click") {
                Add(ScriptAction::Down, ms);
                Add(ScriptAction::Up, ms + kStrokeMs);
            }
            if (action == "rclick") {
                Add(ScriptAction::RightDown, ms);
                Add(ScriptAction::RightUp, ms + kStrokeMs);
            }
            return true;
        }
        if (action == "down" || action == "up" || action == "rdown" || action == "rup") {
            if (!ExpectArgs(0)) return false;
            Add(action == "down"    ? ScriptAction::Down
                : action == "up"    ? ScriptAction::Up
                : action == "rdown" ? ScriptAction::RightDown
                                    : ScriptAction::RightUp,
                ms);
            return true;
        }
        if (action == "hold" || action == "release" || action == "key") {
            if (!ExpectArgs(1) || !Key(&key)) return false;
            // Only "key" passes both tests and gets a press and a release. After "hold" the key
            // stays down until another line releases it.
            if (action != "release") Add(ScriptAction::KeyDown, ms).key = key;
            if (action != "hold")
                Add(ScriptAction::KeyUp, action == "key" ? ms + kStrokeMs : ms).key = key;
            return true;
        }
        if (action == "joy") {
            if (!ExpectArgs(1)) return false;
            // The axis runs from 0 at the left to 65535 at the right; the centre is 65535 / 2
            // rounded down.
            uint32_t axis = 0;
            if (words[2] == "left") {
                axis = 0;
            } else if (words[2] == "right") {
                axis = 65535;
            } else if (words[2] == "centre") {
                axis = 32767;
            } else {
                return Fail("\"joy\" needs left, right or centre");
            }
            Add(ScriptAction::Joystick, ms).joyX = axis;
            return true;
        }
        if (action == "joybutton") {
            if (!ExpectArgs(2)) return false;
            int32_t button = 0;
            // The upper limit fits QueueScript, which keeps the buttons as bits of a uint32_t and
            // shifts by button - 1.
            if (!ParseNumber<int32_t>(words[2], 1, 32, &button)) {
                return Fail("joystick buttons are 1 to 32, not \"" + words[2] + "\"");
            }
            if (words[3] != "down" && words[3] != "up") {
                return Fail("\"joybutton\" needs down or up");
            }
            ScriptEvent& event = Add(ScriptAction::JoyButton, ms);
            event.button = button;
            event.pressed = words[3] == "down";
            return true;
        }
        if (action == "pad" || action == "padhold" || action == "padrelease") {
            if (!ExpectArgs(1)) return false;
            uint32_t bit = 0;
            if (!ParsePadButtonName(words[2], &bit)) {
                return Fail("unknown gamepad button \"" + words[2] + "\"");
            }
            if (action != "padrelease") {
                ScriptEvent& press = Add(ScriptAction::PadButton, ms);
                press.padBit = bit;
                press.pressed = true;
            }
            if (action != "padhold") {
                // pressed keeps its default of false here, which is what makes this event the
                // release.
                Add(ScriptAction::PadButton, action == "pad" ? ms + kStrokeMs : ms).padBit = bit;
            }
            return true;
        }
        if (action == "close" || action == "unfocus" || action == "focus") {
            if (!ExpectArgs(0)) return false;
            Add(action == "close"     ? ScriptAction::Close
                : action == "unfocus" ? ScriptAction::Unfocus
                                      : ScriptAction::Focus,
                ms);
            return true;
        }
        if (action == "shot") {
            if (!ExpectArgs(1)) return false;
            if (!IsPlainFileName(words[2])) return Fail("bad shot name \"" + words[2] + "\"");
            Add(ScriptAction::Shot, ms).name = words[2];
            return true;
        }
        return Fail("unknown action \"" + action + "\"");
    }
};

}  // namespace

bool ParsePadButtonName(const std::string& name, uint32_t* bit) {
    static const struct {
        const char* name;
        uint32_t bit;
    } kNamed[] = {
        {"A", plat::kPadA},         {"B", plat::kPadB},       {"X", plat::kPadX},
        {"Y", plat::kPadY},         {"Back", plat::kPadBack}, {"Start", plat::kPadStart},
        {"Up", plat::kPadUp},       {"Down", plat::kPadDown}, {"Left", plat::kPadLeft},
        {"Right", plat::kPadRight},
    };
    for (const auto& entry : kNamed) {
        if (name == entry.name) {
            *bit = entry.bit;
            return true;
        }
    }
    return false;
}

bool ParseKeyName(const std::string& name, plat::Key* key) {
    static const struct {
        const char* name;
        plat::Key key;
    } kNamed[] = {
        {"Left", plat::Key::Left},        {"Up", plat::Key::Up},
        {"Down", plat::Key::Down},        {"Right", plat::Key::Right},
        {"Space", plat::Key::Space},      {"Return", plat::Key::Return},
        {"Escape", plat::Key::Escape},    {"Backspace", plat::Key::Backspace},
        {"Tab", plat::Key::Tab},          {"Alt", plat::Key::LAlt},
        {"Control", plat::Key::LControl}, {"Shift", plat::Key::LShift},
    };
    for (const auto& entry : kNamed) {
        if (name == entry.name) {
            *key = entry.key;
            return true;
        }
    }
    // The offset relies on plat::Key numbering A to Z in sequence: "C" gives A + 2. Lower-case
    // letters do not match, and a lone "F" is taken here as the letter, before function keys are
    // tried.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        *key = static_cast<plat::Key>(static_cast<int>(plat::Key::A) + (name[0] - 'A'));
        return true;
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        *key = static_cast<plat::Key>(static_cast<int>(plat::Key::Num0) + (name[0] - '0'));
        return true;
    }
    int32_t f = 0;
    // "F12" parses as 12 and gives F1 + 11. The number parser would read "01" as 1, so the test
    // for '0' keeps "F01" from naming F1 as well.
    if (name.size() >= 2 && name[0] == 'F' && ParseNumber<int32_t>(name.substr(1), 1, 12, &f) &&
        name[1] != '0' && name[1] != '+') {
        *key = static_cast<plat::Key>(static_cast<int>(plat::Key::F1) + (f - 1));
        return true;
    }
    return false;
}

// Clears *script first. After a failure it still holds the unsorted events of the lines before the
// bad one, so use it only when the result is true.
bool ParseScript(const std::string& text, RunnerScript* script, std::string* error) {
    *script = RunnerScript{};
    std::istringstream in(text);
    std::string raw;
    int32_t line = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so that errors name the line as it
        // stands in the file.
        ++line;
        // The cut is at the first '#', even inside a word, so no argument can contain one.
        const size_t hash = raw.find('#');
        if (hash != std::string::npos) raw.erase(hash);
        const std::vector<std::string> words = SplitWords(raw);
        if (words.empty()) continue;
        uint32_t ms = 0;
        // Room is left above the time for the release half of a stroke.
        if (!ParseNumber<uint32_t>(words[0], 0, 0xFFFFFFFFu - kStrokeMs, &ms)) {
            *error = "line " + std::to_string(line) + ": bad time \"" + words[0] + "\"";
            return false;
        }
        if (words.size() < 2) {
            *error = "line " + std::to_string(line) + ": no action after the time";
            return false;
        }
        LineParser parser{line, ms, words, script, {}};
        if (!parser.Parse()) {
            *error = "line " + std::to_string(line) + ": " + parser.reason;
            return false;
        }
    }
    // "1000 key A" followed by "1020 key B" is stored as 1000, 1040, 1020, 1060 and has to become
    // 1000, 1020, 1040, 1060. A stable sort keeps events of equal time in the order they were
    // added.
    std::stable_sort(script->events.begin(), script->events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.ms < b.ms; });
    return true;
}
