// Loading a text file from the system: a file read whole, and the message of a file that
// cannot be opened, with the system's text for the error. Its decoding is in tests/core.

#include "Exceptions.h"
#include "TextFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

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
