// The levels part of the generator: compiles the level sources into
// data/levels/maps/ and writes the level list, tazzle.ini.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/level/levelsource.h"
#include "tools/datagen/modules.h"
#include "tools/levelc/levelfiles.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kOrderFile = "order.txt";

bool Fail(const std::string& message) {
    std::fprintf(stderr, "levels: %s\n", message.c_str());
    return false;
}

// The sources in playing order: the lines of order.txt (blank lines and '#'
// comments skipped), or every *.lvl by file name when there is no order.txt.
bool ListSources(const fs::path& dir, std::vector<std::string>* names) {
    const fs::path order = dir / kOrderFile;
    std::error_code ec;
    if (fs::exists(order, ec)) {
        std::string text, error;
        if (!levelsource::ReadTextFile(order.string(), &text, &error)) return Fail(error);
        size_t pos = 0;
        int line = 0;
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string::npos) end = text.size();
            std::string entry = text.substr(pos, end - pos);
            pos = end + 1;
            ++line;
            while (!entry.empty() && (entry.back() == '\r' || entry.back() == ' '))
                entry.pop_back();
            if (entry.empty() || entry[0] == '#') continue;
            // Sources stay in their folder, and a map name must hold no '=' or
            // separator, since tazzle.ini has no quoting.
            const bool plain = entry.size() > 4 && entry.ends_with(".lvl") &&
                               entry.find_first_of("/\\= \t") == std::string::npos &&
                               entry.find("..") == std::string::npos;
            if (!plain)
                return Fail(order.string() + ":" + std::to_string(line) +
                            ": expected a .lvl file name of this folder, not '" + entry + "'");
            names->push_back(entry);
        }
    } else {
        for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
            const std::string name = e.path().filename().string();
            std::error_code typeError;
            if (e.is_regular_file(typeError) && name.ends_with(".lvl") &&
                name.find_first_of("= \t") == std::string::npos)
                names->push_back(name);
        }
        if (ec) return Fail(dir.string() + ": cannot list the folder");
        std::sort(names->begin(), names->end());
    }
    if (names->empty()) return Fail(dir.string() + ": no level sources");
    return true;
}

}  // namespace

bool GenerateLevels(const std::string& outDir, const std::string& sourceDir) {
    std::vector<std::string> sources;
    if (!ListSources(sourceDir, &sources)) return false;

    const fs::path maps = fs::path(outDir) / "data" / "levels" / "maps";
    std::error_code ec;
    fs::create_directories(maps, ec);
    if (ec) return Fail(maps.string() + ": cannot create the folder");

    // The reader splits lines on CR LF only, so every line ends in one.
    std::string ini = "[DATA]\r\nlevelcount=" + std::to_string(sources.size()) + "\r\n[LEVELS]\r\n";
    bool ok = true;
    for (size_t i = 0; i < sources.size(); ++i) {
        const std::string path = (fs::path(sourceDir) / sources[i]).string();
        const std::string mapName = fs::path(sources[i]).stem().string() + ".map";
        std::string text, error;
        LevelRecord record;
        if (!levelsource::ReadLevelSourceFile(path, &text, &error) ||
            !levelsource::CompileLevelSource(text, path, &record, &error) ||
            !levelsource::WriteMapFile((maps / mapName).string(), record, &error)) {
            ok = Fail(error);
            continue;
        }
        ini += "L" + std::to_string(i + 1) + "=" + mapName + "\r\n";
    }
    if (!ok) return false;

    const fs::path iniPath = fs::path(outDir) / "tazzle.ini";
    std::ofstream out(iniPath, std::ios::binary | std::ios::trunc);
    out << ini;
    out.close();
    if (!out) return Fail(iniPath.string() + ": cannot write the file");
    return true;
}
