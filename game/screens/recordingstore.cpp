/*
 * Files recordings under names derived from high-score entries and keeps their folder in step with
 * the table. Score, escaped name and occurrence make the key, key and folder make the path, and
 * the sweep after a game rebuilds the same keys to tell which files still belong. No index is
 * stored, so a key must come out the same each time: if its form changed, the next sweep would
 * delete the files named the earlier way.
 */
#include "game/screens/recordingstore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "game/screens/gamerecording.h"
#include "game/screens/highscoretable.h"
#include "game/screens/recordingfile.h"
#include "game/toolkit/fingerprint.h"
#include "game/toolkit/gamefiles.h"
#include "game/toolkit/rawfile.h"

namespace {

constexpr const char* kFolderName = "recordings";
constexpr const char* kExtension = ".tzr";
// Names longer than this (only a damaged or edited table holds them) go by fingerprint.
constexpr size_t kLongestNameKept = 32;

bool IsPlain(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Escaping keeps a slash in a name from leading out of the folder, and a dash or tilde from
// passing for the key's own: "A-B" gives "A%2DB". The length stops at the field's end even when no
// terminator is found.
std::string NamePart(const char* name) {
    const size_t length = strnlen(name, kHighScoreNameSize);
    char buffer[24];
    if (length > kLongestNameKept) {
        Fingerprint print;
        print.Add(name, length);
        std::snprintf(buffer, sizeof buffer, "~%016llx",
                      static_cast<unsigned long long>(print.Value()));
        return buffer;
    }
    std::string part;
    for (size_t i = 0; i < length; ++i) {
        // Unsigned, since a negative char would widen to int and print as eight hex digits instead
        // of two.
        const auto c = static_cast<unsigned char>(name[i]);
        if (IsPlain(c)) {
            part += static_cast<char>(c);
        } else {
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            part += buffer;
        }
    }
    return part;
}

bool SameEntry(const HighScoreEntry& a, const HighScoreEntry& b) {
    return a.score == b.score && std::strncmp(a.name, b.name, kHighScoreNameSize) == 0;
}

}  // namespace

std::string RecordingKey(const HighScoreTable& table, int32_t position) {
    const HighScoreEntry* entry = table.GetEntry(position);
    if (entry == nullptr) return std::string();
    // Entries of one score and name keep their order: a new one always goes below.
    int occurrence = 1;
    // Two entries of 500 by AB get 500-AB-1 and 500-AB-2; without the count they would share one
    // file.
    for (int32_t above = 0; above < position; ++above) {
        if (SameEntry(*table.GetEntry(above), *entry)) ++occurrence;
    }
    return std::to_string(entry->score) + "-" + NamePart(entry->name) + "-" +
           std::to_string(occurrence);
}

std::string RecordingsFolder(const HighScoreTable& table) {
    return RecordingsFolderOf(table.FileName());
}

std::string RecordingsFolderOf(const char* tableFileName) {
    return PlayerFolderBeside(tableFileName, kFolderName);
}

std::string RecordingPath(const HighScoreTable& table, int32_t position) {
    const std::string key = RecordingKey(table, position);
    const std::string folder = RecordingsFolder(table);
    if (key.empty() || folder.empty()) return std::string();
    return folder + "/" + key + kExtension;
}

void KeepTableRecordings(const HighScoreTable& table, int32_t newRank) {
    const std::string folder = RecordingsFolder(table);
    if (folder.empty()) return;
    const Recording* finished = FinishedRecording();
    const HighScoreEntry* entry = table.GetEntry(newRank);
    // The scores must agree as well, so that a recording with another result is not filed under
    // this entry.
    if (finished != nullptr && entry != nullptr && entry->score == finished->result.score) {
        const std::vector<uint8_t> bytes = EncodeRecording(*finished);
        WritePlayerPath(RecordingPath(table, newRank), bytes.data(), bytes.size());
    }
    ForgetFinishedRecording();

    std::set<std::string> kept;
    for (int32_t position = 0; position < table.Count(); ++position) {
        kept.insert(RecordingKey(table, position) + kExtension);
    }
    // Gone through first and deleted after, so that the folder does not change while read.
    std::vector<std::filesystem::path> left;
    std::error_code ec;
    // When the folder cannot be opened, ec takes the error and the loop has nothing to go through.
    for (const auto& file : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = file.path().filename().string();
        if (name.ends_with(kExtension) && kept.count(name) == 0) left.push_back(file.path());
    }
    for (const std::filesystem::path& path : left) {
        // lstat looks at a link itself, not its target, so a symbolic link or a folder with this
        // extension stays.
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(path.c_str());
    }
}

bool ReadRecordingFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* reason) {
    // One byte beyond the largest recording is enough for the reader to refuse it.
    if (ReadFileUpTo(path.c_str(), kMaxRecordingFileSize, bytes)) return true;
    *reason = "This recording cannot be read.";
    return false;
}
