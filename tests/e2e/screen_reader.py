"""What a screen reader finds in nelin's window, through AT-SPI.

Walks the accessible tree of the running application "nelin" as a screen
reader does and compares every control it can act on (buttons, charts, text
fields, the check box) with the table below: its role, name and description,
and for the entry fields the label that names them. Prints what differs and
exits 1 when anything does. Run with Debian's python3 (python3-pyatspi) on
the session bus where the accessibility bus runs.
"""
import sys
import time

import pyatspi

# name: (role, description, label)
EXPECTED = {
    "Vykresli": ("push button", "Vykreslí všetky grafy.", None),
    "Ulož": ("push button",
             'Uloží grafy a "výstup" do suborov vo formate: rok:mesiac:den:hodina:min:sekunda...', None),
    "Krokuj": ("push button", "Po stlačení <ENTER> alebo ľavého tlačidla myši vykreslí bod.", None),
    "Pomoc": ("push button", "", None),
    "s diódou": ("check box", "", None),
    "Uc[V] vs. čas[s]": ("chart", "Graf bez bodov.", None),
    "Ic[A] vs. Uc[V]": ("chart", "Graf bez bodov.", None),
    "Ic[A] vs. čas[s]": ("chart", "Graf bez bodov.", None),
    "Id[A] vs. Ud[V]": ("chart", "Graf bez bodov.", None),
    "počet krokov": ("text", "500 <1; 1000>", "počet krokov:"),
    "veľkosť kroku [s]": ("text", "0.0001 (0; 0.0001>", "veľkosť kroku [s]:"),
    "Uo [V]": ("text", "0.12 <-10; 10>", "Uo [V]:"),
    "R [ohm]": ("text", "1000 (0; 10000>", "R [ohm]:"),
    "L [H]": ("text", "0.01 (0; 1>", "L [H]:"),
    "C [F]": ("text", "0.0001 (0; 1>", "C [F]:"),
    "Uc [V]": ("text", "0.1 <-10; 10>", "Uc [V]:"),
    "Výstup": ("text", "", None),
}
ACTIONABLE = {"push button", "check box", "chart", "text"}


def application(name):
    for _ in range(50):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.1)
    return None


def controls(node):
    for child in node:
        if child is None:
            continue
        if child.getRoleName() in ACTIONABLE:
            yield child
        else:
            yield from controls(child)


def labelled_by(node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return relation.getTarget(0).name
    return None


def main():
    app = application("nelin")
    if app is None:
        print("no application named nelin on the accessibility bus")
        return 1
    found = {}
    for control in controls(app):
        found[control.name] = (control.getRoleName(), control.description,
                               labelled_by(control) if control.getRoleName() == "text" else None)
    problems = []
    for name, expected in EXPECTED.items():
        if name not in found:
            problems.append(f"missing: {name!r}")
        elif found[name] != expected:
            problems.append(f"{name!r}: {found[name]!r}, expected {expected!r}")
    for name in found.keys() - EXPECTED.keys():
        problems.append(f"unexpected: {name!r} {found[name]!r}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
