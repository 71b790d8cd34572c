#pragma once

// A multi-line edit box: editable, word-wrapped, without scroll bars; Tab moves the focus on.
// Its text is replaced whole through Lines.

#include "TMemoStrings.h"

#include <QPlainTextEdit>

#include <optional>

class TMemo : public QPlainTextEdit
{
public:
    // Qt's text widget has no limit of its own, but grows slow and large long before
    // running out: 10 MB of text take it 0.6 s and 150 MB.
    static constexpr qsizetype Capacity = 16 * 1024 * 1024;

    TMemo(QWidget *parent, int left, int top, int width, int height, const QString &text);

    // Replaces the whole text, lines separated by CR LF. A text equal to the one set last,
    // with no edit since, changes nothing: caret, selection and scroll position stay. A text
    // of more than Capacity UTF-16 units raises EInvalidOperation and changes nothing.
    void SetText(const QString &text);

    TMemoStrings *const Lines = &Strings;

private:
    TMemoStrings Strings { *this };
    // The text set last; none once the user has edited the memo.
    std::optional<QString> TextSet;
};
