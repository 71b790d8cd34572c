#pragma once

// Where a control may cut a text without splitting what is read as one character.

#include <QStringView>

// The nearest grapheme cluster boundary at or before (forward: at or after) position, looked
// for within reach units on either side. Where there is none that near (a letter with
// thousands of marks), the cut falls between code points: at position, or next to it when
// position is inside a surrogate pair.
qsizetype GraphemeEdge(QStringView text, qsizetype position, bool forward, qsizetype reach);
