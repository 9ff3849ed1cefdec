#!/usr/bin/env bash
# The Debian package as a user gets it: built with CPack from this build tree, installed with dpkg into a
# scratch root, checked file by file against what the source tree says it must hold, its programs run from
# there (the panel on the installed demo house against the installed simulator, on 127.0.0.1), and lintian.
#   package_test.sh SOURCE_DIR BINARY_DIR VERSION
set -euo pipefail

SRC="$1"
BIN="$2"
VERSION="$3"
WORK="$(mktemp -d)"
SIM_CHILD=""
PANEL_PID=""
cleanup() {
    for pid in "$PANEL_PID" "$SIM_CHILD"; do
        if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# 1. Build the package.
(cd "$BIN" && cpack -G DEB -B "$WORK/out" --config "$BIN/CPackConfig.cmake" >"$WORK/cpack.log" 2>&1) ||
    { cat "$WORK/cpack.log" >&2; fail "cpack failed"; }
ARCH="$(dpkg --print-architecture)"
DEB="$WORK/out/hearthly_${VERSION}_${ARCH}.deb"
[[ -f "$DEB" ]] || fail "no $DEB (cpack made: $(ls "$WORK/out"))"
[[ "$(dpkg-deb -f "$DEB" Package)" == hearthly ]] || fail "package name"
[[ "$(dpkg-deb -f "$DEB" Version)" == "$VERSION" ]] || fail "version $(dpkg-deb -f "$DEB" Version), want $VERSION"
DEPENDS="$(dpkg-deb -f "$DEB" Depends)"
echo "Depends: $DEPENDS"
# What the panel links, as dpkg-shlibdeps found it (with versions from the libraries' symbols files).
for library in libc6 libqt5core5a libqt5gui5 libqt5widgets5 libqt5network5 libqt5multimedia5 zlib1g; do
    grep -Eq "(^|, )$library( \(|,|$)" <<<"$DEPENDS" || fail "Depends lacks $library"
done
# And every library the built panel needs (FFmpeg's too, once it links them) is covered by a dependency.
while read -r library; do
    path="$(ldconfig -p | awk -v name="$library" '$1 == name && !found { print $NF; found = 1 }')"
    [[ -n "$path" ]] || fail "cannot find $library on this system"
    owner=""
    for candidate in "$path" "$(readlink -f "$path")" "${path#/usr}" "/usr${path}"; do
        owner="$(dpkg -S "$candidate" 2>/dev/null | awk -F: 'NR == 1 { print $1 }')" || true
        [[ -n "$owner" ]] && break
    done
    [[ -n "$owner" ]] || fail "no package owns $path"
    owner_pattern="$(sed 's/[][\.+*?^$(){}|]/\\&/g' <<<"$owner")"
    grep -Eq "(^|, |\| )$owner_pattern( \(|,| \||$)" <<<"$DEPENDS" || fail "Depends lacks $owner (for $library)"
done < <(readelf -d "$BIN/app/hearthly" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
HAVE_SIM=0
if [[ -x "$BIN/tools/sim/hearthly-sim" ]]; then
    HAVE_SIM=1
    grep -q "libqt5serialbus5" <<<"$DEPENDS" || fail "Depends lacks libqt5serialbus5 (hearthly-sim)"
fi

# 2. Install it into a scratch root: dpkg -i with a database of its own when we may, else unpack it.
ROOT="$WORK/root"
mkdir -p "$ROOT/var/lib/dpkg/info" "$ROOT/var/lib/dpkg/updates"
touch "$ROOT/var/lib/dpkg/status"
if [[ "$(id -u)" -eq 0 ]]; then
    # The scratch root has none of the libraries; they are checked above and used from this system below.
    dpkg --root="$ROOT" --log=/dev/null --force-depends -i "$DEB" >"$WORK/dpkg.log" 2>&1 ||
        { cat "$WORK/dpkg.log" >&2; fail "dpkg -i --root failed"; }
    dpkg --root="$ROOT" -s hearthly | grep -q "^Status: install ok installed" || fail "dpkg does not list it installed"
    dpkg --root="$ROOT" -L hearthly | sort >"$WORK/listed"
else
    dpkg -x "$DEB" "$ROOT"
    dpkg-deb -c "$DEB" | awk '{print $6}' | sed -e 's|^\./|/|' -e 's|/$||' | sort >"$WORK/listed"
fi

# 3. Every file that must be installed is there, and nothing else is.
expected="$WORK/expected"
{
    for program in hearthly hearthly-unzip hearthly-pages; do echo "/usr/bin/$program"; done
    [[ $HAVE_SIM -eq 1 ]] && echo /usr/bin/hearthly-sim && echo /usr/share/man/man1/hearthly-sim.1.gz
    for page in hearthly hearthly-unzip hearthly-pages; do echo "/usr/share/man/man1/$page.1.gz"; done
    echo /usr/share/applications/hearthly.desktop
    echo /usr/share/icons/hicolor/48x48/apps/hearthly.png
    echo /usr/share/icons/hicolor/scalable/apps/hearthly.svg
    echo /usr/share/doc/hearthly/copyright
    echo /usr/share/doc/hearthly/changelog.gz
    (cd "$SRC/demo/house.hrp" && find . -type f | sed 's|^\./|/usr/share/hearthly/house.hrp/|')
    (cd "$SRC/resources/img-defaults" && find . -maxdepth 1 -type f -name '*.png' |
        sed 's|^\./|/usr/share/hearthly/house.hrp/img/|')
} | sort -u >"$expected"
count=0
while read -r path; do
    [[ -f "$ROOT$path" ]] || fail "not installed: $path"
    count=$((count + 1))
done <"$expected"
(cd "$ROOT" && find usr -type f | sed 's|^|/|' | sort) >"$WORK/present"
if ! diff -u "$expected" "$WORK/present" >"$WORK/diff"; then
    cat "$WORK/diff" >&2
    fail "the installed files differ from the expected list"
fi
comm -23 "$expected" "$WORK/listed" | grep . && fail "files dpkg does not list"
for program in hearthly hearthly-unzip hearthly-pages; do
    [[ -x "$ROOT/usr/bin/$program" ]] || fail "$program is not executable"
done
# The demo's own pictures win over the default ones of the same name.
for picture in "$SRC"/demo/house.hrp/img/*.png; do
    cmp -s "$picture" "$ROOT/usr/share/hearthly/house.hrp/img/$(basename "$picture")" ||
        fail "demo picture $(basename "$picture") replaced"
done
zcat "$ROOT/usr/share/man/man1/hearthly.1.gz" | grep -q "Hearthly $VERSION" || fail "man page version"
echo "installed files: $count, all present"

# 4. The installed programs run.
out="$(env -u DISPLAY QT_QPA_PLATFORM=xcb "$ROOT/usr/bin/hearthly" --version)"
[[ "$out" == "Hearthly $VERSION" ]] || fail "hearthly --version said '$out'"
echo "hearthly --version: $out"
"$ROOT/usr/bin/hearthly" --help | grep -q -- "--data-dir" || fail "hearthly --help"

if [[ $HAVE_SIM -eq 1 ]]; then
    # The installed panel on a copy of the installed demo house, against the installed simulator.
    DATA="$WORK/data"
    mkdir -p "$DATA" "$WORK/home/.config"
    cp -R "$ROOT/usr/share/hearthly/house.hrp" "$DATA/"
    coproc SIM { exec "$ROOT/usr/bin/hearthly-sim" --project "$DATA/house.hrp" --port 0 --duration 90; }
    # bash forgets the coprocess's variables once it has ended; keep the id for the clean-up.
    SIM_CHILD="${SIM_PID:-}"
    read -r -t 10 line <&"${SIM[0]}" || fail "simulator did not start"
    PORT="${line##* }"
    [[ "$line" == "listening 127.0.0.1 $PORT" ]] || fail "simulator said '$line'"
    sed -i -e "s|<ipport value=\"[0-9]*\"/>|<ipport value=\"$PORT\"/>|" \
        -e 's|<ipaddress value="[^"]*"/>|<ipaddress value="127.0.0.1"/>|' \
        -e 's|<ipaddress2 value="[^"]*"/>|<ipaddress2 value="127.0.0.1"/>|' "$DATA/house.hrp/config.xml"
    env HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" QT_LOGGING_RULES='*.debug=false' \
        timeout 60 "$ROOT/usr/bin/hearthly" --data-dir "$DATA" -platform offscreen >"$WORK/panel.log" 2>&1 &
    PANEL_PID=$!
    authorized=0
    for _ in $(seq 1 60); do
        echo status >&"${SIM[1]}"
        read -r -t 5 line <&"${SIM[0]}" || fail "simulator did not answer"
        if [[ "$line" == "authorized 1"* ]]; then
            authorized=1
            break
        fi
        kill -0 "$PANEL_PID" 2>/dev/null || { cat "$WORK/panel.log" >&2; fail "the installed panel ended"; }
        sleep 0.5
    done
    [[ $authorized -eq 1 ]] || { cat "$WORK/panel.log" >&2; fail "the installed panel never connected"; }
    echo reads >&"${SIM[1]}"
    read -r -t 5 line <&"${SIM[0]}"
    echo "installed panel on the installed demo house: connected, simulator $line"
    kill -TERM "$PANEL_PID"
    status=0
    wait "$PANEL_PID" || status=$?
    PANEL_PID=""
    [[ $status -eq 0 ]] || { cat "$WORK/panel.log" >&2; fail "the installed panel ended with $status"; }
    echo quit >&"${SIM[1]}"
fi

# 5. lintian: no errors (warnings and notes are printed).
if ! command -v lintian >/dev/null; then
    fail "lintian is missing (scripts/install-deps.sh installs it)"
fi
lintian --fail-on error "$DEB" >"$WORK/lintian.log" 2>&1 || {
    cat "$WORK/lintian.log" >&2
    fail "lintian found errors"
}
cat "$WORK/lintian.log"
echo "lintian: no errors"
echo "PASS"
