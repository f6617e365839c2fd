#!/usr/bin/env python3
"""The table of bench/run.sh, from the raw outputs of one run.

    report.py RUN_DIR [--write BENCHMARKS.md]

RUN_DIR holds what run.sh gathered: machine.txt, programs.txt ("KIND NAME STATUS SECONDS"
a line), each program's NAME.out and NAME.err, NAME.json for Google Benchmark programs, and
session-NAME.out of each desktop session. Figures are the lines "figure: NAME = VALUE UNIT"
of any output, and every benchmark of the JSON (its real time per iteration). Each figure
in a unit of time is also given as a multiple of the memcpy of one 800 x 600 16-bit frame
measured in the same run. Prints the table; with --write, also replaces the generated part
of BENCHMARKS.md, keeping what was written there by hand. Exits 1 when a program failed.
"""

import json
import re
import sys
from pathlib import Path

REFERENCE = ("reference_bench", "BM_MemcpyFrame")
MARKER = "<!-- Everything below is written by bench/run.sh --write. -->"

FIGURE_LINE = re.compile(r"^figure:\s*(\S+)\s*=\s*(\S+)\s*(.*)$")
NOTE_LINE = re.compile(r"^note:\s*(.*)$")
TIME_UNIT = re.compile(r"^(ns|us|µs|ms|s)(?![A-Za-z])")
NS_PER = {"ns": 1.0, "us": 1e3, "µs": 1e3, "ms": 1e6, "s": 1e9}

# The desktop sessions: each figure's words ("Xvfb" stands for the session's display server),
# and the goal it is chased towards, if any: (session, key) -> goal.
SESSION_FIGURES = [
    ("exec_to_dialog", "exec → welcome dialog drawn (median of the starts)"),
    ("play_to_window", "Play → game window mapped (median)"),
    ("play_to_menu", "Play → first menu frame, SDL's default audio driver (median)"),
    ("play_to_menu_slowest", "Play → first menu frame, slowest start"),
    ("menu_cpu", "CPU of the game, still main menu"),
    ("menu_server_cpu", "CPU of Xvfb, still main menu"),
    ("menu_fps", "frames presented, still main menu"),
    ("attract_cpu", "CPU of the game, attract show"),
    ("attract_server_cpu", "CPU of Xvfb, attract show"),
    ("attract_fps", "frames presented, attract show"),
    ("attract_interval_median", "frame interval, attract show: median"),
    ("attract_interval_p1", "frame interval, attract show: 1st percentile"),
    ("attract_interval_p99", "frame interval, attract show: 99th percentile"),
    ("attract_interval_max", "frame interval, attract show: longest"),
    ("attract_within", "frame intervals of 13.5–15.5 ms, attract show"),
    ("attract_interval_p99_client", "frame interval, attract show: 99th percentile (driver's clock)"),
    ("attract_within_client", "frame intervals of 13.5–15.5 ms, attract show (driver's clock)"),
    ("play_cpu", "CPU of the game in play"),
    ("play_server_cpu", "CPU of Xvfb in play"),
    ("play_fps", "frames presented in play"),
    ("play_interval_median", "frame interval in play: median"),
    ("play_interval_p1", "frame interval in play: 1st percentile"),
    ("play_interval_p99", "frame interval in play: 99th percentile"),
    ("play_interval_max", "frame interval in play: longest"),
    ("play_within", "frame intervals of 13.5–15.5 ms in play"),
    ("play_interval_p99_client", "frame interval in play: 99th percentile (driver's clock)"),
    ("play_within_client", "frame intervals of 13.5–15.5 ms in play (driver's clock)"),
    ("peak_rss", "peak resident memory (VmHWM), whole session"),
    ("threads_most", "most threads at once"),
    ("quit_time", "SIGTERM → program ended"),
    ("continue_sigterm", "Continue → the game SIGTERM kept is back (10 s of play)"),
    ("continue_1h", "Continue → a game of an hour of play is back"),
]
GOALS = {
    ("windowed", "play_cpu"): "≤ 6",
    ("windowed", "menu_cpu"): "≤ 3",
    ("fullscreen", "play_cpu"): "≤ 15",
    ("windowed", "play_within"): "≥ 99",
    ("fullscreen", "play_within"): "≥ 99",
    ("windowed", "play_interval_p99"): "< 16",
    ("fullscreen", "play_interval_p99"): "< 16",
    ("windowed", "peak_rss"): "< 64",
    ("windowed", "threads_most"): "≤ 6",
    ("windowed", "play_to_menu"): "< 300",
    ("windowed", "continue_1h"): "< 1000",
    ("fullscreen", "continue_1h"): "< 1000",
    ("wayland-windowed", "play_cpu"): "≤ 2",
    ("wayland-fullscreen", "play_cpu"): "≤ 4",
    ("wayland-windowed", "play_within"): "≥ 99",
    ("wayland-fullscreen", "play_within"): "≥ 99",
    ("wayland-windowed", "peak_rss"): "< 48",
    ("wayland-fullscreen", "peak_rss"): "< 48",
    ("wayland-windowed", "threads_most"): "≤ 2",
    ("wayland-fullscreen", "threads_most"): "≤ 2",
}
SESSIONS = [
    ("windowed", "Real program, windowed: Xvfb 1280×800, no window manager"),
    ("fullscreen", "Real program, full screen: Xvfb 1920×1080, openbox"),
    ("wayland-windowed", "Real program natively on Wayland, windowed: sway 1280×800 (headless, pixman)"),
    ("wayland-fullscreen", "Real program natively on Wayland, full screen: sway 1920×1080 (headless, pixman)"),
]
SERVERS = {"wayland-windowed": "sway", "wayland-fullscreen": "sway"}
# In-process figures with a goal, as multiples of the memcpy.
RATIO_GOALS = {
    ("present_bench", "BM_FrameOfPlay/Windowed"): "≤ 3×",
    ("continue_bench", "continue_1h"): "< 1000 ms",
}
BENCH_SUFFIXES = re.compile(r"(/(manual_time|real_time|process_time|min_time:[^/]*|iterations:[0-9]+))+$")


