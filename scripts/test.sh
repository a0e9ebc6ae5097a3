#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: a normal build, an
# AddressSanitizer + UndefinedBehaviorSanitizer build, and a short fuzzing smoke run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
fuzz_seconds=${GG_FUZZ_SECONDS:-30}
bash "$root/scripts/deps.sh"

echo "== normal build"
bash "$root/scripts/build.sh" "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$root/build/test" && ctest --output-on-failure -j "$jobs")

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
bash "$root/scripts/build.sh" "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DGG_SANITIZE=ON -DGG_BENCH=OFF
(cd "$root/build/asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j "$jobs")

echo "== fuzzing smoke run (${fuzz_seconds}s per target)"
CC=clang CXX=clang++ bash "$root/scripts/build.sh" "$root/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGG_FUZZ=ON -DGG_TESTS=OFF -DGG_BENCH=OFF
pids=()
for target in "$root"/build/fuzz/tests/fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$root/build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="$root/tests/fuzz/corpus/$name"
  [ -d "$seeds" ] || seeds=""
  ( "$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 "$corpus" $seeds \
      >"$root/build/fuzz/$name.log" 2>&1 && echo "$name: no crash in ${fuzz_seconds}s" ) \
    || { echo "$name FAILED"; tail -n 40 "$root/build/fuzz/$name.log"; exit 1; } &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
