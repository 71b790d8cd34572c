#pragma once

// The program's strings and Qt's, converted where the Linux side hands a text to Qt or takes
// one from it. Both are UTF-16, so a conversion is a copy of the units.

#include "UnicodeString.h"

#include <QString>
#include <QStringView>

#include <string_view>

inline QString ToQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

// The units of a Qt string as they are, without a copy, for as long as the string lives.
inline std::u16string_view ToStringView(QStringView text)
{
    return std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()));
}

inline UnicodeString ToUnicodeString(QStringView text)
{
    return UnicodeString(text.utf16(), std::size_t(text.size()));
}
