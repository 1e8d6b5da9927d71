// SPDX-License-Identifier: MIT
// The engine's modal dialog: a window built from a template of controls placed in dialog units, whose
// messages go to a procedure of the caller's. A thin face over the platform's dialog service, so
// that the game never reaches past the engine; the description's types are the platform's own data.
#pragma once

#include "platform/dialog_types.h"

#include <cstddef>

class KDialog {
public:
    using Handle = platform::Dialog;
    using Control = platform::DialogControl;
    using ControlKind = platform::DialogControlKind;
    using Template = platform::DialogTemplate;
    using Rect = platform::DialogRect;
    using Message = platform::DialogMessage;
    using Procedure = platform::DialogProcedure;

    // The command of Escape and of an unhandled close.
    static constexpr int kCancel = platform::kDialogCancel;

    // The result given to end(), or -1 when the dialog cannot be shown.
    static int runModal(const Template& dialogTemplate, Procedure procedure);
    static void end(Handle* dialog, int result);
    static bool isChecked(Handle* dialog, int control);
    static void check(Handle* dialog, int control, bool checked);
    static void setFocus(Handle* dialog, int control);
    static void setText(Handle* dialog, int control, const char* text);
    static void getText(Handle* dialog, int control, char* text, std::size_t size);
    static void setTableRows(Handle* dialog, int control, const char* const* rows, int count, int selected);
    // The table's selected row, or -1.
    static int getTableSelection(Handle* dialog, int control);
    static void mapRect(Handle* dialog, Rect* rect);
    static void move(Handle* dialog, int x, int y, int width, int height);
    static int captionHeight();
    // Where a dialog is centred: over the game's window while there is one, else the primary screen.
    static Rect ownerArea();
};
