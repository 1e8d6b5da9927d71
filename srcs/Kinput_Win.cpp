// SPDX-License-Identifier: MIT
// KInput: the pointer, the keys and the gamepad, and the keyboard table.
// kept: the file has the module's Windows name, Kinput_Win, by which the engine's input is known.
#include "srcs/KInput.h"

#include "platform/input.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "srcs/KPresentation.h"

#include <cstring>

// Keeps one frame's snapshot of the pointer, keyboard and gamepad, and answers the game's
// questions from it. KWindow::flipBackBuffer ends with takeInput, which refills the snapshot from
// the host; the getters then read it without consuming anything, so asking twice in a frame gives
// the same answer. The pointer is stored in window coordinates and turned into frame pixels on
// reading, using the area that KWindow::presentFrame last reported. replaceInput and the setters
// write the same state by hand, and such input lasts until the next takeInput. All of it is
// static, so there is one input state for the program.
platform::Window* KInput::_hwnd = nullptr;
// Indexed by host key code, not by EKeyboardLayout. A byte holds the kKeyHeld bit beside the
// kKeyPresses bits, so a key can be pressed without being held any more.
unsigned char KInput::keystatetable[256] = {};
unsigned char KInput::keymodifiertable[256] = {};
unsigned char KInput::padstatetable[3] = {};
bool KInput::_padAttached = false;
int KInput::_stickX = 0;
int KInput::_stickY = 0;
int KInput::_areaLeft = 0;
int KInput::_areaTop = 0;
// These sizes start at 1 and setFrameArea refuses anything smaller, so the mapping never works
// with a zero or negative size.
int KInput::_areaWidth = 1;
int KInput::_areaHeight = 1;
int KInput::_frameWidth = 1;
int KInput::_frameHeight = 1;
int KInput::_pointerX = 0;
int KInput::_pointerY = 0;
bool KInput::_leftButton = false;
// Chooses the pointer's source: true means _givenX and _givenY, already in frame pixels, are
// returned unmapped.
bool KInput::_pointerGiven = false;
short KInput::_givenX = 0;
short KInput::_givenY = 0;

namespace key = platform::key;

