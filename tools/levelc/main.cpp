// tazzle-levelc: compiles level sources into map files and prints map files back
// as sources. Run without arguments for the usage.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/level/levelsource.h"
#include "tools/levelc/levelfiles.h"

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  tazzle-levelc compile SOURCE.lvl [-o MAP]   compile a level (default MAP: SOURCE with "
    ".map)\n"
    "  tazzle-levelc check SOURCE.lvl...           report the errors of sources, write nothing\n"
    "  tazzle-levelc print MAP [-o SOURCE.lvl]     print a map file as source (default: stdout)\n"
    "  tazzle-levelc --help | --version            show this help, or the version, and exit\n";

// Status 2 marks a command line that does not fit; failures in the work itself return 1.
int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Asked for: on standard output, which must have taken it.
int Print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    // The text may still sit in stdio's buffer, so a write error can show up only at the flush.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Splits "FILE [-o OUT]" into its two names; false when the words do not fit.
bool FileAndOutput(const std::vector<std::string>& args, std::string* file, std::string* out) {
    // With one word, out is left untouched, so the caller's empty string means that no output was
    // named.
    if (args.size() == 1) {
        *file = args[0];
        return true;
    }
    if (args.size() == 3 && args[1] == "-o") {
        *file = args[0];
        *out = args[2];
        return true;
    }
    return false;
}

// Reads and compiles one source. The || stops at a failed read, so error holds the message of the
// step that failed.
bool Compile(const std::string& source, LevelRecord* record) {
    std::string text, error;
    if (!levelsource::ReadLevelSourceFile(source, &text, &error) ||
        !levelsource::CompileLevelSource(text, source, record, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Options count only as the sole argument; a lone command word such as "check" falls through
    // to the usage.
    if (argc == 2) {
        const std::string option = argv[1];
        if (option == "-h" || option == "--help") return Print(kUsage);
        if (option == "-V" || option == "--version") {
            return Print(std::string("tazzle-levelc ") + TAZZLE_VERSION + "\n");
        }
    }
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);

    if (command == "check") {
        bool ok = true;
        for (const std::string& source : args) {
            LevelRecord record;
            // Compile stands left of && so that later sources are still checked and reported after
            // one has failed.
            ok = Compile(source, &record) && ok;
        }
        return ok ? 0 : 1;
    }

    std::string file, out;
    if (!FileAndOutput(args, &file, &out)) return Usage();
    std::string error;
    if (command == "compile") {
        // levels/a.lvl becomes levels/a.map. A source already ending in .map yields its own name,
        // which the next test refuses.
        if (out.empty()) out = std::filesystem::path(file).replace_extension(".map").string();
        if (out == file) {
            std::fprintf(stderr, "%s: the map would overwrite its source\n", file.c_str());
            return 1;
        }
        LevelRecord record;
        if (!Compile(file, &record)) return 1;
        if (!levelsource::WriteMapFile(out, record, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (command == "print") {
        LevelRecord record;
        std::string text;
        // The level's name comes from the file name: maps/beach.map prints as beach.
        const std::string name = std::filesystem::path(file).stem().string();
        if (!levelsource::ReadMapFile(file, &record, &error) ||
            !levelsource::PrintLevelSource(record, name, &text, &error)) {
            // ReadMapFile's errors already begin with the path, so it is added only where the
            // message does not start with it.
            if (error.rfind(file, 0) != 0) error = file + ": " + error;
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        if (out.empty()) {
            std::fputs(text.c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        FILE* f = std::fopen(out.c_str(), "wb");
        const bool written = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // An opened file is closed even after a short write, and a failed close counts as a failed
        // write because it flushes the last bytes. When the open failed, f is null and written is
        // false, so the next test reports it.
        if (f && std::fclose(f) != 0) {
            std::fprintf(stderr, "%s: cannot write the file\n", out.c_str());
            return 1;
        }
        if (!written) {
            std::fprintf(stderr, "%s: cannot write the file\n", out.c_str());
            return 1;
        }
        return 0;
    }
    // An unknown command arrives here once its words have passed FileAndOutput.
    return Usage();
}
