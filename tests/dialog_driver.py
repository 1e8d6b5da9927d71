#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Drives a dialog of another process through the accessibility tree (AT-SPI), as a screen reader would.

Usage: dialog_driver.py CAPTION ACTION...
CAPTION --box stands for any message box, whatever its caption.
  press:LABEL   activates the push button, check box or radio button with that label
  is:LABEL:on   the check box or radio button with that label is checked (on) or not (off)
  set:NAME:N    moves the slider of that accessible name to N
  click:LABEL   clicks that control with the real pointer, as a player does (it takes the focus)
  key:KEYSYM    types a key into the dialog's window (xdotool)
  type:TEXT     replaces the text of the dialog's one-line edit with TEXT
  text:TEXT     a label of the dialog reads TEXT
  says:TEXT     a label of the dialog holds TEXT among its words
  row:N:CELLS   row N (from 0) of the dialog's table reads CELLS, its cells joined with '|'
  selected:N    row N is the table's one selected row
  choose:N      clicks row N of the table with the real pointer, which selects it
  shot:PATH     saves a picture of the dialog's window to PATH
  open          the dialog is still on screen half a second later
  gone          the dialog has left the screen within five seconds
  centred       the dialog's window lies in the middle of the screen, to a pixel
Waits up to 15 s for the dialog to appear. Exits with 0 when every action succeeded; on a failure it
says which and, so that the caller is never left waiting, presses CANCEL_LABEL from the environment.
"""
import os
import subprocess
import sys
import time

import pyatspi


def is_dialog(window, caption):
    if caption == "--box":
        return window.getRole() == pyatspi.ROLE_ALERT
    return window.name == caption


def find_dialog(caption, timeout=15.0):
    # A box may never come: looked for at a gentler pace, since a run may wait for one all along.
    pause = 0.25 if caption == "--box" else 0.05
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            try:
                for window in app or []:
                    if window is not None and is_dialog(window, caption) and \
                            window.getState().contains(pyatspi.STATE_SHOWING):
                        return window
            except Exception:  # an application that has just ended leaves a dead entry for a moment
                continue
        time.sleep(pause)
    return None


def find_control(dialog, label):
    roles = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON,
             pyatspi.ROLE_RADIO_BUTTON)
    return pyatspi.findDescendant(dialog, lambda a: a.name == label and a.getRole() in roles)


def press(dialog, label):
    control = find_control(dialog, label)
    if control is None:
        return False
    action = control.queryAction()
    return action.doAction(0)


def checked_is(dialog, argument):
    label, _, wanted = argument.rpartition(":")
    control = find_control(dialog, label)
    if control is None:
        return False
    on = control.getState().contains(pyatspi.STATE_CHECKED)
    if on != (wanted == "on"):
        print(f"{label} is {'on' if on else 'off'}", file=sys.stderr)
    return on == (wanted == "on")


def set_slider(dialog, argument):
    name, _, number = argument.rpartition(":")
    slider = pyatspi.findDescendant(dialog, lambda a: a.getRole() == pyatspi.ROLE_SLIDER and a.name == name)
    if slider is None:
        return False
    value = slider.queryValue()
    value.currentValue = float(number)
    return abs(value.currentValue - float(number)) < 0.5


def click(dialog, label):
    control = find_control(dialog, label)
    if control is None:
        return False
    x, y, width, height = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return subprocess.run(["xdotool", "mousemove", "--sync", str(x + width // 2), str(y + height // 2),
                           "click", "1"], check=False).returncode == 0


def gone(caption):
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        if find_dialog(caption, timeout=0.1) is None:
            return True
        time.sleep(0.1)
    return False


def key(caption, keysym):
    # Typed as a keyboard types, into the window with the focus: a key that ends the dialog on its
    # press must not have its release sent after the window is gone.
    focused = subprocess.run(["xdotool", "search", "--sync", "--name", caption, "windowfocus", "--sync"],
                             check=False).returncode == 0
    return focused and subprocess.run(["xdotool", "key", keysym], check=False).returncode == 0


def edit(dialog):
    return pyatspi.findDescendant(dialog, lambda a: a.getRole() == pyatspi.ROLE_TEXT and
                                  a.getState().contains(pyatspi.STATE_EDITABLE))


def type_text(dialog, text):
    entry = edit(dialog)
    return entry is not None and entry.queryEditableText().setTextContents(text)


def has_label(dialog, text):
    return pyatspi.findDescendant(dialog, lambda a: a.getRole() == pyatspi.ROLE_LABEL and a.name == text) \
        is not None


def label_says(dialog, text):
    return pyatspi.findDescendant(dialog, lambda a: a.getRole() == pyatspi.ROLE_LABEL and text in a.name) \
        is not None


def table(dialog):
    found = pyatspi.findDescendant(dialog, lambda a: a.getRole() in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE))
    return found.queryTable() if found is not None else None


def row_reads(dialog, argument):
    number, _, expected = argument.partition(":")
    grid = table(dialog)
    row = int(number)
    if grid is None or row >= grid.nRows:
        print(f"no row {row}", file=sys.stderr)
        return False
    cells = "|".join(grid.getAccessibleAt(row, column).name for column in range(grid.nColumns))
    if cells != expected:
        print(f"row {row} reads {cells!r}", file=sys.stderr)
    return cells == expected


def selected(dialog, argument):
    grid = table(dialog)
    rows = list(grid.getSelectedRows()) if grid is not None else []
    if rows != [int(argument)]:
        print(f"selected rows {rows}", file=sys.stderr)
    return rows == [int(argument)]


def choose(dialog, argument):
    grid = table(dialog)
    if grid is None or int(argument) >= grid.nRows:
        print(f"no row {argument}", file=sys.stderr)
        return False
    x, y, width, height = grid.getAccessibleAt(int(argument), 1).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    clicked = subprocess.run(["xdotool", "mousemove", "--sync", str(x + width // 2), str(y + height // 2),
                              "click", "1"], check=False).returncode == 0
    time.sleep(0.3)  # the click reaches the table
    return clicked and selected(dialog, argument)


def shot(caption, path):
    time.sleep(0.3)  # drawn, not only mapped
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{caption}$"], capture_output=True,
                           text=True, check=False).stdout.split()
    return bool(found) and subprocess.run(["import", "-window", found[-1], path], check=False).returncode == 0


def centred(dialog):
    x, y, width, height = dialog.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    geometry = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True,
                              check=True).stdout.split()
    screen_width, screen_height = int(geometry[0]), int(geometry[1])
    ok = abs(2 * x + width - screen_width) <= 2 and abs(2 * y + height - screen_height) <= 2
    if not ok:
        print(f"dialog at {x},{y} size {width}x{height} on {screen_width}x{screen_height}", file=sys.stderr)
    return ok


def run(caption, action, dialog):
    verb, _, argument = action.partition(":")
    if verb == "press":
        return press(dialog, argument)
    if verb == "click":
        return click(dialog, argument)
    if verb == "is":
        return checked_is(dialog, argument)
    if verb == "set":
        return set_slider(dialog, argument)
    if verb == "key":
        return key(caption, argument)
    if verb == "type":
        return type_text(dialog, argument)
    if verb == "text":
        return has_label(dialog, argument)
    if verb == "says":
        return label_says(dialog, argument)
    if verb == "row":
        return row_reads(dialog, argument)
    if verb == "selected":
        return selected(dialog, argument)
    if verb == "choose":
        return choose(dialog, argument)
    if verb == "shot":
        return shot(caption, argument)
    if verb == "open":
        time.sleep(0.5)
        return find_dialog(caption, timeout=0.5) is not None
    if verb == "gone":
        return gone(caption)
    if verb == "centred":
        return centred(dialog)
    print(f"unknown action {action}", file=sys.stderr)
    return False


def main():
    caption, actions = sys.argv[1], sys.argv[2:]
    dialog = find_dialog(caption)
    if dialog is None:
        print(f"no dialog \"{caption}\" appeared", file=sys.stderr)
        return 1
    for action in actions:
        if not run(caption, action, dialog):
            print(f"action {action} failed", file=sys.stderr)
            cancel = os.environ.get("CANCEL_LABEL")
            if cancel:
                press(dialog, cancel)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
