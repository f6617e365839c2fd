// Picture decoding against ImageMagick: every BMP variant the game may meet, and JPEG.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/common/sdl_allocations.h"
#include "tests/platform/picture_files.h"

namespace {

// The largest block our own code asks for (the decoded picture's pixels among them).
std::atomic<size_t> largestNew{0};

}  // namespace

// The replacements go together: new takes from malloc, delete gives back to free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    size_t was = largestNew;
    while (size > was && !largestNew.compare_exchange_weak(was, size)) {
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace pf = picture_files;

namespace {

// Decodes the bytes; the largest block SDL or our own code set aside meanwhile.
size_t LargestBlockToDecode(const std::vector<unsigned char>& bytes, bool* decoded,
                            plat::DecodedPicture* picture) {
    sdl_allocations::LargestSdlAllocation sdl;
    largestNew = 0;
    *decoded = plat::DecodePicture(bytes.data(), bytes.size(), picture);
    return std::max(sdl.Largest(), largestNew.load());
}

// A 37 x 23 picture (odd width, so rows are padded) with pure blue, a few flat colours
// and a gradient, written as png for convert to start from.
std::string Source(const std::string& dir, const std::string& name, const std::string& fill) {
    std::string path = dir + "/" + name + ".png";
    // The second blue, 254, sits right beside the square so that a decoder merging near colours is
    // noticed. The last point marks the bottom right pixel, 36,22. The fill comes first because it
    // creates the canvas the others draw on.
    pf::RunConvert("-size 37x23 " + fill +
                   " -fill 'rgb(0,0,255)' -draw 'rectangle 2,3 10,12'"
                   " -fill 'rgb(0,0,254)' -draw 'point 11,3'"
                   " -fill 'rgb(250,200,10)' -draw 'point 36,22' '" +
                   path + "'");
    return path;
}

struct Variant {
    const char* name;
    const char* fill;     // canvas of the source picture
    const char* options;  // convert options before the output
    const char* format;   // output prefix
    int bitsAt28;         // expected bits per pixel in the file
    // In the BMP header 0 means uncompressed, 1 RLE8, 2 RLE4 and 3 bit fields. For a re-encoded
    // variant this is the value after that step.
    int compression;      // expected compression field
    bool topDown;         // re-stored top-down after convert
    bool rle4;            // re-encoded as RLE4 after convert
};

// GoogleTest finds this by argument lookup and prints the variant's name instead of the struct's
// raw bytes.
void PrintTo(const Variant& c, std::ostream* os) {
    *os << c.name;
}

// With the shapes Source draws this comes to five colours, few enough for a 16-entry palette
// without loss. The gradient needs far more, so its palette variants are reduced to 200.
const char* const kFlat = "xc:'rgb(255,255,0)' -fill 'rgb(200,10,40)' -draw 'rectangle 5,5 9,20'";
const char* const kGradient = "gradient:'rgb(255,0,0)-rgb(0,255,255)'";

const Variant kVariants[] = {
    {"bmp1", "xc:'rgb(255,255,0)'", "-type palette -colors 2", "BMP3", 1, 0, false, false},
    {"bmp4", kFlat, "-type palette", "BMP3", 4, 0, false, false},
    {"bmp4_rle4", kFlat, "-type palette", "BMP3", 4, 2, false, true},
    {"bmp8", kGradient, "-type palette -colors 200 -compress None", "BMP3", 8, 0, false, false},
    {"bmp8_topdown", kGradient, "-type palette -colors 200 -compress None", "BMP3", 8, 0, true,
     false},
    {"bmp8_rle8", kGradient, "-type palette -colors 200 -compress RLE", "BMP3", 8, 1, false, false},
    {"bmp24", kGradient, "-type truecolor", "BMP3", 24, 0, false, false},
    {"bmp24_topdown", kGradient, "-type truecolor", "BMP3", 24, 0, true, false},
    {"bmp32", kGradient, "-alpha set -channel A -evaluate set 50% +channel -define bmp3:alpha=true",
     "BMP3", 32, 0, false, false},
    {"bmp32_bitfields", kGradient, "-alpha set -define bmp:subtype=ARGB8888", "BMP", 32, 3, false,
     false},
};

class PictureVariantTest : public ::testing::TestWithParam<Variant> {};

TEST_P(PictureVariantTest, DecodesLikeImageMagick) {
    const Variant& v = GetParam();
    std::string dir = pf::UniqueDir();
    std::string source = Source(dir, v.name, v.fill);
    std::string file = dir + "/" + v.name + ".bmp";
    // The paths are quoted for the shell, but the options are not, since they are several
    // arguments in one string.
    ASSERT_TRUE(
        pf::RunConvert("'" + source + "' " + v.options + " " + v.format + ":'" + file + "'"));
    std::vector<unsigned char> bytes = pf::ReadBytes(file);
    if (v.topDown) bytes = pf::TopDown(bytes);
    if (v.rle4) bytes = pf::ToRle4(bytes);
    // The changed bytes go back to disk because ImageMagick reads the file while DecodePicture
    // reads the buffer; both must see the same picture.
    ASSERT_TRUE(pf::WriteBytes(file, bytes));
    // 54 bytes are the 14-byte file header and the 40-byte info header, so the fields at 28 and 30
    // can be read.
    ASSERT_GT(bytes.size(), 54u);
    ASSERT_EQ(bytes[28], v.bitsAt28) << "convert made another kind of file";
    ASSERT_EQ(pf::Le32(bytes, 30), static_cast<uint32_t>(v.compression));

    // The reference comes from the BMP, not from the source png: reducing the colours has already
    // changed some pixels, and that must not count against the decoder.
    std::vector<uint32_t> expected = pf::ReadWithConvert(file, dir);
    ASSERT_EQ(expected.size(), 37u * 23u);
    plat::DecodedPicture picture;
    ASSERT_TRUE(plat::DecodePicture(bytes.data(), bytes.size(), &picture));
    EXPECT_EQ(picture.width, 37);
    EXPECT_EQ(picture.height, 23);
    ASSERT_EQ(picture.pixels.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(picture.pixels[i], expected[i]) << "pixel " << i % 37 << "," << i / 37;
    }
    // The 8-bit variants are left out because reducing to 200 colours may shift the blue, and the
    // 1-bit one has only two colours. Index 3 * 37 + 2 is pixel 2,3, the square's top left corner;
    // in an upside-down picture it would come from row 19, below the square.
    if (v.bitsAt28 >= 24 || v.bitsAt28 == 4) {
        // The pure blue square stays exactly pure blue, upright at the top left.
        EXPECT_EQ(picture.pixels[3 * 37 + 2], 0x0000FFu);
        EXPECT_EQ(picture.pixels[3 * 37 + 11], 0x0000FEu);
    }
}

INSTANTIATE_TEST_SUITE_P(Bmp, PictureVariantTest, ::testing::ValuesIn(kVariants),
                         [](const auto& p) { return std::string(p.param.name); });

// Lossy compression: near each pixel, not equal to it; two decoders differ a little.
TEST(PictureDecodeTest, BaselineJpegDecodesCloseToImageMagick) {
    std::string dir = pf::UniqueDir();
    std::string source = Source(dir, "jpeg", kGradient);
    std::string file = dir + "/picture.jpg";
    // 2x2 sampling stores colour at half size both ways, and the odd width and height leave partly
    // filled blocks at the edges, so scaling the colour back up is tested as well.
    ASSERT_TRUE(pf::RunConvert("'" + source + "' -quality 92 -sampling-factor 2x2 '" + file + "'"));
    std::vector<unsigned char> bytes = pf::ReadBytes(file);
    std::vector<uint32_t> expected = pf::ReadWithConvert(file, dir);
    ASSERT_EQ(expected.size(), 37u * 23u);
    plat::DecodedPicture picture;
    ASSERT_TRUE(plat::DecodePicture(bytes.data(), bytes.size(), &picture));
    ASSERT_EQ(picture.width, 37);
    ASSERT_EQ(picture.height, 23);
    int worst = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        // Shifts 0, 8 and 16 pick blue, green and red. The largest single difference is kept
        // rather than an average, so one badly wrong pixel cannot hide among good ones.
        for (int shift = 0; shift <= 16; shift += 8) {
            int a = static_cast<int>((picture.pixels[i] >> shift) & 0xFF);
            int b = static_cast<int>((expected[i] >> shift) & 0xFF);
            worst = std::max(worst, std::abs(a - b));
        }
    }
    EXPECT_LE(worst, 8);
}

// A picture that would decode only in part (the rest filled in grey by the decoder) is
// no picture: a JPEG cut anywhere in its scan, or with its scan data damaged.
TEST(PictureDecodeTest, JpegThatDecodesOnlyInPartIsRefused) {
    std::string dir = pf::UniqueDir();
    std::string file = dir + "/whole.jpg";
    ASSERT_TRUE(pf::RunConvert("-size 160x120 plasma:fractal -seed 4 -quality 90 '" + file + "'"));
    const std::vector<unsigned char> whole = pf::ReadBytes(file);
    plat::DecodedPicture picture;
    ASSERT_TRUE(plat::DecodePicture(whole.data(), whole.size(), &picture));
    for (size_t cut : {whole.size() / 2, whole.size() * 9 / 10, whole.size() - 2}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(plat::DecodePicture(whole.data(), cut, &picture));
        EXPECT_TRUE(picture.pixels.empty());
    }
    // A marker in the middle of the scan, where only coded data may stand.
    std::vector<unsigned char> damaged = whole;
    damaged[whole.size() / 2] = 0xFF;
    damaged[whole.size() / 2 + 1] = 0xD9;
    EXPECT_FALSE(plat::DecodePicture(damaged.data(), damaged.size(), &picture));
}

// A few bytes of run-length data cannot fill a picture of millions of pixels: such a
// header is refused before anything is set aside for it.
TEST(PictureDecodeTest, RunLengthPictureLargerThanItsDataIsRefused) {
    std::string dir = pf::UniqueDir();
    std::string file = dir + "/small.bmp";
    ASSERT_TRUE(pf::RunConvert("-size 64x16 xc:'rgb(0,0,255)' -type palette -compress RLE BMP3:'" +
                               file + "'"));
    std::vector<unsigned char> bytes = pf::ReadBytes(file);
    ASSERT_EQ(pf::Le32(bytes, 30), 1u);  // RLE8
    plat::DecodedPicture picture;
    ASSERT_TRUE(plat::DecodePicture(bytes.data(), bytes.size(), &picture));
    pf::PutLe32(bytes, 18, 16384);
    pf::PutLe32(bytes, 22, 1024);
    EXPECT_FALSE(plat::DecodePicture(bytes.data(), bytes.size(), &picture));
    EXPECT_TRUE(picture.pixels.empty());
}

// A file cut inside the padding of its last row has lost part of the picture's data,
// though SDL's reader of 1- and 4-bit rows would not miss it: it is refused.
TEST(PictureDecodeTest, RowsCutInsideTheirPaddingAreRefused) {
    const struct {
        std::string variant;
        int bits;
        int padding;  // bytes after the 37 pixels of a row, to the next four-byte boundary
    } cases[] = {
        {"bmp1", 1, 3},  // 37 bits take 5 bytes of 8
        {"bmp4", 4, 1},  // 148 bits take 19 bytes of 20
    };
    std::string dir = pf::UniqueDir();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        const Variant& v = *std::find_if(std::begin(kVariants), std::end(kVariants),
                                         [&](const Variant& k) { return c.variant == k.name; });
        const std::string file = dir + "/padded.bmp";
        ASSERT_TRUE(pf::RunConvert("'" + Source(dir, v.name, v.fill) + "' " + v.options + " " +
                                   v.format + ":'" + file + "'"));
        const std::vector<unsigned char> whole = pf::ReadBytes(file);
        ASSERT_EQ(whole[28], c.bits);
        plat::DecodedPicture picture;
        ASSERT_TRUE(plat::DecodePicture(whole.data(), whole.size(), &picture));
        for (int cut = 1; cut <= c.padding; ++cut) {
            EXPECT_FALSE(plat::DecodePicture(whole.data(), whole.size() - cut, &picture))
                << cut << " bytes of padding cut";
            EXPECT_TRUE(picture.pixels.empty());
        }
    }
}

