// SPDX-License-Identifier: MIT
// The description of a modal dialog and of the messages its procedure receives: plain data, which the
// engine's dialogs hand on to the game as they are.
#pragma once

#include <cstddef>

namespace platform {

enum class DialogControlKind { Picture, CheckBox, PushButton, DefaultPushButton, Label, Edit, Table };

// Position and size are in dialog units: a quarter of the font's average character width across and an
// eighth of its height down. A picture's text names the compiled-in resource it shows, at the
// resource's own size in pixels. A label shows its text; an edit is one line of text the player types
// (its text is where it starts), and sends its id as a command whenever that changes; a table's text
// is its column titles, separated by tabs, and its rows are set once the dialog exists.
struct DialogControl {
    DialogControlKind kind;
    int id;
    const char* text;
    int x, y, width, height;
};

struct DialogTemplate {
    const char* caption;
    const char* fontName;
    int fontPoints;
    int width, height; // dialog units
    const DialogControl* controls;
    std::size_t controlCount;
};

struct DialogRect {
    int left, top, right, bottom;
};

enum class DialogMessage {
    Init,    // the dialog exists, not yet shown; the procedure may move it or end it
    Command, // a control was activated; `control` is its id. Escape gives kDialogCancel; Enter, unless
             // a push button has the focus, gives the first default push button's id.
    Close,   // the window's close was asked for; unhandled, it becomes the command kDialogCancel
    // The program is asked to end (a signal: the session ends, Ctrl-C): the procedure ends the dialog
    // as answered by default. Unhandled, it becomes the first default push button's command; a dialog
    // still open after that ends with 0.
    EndSession,
};

// The command that Escape and an unhandled close send.
constexpr int kDialogCancel = 2;

class Dialog;

// Returns true when it handled the message.
using DialogProcedure = bool (*)(Dialog* dialog, DialogMessage message, int control);

} // namespace platform
