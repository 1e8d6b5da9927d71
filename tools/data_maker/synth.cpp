// SPDX-License-Identifier: MIT
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace data {

Stereo::Stereo(double seconds) : left(framesOf(seconds), 0.0f), right(framesOf(seconds), 0.0f) {}

// Equal-power panning: -1 is fully left, 0 gives both sides 0.707, 1 is fully right, and the
// squares of the gains add up to 1.
Pan panAt(double position) {
    const double angle = (position + 1) * pi / 4;
    return {std::cos(angle), std::sin(angle)};
}

// Mixes into the buffer; frames past the end are ignored, so tails may overrun.
void Stereo::add(std::size_t frame, double sample, Pan pan) {
    if (frame >= left.size()) return;
    left[frame] += float(sample * pan.left);
    right[frame] += float(sample * pan.right);
}

// Note 69 is 440 Hz and 12 more doubles it. Fractions give pitches in between.
double midiFrequency(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12);
}
std::size_t framesOf(double seconds) {
    return std::size_t(seconds * sampleRate);
}

double secondsOf(std::size_t frame) {
    return double(frame) / sampleRate;
}

void advancePhase(double& phase, double increment) {
    phase += increment;
    phase -= std::floor(phase);
}

// A plain saw jumps from 1 to -1 at the wrap, which causes harsh aliasing. Within one increment of
// it a curve rounds the jump, so both sides meet at 0. The phase must lie in 0 to 1.
double sawWave(double phase, double increment) {
    double value = 2 * phase - 1;
    if (phase < increment) {
        const double t = phase / increment;
        value -= t + t - t * t - 1;
    } else if (phase > 1 - increment) {
        const double t = (phase - 1) / increment;
        value -= t * t + t + t + 1;
    }
    return value;
}

double triangleWave(double phase) {
    return 1 - 4 * std::fabs(phase - 0.5);
}

void Filter::tune(double cutoffHz, double resonance) {
    // The tangent grows without bound towards half the sample rate, hence the cap. The filter's
    // memory is untouched, so it can be retuned mid-sound.
    const double cutoff = std::min(cutoffHz, sampleRate * 0.45);
    _g = std::tan(pi * cutoff / sampleRate);
    _k = 1 / std::max(resonance, 0.5);
}

// Computes all three outputs and advances the memory, so call just one of lowpass, bandpass or
// highpass per input sample.
void Filter::step(double in) {
    const double a1 = 1 / (1 + _g * (_g + _k));
    const double v3 = in - _ic2;
    const double v1 = a1 * _ic1 + _g * a1 * v3;
    const double v2 = _ic2 + _g * v1;
    _ic1 = 2 * v1 - _ic1;
    _ic2 = 2 * v2 - _ic2;
    _low = v2;
    _band = v1;
    _high = in - _k * v1 - v2;
}

double Filter::lowpass(double in) {
    step(in);
    return _low;
}
double Filter::bandpass(double in) {
    step(in);
    return _band;
}
double Filter::highpass(double in) {
    step(in);
    return _high;
}

// Zero before the start, so callers can pass a delayed time.
double pluckEnvelope(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

double endFade(double t, double duration, double fade) {
    if (t <= duration - fade) return 1;
    if (t >= duration) return 0;
    return 0.5 + 0.5 * std::cos(pi * (t - (duration - fade)) / fade);
}

void normalise(Stereo& sound, double peak) {
    float largest = 0;
    for (std::size_t i = 0; i < sound.frames(); ++i)
        largest = std::max({largest, std::fabs(sound.left[i]), std::fabs(sound.right[i])});
    // Silence stays as it is, since the gain would divide by zero.
    if (largest <= 0) return;
    // One gain for both channels keeps the panning intact.
    const float gain = float(peak / largest);
    for (std::size_t i = 0; i < sound.frames(); ++i) {
        sound.left[i] *= gain;
        sound.right[i] *= gain;
    }
}

void fadeEdges(Stereo& sound, double fadeIn, double fadeOut) {
    const std::size_t frames = sound.frames();
    // A sound shorter than a fade is faded over its whole length.
    const std::size_t in = std::min(framesOf(fadeIn), frames), out = std::min(framesOf(fadeOut), frames);
    for (std::size_t i = 0; i < in; ++i) {
        const float gain = float(0.5 - 0.5 * std::cos(pi * i / in));
        sound.left[i] *= gain;
        sound.right[i] *= gain;
    }
    for (std::size_t i = 0; i < out; ++i) {
        const float gain = float(0.5 - 0.5 * std::cos(pi * i / out));
        sound.left[frames - 1 - i] *= gain;
        sound.right[frames - 1 - i] *= gain;
    }
}

Bytes wavImage(const Stereo& sound) {
    // Two channels of two bytes each make four bytes per frame.
    const unsigned long dataBytes = static_cast<unsigned long>(sound.frames()) * 4;
    Bytes out;
    auto put = [&](unsigned long value, int bytes) {
        // Lowest byte first, as WAV requires.
        for (int i = 0; i < bytes; ++i) out.push_back((value >> (8 * i)) & 0xFF);
    };
    auto tag = [&](const char* four) { out.insert(out.end(), four, four + 4); };
    tag("RIFF");
    // The header's 44 bytes less the first 8, plus the samples.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(2, 2);
    put(sampleRate, 4);
    put(sampleRate * 4, 4);
    put(4, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (std::size_t i = 0; i < sound.frames(); ++i) {
        for (float sample : {sound.left[i], sound.right[i]}) {
            const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
            // The mask keeps a negative value's low 16 bits: -1 becomes 0xFFFF.
            put(static_cast<unsigned long>(value) & 0xFFFF, 2);
        }
    }
    return out;
}

} // namespace data
