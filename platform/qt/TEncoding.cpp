#include "TEncoding.h"

#include "IcuCodePage.h"

#include <QStringDecoder>
#include <QtEndian>

const TEncoding TEncoding::UTF8(Form::Utf8, "\xEF\xBB\xBF");
const TEncoding TEncoding::Unicode(Form::Utf16LE, "\xFF\xFE");
const TEncoding TEncoding::BigEndianUnicode(Form::Utf16BE, "\xFE\xFF");
const TEncoding TEncoding::Default(Form::AnsiCodePage, {});

const TEncoding &TEncoding::GetBufferEncoding(QByteArrayView buffer, const TEncoding &defaultEncoding)
{
    for (const TEncoding *encoding : { &UTF8, &Unicode, &BigEndianUnicode }) {
        if (buffer.startsWith(encoding->Preamble()))
            return *encoding;
    }
    return defaultEncoding;
}

QString TEncoding::GetString(QByteArrayView bytes) const
{
    switch (EncodingForm) {
    case Form::Utf8: {
        // Qt's decoder rejects overlong forms, surrogates, code points beyond U+10FFFF and,
        // being stateless, a sequence cut at the end. A second mark is a character.
        QStringDecoder decoder(
            QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString text = decoder.decode(bytes);
        return decoder.hasError() ? QString() : text;
    }
    case Form::Utf16LE:
    case Form::Utf16BE: {
        // By hand, because Qt's decoder turns an odd last byte into U+FFFD.
        QString text(bytes.size() / 2, Qt::Uninitialized);
        if (EncodingForm == Form::Utf16LE)
            qFromLittleEndian<char16_t>(bytes.data(), text.size(), text.data());
        else
            qFromBigEndian<char16_t>(bytes.data(), text.size(), text.data());
        return text;
    }
    case Form::AnsiCodePage:
        return MultiByteToWideChar(GetACP(), bytes);
    }
    Q_UNREACHABLE();
}
