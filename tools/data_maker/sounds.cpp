// SPDX-License-Identifier: MIT
#include "sounds.h"

#include "layout/effects.h"

#include "random.h"

#include <cmath>

namespace data {

namespace {

constexpr double effectPeak = 0.7; // about -3 dB of full scale
// Equal gain on both sides, about 0.707 each, for sounds that stay in the middle.
const Pan centre = panAt(0);

// A bell-like chime: a few partials, the higher ones dying faster.
void chime(Stereo& out, double start, double frequency, double level, double pan) {
    // The ratio multiplies the note's frequency; the decay is the time in seconds in which the
    // partial falls to about 37 percent.
    struct Partial {
        double ratio, amplitude, decay;
    };
    // The last ratio, 4.18, is deliberately not a whole multiple, which gives the strike its
    // metallic edge before it dies within a fraction of a second.
    const Partial partials[] = {{1, 1.0, 0.45}, {2, 0.45, 0.22}, {3, 0.22, 0.10}, {4.18, 0.12, 0.05}};
    const std::size_t first = framesOf(start);
    const Pan place = panAt(pan);
    // good() reserves 1.45 seconds after the last note's start, so a longer chime would need more
    // room there. The samples are added to what is already in `out`, which lets notes overlap.
    const double duration = 1.4;
    for (std::size_t i = 0; i < framesOf(duration); ++i) {
        const double t = secondsOf(i);
        double sample = 0;
        for (const Partial& p : partials)
            sample +=
                p.amplitude * pluckEnvelope(t, 0.002, p.decay) * std::sin(2 * pi * frequency * p.ratio * t);
        // At 1.1 seconds the lowest partial still has about 9 percent of its strength, so the last
        // 0.3 seconds are faded to silence rather than cut.
        out.add(first + i, level * sample * endFade(t, duration, 0.3), place);
    }
}

Stereo click() {
    Stereo out(0.07);
    Random random(1);
    Filter noise;
    noise.tune(4000, 0.8);
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double t = secondsOf(i);
        // The pitch is constant, so the sine can be computed straight from t; sounds with a
        // gliding pitch add up a phase instead.
        const double tone = std::sin(2 * pi * 1750 * t) * pluckEnvelope(t, 0.0008, 0.010) +
                            0.4 * std::sin(2 * pi * 3400 * t) * pluckEnvelope(t, 0.0005, 0.005);
        const double tick = noise.highpass(random.signedUniform()) * pluckEnvelope(t, 0.0003, 0.002);
        out.add(i, tone + 0.6 * tick, centre);
    }
    return out;
}

Stereo bad() {
    Stereo out(0.42);
    Random random(2);
    Filter thud;
    thud.tune(500, 0.7);
    double phase = 0, phase2 = 0;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double t = secondsOf(i);
        // A dull, falling "bonk": two low tones a little apart, over a soft thud.
        const double frequency = 190 * std::exp(-t * 2.2) + 70;
        // The frequency changes from frame to frame, so the phase is summed in small steps. Using
        // frequency * t in the sine would bend the glide to wrong pitches. The second tone runs at
        // 1.5 times the first.
        phase += frequency / sampleRate;
        phase2 += frequency * 1.5 / sampleRate;
        const double tone =
            (std::sin(2 * pi * phase) + 0.3 * std::sin(2 * pi * phase2)) * pluckEnvelope(t, 0.003, 0.11);
        const double body = thud.lowpass(random.signedUniform()) * pluckEnvelope(t, 0.001, 0.04);
        out.add(i, tone + 1.5 * body, centre);
    }
    return out;
}

// Starts the notes 65 ms apart, each a little louder than the one before. An empty list gives
// silence.
Stereo good(const std::vector<double>& notes) {
    Stereo out(0.065 * notes.size() + 1.45);
    for (std::size_t n = 0; n < notes.size(); ++n) {
        // Spreads the notes from left to right: three notes sit at -0.4, 0 and 0.4. A single note
        // is placed in the middle, which also avoids dividing by zero.
        const double pan = notes.size() > 1 ? -0.4 + 0.8 * n / (notes.size() - 1) : 0;
        chime(out, 0.065 * n, midiFrequency(notes[n]), 0.8 + 0.1 * n, pan);
    }
    return out;
}

