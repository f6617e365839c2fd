// Hostile recordings: a real recording with each field of its start set to the extremes
// of its type (and to the ends of what the format accepts), sealed again with a right
// checksum, and replayed by the runner. Each must be refused as damaged or play to its
// end, and none may reach a sanitizer report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "game/screens/recordingfile.h"
#include "tests/common/data_tree.h"
#include "tests/hostile/session.h"

namespace {

namespace fs = std::filesystem;
using test_files::ReadText;

// A short game: Play, the ball launched, the first level skipped (its bonus enters the
// table), Escape, the name ABC.
constexpr const char* kShortGame =
    "1000 click 400 225\n2600 click 400 300\n3000 move 300 300\n"
    "4000 hold Up\n4000 hold F4\n4060 release F4\n4060 release Up\n5000 move 500 300\n"
    "8000 key Escape\n11000 key A\n11200 key B\n11400 key C\n11600 key Return\n";
constexpr unsigned kShortGameEnd = 13000;
// Long enough for any replay of the short game and the panel after it.
constexpr unsigned kReplayEnd = 60000;

const char* const kRefused = "This recording is damaged: its contents do not agree.";

enum class Type { Float, Int32, Int16, Uint32, Uint16 };

// What the format does with a value: refuse it, or take it and play the game (to its
// end, matching or not).
enum class Outcome { Refused, Plays };

struct FieldCase {
    const char* field;
    size_t offset;
    Type type;
    double value;
    Outcome outcome;
};

constexpr double kFloatBound = 1 << 20;
constexpr double kCounterBound = 1 << 30;

std::vector<FieldCase> Cases() {
    std::vector<FieldCase> cases;
    struct Field {
        const char* name;
        size_t offset;
        Type type;
        double bound;  // the largest magnitude accepted; 0: any value of the type
    };
    const Field fields[] = {
        {"levelCount", 24, Type::Int32, 0},
        {"startLevel", 28, Type::Int32, 0},
        {"seed", 32, Type::Uint32, 0},
        {"batX", 36, Type::Float, kFloatBound},
        {"cornerMonkeyFrame", 40, Type::Float, kFloatBound},
        {"stripScroll", 44, Type::Float, kFloatBound},
        {"gravity", 48, Type::Float, 0},
        {"maxBallSpeed", 52, Type::Float, 0},
        {"ballSpeedStep", 56, Type::Float, 0},
        {"gunStep", 60, Type::Int32, kCounterBound},
        {"descentTimer", 64, Type::Int32, kCounterBound},
        {"bonusFrameCounter", 68, Type::Int32, kCounterBound},
        {"demolitionFrameCounter", 72, Type::Int32, kCounterBound},
        {"batAnimFrameCounter", 76, Type::Int32, kCounterBound},
        {"gunFrameCounter", 80, Type::Int32, kCounterBound},
        {"panelMonkeyTick", 84, Type::Int32, kCounterBound},
        {"panelMonkeyColumn", 88, Type::Int32, 0},
        {"panelMonkeyRow", 92, Type::Int32, 0},
        {"shotSlot", 96, Type::Int16, 0},
        {"wallBounceCue", 100, Type::Uint32, 0},
        {"fruitCatchCue", 104, Type::Uint32, 0},
        {"ballKnockCue", 108, Type::Uint16, 0},
        {"crateCue", 116, Type::Uint16, 0},
        {"cursorFrameCounter", 120, Type::Int32, kCounterBound},
        {"cursorStepCounter", 124, Type::Int32, kCounterBound},
        {"cursorFrameX", 128, Type::Int32, 0},
    };
    for (const Field& f : fields) {
        std::vector<double> extremes;
        switch (f.type) {
            case Type::Float:
                extremes = {FLT_MAX, -FLT_MAX, 1e10, -1e10};
                break;
            case Type::Int32:
                extremes = {INT32_MAX, INT32_MIN};
                break;
            case Type::Int16:
                extremes = {INT16_MAX, INT16_MIN};
                break;
            case Type::Uint32:
                extremes = {UINT32_MAX};
                break;
            case Type::Uint16:
                extremes = {UINT16_MAX};
                break;
        }
        const bool bounded = f.bound != 0;
        for (double value : extremes) {
            cases.push_back(
                {f.name, f.offset, f.type, value, bounded ? Outcome::Refused : Outcome::Plays});
        }
        if (bounded) {
            // The ends of what is accepted play; just beyond them is refused.
            cases.push_back({f.name, f.offset, f.type, f.bound, Outcome::Plays});
            cases.push_back({f.name, f.offset, f.type, -f.bound, Outcome::Plays});
            cases.push_back({f.name, f.offset, f.type, f.bound + 1, Outcome::Refused});
            cases.push_back({f.name, f.offset, f.type, -f.bound - 1, Outcome::Refused});
        }
    }
    // Another level count is another level set, refused as such; a game never starts
    // before the first level, nor after the level it ended at.
    for (FieldCase& c : cases) {
        const std::string field = c.field;
        if (field == "levelCount" || field == "startLevel") c.outcome = Outcome::Refused;
    }
    return cases;
}

template <typename T>
void PutAs(uint8_t* at, double value) {
    const auto v = static_cast<T>(value);
    std::memcpy(at, &v, sizeof v);
}

void Put(std::vector<uint8_t>* bytes, const FieldCase& c) {
    uint8_t* at = bytes->data() + c.offset;
    switch (c.type) {
        case Type::Float:
            PutAs<float>(at, c.value);
            break;
        case Type::Int32:
            PutAs<int32_t>(at, c.value);
            break;
        case Type::Int16:
            PutAs<int16_t>(at, c.value);
            break;
        case Type::Uint32:
            PutAs<uint32_t>(at, c.value);
            break;
        case Type::Uint16:
            PutAs<uint16_t>(at, c.value);
            break;
    }
    const size_t body = bytes->size() - 4;
    const uint32_t checksum = RecordingChecksum(std::span<const uint8_t>(bytes->data(), body));
    std::memcpy(bytes->data() + body, &checksum, sizeof checksum);
}

std::string Describe(const FieldCase& c) {
    return std::string(c.field) + " = " + std::to_string(c.value);
}

TEST(HostileRecordings, ExtremeStartsAreRefusedOrPlayWithoutUndefinedBehaviour) {
    const fs::path data = hostile::DataDir();
    if (data.empty()) GTEST_SKIP() << "no generated data tree";
    const fs::path root =
        fs::temp_directory_path() / ("tazzle-hostile-recordings-" + std::to_string(getpid()));
    fs::remove_all(root);
    const fs::path program = root / "program";
    hostile::LinkProgramDir(data, program);
    const fs::path runner = fs::path(TAZZLE_BINARY_DIR) / "tazzlewick-runner";

    fs::create_directories(root / "record");
    const hostile::Session recorded =
        hostile::RunSession(runner, program, kShortGame, kShortGameEnd, root / "record");
    ASSERT_EQ(recorded.status, 0) << recorded.errors;
    fs::path recording;
    for (const auto& file : fs::directory_iterator(program / "recordings")) {
        if (file.path().extension() == ".tzr") recording = file.path();
    }
    ASSERT_FALSE(recording.empty()) << "the short game left no recording";
    const std::string text = ReadText(recording);
    const std::vector<uint8_t> good(text.begin(), text.end());
    ASSERT_GT(good.size(), kRecordingHeaderSize);

    const std::vector<FieldCase> cases = Cases();
    auto replay = [&](size_t index) {
        const fs::path scratch = root / ("case-" + std::to_string(index));
        fs::create_directories(scratch);
        std::vector<uint8_t> bytes = good;
        Put(&bytes, cases[index]);
        const fs::path file = scratch / "hostile.tzr";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return hostile::RunSession(runner, program, "", kReplayEnd, scratch,
                                   {"--replay", file.string()});
    };
    // A few replays at a time: each is a whole program.
    constexpr size_t kAtOnce = 4;
    for (size_t first = 0; first < cases.size(); first += kAtOnce) {
        std::vector<std::future<hostile::Session>> running;
        for (size_t i = first; i < cases.size() && i < first + kAtOnce; ++i) {
            running.push_back(std::async(std::launch::async, replay, i));
        }
        for (size_t i = first; i < first + running.size(); ++i) {
            const hostile::Session run = running[i - first].get();
            const FieldCase& c = cases[i];
            SCOPED_TRACE(Describe(c));
            ASSERT_FALSE(run.hung) << run.errors;
            EXPECT_FALSE(hostile::SanitizerReported(run.errors)) << run.errors;
            EXPECT_TRUE(run.status == 0 || run.status == 1) << run.errors;
            if (c.outcome == Outcome::Refused) {
                EXPECT_EQ(run.frames, 0);
                if (c.field != std::string("levelCount")) {
                    EXPECT_NE(run.errors.find(kRefused), std::string::npos) << run.errors;
                }
            } else {
                EXPECT_EQ(run.errors.find(kRefused), std::string::npos) << run.errors;
            }
        }
    }
    if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
