#!/usr/bin/env bash
# Installs what is missing, builds a Release build and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
stage() { local TIMEFORMAT="== $1: %R s wall, %U s user, %S s sys"; shift; time "$@"; }
bash "$root/scripts/install-deps.sh"
stage "release build" bash "$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release
stage "release tests" ctest --test-dir "$root/build/release" --output-on-failure --parallel "$(nproc)"
