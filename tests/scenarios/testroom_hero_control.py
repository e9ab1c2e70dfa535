#!/usr/bin/env python3
"""The hero's control in the test room, as a player meets it; runs the game headless with short
scripts and reads the traces: testroom_hero_control.py EMBERLEAP WORK_DIR"""
import json
import subprocess
import sys
from pathlib import Path

game, work = sys.argv[1], Path(sys.argv[2])
failures = []


def run(name, script, frames, watch):
    (work / f"{name}.script").write_text(script)
    trace = work / f"{name}.jsonl"
    subprocess.run([game, "--headless", "--scene", "testroom", "--frames", str(frames), "--dt", "0.02",
                    "--ads", "never", "--data-dir", str(work / f"{name}.d"), "--input", str(work / f"{name}.script"),
                    "--watch", watch, "--trace", str(trace)], check=True, stdout=subprocess.DEVNULL)
    return [json.loads(line) for line in trace.read_text().splitlines()]


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)


POS, VEL, BOUNCE = "/Player.position", "/Player:Body2D.velocity", "/Player:Movement.borderJump"
WATCH = f"{POS},{VEL},{BOUNCE}"

# A second's walk in a clear column, then ten seconds idle: the hero stays put.
t = run("rest", "5 set /Player.position -2.5 0.05\n20 hold Right\n70 release Right\n", 620, WATCH)
moved = abs(t[-1][POS][0] - t[119][POS][0])
check(moved < 0.001, f"after a walk the idle hero moves {moved:.5f} in 10 s (< 0.001)")


def bounce(name, start, key):
    t = run(name, f"5 set /Player.position {start}\n20 hold Jump\n22 hold {key}\n30 release Jump\n45 release {key}\n",
            200, WATCH)
    touch = next((i for i, f in enumerate(t) if f[BOUNCE]), None)
    if touch is None:
        check(False, f"{name}: no bounce")
        return
    away = -1 if key == "Right" else 1
    leaves = next((i for i in range(touch, len(t)) if t[i][VEL][0] * away > 0), None)
    check(leaves is not None and leaves - touch <= 5, f"{name}: leaves the wall within 0.1 s of the touch")
    edges = sum(1 for a, b in zip(t, t[1:]) if b[BOUNCE] and not a[BOUNCE])
    check(edges == 1, f"{name}: {edges} bounce(s) for one touch")


bounce("wall_right", "10.5 1.05", "Right")   # the ground wall on the right
bounce("border_left", "-9 12.05", "Left")    # the border wall, from the high ledge

# A standing hero touched by the laser (the ground enemy moved out of the way) is pushed away.
t = run("laser", "5 set /TestProps/OrCat.position 6 6\n10 set /Player.position 3.5 0.05\n", 40, WATCH)
hit = max(f[VEL][0] for f in t)
check(hit > 5, f"the laser pushes a standing hero at {hit:.2f} (> 5)")

# A full charge with Right held leaves to the right.
t = run("charge", "5 set /Player.position -2.5 0.05\n20 hold Jump\n22 hold Right\n", 130, WATCH)
launch = next((f for f in t if f[VEL][1] > 20), None)
check(launch is not None and launch[VEL][0] > 0, f"a full charge with Right held leaves at vx {launch[VEL][0] if launch else 0:.2f}")

sys.exit(1 if failures else 0)
