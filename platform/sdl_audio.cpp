// SPDX-License-Identifier: MIT
// Sound device on SDL2 audio: one stereo 16-bit stream, filled by SDL's callback through the pull the
// engine gives. Depends on: SDL2, ALSA's library (only to keep its error printing quiet while SDL
// probes for a device). Limits: SDL may grant another rate than the one asked for; with no usable
// driver (or SDL_AUDIODRIVER naming one that cannot open) there is no device at all, which is looked
// for once a run and said once: a device that appears later is not used.
#include "platform/audio.h"

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <cstdio>

namespace platform {

class AudioOutput {
public:
    SDL_AudioDeviceID id = 0;
    AudioPull pull = nullptr;
    void* context = nullptr;
};

namespace {
// SDL runs the callback holding the device's lock, the one SDL_LockAudioDevice takes.
void SDLCALL fill(void* output, Uint8* stream, int bytes) {
    const AudioOutput& self = *static_cast<const AudioOutput*>(output);
    self.pull(self.context, reinterpret_cast<int16_t*>(stream),
              static_cast<std::size_t>(bytes) / (2 * sizeof(int16_t)));
}

// Found once that no device can be opened. Every probe makes ALSA print its whole search to the
// terminal, and the engine asks again for each sound it makes.
bool gNoDevice = false;

void quiet(const char*, int, const char*, int, const char*, ...) {}

// SDL's own drivers, ALSA's among them, looked for with ALSA's printing kept quiet: not finding a
// device is said once, in a line of our own.
SDL_AudioDeviceID openDevice(const SDL_AudioSpec& asked, SDL_AudioSpec* given) {
    snd_lib_error_set_handler(quiet);
    SDL_AudioDeviceID id = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        id = SDL_OpenAudioDevice(nullptr, 0, &asked, given, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (id == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    snd_lib_error_set_handler(nullptr);
    if (id == 0) {
        gNoDevice = true;
        std::fputs("vumo: no sound device, playing silently\n", stderr);
    }
    return id;
}

} // namespace

AudioOutput* openAudio(const AudioFormat& wanted, AudioPull pull, void* context, AudioFormat& granted) {
    if (!pull || gNoDevice) return nullptr;
    AudioOutput* output = new AudioOutput;
    output->pull = pull;
    output->context = context;
    SDL_AudioSpec asked{};
    asked.freq = static_cast<int>(wanted.framesPerSecond);
    asked.format = AUDIO_S16SYS;
    asked.channels = 2;
    asked.samples = static_cast<Uint16>(wanted.periodFrames);
    asked.callback = fill;
    asked.userdata = output;
    SDL_AudioSpec given{};
    output->id = openDevice(asked, &given);
    if (output->id == 0) {
        delete output;
        return nullptr;
    }
    granted.framesPerSecond = static_cast<uint32_t>(given.freq);
    granted.periodFrames = given.samples;
    // SDL opens a device paused.
    SDL_PauseAudioDevice(output->id, 0);
    return output;
}

void lockAudio(AudioOutput* output) {
    SDL_LockAudioDevice(output->id);
}

void unlockAudio(AudioOutput* output) {
    SDL_UnlockAudioDevice(output->id);
}

void closeAudio(AudioOutput* output) {
    SDL_CloseAudioDevice(output->id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    delete output;
}

} // namespace platform
