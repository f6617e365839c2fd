// tazzlewick: the game in an SDL window. Its data lies beside the executable (a build
// tree, an unpacked game) or, installed, in the data folder relative to it.
#include <cstdio>
#include <string>

#include "apps/tazzlewick/commandline.h"
#include "game/editor/editor.h"
#include "game/shell/startup.h"
#include "game/toolkit/gamefiles.h"

namespace {

// What was printed must have reached its reader.
int Print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(argc, argv, &line, &error)) {
        std::fprintf(stderr, "tazzlewick: %s\n%s\n", error.c_str(), UsageLine().c_str());
        return 2;
    }
    switch (line.action) {
        case CommandAction::Help:
            return Print(HelpText());
        case CommandAction::Version:
            return Print(VersionText());
        case CommandAction::Play:
        case CommandAction::Replay:
            break;
        case CommandAction::Edit:
            OpenInEditorAtStart(line.value);
            break;
    }
    LocateGameData(TAZZLE_INSTALLED_DATA);
    if (line.action != CommandAction::Replay) return TazzleMain();
    ReplayShowing showing;
    const int code = TazzleReplayMain(line.value.c_str(), &showing);
    if (!showing.refusal.empty()) {
        std::fprintf(stderr, "tazzlewick: %s: %s\n", line.value.c_str(), showing.refusal.c_str());
    }
    return code;
}
