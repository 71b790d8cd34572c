// Loading a text file: the byte-order marks, the line breaks, the first NUL and the message
// of a file that cannot be opened, with the system's text for the error.

#include "Exceptions.h"
#include "TextFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// Checks the decoding of a text file's bytes apart from the file system, then the loading of real
// files. DecodeTest runs each row of bytes through DecodeTextFile; the later tests call
// LoadTextFile on a file written by Fixture, on a missing name and on a folder. Failure to open
// must raise EFOpenError, while undecodable bytes give an empty text.
struct Case
{
    const char *Name;
    // Rows with zero bytes pass an explicit length, as a plain literal would end at the first one.
    // Some literals are split because a hex escape swallows every hex digit after it: \xBF
    // followed by a would become one escape.
    std::string Bytes;
    std::u16string Text;
};

class DecodeTest : public testing::TestWithParam<Case>
{
};

TEST_P(DecodeTest, Text)
{
    // One bad sequence empties the whole result: after the UTF-8 mark, a followed by a cut C3
    // gives nothing, not a. In little-endian UTF-16 the bytes 61 01 form 0x0161, which is š.
    EXPECT_EQ(DecodeTextFile(GetParam().Bytes), GetParam().Text);
}

// The tests run in cs_CZ, whose ANSI code page is 1250.
INSTANTIATE_TEST_SUITE_P(TextFile, DecodeTest,
    testing::Values(Case { "Empty", "", u"" }, Case { "OnlyUtf8Mark", "\xEF\xBB\xBF", u"" },
        Case { "Utf8", "\xEF\xBB\xBF\xC5\xA1kola", u"škola" },
        Case { "Utf8Invalid",
            std::string("\xEF\xBB\xBF"
                        "a\xC3",
                5),
            u"" },
        Case { "Utf8Overlong", "\xEF\xBB\xBF\xC0\xAF", u"" },
        Case { "Utf8Surrogate", "\xEF\xBB\xBF\xED\xA0\x80", u"" },
        Case { "Utf8BeyondUnicode", "\xEF\xBB\xBF\xF4\x90\x80\x80", u"" },
        Case { "CutUtf8MarkIsAnsi", "\xEF\xBB", u"ď»" },
        Case { "Utf16LittleEndian",
            std::string("\xFF\xFE"
                        "a\0\x61\x01",
                6),
            u"aš" },
        Case { "Utf16OddByteDropped",
            std::string("\xFF\xFE"
                        "a\0b",
                5),
            u"a" },
        Case { "Utf16BigEndian", std::string("\xFE\xFF\0a\x01\x61", 6), u"aš" },
        Case { "Utf32MarkIsUtf16WithNul", std::string("\xFF\xFE\0\0a\0", 6), u"" },
        Case { "AnsiIsTheCodePage", "\x8Akola", u"Škola" }, Case { "UnmarkedUtf8IsAnsi", "\xC5\xA1", u"Ĺˇ" },
        Case { "LineBreaks", "a\nb\rc\r\nd", u"a\r\nb\r\nc\r\nd" },
        Case { "LfCrIsTwoBreaks", "a\n\rb", u"a\r\n\r\nb" },
        Case { "BreakAtTheEndStays", "a\t \n", u"a\t \r\n" },
        Case { "CutAtNul", std::string("A\0B", 3), u"A" }),
    [](const testing::TestParamInfo<Case> &row) {
        return std::string(row.param.Name);
    });

std::filesystem::path Fixture(const std::string &name, const std::string &bytes)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    // Binary mode keeps \n from being written as \r\n, which would hide the conversion under test.
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(TextFile, LoadsAFileWhole)
{
    const auto path = Fixture("tst_textfile_whole.txt", "\xEF\xBB\xBFprvn\xC3\xAD\ndruh\xC3\xA1");
    EXPECT_EQ(LoadTextFile(path.u16string()), u"první\r\ndruhá");
    std::filesystem::remove(path);
}

TEST(TextFile, MissingFileNamesFullPathAndSystemText)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    // The relative name below is resolved against this folder. The change applies to the whole
    // process and is not undone.
    std::filesystem::current_path(folder);
    try {
        LoadTextFile(u"t13_chybi.txt");
        FAIL() << "no exception";
    } catch (const EFOpenError &error) {
        // canonical needs an existing path, so it is applied to the folder and the missing name is
        // added afterwards.
        const std::u16string full = (std::filesystem::canonical(folder) / "t13_chybi.txt").u16string();
        const std::u16string start = u"Cannot open file \"" + full + u"\". ";
        // Stops the test on a mismatch, since substr below throws if the message is shorter than
        // start.
        ASSERT_EQ(error.Message.substr(0, start.size()), start);
        const std::u16string reason = error.Message.substr(start.size());
        EXPECT_FALSE(reason.empty());
        EXPECT_NE(reason.back(), u'.');
        // Rejects a trailing space or line break, such as Windows puts at the end of its error
        // texts.
        EXPECT_GT(reason.back(), u' ');
    }
}

TEST(TextFile, FolderCannotBeOpened)
{
    EXPECT_THROW(LoadTextFile(std::filesystem::temp_directory_path().u16string()), EFOpenError);
}

} // namespace
