#include "tune.h"

#include "random.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace data {

namespace {

constexpr double tempo = 116;
constexpr double beatSeconds = 60.0 / tempo;
constexpr int bars = 16;
constexpr double loopSeconds = bars * 4 * beatSeconds;
constexpr double tailSeconds = 4.0;

struct Note {
    double beat, length;
    int pitch;
};

struct Chord {
    double beat;
    int root; // MIDI note in octave 3
    bool minor;
};

// One chord a bar, with the seventh bar split between F and G.
const Chord chords[] = {
    {0, 48, false},  {4, 57, true},   {8, 53, false},  {12, 55, false}, {16, 48, false}, {20, 57, true},
    {24, 53, false}, {26, 55, false}, {28, 48, false}, {32, 53, false}, {36, 55, false}, {40, 52, true},
    {44, 57, true},  {48, 50, true},  {52, 55, false}, {56, 53, false}, {60, 55, false},
};

enum : int {
    B3 = 59,
    C4 = 60,
    D4 = 62,
    E4 = 64,
    F4 = 65,
    G4 = 67,
    A4 = 69,
    B4 = 71,
    C5 = 72,
    D5 = 74,
    E5 = 76,
    F5 = 77,
    G5 = 79
};

// The tune: a question in bars 1 to 8, an answer that climbs higher in bars 9 to 16 and walks back
// down into the start.
const Note melody[] = {
    {0, 1, E4},      {1, 1, G4},    {2, 1.5, C5},    {3.5, 0.5, B4},  {4, 1.5, A4},    {5.5, 0.5, G4},
    {6, 1, E4},      {7, 1, C4},    {8, 1, F4},      {9, 1, A4},      {10, 1, C5},     {11, 0.5, A4},
    {11.5, 0.5, G4}, {12, 1.5, G4}, {13.5, 0.5, F4}, {14, 2, D4},     {16, 0.5, E4},   {16.5, 0.5, G4},
    {17, 1, C5},     {18, 1, D5},   {19, 1, E5},     {20, 1.5, C5},   {21.5, 0.5, B4}, {22, 1, A4},
    {23, 1, E4},     {24, 1, F4},   {25, 1, A4},     {26, 1, G4},     {27, 1, B4},     {28, 3, C5},
    {32, 1, A4},     {33, 1, C5},   {34, 1.5, F5},   {35.5, 0.5, E5}, {36, 1.5, D5},   {37.5, 0.5, C5},
    {38, 1, B4},     {39, 1, G4},   {40, 1, G4},     {41, 1, B4},     {42, 1, E5},     {43, 0.5, D5},
    {43.5, 0.5, B4}, {44, 1.5, C5}, {45.5, 0.5, B4}, {46, 2, A4},     {48, 1, F4},     {49, 1, A4},
    {50, 1, D5},     {51, 0.5, C5}, {51.5, 0.5, A4}, {52, 1, B4},     {53, 1, D5},     {54, 1.5, G5},
    {55.5, 0.5, F5}, {56, 1, E5},   {57, 1, C5},     {58, 1, A4},     {59, 1, F4},     {60, 1, G4},
    {61, 1, F4},     {62, 1, D4},   {63, 1, B3},
};

std::size_t frameAt(double beat) {
    return framesOf(beat * beatSeconds);
}

const Chord& chordAt(double beat) {
    const Chord* current = &chords[0];
    for (const Chord& chord : chords)
        if (chord.beat <= beat) current = &chord;
    return *current;
}

double chordEnd(const Chord& chord) {
    const Chord* next = &chord + 1;
    return next == std::end(chords) ? bars * 4 : next->beat;
}

int chordTone(const Chord& chord, int index) {
    const int steps[3] = {0, chord.minor ? 3 : 4, 7};
    return chord.root + steps[index % 3] + 12 * (index / 3);
}

struct Bus {
    Stereo dry, send; // `send` feeds the reverb
    explicit Bus(double seconds) : dry(seconds), send(seconds) {}
    void add(std::size_t frame, double sample, double pan, double reverb) {
        dry.add(frame, sample, pan);
        send.add(frame, sample * reverb, pan);
    }
};

void lead(Bus& bus) {
    for (const Note& note : melody) {
        const double frequency = midiFrequency(note.pitch);
        const double length = note.length * beatSeconds;
        const std::size_t start = frameAt(note.beat);
        Filter tone;
        double phase = 0;
        for (std::size_t i = 0; i < framesOf(length + 0.5); ++i) {
            const double t = double(i) / sampleRate;
            const double vibrato = 1 + 0.004 * std::sin(2 * pi * 5.2 * t) * std::min(1.0, t / 0.4);
            phase += frequency * vibrato / sampleRate;
            phase -= std::floor(phase);
            const double pulse = (phase < 0.35 ? 1.0 : -1.0) * 0.35 + 0.65 * std::sin(2 * pi * phase);
            tone.tune(900 + 2600 * std::exp(-t * 6), 0.7);
            const double body = 0.55 + 0.45 * std::exp(-t / 0.25);
            const double release = t > length - 0.03 ? std::exp(-(t - (length - 0.03)) / 0.09) : 1;
            const double level = std::min(1.0, t / 0.006) * body * release;
            bus.add(start + i, 0.5 * tone.lowpass(pulse) * level, 0.1, 0.35);
        }
    }
}

// Sparkling sixteenths over the chord, plucked on a string model.
void arpeggio(Bus& bus) {
    const int pattern[8] = {0, 2, 3, 4, 3, 2, 1, 2};
    Random random(21);
    for (int step = 0; step < bars * 16; ++step) {
        const double beat = step * 0.25;
        const Chord& chord = chordAt(beat);
        const int pitch = chordTone(chord, pattern[step % 8]) + 12;
        const double frequency = midiFrequency(pitch);
        const int period = std::max(2, int(std::lround(sampleRate / frequency)));
        std::vector<double> line(period);
        for (double& x : line) x = random.signedUniform();
        const std::size_t start = frameAt(beat);
        const double accent = step % 4 == 0 ? 1.0 : 0.7;
        const double pan = step % 2 == 0 ? -0.7 : 0.7;
        double previous = 0;
        for (std::size_t i = 0; i < framesOf(0.6); ++i) {
            const std::size_t at = i % period;
            const double value = line[at];
            line[at] = 0.496 * (value + previous);
            previous = value;
            bus.add(start + i, 0.14 * accent * value, pan, 0.5);
        }
    }
}

// Soft chords under everything: two slightly detuned saws per note, filtered warm.
void pad(Bus& bus) {
    for (const Chord& chord : chords) {
        const double start = chord.beat * beatSeconds;
        const double length = (chordEnd(chord) - chord.beat) * beatSeconds;
        for (int tone = 0; tone < 3; ++tone) {
            const double frequency = midiFrequency(chordTone(chord, tone) + (tone == 0 ? 12 : 0));
            for (double detune : {-0.12, 0.12}) {
                const double f = frequency * std::pow(2.0, detune / 12);
                Filter warm;
                warm.tune(1100, 0.6);
                double phase = tone * 0.31 + (detune > 0 ? 0.5 : 0);
                const double pan = (detune > 0 ? 0.6 : -0.6) * (tone == 1 ? 0.5 : 1.0);
                for (std::size_t i = 0; i < framesOf(length + 0.6); ++i) {
                    const double t = double(i) / sampleRate;
                    phase += f / sampleRate;
                    phase -= std::floor(phase);
                    const double attack = std::min(1.0, t / 0.25);
                    const double release = t > length ? std::exp(-(t - length) / 0.15) : 1;
                    bus.add(framesOf(start) + i,
                            0.045 * warm.lowpass(sawWave(phase, f / sampleRate)) * attack * release, pan,
                            0.6);
                }
            }
        }
    }
}

void bass(Bus& bus) {
    // Root, root, octave, root on the eighths, with a push into each new bar.
    const int octaveUp[8] = {0, 0, 12, 0, 0, 12, 0, 7};
    for (int step = 0; step < bars * 8; ++step) {
        const double beat = step * 0.5;
        const Chord& chord = chordAt(beat);
        const int pitch = chord.root - 12 + octaveUp[step % 8];
        const double frequency = midiFrequency(pitch);
        Filter round;
        double phase = 0;
        const double length = 0.45 * beatSeconds;
        for (std::size_t i = 0; i < framesOf(length + 0.08); ++i) {
            const double t = double(i) / sampleRate;
            phase += frequency / sampleRate;
            phase -= std::floor(phase);
            round.tune(280 + 900 * std::exp(-t * 18), 0.9);
            const double wave =
                round.lowpass(sawWave(phase, frequency / sampleRate)) + 0.6 * std::sin(2 * pi * phase);
            const double release = t > length ? std::exp(-(t - length) / 0.02) : 1;
            const double level = std::min(1.0, t / 0.004) * (0.6 + 0.4 * std::exp(-t / 0.12)) * release;
            bus.add(frameAt(beat) + i, 0.34 * wave * level, 0, 0.0);
        }
    }
}

void drums(Bus& bus) {
    Random random(31);
    for (int bar = 0; bar < bars; ++bar) {
        for (int eighth = 0; eighth < 8; ++eighth) {
            const double beat = bar * 4 + eighth * 0.5;
            const std::size_t start = frameAt(beat);
            const bool kick = eighth == 0 || eighth == 4 || (bar % 2 == 1 && eighth == 5);
            const bool snare = eighth == 2 || eighth == 6;
            const bool openHat = bar % 4 == 3 && eighth == 7;
            if (kick) {
                double phase = 0;
                for (std::size_t i = 0; i < framesOf(0.35); ++i) {
                    const double t = double(i) / sampleRate;
                    phase += (48 + 110 * std::exp(-t * 28)) / sampleRate;
                    const double level = std::min(1.0, t / 0.0015) * std::exp(-t / 0.16);
                    bus.add(start + i, 0.75 * std::sin(2 * pi * phase) * level, 0, 0.0);
                }
            }
            if (snare) {
                Filter crack;
                crack.tune(2200, 0.8);
                for (std::size_t i = 0; i < framesOf(0.25); ++i) {
                    const double t = double(i) / sampleRate;
                    const double noise = crack.bandpass(random.signedUniform()) * std::exp(-t / 0.07);
                    const double tone = std::sin(2 * pi * 185 * t) * std::exp(-t / 0.035);
                    const double level = std::min(1.0, t / 0.001);
                    bus.add(start + i, (0.55 * noise + 0.25 * tone) * level, -0.05, 0.4);
                }
            }
            Filter hiss;
            hiss.tune(7500, 0.7);
            const double hatDecay = openHat ? 0.14 : 0.025;
            const double hatLevel = eighth % 2 == 1 ? 0.17 : 0.10;
            for (std::size_t i = 0; i < framesOf(hatDecay * 5); ++i) {
                const double t = double(i) / sampleRate;
                const double level = std::min(1.0, t / 0.0008) * std::exp(-t / hatDecay);
                bus.add(start + i, hatLevel * hiss.highpass(random.signedUniform()) * level, 0.3, 0.15);
            }
        }
    }
}

// A small room: parallel damped combs into two all-passes, with different lengths left and right.
void reverb(const std::vector<float>& in, std::vector<float>& out, int spread) {
    const int combLengths[4] = {1116, 1188, 1277, 1356};
    const int allpassLengths[2] = {556, 441};
    std::vector<double> wet(in.size(), 0.0);
    for (int length : combLengths) {
        std::vector<double> line(length + spread, 0.0);
        double damped = 0;
        std::size_t at = 0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const double delayed = line[at];
            damped = delayed * 0.7 + damped * 0.3;
            line[at] = in[i] + damped * 0.8;
            wet[i] += delayed;
            at = (at + 1) % line.size();
        }
    }
    for (int length : allpassLengths) {
        std::vector<double> line(length + spread / 2, 0.0);
        std::size_t at = 0;
        for (double& sample : wet) {
            const double delayed = line[at];
            line[at] = sample + delayed * 0.5;
            sample = delayed - sample;
            at = (at + 1) % line.size();
        }
    }
    for (std::size_t i = 0; i < in.size(); ++i) out[i] += float(wet[i] * 0.045);
}

} // namespace

