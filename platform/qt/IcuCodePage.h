#pragma once

// The Linux side of the ANSI code page, on ICU: which code page a locale gives, and the
// decoding of text files written in it.

#include "CodePage.h"
#include "LocaleCodePage.h"

#include <QByteArray>
#include <QString>

// GetACP derives the run's code page from LC_ALL, LC_CTYPE or LANG, the first that is set,
// by AnsiCodePageForLocale of LocaleCodePage.h.
inline unsigned AnsiCodePageForLocale(const QByteArray &localeName)
{
    return AnsiCodePageForLocale(std::string_view(localeName.constData(), std::size_t(localeName.size())));
}

// The code page to UTF-16 without error checks: every byte sequence gives characters.
QString MultiByteToWideChar(unsigned codePage, QByteArrayView bytes);
