"""The progress windows of the dialog stand-ins, told by the test how to answer.

zenity --progress logs each line it reads ({"pid", "read"}) and closes itself at 100 with --auto-close.
With $STAND_IN_CANCEL_AFTER=N it is cancelled once it has read N lines: it exits 1, as zenity's
Cancel does, or, with $STAND_IN_CANCEL_BY=close, closes its input and stays until it is stopped.
kdialog --progressbar prints its window's D-Bus address and ends; qdbus, called with that address,
answers wasCancelled with true once the window was given N values."""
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


def answer(log_path):
    cancel_after = int(os.environ.get("STAND_IN_CANCEL_AFTER", "0")) or None
    program = os.path.basename(sys.argv[0])
    if program == "kdialog":
        print(f"org.kde.kdialog-{os.getpid()} /ProgressDialog", flush=True)
        sys.exit(0)
    if program.startswith("qdbus"):
        if sys.argv[3:] == ["wasCancelled"]:
            values = [c for c in calls(log_path) if c.get("argv", [])[3:4] == ["Set"]]
            print("true" if cancel_after and len(values) >= cancel_after else "false")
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
            sys.exit(1)
        if line.strip() == "100" and "--auto-close" in sys.argv:
            sys.exit(0)
    sys.exit(0)
