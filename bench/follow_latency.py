#!/usr/bin/env python3
"""The wait between a mark and its menu: how long --follow takes from a marked
point written to the game's log to the script file in place with that point,
and how often an idle follow wakes up.

Usage: bench/follow_latency.py TELVORIN [MARKS, default 41] [IDLE SECONDS, default 10]

Each mark is appended to the log as the game writes it (the marker line, then
the name) and the script is watched until it teleports to the new place; the
median and the 95th percentile of the waits are printed, then the follow's
wake-ups (voluntary context switches) over the idle seconds, per two seconds.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

MENU = """$ output = tele.cfg
$ key_next_map = F5
$ key_next_point = F7
$ key_go = F9
$() maps = q3dm6
{ q3dm6
$() points = Hall ; 1 2 3 0
}
"""


def switches(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    return 0


def main():
    telvorin = os.path.abspath(sys.argv[1])
    marks = int(sys.argv[2]) if len(sys.argv) > 2 else 41
    idle = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "menu.txt"), "w") as menu:
            menu.write(MENU)
        log = os.path.join(folder, "qconsole.log")
        open(log, "w").close()
        script = os.path.join(folder, "tele.cfg")
        follow = subprocess.Popen([telvorin, "--follow", "qconsole.log", "--into", "menu.txt", "--map", "q3dm6"],
                                  cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True)
        # Following once it says so.
        while not follow.stdout.readline().startswith("Following "):
            pass
        waits = []
        for mark in range(marks):
            place = f"{mark + 10} 20 30"
            wanted = f"amtele {place} 0".encode()
            with open(log, "a") as game:
                game.write(f"TELEPORT MARKER : ({place})\n$$$ Mark {mark}\n")
                game.flush()
                start = time.perf_counter()
            while True:
                try:
                    with open(script, "rb") as written:
                        if wanted in written.read():
                            break
                except FileNotFoundError:
                    pass
                time.sleep(0.0002)
            waits.append((time.perf_counter() - start) * 1000)
        # Idle: the follow's wake-ups while nothing comes.
        time.sleep(1)
        before = switches(follow.pid)
        time.sleep(idle)
        woken = switches(follow.pid) - before
        follow.terminate()
        follow.communicate()
    waits.sort()
    p95 = waits[min(len(waits) - 1, int(round(0.95 * (len(waits) - 1))))]
    print(f"{'follow: mark to script, median ms':40s} {statistics.median(waits):8.1f}")
    print(f"{'follow: mark to script, 95th pct ms':40s} {p95:8.1f}")
    print(f"{'follow: idle wake-ups per 2 s':40s} {woken * 2 / idle:8.2f}")


if __name__ == "__main__":
    main()
