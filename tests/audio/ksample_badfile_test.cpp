// Broken effect files: each fails to load (or, cut short, loads what is there) without
// reading past its bytes. Run under AddressSanitizer to see the bounds kept.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/audio/ksample.h"
#include "platform/headless/headless_audio.h"
#include "tests/audio/soundfiles.h"

namespace {

using soundtest::ReadBytes;
using soundtest::WriteBytes;

// Cuts, reorders and joins the bytes of a good WAV and a good Ogg file, writes the result under a
// new name and has a KSample load it. The fixture makes the two good files anew for each test and
// keeps their bytes in memory; Slice and Concat build damaged variants from them, and Write hands
// back the path to load. Whatever does load is read from the headless device's voice buffers and
// compared with what sox or oggdec decodes from the undamaged file.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t from, size_t count) {
    // The end is cut to the size of the input, so a count that is too large means the rest of the
    // bytes. The start is not checked and must not lie past the end.
    return std::vector<uint8_t>(
        bytes.begin() + static_cast<long>(from),
        bytes.begin() + static_cast<long>(std::min(bytes.size(), from + count)));
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
    // The standard fixes the sequence of mt19937, so a seed gives the same bytes in each run and a
    // failing case can be repeated.
    std::mt19937 gen(seed);
    std::vector<uint8_t> out(count);
    for (auto& b : out) b = static_cast<uint8_t>(gen());
    return out;
}

class KSampleBadFileTest : public ::testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on the chunk
    // offsets checked below.
    void SetUp() override {
        plat::headless::ResetAudio();
        ASSERT_TRUE(soundtest::MakeWav(folder.File("good.wav"), 22050, 1, 16, 1000));
        ASSERT_TRUE(soundtest::MakeOgg(folder.File("good.ogg"), 22050, 1, 4000));
        wav = ReadBytes(folder.File("good.wav"));
        ogg = ReadBytes(folder.File("good.ogg"));
        // sox writes the plain 44-byte header: fmt at 12, data at 36.
        ASSERT_EQ(std::memcmp(wav.data() + 12, "fmt ", 4), 0);
        ASSERT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    }
    void TearDown() override { plat::headless::ResetAudio(); }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        WriteBytes(folder.File(name), bytes);
        return folder.File(name);
    }

    soundtest::TempFolder folder;
    std::vector<uint8_t> wav;
    std::vector<uint8_t> ogg;
};

TEST_F(KSampleBadFileTest, BrokenFilesFailToLoadAndLeaveASilentObject) {
    // The split follows the offsets checked in SetUp: 12 bytes of RIFF header, 24 of fmt chunk,
    // then data with its tag and size. Whole chunks can so be left out or swapped.
    const std::vector<uint8_t> riff = Slice(wav, 0, 12);
    const std::vector<uint8_t> fmtChunk = Slice(wav, 12, 24);
    const std::vector<uint8_t> dataChunk = Slice(wav, 36, wav.size() - 36);
    // Of the WAV cuts, 44 bytes end just before the first sample, 40 keep the data tag without its
    // size, and 38 end inside the tag. The 58 bytes of first-page.ogg are a 27-byte page header,
    // one segment length and the 30-byte Vorbis identification header, so the stream starts well
    // but lacks its other headers.
    const struct {
        std::string name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty.wav", {}},
        {"header-only.wav", Slice(wav, 0, 44)},
        {"data-tag-at-end.wav", Slice(wav, 0, 40)},
        {"data-tag-cut.wav", Slice(wav, 0, 38)},
        {"data-before-fmt.wav", Concat({riff, dataChunk, fmtChunk})},
        {"no-fmt.wav", Concat({riff, dataChunk})},
        {"fmt-cut-short.wav", Concat({riff, Slice(fmtChunk, 0, 12)})},
        {"fmt-cut-then-data.wav", Concat({riff, Slice(fmtChunk, 0, 12), dataChunk})},
        {"random.wav", RandomBytes(4096, 7)},
        {"tiny.wav", {'d', 'a', 't', 'a', 1}},
        {"empty.ogg", {}},
        {"random.ogg", RandomBytes(4096, 11)},
        {"first-page.ogg", Slice(ogg, 0, 58)},
        {"cut-early.ogg", Slice(ogg, 0, 200)},
        {"wav-inside.ogg", wav},
        // Only ".ogg" as written picks the Ogg decoder; this is parsed as WAV and fails.
        {"capitals.OGG", ogg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.bytes);
        KSample sample;
        EXPECT_FALSE(sample.LoadSample(path.c_str(), 100, false, 3));
        // Three voices were asked for, yet a failed load leaves no buffer behind. The calls that
        // follow have no result to check; they only have to return.
        EXPECT_EQ(sample.GetVoiceBuffer(0), 0u);
        sample.Play();
        sample.Stop();
        sample.SetVolume(10);
    }
    KSample missing;
    EXPECT_FALSE(missing.LoadSample(folder.File("missing.wav").c_str(), 100, false, 1));
    EXPECT_FALSE(missing.LoadSample(folder.File("missing.ogg").c_str(), 100, false, 1));
    EXPECT_FALSE(missing.LoadSample(nullptr, 100, false, 1));
}

