#!/usr/bin/python3
"""Stands in for zenity, kdialog and qdbus: appends its arguments, process id, LC_ALL, the signals it was
started with held back (the SigBlk mask of /proc) and the descriptors it inherited beyond the standard
three to the JSON-lines file $STAND_IN_LOG and answers as the test tells it. A folder dialog prints
$STAND_IN_FOLDER and exits 0, or exits 1 (cancelled) when that is not set; a notice stays open for
$STAND_IN_NOTICE_SECONDS. A progress window is answered by stand_in_progress.py."""
import json
import os
import sys
import time

# Read before this program opens anything; the listing's own descriptor is closed by the time its
# target is read, so it is left out.
inherited = {}
for fd in os.listdir("/proc/self/fd"):
    try:
        inherited[fd] = os.readlink(f"/proc/self/fd/{fd}")
    except OSError:
        pass
inherited = {fd: target for fd, target in inherited.items() if int(fd) > 2}
with open("/proc/self/status", encoding="ascii") as status:
    held = next(line.split()[1] for line in status if line.startswith("SigBlk:"))
with open(os.environ["STAND_IN_LOG"], "a", encoding="utf-8", errors="surrogateescape") as log:
    log.write(json.dumps({"argv": [os.path.basename(sys.argv[0])] + sys.argv[1:], "pid": os.getpid(),
                          "lc_all": os.environ.get("LC_ALL"), "signals_held": held,
                          "inherited": inherited}) + "\n")

if "--progress" in sys.argv or "--progressbar" in sys.argv or os.path.basename(sys.argv[0]).startswith("qdbus"):
    import stand_in_progress
    stand_in_progress.answer(os.environ["STAND_IN_LOG"])

if "--file-selection" in sys.argv or "--getexistingdirectory" in sys.argv:
    folder = os.environ.get("STAND_IN_FOLDER")
    if folder is None:
        sys.exit(1)
    sys.stdout.buffer.write(os.fsencode(folder) + b"\n")
    sys.exit(0)
time.sleep(float(os.environ.get("STAND_IN_NOTICE_SECONDS", "0")))
