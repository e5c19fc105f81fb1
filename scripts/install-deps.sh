#!/usr/bin/env bash
# Installs the Debian packages Belvane needs, when any is missing.
#   bash scripts/install-deps.sh          what building and running the program need
#   bash scripts/install-deps.sh --test   that, and what the test suite needs as well
# Run as a normal user it installs through sudo, and says so first; as root it
# installs directly. Nothing is installed when everything is there.
set -euo pipefail

# Building the program and running it on a desktop.
run_packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  libtinyxml2-dev nlohmann-json3-dev libical-dev
  qt6-base-dev libxcb1-dev qt6-svg-dev qtkeychain-qt6-dev libgl-dev
  qt6-multimedia-dev qt6-speech-dev qt6-declarative-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good qt6-speech-flite-plugin
  shared-mime-info desktop-file-utils xdg-utils
  fonts-dejavu-core
)

# The tests, the benchmarks, the fuzz targets, the end-to-end tests on a
# virtual desktop (sound server, SMTP server, private D-Bus) and the checks of
# the Debian package and the desktop files.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  pulseaudio pulseaudio-utils sox
  python3-aiosmtpd openssl
  dbus-daemon libglib2.0-bin python3-pyatspi at-spi2-core
  xvfb xauth openbox trayer xdotool x11-utils imagemagick
  dpkg-dev file lintian appstream
)

packages=("${run_packages[@]}")
case "${1:-}" in
  "") ;;
  --test) packages+=("${test_packages[@]}") ;;
  *)
    echo "usage: bash scripts/install-deps.sh [--test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0

as_root=()
if ((EUID != 0)); then
  if ! command -v sudo >/dev/null; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root (apt-get install ${missing[*]}), or install sudo, then run this again." >&2
    exit 1
  fi
  echo "Installing the missing Debian packages with sudo (it may ask for your password):"
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
