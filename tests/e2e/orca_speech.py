#!/usr/bin/env python3
"""Prints what Orca has spoken, read from its debug log: one utterance a line, its own line
breaks turned into spaces.

Usage: orca_speech.py LOG_FILE

Each entry of the log that Orca stamps with the time starts a line "HH:MM:SS.ffffff - ", and
the lines of a longer text follow it indented by 18 spaces; an utterance is such an entry that
starts "SPEECH OUTPUT: '" and ends with a quote and the voice.
"""

import re
import sys

STAMP = re.compile(r"\d\d:\d\d:\d\d\.\d{6} - ")
# What follows the closing quote: the voice, if not the default one, and its settings.
VOICE = re.compile(r"'\s*(voice=\S+)?\s*\{[^{}]*\}$")
MARK = "SPEECH OUTPUT: '"
INDENT = " " * 18


def entries(lines):
    entry = None
    for line in lines:
        line = line.rstrip("\n")
        if entry is not None and line.startswith(INDENT):
            entry.append(line[len(INDENT) :])
            continue
        if entry is not None:
            yield entry
            entry = None
        stamp = STAMP.match(line)
        if stamp:
            entry = [line[stamp.end() :]]
    if entry is not None:
        yield entry


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8", errors="replace") as log:
        for entry in entries(log):
            if entry[0].startswith(MARK):
                text = " ".join(" ".join(entry)[len(MARK) :].split())
                print(VOICE.sub("", text))
    return 0


if __name__ == "__main__":
    sys.exit(main())
