#!/usr/bin/env bash
# Checks the two Debian packages that `cpack -G DEB` made: each holds exactly the files a
# desktop user or a server and a distribution expect, its programs stripped; tallimo
# depends on Qt 6 and libjpeg and on nothing of tallimo-cli, which it recommends for the rule
# profiles, tallimo-cli on no Qt; the
# desktop entry and the metainfo are valid as installed, the metainfo without a warning even
# by AppStream's pedantic checks, and neither names a placeholder address; the window's
# --help names its user guide where the package puts it; the manual pages render without a
# warning, and lintian finds no error, no warning and no lack of hardening in either.
#   check-deb.sh TALLIMO.deb TALLIMO_CLI.deb [APP_ID]
set -euo pipefail
usage="usage: check-deb.sh TALLIMO.deb TALLIMO_CLI.deb [APP_ID]"
window_deb=${1:?$usage}
cli_deb=${2:?$usage}
id=${3:-io.github.tallimo.Tallimo}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The files each package must hold, and no others.
window_files=(
    ./usr/bin/tallimo
    "./usr/share/applications/$id.desktop"
    "./usr/share/metainfo/$id.metainfo.xml"
    ./usr/share/man/man1/tallimo.1.gz
    ./usr/share/doc/tallimo/copyright
    ./usr/share/doc/tallimo/changelog.gz
    ./usr/share/doc/tallimo/guide.html
    "./usr/share/icons/hicolor/scalable/apps/$id.svg"
)
for size in 32 48 64 128 256; do
    window_files+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
