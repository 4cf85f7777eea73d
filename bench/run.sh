#!/usr/bin/env bash
# Measures start-up, the cost of following a job and the behaviour under a
# flooding encoder. Needs the build of scripts/setup.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
cmake --build "$build" --target bench_startup bench_job >/dev/null
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work" TEMP="$work" TMP="$work"
# A first start writes the configuration file; measure a later one.
"$build/bench_startup" >/dev/null

for i in 1 2 3 4 5; do
    out="$("$build/bench_startup")"
    echo "$out" | sed "s/^/start $i: /"
done
"$build/bench_job" "$work"
echo "limits: startup_ms < 300, peak_rss_mb < 60, follow_cpu_percent < 1, flood tick gap small (< 100 ms), no RSS growth"
