/*
 * Checks a command line on three levels: the parser with the game's options, the parser with a
 * small option table built here, and the finished program run through a shell. The first two hand
 * argument lists to the parser in process and compare the action, value or error text it fills in.
 * The last starts the program for each case and compares its exit status and both output streams.
 * Usage and help are compared as literal text, so a changed option name, order or wording must be
 * changed here too.
 */
#include "apps/tazzlewick/commandline.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The loop reads action when the case is accepted and error when it is refused, so the Play in the
// refused rows is a filler and is compared with nothing.
struct ParseCase {
    const char* what;
    std::vector<const char*> args;  // after the program's name
    bool accepted;
    CommandAction action;
    const char* error;
};

TEST(CommandLine, ReadsTheOptionsAndRefusesAnythingElse) {
    const ParseCase cases[] = {
        {"nothing", {}, true, CommandAction::Play, ""},
        {"--help", {"--help"}, true, CommandAction::Help, ""},
        {"-h", {"-h"}, true, CommandAction::Help, ""},
        {"--version", {"--version"}, true, CommandAction::Version, ""},
        {"-V", {"-V"}, true, CommandAction::Version, ""},
        {"twice the same", {"--version", "-V"}, true, CommandAction::Version, ""},
        {"--replay FILE", {"--replay", "game.tzr"}, true, CommandAction::Replay, ""},
        {"--replay=FILE", {"--replay=game.tzr"}, true, CommandAction::Replay, ""},
        {"--replay without its file",
         {"--replay"},
         false,
         CommandAction::Play,
         "option '--replay' needs FILE"},
        {"--replay and --version",
         {"--replay", "game.tzr", "--version"},
         false,
         CommandAction::Play,
         "'--replay' and '--version' cannot be used together"},
        {"help answers whatever follows",
         {"--version", "--help", "--bogus"},
         true,
         CommandAction::Help,
         ""},
        {"unknown long", {"--bogus"}, false, CommandAction::Play, "unknown option '--bogus'"},
        {"unknown short", {"-x"}, false, CommandAction::Play, "unknown option '-x'"},
        {"letters together", {"-hV"}, false, CommandAction::Play, "unknown option '-hV'"},
        {"a bare --", {"--"}, false, CommandAction::Play, "unknown option '--'"},
        {"a word", {"level.lvl"}, false, CommandAction::Play, "unexpected argument 'level.lvl'"},
        {"--edit", {"--edit"}, true, CommandAction::Edit, ""},
        {"--edit FILE", {"--edit", "level.lvl"}, true, CommandAction::Edit, ""},
        {"-e FILE", {"-e", "level.lvl"}, true, CommandAction::Edit, ""},
        {"--edit with --version",
         {"--edit", "--version"},
         false,
         CommandAction::Play,
         "'--edit' and '--version' cannot be used together"},
        {"a lone dash", {"-"}, false, CommandAction::Play, "unexpected argument '-'"},
        {"a value where none is taken",
         {"--version=2"},
         false,
         CommandAction::Play,
         "option '--version' takes no value"},
        {"an error before help",
         {"--bogus", "--help"},
         false,
         CommandAction::Play,
         "unknown option '--bogus'"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The parser gets an argv as main would, with the program's name at index 0. For
        // {"--replay", "game.tzr"} argc is therefore 3, and for the empty case it is 1.
        std::vector<const char*> argv = {"tazzlewick"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CommandLine line;
        std::string error;
        // A mismatch here doesn't end the loop, so one run reports each row that fails, under the
        // name set by SCOPED_TRACE.
        EXPECT_EQ(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &line, &error),
                  c.accepted);
        if (c.accepted) {
            EXPECT_EQ(line.action, c.action);
        } else {
            EXPECT_EQ(error, c.error);
        }
    }
}

// Options that take a value, as --replay FILE and --edit [FILE.lvl] will: the parser
// reads the forms of each kind against a table of them.
TEST(CommandLine, OptionsWithValuesTakeTheirForms) {
    // The actions deliberately differ from the names: "replay" gives Version and "edit" gives
    // Play. The cases below thus show that the action comes from the table and isn't tied to an
    // option's spelling.
    const CommandOption options[] = {
        {"help", 'h', OptionValue::None, nullptr, CommandAction::Help, "help"},
        {"replay", 'r', OptionValue::Required, "FILE", CommandAction::Version, "replay"},
        {"edit", 'e', OptionValue::Optional, "FILE.lvl", CommandAction::Play, "edit"},
    };
    // The last field is the value for accepted rows and the error text for refused ones. A
    // required value takes the next word even when it starts with a dash ("-odd.txt"), while an
    // optional one leaves "--help" to be read as an option of its own. "--replay=" is accepted
    // with an empty value, but a bare "--replay" is refused.
    const struct {
        std::vector<const char*> args;
        bool accepted;
        CommandAction action;
        const char* valueOrError;
    } cases[] = {
        {{"--replay", "run.txt"}, true, CommandAction::Version, "run.txt"},
        {{"--replay=run.txt"}, true, CommandAction::Version, "run.txt"},
        {{"-r", "run.txt"}, true, CommandAction::Version, "run.txt"},
        {{"--replay", "-odd.txt"}, true, CommandAction::Version, "-odd.txt"},
        {{"--replay="}, true, CommandAction::Version, ""},
        {{"--replay"}, false, CommandAction::Play, "option '--replay' needs FILE"},
        {{"--edit"}, true, CommandAction::Play, ""},
        {{"--edit", "a.lvl"}, true, CommandAction::Play, "a.lvl"},
        {{"--edit=a.lvl"}, true, CommandAction::Play, "a.lvl"},
        {{"--edit", "--help"}, true, CommandAction::Help, ""},
        {{"--edit", "a.lvl", "b.lvl"}, false, CommandAction::Play, "unexpected argument 'b.lvl'"},
        {{"--edit", "--replay", "x"},
         false,
         CommandAction::Play,
         "'--edit' and '--replay' cannot be used together"},
    };
    // A required value stands bare after its option and an optional one has brackets of its own.
    // The options come in table order.
    EXPECT_EQ(UsageLineFor(options),
              "usage: tazzlewick [--help] [--replay FILE] [--edit [FILE.lvl]]");
    for (const auto& c : cases) {
        std::string words;
        for (const char* arg : c.args) words += std::string(arg) + " ";
        SCOPED_TRACE(words);
        std::vector<const char*> argv = {"tazzlewick"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CommandLine line;
        std::string error;
        // Unlike the test above, a mismatch ends the whole test here, with the parser's message
        // added to show why a row was refused.
        ASSERT_EQ(ParseOptions(options, static_cast<int>(argv.size()), argv.data(), &line, &error),
                  c.accepted)
            << error;
        if (c.accepted) {
            EXPECT_EQ(line.action, c.action);
            EXPECT_EQ(line.value, c.valueOrError);
        } else {
            EXPECT_EQ(error, c.valueOrError);
        }
    }
}

TEST(CommandLine, TheUsageAndTheHelpNameEveryOption) {
    EXPECT_EQ(UsageLine(),
              "usage: tazzlewick [--help] [--version] [--edit [FILE.lvl]] [--replay FILE]");
    const std::string help = HelpText();
    // With a start position of 0, rfind can match nowhere but at the front, so 0 means that the
    // help begins with the usage line and its newline.
    EXPECT_EQ(help.rfind(UsageLine() + "\n", 0), 0u);
    EXPECT_NE(help.find("  -h, --help"), std::string::npos) << help;
    EXPECT_NE(help.find("  -V, --version"), std::string::npos) << help;
    EXPECT_NE(help.find("  -e, --edit [FILE.lvl]"), std::string::npos) << help;
    EXPECT_NE(help.find("      --replay FILE"), std::string::npos) << help;
    EXPECT_NE(help.find("~/.local/share/tazzlewick"), std::string::npos) << help;
    // TAZZLE_VERSION has to be a string literal, because it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(VersionText(), "tazzlewick " TAZZLE_VERSION "\n");
}

// The program itself: it answers without a display, on the stream each answer belongs
// to, with the status scripts rely on.
TEST(CommandLine, TheProgramAnswersAndExits) {
    // The args are pasted into a shell command unquoted, so the shell splits them at spaces:
    // "--edit level.lvl" arrives as two arguments.
    const struct {
        const char* args;
        int status;
        const char* out;  // the start of standard output
        const char* err;  // all of standard error; null: the no-display message
    } cases[] = {
        {"--version", 0, "tazzlewick " TAZZLE_VERSION "\n", ""},
        {"--help", 0,
         "usage: tazzlewick [--help] [--version] [--edit [FILE.lvl]] [--replay FILE]\n", ""},
        {"--bogus", 2, "",
         "tazzlewick: unknown option '--bogus'\nusage: tazzlewick [--help] [--version] [--edit "
         "[FILE.lvl]] [--replay FILE]\n"},
        // The editor is part of the game: without a display it cannot open either.
        {"--edit level.lvl", 1, "", nullptr},
        {"play", 2, "",
         "tazzlewick: unexpected argument 'play'\nusage: tazzlewick [--help] [--version] [--edit "
         "[FILE.lvl]] [--replay FILE]\n"},
        // A recording is judged before any window opens.
        {"--replay /nonexistent/game.tzr", 1, "",
         "tazzlewick: /nonexistent/game.tzr: This recording cannot be read.\n"},
        {"--replay " TAZZLE_BINARY_DIR "/tazzlewick", 1, "",
         "tazzlewick: " TAZZLE_BINARY_DIR "/tazzlewick: This is not a Tazzlewick recording.\n"},
    };
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's file.
    const std::string errFile =
        testing::TempDir() + "tazzle-commandline-" + std::to_string(getpid()) + ".err";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // No display: an option that reached the game would say so and exit with 1.
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" TAZZLE_BINARY_DIR
                                    "/tazzlewick' " +
                                    std::string(c.args) + " 2>'" + errFile + "'";
        // The pipe carries standard output alone. The redirection in the command sends standard
        // error to errFile, so that the two streams can be compared separately.
        std::FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char chunk[256];
        size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
        // The pipe is read to its end before this call, so the program can't block on a full pipe
        // or lose its reader while it writes. The result is a wait status, from which WEXITSTATUS
        // may be taken only after WIFEXITED has confirmed a normal exit.
        const int raw = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), c.status);
        EXPECT_EQ(out.rfind(c.out, 0), 0u) << out;
        // An empty prefix matches any output, so the check above proves nothing for such a case.
        // Here the output must really be empty.
        if (c.out[0] == '\0') {
            EXPECT_EQ(out, "");
        }
        // The shell creates or truncates the file for each command, so it exists even when nothing
        // was written and holds nothing from the case before.
        std::FILE* err = std::fopen(errFile.c_str(), "rb");
        ASSERT_NE(err, nullptr);
        std::string said;
        while ((n = std::fread(chunk, 1, sizeof chunk, err)) > 0) said.append(chunk, n);
        std::fclose(err);
        // The no-display message is searched for rather than compared whole, so further text
        // around it is allowed.
        if (c.err != nullptr) {
            EXPECT_EQ(said, c.err);
        } else {
            EXPECT_NE(said.find("tazzlewick: no display found"), std::string::npos) << said;
        }
    }
    std::remove(errFile.c_str());
}

}  // namespace
