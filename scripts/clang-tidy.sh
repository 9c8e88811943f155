#!/usr/bin/env bash
# Runs clang-tidy with the root .clang-tidy over the program's own sources, two at a time,
# against the compile commands of a configured build (default build/dev). Fails on any
# finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
if [ ! -f "$build/compile_commands.json" ]; then
    echo "clang-tidy.sh: $build/compile_commands.json is missing; configure that build first" >&2
    exit 2
fi
git ls-files -- 'engine/*.cpp' 'report/*.cpp' 'ui/*.cpp' 'app/*.cpp' 'cli/*.cpp' |
    xargs -r -P 2 -n 4 clang-tidy -p "$build" --quiet
