#!/usr/bin/env bash
# Takes the README's screenshots of the panel, light and dark (docs/panel-light.png,
# docs/panel-dark.png), from the built app (build/src/shell/nimbrel, or $NIMBREL_BIN) with seeded
# notes. Everything runs in a private desktop: its own session bus, an Xvfb display and a stand-in
# for the desktop portal that answers the colour scheme and then announces the switch to dark,
# the way a desktop does. The user's own notes and desktop are never touched.
# Needs the packages of scripts/install-deps.sh (Xvfb, ImageMagick, python3-dbus, python3-gi).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
app=${NIMBREL_BIN:-$repo/build/src/shell/nimbrel}
if [ ! -x "$app" ]; then
  echo "No app at $app: build first (bash scripts/build.sh)." >&2
  exit 1
fi
if [ -z "${NIMBREL_SHOTS_INNER:-}" ]; then
  export NIMBREL_SHOTS_INNER=1
  exec dbus-run-session -- "$0" "$@"
fi

workdir=$(mktemp -d)
cleanup() {
  for pid in ${app_pid:-} ${portal_pid:-} ${xvfb_pid:-}; do
    kill "$pid" 2>/dev/null || true
  done
  rm -rf "$workdir"
}
trap cleanup EXIT

Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 3>"$workdir/display" 2>"$workdir/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$workdir/display" ] && break
  sleep 0.05
done
export DISPLAY=":$(head -n1 "$workdir/display")"
# Services the bus starts on demand (the notification server) draw on this display too.
dbus-update-activation-environment DISPLAY

/usr/bin/python3 scripts/screenshots/fake-portal.py 2 >"$workdir/portal.log" 2>&1 &
portal_pid=$!
for _ in $(seq 100); do
  grep -q ready "$workdir/portal.log" 2>/dev/null && break
  sleep 0.05
done

export XDG_DATA_HOME="$workdir/data" XDG_CONFIG_HOME="$workdir/config"
export TZ=${TZ:-Asia/Shanghai} LANG=C.UTF-8 QT_QUICK_BACKEND=software
/usr/bin/python3 scripts/screenshots/seed-notes.py

"$app" >"$workdir/app.log" 2>&1 &
app_pid=$!
window=
for _ in $(seq 200); do
  window=$(xwininfo -root -tree 2>/dev/null | awk '/"Nimbrel": \("nimbrel"/ { print $1; exit }')
  [ -n "$window" ] && break
  sleep 0.05
done
if [ -z "$window" ]; then
  echo "The panel window did not appear; the app said:" >&2
  cat "$workdir/app.log" >&2
  exit 1
fi

# The window's place on the root window, for the crop.
geometry() {
  local info x y w h
  info=$(xwininfo -id "$window")
  x=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")
  w=$(awk '/Width:/ { print $2 }' <<<"$info")
  h=$(awk '/Height:/ { print $2 }' <<<"$info")
  echo "${w}x${h}+${x}+${y}"
}

# Takes docs/$1 and checks the panel's background in its bottom-left corner against $2.
shoot() {
  sleep 1.5 # first frame, fonts and the portal's answer
  /usr/bin/import -window root -crop "$(geometry)" +repage "$repo/docs/$1"
  local corner
  corner=$(/usr/bin/convert "$repo/docs/$1" -gravity SouthWest -crop 1x1+1+1 +repage -format '%[hex:p{0,0}]' info:)
  if [ "${corner:0:6}" != "$2" ]; then
    echo "docs/$1: background #$corner, expected #$2" >&2
    exit 1
  fi
  echo "docs/$1"
}

mkdir -p docs
shoot panel-light.png FFFFFF
kill -USR1 "$portal_pid" # the desktop switches to dark while the panel is open
shoot panel-dark.png 1A1A1C
# QML warnings point at what the shots may be missing.
grep 'qrc:' "$workdir/app.log" >&2 || true
