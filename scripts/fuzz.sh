#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS (default 60).
# Per target it prints executions, executions per second, coverage and findings; it exits
# non-zero when any target found a crash, a leak, a time-out (> 1 s) or an input over 300 MB.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build-fuzz}
out=${FUZZ_OUT:-fuzz-out}
only=${FUZZ_TARGETS:-}
# FUZZ_RUNS stops each target after that many executions instead of after FUZZ_SECONDS.
runs=()
[ -n "${FUZZ_RUNS:-}" ] && runs=(-runs="$FUZZ_RUNS")

if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEARTHLY_FUZZ=ON >/dev/null || exit 1
fi
cmake --build "$build" --target fuzzers -j "$(nproc)" >"$build/fuzz-build.log" 2>&1 || {
    tail -n 40 "$build/fuzz-build.log"
    exit 1
}

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The quarantine of freed memory is sanitizer overhead, not the target's: keep it small so the
# 300 MB limit measures what an input makes the reader hold (-malloc_limit_mb follows it too).
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=32:malloc_context_size=20
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0

failed=0
printf '%-22s %12s %10s %8s %s\n' target executions exec/s cov findings
for binary in "$build"/fuzz/fuzz_*; do
    [ -f "$binary" ] || continue
    [ -x "$binary" ] || continue
    name=$(basename "$binary")
    short=${name#fuzz_}
    if [ -n "$only" ] && ! grep -qw "$short" <<<"$only"; then
        continue
    fi
    work="$out/$short"
    mkdir -p "$work/corpus" "$work/artifacts"
    [ -d "fuzz/corpus/$short" ] && cp -n fuzz/corpus/"$short"/* "$work/corpus/" 2>/dev/null
    dict=()
    [ -f "fuzz/dict/$short.dict" ] && dict=(-dict="fuzz/dict/$short.dict")
    log="$work/last-run.log"
    "$binary" "$work/corpus" "${dict[@]}" "${runs[@]}" -max_total_time="$seconds" -rss_limit_mb=300 -timeout=1 -max_len="${FUZZ_MAX_LEN:-4096}" \
        -print_final_stats=1 -artifact_prefix="$work/artifacts/" >"$log" 2>&1
    status=$?
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n 1)
    rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n 1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*')
    findings=$(find "$work/artifacts" -type f | wc -l)
    if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
        failed=1
        printf '%-22s %12s %10s %8s %s\n' "$short" "${execs:-?}" "${rate:-?}" "${cov:-?}" "$findings (exit $status, see $log)"
        grep -m 5 -E 'ERROR|SUMMARY|runtime error' "$log"
    else
        printf '%-22s %12s %10s %8s %s\n' "$short" "${execs:-?}" "${rate:-?}" "${cov:-?}" 0
    fi
done
exit $failed
