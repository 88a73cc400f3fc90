#!/usr/bin/env python3
"""The same runs through two builds of nelin-batch: the saved log, the CSV,
the messages and the exit status must be the same, byte for byte.

    same_outputs.py REFERENCE OTHER [OTHER_PREFIX ...]

REFERENCE is nelin-batch with the hardware's extended format; OTHER is a
build with the software format (or a command that runs the WebAssembly
build, its words given as OTHER and the OTHER_PREFIX after it)."""
import json
import os
import subprocess
import sys

# The runs, shared with the page's test.
RUNS = json.load(open(os.path.join(os.path.dirname(__file__), "runs.json"), encoding="utf-8"))["runs"]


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
