#!/usr/bin/env bash
# Installs the Debian packages of scripts/debian-packages.txt that are missing: those of the
# sections named (build, run, test), or of every section when none is named. As root
# directly, otherwise through sudo; without root and without sudo it says what to install
# and stops.
#   install-deps.sh [SECTION...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=$here/debian-packages.txt

# Every section's name, in the order of the list.
mapfile -t sections < <(sed -nE 's/^##[[:space:]]+([[:alnum:]-]+)[[:space:]]*$/\1/p' "$list")
if [ $# -eq 0 ]; then
    set -- "${sections[@]}"
fi
for name in "$@"; do
    if ! printf '%s\n' "${sections[@]}" | grep -qxF -- "$name"; then
        echo "install-deps.sh: no section \"$name\" in $list; the sections: ${sections[*]}" >&2
        exit 2
    fi
done

# The packages of the sections asked for: the lines that are neither blank nor comments.
mapfile -t wanted < <(awk -v asked=" $* " '
    /^##[[:space:]]/ { section = $2; next }
    /^[[:space:]]*(#|$)/ { next }
    index(asked, " " section " ") { print $1 }
' "$list")
missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "These Debian packages are missing: ${missing[*]}" >&2
        echo "There is no sudo here; run as root:" >&2
        echo "    apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
        echo "then run this command again." >&2
        exit 1
    fi
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
