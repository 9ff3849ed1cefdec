#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the demo and the benchmarks need.
# Idempotent and quick when everything is already there: dpkg is asked first, apt only for what is missing.
set -eu

packages=(
    build-essential cmake pkg-config
    qtbase5-dev qtbase5-dev-tools libqt5svg5-dev
    qtmultimedia5-dev libqt5multimedia5-plugins libqt5serialbus5-dev
    libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
    libjpeg62-turbo-dev
    zlib1g-dev libmodbus-dev libbenchmark-dev
    fonts-liberation
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    python3 python3-pymodbus python3-serial python3-serial-asyncio mbpoll
    python3-gi gir1.2-gstreamer-1.0 gir1.2-gst-rtsp-server-1.0 gstreamer1.0-plugins-ugly
    zip unzip ffmpeg xvfb xauth
    iproute2 util-linux
    clang-14 libfuzzer-14-dev libclang-rt-14-dev
    dpkg-dev lintian python3-matplotlib
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
