#!/usr/bin/env bash
# Draws the banner and the icon at every size again into ui/images/ (all are committed).
set -euo pipefail
cd "$(dirname "$0")/.."
tool="$(mktemp -d)/draw-art"
g++ -std=c++20 -O1 -fPIC -Wall -Wextra -Werror scripts/draw-art.cpp -o "$tool" \
    $(pkg-config --cflags --libs Qt6Gui libjpeg)
QT_QPA_PLATFORM=offscreen "$tool" ui/images/banner.jpg ui/images
rm -rf "$(dirname "$tool")"
