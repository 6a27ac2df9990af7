#!/usr/bin/env bash
# Runs a command inside a private desktop: its own session bus, an Xvfb display and dunst as the
# notification server; with NIMBREL_RIG_TRAY=1 also trayer, an XEmbed tray along the top edge.
# Everything started here ends with the command.
set -euo pipefail
if [ -z "${NIMBREL_RIG_INNER:-}" ]; then
  export NIMBREL_RIG_INNER=1
  exec dbus-run-session -- "$0" "$@"
fi

workdir=$(mktemp -d)
cleanup() {
  [ -n "${trayer_pid:-}" ] && kill "$trayer_pid" 2>/dev/null || true
  [ -n "${dunst_pid:-}" ] && kill "$dunst_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 3>"$workdir/display" 2>"$workdir/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$workdir/display" ] && break
  sleep 0.05
done
export DISPLAY=":$(head -n1 "$workdir/display")"

mkdir -p "$workdir/config/dunst"
: > "$workdir/config/dunst/dunstrc"
XDG_CONFIG_HOME="$workdir/config" dunst >"$workdir/dunst.log" 2>&1 &
dunst_pid=$!
for _ in $(seq 100); do
  if dbus-send --session --print-reply --dest=org.freedesktop.Notifications \
      /org/freedesktop/Notifications org.freedesktop.Notifications.GetCapabilities >/dev/null 2>&1; then
    break
  fi
  sleep 0.05
done

if [ "${NIMBREL_RIG_TRAY:-}" = 1 ]; then
  trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    --transparent false --tint 0xdddddd >"$workdir/trayer.log" 2>&1 &
  trayer_pid=$!
  # The tray is ready once it owns the XEmbed tray selection of screen 0.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 || true
    if python3 - <<'PY' 2>/dev/null
import subprocess, sys
out = subprocess.run(["xdotool", "search", "--class", "trayer"], capture_output=True, text=True).stdout
sys.exit(0 if out.strip() else 1)
PY
    then break; fi
    sleep 0.05
  done
fi

export NIMBREL_DESKTOP_RIG=1
"$@"
