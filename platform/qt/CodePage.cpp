#include "CodePage.h"

#include "BestFit.h"
#include "IcuCodePage.h"
#include "IcuConverter.h"
#include "QtString.h"

#include <QtGlobal>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every unit gives at least one byte: a character the code page lacks becomes its best fit or
// '?'. ICU's own substitution would write nothing for the characters that Unicode calls default
// ignorable (zero-width space and joiners, direction marks, variation selectors, a BOM inside
// the text), so the converter is only ever given characters it holds. A character outside the
// BMP that the code page lacks (all but UTF-8 do), or half of one, is a single '?'.
QString WithBestFit(QStringView text, const CodePageConverter &entry)
{
    const USet *mapped = entry.Mapped.getAlias();
    QString result(text.size(), Qt::Uninitialized);
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const QChar low = text[++i];
            if (uset_contains(mapped, static_cast<UChar32>(QChar::surrogateToUcs4(unit, low)))) {
                result[length++] = unit;
                result[length++] = low;
            } else {
                result[length++] = u'?';
            }
        } else if (unit.isSurrogate()) {
            result[length++] = u'?';
        } else {
            result[length++] = uset_contains(mapped, unit.unicode())
                ? unit
                : QChar(BestFit(unit.unicode(), entry.SingleBytes.getAlias()));
        }
    }
    result.truncate(length);
    return result;
}

} // namespace

unsigned GetACP()
{
    static const unsigned codePage = [] {
        for (const char *variable : { "LC_ALL", "LC_CTYPE", "LANG" }) {
            const QByteArray value = qgetenv(variable);
            if (!value.isEmpty())
                return AnsiCodePageForLocale(value.toStdString());
        }
        return AnsiCodePageForLocale(std::string_view());
    }();
    return codePage;
}

std::optional<std::string> WideCharToMultiByte(
    unsigned codePage, std::u16string_view units, std::size_t outputSize)
{
    const QStringView text(units.data(), qsizetype(units.size()));
    CodePageConverter *entry = ConverterFor(codePage);
    if (!entry)
        return std::nullopt;
    const QString fitted = WithBestFit(text, *entry);
    std::string bytes(outputSize, '\0');
    std::vector<int32_t> offsets(entry->KeepsAscii ? 0 : bytes.size());
    const auto *source = reinterpret_cast<const UChar *>(fitted.utf16());
    char *target = bytes.data();
    UErrorCode error = U_ZERO_ERROR;
    ucnv_resetFromUnicode(entry->Converter.getAlias());
    ucnv_fromUnicode(entry->Converter.getAlias(), &target, bytes.data() + bytes.size(), &source,
        source + fitted.size(), offsets.empty() ? nullptr : offsets.data(), true, &error);
    if (U_FAILURE(error))
        return std::nullopt;
    bytes.resize(target - bytes.data());
    // Every code page writes an ASCII character as one byte, so the byte takes its value.
    for (std::size_t i = 0; i < bytes.size() && !offsets.empty(); ++i) {
        if (offsets[i] >= 0 && fitted[offsets[i]].unicode() < 0x80)
            bytes[i] = static_cast<char>(fitted[offsets[i]].unicode());
    }
    return bytes;
}

QString MultiByteToWideChar(unsigned codePage, QByteArrayView bytes)
{
    CodePageConverter *entry = ConverterFor(codePage);
    if (!entry)
        return {};
    if (entry->ByteToChar) {
        QString text(bytes.size(), Qt::Uninitialized);
        std::transform(bytes.begin(), bytes.end(), text.begin(), [&table = *entry->ByteToChar](char byte) {
            return table[static_cast<unsigned char>(byte)];
        });
        return text;
    }
    // A byte gives at most one unit in the double-byte code pages, a replaced invalid byte
    // too; the text grows should a converter ever give more.
    QString text(bytes.size(), Qt::Uninitialized);
    // The offsets, needed to put back the ASCII bytes, cover one piece of the input at a
    // time: for the whole of it they would take eight bytes for every byte.
    constexpr qsizetype Piece = 64 * 1024;
    std::vector<int32_t> offsets(entry->KeepsAscii ? 0 : Piece);
    const char *source = bytes.data();
    const char *const sourceEnd = bytes.data() + bytes.size();
    qsizetype written = 0;
    ucnv_resetToUnicode(entry->Converter.getAlias());
    for (;;) {
        if (written == text.size())
            text.resize(text.size() + text.size() / 2 + 16);
        auto *const begin = reinterpret_cast<UChar *>(text.data());
        UChar *target = begin + written;
        const qsizetype room = text.size() - written;
        UChar *const targetEnd = target + (offsets.empty() ? room : std::min<qsizetype>(room, Piece));
        const char *const pieceStart = source;
        const char *const pieceEnd = sourceEnd - source > Piece ? source + Piece : sourceEnd;
        UErrorCode error = U_ZERO_ERROR;
        ucnv_toUnicode(entry->Converter.getAlias(), &target, targetEnd, &source, pieceEnd,
            offsets.empty() ? nullptr : offsets.data(), pieceEnd == sourceEnd, &error);
        // A byte below 0x80 that starts a character is that ASCII character in every code page.
        for (qsizetype i = 0; i < target - (begin + written) && !offsets.empty(); ++i) {
            if (offsets[i] >= 0 && static_cast<unsigned char>(pieceStart[offsets[i]]) < 0x80)
                begin[written + i] = static_cast<UChar>(pieceStart[offsets[i]]);
        }
        written = target - begin;
        if (error == U_BUFFER_OVERFLOW_ERROR)
            continue;
        if (U_FAILURE(error) || source == sourceEnd)
            break;
    }
    text.truncate(written);
    text.squeeze();
    return text;
}

UnicodeString AnsiToUnicode(std::string_view bytes)
{
    return ToUnicodeString(
        MultiByteToWideChar(GetACP(), QByteArrayView(bytes.data(), qsizetype(bytes.size()))));
}
