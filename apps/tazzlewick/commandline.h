// The command line of tazzlewick: a table of options, each with a long name, an
// optional one-letter form and a value it may take, read by one small parser.
#pragma once

#include <string>

// What the program does once the command line is read.
enum class CommandAction {
    Play,     // the welcome window, then the game
    Help,     // print the help and exit
    Version,  // print the version and exit
};

struct CommandLine {
    CommandAction action = CommandAction::Play;
    std::string value;  // the value given to the option that chose the action
};

// Reads argv (argv[0] is the program). False, with error set to a short reason (as
// "unknown option '--x'"), when the words are not a command line of the game. --help
// answers whatever follows it.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine* line, std::string* error);
// The one-line usage, as "usage: tazzlewick [--help] [--version]".
std::string UsageLine();
// The text of --help: the usage, the options and where the game keeps its files.
std::string HelpText();
// The text of --version.
std::string VersionText();
