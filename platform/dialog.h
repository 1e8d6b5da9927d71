// Modal dialogs built from a template of controls placed in dialog units, with a dialog procedure
// that receives the dialog's messages. One dialog at a time; the caller's thread runs it.
#pragma once

#include "platform/dialog_types.h"

#include <cstddef>

namespace platform {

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
