#!/usr/bin/env python3
"""Reads the program's window over the accessibility bus (AT-SPI), as a screen reader does.

Usage: accessible_window.py ASSIGNMENT_FILE [--press]
       accessible_window.py --memo FILE
       accessible_window.py --edit TEXT

Waits for the window "Analýza znaků", checks that it is a frame that carries the credit line
as its description, that every control shown has a Czech name and that the memo holds the
assignment text; with --press, presses the button through its accessible action, checks the
labels and the chart (their roles and descriptions) and clicks a label and the chart through
their accessible actions, which must load their explanations into the memo. Prints the
program's process id on success; exits non-zero with the reason otherwise. With --memo, only
waits for the memo to show the text of FILE; with --edit, only waits for the edit box to hold
TEXT.
"""

import os
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

TITLE = "Analýza znaků"
NAMES = {"Text k analýze", "Spuštění analýzy", "Graf četnosti písmen", "Zadání a vysvětlení"}
LABELS = {"Počet znaků: 73", "Počet samohlásek: 26", "Počet souhlásek: 36", "Počet jiných znaků: 11"}
# The start sentence of the edit box, counted.
DESCRIPTION = (
    "Výskyty písmen: A 4, B 1, C 2, D 1, E 10, I 5, K 5, L 2, M 1, N 3, O 3, R 2, S 2, T 8, "
    "U 2, V 2, X 2, Y 2, Z 5. Samohlásek celkem 26, souhlásek celkem 36. Alt+5 zobrazí vysvětlení."
)
KEY_ONLY = "Alt+5 zobrazí vysvětlení."
CREDIT = "© Tým Analýzy, 2026"
# The controls whose action is tried, with the first line of the explanation each loads.
EXPLAINED = {"Počet samohlásek: 26": "t13_Lab2.txt", "Graf četnosti písmen": "t13_Img1.txt"}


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


def check_role(control, role):
    if control.get_role_name() != role:
        fail(f"{control.get_name()!r} has the role {control.get_role_name()!r}, not {role!r}")


def action_index(control, name):
    """The index of the action of that name, or None."""
    # The name that is not translated; AT-SPI marks the call deprecated but has no other.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        names = [Atspi.Action.get_action_name(control, i) for i in range(Atspi.Action.get_n_actions(control))]
    return names.index(name) if name in names else None


def memo_text(memo):
    return Atspi.Text.get_text(memo, 0, -1).replace("\r\n", "\n").strip()


def read_file(path):
    with open(path, encoding="utf-8-sig") as file:
        return file.read().replace("\r\n", "\n").strip()


def main():
    if sys.argv[1:2] == ["--memo"] and len(sys.argv) == 3:
        window = wait_for(f"a window named {TITLE!r}", find_window)
        memo = by_name(showing_controls(window), "Zadání a vysvětlení")
        expected = read_file(sys.argv[2])
        wait_for(f"{sys.argv[2]} in the memo", lambda: memo_text(memo) == expected)
        print(window.get_application().get_process_id())
        return
    if sys.argv[1:2] == ["--edit"] and len(sys.argv) == 3:
        window = wait_for(f"a window named {TITLE!r}", find_window)
        edit = by_name(showing_controls(window), "Text k analýze")
        deadline = time.monotonic() + 10
        while Atspi.Text.get_text(edit, 0, -1) != sys.argv[2]:
            if time.monotonic() > deadline:
                fail(f"the edit box holds {Atspi.Text.get_text(edit, 0, -1)!r}, not {sys.argv[2]!r}")
            time.sleep(0.2)
        print(window.get_application().get_process_id())
        return
    if len(sys.argv) not in (2, 3) or sys.argv[2:] not in ([], ["--press"]):
        fail(__doc__)
    assignment = read_file(sys.argv[1])
    texts = os.path.dirname(os.path.abspath(sys.argv[1]))

    window = wait_for(f"a window named {TITLE!r}", find_window)
    check_role(window, "frame")
    if window.get_description() != CREDIT:
        fail(f"the window's description is {window.get_description()!r}, not the credit line")
    # The controls show all at once, when the window is mapped.
    controls = wait_for("the window's controls", lambda: len(showing_controls(window)) >= len(NAMES))
    controls = showing_controls(window)
    check_names(controls, NAMES)

    # The memo's text as Qt's text interface gives it, with LF line breaks.
    memo = by_name(controls, "Zadání a vysvětlení")
    shown = wait_for("the assignment in the memo", lambda: memo_text(memo))
    if shown != assignment:
        fail(f"the memo holds {shown[:80]!r}, not the assignment {assignment[:80]!r}")

    if "--press" in sys.argv:
        button = by_name(controls, "Spuštění analýzy")
        Atspi.Action.do_action(button, 0)
        chart = by_name(controls, "Graf četnosti písmen")
        # Before the press it names only the key of the chart's explanation.
        wait_for("the chart's description", lambda: chart.get_description() != KEY_ONLY, seconds=10)
        if chart.get_description() != DESCRIPTION:
            fail(f"the chart's description is {chart.get_description()!r}")
        check_role(chart, "image")
        wait_for("the labels", lambda: len(showing_controls(window)) == len(NAMES | LABELS))
        controls = showing_controls(window)
        check_names(controls, NAMES | LABELS)
        for name in LABELS:
            check_role(by_name(controls, name), "label")

        # A click through the accessible action, as a screen reader's user gives it: Qt names
        # the action of a click "Press", as it does the button's.
        for name, file in EXPLAINED.items():
            control = by_name(controls, name)
            index = action_index(control, "Press")
            if index is None:
                fail(f"{name!r} offers no action Press")
            explanation = read_file(os.path.join(texts, file))
            Atspi.Action.do_action(control, index)
            wait_for(f"{file} in the memo after the action of {name!r}", lambda: memo_text(memo) == explanation)

    print(window.get_application().get_process_id())


if __name__ == "__main__":
    main()
