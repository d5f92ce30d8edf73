#!/usr/bin/env python3
"""Reads the sign-in turn logs that real_start_turns.sh writes (OUTDIR/p<N>_signin_<round>.txt)
and prints, for each program, the interface thread's longest turn from the sign-in to the
dashboard's first show: min / median / max over the rounds, in ms of CPU.
usage: signin_turns.py OUTDIR
The window opens a second after the sign-in page shows (its own first paint is over by then,
and the script types into it two seconds after), so it holds the turns of the sign-in's
request, its pull and the start's steps up to the dashboard."""
import glob, os, re, statistics, sys

def longest(log):
    turns, login, dashboard = [], None, None
    for line in open(log):
        f = line.split()
        if not f:
            continue
        if f[0] == "T":
            turns.append((float(f[1]), float(f[3])))
        elif f[0] == "E" and len(f) >= 4 and f[2] == "show":
            name = f[3].split("::")[-1]
            if name == "LoginScreen" and login is None:
                login = float(f[1])
            elif name == "DashboardScreen" and dashboard is None:
                dashboard = float(f[1])
    if login is None or dashboard is None:
        return None
    inside = [cpu for start, cpu in turns if login + 1000 <= start < dashboard]
    return max(inside, default=0.0)

out = sys.argv[1]
programs = {}
for log in sorted(glob.glob(os.path.join(out, "p*_signin_*.txt"))):
    program = re.match(r"p(\d+)_signin_", os.path.basename(log)).group(1)
    value = longest(log)
    if value is not None:
        programs.setdefault(program, []).append(value)
for program, values in sorted(programs.items()):
    print(f"p{program}: sign-in to dashboard, longest turn {min(values):.1f} / {statistics.median(values):.1f} / "
          f"{max(values):.1f} ms CPU over {len(values)} rounds: " + " ".join(f"{v:.1f}" for v in values))
