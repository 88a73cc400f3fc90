#!/usr/bin/env python3
"""The same runs through two builds of nelin-batch: the saved log, the CSV,
the messages and the exit status must be the same, byte for byte.

    same_outputs.py REFERENCE OTHER [OTHER_PREFIX ...]

REFERENCE is nelin-batch with the hardware's extended format; OTHER is a
build with the software format (or a command that runs the WebAssembly
build, its words given as OTHER and the OTHER_PREFIX after it)."""
import subprocess
import sys

# Parameter sets that reach every path of the numerics: both circuits, the
# step limit, backward steps, long and short runs, walks of "Krokuj", faults
# in the run and in the reading, and texts at the edges of the conversions.
RUNS = [
    [],
    ["--diode"],
    ["--diode", "--steps", "1000"],
    ["--steps", "1000", "--uc", "0.05", "--diode"],
    ["--r", "5", "--diode"],
    ["--uo", "0.3", "--diode"],
    ["--c", "0.00001", "--l", "1", "--steps", "1000", "--diode"],
    ["--step", "0.00005", "--steps", "1000", "--diode"],
    ["--step", "0.00010001", "--diode"],
    ["--step", "-0.0001", "--steps", "300", "--diode"],
    ["--uc", "-0.05", "--uo", "0.1", "--diode"],
    ["--uo", "-10", "--uc", "10", "--r", "10000", "--diode"],
    ["--uo", "-2.5", "--r", "20", "--l", "0.5", "--c", "0.00002", "--uc", "-1", "--diode"],
    ["--r", "0"],
    ["--l", "0", "--stepping", "2"],
    ["--stepping", "7", "--diode"],
    ["--steps", "4", "--stepping", "9", "--diode"],
    ["--steps", "0"],
    ["--steps", "-3", "--diode"],
    ["--uo", "1e400"],
    ["--uo", "1e-5000", "--diode"],
    ["--uc", "0." + "3" * 1000, "--diode"],
    ["--r", "999.99999999999999999999999", "--c", "0.000099999999999999999999", "--diode"],
    ["--uo", "0.1200000000000000000000000000001", "--step", "7.5e-5", "--steps", "999", "--diode"],
    ["--steps", "2000"],
    ["--uo", "abc"],
]


def outputs(command, run):
    results = []
    for form in (["--log", "-"], ["--csv", "-"]):
        done = subprocess.run(command + run + form, capture_output=True, timeout=120)
        results.append((done.returncode, done.stdout, done.stderr))
    return results


def main():
    reference, other = [sys.argv[1]], sys.argv[2:]
    failed = 0
    for run in RUNS:
        if outputs(reference, run) != outputs(other, run):
            failed += 1
            print("differs:", " ".join(run) or "(defaults)")
    print(f"{len(RUNS) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
