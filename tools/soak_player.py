#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The soak run's player and judge: starts the program, answers its dialog, plays it with the real
pointer for a number of frames, watches its memory and threads, quits it and says whether the run held.
Run by tools/soak.sh on a display with an accessibility bus:
  soak_player.py --dir DIRECTORY --frames N --preload LIBRARIES --dialog-driver PATH
DIRECTORY holds the program (./vumo) beside its data; the frame counter among LIBRARIES counts the
program's frames into DIRECTORY/frames. Prints the figures; exits 0 when the run passed.
"""
import argparse
import collections
import os
import re
import struct
import subprocess
import sys
import threading
import time

WIDTH, HEIGHT = 640, 480
ANCHOR = (171, 323)  # the ball's rest point: a press near it grabs the ball
FLIGHT_REACH = 2.72  # a flight ends this many pulls beyond the anchor, the opposite way
AWAY = (300, 470)  # over no button and no part of the field
PLAY, QUIT = (420, 440), (585, 440)
SWITCHES = {"music": ((588, 327), 330, 577, 613), "effects": ((588, 347), 350, 571, 615)}
STRIKE = (255, 204, 102)
GAME_OVER_SHEET, GAME_OVER_AT = (12, 355, 139, 386), (100, 140)
SANITIZER_REPORT = re.compile(r"ERROR: \w+Sanitizer|Sanitizer has encountered|runtime error:|SUMMARY: \w+Sanitizer")


def cell_box(column, row):
    """The inside of a field cell, clear of its rim: where a cube differs from the empty cell."""
    x, y = 22 + 33 * column, 23 + 31 * row
    return x + 8, y + 8, x + 22, y + 22


def read_tga(path):
    """A TGA picture of the game's data as the game shows it: (width, height, RGBA bytes)."""
    with open(path, "rb") as file:
        data = file.read()
    width, height = data[12] | data[13] << 8, data[14] | data[15] << 8
    size, top_down = data[16] // 8, data[17] & 0x20
    pixels = data[18 + data[0]:]
    out = bytearray()
    for y in range(height):
        row = pixels[(y if top_down else height - 1 - y) * width * size:][:width * size]
        for x in range(width):
            b, g, r = row[x * size:x * size + 3]
            out += bytes((r, g, b, row[x * size + 3] if size == 4 else 255))
    return width, height, bytes(out)


class Screen:
    """What the game window shows, read back from the X server, and what the player sees in it."""

    def __init__(self, rgb, background, game_over):
        self.rgb, self.background, self.game_over_pixels = rgb, background, game_over

    def pixel(self, x, y):
        at = (y * WIDTH + x) * 3
        return self.rgb[at:at + 3]

    def occupied(self, column, row):
        x1, y1, x2, y2 = cell_box(column, row)
        difference = 0
        for y in range(y1, y2, 2):
            for x in range(x1, x2, 2):
                shown, empty = self.pixel(x, y), self.background[(y * WIDTH + x) * 4:][:3]
                difference += sum(abs(a - b) for a, b in zip(shown, empty))
        return difference > 7 * 7 * 3 * 40

    def game_over(self):
        def near(x, y, colour):
            return all(abs(a - b) <= 6 for a, b in zip(self.pixel(x, y), colour))
        seen = sum(1 for x, y, colour in self.game_over_pixels if near(x, y, colour))
        return seen > 0.9 * len(self.game_over_pixels)

    def struck(self, switch):
        _, line, x1, x2 = SWITCHES[switch]
        close = 0
        for x in range(x1 + 2, x2 - 2):
            close += any(all(abs(a - b) <= 40 for a, b in zip(self.pixel(x, y), STRIKE))
                         for y in (line - 1, line, line + 1))
        return close > (x2 - x1 - 4) // 2

    def fullest_column(self):
        """The column with the most cubes below the entry row and the cell of its top cube, or None."""
        best = None
        for column in range(9):
            rows = [row for row in range(1, 9) if self.occupied(column, row)]
            if rows and (best is None or len(rows) > best[0]):
                best = (len(rows), column, min(rows))
        return best and best[1:]


