#!/usr/bin/env bash
# Installs the Debian packages Korvane needs to build, run and test, when they are missing.
# Runs as root (CI) or through sudo; does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ccache pkg-config
  libboost-dev
  libsdl1.2-dev libsdl-mixer1.2-dev timgm6mb-soundfont
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri libglew-dev
  angelscript-dev liblodepng-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  xvfb xauth xdotool imagemagick clang-format
  libgtest-dev libgmock-dev libbenchmark-dev libbullet-dev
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
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
