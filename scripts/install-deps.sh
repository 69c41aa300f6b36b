#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing, and the
# app's polkit action where polkit reads it, when it is missing or differs from ours (without it every
# lock, unlock and opening of locked content is refused).
#   --check   installs nothing; lists what is missing and exits 1 when anything is.
# TALOVEN_POLKIT_ACTIONS_DIR overrides the actions folder (/usr/share/polkit-1/actions).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache lld git
  libsqlite3-dev libsqlitecpp-dev libicu-dev
  libcurl4-openssl-dev ca-certificates nlohmann-json3-dev libcpp-httplib-dev libssl-dev
  uuid-dev libtsl-ordered-map-dev libspdlog-dev libfmt-dev
  libzip-dev zipcmp zipmerge ziptool libical-dev
  qt6-base-dev qt6-declarative-dev qt6-base-private-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtqml
  qml6-module-qtqml-models qml6-module-qttest qml6-module-qt5compat-graphicaleffects
  qml6-module-qtqml-workerscript
  qcoro-qt6-dev
  xvfb xauth
  xdg-utils desktop-file-utils
  libvlc-dev vlc-plugin-base
  fonts-materialdesignicons-webfont fonts-noto-color-emoji
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev dbus
)

check_only=0
[ "${1:-}" = "--check" ] && check_only=1

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
action_source="$here/platform/auth/org.taloven.policy"
actions_dir="${TALOVEN_POLKIT_ACTIONS_DIR:-/usr/share/polkit-1/actions}"
action_target="$actions_dir/org.taloven.policy"

# One query for every package: `make run` and `make test` ask on each start.
declare -A installed=()
while read -r status name; do
  [ "$status" = "ii" ] && installed["${name%%:*}"]=1
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
action_missing=0
cmp -s "$action_source" "$action_target" || action_missing=1

if [ "$check_only" -eq 1 ]; then
  [ ${#missing[@]} -eq 0 ] || echo "missing packages: ${missing[*]}"
  [ "$action_missing" -eq 0 ] || echo "missing or changed: $action_target"
  [ ${#missing[@]} -eq 0 ] && [ "$action_missing" -eq 0 ]
  exit
fi
[ ${#missing[@]} -eq 0 ] && [ "$action_missing" -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || [ -w "$actions_dir" ] || sudo="sudo"
if [ ${#missing[@]} -ne 0 ]; then
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if [ "$action_missing" -eq 1 ]; then
  # polkit watches this folder: the action is known at once, no restart needed.
  echo "installing the polkit action: $action_target"
  $sudo install -D -m 644 "$action_source" "$action_target"
fi
