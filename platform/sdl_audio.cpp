// Sound device on SDL2 audio: one 44100 Hz stereo 16-bit stream with 512-frame periods, pulled by
// SDL's callback from the software mixer (platform/sound_buffer.cpp, platform/mixer.cpp).
// Depends on: SDL2. Limits: SDL may grant another rate, which the mixer then renders at; with no
// usable driver (or SDL_AUDIODRIVER naming one that cannot open) there is no device at all.
#include "platform/audio.h"

#include <SDL.h>
#include <new>

namespace platform {

AudioDevice* AudioDevice::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    AudioDevice* device = new (std::nothrow) AudioDevice;
    if (!device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 512;
    wanted.callback = pullFrames;
    wanted.userdata = device;
    SDL_AudioSpec granted{};
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        delete device;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> hold(device->_mixLock);
        device->_framesPerSecond = static_cast<uint32_t>(granted.freq);
        device->_periodFrames = granted.samples;
        device->_deviceId = id;
    }
    SDL_PauseAudioDevice(id, 0);
    return device;
}

void AudioDevice::release() {
    SDL_CloseAudioDevice(_deviceId);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    delete this;
}

void AudioDevice::holdOutput(bool held) {
    SDL_PauseAudioDevice(_deviceId, held ? 1 : 0);
}

} // namespace platform
