// SPDX-License-Identifier: MIT
// Keys, the pointer and the gamepad: what is held now and what was pressed since the last look, by
// host key code (platform/keyboard.h), for the left button and by gamepad button. Key presses and the
// button's presses and releases are noted as they arrive, so a tap or a click shorter than a frame is
// still seen; no key, button or gamepad event is ever queued for the game to take.
#pragma once

#include <cstdint>

namespace platform {

struct Window;

// Starts listening to keys and gamepads, once the video service runs. False when no gamepad service
// could start: the keys still work.
bool startInput();

constexpr int kKeyCodes = 256;
// The state of every key as of the last event pump: bit kKeyHeld while it is down, and the presses
// since the previous call (bits kKeyPresses, at most 127).
constexpr uint8_t kKeyHeld = 0x80;
constexpr uint8_t kKeyPresses = 0x7f;
// The modifier keys held at a key's last press, which a tap of both (Control+Q) may have released
// again by the next look.
constexpr uint8_t kModifierShift = 1;
constexpr uint8_t kModifierControl = 2;
constexpr uint8_t kModifierAlt = 4;
void takeKeyboard(uint8_t state[kKeyCodes], uint8_t modifiers[kKeyCodes]);

// The pointer as a frame reads it: where it is in the window's client area (as queryPointer of
// platform/video.h gives it) and whether the left button is down. A press and release that both came
// since the previous take read as down now and up at the next take, so the whole click is seen; a
// release and press again, as up now and down next.
struct Pointer {
    int x, y;
    bool leftButton;
};
void takePointer(const Window* window, Pointer* pointer);

enum class PadButton { a, b, start };
constexpr int kPadButtons = 3;

// The first gamepad attached (they come and go while the game runs): the left stick's deflection,
// -32768 to 32767 on each axis (y grows downwards), and the buttons as keys are, a press being a
// button down now that was up at the previous call.
struct Gamepad {
    bool attached;
    int stickX, stickY;
    uint8_t buttons[kPadButtons];
};
void takeGamepad(Gamepad* pad);

// Forgets every key, button and gamepad press and every input event that arrived until now, taken or
// still on its way, as after a dialog that had the input meanwhile: none of it counts later. What is
// held now is not a press. Close requests and window events stay.
void discardInput();

} // namespace platform
