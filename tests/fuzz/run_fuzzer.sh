#!/usr/bin/env bash
# run_fuzzer.sh FUZZER SEEDS WORK [libFuzzer options...]
# One bounded fuzzing run: new inputs go to a fresh WORK folder, the committed SEEDS
# are only read; a crash, leak, timeout or allocation over the limits fails the run
# and leaves the input in WORK/../artifacts.
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3
shift 3
name=$(basename "$work")
artifacts="$(dirname "$work")/../artifacts"
rm -rf "$work"
mkdir -p "$work" "$artifacts"
exec "$fuzzer" "$@" -artifact_prefix="$artifacts/$name-" -print_final_stats=1 "$work" "$seeds"
