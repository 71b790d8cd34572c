#!/usr/bin/env python3
"""Runs Debian's Orca screen reader for a test, writing its debug log line by line.

Usage: run_orca.py LOG_FILE PREFERENCES_FOLDER [SETTING=JSON_VALUE...]

Orca's own launcher keeps its debug log in an 8 KiB buffer, so that a test reading the log
would wait for lines that are not written yet, and it refuses to start while any process named
orca runs, such as the user's own screen reader or another test's. This runs the launcher's
main() without that check and without taking the name orca, with the log line-buffered. Every
utterance is a line "SPEECH OUTPUT: '...'" of the log. Each SETTING given is one of Orca's
settings with its value, such as sayAllOnLoad=false.
"""

import importlib.machinery
import importlib.util
import json
import sys

LAUNCHER = "/usr/bin/orca"


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    log, preferences = sys.argv[1:3]
    loader = importlib.machinery.SourceFileLoader("orca_launcher", LAUNCHER)
    spec = importlib.util.spec_from_loader("orca_launcher", loader)
    launcher = importlib.util.module_from_spec(spec)
    loader.exec_module(launcher)
    launcher.otherOrcas = lambda: []
    launcher.setProcessName = lambda name: False

    from orca import debug, settings

    for setting in sys.argv[3:]:
        name, value = setting.split("=", 1)
        setattr(settings, name, json.loads(value))

    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(log, "w", buffering=1, encoding="utf-8")
    sys.argv = [LAUNCHER, "--user-prefs", preferences]
    return launcher.main()


if __name__ == "__main__":
    sys.exit(main())
