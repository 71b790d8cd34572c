#include "LocaleCodePage.h"

#include <array>
#include <cctype>
#include <string>

namespace {

// Windows' ANSI code page for each language, and script, that does not use 1252. Without a
// script modifier a locale is in the script that its language is usually written in (Serbian
// in Cyrillic, Uzbek and Azerbaijani in Latin), as the C library's locales are.
constexpr std::array LanguageCodePages {
    LanguageCodePage { "cs", nullptr, 1250 },
    LanguageCodePage { "sk", nullptr, 1250 },
    LanguageCodePage { "pl", nullptr, 1250 },
    LanguageCodePage { "hu", nullptr, 1250 },
    LanguageCodePage { "hr", nullptr, 1250 },
    LanguageCodePage { "sl", nullptr, 1250 },
    LanguageCodePage { "ro", nullptr, 1250 },
    LanguageCodePage { "sq", nullptr, 1250 },
    LanguageCodePage { "tk", nullptr, 1250 },
    LanguageCodePage { "bs", nullptr, 1250 },
    LanguageCodePage { "bs", "cyrillic", 1251 },
    LanguageCodePage { "sr", nullptr, 1251 },
    LanguageCodePage { "sr", "latin", 1250 },
    LanguageCodePage { "ru", nullptr, 1251 },
    LanguageCodePage { "uk", nullptr, 1251 },
    LanguageCodePage { "bg", nullptr, 1251 },
    LanguageCodePage { "be", nullptr, 1251 },
    LanguageCodePage { "mk", nullptr, 1251 },
    LanguageCodePage { "kk", nullptr, 1251 },
    LanguageCodePage { "ky", nullptr, 1251 },
    LanguageCodePage { "tt", nullptr, 1251 },
    LanguageCodePage { "ba", nullptr, 1251 },
    LanguageCodePage { "sah", nullptr, 1251 },
    LanguageCodePage { "tg", nullptr, 1251 },
    LanguageCodePage { "mn", nullptr, 1251 },
    LanguageCodePage { "el", nullptr, 1253 },
    LanguageCodePage { "tr", nullptr, 1254 },
    LanguageCodePage { "az", nullptr, 1254 },
    LanguageCodePage { "az", "cyrillic", 1251 },
    LanguageCodePage { "uz", nullptr, 1254 },
    LanguageCodePage { "uz", "cyrillic", 1251 },
    LanguageCodePage { "he", nullptr, 1255 },
    LanguageCodePage { "ar", nullptr, 1256 },
    LanguageCodePage { "fa", nullptr, 1256 },
    LanguageCodePage { "ur", nullptr, 1256 },
    LanguageCodePage { "ug", nullptr, 1256 },
    LanguageCodePage { "lt", nullptr, 1257 },
    LanguageCodePage { "lv", nullptr, 1257 },
    LanguageCodePage { "et", nullptr, 1257 },
    LanguageCodePage { "vi", nullptr, 1258 },
    LanguageCodePage { "th", nullptr, 874 },
    LanguageCodePage { "ja", nullptr, 932 },
    LanguageCodePage { "zh", nullptr, 936 },
    LanguageCodePage { "ko", nullptr, 949 },
};

constexpr unsigned OwnLanguageCodePage = 1250;

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

} // namespace

std::span<const LanguageCodePage> LanguageCodePageTable()
{
    return LanguageCodePages;
}

unsigned AnsiCodePageForLocale(std::string_view localeName)
{
    // "language_TERRITORY.codeset@modifier": the language, the script that the modifier names
    // and, for Chinese, the territory matter.
    const auto endOf = [&](std::size_t from, std::string_view separators) {
        const std::size_t end = localeName.find_first_of(separators, from);
        return end == std::string_view::npos ? localeName.size() : end;
    };
    const std::size_t languageEnd = endOf(0, "_.@");
    const std::string language = Lower(localeName.substr(0, languageEnd));
    if (language.empty() || language == "c" || language == "posix")
        return OwnLanguageCodePage;
    if (language == "zh" && languageEnd < localeName.size() && localeName[languageEnd] == '_') {
        std::string territory(
            localeName.substr(languageEnd + 1, endOf(languageEnd + 1, ".@") - languageEnd - 1));
        for (char &c : territory)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        if (territory == "TW" || territory == "HK" || territory == "MO")
            return 950;
    }
    const std::size_t at = localeName.find('@');
    const std::string script
        = at == std::string_view::npos ? std::string() : Lower(localeName.substr(at + 1));
    const LanguageCodePage *usual = nullptr;
    for (const LanguageCodePage &entry : LanguageCodePages) {
        if (language != entry.Language)
            continue;
        if (!entry.Script)
            usual = &entry;
        else if (script == entry.Script)
            return entry.CodePage;
    }
    return usual ? usual->CodePage : 1252;
}
