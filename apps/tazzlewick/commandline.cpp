/*
 * Reads the game's command line and writes its usage, help and version texts. The parser, the
 * usage line and the help all work from the table kOptions, so a new entry shows up in the three
 * together. ParseOptions and UsageLineFor take the table as a parameter, and ParseCommandLine and
 * UsageLine call them with the game's own. Nothing here prints or exits: callers get an action
 * with its value, or an error text.
 */
#include "apps/tazzlewick/commandline.h"

#include <string>

namespace {

// Every option of the game. A new one is a line here and, when it is a new mode of the
// program, an action.
constexpr CommandOption kOptions[] = {
    {"help", 'h', OptionValue::None, nullptr, CommandAction::Help, "show this help and exit"},
    {"version", 'V', OptionValue::None, nullptr, CommandAction::Version,
     "show the version and exit"},
    {"edit", 'e', OptionValue::Optional, "FILE.lvl", CommandAction::Edit,
     "open the level editor, on FILE.lvl"},
    {"replay", 0, OptionValue::Required, "FILE", CommandAction::Replay,
     "watch a recorded game (Space: faster, Esc: stop)"},
};

const CommandOption* FindLong(std::span<const CommandOption> options, const std::string& name) {
    for (const CommandOption& option : options) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

const CommandOption* FindLetter(std::span<const CommandOption> options, char letter) {
    for (const CommandOption& option : options) {
        // Options without a short form hold 0 as their letter and are passed over.
        if (option.letter != 0 && letter == option.letter) return &option;
    }
    return nullptr;
}

// "--edit [FILE]", "--replay FILE" or "--help", as the usage and the help show it.
std::string Synopsis(const CommandOption& option) {
    std::string text = std::string("--") + option.name;
    if (option.value == OptionValue::Required) text += std::string(" ") + option.valueName;
    if (option.value == OptionValue::Optional) text += std::string(" [") + option.valueName + "]";
    return text;
}

}  // namespace

bool ParseOptions(std::span<const CommandOption> options, int argc, const char* const* argv,
                  CommandLine* line, std::string* error) {
    *line = CommandLine{};
    const CommandOption* chosen = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const CommandOption* option = nullptr;
        bool hasInline = false;
        std::string value;
        if (word.rfind("--", 0) == 0 && word.size() > 2) {
            // For "--edit=a.lvl" equals is 6, so the name is the 4 characters from position 2 and
            // the value is "a.lvl". Without '=' the length is npos, which takes the rest of the
            // word.
            const size_t equals = word.find('=');
            option = FindLong(options,
                              word.substr(2, equals == std::string::npos ? equals : equals - 2));
            if (equals != std::string::npos) {
                hasInline = true;
                value = word.substr(equals + 1);
            }
        } else if (word.size() == 2 && word[0] == '-' && word[1] != '-') {
            option = FindLetter(options, word[1]);
        } else if (word.size() < 2 || word[0] != '-') {
            *error = "unexpected argument '" + word + "'";
            return false;
        }
        // A bare "--" and joined letters such as "-eh" also end here, since no branch above looks
        // them up.
        if (option == nullptr) {
            *error = "unknown option '" + word + "'";
            return false;
        }
        const std::string shown = std::string("--") + option->name;
        if (option->value == OptionValue::None && hasInline) {
            *error = "option '" + shown + "' takes no value";
            return false;
        }
        // A required value takes the next word whatever it starts with, so a file name may begin
        // with '-'. An optional one leaves such a word to be read as the next option: "--edit
        // --help" shows the help.
        if (option->value != OptionValue::None && !hasInline && i + 1 < argc &&
            (option->value == OptionValue::Required || argv[i + 1][0] != '-')) {
            value = argv[++i];
            hasInline = true;
        }
        if (option->value == OptionValue::Required && !hasInline) {
            *error = "option '" + shown + "' needs " + option->valueName;
            return false;
        }
        // Returns at once, so later words are not even checked, and an earlier option's value is
        // dropped. An error in a word before it has already ended the parse.
        if (option->action == CommandAction::Help) {
            line->action = CommandAction::Help;
            line->value.clear();
            return true;
        }
        // Repeating an option is allowed and the last one wins: "--edit a.lvl --edit b.lvl" opens
        // b.lvl.
        if (chosen != nullptr && chosen->action != option->action) {
            *error =
                "'--" + std::string(chosen->name) + "' and '" + shown + "' cannot be used together";
            return false;
        }
        chosen = option;
        line->action = option->action;
        line->value = value;
    }
    return true;
}

std::string UsageLineFor(std::span<const CommandOption> options) {
    std::string text = "usage: tazzlewick";
    for (const CommandOption& option : options) text += " [" + Synopsis(option) + "]";
    return text;
}

bool ParseCommandLine(int argc, const char* const* argv, CommandLine* line, std::string* error) {
    return ParseOptions(kOptions, argc, argv, line, error);
}

std::string UsageLine() {
    return UsageLineFor(kOptions);
}

std::string HelpText() {
    std::string text = UsageLine() + "\n";
    text +=
        "Tazzlewick, a brick-breaker on tropical islands. Without options it shows the\n"
        "welcome window, then the game.\n\n";
    for (const CommandOption& option : kOptions) {
        std::string left = "  ";
        left += option.letter != 0 ? std::string("-") + option.letter + ", " : std::string("    ");
        left += Synopsis(option);
        // Pads the left column so that the help texts line up. The longest entry, "  -e, --edit
        // [FILE.lvl]", has 23 characters and so keeps one space; a longer one needs a wider
        // column.
        if (left.size() < 24) left.resize(24, ' ');
        text += left + option.help + "\n";
    }
    text +=
        "\nThe game reads its data from its own folder or, installed, from\n"
        "../share/games/tazzlewick or ../share/tazzlewick beside it. Preferences and high\n"
        "scores stay beside the data while that folder can be written, else (and always\n"
        "once installed) in $XDG_DATA_HOME/tazzlewick, by default\n"
        "~/.local/share/tazzlewick.\n";
    return text;
}

std::string VersionText() {
    return std::string("tazzlewick ") + TAZZLE_VERSION + "\n";
}
