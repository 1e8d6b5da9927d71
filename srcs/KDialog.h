// The engine's modal dialog: a window built from a template of controls placed in dialog units, whose
// messages go to a procedure of the caller's. A thin face over the platform's dialog service, so
// that the game never reaches past the engine.
#pragma once

#include "platform/dialog.h"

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
    static int runModal(const Template& dialogTemplate, Procedure procedure) {
        return platform::runModalDialog(dialogTemplate, procedure);
    }
    static void end(Handle* dialog, int result) { platform::endDialog(dialog, result); }
    static bool isChecked(Handle* dialog, int control) {
        return platform::isDialogButtonChecked(dialog, control);
    }
    static void check(Handle* dialog, int control, bool checked) {
        platform::checkDialogButton(dialog, control, checked);
    }
    static void setText(Handle* dialog, int control, const char* text) {
        platform::setDialogItemText(dialog, control, text);
    }
    static void getText(Handle* dialog, int control, char* text, std::size_t size) {
        platform::getDialogItemText(dialog, control, text, size);
    }
    static void setTableRows(Handle* dialog, int control, const char* const* rows, int count, int selected) {
        platform::setDialogTableRows(dialog, control, rows, count, selected);
    }
    static void mapRect(Handle* dialog, Rect* rect) { platform::mapDialogRect(dialog, rect); }
    static void move(Handle* dialog, int x, int y, int width, int height) {
        platform::moveDialog(dialog, x, y, width, height);
    }
    static int captionHeight() { return platform::captionHeight(); }
    static int screenWidth() { return platform::screenWidth(); }
    static int screenHeight() { return platform::screenHeight(); }
};
