#!/usr/bin/env python3
"""Reads the program's window over the accessibility bus (AT-SPI), as a screen reader does.

Usage: accessible_window.py ASSIGNMENT_FILE [--press]

Waits for the window "Analýza znaků", checks that every control shown has a Czech name and
that the memo holds the assignment text; with --press, presses the button through its
accessible action and checks the labels and the chart's description. Prints the program's
process id on success; exits non-zero with the reason otherwise.
"""

import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

TITLE = "Analýza znaků"
NAMES = {"Text k analýze", "Spuštění analýzy", "Graf četnosti písmen", "Zadání a vysvětlení"}
LABELS = {"Počet znaků: 73", "Počet samohlásek: 26", "Počet souhlásek: 36", "Počet jiných znaků: 11"}
# The start sentence of the edit box, counted.
DESCRIPTION = (
    "Výskyty písmen: A 4, B 1, C 2, D 1, E 10, I 5, K 5, L 2, M 1, N 3, O 3, R 2, S 2, T 8, "
    "U 2, V 2, X 2, Y 2, Z 5. Samohlásek celkem 26, souhlásek celkem 36."
)


def fail(reason):
    print(f"FAIL: {reason}", file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = probe()
        if result:
            return result
        time.sleep(0.2)
    fail(f"gave up waiting for {what}")


def find_window():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(i)
        if application is None:
            continue
        for j in range(application.get_child_count()):
            window = application.get_child_at_index(j)
            if window is not None and window.get_name() == TITLE:
                return window
    return None


def showing_controls(window):
    """The window's controls that are shown; the parts inside a control (the memo's viewport
    and scroll bars) are the control's own business."""
    controls = (window.get_child_at_index(i) for i in range(window.get_child_count()))
    return [c for c in controls if c is not None and c.get_state_set().contains(Atspi.StateType.SHOWING)]


def by_name(controls, name):
    for control in controls:
        if control.get_name() == name:
            return control
    fail(f"no control named {name!r}; shown: {[c.get_name() for c in controls]}")


def check_names(controls, expected):
    names = {control.get_name() for control in controls}
    unnamed = [control.get_role_name() for control in controls if not control.get_name()]
    if unnamed:
        fail(f"controls without a name: {unnamed}")
    if names != expected:
        fail(f"names {sorted(names)}, expected {sorted(expected)}")


def main():
    if len(sys.argv) not in (2, 3) or sys.argv[2:] not in ([], ["--press"]):
        fail(__doc__)
    with open(sys.argv[1], encoding="utf-8-sig") as file:
        assignment = file.read()

    window = wait_for(f"a window named {TITLE!r}", find_window)
    # The controls show all at once, when the window is mapped.
    controls = wait_for("the window's controls", lambda: len(showing_controls(window)) >= len(NAMES))
    controls = showing_controls(window)
    check_names(controls, NAMES)

    # The memo's text as Qt's text interface gives it, with LF line breaks.
    memo = by_name(controls, "Zadání a vysvětlení")
    memo_text = wait_for("the assignment in the memo", lambda: Atspi.Text.get_text(memo, 0, -1))
    if memo_text.replace("\r\n", "\n").strip() != assignment.replace("\r\n", "\n").strip():
        fail(f"the memo holds {memo_text[:80]!r}, not the assignment {assignment[:80]!r}")

    if "--press" in sys.argv:
        button = by_name(controls, "Spuštění analýzy")
        Atspi.Action.do_action(button, 0)
        chart = by_name(controls, "Graf četnosti písmen")
        wait_for("the chart's description", chart.get_description)
        if chart.get_description() != DESCRIPTION:
            fail(f"the chart's description is {chart.get_description()!r}")
        wait_for("the labels", lambda: len(showing_controls(window)) == len(NAMES | LABELS))
        check_names(showing_controls(window), NAMES | LABELS)

    print(window.get_application().get_process_id())


if __name__ == "__main__":
    main()
