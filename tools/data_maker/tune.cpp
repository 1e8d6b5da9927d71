// SPDX-License-Identifier: MIT
#include "tune.h"

#include "random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace data {

namespace {

// Renders the tune by adding instruments, note by note, into one stereo bus, from tables whose
// times are beats counted from the start of the loop. allChords and leadVoices extend those tables
// with a copy of the theme 96 beats later. Each instrument writes a dry signal and a reverb share
// together, and reverb reads the finished share, so it has to run after the last of them.
// renderTune then folds the ringing tail onto the start, saturates the mix, sets its level and
// fades the edges.
constexpr double tempo = 116;
constexpr double beatSeconds = 60.0 / tempo;
constexpr int bars = 32;
// 32 bars of 4 beats at 60 / 116 s a beat come to about 66.2 s.
constexpr double loopSeconds = bars * 4 * beatSeconds;
// Room after the last bar for note releases and reverb; renderTune folds it back onto the start.
constexpr double tailSeconds = 4.0;

// Four sections of eight bars.
enum class Section { theme, answer, breakdown, reprise };
// Takes a beat counted from the start of the tune: beat 31.75 is in bar 7, still the theme, and
// beat 32 opens bar 8, the answer.
Section sectionOf(double beat) {
    const int bar = int(beat / 4);
    return bar < 8    ? Section::theme
           : bar < 16 ? Section::answer
           : bar < 24 ? Section::breakdown
                      : Section::reprise;
}

// Start and length are in beats, and pitch is a MIDI note number.
struct Note {
    double beat, length;
    int pitch;
};

// A chord has no length of its own: it lasts until the next one in the list starts, so the lists
// must stay in beat order.
struct Chord {
    double beat;
    int root; // MIDI note in octave 3
    bool minor;
};

enum : int { C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57 };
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
    G5 = 79,
    A5 = 81
};

// One chord a bar, the seventh bar of the theme split between F and G; the reprise repeats the theme.
const Chord themeChords[] = {{0, C3, false},  {4, A3, true},   {8, F3, false},
                             {12, G3, false}, {16, C3, false}, {20, A3, true},
                             {24, F3, false}, {26, G3, false}, {28, C3, false}};
const Chord otherChords[] = {
    {32, F3, false}, {36, G3, false}, {40, E3, true}, {44, A3, true},  {48, D3, true},  {52, G3, false},
    {56, F3, false}, {60, G3, false}, {64, A3, true}, {68, F3, false}, {72, C3, false}, {76, G3, false},
    {80, A3, true},  {84, F3, false}, {88, D3, true}, {92, G3, false},
};

// The theme asks in bars 1 to 8; the answer climbs higher and walks back down; the breakdown sings
// long notes over light drums and builds back into the theme.
const Note theme[] = {
    {0, 1, E4},      {1, 1, G4},    {2, 1.5, C5},    {3.5, 0.5, B4}, {4, 1.5, A4},    {5.5, 0.5, G4},
    {6, 1, E4},      {7, 1, C4},    {8, 1, F4},      {9, 1, A4},     {10, 1, C5},     {11, 0.5, A4},
    {11.5, 0.5, G4}, {12, 1.5, G4}, {13.5, 0.5, F4}, {14, 2, D4},    {16, 0.5, E4},   {16.5, 0.5, G4},
    {17, 1, C5},     {18, 1, D5},   {19, 1, E5},     {20, 1.5, C5},  {21.5, 0.5, B4}, {22, 1, A4},
    {23, 1, E4},     {24, 1, F4},   {25, 1, A4},     {26, 1, G4},    {27, 1, B4},     {28, 3, C5},
};
// Beats count from the start of the tune, not of the section, so these notes follow the theme
// without a shift.
const Note answerAndBreakdown[] = {
    {32, 1, A4},     {33, 1, C5},   {34, 1.5, F5},   {35.5, 0.5, E5}, {36, 1.5, D5}, {37.5, 0.5, C5},
    {38, 1, B4},     {39, 1, G4},   {40, 1, G4},     {41, 1, B4},     {42, 1, E5},   {43, 0.5, D5},
    {43.5, 0.5, B4}, {44, 1.5, C5}, {45.5, 0.5, B4}, {46, 2, A4},     {48, 1, F4},   {49, 1, A4},
    {50, 1, D5},     {51, 0.5, C5}, {51.5, 0.5, A4}, {52, 1, B4},     {53, 1, D5},   {54, 1.5, G5},
    {55.5, 0.5, F5}, {56, 1, E5},   {57, 1, C5},     {58, 1, A4},     {59, 1, F4},   {60, 1, G4},
    {61, 1, F4},     {62, 1, D4},   {63, 1, B3},     {64, 2, E5},     {66, 2, C5},   {68, 2, A4},
    {70, 1, C5},     {71, 1, F5},   {72, 3, E5},     {75, 1, D5},     {76, 2, D5},   {78, 2, B4},
    {80, 1, C5},     {81, 1, E5},   {82, 2, A5},     {84, 1, G5},     {85, 1, F5},   {86, 1, E5},
    {87, 1, C5},     {88, 2, D5},   {90, 1, F5},     {91, 1, A5},     {92, 2, G5},   {94, 1, F5},
    {95, 1, D5},
};