// The rules for files that claim more than their data can fill, at their very limits:
// a run-length BMP's runs give at most 255 pixels for 2 bytes, a Huffman-coded JPEG
// spends at least a bit on each 8 x 8 block. A claim at the limit goes to the decoder (a
// BMP's rows beyond its data are left at colour 0; a JPEG's missing scan fails there);
// one a row of pixels or a column of blocks beyond it is refused before anything of its
// size is set aside.
TEST(PictureDecodeTest, AClaimIsRefusedJustBeyondWhatItsDataCanFill) {
    std::string dir = pf::UniqueDir();
    enum Outcome { kDecodes, kFailsInTheDecoder, kRefusedAtOnce };
    struct Case {
        std::string name;
        std::vector<unsigned char> bytes;
        int width, height;  // what the header now claims
        Outcome outcome;
    };
    std::vector<Case> cases;
    // A run-length file with its height set to claim as many whole rows as its data can
    // fill, and one row more.
    auto rle = [&](const std::string& name, std::vector<unsigned char> bytes) {
        const int width = static_cast<int>(pf::Le32(bytes, 18));
        const long long pixels =
            static_cast<long long>(bytes.size() - pf::Le32(bytes, 10)) / 2 * 255;
        const int rows = static_cast<int>(pixels / width);
        for (const int height : {rows, rows + 1}) {
            pf::PutLe32(bytes, 22, static_cast<uint32_t>(height));
            cases.push_back(
                {name, bytes, width, height, height == rows ? kDecodes : kRefusedAtOnce});
        }
    };
    const std::string rle8 = dir + "/rle8.bmp";
    ASSERT_TRUE(pf::RunConvert("-size 64x16 xc:'rgb(0,0,255)' -type palette -compress RLE BMP3:'" +
                               rle8 + "'"));
    rle("RLE8", pf::ReadBytes(rle8));
    ASSERT_EQ(pf::Le32(cases.back().bytes, 30), 1u);
    const std::string bmp4 = dir + "/four.bmp";
    ASSERT_TRUE(
        pf::RunConvert("'" + Source(dir, "rle4", kFlat) + "' -type palette BMP3:'" + bmp4 + "'"));
    rle("RLE4", pf::ToRle4(pf::ReadBytes(bmp4)));

    // A JPEG made a multiple of 128 bytes long by a comment, claiming 8 blocks of 8 x 8
    // for each of its bytes: 1024 blocks across (8192 pixels) and bytes / 128 down. One
    // pixel wider takes a column of blocks more.
    const std::string jpeg = dir + "/small.jpg";
    ASSERT_TRUE(pf::RunConvert("-seed 3 -size 64x48 plasma:fractal -quality 90 '" + jpeg + "'"));
    const std::vector<unsigned char> small = pf::ReadBytes(jpeg);
    const size_t total = (small.size() + 4 + 127) / 128 * 128;
    const size_t comment = total - small.size();  // the segment with its marker
    std::vector<unsigned char> padded(small.begin(), small.begin() + 2);  // the start marker
    padded.insert(padded.end(), {0xFF, 0xFE, static_cast<unsigned char>((comment - 2) >> 8),
                                 static_cast<unsigned char>((comment - 2) & 0xFF)});
    padded.resize(padded.size() + comment - 4, 'x');
    padded.insert(padded.end(), small.begin() + 2, small.end());
    ASSERT_EQ(padded.size(), total);
    size_t sof = 2;
    while (sof + 9 < padded.size() && !(padded[sof] == 0xFF && padded[sof + 1] == 0xC0)) ++sof;
    ASSERT_LT(sof + 9, padded.size()) << "convert wrote no baseline frame";
    const int height = static_cast<int>(total / 128 * 8);
    for (const int width : {8192, 8193}) {
        std::vector<unsigned char> bytes = padded;
        bytes[sof + 5] = static_cast<unsigned char>(height >> 8);
        bytes[sof + 6] = static_cast<unsigned char>(height & 0xFF);
        bytes[sof + 7] = static_cast<unsigned char>(width >> 8);
        bytes[sof + 8] = static_cast<unsigned char>(width & 0xFF);
        cases.push_back(
            {"JPEG", bytes, width, height, width == 8192 ? kFailsInTheDecoder : kRefusedAtOnce});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " claiming " + std::to_string(c.width) + " x " +
                     std::to_string(c.height));
        const size_t claimed = static_cast<size_t>(c.width) * static_cast<size_t>(c.height);
        plat::DecodedPicture picture;
        bool decoded = false;
        const size_t largest = LargestBlockToDecode(c.bytes, &decoded, &picture);
        EXPECT_EQ(decoded, c.outcome == kDecodes);
        if (c.outcome == kDecodes) {
            EXPECT_EQ(picture.width, c.width);
            EXPECT_EQ(picture.height, c.height);
        } else if (c.outcome == kFailsInTheDecoder) {
            EXPECT_GE(largest, claimed) << "refused before the decoder saw it";
        } else {
            EXPECT_LT(largest, claimed) << "set aside the picture it claims";
        }
    }
}

