#!/usr/bin/env bash
# Takes the README's screenshots of the panel from the built app (build/src/shell/nimbrel, or
# $NIMBREL_BIN) with seeded notes: light and dark (docs/panel-light.png, docs/panel-dark.png) and,
# in the light scheme, each page driven by keys and clicks: the timeline filtered by a search in
# the composer (panel-timeline.png), the related-notes fallback of a search no note contains
# (panel-fallback.png), the tags with a rename under way (panel-tags.png), the reminders with a
# past one (panel-reminders.png) and the trash (panel-trash.png).
# Everything runs in a private desktop: its own session bus, an Xvfb display and a stand-in for
# the desktop portal that answers the colour scheme and then announces the switch to dark, the
# way a desktop does. The bus starts no services of the system (so no notification server: the
# app has no notification permission, and past reminders stay listed, under the page's banner).
# The user's own notes and desktop are never touched.
# Needs the packages of scripts/install-deps.sh (Xvfb, ImageMagick, xdotool, python3-dbus,
# python3-gi).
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
  # A session bus like the desktop's, minus the services it would start on demand.
  NIMBREL_SHOTS_BUS=$(mktemp --suffix=.conf)
  export NIMBREL_SHOTS_BUS
  cat >"$NIMBREL_SHOTS_BUS" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  exec dbus-run-session --config-file="$NIMBREL_SHOTS_BUS" -- "$0" "$@"
fi

workdir=$(mktemp -d)
cleanup() {
  for pid in ${app_pid:-} ${portal_pid:-} ${xvfb_pid:-}; do
    kill "$pid" 2>/dev/null || true
  done
  rm -rf "$workdir" "${NIMBREL_SHOTS_BUS:-}"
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

# Clicks at a point of the panel window (logical pixels from its top-left corner).
# The pointer then leaves the panel, so no tooltip shows in the shots.
click() {
  xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"
  sleep 0.3
  xdotool mousemove 799 599
}
# The top bar's page buttons, 24 pixels wide with 6 between them, 10 from the right edge.
page_button() { # 0 tags, 1 reminders, 2 trash
  local width
  width=$(xwininfo -id "$window" | awk '/Width:/ { print $2 }')
  click $((width - 22 - (2 - $1) * 30)) 16
}
composer() { # types $1 into the composer, after emptying it
  local height
  height=$(xwininfo -id "$window" | awk '/Height:/ { print $2 }')
  click 150 $((height - 24))
  xdotool key --clearmodifiers ctrl+a BackSpace
  [ -z "$1" ] || xdotool type --delay 40 "$1"
}

mkdir -p docs
shoot panel-light.png FFFFFF
composer "work"
shoot panel-timeline.png FFFFFF
composer "beta launch pricing"
shoot panel-fallback.png FFFFFF
composer ""
page_button 0
# Rename the first tag in place: its menu's first item opens a field holding the name.
click 60 40 3
click 90 55
xdotool key --clearmodifiers End
xdotool key --clearmodifiers minus && xdotool type --delay 40 "2025"
shoot panel-tags.png FFFFFF
# Back to the old name, so the rename ends with nothing changed.
xdotool key --clearmodifiers BackSpace BackSpace BackSpace BackSpace BackSpace Return
sleep 0.3
page_button 1
shoot panel-reminders.png FFFFFF
page_button 2
shoot panel-trash.png FFFFFF
page_button 2 # back to the timeline
kill -USR1 "$portal_pid" # the desktop switches to dark while the panel is open
shoot panel-dark.png 1A1A1C
# QML warnings point at what the shots may be missing.
grep 'qrc:' "$workdir/app.log" >&2 || true