// Works from the absolute beat, so the rounding never adds up: beat 1 is frame 22810 and beat 3 is
// 68431, not three times 22810.
std::size_t frameAt(double beat) {
    return framesOf(beat * beatSeconds);
}

// Joins the lists in beat order, 0 to 28, 32 to 92, then the theme again at 96 to 124. chordAt and
// chordEnd both rely on that order.
std::vector<Chord> allChords() {
    std::vector<Chord> chords(std::begin(themeChords), std::end(themeChords));
    chords.insert(chords.end(), std::begin(otherChords), std::end(otherChords));
    for (const Chord& chord : themeChords) chords.push_back({chord.beat + 96, chord.root, chord.minor});
    return chords;
}

// The diatonic note `steps` degrees below a note of C major.
int scaleStepsDown(int pitch, int steps) {
    const int degrees[7] = {0, 2, 4, 5, 7, 9, 11};
    const int octave = pitch / 12, within = pitch % 12;
    int degree = 0;
    while (degree < 6 && degrees[degree + 1] <= within) ++degree;
    const int target = degree - steps;
    // The remainder of a negative number is negative in C++, hence the second one. Two steps below
    // C5 (72): degree 0 gives target -2, wrapped 5 and octaves -1, so the result is 5 * 12 + 9 =
    // 69, A4.
    const int wrapped = (target % 7 + 7) % 7, octaves = (target - wrapped) / 7;
    return (octave + octaves) * 12 + degrees[wrapped];
}

struct Voice {
    Note note;
    double level;
};

// The melody line and, in the reprise, the theme an octave up with a second voice a third below.
std::vector<Voice> leadVoices() {
    std::vector<Voice> voices;
    for (const Note& note : theme) voices.push_back({note, 1.0});
    for (const Note& note : answerAndBreakdown) voices.push_back({note, 1.0});
    for (const Note& note : theme) {
        voices.push_back({{note.beat + 96, note.length, note.pitch + 12}, 0.8});
        // The third is counted down from the raised note, so both voices move up together, and it
        // stays inside the scale: three or four semitones as the degree requires.
        voices.push_back({{note.beat + 96, note.length, scaleStepsDown(note.pitch + 12, 2)}, 0.45});
    }
    return voices;
}

// Keeps the last chord that starts at or before the beat, so beat 25 finds the F at 24 and beat 26
// the G. The list must not be empty, and the result refers into it.
const Chord& chordAt(const std::vector<Chord>& chords, double beat) {
    const Chord* current = &chords.front();
    for (const Chord& chord : chords)
        if (chord.beat <= beat) current = &chord;
    return *current;
}

