#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run. Safe to run again:
# it only asks apt for what is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang-format ca-certificates
    libsqlite3-dev sqlite3 libcurl4-openssl-dev libcpp-httplib-dev libstb-dev
    libsdl2-dev libsoundtouch-dev libsndfile1-dev soundstretch espeak-ng sox
    libepoxy-dev libsdl2-ttf-dev fonts-dejavu-core libegl-mesa0 libgl1-mesa-dri libegl1
    libturbojpeg0-dev libpng-dev libv4l-dev xdg-utils libglib2.0-dev librsvg2-dev libtinygltf-dev
    libspdlog-dev libfmt-dev libcli11-dev nlohmann-json3-dev libglm-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    librsvg2-bin appstream desktop-file-utils dpkg-dev file
    clang libclang-rt-dev
    libbox2d-dev libfluidsynth-dev fluid-soundfont-gm
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all ${#packages[@]} packages are installed"
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
