// SPDX-License-Identifier: MIT
// The host's key codes: USB HID keyboard usage IDs, which is what the video service reports for a key
// whatever the keyboard's layout. Every code is below 256.
#pragma once

#include <cstdint>

namespace platform::key {

constexpr uint16_t a = 4;       // b to z follow in order
constexpr uint16_t digit1 = 30; // 2 to 9 follow in order, then 0
constexpr uint16_t digit0 = 39;
constexpr uint16_t enter = 40;
constexpr uint16_t escape = 41;
constexpr uint16_t backspace = 42;
constexpr uint16_t tab = 43;
constexpr uint16_t space = 44;
constexpr uint16_t minus = 45;
constexpr uint16_t equals = 46;
constexpr uint16_t leftBracket = 47;
constexpr uint16_t rightBracket = 48;
constexpr uint16_t backslash = 49;
constexpr uint16_t semicolon = 51;
constexpr uint16_t apostrophe = 52;
constexpr uint16_t grave = 53;
constexpr uint16_t comma = 54;
constexpr uint16_t period = 55;
constexpr uint16_t slash = 56;
constexpr uint16_t f1 = 58; // F2 to F12 follow in order
constexpr uint16_t scrollLock = 71;
constexpr uint16_t pause = 72;
constexpr uint16_t right = 79;
constexpr uint16_t left = 80;
constexpr uint16_t down = 81;
constexpr uint16_t up = 82;
constexpr uint16_t numLock = 83;
constexpr uint16_t keypadDivide = 84;
constexpr uint16_t keypadMultiply = 85;
constexpr uint16_t keypadMinus = 86;
constexpr uint16_t keypadPlus = 87;
constexpr uint16_t keypad1 = 89; // keypad 2 to 9 follow in order, then keypad 0
constexpr uint16_t keypad0 = 98;
constexpr uint16_t keypadPeriod = 99;
constexpr uint16_t clear = 156;
constexpr uint16_t leftControl = 224;
constexpr uint16_t leftShift = 225;
constexpr uint16_t leftAlt = 226;
constexpr uint16_t leftGui = 227;
constexpr uint16_t rightControl = 228;
constexpr uint16_t rightShift = 229;
constexpr uint16_t rightGui = 231;

} // namespace platform::key
