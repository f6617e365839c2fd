// The games the replay tests record: three small levels of their own, made with the
// level compiler and full of power-ups (the gun bat first), the fixed part of a runner
// script that plays them, and the recording a game leaves.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace replay_games {

// Level sources: a header, then the grid from the top, then a power-up in every brick
// of the rows named.
struct LevelPlan {
    const char* name;
    const char* music;
    const char* grid;
    int firstItemRow;
    int lastItemRow;
    const char* items[3];  // by column, in turn
};

inline const LevelPlan kLevels[] = {
    {"Gun Range",
     "level1.ogg",
     "...............\n...............\n...............\n...............\n"
     "...............\n...............\n...............\n.rrrrrrrrrrrrr.\n"
     ".bbbbbbbbbbbbb.\n.yyyyyyyyyyyyy.\n",
     8,
     10,
     {"gunbat", "gunbat", "largebat"}},
    {"Lucky Dip",
     "level2.ogg",
     "...............\n...............\n...............\n...............\n"
     "...............\n..ggggggggggg..\n..ooooooooooo..\n..ppppppppppp..\n",
     6,
     8,
     {"life", "extraball", "gunbat"}},
    {"Last Stand",
     "level3.ogg",
     "...............\n...............\n...............\n...............\n"
     "..ddddddddddd..\n..uuuuuuuuuuu..\n...rrrrrrrrr...\n",
     5,
     7,
     {"demolition", "grow", "magnet"}},
};

inline std::string LevelSource(const LevelPlan& plan) {
    std::string text =
        std::string("name = ") + plan.name + "\nisland = island1.bmp\nmusic = " + plan.music +
        "\ngravity = 0.03\nmaxspeed = 6\nspeedstep = 0.4\n\ngrid:\n" + plan.grid + "\n";
    int row = 0;
    int start = 0;
    const std::string grid = plan.grid;
    for (size_t at = 0; at < grid.size(); at = grid.find('\n', at) + 1) {
        ++row;
        const std::string line = grid.substr(at, grid.find('\n', at) - at);
        if (row < plan.firstItemRow || row > plan.lastItemRow) continue;
        for (int column = 1; column <= static_cast<int>(line.size()); ++column) {
            if (line[column - 1] == '.') continue;
            text += "item " + std::to_string(column) + "," + std::to_string(row) + " = " +
                    plan.items[(start++) % 3] + "\n";
        }
    }
    return text;
}

// Compiles the levels into the program directory and makes them its whole level list.
// False when the compiler fails.
inline bool InstallLevels(const std::filesystem::path& program, const std::string& compiler) {
    std::string ini = "[DATA]\nlevelcount=" + std::to_string(std::size(kLevels)) + "\n[LEVELS]\n";
    int n = 0;
    for (const LevelPlan& plan : kLevels) {
        ++n;
        const std::filesystem::path source = program / ("replay" + std::to_string(n) + ".lvl");
        std::ofstream(source) << LevelSource(plan);
        const std::string map = "replay" + std::to_string(n) + ".map";
        const std::string command = "'" + compiler + "' compile '" + source.string() + "' -o '" +
                                    (program / "data/levels/maps" / map).string() + "'";
        if (std::system(command.c_str()) != 0) return false;
        ini += "L" + std::to_string(n) + "=" + map + "\n";
    }
    std::ofstream(program / "tazzle.ini") << ini;
    return true;
}

// The fixed part of the script of one game: Play, Space held from then on (it launches
// each ball and fires the gun), the level skip at 30 s and 65 s, a pause from 45 s to 46.5 s,
// Escape at endMs, then the name ABC in the table. The bat is steered by moves added to
// it (the tests follow the ball).
inline std::string FixedScript(int endMs) {
    std::string s = "1000 click 400 225\n2000 hold Space\n";
    for (const char* at : {"30000", "65000"}) {
        const std::string t = at;
        const std::string later = std::to_string(std::stoi(t) + 60);
        s +=
            t + " hold Up\n" + t + " hold F4\n" + later + " release F4\n" + later + " release Up\n";
    }
    s += "45000 key P\n46500 key P\n";
    s += std::to_string(endMs - 100) + " release Space\n";
    s += std::to_string(endMs) + " key Escape\n";
    int t = endMs + 2000;
    for (const char* key : {"A", "B", "C", "Return"}) {
        s += std::to_string(t) + " key " + key + "\n";
        t += 200;
    }
    return s;
}

// The one recording a program directory's table keeps (after one game entered it);
// empty, with a failure, when there is not exactly one.
inline std::filesystem::path OnlyRecording(const std::filesystem::path& program) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(program / "recordings", ec)) {
        files.push_back(f.path());
    }
    EXPECT_EQ(files.size(), 1u) << program;
    return files.size() == 1 ? files.front() : std::filesystem::path();
}

}  // namespace replay_games
