// SPDX-License-Identifier: MIT
// What the sound suites share: WAV images built in memory, tones, and the mixed output of the real
// device, rendered by the test itself while the device's own output is held.
#pragma once

#include "sound/KSound.h"
#include "sound/KSoundBuffer.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace sound_support {

inline std::string le16(unsigned v) {
    return {char(v & 0xff), char((v >> 8) & 0xff)};
}
inline std::string le32(uint32_t v) {
    return le16(v & 0xffff) + le16(v >> 16);
}

inline std::string chunk(const std::string& tag, const std::string& body) {
    return tag + le32(static_cast<uint32_t>(body.size())) + body;
}
inline std::string fmtBody(unsigned channels, uint32_t rate, unsigned bits, unsigned tag = 1) {
    const unsigned align = channels * bits / 8;
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}
inline std::string fmtChunk(unsigned channels, uint32_t rate, unsigned bits, unsigned tag = 1) {
    return chunk("fmt ", fmtBody(channels, rate, bits, tag));
}
inline std::string dataChunk(const std::string& pcm) {
    return chunk("data", pcm);
}
inline std::string riff(const std::string& chunks) {
    return "RIFF" + le32(uint32_t(chunks.size() + 4)) + "WAVE" + chunks;
}

inline std::string pcm16(const std::vector<int16_t>& samples) {
    std::string bytes;
    for (int16_t s : samples) bytes += le16(static_cast<uint16_t>(s));
    return bytes;
}

// A mono sine of `frames` frames at `amplitude` (32767 is full scale).
inline std::vector<int16_t> sine(std::size_t frames, double hertz, double amplitude, double rate = 44100) {
    std::vector<int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hertz * i / rate)));
    }
    return samples;
}

inline std::string monoWav(const std::vector<int16_t>& samples, uint32_t rate = 44100) {
    return riff(fmtChunk(1, rate, 16) + dataChunk(pcm16(samples)));
}

// Renders `frames` device frames (interleaved stereo) from every buffer of the shared device.
inline std::vector<int16_t> render(std::size_t frames) {
    std::vector<int16_t> out(2 * frames);
    KSound::directSoundPtr->render(out.data(), frames);
    return out;
}

inline std::vector<int16_t> leftChannel(const std::vector<int16_t>& stereo) {
    std::vector<int16_t> left;
    for (std::size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
    return left;
}

inline double rms(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t s : samples) sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

inline double decibels(double ratio) {
    return 20 * std::log10(ratio);
}

inline bool silent(const std::vector<int16_t>& samples) {
    for (int16_t s : samples)
        if (s != 0) return false;
    return true;
}

} // namespace sound_support