Stereo fall() {
    Stereo out(0.6);
    Random random(4);
    Filter wood;
    double phase = 0;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double t = secondsOf(i);
        // A soft downward glide as the row lets go...
        phase += (520 * std::exp(-t * 4) + 110) / sampleRate;
        double sample = 0.35 * std::sin(2 * pi * phase) * pluckEnvelope(t, 0.01, 0.18);
        // ...and the cubes clacking into place, one after another from left to right.
        for (int k = 0; k < 5; ++k) {
            // Time since clack k began: the five start at 0.05, 0.105, 0.16, 0.215 and 0.27
            // seconds, each lower and quieter than the last.
            const double at = t - 0.05 - 0.055 * k;
            if (at < 0 || at > 0.12) continue;
            sample +=
                (0.45 - 0.05 * k) * std::sin(2 * pi * (900 - 90 * k) * at) * pluckEnvelope(at, 0.001, 0.018);
        }
        wood.tune(1800, 0.9);
        // The landing thud follows the last clack, at 0.33 seconds. Before that, land is negative
        // and pluckEnvelope returns 0, so nothing is heard.
        const double land = t - 0.33;
        sample += wood.bandpass(random.signedUniform()) * pluckEnvelope(land, 0.002, 0.05) * 0.9;
        sample += 0.6 * std::sin(2 * pi * 95 * std::max(land, 0.0)) * pluckEnvelope(land, 0.002, 0.07);
        out.add(i, sample, panAt(-0.3 + t));
    }
    return out;
}

Stereo gameOver() {
    Stereo out(2.3);
    // G4, E flat 4, C4, then a long G3 that sags: the end of the story.
    const double notes[] = {67, 63, 60, 55};
    // Each note starts 0.3 seconds after the one before and lasts 0.32, so neighbours overlap
    // slightly and the line sounds joined.
    const double starts[] = {0.0, 0.3, 0.6, 0.9};
    const double lengths[] = {0.32, 0.32, 0.32, 1.35};
    for (int n = 0; n < 4; ++n) {
        double phase = 0;
        Filter tone;
        // The extra 0.1 seconds hold the release. The last note thus runs to 2.35 seconds, past
        // the 2.3 second buffer, and Stereo::add drops the surplus frames.
        const double duration = lengths[n] + 0.1;
        for (std::size_t i = 0; i < framesOf(duration); ++i) {
            const double t = secondsOf(i);
            // Sag and vibrato are in semitones, so they add to the note number. From half a second
            // on, the last note sinks by 0.7 semitones a second; its vibrato reaches full depth at
            // the same moment.
            const double sag = n == 3 ? -0.7 * std::max(0.0, t - 0.5) : 0;
            const double vibrato = n == 3 ? 0.12 * std::sin(2 * pi * 5.5 * t) * std::min(1.0, t * 2) : 0;
            const double frequency = midiFrequency(notes[n] + sag + vibrato);
            // Wraps the phase into 0 to 1, the range that sawWave and triangleWave need.
            advancePhase(phase, frequency / sampleRate);
            tone.tune(1400 + 1200 * std::exp(-t * 3), 0.8);
            const double wave =
                tone.lowpass(0.6 * sawWave(phase, frequency / sampleRate) + 0.6 * triangleWave(phase));
            const double release = t > lengths[n] ? std::exp(-(t - lengths[n]) / 0.02) : 1;
            const double level = std::min(1.0, t / 0.01) * release * endFade(t, duration, 0.05) *
                                 (n == 3 ? std::exp(-t / 0.9) : 0.9);
            out.add(framesOf(starts[n]) + i, wave * level, centre);
        }
    }
    return out;
}

Stereo whoosh() {
    Stereo out(0.45);
    Random random(6);
    Filter band, air;
    air.tune(4500, 0.7); // keeps the rush soft, without hiss on top
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double t = secondsOf(i);
        const double position = t / 0.45;
        // The band climbs from 500 to 3100 Hz and is back at 500 after about three quarters of the
        // sound.
        band.tune(500 + 2600 * std::sin(pi * std::min(position * 1.3, 1.0)), 2.2);
        // A squared sine: silent at both ends and loudest halfway.
        const double swell = std::sin(pi * position) * std::sin(pi * position);
        out.add(i, air.lowpass(band.bandpass(random.signedUniform())) * swell, panAt(-0.5 + position));
    }
    return out;
}

