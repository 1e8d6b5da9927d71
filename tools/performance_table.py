#!/usr/bin/python3
"""Writes docs/PERFORMANCE.md from the outputs of tools/bench.sh.

Usage: performance_table.py OUTPUT_DIR PERFORMANCE_MD SOAK_SECONDS
Each figure is the median over the runs; the text under "## Notes" in the old file is kept.
"""
import datetime
import json
import os
import platform
import re
import statistics
import subprocess
import sys

out, target_file, soak = sys.argv[1], sys.argv[2], int(sys.argv[3])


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


# Frame pacing, sleeping then spinning, and the pure busy-wait build on the same run.
paced, spinning = "BM_PacingSleepsThenSpins", "BM_PacingSpinsTheWholeWait"
row("frame period, shortest of 2,000 frames", median(runs("pacing", paced, "min_ms")), "ms",
    "never below 14.0 ms", 14.0, lower_is_better=False)
period = median(runs("pacing", paced, "median_ms"))
row("frame period, median", period, "ms", "within 0.3 ms of 14 ms", 14.3)
row("frame period, 99th percentile", median(runs("pacing", paced, "p99_ms")), "ms",
    "within 1 ms of 14 ms", 15.0)
sleeping_cpu = median(runs("pacing", paced, "cpu_ms_per_frame"))
spinning_cpu = median(runs("pacing", spinning, "cpu_ms_per_frame"))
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

# The game's frames (bench_redraw): only the changed area redrawn, against the whole frame redrawn, in
# the same run. Files redraw_<size>[_single]; scenes BM_<scene>/partial:1 and /partial:0.
def scene(name, benchmark, partial, field):
    return median(runs(name, f"{benchmark}/partial:{1 if partial else 0}/", field))


def against_whole(name, benchmark):
    return 100 * scene(name, benchmark, True, "cpu_ms_per_frame") / scene(name, benchmark, False,
                                                                          "cpu_ms_per_frame")


threads = (("", "default threads"), ("_single", "LP_NUM_THREADS=0"))
for size, where, limit in (("1x", "1 x", 2.0), ("full", "full screen 1920 x 1080", 2.0), ("2x", "2 x", None)):
    for suffix, rasteriser in threads:
        row(f"still screen, pointer still, {where}, {rasteriser}: CPU", scene(f"redraw_{size}{suffix}",
            "BM_StillScreen", True, "core_percent"), "% of one core",
            "2% or less" if limit else "reported", limit)
for suffix, rasteriser in threads:
    row(f"pointer moving over the still screen, 1 x, {rasteriser}: CPU against the full redraw",
        against_whole(f"redraw_1x{suffix}", "BM_PointerMoving"), "%", "15% or less", 15.0)
for suffix, rasteriser in threads:
    row(f"game in play, 1 x, {rasteriser}: CPU against the full redraw",
        against_whole(f"redraw_1x{suffix}", "BM_GameInPlay"), "%", "25% or less", 25.0)
for size, where in (("1x", "1 x"), ("2x", "2 x"), ("full", "full screen")):
    for suffix, rasteriser in threads:
        row(f"game in play, {where}, {rasteriser}: CPU per frame, changed area redrawn",
            scene(f"redraw_{size}{suffix}", "BM_GameInPlay", True, "cpu_ms_per_frame"), "ms", "reported")
for size, where in (("1x", "1 x"), ("2x", "2 x"), ("full", "full screen")):
    for suffix, rasteriser in threads:
        name = f"redraw_{size}{suffix}"
        row(f"showing the frame once, nothing redrawn, {where}, {rasteriser}",
            2 * (scene(name, "BM_StillScreenShownEveryOtherFrame", True, "cpu_ms_per_frame") -
                 scene(name, "BM_StillScreen", True, "cpu_ms_per_frame")), "ms CPU", "reported")
for size, where in (("1x", "1 x"), ("full", "full screen")):
    name = f"redraw_{size}"
    row(f"frame period in play, {where}, shortest of 1,000 frames",
        scene(name, "BM_GameInPlay", True, "min_ms"), "ms", "never below 14.0 ms", 14.0, lower_is_better=False)
    row(f"frame period in play, {where}, median", scene(name, "BM_GameInPlay", True, "median_ms"), "ms",
        "within 0.3 ms of 14 ms", 14.3)
    row(f"frame period in play, {where}, 99th percentile", scene(name, "BM_GameInPlay", True, "p99_ms"), "ms",
        "within 1 ms of 14 ms", 15.0)
