/*
 * Moves whole files between disk and memory, reporting failure as false plus a message that starts
 * with the path. Map reading goes through the text reader, which opens in binary mode and so hands
 * over the bytes unchanged; their count is checked before anything is decoded. Writing dumps the
 * record's memory as it stands.
 */
#include "tools/levelc/levelfiles.h"

#include <cstdio>
#include <fstream>

namespace levelsource {

bool ReadTextFile(const std::string& path, std::string* text, std::string* error) {
    // Plain stdio: a stream would throw when the path names a folder.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *error = path + ": cannot open the file";
        return false;
    }
    text->clear();
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) text->append(buf, n);
    // A zero from fread means either the end or an error, and ferror must be asked before the
    // stream is closed.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        *error = path + ": cannot read the file";
        return false;
    }
    return true;
}

bool ReadMapFile(const std::string& path, LevelRecord* record, std::string* error) {
    std::string bytes;
    if (!ReadTextFile(path, &bytes, error)) return false;
    if (bytes.size() != kMapFileSize) {
        *error = path + ": a map file has " + std::to_string(kMapFileSize) + " bytes, this one " +
                 std::to_string(bytes.size());
        return false;
    }
    DecodeLevelRecord(bytes.data(), bytes.size(), record);
    return true;
}

bool WriteMapFile(const std::string& path, const LevelRecord& record, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&record), sizeof(record));
    out.close();
    // Closing flushes, so this one test covers a failed open, write or flush.
    if (!out) {
        *error = path + ": cannot write the file";
        return false;
    }
    return true;
}

}  // namespace levelsource
