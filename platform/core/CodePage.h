#pragma once

// The ANSI code page and the conversions between it and UTF-16, on ICU.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// The Windows ANSI code page that goes with a locale name such as "cs_CZ.UTF-8": 1250 for
// Czech, 1252 for English, 1250 for "sr_RS@latin" and 1251 for "sr_RS", ... A name without a
// usable language ("C", "POSIX", empty) gives 1250, the code page of the program's own language.
unsigned AnsiCodePageForLocale(const QByteArray &localeName);

// The ANSI code page of this run, derived once from LC_ALL, LC_CTYPE or LANG (the first that
// is set) and unchanged afterwards.
unsigned GetACP();

// UTF-16 to the code page with best fit and '?' as the default character: every unit gives at
// least one byte, a character outside the BMP one '?'. Fails (no value) when the converted form
// is longer than outputSize bytes or the code page is unknown.
std::optional<QByteArray> WideCharToMultiByte(unsigned codePage, QStringView text, qsizetype outputSize);

// The code page to UTF-16 without error checks: every byte sequence gives characters.
QString MultiByteToWideChar(unsigned codePage, QByteArrayView bytes);