// The lookups below use an EKeyboardLayout value as the row number, so the rows must stay in that
// enum's order; a row moved or inserted alone would shift the keys after it. Letters, function
// keys and the digits 1 to 9 count up from their first code, so K_VK_5 is digit1 + 4, while 0 has
// a code of its own.
const KeyStroke KeyboardLayout[94] = {
    {K_VK_LEFT, key::left},
    {K_VK_UP, key::up},
    {K_VK_DOWN, key::down},
    {K_VK_RIGHT, key::right},
    {K_VK_SPACE, key::space},
    {K_VK_L_SHIFT, key::leftShift},
    {K_VK_R_SHIFT, key::rightShift},
    {K_VK_RETURN, key::enter},
    {K_VK_R_CONTROL, key::rightControl},
    {K_VK_L_CONTROL, key::leftControl},
    {K_VK_F1, key::f1},
    {K_VK_F2, key::f1 + 1},
    {K_VK_F3, key::f1 + 2},
    {K_VK_F4, key::f1 + 3},
    {K_VK_F5, key::f1 + 4},
    {K_VK_F6, key::f1 + 5},
    {K_VK_F7, key::f1 + 6},
    {K_VK_F8, key::f1 + 7},
    {K_VK_F9, key::f1 + 8},
    {K_VK_F10, key::f1 + 9},
    {K_VK_F11, key::f1 + 10},
    {K_VK_F12, key::f1 + 11},
    {K_VK_BACK, key::backspace},
    {K_VK_TAB, key::tab},
    {K_VK_ESCAPE, key::escape},
    {K_VK_A, key::a},
    {K_VK_B, key::a + 1},
    {K_VK_C, key::a + 2},
    {K_VK_D, key::a + 3},
    {K_VK_E, key::a + 4},
    {K_VK_F, key::a + 5},
    {K_VK_G, key::a + 6},
    {K_VK_H, key::a + 7},
    {K_VK_I, key::a + 8},
    {K_VK_J, key::a + 9},
    {K_VK_K, key::a + 10},
    {K_VK_L, key::a + 11},
    {K_VK_M, key::a + 12},
    {K_VK_N, key::a + 13},
    {K_VK_O, key::a + 14},
    {K_VK_P, key::a + 15},
    {K_VK_Q, key::a + 16},
    {K_VK_R, key::a + 17},
    {K_VK_S, key::a + 18},
    {K_VK_T, key::a + 19},
    {K_VK_U, key::a + 20},
    {K_VK_V, key::a + 21},
    {K_VK_W, key::a + 22},
    {K_VK_X, key::a + 23},
    {K_VK_Y, key::a + 24},
    {K_VK_Z, key::a + 25},
    {K_VK_0, key::digit0},
    {K_VK_1, key::digit1},
    {K_VK_2, key::digit1 + 1},
    {K_VK_3, key::digit1 + 2},
    {K_VK_4, key::digit1 + 3},
    {K_VK_5, key::digit1 + 4},
    {K_VK_6, key::digit1 + 5},
    {K_VK_7, key::digit1 + 6},
    {K_VK_8, key::digit1 + 7},
    {K_VK_9, key::digit1 + 8},
    {K_VK_NUM0, key::keypad0},
    {K_VK_NUM1, key::keypad1},
    {K_VK_NUM2, key::keypad1 + 1},
    {K_VK_NUM3, key::keypad1 + 2},
    {K_VK_NUM4, key::keypad1 + 3},
    {K_VK_NUM5, key::keypad1 + 4},
    {K_VK_NUM6, key::keypad1 + 5},
    {K_VK_NUM7, key::keypad1 + 6},
    {K_VK_NUM8, key::keypad1 + 7},
    {K_VK_NUM9, key::keypad1 + 8},
    {K_VK_MULTIPLY, key::keypadMultiply},
    {K_VK_ADD, key::keypadPlus},
    {K_VK_SUBTRACT, key::keypadMinus},
    {K_VK_DECIMAL, key::keypadPeriod},
    {K_VK_DIVIDE, key::keypadDivide},
    {K_VK_CLEAR, key::clear},
    {K_VK_MENU, key::leftAlt},
    {K_VK_LWIN, key::leftGui},
    {K_VK_RWIN, key::rightGui},
    {K_VK_NUMLOCK, key::numLock},
    {K_VK_SCROLL, key::scrollLock},
    {K_VK_OEM_1, key::semicolon},
    {K_VK_OEM_PLUS, key::equals},
    {K_VK_OEM_COMMA, key::comma},
    {K_VK_OEM_MINUS, key::minus},
    {K_VK_OEM_PERIOD, key::period},
    {K_VK_OEM_2, key::slash},
    {K_VK_OEM_3, key::grave},
    {K_VK_OEM_4, key::leftBracket},
    {K_VK_OEM_5, key::backslash},
    {K_VK_OEM_6, key::rightBracket},
    {K_VK_OEM_7, key::apostrophe},
    {K_VK_PAUSE, key::pause},
};

void KInput::initInput(platform::Window* hwnd) {
    _hwnd = hwnd;
    // The host keeps no keyboard state a program could set; the table is the engine's own.
    std::memset(keystatetable, 0, sizeof keystatetable);
    std::memset(keymodifiertable, 0, sizeof keymodifiertable);
    std::memset(padstatetable, 0, sizeof padstatetable);
    _pointerX = _pointerY = 0;
    _leftButton = false;
    _pointerGiven = false;
    platform::discardInput();
    // Equal sizes at offset 0 stand in until KWindow presents a composed frame and reports where
    // it is shown.
    setFrameArea(0, 0, 1, 1, 1, 1);
}

// The check comes before the first assignment, so a refused area leaves the previous mapping whole
// instead of half replaced.
void KInput::setFrameArea(int left, int top, int width, int height, int frameWidth, int frameHeight) {
    if (width <= 0 || height <= 0 || frameWidth <= 0 || frameHeight <= 0) return;
    _areaLeft = left;
    _areaTop = top;
    _areaWidth = width;
    _areaHeight = height;
    _frameWidth = frameWidth;
    _frameHeight = frameHeight;
}

short KInput::getMouseX() {
    if (_pointerGiven) return _givenX;
    return toFramePixels(_pointerX, _areaLeft, _areaWidth, _frameWidth);
}

short KInput::getMouseY() {
    if (_pointerGiven) return _givenY;
    return toFramePixels(_pointerY, _areaTop, _areaHeight, _frameHeight);
}

bool KInput::getLeftButtonState() {
    return _leftButton;
}

void KInput::showPointer() {
    platform::showPointer(true);
}

void KInput::hidePointer() {
    platform::showPointer(false);
}

