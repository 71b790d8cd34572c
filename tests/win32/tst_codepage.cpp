// The code page of the run and the conversion to it, which on Windows are the system's own: the
// locale decides the code page, and a text's bytes are the system's best fit.

#include "CodePage.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// The code page that Windows gives the language of the locale the test runs in.
unsigned ExpectedCodePage()
{
    const char *lang = std::getenv("LC_ALL");
    const std::string language = lang ? std::string(lang).substr(0, 2) : std::string();
    if (language == "cs")
        return 1250;
    if (language == "ja")
        return 932;
    if (language == "ru")
        return 1251;
    return 1252;
}

struct Row
{
    unsigned CodePage;
    std::u16string Text;
    std::string Bytes;
};

// Letters of the code page become their own byte; others the system's best fit or its
// default character; a double-byte code page gives two bytes for a character of its own.
const Row Rows[] = {
    { 1250, u"Škola", "\x8Akola" },
    { 1250, u"čeština",
        "\xE8"
        "e\x9Atina" },
    { 1250, u"Привет", "??????" },
    { 1251, u"Привет", "\xCF\xF0\xE8\xE2\xE5\xF2" },
    { 1251, u"Škola", "Skola" },
    { 932, u"日本", "\x93\xFA\x96\x7B" },
    { 932, u"ｱ", "\xB1" },
    { 1252, u"Škola", "\x8Akola" },
};

TEST(CodePage, FollowsTheLocale)
{
    EXPECT_EQ(GetACP(), ExpectedCodePage());
}

TEST(CodePage, TextsOfTheRunsCodePage)
{
    int checked = 0;
    for (const Row &row : Rows) {
        if (row.CodePage != GetACP())
            continue;
        const auto bytes = WideCharToMultiByte(GetACP(), row.Text, 511);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, row.Bytes);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(CodePage, OutputLimit)
{
    EXPECT_EQ(WideCharToMultiByte(GetACP(), u"", 511), std::string());
    const std::u16string letters(255, u'a');
    EXPECT_EQ(WideCharToMultiByte(GetACP(), letters, 255), std::string(255, 'a'));
    EXPECT_FALSE(WideCharToMultiByte(GetACP(), letters, 254).has_value());
    // Every unit gives at least one byte, a double-byte letter two.
    if (GetACP() == 932) {
        EXPECT_FALSE(WideCharToMultiByte(932, std::u16string(256, u'日'), 511).has_value());
        EXPECT_EQ(WideCharToMultiByte(932, std::u16string(255, u'日'), 511)->size(), 510U);
    }
}

} // namespace
