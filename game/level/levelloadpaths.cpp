/*
 * Tests the text of a file name, component by component, without touching the file system.
 */
#include "game/level/levelloadpaths.h"

bool IsSafeDataName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    // Both separators count: the maps were written with backslashes.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        // The whole component must match: "a\..\b" fails at its second one, while "a..b" passes.
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}