Stereo sweep(bool rising) {
    Stereo out(0.65);
    Filter tone;
    double phase = 0, shimmer = 0;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double t = secondsOf(i);
        // Falling is the rising sweep with its position reversed, from 1 down to 0.
        const double position = rising ? t / 0.65 : 1 - t / 0.65;
        // Equal times give equal musical steps: 180 Hz at position 0, 540 halfway and 1620 at 1.
        const double frequency = 180 * std::pow(9.0, position);
        advancePhase(phase, frequency / sampleRate);
        shimmer += frequency * 2.01 / sampleRate;
        // A quick warble on top makes it sound like a motor winding up or down.
        const double warble = 1 + 0.25 * std::sin(2 * pi * 22 * t);
        // The cutoff follows the pitch at four times its frequency, so the tone stays about
        // equally bright throughout the sweep.
        tone.tune(frequency * 4, 1.2);
        const double wave =
            tone.lowpass(sawWave(phase, frequency / sampleRate)) + 0.3 * std::sin(2 * pi * shimmer);
        const double level = std::sin(pi * std::min(1.0, t / 0.65)) * warble;
        out.add(i, wave * level, panAt(rising ? -0.3 + t : 0.3 - t));
    }
    return out;
}

Stereo bomb() {
    Stereo out(1.5);
    // Separate noise for each ear makes the rumble wide, while the thump and pops go equally to
    // both and stay in the middle.
    Random left(8), right(9), crackle(10);
    Filter rumbleLeft, rumbleRight;
    double phase = 0;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double t = secondsOf(i);
        // The rumble starts bright, at 5250 Hz, and quickly darkens towards 250.
        const double cutoff = 250 + 5000 * std::exp(-t * 7);
        rumbleLeft.tune(cutoff, 0.7);
        rumbleRight.tune(cutoff, 0.7);
        const double noiseLevel = pluckEnvelope(t, 0.003, 0.35);
        phase += (30 + 80 * std::exp(-t * 9)) / sampleRate;
        const double thump = std::sin(2 * pi * phase) * pluckEnvelope(t, 0.002, 0.28);
        double pops = 0;
        // Now and then a single frame gets a random pop, weaker as 0.6 seconds draw near.
        if (t < 0.6 && crackle.uniform() < 0.0015) pops = crackle.signedUniform() * (0.6 - t);
        const double l = rumbleLeft.lowpass(left.signedUniform()) * noiseLevel + thump + pops;
        const double r = rumbleRight.lowpass(right.signedUniform()) * noiseLevel + thump + pops;
        // Written directly because add() would pan one shared sample; here the two sides differ.
        out.left[i] += float(l);
        out.right[i] += float(r);
    }
    return out;
}

Stereo hammer() {
    Stereo out(0.7);
    Random random(11);
    Filter hit;
    hit.tune(3000, 0.7);
    // An anvil-like clang: partials that are not harmonics of one another.
    struct Partial {
        double frequency, amplitude, decay;
    };
    const Partial partials[] = {{523, 0.6, 0.22}, {1312, 0.35, 0.12}, {2094, 0.25, 0.08}, {3270, 0.15, 0.04}};
    double phase = 0;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double t = secondsOf(i);
        double sample = 0;
        for (const Partial& p : partials)
            sample += p.amplitude * std::sin(2 * pi * p.frequency * t) * pluckEnvelope(t, 0.0008, p.decay);
        // The blow under the clang drops from 165 Hz towards 55.
        phase += (55 + 110 * std::exp(-t * 30)) / sampleRate;
        sample += 0.9 * std::sin(2 * pi * phase) * pluckEnvelope(t, 0.001, 0.09);
        sample += 0.5 * hit.lowpass(random.signedUniform()) * pluckEnvelope(t, 0.0005, 0.012);
        out.add(i, sample, centre);
    }
    return out;
}

// Normalising first brings the raw sums, which may exceed 1, to a common peak; the fades can then
// only lower it. The enum value indexes the table, so the two must stay in the same order.
Effect finished(layout::effects::Effect effect, Stereo sound) {
    normalise(sound, effectPeak);
    fadeEdges(sound, 0.0015, 0.02);
    return {layout::effects::table[effect].file, std::move(sound)};
}

} // namespace

// The three good sounds climb in pitch, and the last has a fourth note.
std::vector<Effect> makeEffects() {
    using namespace layout::effects;
    std::vector<Effect> effects;
    effects.push_back(finished(kClick, click()));
    effects.push_back(finished(kBad, bad()));
    effects.push_back(finished(kGood0, good({72, 76, 79})));
    effects.push_back(finished(kGood1, good({76, 79, 84})));
    effects.push_back(finished(kGood2, good({79, 84, 88, 91})));
    effects.push_back(finished(kFall, fall()));
    effects.push_back(finished(kGameOver, gameOver()));
    effects.push_back(finished(kThrow, whoosh()));
    effects.push_back(finished(kSpeedUp, sweep(true)));
    effects.push_back(finished(kSpeedDown, sweep(false)));
    effects.push_back(finished(kBomb, bomb()));
    effects.push_back(finished(kHammer, hammer()));
    return effects;
}

} // namespace data
