#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the whole suite in a normal
# build and again under AddressSanitizer and UBSan, then each fuzzer for about 30 seconds.
# Fails when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# Qt and fontconfig keep some allocations until exit on purpose; those are not our leaks.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

for preset in dev asan; do
    echo "=== $preset build"
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    echo "=== $preset tests"
    ctest --preset "$preset"
    if [ "$preset" = dev ]; then
        echo "=== clang-tidy"
        scripts/clang-tidy.sh build/dev
    fi
done

echo "=== fuzzers"
cmake --preset fuzz
cmake --build --preset fuzz
scripts/run-fuzzers.sh build/fuzz 30