def number(value):
    if value is None:
        return "—"
    magnitude = abs(value)
    if value == int(value) and magnitude < 1e6:
        return str(int(value))
    if magnitude >= 100:
        return f"{value:.0f}"
    if magnitude >= 10:
        return f"{value:.1f}"
    if magnitude >= 1:
        return f"{value:.2f}"
    return f"{value:.3g}"


def ratio(value, unit, reference_ns):
    match = TIME_UNIT.match(unit)
    if not match or reference_ns is None or value is None:
        return ""
    r = value * NS_PER[match.group(1)] / reference_ns
    return f"{r:.1f}×" if r >= 10 else f"{r:.2f}×"


def read_lines(path):
    try:
        return path.read_text(errors="replace").splitlines()
    except OSError:
        return []


def median(values):
    values = sorted(values)
    middle = len(values) // 2
    return values[middle] if len(values) % 2 else (values[middle - 1] + values[middle]) / 2


def figure_lines(path):
    """The figures and notes of one output file: [(name, value, unit)], [note]. A figure
    printed more than once (a benchmark repeated) stands as the median of its values."""
    values, units, notes = {}, {}, []
    for line in read_lines(path):
        if m := FIGURE_LINE.match(line.strip()):
            try:
                value = float(m.group(2))
            except ValueError:
                continue
            values.setdefault(m.group(1), []).append(value)
            units[m.group(1)] = m.group(3).strip()
        elif m := NOTE_LINE.match(line.strip()):
            notes.append(m.group(1))
    return [(name, median(v), units[name]) for name, v in values.items()], notes


def benchmark_rows(path):
    """The benchmarks of a Google Benchmark JSON file: [(name, value, unit, error)]."""
    try:
        data = json.loads(path.read_text())
    except (OSError, ValueError):
        return []
    entries = data.get("benchmarks", [])
    # With repetitions, the medians stand for the runs.
    if any(e.get("run_type") == "aggregate" for e in entries):
        entries = [e for e in entries if e.get("aggregate_name") == "median"]
    rows = []
    for e in entries:
        name = BENCH_SUFFIXES.sub("", e.get("run_name", e.get("name", "?")))
        name = name.removesuffix("_median")
        if e.get("error_occurred"):
            rows.append((name, None, "", e.get("error_message", "error")))
        else:
            rows.append((name, e.get("real_time"), e.get("time_unit", "ns"), None))
    return rows


def last_words(path, count=3):
    lines = [l for l in read_lines(path) if l.strip() and "ALSA lib" not in l]
    return " / ".join(lines[-count:])


class Table:
    def __init__(self):
        self.lines = ["| Figure | Value | Unit | × memcpy | Goal |", "|---|---|---|---|---|"]

    def section(self, title):
        self.lines.append(f"| **{title}** | | | | |")

    def row(self, label, value, unit, times="", goal=""):
        self.lines.append(f"| {label} | {value} | {unit} | {times} | {goal} |")


