// SPDX-License-Identifier: MIT
// Keys, the left button and gamepads on SDL2: key state from SDL's keyboard table, key presses, left
// button presses and releases and gamepad comings and goings noted by an event filter that then drops
// the event, so that the window's event queue holds only what the game takes one at a time; the
// pointer and the button's state asked of the host once a take (platform/video.h); gamepads through
// the game controller API, read as they are. Depends on: SDL2. Limits: one gamepad at a time, the
// first attached; a gamepad button is pressed when it is down at one look and was not at the one
// before, so a press shorter than a frame can be missed (a hand holds a button longer); only the
// clicks that reach the window are latched, and two between two takes read as one; the filter runs
// on the thread that pumps events, the main thread; no text input is ever started.
#include "platform/input.h"

#include "platform/keyboard.h"
#include "platform/video.h"

#include <SDL.h>

#include <cstring>

namespace platform {

namespace {

uint8_t keyPresses[kKeyCodes] = {};
uint8_t keyModifiers[kKeyCodes] = {};
bool padHeld[kPadButtons] = {};
// The left button's presses and releases since the last take, and the state that take gave.
bool buttonPressed = false;
bool buttonReleased = false;
bool buttonTaken = false;
// Set when a gamepad may have come or gone; the next look opens or closes one.
bool padsChanged = true;
SDL_GameController* pad = nullptr;

void countPress(uint8_t& presses) {
    if (presses < kKeyPresses) ++presses;
}

uint8_t modifiersOf(Uint16 mod) {
    return static_cast<uint8_t>(((mod & KMOD_SHIFT) ? kModifierShift : 0) |
                                ((mod & KMOD_CTRL) ? kModifierControl : 0) |
                                ((mod & KMOD_ALT) ? kModifierAlt : 0));
}

bool isJoystickOrControllerEvent(Uint32 type) {
    return (type >= SDL_JOYAXISMOTION && type <= SDL_JOYBATTERYUPDATED) ||
           (type >= SDL_CONTROLLERAXISMOTION && type <= SDL_CONTROLLERSENSORUPDATE);
}

int SDLCALL takeInputEvent(void*, SDL_Event* event) {
    const Uint32 type = event->type;
    if (type == SDL_KEYDOWN) {
        const int code = event->key.keysym.scancode;
        if (!event->key.repeat && code >= 0 && code < kKeyCodes) {
            countPress(keyPresses[code]);
            keyModifiers[code] = modifiersOf(event->key.keysym.mod);
        }
        return 0;
    }
    if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
        if (event->button.button == SDL_BUTTON_LEFT)
            (type == SDL_MOUSEBUTTONDOWN ? buttonPressed : buttonReleased) = true;
        return 0;
    }
    if (!isJoystickOrControllerEvent(type)) return 1;
    if (type == SDL_CONTROLLERDEVICEADDED || type == SDL_CONTROLLERDEVICEREMOVED ||
        type == SDL_JOYDEVICEADDED || type == SDL_JOYDEVICEREMOVED) {
        padsChanged = true;
    }
    return 0;
}

void followAttachedPad() {
    if (!padsChanged) return;
    padsChanged = false;
    if (pad && !SDL_GameControllerGetAttached(pad)) {
        SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    for (int i = 0, count = SDL_NumJoysticks(); !pad && i < count; ++i) {
        if (SDL_IsGameController(i)) pad = SDL_GameControllerOpen(i);
    }
    std::memset(padHeld, 0, sizeof padHeld);
}

} // namespace

bool startInput() {
    // Key presses and the buttons' presses and releases reach the filter, which notes and drops them;
    // every other key and pointer event stays ignored.
    SDL_EventState(SDL_KEYDOWN, SDL_ENABLE);
    SDL_EventState(SDL_MOUSEBUTTONDOWN, SDL_ENABLE);
    SDL_EventState(SDL_MOUSEBUTTONUP, SDL_ENABLE);
    // The press that gives the window the focus is the player's too (a paused game resumes on it).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetEventFilter(takeInputEvent, nullptr);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return true;
    return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void takeKeyboard(uint8_t state[kKeyCodes], uint8_t modifiers[kKeyCodes]) {
    int count = 0;
    const Uint8* held = SDL_GetKeyboardState(&count);
    for (int code = 0; code < kKeyCodes; ++code) {
        const bool down = code < count && held[code];
        state[code] = static_cast<uint8_t>((down ? kKeyHeld : 0) | keyPresses[code]);
    }
    std::memcpy(modifiers, keyModifiers, sizeof keyModifiers);
    std::memset(keyPresses, 0, sizeof keyPresses);
    std::memset(keyModifiers, 0, sizeof keyModifiers);
}

void takePointer(const Window* window, Pointer* pointer) {
    // The events so far reach the filter before the host is asked: an event that comes in between
    // is one the answer already shows, which the rule below then ignores.
    SDL_PumpEvents();
    bool down = false;
    queryPointer(window, &pointer->x, &pointer->y, &down);
    // A change since the last take that the host's state no longer shows (a click, or a release and
    // a press again) reads for one take before the state as it is.
    buttonTaken = buttonTaken ? down && !buttonReleased : down || buttonPressed;
    buttonPressed = buttonReleased = false;
    pointer->leftButton = buttonTaken;
}

void takeGamepad(Gamepad* state) {
    followAttachedPad();
    *state = Gamepad{};
    if (!pad) return;
    // Read as it is now, whether or not the event pump updated the pads.
    SDL_GameControllerUpdate();
    state->attached = true;
    state->stickX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    state->stickY = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    const SDL_GameControllerButton buttons[kPadButtons] = {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
                                                           SDL_CONTROLLER_BUTTON_START};
    for (int i = 0; i < kPadButtons; ++i) {
        const bool down = SDL_GameControllerGetButton(pad, buttons[i]) != 0;
        state->buttons[i] = static_cast<uint8_t>((down ? kKeyHeld : 0) | (down && !padHeld[i] ? 1 : 0));
        padHeld[i] = down;
    }
}

void discardInput() {
    // What the host still holds for the window passes the filter first, so that it is counted here,
    // and so forgotten, rather than in a later frame.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MULTIGESTURE);
    std::memset(keyPresses, 0, sizeof keyPresses);
    std::memset(keyModifiers, 0, sizeof keyModifiers);
    buttonPressed = buttonReleased = false;
    Gamepad held;
    takeGamepad(&held);
}

} // namespace platform

static_assert(platform::key::pause == SDL_SCANCODE_PAUSE, "key codes are SDL scancodes");
