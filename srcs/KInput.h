// SPDX-License-Identifier: MIT
// Input taken once a frame: where the pointer is in the game window, whether the left button is down,
// the keys in the engine's keyboard vocabulary and the gamepad (held, or pressed since the frame
// before); and the system pointer shown or hidden.
#pragma once

#include <cstdint>

namespace platform {
struct Window;
}

enum EKeyboardLayout {
    K_VK_LEFT,
    K_VK_UP,
    K_VK_DOWN,
    K_VK_RIGHT,
    K_VK_SPACE,
    K_VK_L_SHIFT,
    K_VK_R_SHIFT,
    K_VK_RETURN,
    K_VK_R_CONTROL,
    K_VK_L_CONTROL,
    K_VK_F1,
    K_VK_F2,
    K_VK_F3,
    K_VK_F4,
    K_VK_F5,
    K_VK_F6,
    K_VK_F7,
    K_VK_F8,
    K_VK_F9,
    K_VK_F10,
    K_VK_F11,
    K_VK_F12,
    K_VK_BACK,
    K_VK_TAB,
    K_VK_ESCAPE,
    K_VK_A,
    K_VK_B,
    K_VK_C,
    K_VK_D,
    K_VK_E,
    K_VK_F,
    K_VK_G,
    K_VK_H,
    K_VK_I,
    K_VK_J,
    K_VK_K,
    K_VK_L,
    K_VK_M,
    K_VK_N,
    K_VK_O,
    K_VK_P,
    K_VK_Q,
    K_VK_R,
    K_VK_S,
    K_VK_T,
    K_VK_U,
    K_VK_V,
    K_VK_W,
    K_VK_X,
    K_VK_Y,
    K_VK_Z,
    K_VK_0,
    K_VK_1,
    K_VK_2,
    K_VK_3,
    K_VK_4,
    K_VK_5,
    K_VK_6,
    K_VK_7,
    K_VK_8,
    K_VK_9,
    K_VK_NUM0,
    K_VK_NUM1,
    K_VK_NUM2,
    K_VK_NUM3,
    K_VK_NUM4,
    K_VK_NUM5,
    K_VK_NUM6,
    K_VK_NUM7,
    K_VK_NUM8,
    K_VK_NUM9,
    K_VK_MULTIPLY,
    K_VK_ADD,
    K_VK_SUBTRACT,
    K_VK_DECIMAL,
    K_VK_DIVIDE,
    K_VK_CLEAR,
    K_VK_MENU,
    K_VK_LWIN,
    K_VK_RWIN,
    K_VK_NUMLOCK,
    K_VK_SCROLL,
    K_VK_OEM_1,
    K_VK_OEM_PLUS,
    K_VK_OEM_COMMA,
    K_VK_OEM_MINUS,
    K_VK_OEM_PERIOD,
    K_VK_OEM_2,
    K_VK_OEM_3,
    K_VK_OEM_4,
    K_VK_OEM_5,
    K_VK_OEM_6,
    K_VK_OEM_7,
    K_VK_PAUSE, // beyond the first 93: the Pause key
};

// The modifier keys, as bits.
enum EKeyModifier { K_MOD_SHIFT = 1, K_MOD_CONTROL = 2, K_MOD_ALT = 4 };

// The gamepad buttons the engine knows, by their place on the pad: A the lower, B the right one.
enum EPadButton { K_PAD_A, K_PAD_B, K_PAD_START };

// A key identifier and the host's code for that key.
struct KeyStroke {
    int16_t toucheID;
    uint16_t KeyCode;
};

// One record per identifier, in the order of EKeyboardLayout.
extern const KeyStroke KeyboardLayout[94];

class KInput {
public:
    // Binds the mouse coordinates to the window's client area, counts every key and the button as up
    // and forgets what input came before.
    static void initInput(platform::Window* hwnd);
    // Pointer position in frame pixels as of the frame's take, cut to 16 bits and not clamped: outside
    // the frame it is negative or beyond the frame's size. Where the frame is shown scaled, the bars
    // beside it and the scale are taken out.
    static short getMouseX();
    static short getMouseY();
    // Where the frame of frameWidth x frameHeight pixels is shown in the window, in window coordinates.
    // Until then (and after initInput) window coordinates are frame pixels.
    static void setFrameArea(int left, int top, int width, int height, int frameWidth, int frameHeight);
    // The left button as of the frame's take. A click shorter than a frame is down for one frame and
    // up the next.
    static bool getLeftButtonState();
    static void showPointer();
    static void hidePointer();

    // Takes the pointer's, the keys' and the gamepad's state for the frame that starts, which every
    // read until the next take answers from; the window does it once per frame, after its events. A
    // press shorter than a frame still counts as pressed.
    static void takeInput();
    static bool isKeyDown(EKeyboardLayout key);
    static bool isKeyPressed(EKeyboardLayout key);
    // The modifier keys (K_MOD_ bits) held at the key's last press since the frame before, even if
    // a quick tap let go of them again; 0 when it was not pressed.
    static int getPressModifiers(EKeyboardLayout key);
    static bool hasGamepad();
    // The left stick's deflection, -32768 to 32767 each way, y growing downwards; 0 without a gamepad.
    static int getStickX();
    static int getStickY();
    static bool isPadButtonDown(EPadButton button);
    static bool isPadButtonPressed(EPadButton button);
    // Forgets the keys and the gamepad's presses, taken or on their way, as where a dialog of the
    // running game returns: what reached the game while it was up is dropped, never acted on later.
    static void discardInput();

    // A recorded frame's input in place of the one taken, until the next take: the pointer at (x, y)
    // in frame pixels and the button as given, every key and pad button up and no gamepad, which the
    // calls below then set one by one.
    static void replaceInput(short x, short y, bool leftButton);
    static void setKey(EKeyboardLayout key, bool held, bool pressed, int modifiers);
    static void setGamepad(bool attached, int stickX, int stickY);
    static void setPadButton(EPadButton button, bool held, bool pressed);

private:
    static platform::Window* _hwnd;
    static int _areaLeft, _areaTop, _areaWidth, _areaHeight;
    static int _frameWidth, _frameHeight;
    // The pointer in window coordinates and the left button, as taken.
    static int _pointerX, _pointerY;
    static bool _leftButton;
    // Set by replaceInput: the pointer is _givenX, _givenY in frame pixels until the next take.
    static bool _pointerGiven;
    static short _givenX, _givenY;
    // Per host key code, and per pad button: kKeyHeld and the press count of platform/input.h.
    static unsigned char keystatetable[256];
    static unsigned char keymodifiertable[256];
    static unsigned char padstatetable[3];
    static bool _padAttached;
    static int _stickX, _stickY;
};