def build(run):
    machine = {}
    for line in read_lines(run / "machine.txt"):
        key, _, value = line.partition(": ")
        machine[key] = value
    short = machine.get("mode") == "short"
    programs = []
    for line in read_lines(run / "programs.txt"):
        parts = line.split()
        if len(parts) == 4:
            programs.append((parts[0], parts[1], int(parts[2]), float(parts[3])))

    problems, notes = [], []
    reference_ns = None
    in_process = []  # (program, name, value, unit, error)
    for kind, name, status, _ in programs:
        if kind == "session":
            continue
        figures, program_notes = figure_lines(run / f"{name}.out")
        notes += [f"{name}: {n}" for n in program_notes]
        rows = [(n, v, u, None) for n, v, u in figures]
        if kind == "gbench":
            rows = benchmark_rows(run / f"{name}.json") + rows
        for n, v, u, error in rows:
            in_process.append((name, n, v, u, error))
            if (name, n) == REFERENCE and v is not None:
                reference_ns = v * NS_PER.get(u, 1.0)
        cut_short = short and kind == "plain" and status == 124
        if cut_short:
            notes.append(f"{name}: cut off after a few seconds (short form)")
        elif status != 0:
            problems.append(f"{name} failed (status {status}): {last_words(run / f'{name}.err')}")

    table = Table()
    for session, title in SESSIONS:
        status = next((p[2] for p in programs if p[0] == "session" and p[1] == session), None)
        if status is None:
            continue
        table.section(title)
        figures, session_notes = figure_lines(run / f"session-{session}.out")
        notes += session_notes
        found = {n.removeprefix(session + "_"): (v, u) for n, v, u in figures}
        known = [key for key, _ in SESSION_FIGURES]
        for key, words in SESSION_FIGURES:
            if key in found:
                value, unit = found[key]
                words = words.replace("Xvfb", SERVERS.get(session, "Xvfb"))
                table.row(words, number(value), unit, goal=GOALS.get((session, key), ""))
        for key, (value, unit) in found.items():
            if key not in known:
                table.row(key, number(value), unit)
        if status != 0:
            problems.append(
                f"the {session} session failed (status {status}): "
                + last_words(run / f"session-{session}.err", 6)
            )

    table.section("In process: each beside the memcpy of one 800×600 16-bit frame, same run")
    if reference_ns is None:
        problems.append("no memcpy reference figure: the multiples are missing")

    def order(item):
        program = item[0]
        return (program != REFERENCE[0], program != "present_bench", program)

    for program, name, value, unit, error in sorted(in_process, key=order):
        label = f"{program}: {name}"
        if error is not None:
            table.row(label, "skipped", error)
            continue
        table.row(
            label,
            number(value),
            unit,
            ratio(value, unit, reference_ns),
            RATIO_GOALS.get((program, name), ""),
        )

    out = []
    header = "Short run: every step for a few seconds; no figure means much." if short else ""
    if header:
        out += [header, ""]
    out += [
        f"Run on {machine.get('date', '?')}: {machine.get('cpu', '?')}, "
        f"{machine.get('cores', '?')} cores, {machine.get('memory', '?')}, "
        f"{machine.get('kernel', '?')}, Xvfb {machine.get('xvfb', '?')}, "
        f"SDL {machine.get('sdl', '?')}, sound device: {machine.get('sound device', '?')}; "
        f"load {machine.get('load', '?')}.",
        "",
        f"Built {machine.get('build', '?')} with {machine.get('compiler', '?')}, "
        f"commit {machine.get('commit', '?')}.",
        "",
    ]
    out += table.lines
    out += ["", "Programs: " + ", ".join(
        f"{name} {'ok' if status == 0 else f'status {status}'} ({seconds:.0f} s)"
        for _, name, status, seconds in programs
    ) + "."]
    if notes:
        out += ["", "Notes:", ""] + [f"- {n}" for n in notes]
    if problems:
        out += ["", "Problems:", ""] + [f"- {p}" for p in problems]
    return "\n".join(out) + "\n", not problems


TEMPLATE = """# Benchmarks

`bench/run.sh` builds the Release tree (build/bench), runs every benchmark program of
`bench/` and the real game on private Xvfb desktops, and prints the table below;
`bench/run.sh --write` puts its output here. The figures are those of one machine at one
time: compare runs of the same machine, and read the in-process ones as multiples of the
memcpy of one frame, which carries better from one machine to the next.

## What changed since the last run

Written by hand at each run that follows a change worth measuring.

"""


def write(path, text):
    try:
        old = path.read_text()
    except OSError:
        old = TEMPLATE
    kept = old.split(MARKER)[0].rstrip("\n") + "\n\n" if MARKER in old else old.rstrip("\n") + "\n\n"
    path.write_text(kept + MARKER + "\n\n## Latest run\n\n" + text)


def main(argv):
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != "--write"):
        print("usage: report.py RUN_DIR [--write BENCHMARKS.md]", file=sys.stderr)
        return 2
    text, ok = build(Path(argv[1]))
    sys.stdout.write(text)
    if len(argv) == 4:
        write(Path(argv[3]), text)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
