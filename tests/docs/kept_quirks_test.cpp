// docs/behaviour.md and the code agree on the quirks kept on purpose: every entry has a name
// of its own, every quirk of the first list is marked where the code keeps it, with a line
//   Kept on purpose (docs/behaviour.md, "NAME")
// and every such line names a quirk of that list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/common/source_lines.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = TAZZLE_SOURCE_DIR;
const char kKept[] = "Kept on purpose";

struct Entry {
    std::string section;
    std::string name;  // empty when the entry has none
    int line = 0;
};

// The top-level entries of behaviour.md ("- " lines), each with its section and the name
// in bold that leads it ("- **Name.** ...").
std::vector<Entry> Entries() {
    static const std::regex named(R"(^- \*\*([^*]+)\.\*\* )");
    std::vector<Entry> entries;
    std::ifstream in(kRoot / "docs/behaviour.md");
    std::string section;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (text.rfind("## ", 0) == 0) section = text.substr(3);
        if (text.rfind("- ", 0) != 0) continue;
        std::smatch m;
        entries.push_back(
            {section, std::regex_search(text, m, named) ? m[1].str() : std::string(), number});
    }
    return entries;
}

struct Mark {
    std::string where;  // file:line, relative to the root
    std::string name;
};

std::vector<Mark> Marks() {
    static const std::regex mark(R"re(Kept on purpose \(docs/behaviour\.md, "([^"]+)"\))re");
    std::vector<Mark> marks;
    for (const char* folder : {"engine", "game", "platform", "apps", "tools"}) {
        source_lines::ForEachLine(
            kRoot, folder, [&](const std::string& file, int number, const std::string& text) {
                const std::string where = file + ":" + std::to_string(number);
                std::smatch m;
                if (std::regex_search(text, m, mark)) {
                    marks.push_back({where, m[1].str()});
                } else if (text.find(kKept) != std::string::npos) {
                    marks.push_back({where, std::string()});  // a mark in another form
                }
            });
    }
    return marks;
}

TEST(KeptQuirks, EveryEntryHasANameOfItsOwn) {
    const std::vector<Entry> entries = Entries();
    ASSERT_FALSE(entries.empty());
    std::map<std::string, int> first;
    for (const Entry& e : entries) {
        EXPECT_FALSE(e.name.empty())
            << "docs/behaviour.md:" << e.line << ": an entry without a name (\"- **Name.** ...\")";
        if (e.name.empty()) continue;
        const auto [at, fresh] = first.emplace(e.name, e.line);
        EXPECT_TRUE(fresh) << "docs/behaviour.md:" << e.line << ": \"" << e.name
                           << "\" is also the name of line " << at->second;
    }
}

TEST(KeptQuirks, EveryQuirkIsMarkedWhereItIsKeptAndEveryMarkNamesOne) {
    std::set<std::string> quirks;
    for (const Entry& e : Entries()) {
        if (e.section == kKept && !e.name.empty()) quirks.insert(e.name);
    }
    ASSERT_FALSE(quirks.empty()) << "no section \"## " << kKept << "\" in docs/behaviour.md";
    std::set<std::string> marked;
    for (const Mark& m : Marks()) {
        EXPECT_EQ(quirks.count(m.name), 1u)
            << m.where << ": \"" << m.name << "\" names no quirk of docs/behaviour.md's \"" << kKept
            << "\" (a mark reads: " << kKept << " (docs/behaviour.md, \"NAME\"), on one line)";
        marked.insert(m.name);
    }
    for (const std::string& quirk : quirks) {
        EXPECT_EQ(marked.count(quirk), 1u)
            << "\"" << quirk << "\" is marked nowhere in the code: put a line " << kKept
            << " (docs/behaviour.md, \"" << quirk << "\") where it is kept";
    }
}

}  // namespace