TEST_F(KSampleBadFileTest, ADataSizeBeyondTheFileIsCutToTheBytesThere) {
    const std::vector<uint8_t> reference = soundtest::SoxRaw(folder.File("good.wav"));
    // The header still claims 2000 data bytes. With 301 kept the file has 345 bytes and the buffer
    // must hold exactly 301, so a count that splits a 16-bit sample is not rounded down.
    for (size_t kept : {2u, 301u, 1999u}) {
        SCOPED_TRACE(kept);
        const std::string path = Write("cut.wav", Slice(wav, 0, 44 + kept));
        KSample sample;
        ASSERT_TRUE(sample.LoadSample(path.c_str(), 100, false, 1));
        std::vector<uint8_t> contents;
        ASSERT_TRUE(plat::headless::SoundBufferContents(sample.GetVoiceBuffer(0), &contents));
        EXPECT_EQ(contents, Slice(reference, 0, kept));
    }
    // Tags are found anywhere, also inside other chunks' bytes.
    std::vector<uint8_t> shifted = Concat({{'J', 'U', 'N', 'K', 'x'}, Slice(wav, 12, wav.size())});
    // The RIFF header is gone and the tags lie at odd offsets, fmt at 5 and data at 29.
    const std::string path = Write("shifted.wav", shifted);
    KSample sample;
    EXPECT_TRUE(sample.LoadSample(path.c_str(), 100, false, 1));
}

TEST_F(KSampleBadFileTest, AnOggCutShortLoadsAtMostWhatDecodes) {
    // Noise, so that the audio pages outweigh the headers and the cut falls among them.
    const std::string full = folder.File("noise.ogg");
    // The paths stand in single quotes for the shell, so the folder's name must not contain one.
    // oggenc runs only if sox succeeded.
    ASSERT_TRUE(soundtest::Run("sox -r 22050 -n -c 1 -b 16 '" + full +
                               ".wav' synth 40000s whitenoise vol 0.5 && oggenc -Q -o '" + full +
                               "' '" + full + ".wav'"));
    const std::vector<uint8_t> reference = soundtest::OggdecRaw(full);
    const std::vector<uint8_t> bytes = ReadBytes(full);
    for (size_t keep : {bytes.size() / 2, bytes.size() - 1, bytes.size() - 100}) {
        SCOPED_TRACE(keep);
        const std::string path = Write("cut.ogg", Slice(bytes, 0, keep));
        KSample sample;
        const bool loaded = sample.LoadSample(path.c_str(), 100, false, 2);
        // Losing only the end of the last page still leaves the pages before it.
        if (keep == bytes.size() - 1) {
            EXPECT_TRUE(loaded);
        }
        if (!loaded) continue;
        std::vector<uint8_t> contents;
        ASSERT_TRUE(plat::headless::SoundBufferContents(sample.GetVoiceBuffer(1), &contents));
        // Slice would silently shorten a range beyond the reference, so the length is checked on
        // its own before the bytes.
        ASSERT_LE(contents.size(), reference.size());
        EXPECT_EQ(contents, Slice(reference, 0, contents.size()));
    }
}

}  // namespace
