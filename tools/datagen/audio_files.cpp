/*
 * Turns float samples into complete sound files in memory and writes them to disk in one go. The
 * WAV path builds its header and samples byte by byte. The Ogg path wraps either channel layout in
 * Channels, encodes it while keeping a copy of the packets, and decodes those copies to measure
 * the real peak; WriteOgg repeats this with a lower gain until the peak fits or five attempts are
 * used up. Both paths end in WriteBytes, so a refused or too loud sound never touches an existing
 * file.
 */
#include "tools/datagen/audio_files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace audio {

namespace {

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::error_code ec;
    // An error here is not reported by itself, since the folder may not be needed: a bare file
    // name has an empty parent path. A folder that is really missing makes the open below fail.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    // Tested after close, so that a failed open, write or final flush is caught by the same check.
    if (!out) {
        std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Low byte first, as RIFF wants: 0x1234 becomes 34 12.
void Put16(std::vector<unsigned char>& b, uint32_t v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

// The low half goes first, so 22050 (0x5622) becomes 22 56 00 00.
void Put32(std::vector<unsigned char>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// The tag must have at least four characters; the terminating zero is not copied.
void PutTag(std::vector<unsigned char>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// Holds pointers only. The sample arrays belong to the caller, must outlive the encoding and must
// each have at least frames values.
struct Channels {
    std::vector<const float*> data;
    size_t frames = 0;
};

// A copy of one encoded packet, kept to decode the stream again.
struct Packet {
    std::vector<unsigned char> bytes;
    ogg_int64_t granule = 0;
    bool first = false;
    bool last = false;
};

// The result points into p.bytes, so the packet must stay alive and unchanged while the view is in
// use.
ogg_packet View(Packet& p, ogg_int64_t number) {
    ogg_packet op{};
    op.packet = p.bytes.data();
    op.bytes = static_cast<long>(p.bytes.size());
    op.b_o_s = p.first ? 1 : 0;
    op.e_o_s = p.last ? 1 : 0;
    op.granulepos = p.granule;
    op.packetno = number;
    return op;
}

void Keep(std::vector<Packet>& packets, const ogg_packet& op) {
    Packet p;
    // The bytes are copied because the encoder owns op.packet and may reuse that memory on later
    // calls.
    p.bytes.assign(op.packet, op.packet + op.bytes);
    p.granule = op.granulepos;
    p.first = op.b_o_s != 0;
    p.last = op.e_o_s != 0;
    packets.push_back(std::move(p));
}

void AppendPage(std::vector<unsigned char>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Encodes the channels scaled by gain; returns false when the encoder refuses.
bool Encode(const Channels& in, float gain, int rate, float quality, int serial,
            std::vector<unsigned char>& out, std::vector<Packet>& packets) {
    const int channels = static_cast<int>(in.data.size());
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    // The three headers are kept first, in this order; DecodedPeak relies on packets 0 to 2 being
    // the headers and the audio starting at 3.
    for (ogg_packet* p : {&header, &comments, &codebooks}) {
        Keep(packets, *p);
        ogg_stream_packetin(&os, p);
    }
    ogg_page page;
    // The audio starts on a fresh page, as players expect.
    while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);

    const size_t chunk = 4096;
    size_t done = 0;
    bool finished = false;
    while (!finished) {
        // For 10000 frames the passes take 4096, 4096, 1808 and then 0. The pass with 0 tells the
        // encoder that the input has ended, which makes it release its last blocks.
        const size_t n = std::min(chunk, in.frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (int c = 0; c < channels; ++c) {
                for (size_t i = 0; i < n; ++i) buffer[c][i] = in.data[c][done + i] * gain;
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        // The encoder buffers, so one chunk may give no block or several; everything ready is
        // drained from block to packet to page before more input goes in.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                Keep(packets, op);
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page)) finished = true;
                }
            }
        }
        // Ends the loop after the closing pass even if the last page is not full enough for
        // pageout; the flush below then writes it.
        if (n == 0) finished = true;
    }
    while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);

    // Cleared in the reverse order of setting up, with the info last because the encoder state
    // refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return true;
}

// Decodes the kept packets and returns the loudest sample a player will see.
float DecodedPeak(std::vector<Packet>& packets) {
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_info_init(&vi);
    vorbis_comment_init(&vc);
    float peak = 0.0f;
    bool ok = packets.size() >= 3;
    for (size_t i = 0; ok && i < 3; ++i) {
        ogg_packet op = View(packets[i], ogg_int64_t(i));
        ok = vorbis_synthesis_headerin(&vi, &vc, &op) == 0;
    }
    if (ok) {
        vorbis_dsp_state vd;
        vorbis_block vb;
        vorbis_synthesis_init(&vd, &vi);
        vorbis_block_init(&vd, &vb);
        for (size_t i = 3; i < packets.size(); ++i) {
            ogg_packet op = View(packets[i], ogg_int64_t(i));
            if (vorbis_synthesis(&vb, &op) == 0) vorbis_synthesis_blockin(&vd, &vb);
            float** pcm = nullptr;
            int n;
            // pcmout hands out the pending samples without consuming them, so the read call at the
            // end is what lets this loop finish. The floats are not clipped and may exceed 1.0,
            // which is how overshoot shows.
            while ((n = vorbis_synthesis_pcmout(&vd, &pcm)) > 0) {
                for (int c = 0; c < vi.channels; ++c) {
                    for (int k = 0; k < n; ++k) peak = std::max(peak, std::fabs(pcm[c][k]));
                }
                vorbis_synthesis_read(&vd, n);
            }
        }
        vorbis_block_clear(&vb);
        vorbis_dsp_clear(&vd);
    }
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Unreadable headers count as a peak of 2.0, above full scale, so for an ordinary maxPeak
    // WriteOgg does not accept the stream.
    return ok ? peak : 2.0f;
}

bool WriteOgg(const std::string& path, const Channels& in, int rate, float quality, int serial,
              float maxPeak) {
    float gain = 1.0f;
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::vector<unsigned char> bytes;
        std::vector<Packet> packets;
        if (!Encode(in, gain, rate, quality, serial, bytes, packets)) {
            std::fprintf(stderr, "datagen: the Vorbis encoder refused %s\n", path.c_str());
            return false;
        }
        const float peak = DecodedPeak(packets);
        if (peak <= maxPeak) return WriteBytes(path, bytes);
        // With maxPeak 0.9 and a measured peak of 1.0 the gain becomes 0.891. The extra one
        // percent is there because lossy encoding does not scale its peaks exactly. Gain
        // accumulates over the attempts, but is applied to the original samples each time, so
        // losses do not pile up.
        gain *= maxPeak / peak * 0.99f;
    }
    std::fprintf(stderr, "datagen: %s stays too loud after encoding\n", path.c_str());
    return false;
}

}  // namespace

