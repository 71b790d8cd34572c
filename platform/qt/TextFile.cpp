#include "TextFile.h"

#include "TEncoding.h"
#include "TFileStream.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>
#include <utility>

namespace {

// A CR without its LF after it, or an LF without its CR before it, among the characters
// before end.
bool IsLoneBreak(const QChar *chars, qsizetype i, qsizetype end)
{
    if (chars[i] == u'\r')
        return i + 1 == end || chars[i + 1] != u'\n';
    return chars[i] == u'\n' && (i == 0 || chars[i - 1] != u'\r');
}

// Every CR LF, lone CR and lone LF to CR LF, and the text cut at its first NUL. The text is
// changed in place: it grows by the halves its breaks lack (for a large text a move of its
// pages rather than a copy) and is rewritten from its end, so a load never holds two copies.
QString NormalizeLineBreaks(QString text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    const qsizetype end = nul < 0 ? text.size() : nul;
    // Both breaks are at most U+000D, so most characters are passed over on one comparison.
    qsizetype added = 0;
    for (qsizetype i = 0; i < end; ++i) {
        if (text.constData()[i] <= u'\r' && IsLoneBreak(text.constData(), i, end))
            ++added;
    }
    if (added == 0) {
        text.truncate(end);
        return text;
    }
    // Reserved exactly first: resize() alone would round the capacity up.
    text.reserve(end + added);
    text.resize(end + added);
    QChar *chars = text.data();
    // Until the last break is written, out stays at least two past i, so what IsLoneBreak
    // reads after i has not been overwritten yet.
    qsizetype out = end + added;
    for (qsizetype i = end - 1; added > 0; --i) {
        if (chars[i] <= u'\r' && IsLoneBreak(chars, i, end)) {
            chars[--out] = u'\n';
            chars[--out] = u'\r';
            --added;
        } else {
            chars[--out] = chars[i];
        }
    }
    return text;
}

// The bytes that hold the text before its first NUL. Only U+0000 is written as a zero byte
// in the ANSI code pages and in UTF-8, or as a zero unit in UTF-16, so the bytes after it
// need not be decoded: a gigabyte of zeros does not become two gigabytes of text. UTF-8
// is still checked to its end, since one invalid sequence anywhere empties the text.
QByteArrayView BeforeNul(const TEncoding &encoding, QByteArrayView bytes)
{
    if (&encoding == &TEncoding::Unicode || &encoding == &TEncoding::BigEndianUnicode) {
        // A zero unit reads the same in either byte order. The buffer is allocated aligned
        // and the mark is one unit long, so the units are aligned too.
        Q_ASSERT(reinterpret_cast<quintptr>(bytes.data()) % alignof(char16_t) == 0);
        const QStringView units(reinterpret_cast<const char16_t *>(bytes.data()), bytes.size() / 2);
        const qsizetype nul = units.indexOf(u'\0');
        return nul < 0 ? bytes : bytes.first(2 * nul);
    }
    const qsizetype nul = bytes.indexOf('\0');
    if (nul < 0)
        return bytes;
    if (&encoding == &TEncoding::UTF8 && !bytes.isValidUtf8())
        return {};
    return bytes.first(nul);
}

} // namespace

QString LoadTextFile(const QString &fileName)
{
    try {
        TFileStream stream(fileName);
        // The length is a signed 32-bit count: a larger file is refused before any memory
        // is taken for it.
        const qint64 size = stream.Size();
        if (size > std::numeric_limits<qint32>::max())
            throw TFileStream::OpenError(fileName, EFBIG);
        QByteArray buffer(size, Qt::Uninitialized);
        // Bytes that a failed read leaves out stay zero and so end the text there.
        const qint64 got = stream.Read(buffer.data(), size);
        std::fill(buffer.begin() + got, buffer.end(), '\0');

        const TEncoding &encoding = TEncoding::GetBufferEncoding(buffer, TEncoding::Default);
        const QByteArrayView body = QByteArrayView(buffer).sliced(encoding.Preamble().size());
        QString text = encoding.GetString(BeforeNul(encoding, body));
        buffer = QByteArray();
        return NormalizeLineBreaks(std::move(text));
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
}
