/*
 * Renders a score to stereo floats faster or slower than real time, with exact sample positions.
 * Open builds the settings, the synthesiser and the soundfont and must succeed before Render.
 * Render resets the synthesiser, sets up the channels, turns notes into on and off events sorted
 * by sample, and renders the stretch before each event is applied. The sound after the loop point
 * is finally added back onto the beginning.
 */
#include "tools/datagen/audio_fluid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace audio {

namespace {

// One key press or release, with its time in sample frames from the start. The insertion number in
// order settles ties, because std::sort does not keep equal elements in sequence.
struct Event {
    size_t at = 0;
    bool on = false;
    int channel = 0;
    int key = 0;
    int velocity = 0;
    size_t order = 0;
};

// FluidSynth chats on stderr about every preset it cannot find; only real errors matter.
void QuietLogs() {
    // The log functions are global to the library, and renderers may be opened from several
    // threads, so they are replaced just once. The error and panic levels keep their handlers.
    static std::once_flag once;
    std::call_once(once, [] {
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

}  // namespace

FluidRenderer::~FluidRenderer() {
    // The synthesiser goes first because it still refers to the settings.
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
}

bool FluidRenderer::Open(const std::string& soundfont, int rate) {
    QuietLogs();
    rate_ = rate;
    // The first synthesiser fills the library's shared tables, so synthesisers are
    // made one at a time; loading and rendering then run side by side.
    static std::mutex creating;
    std::unique_lock<std::mutex> lock(creating);
    settings_ = new_fluid_settings();
    if (!settings_) return false;
    fluid_settings_setnum(settings_, "synth.sample-rate", rate);
    fluid_settings_setnum(settings_, "synth.gain", 0.4);
    fluid_settings_setint(settings_, "synth.polyphony", 128);
    fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    fluid_settings_setint(settings_, "synth.chorus.active", 0);
    fluid_settings_setint(settings_, "synth.reverb.active", 1);
    fluid_settings_setnum(settings_, "synth.reverb.room-size", 0.55);
    fluid_settings_setnum(settings_, "synth.reverb.damp", 0.35);
    fluid_settings_setnum(settings_, "synth.reverb.width", 0.9);
    fluid_settings_setnum(settings_, "synth.reverb.level", 0.6);
    synth_ = new_fluid_synth(settings_);
    // The settings stay in the member for the destructor to delete, and the lock is released on
    // this early return too.
    if (!synth_) return false;
    lock.unlock();
    sfont_ = fluid_synth_sfload(synth_, soundfont.c_str(), 1);
    if (sfont_ == FLUID_FAILED) {
        std::fprintf(stderr, "datagen: cannot load the soundfont %s\n", soundfont.c_str());
        return false;
    }
    return true;
}

// Stops the notes and puts the controllers back to their defaults, so nothing from the previous
// score is heard in the next.
bool FluidRenderer::Reset() {
    if (!synth_) return false;
    fluid_synth_system_reset(synth_);
    return true;
}

bool FluidRenderer::Render(const Score& score, Stereo& out) {
    if (!Reset()) return false;
    for (const ChannelSetup& c : score.channels) {
        // Percussion lives in bank 128 of the soundfont. The drum channel takes preset 0 there,
        // whatever program its setup names.
        if (c.channel == kDrumChannel) {
            fluid_synth_bank_select(synth_, c.channel, 128);
        }
        if (fluid_synth_program_select(synth_, c.channel, sfont_,
                                       c.channel == kDrumChannel ? 128 : 0,
                                       c.channel == kDrumChannel ? 0 : c.program) != FLUID_OK) {
            std::fprintf(stderr, "datagen: no General MIDI program %d\n", c.program);
            return false;
        }
        // Standard MIDI controllers: 7 volume, 10 pan, 91 reverb send, 93 chorus send, the last
        // one kept at zero.
        fluid_synth_cc(synth_, c.channel, 7, c.volume);
        fluid_synth_cc(synth_, c.channel, 10, c.pan);
        fluid_synth_cc(synth_, c.channel, 91, c.reverb);
        fluid_synth_cc(synth_, c.channel, 93, 0);
    }

    const size_t loop = static_cast<size_t>(std::llround(score.loopSeconds * rate_));
    // At 44100 Hz a loop of 10.5 s is 463050 frames, and a tail of 4 s brings the total to 639450.
    const size_t total = loop + static_cast<size_t>(score.tailSeconds * rate_);
    std::vector<Event> events;
    events.reserve(score.notes.size() * 2);
    for (const Note& n : score.notes) {
        const size_t on = static_cast<size_t>(std::llround(n.start * rate_));
        const size_t off = static_cast<size_t>(std::llround((n.start + n.length) * rate_));
        if (on >= total) continue;
        // At least 1, because MIDI treats a note-on with velocity 0 as a release.
        const int velocity = std::clamp(n.velocity, 1, 127);
        events.push_back({on, true, n.channel, n.key, velocity, events.size()});
        // The release comes at least one frame after the attack; at the same frame it would be
        // sorted before its own attack and the note would hang.
        events.push_back({std::max(off, on + 1), false, n.channel, n.key, 0, events.size()});
    }
    // Releases before attacks at the same instant, so a repeated key strikes again.
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        if (a.at != b.at) return a.at < b.at;
        if (a.on != b.on) return !a.on;
        return a.order < b.order;
    });

    Stereo raw;
    raw.left.assign(total, 0.0f);
    raw.right.assign(total, 0.0f);
    size_t at = 0;
    // Renders from the current position up to end in blocks of at most 4096 frames. It does
    // nothing when end is already reached, as with the second of two events on one frame.
    auto renderTo = [&](size_t end) {
        while (at < end) {
            const int n = static_cast<int>(std::min<size_t>(end - at, 4096));
            fluid_synth_write_float(synth_, n, raw.left.data() + at, 0, 1, raw.right.data() + at, 0,
                                    1);
            at += static_cast<size_t>(n);
        }
    };
    for (const Event& e : events) {
        // Releases may lie past the end of the tail, so the target is capped to the buffer size.
        renderTo(std::min(e.at, total));
        if (e.on) {
            fluid_synth_noteon(synth_, e.channel, e.key, e.velocity);
        } else {
            fluid_synth_noteoff(synth_, e.channel, e.key);
        }
    }
    // Everything still sounding at the end of the tail is let go; the tail itself
    // is long enough for it to have died away.
    renderTo(total);
    fluid_synth_all_notes_off(synth_, -1);

    out.left.assign(raw.left.begin(), raw.left.begin() + static_cast<long>(loop));
    out.right.assign(raw.right.begin(), raw.right.begin() + static_cast<long>(loop));
    for (size_t i = loop; i < total; ++i) {
        // The modulo lets a tail longer than the loop go round more than once: with loop 100,
        // frame 230 lands on 30.
        out.left[(i - loop) % loop] += raw.left[i];
        out.right[(i - loop) % loop] += raw.right[i];
    }
    return true;
}

}  // namespace audio
