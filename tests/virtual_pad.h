// SPDX-License-Identifier: MIT
// A gamepad plugged in as SDL's virtual joystick with every axis and button of a game controller, which
// the game controller API then takes for a pad: the device index, or negative (SDL_GetError says why).
#pragma once

#include <SDL.h>

inline int attachVirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Vumo test pad";
    return SDL_JoystickAttachVirtualEx(&desc);
}
