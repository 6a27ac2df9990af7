#!/usr/bin/env bash
# Installs everything Nimbrel needs to build, test and run on Debian 12.
# Idempotent: checks each package first and only calls apt when one is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git clang libclang-rt-14-dev
  # libraries
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-l10n-tools qt6-tools-dev libicu-dev zlib1g-dev libsentencepiece-dev
  libxcb1-dev libxcb-keysyms1-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qttest fonts-wqy-microhei
  # the panel's SVG icons (Qt's svg image plugin) and the Widgets application
  libqt6svg6
  # tests and benchmarks
  libgtest-dev libbenchmark-dev python3
  # desktop test rig: X server, session bus, notification server, XEmbed tray
  xvfb dbus dbus-x11 dunst trayer
  # screenshots and the desktop test: window geometry, keyboard map, capture, the stand-in desktop
  # portal, keys and clicks
  x11-utils x11-xserver-utils imagemagick python3-dbus python3-gi xdotool
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
