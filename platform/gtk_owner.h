// SPDX-License-Identifier: MIT
// What every GTK window of the program shares with the dialogs (platform/gtk_dialog.cpp): GTK started
// once on the game window's display server, windows made the owner's, a request to end watched.
#pragma once

#include <glib-unix.h>
#include <gtk/gtk.h>

namespace platform {

// GTK started, on the first call; false when it cannot open a display.
bool gtkStarted();
// Modal, and transient for the owner window as soon as it is realized.
void belongToOwner(GtkWidget* window);
// Transient for the owner window now, a window already realized (none: it stays as it is).
void belongToOwnerNow(GtkWidget* window);
// Calls `answer` with `data` when a request to end the program is pending; 0 when none can be watched.
guint watchQuitSignal(GUnixFDSourceFunc answer, gpointer data);
void unwatch(guint watch);
// Lets a window vanish from the screen before whatever comes next opens its own.
void drainEvents();

} // namespace platform