cli_files=(
    ./usr/bin/tallimo-cli
    ./usr/share/man/man1/tallimo-cli.1.gz
    ./usr/share/doc/tallimo-cli/copyright
    ./usr/share/doc/tallimo-cli/changelog.gz
)
# The rule profiles that ship, each of the source's data/rules, where both programs look for
# them by name.
for profile in "$(dirname "$0")"/../../data/rules/*.json; do
    cli_files+=("./usr/share/tallimo/rules/$(basename "$profile")")
done

# check_package NAME DEB FILE... : the package's name and fields, and its files.
check_package() {
    local name=$1 deb=$2
    shift 2
    local package=$work/$name
    mkdir -p "$package"
    [[ "$(dpkg-deb -f "$deb" Package)" == "$name" ]] || fail "$deb is not the package $name"
    # Every entry that is not a folder, as "./usr/...", one a line.
    dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '/$' | LC_ALL=C sort >"$package/contents"
    printf '%s\n' "$@" | LC_ALL=C sort >"$package/expected"
    if ! cmp -s "$package/expected" "$package/contents"; then
        fail "$name does not hold what it should (< missing, > not wanted):"
        diff "$package/expected" "$package/contents" | grep '^[<>]' >&2 || true
    fi
    dpkg-deb -x "$deb" "$package/root"
    for program in "$package"/root/usr/bin/*; do
        description=$(file -b "$program")
        [[ "$description" == *", stripped"* ]] || fail "$(basename "$program") is not stripped: $description"
    done
    grep -qx ' Section: utils' <<<"$(dpkg-deb -I "$deb")" || fail "$name: section: $(dpkg-deb -f "$deb" Section)"
    for field in Maintainer Homepage Description; do
        [[ -n "$(dpkg-deb -f "$deb" "$field")" ]] || fail "$name: no $field"
    done
    # The manual pages render without a warning from groff.
    for page in "$package"/root/usr/share/man/man1/*.1.gz; do
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        [[ -z "$warnings" ]] || fail "$(basename "$page"): $warnings"
    done
}

check_package tallimo "$window_deb" "${window_files[@]}"
check_package tallimo-cli "$cli_deb" "${cli_files[@]}"

# Depends, one package a line, without the versions.
depends_of() {
    dpkg-deb -f "$1" Depends | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/^ +//; s/ +$//' | grep -v '^$'
}
window_depends=$(depends_of "$window_deb")
for library in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins libjpeg62-turbo; do
    grep -qx "$library" <<<"$window_depends" || fail "tallimo's Depends lacks $library: $window_depends"
done
# The window needs nothing of tallimo-cli's; it recommends it for the rule profiles that its
# Rules list offers, and it runs without them.
for field in Depends Pre-Depends; do
    [[ "$(dpkg-deb -f "$window_deb" "$field")" != *tallimo-cli* ]] || fail "tallimo's $field names tallimo-cli"
done
recommends=$(dpkg-deb -f "$window_deb" Recommends | tr ',' '\n' | sed -E 's/^ +//; s/ +$//')
grep -qx 'tallimo-cli' <<<"$recommends" || fail "tallimo does not recommend tallimo-cli: $recommends"
cli_depends=$(depends_of "$cli_deb")
for library in libc6 libstdc++6 libsimdjson14; do
    grep -qx "$library" <<<"$cli_depends" || fail "tallimo-cli's Depends lacks $library: $cli_depends"
done
if grep -iE 'qt|jpeg|tallimo' <<<"$cli_depends" >&2; then
    fail "tallimo-cli depends on the above"
fi

root=$work/tallimo/root
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop entry invalid"
# The metainfo, with the desktop entry it launches, as installed.
appstreamcli validate-tree --no-net "$root/usr" >"$work/appstream" ||
    { cat "$work/appstream" >&2; fail "metainfo invalid"; }
# Alone, by every check AppStream has: an error, a warning or an information fails (--strict);
# a pedantic hint is shown.
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
if appstreamcli validate --pedantic --strict --no-net "$metainfo" >"$work/pedantic" 2>&1; then
    grep -E '^P: ' "$work/pedantic" || true
else
    cat "$work/pedantic" >&2
    fail "metainfo: AppStream's pedantic validation"
fi
# No address in the desktop files that cannot exist: none on a name reserved for examples or
# tests (RFC 2606, RFC 6761).
placeholders=$(grep -hoiE '[a-z]+://[^"<> ]+' "$metainfo" "$root/usr/share/applications/$id.desktop" |
    grep -iE '^[a-z]+://([^/]*\.)?(example|invalid|test|localhost|example\.(com|net|org))(:[0-9]+)?(/|$)' || true)
[[ -z "$placeholders" ]] || fail "placeholder addresses: $placeholders"

# The window's help names the user guide the package installs, by its path from the program.
guide=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 20 "$root/usr/bin/tallimo" --help |
    grep -E '/share/doc/tallimo/guide\.html$' || true)
[[ "$guide" == "$root/usr/share/doc/tallimo/guide.html" ]] || fail "tallimo --help names the guide as: $guide"
grep -q '<h2 id="panel">' "$root/usr/share/doc/tallimo/guide.html" || fail "the guide has no part on the panel"

# Debian's own checks of the packages: any error or warning fails, and so does any of the
# hardening tags, which lintian gives only as information (hardening-no-bindnow,
# hardening-no-fortify-functions...): the programs are built with Debian's hardening flags.
if ! lintian --display-info --fail-on error,warning --tag-display-limit 0 "$window_deb" "$cli_deb" >"$work/lintian" 2>&1; then
    cat "$work/lintian" >&2
    fail "lintian"
elif grep -E '^[A-Z]: [^ ]+: hardening-' "$work/lintian" >&2; then
    fail "lintian: the programs lack the hardening above"
fi

if ((failures > 0)); then
    echo "$(basename "$window_deb") and $(basename "$cli_deb"): $failures failures" >&2
    exit 1
fi
echo "PASS: $(basename "$window_deb"): $(wc -l <"$work/tallimo/contents") files; Depends: $(dpkg-deb -f "$window_deb" Depends)"
echo "PASS: $(basename "$cli_deb"): $(wc -l <"$work/tallimo-cli/contents") files; Depends: $(dpkg-deb -f "$cli_deb" Depends)"
