// The game's twelve effects as real sound objects for the game's tests, loaded from a sample the
// fixture writes itself. Tests read which effects sound, and at what volume, from the objects.
#pragma once

#include "game/game.h"
#include "sound/KSound.h"

#include "game_field_picture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

class GameEffects {
public:
    GameEffects() {
        // A second of silence at 8 kHz, 8-bit mono, looping: an effect sounds until its object is loaded
        // again.
        const uint32_t frames = 8000;
        std::string wav = "RIFF" + le32(36 + frames) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                          le32(8000) + le32(8000) + le16(1) + le16(8) + "data" + le32(frames) +
                          std::string(frames, '\x80');
        _dir.write("effect.wav", wav);
        for (const Slot& slot : slots()) *slot.global = new KSound;
        silence();
    }
    ~GameEffects() {
        for (const Slot& slot : slots()) {
            delete *slot.global;
            *slot.global = nullptr;
        }
    }
    GameEffects(const GameEffects&) = delete;
    GameEffects& operator=(const GameEffects&) = delete;

    // Loads every effect again, which leaves it loaded and quiet.
    void silence() {
        for (const Slot& slot : slots()) {
            if (!(*slot.global)->loadSample(_dir.file("effect.wav").c_str(), 200, true))
                ADD_FAILURE() << "no sound device for " << slot.name;
        }
    }

    // The effects sounding now, by name, with the volume each was given.
    std::map<std::string, int> sounding() const {
        std::map<std::string, int> found;
        for (const Slot& slot : slots()) {
            if ((*slot.global)->isPlaying()) found[slot.name] = (*slot.global)->getVolume();
        }
        return found;
    }

private:
    struct Slot {
        const char* name;
        KSound** global;
    };
    static const Slot (&slots())[12] {
        static const Slot all[12] = {
            {"click", &snd_click},   {"bad", &snd_bad},     {"good0", &snd_good[0]}, {"good1", &snd_good[1]},
            {"good2", &snd_good[2]}, {"fall", &snd_fall},   {"go", &snd_go},         {"throw", &snd_throw},
            {"spdup", &snd_spdup},   {"spddn", &snd_spddn}, {"bomb", &snd_bomb},     {"hammer", &snd_hammer},
        };
        return all;
    }
    static std::string le16(uint32_t v) { return {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}; }
    static std::string le32(uint32_t v) { return le16(v & 0xffff) + le16(v >> 16); }

    TempDir _dir;
};

using Effects = std::map<std::string, int>;

// Every game test starts from the program's start values with all effects quiet.
class GameRules : public ::testing::Test {
protected:
    static void SetUpTestSuite() { effects = new GameEffects; }
    static void TearDownTestSuite() {
        delete effects;
        effects = nullptr;
    }
    void SetUp() override {
        resetGameState();
        effects->silence();
    }

    static inline GameEffects* effects = nullptr;
};
