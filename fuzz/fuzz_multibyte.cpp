// MultiByteToWideChar, the decoding of a text file without a byte-order mark, over any bytes
// in every code page a locale can choose. The first input byte picks the code page.

#include "IcuCodePage.h"

#include <QString>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::array CodePages { 1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u, 874u, 932u,
    936u, 949u, 950u };

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned codePage = CodePages[data[0] % CodePages.size()];
    const QByteArrayView bytes(data + 1, static_cast<qsizetype>(size - 1));
    const QString text = MultiByteToWideChar(codePage, bytes);

    // At most one unit per byte: the decoder's output area of two units per byte never fills.
    Check(text.size() <= bytes.size());

    // Bytes up to the first one of 0x80 or more are the ASCII characters of the same value.
    qsizetype ascii = 0;
    while (ascii < bytes.size() && bytes[ascii] >= 0)
        ++ascii;
    Check(text.first(std::min(ascii, text.size())) == QLatin1StringView(bytes.first(ascii)));

    // A zero byte is U+0000 and nothing else is: the text up to its first NUL is the decoding
    // of the bytes up to the first zero byte, so the loader may cut the bytes before decoding.
    const qsizetype nulChar = text.indexOf(QChar(u'\0'));
    const qsizetype nulByte = bytes.indexOf('\0');
    Check((nulChar < 0) == (nulByte < 0));
    if (nulByte >= 0)
        Check(text.first(nulChar) == MultiByteToWideChar(codePage, bytes.first(nulByte)));
    return 0;
}