// Likewise a JPEG: its scans spend at least a bit on each 8 x 8 block. The flattest
// real pictures, which cost the fewest bits, still decode.
TEST(PictureDecodeTest, JpegLargerThanItsDataIsRefused) {
    const struct {
        const char* what;
        const char* options;
    } cases[] = {
        {"baseline colour", "-quality 90"},
        {"grey, optimised tables", "-colorspace Gray -define jpeg:optimize-coding=true"},
        {"progressive grey", "-colorspace Gray -interlace JPEG"},
    };
    std::string dir = pf::UniqueDir();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir + "/flat.jpg";
        ASSERT_TRUE(pf::RunConvert("-size 2048x2048 xc:'rgb(120,120,120)' " +
                                   std::string(c.options) + " '" + file + "'"));
        std::vector<unsigned char> bytes = pf::ReadBytes(file);
        plat::DecodedPicture picture;
        ASSERT_TRUE(plat::DecodePicture(bytes.data(), bytes.size(), &picture));
        EXPECT_EQ(picture.width, 2048);
        // The frame header's height and width, made to claim 16384 x 1024.
        size_t sof = 2;
        while (sof + 9 < bytes.size() &&
               !(bytes[sof] == 0xFF && (bytes[sof + 1] == 0xC0 || bytes[sof + 1] == 0xC2))) {
            ++sof;
        }
        ASSERT_LT(sof + 9, bytes.size());
        bytes[sof + 5] = 0x04;  // 1024
        bytes[sof + 6] = 0x00;
        bytes[sof + 7] = 0x40;  // 16384
        bytes[sof + 8] = 0x00;
        EXPECT_FALSE(plat::DecodePicture(bytes.data(), bytes.size(), &picture));
        EXPECT_TRUE(picture.pixels.empty());
    }
}

