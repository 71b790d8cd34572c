#pragma once

// The Linux side of the ANSI code page, on ICU: which code page a locale gives, and the
// decoding of text files written in it.

#include "CodePage.h"

#include <QByteArray>
#include <QString>

// The Windows ANSI code page that goes with a locale name such as "cs_CZ.UTF-8": 1250 for
// Czech, 1252 for English, 1250 for "sr_RS@latin" and 1251 for "sr_RS", ... A name without a
// usable language ("C", "POSIX", empty) gives 1250, the code page of the program's own language.
// GetACP derives the run's code page from LC_ALL, LC_CTYPE or LANG, the first that is set.
unsigned AnsiCodePageForLocale(const QByteArray &localeName);

// The code page to UTF-16 without error checks: every byte sequence gives characters.
QString MultiByteToWideChar(unsigned codePage, QByteArrayView bytes);
