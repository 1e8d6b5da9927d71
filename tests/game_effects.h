// SPDX-License-Identifier: MIT
// The game's twelve effects as real sound objects for the game's tests, loaded from a sample the
// fixture writes itself. Tests read which effects sound, and at what volume, from the objects.
#pragma once

#include "game/game.h"
#include "layout/effects.h"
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
        for (int effect = 0; effect < layout::effects::count; ++effect) object(effect) = new KSound;
        silence();
    }
    ~GameEffects() {
        for (int effect = 0; effect < layout::effects::count; ++effect) {
            delete object(effect);
            object(effect) = nullptr;
        }
    }
    GameEffects(const GameEffects&) = delete;
    GameEffects& operator=(const GameEffects&) = delete;

    // Loads every effect again, which leaves it loaded and quiet.
    void silence() {
        for (int effect = 0; effect < layout::effects::count; ++effect) {
            if (!object(effect)->loadSample(_dir.file("effect.wav").c_str(), 200, true))
                ADD_FAILURE() << "no sound device for " << layout::effects::table[effect].name;
        }
    }

    // The effects sounding now, by name, with the volume each was given.
    std::map<std::string, int> sounding() const {
        std::map<std::string, int> found;
        for (int effect = 0; effect < layout::effects::count; ++effect) {
            if (object(effect)->isPlaying())
                found[layout::effects::table[effect].name] = object(effect)->getVolume();
        }
        return found;
    }

private:
    static KSound*& object(int effect) { return EffectSound(static_cast<layout::effects::Effect>(effect)); }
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
