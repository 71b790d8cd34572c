#pragma once

// Which Windows ANSI code page goes with a locale, the way Windows derives it from the system
// locale: the table of languages that every platform without the system's own choice uses.

#include <span>
#include <string_view>

// The code page of a locale name such as "cs_CZ.UTF-8": 1250 for Czech, 1252 for English,
// 1250 for "sr_RS@latin" and 1251 for "sr_RS", ... A name without a usable language ("C",
// "POSIX", empty) gives 1250, the code page of the program's own language.
unsigned AnsiCodePageForLocale(std::string_view localeName);

// A row of the table of languages: the language, the script that a locale's modifier names
// (null for the language's usual script) and the code page.
struct LanguageCodePage
{
    const char *Language;
    const char *Script;
    unsigned CodePage;
};

// The table, for the web page's head, which fetches the table of its code page before the
// program runs.
std::span<const LanguageCodePage> LanguageCodePageTable();