class Game:
    """The running program: its window, its frame count, its memory and its threads."""

    def __init__(self, directory, preload, dialog_driver):
        self.directory = directory
        # The player's folders (settings, the table of best games) inside the soak's own directory.
        environment = dict(os.environ, LD_PRELOAD=preload, VUMO_FRAME_COUNT=os.path.join(directory, "frames"),
                           XDG_CONFIG_HOME=os.path.join(directory, "config"),
                           XDG_DATA_HOME=os.path.join(directory, "share"))
        self.dialog_driver = dialog_driver
        self.stderr = open(os.path.join(directory, "stderr"), "wb")
        self.process = subprocess.Popen(["./vumo"], cwd=directory, env=environment, stderr=self.stderr)
        self.started = time.monotonic()
        subprocess.run([dialog_driver, "Welcome to Vumo!", "press:Ok"], env=dict(os.environ, CANCEL_LABEL="Quit"),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        self.window = self.find_window()
        _, _, self.background = read_tga(os.path.join(directory, "data", "fond.tga"))
        sheet_width, _, sheet = read_tga(os.path.join(directory, "data", "sprites.tga"))
        x1, y1, x2, y2 = GAME_OVER_SHEET
        self.game_over_pixels = []
        for y in range(y1, y2):
            for x in range(x1, x2):
                at = (y * sheet_width + x) * 4
                if sheet[at + 3] == 255:  # an opaque pixel shows as it is
                    self.game_over_pixels.append((x - x1 + GAME_OVER_AT[0], y - y1 + GAME_OVER_AT[1], sheet[at:at + 3]))

    def running(self):
        return self.process.poll() is None

    def dismiss_best_games(self):
        """A game that made the table of best games asks a name: the one offered is taken."""
        shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Best games$"],
                               capture_output=True, check=False).stdout.strip()
        if shown:
            subprocess.run([self.dialog_driver, "Best games", "press:Ok"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=False)

    def find_window(self):
        for _ in range(300):
            search = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                                    capture_output=True, text=True, check=False).stdout.split()
            for window in search:
                geometry = subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True,
                                          text=True, check=False).stdout
                if "Geometry: 640x480" in geometry:
                    return window
            if not self.running():
                break
            time.sleep(0.1)
        return None

    def frames(self):
        try:
            with open(os.path.join(self.directory, "frames"), "rb") as file:
                return struct.unpack("<Q", file.read(8))[0]
        except (OSError, struct.error):
            return 0

    def resident_kb(self):
        try:
            with open(f"/proc/{self.process.pid}/status") as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return 0

    def threads(self):
        """The names of the program's threads, the main one included."""
        names = []
        try:
            for task in os.listdir(f"/proc/{self.process.pid}/task"):
                try:
                    with open(f"/proc/{self.process.pid}/task/{task}/comm") as comm:
                        names.append(comm.read().strip())
                except OSError:
                    continue  # a thread that has just ended
        except OSError:
            pass
        return names

    def capture(self):
        shot = subprocess.run(["import", "-window", self.window, "-depth", "8", "rgb:-"], capture_output=True,
                              check=False).stdout
        if len(shot) != WIDTH * HEIGHT * 3:
            return None
        return Screen(shot, self.background, self.game_over_pixels)

    def xdotool(self, *steps):
        subprocess.run(["xdotool", *[str(step) for step in steps]], check=False)

    def point(self, x, y):
        self.xdotool("mousemove", "--window", self.window, x, y, "sleep", 0.1)

    def click(self, x, y):
        # Held for several frames: the game reads the button once a frame.
        self.point(x, y)
        self.xdotool("mousedown", 1, "sleep", 0.2, "mouseup", 1, "sleep", 0.1)
        self.point(*AWAY)

    def throw_at(self, column, row):
        """Grabs the ball, pulls it back so that its flight ends on the cell's centre, and lets go."""
        target_x, target_y = 22 + 33 * column + 16.5, 23 + 31 * row + 15.5
        release_x = round(ANCHOR[0] + (ANCHOR[0] - target_x) / FLIGHT_REACH)
        release_y = round(ANCHOR[1] + (ANCHOR[1] - target_y) / FLIGHT_REACH)
        self.point(*ANCHOR)
        self.xdotool("mousedown", 1, "sleep", 0.2, "mousemove", "--window", self.window, release_x, release_y,
                     "sleep", 0.25, "mouseup", 1, "sleep", 0.2)
        self.point(*AWAY)


def audio_workers(names):
    return [name for name in names if name == "vumo stream" or name.startswith("SDLAudio")]


class Watch(threading.Thread):
    """Samples the program's resident size and threads as its frame count passes each milestone."""

    def __init__(self, game, milestones):
        super().__init__(daemon=True)
        self.game, self.milestones, self.samples = game, milestones, []

    def run(self):
        pending = list(self.milestones)
        while pending and self.game.running():
            frames = self.game.frames()
            if frames >= pending[0]:
                self.samples.append((frames, self.game.resident_kb(), self.game.threads()))
                pending.pop(0)
            else:
                time.sleep(0.005)


def wait_for(game, seen, seconds):
    """Captures until `seen(screen)` holds, for at most `seconds`; whether it did."""
    for _ in range(int(seconds * 10)):
        screen = game.capture()
        if screen and seen(screen):
            return True
        time.sleep(0.1)
    return False


def start_new_game(game, tally):
    game.click(*PLAY)
    if wait_for(game, lambda screen: not screen.game_over(), 5):
        tally["games"] += 1
        time.sleep(1)  # the new game under way
        tally["threads after new games"].append(game.threads())


