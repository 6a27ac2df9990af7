#!/usr/bin/env python3
"""Nimbrel on a real desktop, from the outside: Xvfb, a session bus, trayer and dunst (started by
with-desktop-rig.sh). Starts the app on a temporary data folder, opens the panel with the hot key,
types a note with a reminder, waits for a reminder's notification and clicks it, starts a second
instance and quits from the tray menu.

Usage: tray_session.py <nimbrel executable> <folder for the screenshots>
"""
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

APP, SHOTS = sys.argv[1], sys.argv[2]
# The app and this script read the clock in one time zone.
os.environ["TZ"] = "Asia/Shanghai"
time.tzset()
os.makedirs(SHOTS, exist_ok=True)
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def wait_for(predicate, timeout=10.0, step=0.1):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return predicate()


def run(*args):
    return subprocess.run(args, capture_output=True, text=True, timeout=30)


def panel_window():
    """The id of the visible 340 × 480 window, or None."""
    found = run("xdotool", "search", "--onlyvisible", "--name", "^Nimbrel$").stdout.split()
    for window in found:
        geometry = run("xdotool", "getwindowgeometry", window).stdout
        if "340x480" in geometry:
            return window
    return None


def tray_icon_window():
    """The small window trayer embeds for us, or None."""
    for window in run("xdotool", "search", "--class", "nimbrel").stdout.split():
        geometry = run("xdotool", "getwindowgeometry", window).stdout
        for line in geometry.splitlines():
            if "Geometry:" in line:
                w, h = (int(v) for v in line.split()[-1].split("x"))
                if w <= 64 and h <= 64:
                    return window
    return None


def bind_characters(text):
    """Gives every character of `text` that the keyboard lacks a key of its own, once. Left to
    itself xdotool binds a spare key for each character and takes it back at once, which a busy
    client, reading the key after the map has changed again, sees as nothing."""
    table = run("xmodmap", "-pke").stdout.splitlines()
    free = [int(line.split()[1]) for line in table
            if line.startswith("keycode") and line.split("=", 1)[1].strip() == ""]
    bound = set(BOUND)
    for character in dict.fromkeys(text):
        if ord(character) < 128 or character in bound or not free:
            continue
        keycode = free.pop()
        run("xmodmap", "-e", "keycode %d = U%04X" % (keycode, ord(character)))
        BOUND.append(character)
    time.sleep(0.5)


BOUND = []


def type_text(text):
    bind_characters(text)
    for character in text:
        run("xdotool", "type", character)
        time.sleep(0.05)


def screenshot(name):
    path = os.path.join(SHOTS, name)
    subprocess.run(["/usr/bin/import", "-window", "root", path], check=False, timeout=30)
    return path


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


data_home = tempfile.mkdtemp(prefix="nimbrel-e2e-")
folder = os.path.join(data_home, "Nimbrel")
env = dict(os.environ, XDG_DATA_HOME=data_home, QT_QUICK_BACKEND="software",
           QT_LOGGING_RULES="nimbrel.shell.debug=true", LC_ALL="C.UTF-8", TZ="Asia/Shanghai")
env.pop("QT_QPA_PLATFORM", None)
app = subprocess.Popen([APP], env=env, stderr=subprocess.PIPE, text=True)
log = []


def read_log():
    for line in app.stderr:
        log.append(line.rstrip("\n"))


threading.Thread(target=read_log, daemon=True).start()

try:
    check(wait_for(lambda: "Nimbrel: started" in log, 20), "the app starts")
    check(wait_for(tray_icon_window, 10) is not None, "a tray icon sits in the tray")
    check(panel_window() is None, "the panel starts hidden")

    run("xdotool", "key", "ctrl+alt+space")
    check(wait_for(panel_window, 10) is not None, "Control+Alt+Space opens the panel")
    # The composer takes the focus once the panel is shown.
    time.sleep(1.0)
    type_text("明天上午9点 交房租")
    run("xdotool", "key", "Return")

    def stored():
        notes = read_json(os.path.join(folder, "notes.json")) or []
        reminders = read_json(os.path.join(folder, "reminders.json")) or []
        if any("交房租" in n.get("text", "") for n in notes) and reminders:
            return notes, reminders
        return None

    saved = wait_for(stored, 10)
    if check(saved is not None, "notes.json and reminders.json hold the note and its reminder"):
        notes, reminders = saved
        note = next(n for n in notes if "交房租" in n["text"])
        check(any(r.get("noteID") == note["id"] for r in reminders),
              "the reminder belongs to the note")
    time.sleep(0.5)
    screenshot("desktop-panel.png")

    # A reminder for the coming minute: type it, close the panel, wait for its notification.
    now = time.localtime()
    if now.tm_sec > 50:
        time.sleep(61 - now.tm_sec)
        now = time.localtime()
    due = time.localtime(time.mktime(now) + 60 - now.tm_sec)
    type_text(f"{due.tm_hour}:{due.tm_min:02d} 喝水")
    run("xdotool", "key", "Return")
    note_of = lambda: next((n for n in (read_json(os.path.join(folder, "notes.json")) or [])
                            if "喝水" in n.get("text", "")), None)
    water = wait_for(note_of, 10)
    check(water is not None, "the second note is stored")
    run("xdotool", "key", "Escape")
    check(wait_for(lambda: panel_window() is None, 5), "Escape on an empty composer hides the panel")

    def notified():
        out = run("dunstctl", "history").stdout
        return "喝水" in out or "water" in out

    def shown():
        return run("dunstctl", "count", "displayed").stdout.strip() not in ("", "0")

    check(wait_for(shown, 75, 0.5), "the reminder's notification is shown")
    screenshot("desktop-notification.png")
    run("dunstctl", "action", "0")
    check(wait_for(panel_window, 10) is not None, "clicking the notification opens the panel")
    if water:
        check(wait_for(lambda: f"Nimbrel: opening note {water['id']}" in log, 5),
              "the panel opens on the reminder's note")
    time.sleep(0.5)
    screenshot("desktop-opened-note.png")

    second = subprocess.run([APP], env=env, capture_output=True, text=True, timeout=20)
    check(second.returncode == 0, "a second start exits 0")
    check(wait_for(lambda: panel_window() is None, 5), "... after toggling the first one's panel")

    icon = tray_icon_window()
    code = None
    if check(icon is not None, "the tray icon is still there"):
        # A loaded machine may open the menu late: try again until the app has gone.
        for attempt in range(4):
            run("xdotool", "mousemove", "--window", icon, "4", "4", "click", "3")
            time.sleep(1.5)
            if attempt == 0:
                screenshot("desktop-tray-menu.png")
            run("xdotool", "key", "Up", "Return")
            try:
                code = app.wait(5)
                break
            except subprocess.TimeoutExpired:
                run("xdotool", "key", "Escape")
    check(code == 0, "退出 in the tray menu quits (exit status %s)" % code)
finally:
    if app.poll() is None:
        app.kill()
    print("\n".join("app: " + line for line in log))

sys.exit(1 if failures else 0)
