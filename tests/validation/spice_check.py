"""nelin's numbers against an independent circuit simulator, ngspice.

For each named parameter set below, runs `nelin-batch --csv` and ngspice on
the equivalent circuit, and compares Uc and Ic at every sample. Then measures
the order of the method: the error at t = 0.05 s with h = 1e-4 and with
h = 5e-5, whose ratio is 2^4 = 16 for a fourth-order method.

    python3 spice_check.py NELIN_BATCH [--markdown]

Prints a table (as Markdown with --markdown, for the README) and ends with
"N passed, N failed"; exits 1 when a comparison fails.

The circuit. Parallel between node c and ground: the capacitor C, the
resistance R, the inductance L, and the branch of the source Uo in series
with the diode, which drives Id(Ud) into node c, Ud = Uo - Uc. Kirchhoff's
current law at c,

    C Uc' + Uc/R + IL + (-Id(Uo - Uc)) = 0,    L IL' = Uc,

differentiated once gives nelin's equation

    C Uc'' = -(1/R + Id'(Uo - Uc)) Uc' - Uc/L.

Without the diode the equation lacks the Id' term: the diode's branch carries
a constant current, the diode's current at the start, Id(Uo - Uc0). The run
starts with Uc' = 0, so the inductor starts with the current that balances
the other branches: IL(0) = Id(Uo - Uc0) - Uc0/R.

Runs that end in a floating-point fault are not compared. Backward steps
(negative h) are not compared either: a transient simulator runs forward in
time only.
"""
import concurrent.futures
import math
import os
import subprocess
import sys
import tempfile

# Coefficients of Ud^1 ... Ud^5 of the diode current [A].
DIODE = (0.01742, -0.255, 1.402, -3.422, 3.32)

DEFAULTS = {"steps": "500", "step": "0.0001", "uo": "0.12", "r": "1000", "l": "0.01", "c": "0.0001", "uc": "0.1"}

# name, options of nelin-batch (beyond the defaults), diode
SETS = [
    ("defaults", {}, False),
    ("defaults with the diode", {}, True),
    ("sustained oscillation with the diode", {"steps": "1000", "uc": "0.05"}, True),
    ("heavy damping, R = 5 ohm", {"r": "5"}, True),
    ("Uo = 0.3 V with the diode", {"uo": "0.3"}, True),
    ("small C, large L", {"c": "0.00001", "l": "1", "steps": "1000"}, True),
    ("step 0.00005", {"step": "0.00005", "steps": "1000"}, True),
    ("step 0.00010001, lowered to 0.0001", {"step": "0.00010001"}, True),
    ("negative Uc", {"uc": "-0.05", "uo": "0.1"}, True),
    ("R = 0: a fault", {"r": "0"}, False),
]

# ngspice's own accuracy: variable-order Gear (up to order 6), tight
# tolerances, and a largest internal step far below nelin's. Against the
# exact solution of the circuit without the diode, a largest step of h/100
# is accurate to about 1e-7 V and one of 2e-8 s to about 2e-10 V.
SPICE_OPTIONS = "reltol=1e-12 abstol=1e-18 vntol=1e-15 chgtol=1e-20 trtol=1 method=gear maxord=6 interp"
REFERENCE_ERROR_V = 1e-7


def diode_current(ud):
    return ud * (DIODE[0] + ud * (DIODE[1] + ud * (DIODE[2] + ud * (DIODE[3] + ud * DIODE[4]))))


def diode_slope(ud):
    return DIODE[0] + ud * (2 * DIODE[1] + ud * (3 * DIODE[2] + ud * (4 * DIODE[3] + ud * 5 * DIODE[4])))


