// The text loader over any file content: the input is written to a file and loaded. The
// text must hold no NUL and no CR or LF outside a CR LF pair, must equal what decoding the
// whole file and then breaking and cutting it gives, and the only errors are the program's
// own. The ANSI code page follows the locale, as in the program.

#include "Exceptions.h"
#include "IcuCodePage.h"
#include "TextFile.h"

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The loader's rules the slow, plain way, on Qt's own decoders: decode everything, cut at the
// first NUL, then each CR LF, lone CR and lone LF to CR LF.
QString Decoded(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder decoder(
            QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString text = decoder.decode(bytes.sliced(3));
        return decoder.hasError() ? QString() : text;
    }
    const bool little = bytes.startsWith("\xFF\xFE");
    if (little || bytes.startsWith("\xFE\xFF")) {
        QString text((bytes.size() - 2) / 2, Qt::Uninitialized);
        if (little)
            qFromLittleEndian<char16_t>(bytes.data() + 2, text.size(), text.data());
        else
            qFromBigEndian<char16_t>(bytes.data() + 2, text.size(), text.data());
        return text;
    }
    return MultiByteToWideChar(GetACP(), bytes);
}

QString ExpectedText(QByteArrayView bytes)
{
    QString decoded = Decoded(bytes);
    const qsizetype nul = decoded.indexOf(QChar(u'\0'));
    if (nul >= 0)
        decoded.truncate(nul);
    QString text;
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        if (decoded[i] == u'\r' || decoded[i] == u'\n') {
            text += QStringLiteral("\r\n");
            if (decoded[i] == u'\r' && i + 1 < decoded.size() && decoded[i + 1] == u'\n')
                ++i;
        } else {
            text += decoded[i];
        }
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QTemporaryDir directory;
    static const QString fileName = directory.filePath(QStringLiteral("input.txt"));
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    {
        QFile file(fileName);
        Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(bytes.data(), bytes.size()) == bytes.size());
    }

    QString text;
    try {
        text = LoadTextFile(fileName);
    } catch (const Exception &) {
        // The program's own errors are reported to the user; anything else escapes and crashes.
        return 0;
    }
    Check(!text.contains(QChar(u'\0')));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r')
            Check(i + 1 < text.size() && text[i + 1] == u'\n');
        if (text[i] == u'\n')
            Check(i > 0 && text[i - 1] == u'\r');
    }
    Check(text == ExpectedText(bytes));
    return 0;
}
