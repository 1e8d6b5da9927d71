// Keys and the gamepad: what is held now and what was pressed since the last look, by host key code
// (platform/keyboard.h) and by gamepad button. Key presses are counted as they arrive, so a tap
// shorter than a frame is still seen; no key or gamepad event is ever queued for the game to take.
#pragma once

#include <cstdint>

namespace platform {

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

// Forgets every key and gamepad press and every input event that arrived until now, taken or still
// on its way, as after a dialog that had the input meanwhile: none of it counts later. What is held
// now is not a press. Close requests and window events stay.
void discardInput();

} // namespace platform