// Steps to the neighbour by address, so `chord` must be an element of `chords` itself; a copy
// would point at unrelated memory. The last chord ends with the tune, at beat 128.
double chordEnd(const std::vector<Chord>& chords, const Chord& chord) {
    const Chord* next = &chord + 1;
    return next == chords.data() + chords.size() ? bars * 4 : next->beat;
}

// Indices past 2 carry on into the next octave: for A minor (root 57), index 4 is the third an
// octave up, 57 + 3 + 12 = 72.
int chordTone(const Chord& chord, int index) {
    const int steps[3] = {0, chord.minor ? 3 : 4, 7};
    return chord.root + steps[index % 3] + 12 * (index / 3);
}

struct Bus {
    Stereo dry, send; // `send` feeds the reverb
    explicit Bus(double seconds) : dry(seconds), send(seconds) {}
    void add(std::size_t frame, double sample, Pan pan, double reverb) {
        dry.add(frame, sample, pan);
        send.add(frame, sample * reverb, pan);
    }
};

// Every note gets its own filter and phase, so overlapping notes do not disturb each other and are
// simply summed on the bus.
void lead(Bus& bus) {
    const Pan pan = panAt(0.1);
    for (const Voice& voice : leadVoices()) {
        const Note& note = voice.note;
        const double frequency = midiFrequency(note.pitch);
        const double length = note.length * beatSeconds;
        const std::size_t start = frameAt(note.beat);
        Filter tone;
        double phase = 0;
        // The extra half second holds the release, which runs on under the following note.
        const double duration = length + 0.5;
        for (std::size_t i = 0; i < framesOf(duration); ++i) {
            const double t = secondsOf(i);
            // The vibrato grows in over the first 0.4 s, so short notes stay nearly straight while
            // long ones sway by up to 0.4% in frequency.
            const double vibrato = 1 + 0.004 * std::sin(2 * pi * 5.2 * t) * std::min(1.0, t / 0.4);
            advancePhase(phase, frequency * vibrato / sampleRate);
            const double pulse = (phase < 0.35 ? 1.0 : -1.0) * 0.35 + 0.65 * std::sin(2 * pi * phase);
            // The cutoff falls from 3500 Hz towards 900 Hz, giving a bright start and a rounder
            // sustain.
            tone.tune(900 + 2600 * std::exp(-t * 6), 0.7);
            const double body = 0.55 + 0.45 * std::exp(-t / 0.25);
            // Starts 0.03 s before the written end. The exponent is zero at that moment, so the
            // level carries on without a jump; endFade takes the small remainder to zero.
            const double release = t > length - 0.03 ? std::exp(-(t - (length - 0.03)) / 0.09) : 1;
            const double level =
                std::min(1.0, t / 0.006) * body * release * voice.level * endFade(t, duration, 0.05);
            bus.add(start + i, 0.5 * tone.lowpass(pulse) * level, pan, 0.35);
        }
    }
}

// Sparkling sixteenths over the chord, plucked on a string model.
void arpeggio(Bus& bus, const std::vector<Chord>& chords) {
    // Indices for chordTone: 3 and 4 are the root and third an octave higher. Over C major the
    // first two steps give 48 + 12 = 60 and 55 + 12 = 67.
    const int pattern[8] = {0, 2, 3, 4, 3, 2, 1, 2};
    const Pan sides[2] = {panAt(-0.7), panAt(0.7)};
    Random random(21);
    for (int step = 0; step < bars * 16; ++step) {
        const double beat = step * 0.25;
        const int pitch = chordTone(chordAt(chords, beat), pattern[step % 8]) + 12;
        const double frequency = midiFrequency(pitch);
        // The string is a loop of one period in whole samples: 261.6 Hz gives 169. The minimum of
        // 2 keeps the loop from being empty, which the remainder below needs.
        const int period = std::max(2, int(std::lround(sampleRate / frequency)));
        std::vector<double> line(period);
        // A burst of noise sets the string going; the loop below turns it into a pitched tone.
        for (double& x : line) x = random.signedUniform();
        const std::size_t start = frameAt(beat);
        const double accent = step % 4 == 0 ? 1.0 : 0.7;
        double previous = 0;
        // A pluck rings for 0.6 s while steps come about 0.13 s apart, so four or five sound at
        // once.
        for (std::size_t i = 0; i < framesOf(0.6); ++i) {
            const double fade = endFade(secondsOf(i), 0.6, 0.15);
            const std::size_t at = i % period;
            const double value = line[at];
            // Averaging neighbouring samples dulls the high partials faster than the low ones, as
            // on a real string. Two times 0.496 is 0.992, just under 1, so the loop dies away;
            // above 0.5 it could grow.
            line[at] = 0.496 * (value + previous);
            previous = value;
            bus.add(start + i, 0.14 * accent * value * fade, sides[step % 2], 0.5);
        }
    }
}

