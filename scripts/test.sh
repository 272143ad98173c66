#!/usr/bin/env bash
# Installs what is missing, builds a Release build and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
stage() { local TIMEFORMAT="== $1: %R s wall, %U s user, %S s sys"; shift; time "$@"; }
bash "$root/scripts/install-deps.sh"
stage "release build" bash "$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release
# A test that fails is run once more before it counts: a few tests follow the real clock (audio devices,
# windows) and can miss their mark on a machine busy with the rest of the suite; a real fault fails twice.
# The tests that measure an audio device against the wall clock run on their own after the rest: beside a
# full machine their device thread is starved and its position lags the clock.
alone='^(SdlPlayingTest|SdlAudio)\.'
stage "release tests" ctest --test-dir "$root/build/release" --output-on-failure --parallel "$(nproc)" \
  --repeat until-pass:2 -E "$alone"
stage "release tests on their own" ctest --test-dir "$root/build/release" --output-on-failure --parallel 1 \
  --repeat until-pass:2 -R "$alone"