bool WriteWav(const std::string& path, const Mono& samples, int rate) {
    std::vector<unsigned char> b;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field: the 44-byte header less 8 is 36.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, static_cast<uint32_t>(rate));
    Put32(b, static_cast<uint32_t>(rate * 2));
    Put16(b, 2);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (float v : samples) {
        // Clamped before scaling, so the result fits 16 bits: -1.0 gives -32767 and 0.5 gives
        // 16384.
        const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        Put16(b, static_cast<uint32_t>(static_cast<int16_t>(q)) & 0xFFFF);
    }
    return WriteBytes(path, b);
}

bool WriteOggVorbis(const std::string& path, const Mono& samples, int rate, float quality,
                    int serial, float maxPeak) {
    Channels c;
    c.data = {samples.data()};
    c.frames = samples.size();
    return WriteOgg(path, c, rate, quality, serial, maxPeak);
}

bool WriteOggVorbis(const std::string& path, const Stereo& samples, int rate, float quality,
                    int serial, float maxPeak) {
    Channels c;
    c.data = {samples.left.data(), samples.right.data()};
    // Channels of unequal length are cut to the shorter one, so neither is read past its end.
    c.frames = std::min(samples.left.size(), samples.right.size());
    return WriteOgg(path, c, rate, quality, serial, maxPeak);
}

}  // namespace audio
