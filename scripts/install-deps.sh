#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Quillmoor Replay need.
# Does nothing when every package is already there; otherwise runs apt-get update once
# and installs the missing ones (through sudo when not root).
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config
  # core and dump tool
  nlohmann-json3-dev libcli11-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # viewer
  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-comic-neue fonts-dejavu-core fonts-dejavu-extra
  # end-to-end test of the real window
  xvfb xauth xdotool x11-apps imagemagick
  # fuzzing and sanitizers
  clang libclang-rt-14-dev
  # measurements from outside the viewer
  time bc
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