// Soft chords under everything: two slightly detuned saws per note, filtered warm, fuller in the
// breakdown where the drums step back.
void pad(Bus& bus, const std::vector<Chord>& chords) {
    for (const Chord& chord : chords) {
        const double start = chord.beat * beatSeconds;
        const double length = (chordEnd(chords, chord) - chord.beat) * beatSeconds;
        const double level = sectionOf(chord.beat) == Section::breakdown ? 0.07 : 0.045;
        for (int tone = 0; tone < 3; ++tone) {
            // The root goes up an octave, so C major sounds as 60, 52 and 55, with the root on
            // top.
            const double frequency = midiFrequency(chordTone(chord, tone) + (tone == 0 ? 12 : 0));
            for (double detune : {-0.12, 0.12}) {
                // The detune is in semitones: 0.12 is a factor of about 1.007, and the slow
                // beating between the two saws gives the pad its width.
                const double f = frequency * std::pow(2.0, detune / 12);
                const Pan pan = panAt((detune > 0 ? 0.6 : -0.6) * (tone == 1 ? 0.5 : 1.0));
                Filter warm;
                warm.tune(1100, 0.6);
                // Spread starting phases keep the saws from peaking together at the attack. The
                // largest is 0.62 + 0.5 = 1.12; advancePhase brings it into range before sawWave
                // reads it.
                double phase = tone * 0.31 + (detune > 0 ? 0.5 : 0);
                // The 0.9 s tail overlaps the 0.25 s attack of the next chord, so the chords melt
                // into each other.
                const double duration = length + 0.9;
                for (std::size_t i = 0; i < framesOf(duration); ++i) {
                    const double t = secondsOf(i);
                    advancePhase(phase, f / sampleRate);
                    const double attack = std::min(1.0, t / 0.25);
                    const double release =
                        (t > length ? std::exp(-(t - length) / 0.15) : 1) * endFade(t, duration, 0.2);
                    const double wave = warm.lowpass(sawWave(phase, f / sampleRate));
                    bus.add(framesOf(start) + i, level * wave * attack * release, pan, 0.6);
                }
            }
        }
    }
}

// `lengthBeats` is in beats but `decay` is in seconds. The level sinks towards 0.6 of its start
// while the note is held, then drops quickly.
void bassNote(Bus& bus, double beat, int pitch, double lengthBeats, double decay) {
    const double frequency = midiFrequency(pitch);
    const double length = lengthBeats * beatSeconds;
    const Pan centre = panAt(0);
    Filter round;
    double phase = 0;
    const double duration = length + 0.12;
    for (std::size_t i = 0; i < framesOf(duration); ++i) {
        const double t = secondsOf(i);
        advancePhase(phase, frequency / sampleRate);
        round.tune(280 + 900 * std::exp(-t * 18), 0.9);
        // The sine is added after the filter, so the fundamental keeps its full weight as the
        // cutoff closes from 1180 Hz towards 280 Hz.
        const double wave =
            round.lowpass(sawWave(phase, frequency / sampleRate)) + 0.6 * std::sin(2 * pi * phase);
        const double release = (t > length ? std::exp(-(t - length) / 0.02) : 1) * endFade(t, duration, 0.04);
        const double level = std::min(1.0, t / 0.004) * (0.6 + 0.4 * std::exp(-t / decay)) * release;
        bus.add(frameAt(beat) + i, 0.34 * wave * level, centre, 0.0);
    }
}

