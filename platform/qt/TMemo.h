#pragma once

// A multi-line edit box: editable, word-wrapped, without scroll bars; Tab moves the focus on.
// Its text is replaced whole through Lines.
//
// Qt lays out a paragraph whole, and one without break opportunities in time that grows with
// the square of its length, so the memo holds a long paragraph as several blocks joined by
// soft breaks. A soft break shows as a wrap and is no character of the text: copying, a drag
// and PlainText() leave it out, and Left, Right and Backspace step over it in one key.

#include "TMemoStrings.h"

#include <QPlainTextEdit>

#include <optional>

class TMemo : public QPlainTextEdit
{
public:
    // Qt's text widget has no limit of its own, but grows slow and large long before
    // running out: 10 MB of text take it 0.6 s and 150 MB.
    static constexpr qsizetype Capacity = 16 * 1024 * 1024;
    // The longest block a paragraph is held in; a longer one is split by soft breaks.
    static constexpr qsizetype MaxBlockLength = 4096;

    TMemo(QWidget *parent, int left, int top, int width, int height, QStringView text);

    void SetAccessibleName(QStringView name) { setAccessibleName(name.toString()); }

    // Replaces the whole text, lines separated by CR LF. A text equal to the one set last,
    // with no edit since, changes nothing: caret, selection and scroll position stay. A text
    // of more than Capacity UTF-16 units raises EInvalidOperation, and one the memory does
    // not suffice for raises EOutOfMemory; either changes nothing.
    void SetText(const QString &text);

    // The text as toPlainText() gives it (lines joined by LF), without the soft breaks.
    QString PlainText() const;

    TMemoStrings *const Lines = &Strings;

protected:
    QMimeData *createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTextDocument *NewDocument(const QString &text) const;
    void ReplaceDocument(QTextDocument *replacement, qsizetype oldLength);

    TMemoStrings Strings { *this };
    // The text set last; none once the user has edited the memo.
    std::optional<QString> TextSet;
};
