// Modal dialogs built from a template of controls placed in dialog units, with a dialog procedure
// that receives the dialog's messages. One dialog at a time; the caller's thread runs it.
#pragma once

#include <cstddef>
#include <cstdint>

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
};

// The command that Escape and an unhandled close send.
constexpr int kDialogCancel = 2;

class Dialog;

// Returns true when it handled the message.
using DialogProcedure = bool (*)(Dialog* dialog, DialogMessage message, int control);

// Shows the dialog modally and returns the result given to endDialog, or -1 when the dialog cannot
// be shown (no display).
int runModalDialog(const DialogTemplate& dialogTemplate, DialogProcedure procedure);

// Ends the modal loop of `dialog` with `result`, once the current message has been handled.
void endDialog(Dialog* dialog, int result);

// True when the check box `control` is checked.
bool isDialogButtonChecked(Dialog* dialog, int control);
// Checks or clears the check box `control`.
void checkDialogButton(Dialog* dialog, int control, bool checked);

// The text of a label or an edit, in UTF-8: set, and read (cut to fit `size`, at a whole character).
void setDialogItemText(Dialog* dialog, int control, const char* text);
void getDialogItemText(Dialog* dialog, int control, char* text, std::size_t size);

// Fills the table `control` with `count` rows, each its cells separated by tabs, and selects the row
// `selected` (none when it is out of range), scrolled into view.
void setDialogTableRows(Dialog* dialog, int control, const char* const* rows, int count, int selected);

// Converts a rectangle from the dialog's units to pixels, in place.
void mapDialogRect(Dialog* dialog, DialogRect* rect);

// Places the dialog's window, caption included, at (x, y) of the screen with that outer size.
void moveDialog(Dialog* dialog, int x, int y, int width, int height);

// Height of a window caption in pixels, and the primary screen's size in pixels (0 without a display).
int captionHeight();
int screenWidth();
int screenHeight();

} // namespace platform
