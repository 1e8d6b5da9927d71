// SPDX-License-Identifier: MIT
#include "srcs/KDialog.h"

#include "platform/dialog.h"

// Forwards each dialog operation to the platform layer with its arguments and result unchanged.
// Nothing is checked or stored here, so the treatment of a bad handle or control number is decided
// by that layer. A change to an operation's behaviour therefore belongs there, while a change to
// its parameters must be made on both sides.
int KDialog::runModal(const Template& dialogTemplate, Procedure procedure) {
    return platform::runModalDialog(dialogTemplate, procedure);
}

void KDialog::end(Handle* dialog, int result) {
    platform::endDialog(dialog, result);
}

bool KDialog::isChecked(Handle* dialog, int control) {
    return platform::isDialogButtonChecked(dialog, control);
}

void KDialog::check(Handle* dialog, int control, bool checked) {
    platform::checkDialogButton(dialog, control, checked);
}

void KDialog::setFocus(Handle* dialog, int control) {
    platform::focusDialogControl(dialog, control);
}

void KDialog::setText(Handle* dialog, int control, const char* text) {
    platform::setDialogItemText(dialog, control, text);
}

// `size` is passed on as given, so it must be the real capacity of `text`.
void KDialog::getText(Handle* dialog, int control, char* text, std::size_t size) {
    platform::getDialogItemText(dialog, control, text, size);
}

void KDialog::setTableRows(Handle* dialog, int control, const char* const* rows, int count, int selected) {
    platform::setDialogTableRows(dialog, control, rows, count, selected);
}

int KDialog::getTableSelection(Handle* dialog, int control) {
    return platform::dialogTableSelection(dialog, control);
}

// The mapped rectangle comes back through `rect`, replacing the caller's values.
void KDialog::mapRect(Handle* dialog, Rect* rect) {
    platform::mapDialogRect(dialog, rect);
}

void KDialog::move(Handle* dialog, int x, int y, int width, int height) {
    platform::moveDialog(dialog, x, y, width, height);
}

// Takes no handle, so it does not depend on a particular dialog.
int KDialog::captionHeight() {
    return platform::captionHeight();
}

KDialog::Rect KDialog::ownerArea() {
    return platform::ownerArea();
}