def run_nelin(batch, options, diode):
    arguments = [batch, "--csv", "-"]
    for name, value in options.items():
        arguments += ["--" + name, value]
    if diode:
        arguments.append("--diode")
    done = subprocess.run(arguments, capture_output=True, text=True)
    if done.returncode == 1:
        return None  # a floating-point fault
    if done.returncode != 0:
        raise RuntimeError(f"nelin-batch {' '.join(arguments[1:])}: {done.stderr.strip()}")
    rows = [line.split(",") for line in done.stdout.splitlines()[1:]]
    return [(int(r[0]), float(r[1]), float(r[2]), float(r[3]), float(r[4])) for r in rows]


def netlist(p, diode, output, largest_step):
    """The circuit above as an ngspice netlist; Ic is the current through a
    zero-volt source in series with C."""
    uo, r, l, c, uc0, h, steps = (float(p[k]) for k in ("uo", "r", "l", "c", "uc", "step", "steps"))
    h = min(h, 0.0001)  # nelin lowers a larger step to 0.0001 s
    il0 = diode_current(uo - uc0) - uc0 / r
    u = f"({uo!r}-v(c))"
    polynomial = f"{u}*({DIODE[0]!r} + {u}*({DIODE[1]!r} + {u}*({DIODE[2]!r} + {u}*({DIODE[3]!r} + {u}*{DIODE[4]!r}))))"
    diode_branch = f"B1 0 c I = {polynomial}" if diode else f"I1 0 c DC {diode_current(uo - uc0)!r}"
    return f"""* nelin's circuit
C1 c m {c!r} IC={uc0!r}
Vic m 0 0
R1 c 0 {r!r}
L1 c 0 {l!r} IC={il0!r}
{diode_branch}
.options {SPICE_OPTIONS}
.tran {h!r} {h * steps!r} 0 {largest_step!r} uic
.control
run
set numdgt=16
wrdata {output} v(c) i(Vic)
quit
.endc
.end
"""


def run_spice(p, diode, largest_step):
    """Uc and Ic at the multiples of the step, by sample number."""
    with tempfile.TemporaryDirectory() as folder:
        circuit = os.path.join(folder, "circuit.cir")
        output = os.path.join(folder, "out.txt")
        with open(circuit, "w") as f:
            f.write(netlist(p, diode, output, largest_step))
        done = subprocess.run(["ngspice", "-b", circuit], capture_output=True, text=True)
        if done.returncode != 0 or not os.path.exists(output):
            raise RuntimeError("ngspice failed:\n" + done.stdout[-2000:] + done.stderr[-2000:])
        h = min(float(p["step"]), 0.0001)
        samples = {}
        with open(output) as f:
            for line in f:
                t, uc, _, ic = (float(x) for x in line.split())
                samples[round(t / h)] = (uc, ic)
        return samples


def bound(p, diode, samples):
    """The largest differences of Uc and Ic that a correct run can show.

    A fourth-order method matches the solution's Taylor series through h^4;
    the first term it misses makes a local error of about (w h)^5 / 5! times
    the solution's scale U, where w is the circuit's fastest rate: the
    largest |s| of C s^2 + (1/R + g) s + 1/L = 0 over the diode slopes g the
    run meets (g = 0 without the diode). Over n steps the local errors add
    up at most linearly: n (w h)^5 U / 120. A factor of 10 covers the
    constants of this particular scheme; ngspice's own error is added. For
    Ic = C Uc' the same, times C w. RKN4 with h = 1e-4 keeps these circuits
    within a few microvolts; a wrong sign or coefficient is off by the size
    of the signal, orders of magnitude more.
    """
    r, l, c = float(p["r"]), float(p["l"]), float(p["c"])
    h = min(float(p["step"]), 0.0001)
    n = len(samples) - 1
    slopes = [diode_slope(s[3]) for s in samples] if diode else [0.0]
    w = 0.0
    for g in (min(slopes), max(slopes)):
        b = 1 / r + g
        disc = b * b - 4 * c / l
        w = max(w, 1 / math.sqrt(l * c) if disc < 0 else (abs(b) + math.sqrt(disc)) / (2 * c))
    scale = max(abs(s[2]) for s in samples)
    uc_bound = 10 * n * (w * h) ** 5 / 120 * scale + REFERENCE_ERROR_V
    return uc_bound, c * w * uc_bound


