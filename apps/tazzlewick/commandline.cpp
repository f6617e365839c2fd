#include "apps/tazzlewick/commandline.h"

#include <cstring>

namespace {

enum class OptionValue {
    None,      // --name
    Required,  // --name VALUE or --name=VALUE
    Optional,  // --name, --name VALUE or --name=VALUE
};

struct OptionSpec {
    const char* name;       // the long form, without "--"
    char letter;            // the short form, without "-"; 0 when there is none
    OptionValue value;      // what may follow
    const char* valueName;  // VALUE in the help; null when no value is taken
    CommandAction action;
    const char* help;
};

// Every option of the game. A new one is a line here and, when it is a new mode of the
// program, an action.
constexpr OptionSpec kOptions[] = {
    {"help", 'h', OptionValue::None, nullptr, CommandAction::Help, "show this help and exit"},
    {"version", 'V', OptionValue::None, nullptr, CommandAction::Version,
     "show the version and exit"},
};

const OptionSpec* FindLong(const std::string& name) {
    for (const OptionSpec& spec : kOptions) {
        if (name == spec.name) return &spec;
    }
    return nullptr;
}

const OptionSpec* FindLetter(char letter) {
    for (const OptionSpec& spec : kOptions) {
        if (spec.letter != 0 && letter == spec.letter) return &spec;
    }
    return nullptr;
}

// "--edit [FILE]", "--replay FILE" or "--help", as the usage and the help show it.
std::string Synopsis(const OptionSpec& spec) {
    std::string text = std::string("--") + spec.name;
    if (spec.value == OptionValue::Required) text += std::string(" ") + spec.valueName;
    if (spec.value == OptionValue::Optional) text += std::string(" [") + spec.valueName + "]";
    return text;
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, CommandLine* line, std::string* error) {
    *line = CommandLine{};
    const OptionSpec* chosen = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const OptionSpec* spec = nullptr;
        bool hasInline = false;
        std::string value;
        if (word.rfind("--", 0) == 0 && word.size() > 2) {
            const size_t equals = word.find('=');
            spec = FindLong(word.substr(2, equals == std::string::npos ? equals : equals - 2));
            if (equals != std::string::npos) {
                hasInline = true;
                value = word.substr(equals + 1);
            }
        } else if (word.size() == 2 && word[0] == '-' && word[1] != '-') {
            spec = FindLetter(word[1]);
        } else if (word.size() < 2 || word[0] != '-') {
            *error = "unexpected argument '" + word + "'";
            return false;
        }
        if (spec == nullptr) {
            *error = "unknown option '" + word + "'";
            return false;
        }
        const std::string shown = std::string("--") + spec->name;
        if (spec->value == OptionValue::None && hasInline) {
            *error = "option '" + shown + "' takes no value";
            return false;
        }
        if (spec->value != OptionValue::None && !hasInline && i + 1 < argc &&
            (spec->value == OptionValue::Required || argv[i + 1][0] != '-')) {
            value = argv[++i];
            hasInline = true;
        }
        if (spec->value == OptionValue::Required && !hasInline) {
            *error = "option '" + shown + "' needs " + spec->valueName;
            return false;
        }
        if (spec->action == CommandAction::Help) {
            line->action = CommandAction::Help;
            line->value.clear();
            return true;
        }
        if (chosen != nullptr && chosen->action != spec->action) {
            *error =
                "'--" + std::string(chosen->name) + "' and '" + shown + "' cannot be used together";
            return false;
        }
        chosen = spec;
        line->action = spec->action;
        line->value = value;
    }
    return true;
}

std::string UsageLine() {
    std::string text = "usage: tazzlewick";
    for (const OptionSpec& spec : kOptions) text += " [" + Synopsis(spec) + "]";
    return text;
}

std::string HelpText() {
    std::string text = UsageLine() + "\n";
    text +=
        "Tazzlewick, a brick-breaker on tropical islands. Without options it shows the\n"
        "welcome window, then the game.\n\n";
    for (const OptionSpec& spec : kOptions) {
        std::string left = "  ";
        left += spec.letter != 0 ? std::string("-") + spec.letter + ", " : std::string("    ");
        left += Synopsis(spec);
        if (left.size() < 24) left.resize(24, ' ');
        text += left + spec.help + "\n";
    }
    text +=
        "\nThe game reads its data from its own folder or, installed, from ../share/tazzlewick\n"
        "beside it. Preferences and high scores stay beside the data while that folder can\n"
        "be written, else (and always once installed) in $XDG_DATA_HOME/tazzlewick, by\n"
        "default ~/.local/share/tazzlewick.\n";
    return text;
}

std::string VersionText() {
    return std::string("tazzlewick ") + TAZZLE_VERSION + "\n";
}