def toggle(game, screen, switch, tally):
    """Clicks a sound switch and looks for its strike line to come or go."""
    before = screen.struck(switch)
    game.click(*SWITCHES[switch][0])
    seen = wait_for(game, lambda after: after.struck(switch) != before, 2)
    tally["toggles" if seen else "toggles missed"] += 1


def play(game, frames, throw_every, watch):
    """Plays until the frame count is reached: a throw at the fullest column every `throw_every`
    seconds, a sound switch toggled every fifth throw, a new game whenever one is over. Returns the
    tallies of the play."""
    tally = {"games": 0, "throws": 0, "toggles": 0, "toggles missed": 0, "threads after new games": []}
    last_throw = 0.0
    while game.running() and game.frames() < frames:
        game.dismiss_best_games()
        screen = game.capture()
        if screen and screen.game_over():
            start_new_game(game, tally)
            continue
        target = screen and screen.fullest_column()
        if not target or time.monotonic() - last_throw < throw_every:
            time.sleep(0.2)
            continue
        game.throw_at(*target)
        tally["throws"] += 1
        last_throw = time.monotonic()
        if tally["throws"] % 5 == 0:
            toggle(game, screen, ("music", "effects")[tally["throws"] // 5 % 2], tally)
    while watch.is_alive() and game.running():
        time.sleep(0.05)  # the last sample
    return tally


def quit_game(game):
    for _ in range(5):
        game.click(*QUIT)
        try:
            return game.process.wait(timeout=20)  # the leak check at the end takes its time
        except subprocess.TimeoutExpired:
            continue
    game.process.kill()
    game.process.wait()
    return None


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--dir", required=True)
    arguments.add_argument("--frames", type=int, default=20000)
    arguments.add_argument("--preload", required=True)
    arguments.add_argument("--dialog-driver", required=True)
    arguments.add_argument("--throw-every", type=float, default=4.0)
    options = arguments.parse_args()

    game = Game(options.dir, options.preload, options.dialog_driver)
    milestones = [options.frames * k // 10 for k in range(1, 11)]
    watch = Watch(game, milestones)
    try:
        if game.window is None:
            print("FAIL: no game window appeared")
            return 1
        watch.start()
        tally = play(game, options.frames, options.throw_every, watch)
        status = quit_game(game)
    finally:
        if game.running():
            game.process.kill()
            game.process.wait()
    duration = time.monotonic() - game.started
    game.stderr.close()
    frames = game.frames()
    with open(os.path.join(options.dir, "stderr"), errors="replace") as file:
        reports = [line.rstrip() for line in file if SANITIZER_REPORT.search(line)]
    left_path = os.path.join(options.dir, "frames.threads")
    left = open(left_path).read().split("\n") if os.path.exists(left_path) else None

    print(f"frames: {frames} in {duration:.0f} s ({frames / duration:.1f} a second)")
    for count, resident, names in watch.samples:
        print(f"  frame {count}: resident {resident / 1024:.1f} MB, {len(names)} threads, "
              f"audio workers {sorted(audio_workers(names))}")
    print(f"games played: {tally['games']}, throws: {tally['throws']}, "
          f"switch toggles: {tally['toggles']} seen on screen, {tally['toggles missed']} missed")
    print("threads a second into each new game: "
          + ", ".join(str(len(names)) for names in tally["threads after new games"]))
    failures = []
    if status != 0:
        failures.append(f"exit status {status}" if status is not None else "the program did not end")
    if reports:
        failures.append("sanitizer reports:\n    " + "\n    ".join(reports[:20]))
    if len(watch.samples) < len(milestones):
        failures.append(f"only {len(watch.samples)} of {len(milestones)} samples: the program stopped early")
    else:
        first, last = watch.samples[0][1], watch.samples[-1][1]
        change = (last - first) / first * 100
        print(f"resident size: {first / 1024:.1f} MB at frame {watch.samples[0][0]}, "
              f"{last / 1024:.1f} MB at frame {watch.samples[-1][0]} ({change:+.1f}%)")
        if abs(change) > 5:
            failures.append(f"resident size changed by {change:+.1f}% (more than 5%)")
    after_games = [len(names) for names in tally["threads after new games"]]
    if not after_games:
        failures.append("no game was started")
    elif len(set(after_games)) != 1:
        failures.append(f"the thread count moved from game to game: {after_games}")
    if any(len(audio_workers(names)) != 2 for names in tally["threads after new games"]):
        failures.append("a new game ran without its one stream worker and one device thread, or with more")
    if left is None:
        failures.append("the program left no list of its threads at the end: it did not end through main")
    else:
        left = [line.split(" ", 1)[1] for line in left if line]
        kinds = collections.Counter(name.rstrip("0123456789") for name in left)
        print(f"threads left as the program ended: {len(left)} ({dict(kinds)}), "
              f"audio workers among them: {audio_workers(left)}")
        if audio_workers(left):
            failures.append(f"audio workers left at the end: {audio_workers(left)}")
    for failure in failures:
        print(f"FAIL: {failure}")
    print("soak: " + ("FAILED" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
