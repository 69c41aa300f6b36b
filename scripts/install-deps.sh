#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache git
  libsqlite3-dev libsqlitecpp-dev libicu-dev
  libcurl4-openssl-dev ca-certificates nlohmann-json3-dev libcpp-httplib-dev
  uuid-dev libtsl-ordered-map-dev libspdlog-dev libfmt-dev
  libzip-dev zipcmp zipmerge ziptool libical-dev
  qt6-base-dev qt6-declarative-dev qt6-base-private-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtqml
  qml6-module-qtqml-models qml6-module-qttest qml6-module-qt5compat-graphicaleffects
  qml6-module-qtqml-workerscript
  qcoro-qt6-dev
  libvlc-dev vlc-plugin-base
  fonts-materialdesignicons-webfont fonts-noto-color-emoji
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev dbus
)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
