#include "TextFile.h"

#include "TEncoding.h"
#include "TFileStream.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>

namespace {

// Every CR LF, lone CR and lone LF to CR LF, and the text cut at its first NUL. A text
// with nothing to change comes back as it is, without a copy.
QString NormalizeLineBreaks(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    const qsizetype end = nul < 0 ? text.size() : nul;
    const QChar *chars = text.constData();
    // A CR without its LF after it, or an LF without its CR before it, gets the other half.
    // Both are at most U+000D, so most characters are passed over on one comparison.
    const auto isLoneBreak = [&](qsizetype i) {
        if (chars[i] == u'\r')
            return i + 1 == end || chars[i + 1] != u'\n';
        return chars[i] == u'\n' && (i == 0 || chars[i - 1] != u'\r');
    };
    qsizetype added = 0;
    for (qsizetype i = 0; i < end; ++i) {
        if (chars[i] <= u'\r' && isLoneBreak(i))
            ++added;
    }
    if (added == 0)
        return end == text.size() ? text : text.first(end);

    QString result(end + added, Qt::Uninitialized);
    QChar *out = result.data();
    qsizetype copied = 0;
    for (qsizetype i = 0; i < end; ++i) {
        if (chars[i] > u'\r' || !isLoneBreak(i))
            continue;
        const bool isCr = chars[i] == u'\r';
        const qsizetype upTo = isCr ? i + 1 : i;
        out = std::copy(chars + copied, chars + upTo, out);
        *out++ = isCr ? u'\n' : u'\r';
        copied = upTo;
    }
    std::copy(chars + copied, chars + end, out);
    return result;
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
        return NormalizeLineBreaks(encoding.GetString(BeforeNul(encoding, body)));
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
}
