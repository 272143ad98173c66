#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts the game; arguments go to pulsehop.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release
exec "$root/build/release/pulsehop" "$@"
