#!/usr/bin/env bash
# Installs what is missing of every section of scripts/debian-packages.txt, then builds and
# runs every test: the whole suite in a normal build and again under AddressSanitizer and
# UBSan, then the two Debian packages of the release build, their contents and lintian's
# checks, then each fuzzer for about 30 seconds. Fails when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# Qt and fontconfig keep some allocations until exit on purpose; those are not our leaks.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# A private runtime folder, as a desktop session has one: without it every Qt program
# warns that XDG_RUNTIME_DIR is not set.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
chmod 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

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

# The package preset is the release build without the tests and the benchmarks: the same
# packages as `cpack -G DEB` in build/release, in less than half the build time.
echo "=== Debian packages"
cmake --preset package
cmake --build --preset package
rm -f build/package/tallimo_*.deb build/package/tallimo-cli_*.deb
(cd build/package && cpack -G DEB)
tests/package/check-deb.sh build/package/tallimo_*.deb build/package/tallimo-cli_*.deb

echo "=== fuzzers"
cmake --preset fuzz
cmake --build --preset fuzz
scripts/run-fuzzers.sh build/fuzz 30
