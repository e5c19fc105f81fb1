#!/usr/bin/env bash
# Installs the Debian packages Belvane needs to build and test, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libtinyxml2-dev libical-dev
  clang-14 libclang-rt-14-dev
  qt6-base-dev qt6-svg-dev qtkeychain-qt6-dev libgl-dev
  qt6-multimedia-dev qt6-speech-dev qt6-declarative-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  pulseaudio pulseaudio-utils sox qt6-speech-flite-plugin
  python3-aiosmtpd openssl
  dbus-daemon
  shared-mime-info desktop-file-utils xdg-utils
  xvfb xauth openbox trayer xdotool x11-utils imagemagick
  python3-pyatspi at-spi2-core
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
