#!/usr/bin/env bash
# Installs what is missing, builds Tallimo and starts it. It builds everything the install
# rules install, so that `cmake --install build/release` works right after it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --target installables
exec build/release/app/tallimo "$@"