void bass(Bus& bus, const std::vector<Chord>& chords) {
    // Root, root, octave, root on the eighths, with a push into each new bar; long roots in the breakdown.
    const int octaveUp[8] = {0, 0, 12, 0, 0, 12, 0, 7};
    for (int step = 0; step < bars * 8; ++step) {
        const double beat = step * 0.5;
        const Chord& chord = chordAt(chords, beat);
        if (sectionOf(beat) == Section::breakdown) {
            // One root every two beats, held for 1.9 of them.
            if (step % 4 == 0) bassNote(bus, beat, chord.root - 12, 1.9, 0.5);
            continue;
        }
        // A note lasts 0.45 of a beat in a half-beat step, which leaves a small gap between them.
        // The 7 closes the bar on the fifth: 36 + 7 = 43 over C.
        bassNote(bus, beat, chord.root - 12 + octaveUp[step % 8], 0.45, 0.12);
    }
}

void kick(Bus& bus, std::size_t start, double level) {
    const Pan centre = panAt(0);
    double phase = 0;
    for (std::size_t i = 0; i < framesOf(0.5); ++i) {
        const double t = secondsOf(i);
        // The pitch drops from 158 Hz towards 48 Hz, so the phase is summed frame by frame;
        // multiplying time by the current frequency would give the wrong pitch. It need not wrap,
        // as it goes straight to a sine.
        phase += (48 + 110 * std::exp(-t * 28)) / sampleRate;
        const double envelope = std::min(1.0, t / 0.0015) * std::exp(-t / 0.16) * endFade(t, 0.5, 0.15);
        bus.add(start + i, 0.75 * level * std::sin(2 * pi * phase) * envelope, centre, 0.0);
    }
}

// Band-passed noise over a 185 Hz tone that dies twice as fast, so the tone colours just the
// strike.
void snare(Bus& bus, std::size_t start, double level, Random& random) {
    const Pan pan = panAt(-0.05);
    Filter crack;
    crack.tune(2200, 0.8);
    for (std::size_t i = 0; i < framesOf(0.25); ++i) {
        const double t = secondsOf(i);
        const double noise = crack.bandpass(random.signedUniform()) * std::exp(-t / 0.07);
        const double tone = std::sin(2 * pi * 185 * t) * std::exp(-t / 0.035);
        const double envelope = std::min(1.0, t / 0.001) * endFade(t, 0.25, 0.08);
        bus.add(start + i, level * (0.55 * noise + 0.25 * tone) * envelope, pan, 0.4);
    }
}

// Runs for five decay times, where the exponential is below 1%, so one parameter sets both closed
// and open hats: 0.025 lasts 0.125 s and 0.14 lasts 0.7 s.
void hat(Bus& bus, std::size_t start, double level, double decay, Random& random) {
    const Pan pan = panAt(0.3);
    Filter hiss;
    hiss.tune(7500, 0.7);
    for (std::size_t i = 0; i < framesOf(decay * 5); ++i) {
        const double t = secondsOf(i);
        const double envelope =
            std::min(1.0, t / 0.0008) * std::exp(-t / decay) * endFade(t, decay * 5, decay);
        bus.add(start + i, level * hiss.highpass(random.signedUniform()) * envelope, pan, 0.15);
    }
}

