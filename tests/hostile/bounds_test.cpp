// Files larger than any real one of their kind are refused before they are read: each
// reader on a sparse file just over its limit and on one of 3 GiB, which cost no disk,
// gives the failure of a corrupt file and holds no more memory than before. An Ogg
// effect is bounded by the sound it decodes to as well, since it is held whole.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/ksample.h"
#include "engine/audio/wholefile.h"
#include "engine/kgraphic.h"
#include "engine/ksettingsfile.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"

namespace {

namespace fs = std::filesystem;
namespace hl = plat::headless;

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class BoundsTest : public testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("tazzle-bounds-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        hl::Reset();
        hl::ResetAudio();
        KGraphic::SetScreenSize(800, 600, 16);
    }
    void TearDown() override {
        hl::ResetAudio();
        fs::remove_all(folder_);
    }

    // A sparse file of size bytes that starts with head.
    std::string Sparse(const std::string& name, const std::string& head, uintmax_t size) {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << head;
        fs::resize_file(path, size);
        return path.string();
    }

    fs::path folder_;
};

constexpr uintmax_t kHuge = 3ULL << 30;

TEST_F(BoundsTest, APictureOverItsLimitIsACorruptFile) {
    for (uintmax_t size : {uintmax_t{64} * 1024 * 1024 + 1, kHuge}) {
        SCOPED_TRACE(size);
        hl::ClearMessages();
        const std::string path = Sparse("big.bmp", "BM", size);
        const long before = PeakRssKb();
        KGraphic picture;
        EXPECT_TRUE(picture.LoadPicture(path.c_str(), 0x001F, 0x001F));
        ASSERT_FALSE(hl::Messages().empty());
        EXPECT_EQ(hl::Messages().front().caption, "file is corrupt");
        EXPECT_EQ(hl::Messages().front().text, path);
        EXPECT_LT(PeakRssKb() - before, 16 * 1024);
    }
}

TEST_F(BoundsTest, SoundFilesOverTheirLimitsFailToLoad) {
    const struct {
        const char* name;
        uintmax_t size;
        bool music;
    } cases[] = {
        {"big.wav", uintmax_t{kMaxEffectFileSize} + 1, false}, {"huge.wav", kHuge, false},
        {"big.ogg", uintmax_t{kMaxEffectFileSize} + 1, false}, {"huge.ogg", kHuge, false},
        {"track.ogg", uintmax_t{kMaxMusicFileSize} + 1, true}, {"hugetrack.ogg", kHuge, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hl::ClearMessages();
        // A WAV head whose data chunk claims all that follows.
        const std::string path =
            Sparse(c.name, "RIFF\xff\xff\xff\xffWAVEdata\xff\xff\xff\xff", c.size);
        const long before = PeakRssKb();
        KSample sample;
        if (c.music) {
            EXPECT_FALSE(sample.OpenMusic(path.c_str()));
            ASSERT_EQ(hl::Messages().size(), 1u);
            EXPECT_EQ(hl::Messages().front().text, "error could not detect ogg file");
        } else {
            EXPECT_FALSE(sample.LoadSample(path.c_str(), 100, false, 1));
        }
        EXPECT_EQ(sample.GetVoiceBuffer(0), 0u);
        EXPECT_LT(PeakRssKb() - before, 16 * 1024);
    }
}

TEST_F(BoundsTest, SettingsOverTheirLimitAreNotLoaded) {
    const std::string path = Sparse("tazzle.ini", "[DATA]\r\nlevelcount=3\r\n", kHuge);
    KSettingsFile settings;
    EXPECT_FALSE(settings.Load(path.c_str()));
    EXPECT_EQ(settings.GetInt("DATA", "levelcount"), 0);
}

// 200 s of sound from a file of a few hundred KB: at 22050 Hz mono it decodes to 8.8 MB
// and loads, at 44100 Hz stereo to 35 MB, more than any effect may hold.
TEST_F(BoundsTest, AnOggEffectIsBoundedByTheSoundItDecodesTo) {
    const struct {
        int rate;
        int channels;
        bool loads;
    } cases[] = {{22050, 1, true}, {44100, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        const fs::path path = folder_ / ("long" + std::to_string(c.rate) + ".ogg");
        const std::string command = "sox -n -r " + std::to_string(c.rate) + " -c " +
                                    std::to_string(c.channels) + " -C -1 '" + path.string() +
                                    "' synth 200 sine 440 vol 0.1 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_LT(fs::file_size(path), 1024u * 1024u);
        KSample sample;
        EXPECT_EQ(sample.LoadSample(path.c_str(), 100, false, 1), c.loads);
        EXPECT_EQ(sample.GetVoiceBuffer(0) != 0, c.loads);
    }
}

}  // namespace
