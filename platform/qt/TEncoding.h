#pragma once

// The encodings a text file can be in: UTF-8, UTF-16 in either byte order, recognised by
// their byte-order marks, and the ANSI code page for files without a mark.

#include <QByteArrayView>
#include <QString>

class TEncoding
{
public:
    static const TEncoding UTF8;
    static const TEncoding Unicode; // UTF-16, little-endian.
    static const TEncoding BigEndianUnicode;
    static const TEncoding Default; // The ANSI code page of this run.

    // The encoding whose mark the buffer begins with, tried in the order UTF-8, UTF-16 LE,
    // UTF-16 BE; defaultEncoding when none matches.
    static const TEncoding &GetBufferEncoding(QByteArrayView buffer, const TEncoding &defaultEncoding);

    // The byte-order mark, empty for the ANSI code page.
    QByteArrayView Preamble() const { return PreambleBytes; }

    // Decodes bytes that follow the mark. Invalid UTF-8 anywhere gives an empty text;
    // UTF-16 drops an odd last byte and keeps its code units unchecked; the ANSI code page
    // gives characters for every byte.
    QString GetString(QByteArrayView bytes) const;

private:
    enum class Form { Utf8, Utf16LE, Utf16BE, AnsiCodePage };

    constexpr TEncoding(Form form, QByteArrayView preamble)
        : EncodingForm(form)
        , PreambleBytes(preamble)
    { }

    Form EncodingForm;
    QByteArrayView PreambleBytes;
};