void drums(Bus& bus) {
    // The snares and hats draw from this one generator in turn, so adding or removing a hit
    // changes the noise of those after it.
    Random random(31);
    for (int bar = 0; bar < bars; ++bar) {
        const Section section = sectionOf(bar * 4);
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
            const double beat = bar * 4 + sixteenth * 0.25;
            const std::size_t start = frameAt(beat);
            const int eighth = sixteenth / 2;
            const bool onEighth = sixteenth % 2 == 0;
            if (section == Section::breakdown) {
                // Light: a soft kick to open each bar, off-beat hats, and a snare roll building into
                // the reprise in the last bar.
                if (sixteenth == 0) kick(bus, start, 0.7);
                if (onEighth && eighth % 2 == 1) hat(bus, start, 0.10, 0.03, random);
                // Eight sixteenths rise from 0.25 to 0.60. Bars count from 0, so 23 is the last of
                // the breakdown.
                if (bar == 23 && sixteenth >= 8) snare(bus, start, 0.25 + 0.05 * (sixteenth - 8), random);
                continue;
            }
            if (onEighth && (eighth == 0 || eighth == 4 || (bar % 2 == 1 && eighth == 5)))
                kick(bus, start, 1.0);
            if (onEighth && (eighth == 2 || eighth == 6)) snare(bus, start, 1.0, random);
            // The fill adds sixteenths 13, 14 and 15; sixteenth 12 already has the regular snare.
            const bool fill = bar == bars - 1 && sixteenth >= 12;
            if (fill && sixteenth > 12) snare(bus, start, 0.5, random);
            if (onEighth) {
                const bool open = bar % 4 == 3 && eighth == 7;
                // Off-beat hats are the louder ones, and the last eighth of every fourth bar
                // outside the breakdown rings open.
                hat(bus, start, eighth % 2 == 1 ? 0.17 : 0.10, open ? 0.14 : 0.025, random);
            } else if (section == Section::reprise) {
                hat(bus, start, 0.06, 0.02, random);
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
            // Smoothing inside the feedback path makes the high frequencies fade sooner. Its
            // weights add up to 1, so the 0.8 on the next line sets the loop gain and keeps the
            // echoes dying away.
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
            // The line must take the incoming sample before the next statement overwrites it with
            // the output, which the second pass then reads.
            line[at] = sample + delayed * 0.5;
            sample = delayed - sample;
            at = (at + 1) % line.size();
        }
    }
    // Adds to what `out` already holds, so it must be at least as long as `in`.
    for (std::size_t i = 0; i < in.size(); ++i) out[i] += float(wet[i] * 0.045);
}

} // namespace

Stereo renderTune() {
    const std::vector<Chord> chords = allChords();
    Bus bus(loopSeconds + tailSeconds);
    lead(bus);
    arpeggio(bus, chords);
    pad(bus, chords);
    bass(bus, chords);
    drums(bus);
    // The different spread makes the delays unequal on the two sides, so the echoes do not
    // coincide and the room sounds wide.
    reverb(bus.send.left, bus.dry.left, 0);
    reverb(bus.send.right, bus.dry.right, 37);

    // Fold what rings past the end back onto the start, so the last bar flows into the first.
    Stereo loop(loopSeconds);
    const std::size_t length = loop.frames();
    for (std::size_t i = 0; i < bus.dry.frames(); ++i) {
        loop.left[i % length] += bus.dry.left[i];
        loop.right[i % length] += bus.dry.right[i];
    }
    // The game plays its music well below the effects, so a gentle saturation on the peaks (the kick,
    // mostly) lets the whole tune sit a few decibels louder without clipping.
    normalise(loop, 1.0);
    // Dividing by tanh(1.4), about 0.885, maps full scale onto itself, while a sample of 0.5 rises
    // to about 0.68.
    const double drive = 1.4, ceiling = std::tanh(drive);
    for (std::size_t i = 0; i < length; ++i) {
        loop.left[i] = float(std::tanh(drive * loop.left[i]) / ceiling);
        loop.right[i] = float(std::tanh(drive * loop.right[i]) / ceiling);
    }
    // Brings the peak down to about 1 dB below full scale.
    normalise(loop, 0.89);
    // The player leaves a short silence where the music starts over; these fades make it clean.
    fadeEdges(loop, 0.004, 0.04);
    return loop;
}

} // namespace data
