#!/usr/bin/env bash
# bench/run.sh: builds the Release tree, runs every benchmark program and the real game on
# private X desktops, and prints one table of figures.
#
#   bench/run.sh [--short] [--write] [--build-dir DIR] [--no-build] [--keep]
#
#   --short       every step for a few seconds: shows that the command works, judges nothing
#   --write       also puts the table, the machine and the date into BENCHMARKS.md
#   --build-dir   the build tree (default build/bench, configured as Release)
#   --no-build    takes the tree as it is
#   --keep        keeps the folder of raw outputs (its path is printed)
#
# The in-process figures come from each program of bench/ (its "figure: NAME = VALUE UNIT"
# lines and, for Google Benchmark programs, their JSON); the real program is measured by
# bench/harness/desktop_session on an Xvfb desktop of 1280x800 (windowed, no window manager)
# and one of 1920x1080 with openbox (full screen), and natively on Wayland on two sway
# desktops of the same sizes (headless, pixman). Needs Xvfb, openbox, the X11 XTEST and
# DAMAGE libraries, sway, wtype and python3 (scripts/install-deps.sh test); where Xvfb or openbox
# is missing, the short form skips with status 77 and the full form fails; where sway or
# wtype is missing, the short form leaves the Wayland sessions out. The figures are only as
# steady as the machine: run it on an idle one, for instance under `taskset -c 2-15`.
set -euo pipefail
export LC_ALL=C

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build/bench"
SHORT=0
WRITE=0
BUILD_TREE=1
KEEP=0

say() { echo "bench: $*" >&2; }
seconds_since() { awk -v from="$1" -v to="$EPOCHREALTIME" 'BEGIN { printf "%.1f", to - from }'; }
die() {
    echo "bench: $*" >&2
    exit 1
}

while [ $# -gt 0 ]; do
    case "$1" in
    --short) SHORT=1 ;;
    --write) WRITE=1 ;;
    --build-dir)
        [ $# -ge 2 ] || die "--build-dir needs a folder"
        BUILD=$(realpath -m "$2")
        shift
        ;;
    --no-build) BUILD_TREE=0 ;;
    --keep) KEEP=1 ;;
    *)
        echo "usage: bench/run.sh [--short] [--write] [--build-dir DIR] [--no-build] [--keep]" >&2
        exit 2
        ;;
    esac
    shift
done
[ $SHORT -eq 1 ] && [ $WRITE -eq 1 ] && die "--write takes the figures of a full run, not of --short"

