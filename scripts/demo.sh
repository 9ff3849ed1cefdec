#!/usr/bin/env bash
# The demo: the controller simulator on 127.0.0.1 and the panel on the bundled demo house, with a data directory
# of its own inside the build tree (the user's own documents are never read or written).
#   scripts/demo.sh [build-dir]        (make demo runs it after building)
# Runs under a desktop session or under xvfb-run. The simulator and the weather informer stop when the panel
# closes.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-${BUILD:-$ROOT/build}}" && pwd)"
PANEL="$BUILD/app/hearthly"
SIM="$BUILD/tools/sim/hearthly-sim"
for program in "$PANEL" "$SIM"; do
    if [[ ! -x "$program" ]]; then
        echo "demo: $program is missing; run 'make build' first" >&2
        exit 1
    fi
done

if [[ -z "${QT_QPA_PLATFORM:-}" && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "demo: no display; run it under a desktop session or as: xvfb-run -a make demo" >&2
    exit 1
fi

# The panel finds its data directory as "hearthly" in the documents folder of its user; the demo gives it a home
# of its own so that this is a folder of the build tree.
DEMO_HOME="$BUILD/demo-home"
DATA="$DEMO_HOME/Documents/hearthly"
PROJECT="$DATA/house.hrp"
rm -rf "$PROJECT"
mkdir -p "$DATA" "$DEMO_HOME/.config" "$DEMO_HOME/runtime"
chmod 700 "$DEMO_HOME/runtime"
cp -R "$ROOT/demo/house.hrp" "$PROJECT"
mkdir -p "$PROJECT/img"
# The default control pictures, without replacing the demo's own.
cp -n "$ROOT"/resources/img-defaults/*.png "$PROJECT/img/"

# A loopback test-pattern camera for the home page's camera tile. ffmpeg's MJPEG server serves one viewer per
# run, so it is started again for each connection; the tile reconnects by itself when its page is shown again.
CAM_PORT="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
CAM_LOG="$BUILD/demo-camera.log"
(
    child=""
    trap '[[ -n "$child" ]] && kill "$child" 2>/dev/null; exit 0' TERM INT
    while :; do
        ffmpeg -nostdin -loglevel error -re -f lavfi -i "testsrc=size=640x360:rate=15" -f mpjpeg \
            -content_type "multipart/x-mixed-replace;boundary=ffmpeg" -listen 1 \
            "http://127.0.0.1:$CAM_PORT/cam.mjpg" &
        child=$!
        wait "$child" || true
        sleep 0.2
    done
) >"$CAM_LOG" 2>&1 &
CAM_PID=$!

SIM_LOG="$BUILD/demo-sim.log"
"$SIM" --project "$PROJECT" --port 0 </dev/null >"$SIM_LOG" 2>&1 &
SIM_PID=$!
WEATHER_PID=""
cleanup() {
    for pid in "$SIM_PID" $WEATHER_PID "$CAM_PID"; do
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
}
trap cleanup EXIT INT TERM

PORT=""
for _ in $(seq 1 100); do
    PORT="$(sed -n 's/^listening 127\.0\.0\.1 \([0-9][0-9]*\)$/\1/p' "$SIM_LOG" | head -n 1)"
    [[ -n "$PORT" ]] && break
    if ! kill -0 "$SIM_PID" 2>/dev/null; then
        echo "demo: the simulator did not start:" >&2
        cat "$SIM_LOG" >&2
        exit 1
    fi
    sleep 0.1
done
if [[ -z "$PORT" ]]; then
    echo "demo: the simulator did not report its port" >&2
    exit 1
fi
# Both controller addresses are the simulator on this machine.
sed -i -e "s|<ipport value=\"[0-9]*\"/>|<ipport value=\"$PORT\"/>|" \
    -e 's|<ipaddress value="[^"]*"/>|<ipaddress value="127.0.0.1"/>|' \
    -e 's|<ipaddress2 value="[^"]*"/>|<ipaddress2 value="127.0.0.1"/>|' "$PROJECT/config.xml"
# The camera tile watches the loopback camera.
sed -i -e "s|\(<ipcam name=\"porch_cam\"[^>]*\) port=\"[0-9]*\"|\1 port=\"$CAM_PORT\"|" "$PROJECT/main_config.xml"
echo "demo: simulator on 127.0.0.1:$PORT (log $SIM_LOG), project $PROJECT"
echo "demo: camera on http://127.0.0.1:$CAM_PORT/cam.mjpg (log $CAM_LOG)"

# The weather informer: Python's http.server on 127.0.0.1 serving the demo forecast (demo/weather/<id>_1.xml).
WEATHER_LOG="$BUILD/demo-weather.log"
PYTHON=/usr/bin/python3
[[ -x "$PYTHON" ]] || PYTHON=python3
"$PYTHON" -u -m http.server 0 --bind 127.0.0.1 --directory "$ROOT/demo/weather" </dev/null >"$WEATHER_LOG" 2>&1 &
WEATHER_PID=$!
WEATHER_PORT=""
for _ in $(seq 1 100); do
    WEATHER_PORT="$(sed -n 's/^Serving HTTP on 127\.0\.0\.1 port \([0-9][0-9]*\).*$/\1/p' "$WEATHER_LOG" | head -n 1)"
    [[ -n "$WEATHER_PORT" ]] && break
    kill -0 "$WEATHER_PID" 2>/dev/null || break
    sleep 0.1
done
if [[ -n "$WEATHER_PORT" ]]; then
    sed -i "s|<weatherurl value=\"[^\"]*\"/>|<weatherurl value=\"http://127.0.0.1:$WEATHER_PORT/\"/>|" "$PROJECT/config.xml"
    echo "demo: weather informer on 127.0.0.1:$WEATHER_PORT (log $WEATHER_LOG)"
else
    echo "demo: the weather informer did not start; the weather tile will say it has no source" >&2
fi

status=0
env HOME="$DEMO_HOME" XDG_CONFIG_HOME="$DEMO_HOME/.config" XDG_DATA_HOME="$DEMO_HOME/.local/share" \
    XDG_RUNTIME_DIR="$DEMO_HOME/runtime" "$PANEL" || status=$?
exit "$status"
