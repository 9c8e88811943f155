#!/usr/bin/env bash
# Checks the Debian package that `cpack -G DEB` made: every file a desktop user and a
# distribution expect is in place, the programs are stripped, the package depends on Qt 6
# and libjpeg, and its desktop entry and metainfo are valid as installed.
#   check-deb.sh PACKAGE.deb [APP_ID]
set -euo pipefail
deb=${1:?usage: check-deb.sh PACKAGE.deb [APP_ID]}
id=${2:-io.github.tallimo.Tallimo}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The package's own files, as "./usr/...", one a line.
dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents"
expected=(
    ./usr/bin/tallimo
    ./usr/bin/tallimo-cli
    "./usr/share/applications/$id.desktop"
    "./usr/share/metainfo/$id.metainfo.xml"
    ./usr/share/man/man1/tallimo.1.gz
    ./usr/share/man/man1/tallimo-cli.1.gz
    ./usr/share/doc/tallimo/copyright
    ./usr/share/doc/tallimo/changelog.gz
    "./usr/share/icons/hicolor/scalable/apps/$id.svg"
)
for size in 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" "$work/contents" || fail "missing $path"
done

dpkg-deb -x "$deb" "$work/root"
for program in tallimo tallimo-cli; do
    description=$(file -b "$work/root/usr/bin/$program")
    [[ "$description" == *", stripped"* ]] || fail "$program is not stripped: $description"
done
for size in 32 48 64 128 256; do
    description=$(file -b "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
    [[ "$description" == *"PNG image data, $size x $size,"* ]] || fail "the ${size}x$size icon is $description"
done

control=$(dpkg-deb -I "$deb")
grep -qx ' Section: utils' <<<"$control" || fail "section: $(grep Section <<<"$control")"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins libjpeg62-turbo; do
    grep -qE "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends lacks $library: $depends"
done
for field in Maintainer Homepage Description; do
    [[ -n "$(dpkg-deb -f "$deb" "$field")" ]] || fail "no $field"
done

desktop-file-validate "$work/root/usr/share/applications/$id.desktop" || fail "desktop entry invalid"
# The metainfo, with the desktop entry it launches, as installed.
appstreamcli validate-tree --no-net "$work/root/usr" >"$work/appstream" ||
    { cat "$work/appstream" >&2; fail "metainfo invalid"; }
# The page renders without a warning from groff.
for page in tallimo tallimo-cli; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [[ -z "$warnings" ]] || fail "$page.1: $warnings"
done

if ((failures > 0)); then
    echo "$(basename "$deb"): $failures failures" >&2
    exit 1
fi
echo "PASS: $(basename "$deb"): $(wc -l <"$work/contents") entries; Depends: $depends"
