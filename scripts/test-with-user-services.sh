#!/usr/bin/env bash
# Runs the tests (make test, or the make arguments given) as on a desktop where session services
# are installed for the user: a notification daemon, the desktop portal, a screen saver, power
# management and the accessibility bus, each in $XDG_DATA_HOME/dbus-1/services. Their programs note
# that they were started and die of a signal at once. Fails when a test fails or started any of them.
#   scripts/test-with-user-services.sh [make arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

data_home=$(mktemp -d)
trap 'rm -rf "$data_home"' EXIT
mkdir -p "$data_home/dbus-1/services"
for name in org.freedesktop.Notifications org.freedesktop.portal.Desktop org.freedesktop.ScreenSaver \
  org.freedesktop.PowerManagement org.a11y.Bus; do
  cat >"$data_home/dbus-1/services/$name.service" <<SERVICE
[D-BUS Service]
Name=$name
Exec=/bin/sh -c "echo $name >>'$data_home/started'; kill -SEGV \$\$"
SERVICE
done

status=0
XDG_DATA_HOME=$data_home make "${@:-test}" || status=$?
if [ -s "$data_home/started" ]; then
  echo "The tests started session services installed for the user:" >&2
  sort "$data_home/started" | uniq -c >&2
  status=1
fi
exit "$status"
