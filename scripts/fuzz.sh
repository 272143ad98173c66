#!/usr/bin/env bash
# fuzz.sh SECONDS: builds the libFuzzer targets with clang and runs each from its seed corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
dir="$root/build/fuzz"
# Optimised as before for the fuzzing speed, but with line tables only (all a crash report needs), unity
# batches and lld: the build is overhead, the fuzzing time is fixed.
flags="-O2 -gline-tables-only -DNDEBUG"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPH_FUZZ=ON \
  -DPH_BENCH=OFF -DPH_UNITY=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld >/dev/null
# Only the fuzz targets and what they link: the rest of the tree is not built with clang here.
targets=()
for source in "$root"/tests/fuzz/*.cpp; do targets+=("fuzz_$(basename "$source" .cpp)"); done
cmake --build "$dir" --parallel "$(nproc)" --target "${targets[@]}"
for name in "${targets[@]}"; do
  stem=${name#fuzz_}
  corpus=$(mktemp -d)
  seeds="$root/tests/fixtures/fuzz/$stem"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  # Two thirds of the time on inputs of libFuzzer's usual lengths, the rest on inputs of up to a megabyte,
  # where size limits matter; the second run starts from the corpus the first grew.
  large=$((seconds / 3))
  for run in "$((seconds - large)) 0" "$large 1048576"; do
    read -r time maxlen <<<"$run"
    [ "$time" -gt 0 ] || continue
    lengths=()
    # len_control=0: lengths reach the maximum at once instead of creeping up from the small seeds.
    [ "$maxlen" -gt 0 ] && lengths=(-max_len="$maxlen" -len_control=0)
    echo "fuzzing $stem for ${time}s${lengths:+ (inputs up to $maxlen bytes)}"
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 "$dir/$name" -max_total_time="$time" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 "${lengths[@]}" "$corpus"
  done
  rm -rf "$corpus"
done