for size, where in (("1x", "1 x and 2 x"), ("full", "full screen 1920 x 1080")):
    row(f"frame composer's video and list memory, {where}",
        scene(f"redraw_{size}", "BM_StillScreen", True, "memory_bytes") / 1e6, "MB", "reported")

# Every scene at every size, for the second table.
frame_rows = []
configurations = [(size, where, suffix, rasteriser) for size, where in
                  (("1x", "1 x"), ("2x", "2 x"), ("full", "full screen")) for suffix, rasteriser in threads]
configurations += [(size, where, suffix, rasteriser) for size, where in (("1x", "1 x"), ("full", "full screen"))
                   for suffix, rasteriser in (("_one_thread", "LP_NUM_THREADS=1"), ("_two_threads", "LP_NUM_THREADS=2"))]
scenes = (("BM_StillScreen", "still screen"), ("BM_PointerMoving", "pointer moving"), ("BM_GameInPlay", "game in play"),
          ("BM_StillScreenShownEveryOtherFrame", "still screen shown every other frame"))
for size, where, suffix, rasteriser in configurations:
    name = f"redraw_{size}{suffix}"
    if not os.path.exists(os.path.join(out, name + ".json")):
        continue
    for benchmark, what in scenes:
        partial = scene(name, benchmark, True, "cpu_ms_per_frame")
        whole = scene(name, benchmark, False, "cpu_ms_per_frame")
        whole_shown = f"{whole:.2f} ms" if whole == whole else "-"
        ratio = f"{100 * partial / whole:.0f} %" if whole == whole else "-"
        frame_rows.append(
            f"| {what} | {where} | {rasteriser} | {partial:.2f} ms | "
            f"{scene(name, benchmark, True, 'core_percent'):.1f} % | {whole_shown} | {ratio} | "
            f"{scene(name, benchmark, True, 'redrawn_pixels_per_frame'):.0f} | "
            f"{scene(name, benchmark, True, 'changed_frames_percent'):.0f} % | "
            f"{scene(name, benchmark, True, 'median_ms'):.2f} / {scene(name, benchmark, True, 'p99_ms'):.2f} ms |")

row("start-up to first frame, dialog answered at once",
    first_number("startup.txt", r"median ([0-9.]+) ms"), "ms", "300 ms or less", 300.0)

# Start-up in turn with an older build, when tools/bench.sh was given one.
pairs = os.path.join(out, "startup_pairs.txt")
if os.path.exists(pairs):
    with open(pairs) as f:
        timed = [words for words in (line.split() for line in f)
                 if len(words) >= 2 and words[0] in ("this", "baseline")]
    # A failed run reads -1.
    timed = [words for words in timed if float(words[1]) >= 0]
    this = median([float(words[1]) for words in timed if words[0] == "this"])
    baseline = median([float(words[1]) for words in timed if words[0] == "baseline"])
    row("start-up to first frame, in turn with the older build: the older build", baseline, "ms", "reported")
    row("start-up to first frame, in turn with the older build: this build", this, "ms",
        "no slower than the older build", baseline)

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
row("resident memory while playing", first_number("memory.txt", r"median ([0-9.]+) MB"), "MB", "reported", None)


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

with open(target_file, "w") as f:
    f.write("# Performance\n\n")
    f.write("Written by `tools/bench.sh`: each figure is the median of several runs of the benchmarks in "
            "`bench/` (a Release build), beside its target.\n\n")
    f.write(f"- Machine: {machine()}\n")
    f.write(f"- Date: {datetime.datetime.now(datetime.timezone.utc):%Y-%m-%d %H:%M} UTC\n\n")
    f.write("| figure | median | target | verdict |\n|---|---|---|---|\n")
    f.write("\n".join(rows) + "\n")
    f.write("\n## The game's frames\n\n"
            "`bench/bench_redraw`: process CPU time per paced frame of the game's own frame loop (300 frames "
            "of each still scene, 1,000 of play), with only the changed area redrawn and, in the same run, "
            "with the whole frame redrawn every frame; medians of the runs. 1 x is a 640 x 480 window on a "
            "1024 x 768 display, 2 x a 1280 x 960 window and full screen the whole of a 1920 x 1080 display. "
            "\"Shown every other frame\" is the still screen exposed every other frame: a present with nothing "
            "redrawn costs twice its difference from the still screen.\n\n")
    f.write("| scene | size | rasteriser | changed area: CPU per frame | of one core | whole frame: CPU per frame "
            "| changed against whole | pixels redrawn per frame | frames with a change "
            "| frame period, median / 99th percentile |\n")
    f.write("|---|---|---|---|---|---|---|---|---|---|\n")
    f.write("\n".join(frame_rows) + "\n")
    f.write(notes)
