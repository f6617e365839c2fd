// The command line of tazzlewick: a table of options, each with a long name, an
// optional one-letter form and a value it may take, read by one small parser.
#pragma once

#include <span>
#include <string>

// What the program does once the command line is read.
enum class CommandAction {
    Play,     // the welcome window, then the game
    Help,     // print the help and exit
    Version,  // print the version and exit
    Edit,     // the welcome window, then the level editor on the option's value
    Replay,   // watch the recorded game in the value's file, then exit
};

struct CommandLine {
    CommandAction action = CommandAction::Play;
    std::string value;  // the value given to the option that chose the action
};

// What may follow an option.
enum class OptionValue {
    None,      // --name
    Required,  // --name VALUE or --name=VALUE
    Optional,  // --name, --name VALUE (a word not starting with '-') or --name=VALUE
};

// One option: a line of the table the parser reads.
struct CommandOption {
    const char* name;       // the long form, without "--"
    char letter;            // the short form, without "-"; 0 when there is none
    OptionValue value;      // what may follow
    const char* valueName;  // VALUE in the usage; null when no value is taken
    CommandAction action;   // what the option makes the program do
    const char* help;       // its line in --help
};

// Reads argv (argv[0] is the program) against the options. False, with error set to a
// short reason (as "unknown option '--x'"), when the words are not such a command line;
// an option choosing the Help action answers whatever follows it, and two options of
// different actions are refused.
bool ParseOptions(std::span<const CommandOption> options, int argc, const char* const* argv,
                  CommandLine* line, std::string* error);
// The one-line usage for the options, as "usage: tazzlewick [--help] [--version]".
std::string UsageLineFor(std::span<const CommandOption> options);

// The same two with the game's own options.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine* line, std::string* error);
std::string UsageLine();
// The text of --help: the usage, the options and where the game keeps its files.
std::string HelpText();
// The text of --version.
std::string VersionText();
