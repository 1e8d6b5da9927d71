// SPDX-License-Identifier: MIT
// Modal dialogs built from a template of controls placed in dialog units, with a dialog procedure
// that receives the dialog's messages, and message boxes. One dialog at a time; the caller's thread
// runs it. Every dialog belongs to the owner window while there is one: it stays in front of it,
// takes the focus from it, and is placed over it.
#pragma once

#include "platform/dialog_types.h"

#include <cstddef>

namespace platform {

struct Window;

// Shows the dialog modally and returns the result given to endDialog, or -1 when the dialog cannot
// be shown (no display). A dialog asked for once the program has been asked to end (session_end.h)
// is answered at once as by default (DialogMessage::EndSession), and one open then is ended so.
int runModalDialog(const DialogTemplate& dialogTemplate, DialogProcedure procedure);

// A box showing `text` under the caption `title`, with one OK button, modal, as runModalDialog's
// dialogs are (a request to end answers it). False when no box could be shown (no display).
bool showMessageDialog(const char* title, const char* text);

// The window the dialogs shown from now on belong to (nullptr: none, as before the game's window).
void setDialogOwner(const Window* owner);

// Ends the modal loop of `dialog` with `result`, once the current message has been handled.
void endDialog(Dialog* dialog, int result);

// True when the check box `control` is checked.
bool isDialogButtonChecked(Dialog* dialog, int control);
// Checks or clears the check box `control`.
void checkDialogButton(Dialog* dialog, int control, bool checked);
// Gives `control` the keyboard focus.
void focusDialogControl(Dialog* dialog, int control);

// The text of a label or an edit, in UTF-8: set, and read (cut to fit `size`, at a whole character).
void setDialogItemText(Dialog* dialog, int control, const char* text);
void getDialogItemText(Dialog* dialog, int control, char* text, std::size_t size);

// Fills the table `control` with `count` rows, each its cells separated by tabs, and selects the row
// `selected` (none when it is out of range), scrolled into view.
void setDialogTableRows(Dialog* dialog, int control, const char* const* rows, int count, int selected);

// The row of the table `control` the player has selected, or -1 when none is.
int dialogTableSelection(Dialog* dialog, int control);
// Converts a rectangle from the dialog's units to pixels, in place.
void mapDialogRect(Dialog* dialog, DialogRect* rect);

// Places the dialog's window, caption included, at (x, y) of the screen with that outer size.
void moveDialog(Dialog* dialog, int x, int y, int width, int height);

// Height of a window caption in pixels.
int captionHeight();
// Where a dialog is centred, in screen pixels: over the owner window where there is one and the host
// tells where it is, else the primary screen (all 0 without a display).
DialogRect ownerArea();

} // namespace platform
