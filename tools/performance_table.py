#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes docs/PERFORMANCE.md from the outputs of tools/bench.sh.

Usage: performance_table.py OUTPUT_DIR PERFORMANCE_MD SOAK_SECONDS RUNS RENDERER...
Each figure is the median over the runs; the text under "## Notes" in the old file is kept, the rest is
written whole.
"""
import datetime
import json
import os
import platform
import re
import statistics
import subprocess
import sys

out, target_file, soak, run_count = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
renderers = sys.argv[5:]


def runs(name, benchmark, field):
    """The value of `field` (a counter, or real_time / cpu_time) in every repetition of `benchmark`."""
    with open(os.path.join(out, name + ".json")) as f:
        report = json.load(f)
    return [b[field] for b in report["benchmarks"]
            if b.get("run_type") == "iteration" and b["run_name"].startswith(benchmark)]


def median(values):
    return statistics.median(values) if values else float("nan")


def first_number(name, pattern):
    with open(os.path.join(out, name)) as f:
        found = re.search(pattern, f.read())
    return float(found.group(1)) if found else float("nan")


rows = []


def row(figure, value, unit, target, limit=None, lower_is_better=True):
    """One line of the table; with a limit, whether the figure meets it and by how much it misses."""
    shown = f"{value:.2f} {unit}"
    if limit is None:
        verdict = "reported"
    elif value != value:
        verdict = "not measured"
    else:
        miss = value - limit if lower_is_better else limit - value
        verdict = "meets" if miss <= 0 else f"misses by {miss:.2f} {unit}"
    rows.append(f"| {figure} | {shown} | {target} | {verdict} |")


# Frame pacing, sleeping then spinning, and the pure busy-wait build on the same display.
paced, spinning = "BM_PacingSleepsThenSpins", "BM_PacingSpinsTheWholeWait"
row("frame period, shortest of 2,000 frames", median(runs("pacing", paced, "min_ms")), "ms",
    "never below 14.0 ms", 14.0, lower_is_better=False)
period = median(runs("pacing", paced, "median_ms"))
row("frame period, median", period, "ms", "within 0.3 ms of 14 ms", 14.3)
row("frame period, 99th percentile", median(runs("pacing", paced, "p99_ms")), "ms",
    "within 1 ms of 14 ms", 15.0)
sleeping_cpu = median(runs("pacing", paced, "cpu_ms_per_frame"))
spinning_cpu = median(runs("pacing_busy", spinning, "cpu_ms_per_frame"))
row("CPU per paced frame", sleeping_cpu, "ms", "reported", None)
row("CPU per frame, busy-wait build", spinning_cpu, "ms", "reported", None)
row("CPU per paced frame against the busy-wait", 100 * sleeping_cpu / spinning_cpu, "%", "20% or less", 20.0)
single_cpu = median(runs("pacing_single", paced, "cpu_ms_per_frame"))
row("CPU per paced frame, LP_NUM_THREADS=0, against the busy-wait", 100 * single_cpu / spinning_cpu, "%",
    "20% or less", 20.0)

# One game frame's drawing on Mesa's software renderer (process CPU time).
row("drawing one game frame, LP_NUM_THREADS=0", median(runs("drawing_single", "BM_DrawGameFrame", "cpu_time")),
    "ms CPU", "reported", None)
row("drawing one game frame, default threads", median(runs("drawing_default", "BM_DrawGameFrame", "cpu_time")),
    "ms CPU", "reported", None)


def run_lines(name):
    """The "run N: ..." lines of a text output, as lists of their numbers; none when it is missing."""
    path = os.path.join(out, name)
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [[float(n) for n in re.findall(r"[0-9]+(?:\.[0-9]+)?", line.split(":", 1)[1])]
                for line in f if re.match(r"run [0-9]+: [0-9]", line)]


# The real programs measured from outside (bench/real_program.sh): CPU per frame, % of a core, frames a
# second, resident MB, one list per run.
def real(name, column):
    return median([numbers[column] for numbers in run_lines(name)])


peer_cpu, peer_core, peer_rate, peer_memory = (real("peer.txt", column) for column in range(4))

# The game's scenes (bench_redraw, only the changed area redrawn): files redraw_<size>_<renderer>.
def scene(name, benchmark, field):
    path = os.path.join(out, name + ".json")
    return median(runs(name, f"{benchmark}/partial:1/", field)) if os.path.exists(path) else float("nan")


def ms_and_core(name, benchmark):
    return scene(name, benchmark, "cpu_ms_per_frame"), scene(name, benchmark, "core_percent")


peer_rows = []


def peer_row(figure, renderer, value, text, peer, target, limit, unit="ms"):
    """One line of the table against the peer; with a limit, whether ours meets it and by how much it misses."""
    if limit is None:
        verdict = "reported"
    elif value != value or limit != limit:
        verdict = "not measured"
    else:
        miss = value - limit
        verdict = "meets" if miss <= 0 else f"misses by {miss:.{2 if miss >= 0.01 else 3}f} {unit}"
    peer_rows.append(f"| {figure} | {renderer} | {text} | {peer} | {target} | {verdict} |")


def shown(value, unit, core=None):
    text = f"{value:.{3 if value < 1 else 2}f} {unit}"
    return text if core is None else f"{text} ({core:.1f} % of a core)"


def ours(name, benchmark):
    ms, core = ms_and_core(name, benchmark)
    return ms, shown(ms, "ms", core)


still_core_limit = 100 * 0.15 / 14.0
peer_shown = shown(peer_cpu, "ms", peer_core)
for renderer in renderers:
    peer_row("a game in play, 1 x", renderer, *ours(f"redraw_1x_{renderer}", "BM_GameInPlay"), peer_shown,
             f"a third of the peer's: {peer_cpu / 3:.2f} ms", peer_cpu / 3)
    peer_row("a game in play, full screen 1920 x 1080", renderer, *ours(f"redraw_full_{renderer}", "BM_GameInPlay"),
             peer_shown + ", at 1 x", f"half of the peer's at 1 x: {peer_cpu / 2:.2f} ms", peer_cpu / 2)
    for size, where in (("1x", "1 x"), ("full", "full screen 1920 x 1080")):
        peer_row(f"pointer moving over the still screen, {where}", renderer,
                 *ours(f"redraw_{size}_{renderer}", "BM_PointerMoving"), "", "0.5 ms or less", 0.5)
    for size, where in (("1x", "1 x"), ("full", "full screen 1920 x 1080")):
        peer_row(f"still screen (game over, pointer still), {where}", renderer,
                 *ours(f"redraw_{size}_{renderer}", "BM_StillScreen"), "", "0.15 ms or less", 0.15)
    play = f"play_{renderer}.txt"
    cpu, core, rate = real(play, 0), real(play, 1), real(play, 2)
    peer_row("a game in play, 1 x, the real program measured as the peer is (10 s)", renderer, cpu,
             f"{shown(cpu, 'ms', core)} a presented frame, {rate:.1f} frames presented a second",
             f"{peer_shown}, {peer_rate:.1f} frames a second", "reported beside the peer's", None)
    start_screen = f"start_screen_{renderer}.txt"
    core, rate = real(start_screen, 1), real(start_screen, 2)
    peer_row("start screen, pointer still, the real program (10 s)", renderer, core,
             f"{core:.2f} % of a core, {rate:.1f} frames presented a second", "",
             f"0.15 ms a frame: {still_core_limit:.2f} % of a core", still_core_limit, "%")
    startup = first_number(f"startup_{renderer}.txt", r"answered at once: median ([0-9.]+) ms")
    peer_row("start-up to first frame, dialog answered at once", renderer, startup, shown(startup, "ms"), "",
             "250 ms or less", 250.0)
    memory = first_number(f"memory_{renderer}.txt", r"median ([0-9.]+) MB")
    peer_row("resident memory while playing", renderer, memory, shown(memory, "MB"), shown(peer_memory, "MB"),
             "reported against the peer's", None)

for renderer in renderers:
    for size, where in (("1x", "1 x"), ("full", "full screen")):
        name = f"redraw_{size}_{renderer}"
        row(f"frame period in play, {where}, VUMO_RENDERER={renderer}, shortest of 1,000 frames",
            scene(name, "BM_GameInPlay", "min_ms"), "ms", "never below 14.0 ms", 14.0, lower_is_better=False)
        row(f"frame period in play, {where}, VUMO_RENDERER={renderer}, median",
            scene(name, "BM_GameInPlay", "median_ms"), "ms", "within 0.3 ms of 14 ms", 14.3)
        row(f"frame period in play, {where}, VUMO_RENDERER={renderer}, 99th percentile",
            scene(name, "BM_GameInPlay", "p99_ms"), "ms", "within 1 ms of 14 ms", 15.0)
        row(f"pixels redrawn per frame in play, {where}, VUMO_RENDERER={renderer}",
            scene(name, "BM_GameInPlay", "redrawn_pixels_per_frame"), "pixels", "reported")
        row(f"frame composer's memory, {where}, VUMO_RENDERER={renderer}",
            scene(name, "BM_StillScreen", "memory_bytes") / 1e6, "MB", "reported")

period_ms = 512 / 44100 * 1000
row("effect latency, playSample to first sample out", median(runs("sound", "BM_EffectLatency", "median_ms")),
    "ms", f"one period ({period_ms:.2f} ms) + 2 ms", period_ms + 2)
row("effect latency, worst of 100", median(runs("sound", "BM_EffectLatency", "worst_ms")), "ms", "reported", None)
row("music refill of one half (4096 frames)", median(runs("sound", "BM_RefillOneHalf", "real_time")), "ms",
    "2 ms or less", 2.0)
out_of_place = median(runs("music", "BM_MusicUnderLoad", "replayed_or_skipped"))
row(f"music halves replayed or skipped, {soak} s with all cores busy", out_of_place, "halves", "zero", 0.0)
row("mixing one period, 13 voices", median(runs("sound", "BM_MixOnePeriodThirteenVoices", "real_time")), "µs",
    "reported", None)


def machine():
    cpu = "unknown processor"
    try:
        with open("/proc/cpuinfo") as f:
            found = re.search(r"model name\s*:\s*(.*)", f.read())
            cpu = found.group(1) if found else cpu
    except OSError:
        pass
    renderer = subprocess.run(["sh", "-c", "dpkg-query -W -f='${Version}' libgl1-mesa-dri 2>/dev/null"],
                              capture_output=True, text=True).stdout or "unknown"
    return f"{cpu}, {os.cpu_count()} logical cores, Linux {platform.release()}, Mesa {renderer} (llvmpipe under Xvfb)"


notes = "\n## Notes\n\nWhy a figure misses its target, and what the figures leave out.\n"
if os.path.exists(target_file):
    with open(target_file) as f:
        old = f.read()
    if "\n## Notes\n" in old:
        notes = old[old.index("\n## Notes\n"):]

stages = []
with open(os.path.join(out, "stages.txt")) as f:
    for line in f:
        seconds, name = line.rstrip("\n").split(" ", 1)
        stages.append(f"| {name} | {int(seconds) // 60} min {int(seconds) % 60:02d} s |")

with open(target_file, "w") as f:
    f.write("# Performance\n\n")
    f.write("Written whole by `tools/bench.sh` (all above \"## Notes\"): each figure is the median of "
            f"{run_count} run{'s' if run_count != 1 else ''} of the benchmarks in `bench/` (a Release build), "
            "beside its target.\n\n")
    f.write(f"- Machine: {machine()}\n")
    f.write(f"- Date: {datetime.datetime.now(datetime.timezone.utc):%Y-%m-%d %H:%M} UTC\n\n")
    f.write("## Against the peer and the targets\n\n"
            "The game's scenes per renderer, as `VUMO_RENDERER` asks for it, beside frozen-bubble's 1-player game "
            f"({peer_rate:.1f} frames a second). Scenes: `bench/bench_redraw`, the process's CPU time per paced "
            "frame of the game's own frame loop, only the changed area redrawn (300 frames of each still scene, "
            "1,000 of play with a throw every 3 s; 1 x is a 640 x 480 window on a 1024 x 768 display). The peer, "
            "the start screen and the real program in play: `bench/real_program.sh`, the program from outside, "
            "its CPU time (`/proc/PID/stat`) over 10 s divided by the frames it presented "
            "(`tools/frame_counter.cpp`, preloaded); the game presents only the frames that changed. Start-up: `bench/bench_startup`; memory: `tools/resident_memory.sh` and the peer's "
            "resident size at the end of its 10 s.\n\n")
    f.write("| figure | VUMO_RENDERER | ours | frozen-bubble | target | verdict |\n|---|---|---|---|---|---|\n")
    f.write("\n".join(peer_rows) + "\n")
    f.write("\n## The engine\n\n| figure | median | target | verdict |\n|---|---|---|---|\n")
    f.write("\n".join(rows) + "\n")
    f.write("\n## How long `tools/bench.sh` took\n\n| stage | time |\n|---|---|\n")
    f.write("\n".join(stages) + "\n")
    f.write(notes)