def compare(batch, name, options, diode):
    p = dict(DEFAULTS, **options)
    samples = run_nelin(batch, options, diode)
    if samples is None:
        return {"name": name, "compared": False}
    h = min(float(p["step"]), 0.0001)
    spice = run_spice(p, diode, h / 100)
    duc = dic = 0.0
    for i, _, uc, ic, _ in samples[1:]:
        ref_uc, ref_ic = spice[i]
        duc = max(duc, abs(uc - ref_uc))
        dic = max(dic, abs(ic - ref_ic))
    uc_bound, ic_bound = bound(p, diode, [(s[0], s[1], s[2], s[4]) for s in samples])
    return {"name": name, "compared": True, "duc": duc, "dic": dic, "uc_bound": uc_bound, "ic_bound": ic_bound,
            "ok": duc <= uc_bound and dic <= ic_bound}


def order(batch, diode):
    """The error of Uc at t = 0.05 s with h = 1e-4 and 5e-5, against a
    reference far more accurate than either (largest step 2e-8 s)."""
    p = dict(DEFAULTS, steps="1000", step="0.00005")
    reference = run_spice(p, diode, 2e-8)[1000][0]
    coarse = run_nelin(batch, {"steps": "500", "step": "0.0001"}, diode)[-1][2]
    fine = run_nelin(batch, {"steps": "1000", "step": "0.00005"}, diode)[-1][2]
    e1, e2 = abs(coarse - reference), abs(fine - reference)
    return e1, e2, e1 / e2


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    batch, markdown = sys.argv[1], "--markdown" in sys.argv[2:]
    # Each comparison runs its own processes: as many at once as there are
    # cores.
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 1) as pool:
        ordered = {diode: pool.submit(order, batch, diode) for diode in (True, False)}
        results = list(pool.map(lambda s: compare(batch, *s), SETS))
        orders = {diode: ordered[diode].result() for diode in (False, True)}
    passed = failed = 0

    if markdown:
        print("| parameter set | options of nelin-batch | largest \\|ΔUc\\| [V] | largest \\|ΔIc\\| [A] |")
        print("|---|---|---|---|")
    for (_, options, diode), r in zip(SETS, results):
        flags = " ".join([f"`--{k} {v}`" for k, v in options.items()] + (["`--diode`"] if diode else [])) or "none"
        if not r["compared"]:
            line = (f"| {r['name']} | {flags} | not compared: the run ends in a floating-point fault | |" if markdown
                    else f"{r['name']:40} not compared: the run ends in a floating-point fault")
        else:
            line = (f"| {r['name']} | {flags} | {r['duc']:.2e} | {r['dic']:.2e} |" if markdown
                    else f"{r['name']:40} |dUc| {r['duc']:.2e} V (bound {r['uc_bound']:.1e})"
                         f"   |dIc| {r['dic']:.2e} A (bound {r['ic_bound']:.1e})   {'ok' if r['ok'] else 'FAIL'}")
            passed, failed = passed + r["ok"], failed + (not r["ok"])
        print(line)
    if markdown:
        print()
        print("| measured order at t = 0.05 s | error, h = 1e-4 [V] | error, h = 5e-5 [V] | ratio (16 for order 4) |")
        print("|---|---|---|---|")
    for diode, (e1, e2, ratio) in orders.items():
        name = "defaults with the diode" if diode else "defaults"
        ok = 12 <= ratio <= 20
        passed, failed = passed + ok, failed + (not ok)
        print(f"| {name} | {e1:.2e} | {e2:.2e} | {ratio:.1f} |" if markdown
              else f"order, {name:31} error {e1:.2e} V at h = 1e-4, {e2:.2e} V at h = 5e-5: ratio {ratio:.1f}"
                   f"   {'ok' if ok else 'FAIL'}")
    if not markdown:
        print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