// Overwrites whatever replaceInput and the setters left, so hand-made input must be set after this
// call and read before the next one.
void KInput::takeInput() {
    // The tables are filled and indexed directly by host code, so a size that differs would
    // misplace or overrun entries.
    static_assert(sizeof keystatetable == platform::kKeyCodes, "one state per host key code");
    // The button states are copied below without translation, so the enum values must match the
    // platform's for isPadButtonDown to read the right byte.
    static_assert(K_PAD_A == static_cast<int>(platform::PadButton::a) &&
                      K_PAD_B == static_cast<int>(platform::PadButton::b) &&
                      K_PAD_START == static_cast<int>(platform::PadButton::start),
                  "pad buttons in the platform's order");
    static_assert(K_MOD_SHIFT == platform::kModifierShift && K_MOD_CONTROL == platform::kModifierControl &&
                      K_MOD_ALT == platform::kModifierAlt,
                  "modifier bits as the platform's");
    // One question to the host a frame, so that everything the frame hit-tests and draws agrees on
    // where the pointer is.
    platform::Pointer pointer;
    platform::takePointer(_hwnd, &pointer);
    _pointerGiven = false;
    _pointerX = pointer.x;
    _pointerY = pointer.y;
    _leftButton = pointer.leftButton;
    platform::takeKeyboard(keystatetable, keymodifiertable);
    platform::Gamepad pad;
    platform::takeGamepad(&pad);
    _padAttached = pad.attached;
    _stickX = pad.stickX;
    _stickY = pad.stickY;
    static_assert(sizeof padstatetable == platform::kPadButtons, "one state per pad button");
    std::memcpy(padstatetable, pad.buttons, sizeof padstatetable);
}

bool KInput::isKeyDown(EKeyboardLayout key) {
    return (keystatetable[KeyboardLayout[key].KeyCode] & platform::kKeyHeld) != 0;
}

// True also for a key tapped and released between two frames, which isKeyDown misses: a state with
// only press bits answers true here and false there.
bool KInput::isKeyPressed(EKeyboardLayout key) {
    return (keystatetable[KeyboardLayout[key].KeyCode] & platform::kKeyPresses) != 0;
}

int KInput::getPressModifiers(EKeyboardLayout key) {
    return keymodifiertable[KeyboardLayout[key].KeyCode];
}

bool KInput::hasGamepad() {
    return _padAttached;
}

int KInput::getStickX() {
    return _stickX;
}

int KInput::getStickY() {
    return _stickY;
}

bool KInput::isPadButtonDown(EPadButton button) {
    return (padstatetable[button] & platform::kKeyHeld) != 0;
}

bool KInput::isPadButtonPressed(EPadButton button) {
    return (padstatetable[button] & platform::kKeyPresses) != 0;
}

// Clears the host's pending input as well as the tables; otherwise presses still waiting there
// could turn up at the next takeInput. The pointer, its button and the stick keep their values.
void KInput::discardInput() {
    platform::discardInput();
    std::memset(keystatetable, 0, sizeof keystatetable);
    std::memset(keymodifiertable, 0, sizeof keymodifiertable);
    std::memset(padstatetable, 0, sizeof padstatetable);
}

// Starts from a blank state with only the pointer and its button set, so it must come before
// setKey, setGamepad and setPadButton, whose values it would wipe.
void KInput::replaceInput(short x, short y, bool leftButton) {
    _pointerGiven = true;
    _givenX = x;
    _givenY = y;
    _leftButton = leftButton;
    std::memset(keystatetable, 0, sizeof keystatetable);
    std::memset(keymodifiertable, 0, sizeof keymodifiertable);
    std::memset(padstatetable, 0, sizeof padstatetable);
    _padAttached = false;
    _stickX = _stickY = 0;
}

namespace {

// Builds a byte in the tables' format, with one press at most: held and pressed gives kKeyHeld |
// 1, a finished tap gives 1, and neither gives 0.
unsigned char keyState(bool held, bool pressed) {
    return static_cast<unsigned char>((held ? platform::kKeyHeld : 0) | (pressed ? 1 : 0));
}

} // namespace

// Replaces the key's earlier state instead of adding to it. Modifiers belong to a press, so a key
// that is only held stores 0 for them.
void KInput::setKey(EKeyboardLayout key, bool held, bool pressed, int modifiers) {
    const uint16_t code = KeyboardLayout[key].KeyCode;
    keystatetable[code] = keyState(held, pressed);
    keymodifiertable[code] = static_cast<unsigned char>(pressed ? modifiers : 0);
}

void KInput::setGamepad(bool attached, int stickX, int stickY) {
    _padAttached = attached;
    _stickX = stickX;
    _stickY = stickY;
}

// The button is used as an index unchecked, so it must be one of the three that padstatetable
// holds.
void KInput::setPadButton(EPadButton button, bool held, bool pressed) {
    padstatetable[button] = keyState(held, pressed);
}