# A missing desktop tool means this machine cannot run the desktop steps at all: the short
# form (the test run) skips, the full form says what to install.
missing() {
    if [ $SHORT -eq 1 ]; then
        say "skipped: $1"
        exit 77
    fi
    die "$1; scripts/install-deps.sh test installs it"
}
command -v Xvfb >/dev/null || missing "Xvfb is not installed"
command -v openbox >/dev/null || missing "openbox is not installed"
command -v python3 >/dev/null || die "python3 is not installed; scripts/install-deps.sh test installs it"
WAYLAND=1
for tool in sway wtype setpriv; do
    if ! command -v "$tool" >/dev/null; then
        [ $SHORT -eq 1 ] || die "$tool is not installed; scripts/install-deps.sh test installs it"
        say "no Wayland sessions: $tool is not installed"
        WAYLAND=0
    fi
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tazzle-bench.XXXXXX")
CHILDREN=()
RUNTIME_DIRS=()
RUNNING=""
# Every process started here ends with the script, however it ends: they are ended here,
# and each also carries a parent-death signal for the case of a script killed outright.
cleanup() {
    local pid
    for pid in $RUNNING "${CHILDREN[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    for pid in $RUNNING "${CHILDREN[@]}"; do
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.2
        done
        kill -KILL "$pid" 2>/dev/null || true
    done
    if [ $KEEP -eq 1 ]; then say "raw outputs kept in $WORK"; else rm -rf "$WORK"; fi
    for dir in "${RUNTIME_DIRS[@]}"; do rm -rf "$dir"; done
}
# Runs a measured step, no longer than LIMIT seconds, and waits for it where a signal can
# still reach the script; its status is that of the step (124 when it was cut off).
step() { # LIMIT COMMAND...
    local limit=$1 status=0
    shift
    setpriv --pdeathsig KILL timeout -k 10 "$limit" setpriv --pdeathsig KILL "$@" </dev/null &
    RUNNING=$!
    wait "$RUNNING" || status=$?
    RUNNING=""
    return $status
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# --- the Release tree --------------------------------------------------------------
# Built without -Werror: at -O3 GCC 12 warns falsely inside std::string in some tests, and
# the warning-free check belongs to the test command's build, not to the measurements.
if [ $BUILD_TREE -eq 1 ]; then
    say "building the Release tree in $BUILD"
    if ! cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTAZZLE_BUILD_DATA=ON \
        -DTAZZLE_WERROR=OFF -DTAZZLE_SANITIZE= >"$WORK/configure.log" 2>&1; then
        tail -n 30 "$WORK/configure.log" >&2
        die "configuring $BUILD failed"
    fi
    if ! cmake --build "$BUILD" --target tazzle_bench -j "${JOBS:-$(nproc)}" \
        >"$WORK/build.log" 2>&1; then
        grep -E -A5 "error|Error" "$WORK/build.log" | head -n 40 >&2
        die "building $BUILD failed"
    fi
fi
[ -f "$BUILD/bench-programs.txt" ] || die "$BUILD has no bench-programs.txt: configure it from $ROOT"
[ -f "$BUILD/data.stamp" ] || die "$BUILD has no generated data (configure with TAZZLE_BUILD_DATA=ON)"
[ -x "$BUILD/desktop_session" ] ||
    missing "the desktop driver was not built: the XTEST and DAMAGE libraries (libxtst-dev, libxdamage-dev) are missing"

# --- the machine ---------------------------------------------------------------------
{
    echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
    echo "cores: $(nproc) usable of $(nproc --all)"
    echo "memory: $(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo)"
    echo "kernel: $(uname -sr)"
    echo "xvfb: $(dpkg-query -W -f='${Version}' xvfb 2>/dev/null || echo unknown)"
    echo "sdl: $(pkg-config --modversion sdl2 2>/dev/null || echo unknown)"
    compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
    echo "compiler: $("${compiler:-c++}" --version 2>/dev/null | head -n 1)"
    echo "build: $(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$BUILD/CMakeCache.txt") (${BUILD#"$ROOT"/})"
    commit=$(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo unknown)
    if [ -n "$(git -C "$ROOT" status --porcelain --untracked-files=no 2>/dev/null)" ]; then
        commit="$commit with local changes"
    fi
    echo "commit: $commit"
    echo "sound device: $([ -d /dev/snd ] && echo present || echo none)"
    echo "load: $(cut -d' ' -f1-3 /proc/loadavg) at the start"
    echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "mode: $([ $SHORT -eq 1 ] && echo short || echo full)"
} >"$WORK/machine.txt"

# --- private X desktops ----------------------------------------------------------------
# Display numbers come from the script's process id, far above those the tests take, so that
# runs side by side never meet; Xvfb writes the number down once it takes clients.
start_x() { # NAME WIDTHxHEIGHT: sets NAME_DISPLAY and NAME_PID
    local name=$1 size=$2 base number pid ready
    base=$((40000 + ($$ % 4000) * 4))
    for number in $base $((base + 1)) $((base + 2)) $((base + 3)); do
        ready="$WORK/$name.display"
        : >"$ready"
        setpriv --pdeathsig TERM Xvfb ":$number" -screen 0 "${size}x24" -nolisten tcp -br \
            -displayfd 3 3>"$ready" >"$WORK/xvfb-$name.log" 2>&1 &
        pid=$!
        for _ in $(seq 300); do
            [ -s "$ready" ] && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if [ -s "$ready" ]; then
            CHILDREN+=("$pid")
            printf -v "${name}_DISPLAY" ':%s' "$number"
            printf -v "${name}_PID" '%s' "$pid"
            return 0
        fi
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    tail -n 5 "$WORK/xvfb-$name.log" >&2
    die "no X server would start for the $name desktop ($size)"
}

say "starting X desktops"
start_x WINDOWED 1280x800
start_x FULL 1920x1080
mkdir -p "$WORK/xdg"
# openbox with its stock settings, whatever the user keeps in ~/.config.
DISPLAY=$FULL_DISPLAY XDG_CONFIG_HOME="$WORK/xdg" setpriv --pdeathsig TERM openbox --sm-disable \
    >"$WORK/openbox.log" 2>&1 &
CHILDREN+=("$!")
DISPLAY=$FULL_DISPLAY "$BUILD/desktop_session" --wait-for-wm 30 ||
    die "openbox did not start on $FULL_DISPLAY (log: $(tail -n 3 "$WORK/openbox.log"))"

# --- private Wayland desktops ----------------------------------------------------------------
# sway on its headless backend with the pixman renderer, every window floating at the size it
# asks for, without a frame. sway refuses to run as root: then it runs as a user that owns
# nothing, in a runtime folder of its own (outside $WORK, which that user cannot enter). Its
# output refreshes at 1000 Hz, so that the compositor's copies of a changed window, and their
# presentation times, come within a millisecond of the game's frames.
WAYLAND_USER=65534
start_wayland() { # NAME WIDTHxHEIGHT: sets NAME_ENV (the client's variables) and NAME_PID
    local name=$1 size=$2 dir pid socket="" ipc="" as=()
    dir=$(mktemp -d "${TMPDIR:-/tmp}/tazzle-bench-wayland.XXXXXX")
    RUNTIME_DIRS+=("$dir")
    printf '%s\n' "output HEADLESS-1 mode ${size}@1000Hz position 0 0" "default_border none" \
        "default_floating_border none" 'for_window [title=".*"] floating enable' \
        "focus_follows_mouse no" >"$dir/config"
    chmod 644 "$dir/config"
    if [ "$(id -u)" -eq 0 ]; then
        chown "$WAYLAND_USER:$WAYLAND_USER" "$dir"
        as=(--reuid "$WAYLAND_USER" --regid "$WAYLAND_USER" --clear-groups)
    fi
    chmod 700 "$dir"
    env -i PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$dir" HOME="$dir" WLR_BACKENDS=headless \
        WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 setpriv --pdeathsig TERM "${as[@]}" \
        sway -c "$dir/config" >"$WORK/sway-$name.log" 2>&1 &
    pid=$!
    CHILDREN+=("$pid")
    for _ in $(seq 300); do
        socket=$(find "$dir" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' -printf '%f\n' | head -n 1)
        ipc=$(find "$dir" -maxdepth 1 -name 'sway-ipc.*' | head -n 1)
        if [ -n "$socket" ] && [ -n "$ipc" ] && SWAYSOCK=$ipc swaymsg -t get_version >/dev/null 2>&1; then
            printf -v "${name}_ENV" 'XDG_RUNTIME_DIR=%s WAYLAND_DISPLAY=%s SWAYSOCK=%s' "$dir" "$socket" "$ipc"
            printf -v "${name}_PID" '%s' "$pid"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    tail -n 5 "$WORK/sway-$name.log" >&2
    die "sway would not start for the $name Wayland desktop ($size)"
}
if [ $WAYLAND -eq 1 ]; then
    say "starting Wayland desktops"
    start_wayland WL_WINDOWED 1280x800
    start_wayland WL_FULL 1920x1080
fi

# --- the programs of bench/ ------------------------------------------------------------
# Each runs from the build tree, where the data is, on the full-screen desktop (the present
# benchmark opens windows there); no sound device is needed.
: >"$WORK/programs.txt"
run_program() { # KIND NAME PATH
    local kind=$1 name=$2 path=$3 limit args=() status=0 started
    if [ "$kind" = gbench ]; then
        args=(--benchmark_out="$WORK/$name.json" --benchmark_out_format=json)
        # Three runs of each, reported as their median: steadier on a shared machine.
        if [ $SHORT -eq 1 ]; then
            args+=(--benchmark_min_time=0.01)
        else
            args+=(--benchmark_repetitions=3 --benchmark_report_aggregates_only=true)
        fi
        limit=$([ $SHORT -eq 1 ] && echo 60 || echo 900)
    else
        # A plain program has no short form of its own: it is cut off.
        limit=$([ $SHORT -eq 1 ] && echo 5 || echo 900)
    fi
    say "running $name"
    started=$EPOCHREALTIME
    step "$limit" env -C "$BUILD" DISPLAY="$FULL_DISPLAY" SDL_AUDIODRIVER=dummy "$path" "${args[@]}" \
        >"$WORK/$name.out" 2>"$WORK/$name.err" || status=$?
    echo "$kind $name $status $(seconds_since "$started")" >>"$WORK/programs.txt"
}
# continue_bench leaves the hour's kept game here, for the sessions to continue.
KEPT_HOUR="$BUILD/continue-1h.tzr"
rm -f "$KEPT_HOUR"
while read -r kind name path; do
    [ -n "$kind" ] || continue
    run_program "$kind" "$name" "$path"
done <"$BUILD/bench-programs.txt"

# --- the real program ----------------------------------------------------------------
# Each session plays a fresh copy of the program directory, as a new player's would be.
session() { # NAME DESKTOP SERVER_PID [driver options]; DESKTOP: DISPLAY=... or the client's variables
    local name=$1 desktop=$2 server=$3 dir="$WORK/program-$1" status=0 started
    shift 3
    mkdir -p "$dir"
    cp -r "$BUILD/tazzle.ini" "$BUILD/data" "$BUILD/tazzlewick" "$dir/"
    if [ -d "$BUILD/resources" ]; then cp -r "$BUILD/resources" "$dir/"; fi
    local options=("$@")
    if [ $SHORT -eq 1 ]; then options+=(--short); fi
    if [ -f "$KEPT_HOUR" ]; then options+=(--kept "$KEPT_HOUR"); fi
    say "the real program, $name"
    started=$EPOCHREALTIME
    # shellcheck disable=SC2086 # the desktop's variables are words of their own
    step 300 env $desktop "$BUILD/desktop_session" --program "$dir" --name "$name" \
        --server-pid "$server" --times "$dir" "${options[@]}" >"$WORK/session-$name.out" \
        2>"$WORK/session-$name.err" || status=$?
    echo "session $name $status $(seconds_since "$started")" >>"$WORK/programs.txt"
}
session windowed "DISPLAY=$WINDOWED_DISPLAY" "$WINDOWED_PID"
session fullscreen "DISPLAY=$FULL_DISPLAY" "$FULL_PID" --fullscreen
if [ $WAYLAND -eq 1 ]; then
    session wayland-windowed "$WL_WINDOWED_ENV" "$WL_WINDOWED_PID" --wayland
    session wayland-fullscreen "$WL_FULL_ENV" "$WL_FULL_PID" --wayland --fullscreen
fi

# --- the table -----------------------------------------------------------------------
report=(python3 "$ROOT/bench/report.py" "$WORK")
if [ $WRITE -eq 1 ]; then report+=(--write "$ROOT/BENCHMARKS.md"); fi
"${report[@]}"
