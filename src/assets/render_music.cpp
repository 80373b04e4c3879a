// pelko-render-music: renders a note table through FluidSynth into an OGG Vorbis file at build
// time.
//   pelko-render-music SCORE OUT.ogg SOUNDFONT
// A score is plain text, one statement a line ("#" starts a comment; times in beats):
//   tempo BPM                      beats a minute (default 120)
//   loop BEATS                     a seamless loop of that length: the score is played three
//                                  times over and the middle pass is kept, so the notes that
//                                  ring past the end are heard again at the start
//   length BEATS                   a one-shot sound of that length (tails included)
//   peak DB                        the loudest sample, in dB below full scale (default -1)
//   program CHANNEL PROGRAM        a General MIDI instrument for a channel (9 is drums)
//   note CHANNEL START LENGTH KEY VELOCITY
// Reverb and chorus are off, so nothing smears across the loop point.
#include <fluidsynth.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;

struct Note {
    int channel = 0;
    double start = 0.0;
    double length = 0.0;
    int key = 60;
    int velocity = 100;
};

struct Score {
    double tempo = 120.0;
    double loopBeats = 0.0;
    double lengthBeats = 0.0;
    double peakDb = -1.0;
    std::vector<std::pair<int, int>> programs;
    std::vector<Note> notes;
};

bool Read(const char* path, Score& score) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "pelko-render-music: %s cannot be read\n", path);
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) {
            continue;
        }
        bool ok = true;
        if (word == "tempo") {
            ok = static_cast<bool>(words >> score.tempo) && score.tempo > 0.0;
        } else if (word == "loop") {
            ok = static_cast<bool>(words >> score.loopBeats) && score.loopBeats > 0.0;
        } else if (word == "length") {
            ok = static_cast<bool>(words >> score.lengthBeats) && score.lengthBeats > 0.0;
        } else if (word == "peak") {
            ok = static_cast<bool>(words >> score.peakDb);
        } else if (word == "program") {
            int channel = 0, program = 0;
            ok = static_cast<bool>(words >> channel >> program);
            score.programs.emplace_back(channel, program);
        } else if (word == "note") {
            Note note;
            ok = static_cast<bool>(words >> note.channel >> note.start >> note.length >> note.key >>
                                   note.velocity);
            score.notes.push_back(note);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "pelko-render-music: %s:%d: cannot read \"%s\"\n", path, number,
                         line.c_str());
            return false;
        }
    }
    if ((score.loopBeats > 0.0) == (score.lengthBeats > 0.0)) {
        std::fprintf(stderr, "pelko-render-music: %s: give either loop or length\n", path);
        return false;
    }
    return true;
}

struct Event {
    long frame = 0;
    bool on = true;
    int channel = 0;
    int key = 0;
    int velocity = 0;
};

// Interleaved stereo samples of `frames` frames from the score's notes played `passes` times,
// one pass every `passFrames` frames.
std::vector<float> Render(const Score& score, const char* soundFont, int passes, long passFrames,
                          long frames) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setnum(settings, "synth.gain", 0.4);
    fluid_synth_t* synth = new_fluid_synth(settings);
    std::vector<float> out;
    if (fluid_synth_sfload(synth, soundFont, 1) == FLUID_FAILED) {
        std::fprintf(stderr, "pelko-render-music: the sound font %s cannot be loaded\n", soundFont);
    } else {
        for (const auto& [channel, program] : score.programs) {
            fluid_synth_program_change(synth, channel, program);
        }
        const double framesPerBeat = 60.0 / score.tempo * kRate;
        std::vector<Event> events;
        for (int pass = 0; pass < passes; ++pass) {
            for (const Note& note : score.notes) {
                const long start =
                    std::lround(note.start * framesPerBeat) + static_cast<long>(pass) * passFrames;
                const long end = start + std::max(1L, std::lround(note.length * framesPerBeat));
                events.push_back({start, true, note.channel, note.key, note.velocity});
                events.push_back({end, false, note.channel, note.key, 0});
            }
        }
        // Offs before ons at the same frame, so a repeated key sounds again.
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
        });
        out.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
        std::size_t next = 0;
        long frame = 0;
        while (frame < frames) {
            while (next < events.size() && events[next].frame <= frame) {
                const Event& e = events[next++];
                if (e.on) {
                    fluid_synth_noteon(synth, e.channel, e.key, e.velocity);
                } else {
                    fluid_synth_noteoff(synth, e.channel, e.key);
                }
            }
            long block = std::min(64L, frames - frame);
            if (next < events.size()) {
                block = std::min(block, std::max(1L, events[next].frame - frame));
            }
            float* at = out.data() + frame * 2;
            fluid_synth_write_float(synth, static_cast<int>(block), at, 0, 2, at, 1, 2);
            frame += block;
        }
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: pelko-render-music SCORE OUT.ogg SOUNDFONT\n");
        return 2;
    }
    Score score;
    if (!Read(argv[1], score)) {
        return 1;
    }
    const double framesPerBeat = 60.0 / score.tempo * kRate;
    std::vector<float> samples;
    if (score.loopBeats > 0.0) {
        const long loopFrames = std::lround(score.loopBeats * framesPerBeat);
        const std::vector<float> passes = Render(score, argv[3], 3, loopFrames, 2 * loopFrames);
        if (passes.empty()) {
            return 1;
        }
        samples.assign(passes.begin() + loopFrames * 2, passes.end());
    } else {
        samples = Render(score, argv[3], 1, 0, std::lround(score.lengthBeats * framesPerBeat));
        if (samples.empty()) {
            return 1;
        }
        // A short fade at the very end, so a one-shot never stops on a click.
        const std::size_t fade = std::min<std::size_t>(samples.size() / 2, 2 * 441);
        for (std::size_t i = 0; i < fade; ++i) {
            samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }
    float peak = 0.0f;
    for (const float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    if (peak <= 0.0f) {
        std::fprintf(stderr, "pelko-render-music: %s renders silence\n", argv[1]);
        return 1;
    }
    const auto gain = static_cast<float>(std::pow(10.0, score.peakDb / 20.0)) / peak;
    for (float& s : samples) {
        s *= gain;
    }
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(argv[2], SFM_WRITE, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "pelko-render-music: %s cannot be written: %s\n", argv[2],
                     sf_strerror(nullptr));
        return 1;
    }
    double quality = 0.6;
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    const auto frames = static_cast<sf_count_t>(samples.size() / 2);
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    sf_close(file);
    if (!written) {
        std::fprintf(stderr, "pelko-render-music: %s was not written whole\n", argv[2]);
        return 1;
    }
    return 0;
}
