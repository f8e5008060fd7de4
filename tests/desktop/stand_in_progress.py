"""The progress windows of the dialog stand-ins, told by the test how to answer.

zenity --progress logs each line it reads ({"pid", "read"}) and closes itself at 100 with --auto-close.
With $STAND_IN_CANCEL_AFTER=N it is cancelled once it has read N lines: it exits 1 (or
$STAND_IN_EXIT_CODE), as zenity's Cancel does, or, with $STAND_IN_CANCEL_BY=close, closes its input and
stays until it is stopped.
With $STAND_IN_NO_DISPLAY set, zenity and kdialog cannot open their display: they say so and exit 1
without reading anything, as zenity does.
kdialog --progressbar prints its window's D-Bus address and ends, leaving the window's process behind
({"window": pid}), whose id ends the address; that process ends when qdbus is asked to close the
window, or after $STAND_IN_CLOSE_AFTER values, as when the user closes the window. qdbus answers
wasCancelled with true once the window was given $STAND_IN_CANCEL_AFTER values; it fails as the real one
does (exit code 1) when the window's process is gone, and from its call number $STAND_IN_QDBUS_FAILS on
it fails, or with $STAND_IN_QDBUS_HANGS gives no answer for a minute."""
import json
import os
import sys
import time


def log(path, record):
    with open(path, "a", encoding="utf-8") as f:
        f.write(json.dumps(record) + "\n")


def calls(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f]


def values_set(records):
    return [r for r in records if r.get("argv", [])[3:4] == ["Set"]]


def kdialog_window(log_path):
    """The window's process: stays until it is closed, by a call or by the user."""
    close_after = int(os.environ.get("STAND_IN_CLOSE_AFTER", "0")) or None
    null = os.open(os.devnull, os.O_RDWR)
    for fd in (0, 1, 2):
        os.dup2(null, fd)
    log(log_path, {"window": os.getpid()})
    deadline = time.monotonic() + 300
    while time.monotonic() < deadline:
        try:
            records = calls(log_path)
        except ValueError:  # a line that is being written
            records = []
        if any(r.get("argv", [])[3:] == ["close"] for r in records):
            break
        if close_after and len(values_set(records)) >= close_after:
            break
        time.sleep(0.02)
    os._exit(0)


def answer(log_path):
    cancel_after = int(os.environ.get("STAND_IN_CANCEL_AFTER", "0")) or None
    program = os.path.basename(sys.argv[0])
    if os.environ.get("STAND_IN_NO_DISPLAY") and program in ("zenity", "kdialog"):
        print(f"cannot open display: {os.environ.get('DISPLAY', '')}", file=sys.stderr)
        sys.exit(1)
    if program == "kdialog":
        window = os.fork()
        if window == 0:
            kdialog_window(log_path)
        print(f"org.kde.kdialog-{window} /ProgressDialog", flush=True)
        sys.exit(0)
    if program.startswith("qdbus"):
        number = len([c for c in calls(log_path) if c.get("argv", [""])[0] == program])
        fails_from = int(os.environ.get("STAND_IN_QDBUS_FAILS", "0")) or None
        if fails_from and number >= fails_from:
            if os.environ.get("STAND_IN_QDBUS_HANGS"):
                time.sleep(60)
            print("Error: org.freedesktop.DBus.Error.NoReply", file=sys.stderr)
            sys.exit(1)
        try:
            os.kill(int(sys.argv[1].rsplit("-", 1)[1]), 0)
        except ProcessLookupError:
            print(f"Service '{sys.argv[1]}' does not exist.", file=sys.stderr)
            sys.exit(1)
        if sys.argv[3:] == ["wasCancelled"]:
            print("true" if cancel_after and len(values_set(calls(log_path))) >= cancel_after else "false")
        sys.exit(0)
    lines = 0
    for line in sys.stdin:
        lines += 1
        log(log_path, {"pid": os.getpid(), "read": line.rstrip("\n")})
        if cancel_after and lines >= cancel_after:
            if os.environ.get("STAND_IN_CANCEL_BY") == "close":
                sys.stdin.close()
                os.close(0)
                time.sleep(600)
            sys.exit(int(os.environ.get("STAND_IN_EXIT_CODE", "1")))
        if line.strip() == "100" and "--auto-close" in sys.argv:
            sys.exit(0)
    sys.exit(0)