TEST(PictureDecodeTest, RejectsWhatIsNoPicture) {
    plat::DecodedPicture picture;
    const std::string text = "this is a text file given the .bmp extension\r\n";
    EXPECT_FALSE(plat::DecodePicture(text.data(), text.size(), &picture));
    // An empty input must be refused both with a null pointer and with a valid one.
    EXPECT_FALSE(plat::DecodePicture(nullptr, 0, &picture));
    EXPECT_FALSE(plat::DecodePicture(text.data(), 0, &picture));
    // A real picture signature, but of a format the decoder does not take.
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    EXPECT_FALSE(plat::DecodePicture(gif, sizeof(gif), &picture));
    // The same object went through all the failed calls, so none of them may have left a size or
    // pixels in it.
    EXPECT_EQ(picture.width, 0);
    EXPECT_TRUE(picture.pixels.empty());
}

// Cut and scrambled files must neither crash nor read out of bounds (run under ASan);
// whatever decodes must be a consistent picture.
TEST(PictureDecodeTest, TruncatedAndScrambledFilesAreSafe) {
    std::string dir = pf::UniqueDir();
    std::vector<std::vector<unsigned char>> files;
    for (const Variant& v : kVariants) {
        std::string source = Source(dir, std::string("cut_") + v.name, v.fill);
        std::string file = dir + "/cut.bmp";
        ASSERT_TRUE(
            pf::RunConvert("'" + source + "' " + v.options + " " + v.format + ":'" + file + "'"));
        files.push_back(pf::ReadBytes(file));
    }
    std::string jpeg = dir + "/cut.jpg";
    ASSERT_TRUE(pf::RunConvert("'" + Source(dir, "cut_jpeg", kGradient) + "' '" + jpeg + "'"));
    files.push_back(pf::ReadBytes(jpeg));

    // The fixed seed gives the same damaged files on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    // Refusing the data is as good as decoding it; only a success with a mismatched size fails. An
    // ASSERT inside the lambda leaves just the lambda, so the remaining inputs are still tried.
    auto check = [](const std::vector<unsigned char>& data) {
        plat::DecodedPicture picture;
        if (plat::DecodePicture(data.data(), data.size(), &picture)) {
            ASSERT_GT(picture.width, 0);
            ASSERT_GT(picture.height, 0);
            ASSERT_EQ(picture.pixels.size(),
                      static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
        }
    };
    for (const auto& whole : files) {
        // For a BMP these end inside the signature, right after it, after the file header, at the
        // compression field and after the info header; the last two lose half the file and a
        // single byte.
        for (size_t cut : {size_t{1}, size_t{2}, size_t{14}, size_t{30}, size_t{54},
                           whole.size() / 2, whole.size() - 1}) {
            if (cut >= whole.size()) continue;
            // Each cut is copied to a buffer of its own size, so that ASan notices a read even one
            // byte past the end.
            check(
                std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<long>(cut)));
        }
        for (int round = 0; round < 40; ++round) {
            std::vector<unsigned char> scrambled = whole;
            // Six bytes at random places are overwritten and the length is kept, so headers,
            // palettes and pixel data can all be hit.
            for (int k = 0; k < 6; ++k) {
                scrambled[random() % scrambled.size()] = static_cast<unsigned char>(random());
            }
            check(scrambled);
        }
    }
    for (int round = 0; round < 200; ++round) {
        std::vector<unsigned char> noise(1 + random() % 2000);
        for (auto& b : noise) b = static_cast<unsigned char>(random());
        // Every other buffer gets the BMP signature, so the noise reaches the header parsing
        // instead of being turned away at the first two bytes. Sizes start at 1, hence the length
        // check before writing them.
        if (round % 2 == 0 && noise.size() > 2) {
            noise[0] = 'B';
            noise[1] = 'M';
        }
        check(noise);
    }
}

}  // namespace