Stereo renderTune() {
    Bus bus(loopSeconds + tailSeconds);
    lead(bus);
    arpeggio(bus);
    pad(bus);
    bass(bus);
    drums(bus);
    reverb(bus.send.left, bus.dry.left, 0);
    reverb(bus.send.right, bus.dry.right, 37);

    // Fold what rings past the end back onto the start, so the last bar flows into the first.
    Stereo loop(loopSeconds);
    const std::size_t length = loop.frames();
    for (std::size_t i = 0; i < bus.dry.frames(); ++i) {
        loop.left[i % length] += bus.dry.left[i];
        loop.right[i % length] += bus.dry.right[i];
    }
    normalise(loop, 0.85);
    // The player leaves a short silence where the music starts over; these fades make it clean.
    fadeEdges(loop, 0.004, 0.04);
    return loop;
}

bool encodeVorbis(const Stereo& sound, Bytes& out) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, sampleRate, 0.45f) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Vumo! theme");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x56756D6F); // a fixed serial keeps the file the same on every run

    auto writePage = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, commentHeader, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

    const std::size_t chunk = 4096;
    std::size_t done = 0;
    bool ended = false;
    while (!ended) {
        const std::size_t count = std::min(chunk, sound.frames() - done);
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            std::copy_n(&sound.left[done], count, buffer[0]);
            std::copy_n(&sound.right[done], count, buffer[1]);
            vorbis_analysis_wrote(&dsp, int(count));
            done += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (count == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0) writePage(page);
            ended = true;
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return !out.empty();
}

} // namespace data
