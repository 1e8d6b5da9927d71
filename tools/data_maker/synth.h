// SPDX-License-Identifier: MIT
// Sound synthesis shared by the effects and the tune: a stereo buffer, oscillators, a filter, panning,
// level and edge treatment, and the 16-bit PCM WAV image.
#pragma once

#include "image_files.h"

#include <cstddef>
#include <vector>

namespace data {

constexpr int sampleRate = 44100;
constexpr double pi = 3.14159265358979323846;

// Equal-power gains for a position from -1 (left) to +1 (right).
struct Pan {
    double left, right;
};
Pan panAt(double position);

struct Stereo {
    std::vector<float> left, right;

    explicit Stereo(double seconds);
    std::size_t frames() const { return left.size(); }
    // Adds a mono sample at `frame`; frames past the end are dropped.
    void add(std::size_t frame, double sample, Pan pan);
};

double midiFrequency(double note);
// Seconds to frames, rounded down, and a frame's time in seconds.
std::size_t framesOf(double seconds);
double secondsOf(std::size_t frame);

// Moves an oscillator's phase on by `increment` cycles, kept in [0, 1).
void advancePhase(double& phase, double increment);

// Band-limited sawtooth (polyBLEP); phase in [0, 1), increment = frequency / sampleRate.
double sawWave(double phase, double increment);
double triangleWave(double phase);

// A state-variable filter (topology-preserving form), stable while its cutoff moves.
class Filter {
public:
    void tune(double cutoffHz, double resonance);
    double lowpass(double in);
    double bandpass(double in);
    double highpass(double in);

private:
    void step(double in);
    double _g = 0, _k = 1.4, _ic1 = 0, _ic2 = 0, _low = 0, _band = 0, _high = 0;
};

// Exponential decay with a short linear attack, both in seconds.
double pluckEnvelope(double t, double attack, double decay);
// 1 until `fade` seconds before `duration`, then a smooth fall to 0 at `duration`: a note cut off at
// the end of its loop would otherwise click.
double endFade(double t, double duration, double fade);

// Scales the buffer so its largest sample is `peak` (of full scale).
void normalise(Stereo& sound, double peak);
// Fades the first and last stretches to silence, so neither end clicks.
void fadeEdges(Stereo& sound, double fadeIn, double fadeOut);

// A canonical 44-byte-header WAV file: 16-bit PCM, stereo, 44100 Hz.
Bytes wavImage(const Stereo& sound);

} // namespace data
