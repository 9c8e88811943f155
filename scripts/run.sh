#!/usr/bin/env bash
# Installs what building and running need and is missing (the build and run sections of
# scripts/debian-packages.txt, none of the test tools), builds Tallimo and starts it. It
# builds the programs alone, the package preset, with everything the install rules
# install, so that `cmake --install build/package` works right after it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build run
cmake --preset package
cmake --build --preset package --target installables
exec build/package/app/tallimo "$@"
