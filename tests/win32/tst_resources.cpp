// The resources of the executable: both icons in their sizes, the manifest as Windows reads it,
// and no version resource. The program's manifest is read back from the built exe (PROGRAM);
// this test program carries the same one, so its effect shows here too.

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

#pragma pack(push, 2)

// Reads the resources of the running test executable and checks them as raw data. Resource fetches
// the bytes, Images lays the two packed structures over an icon group to list its images, and the
// tests compare these lists, search the manifest's text and make sure that no version resource is
// found. The icons are also loaded through LoadImageW, which shows that Windows can use them.
struct GroupEntry
{
    BYTE Width, Height, Colors, Reserved;
    WORD Planes, BitCount;
    DWORD Size;
    // Packing to 2 bytes keeps an entry at 14 bytes; default alignment would round it up to 16,
    // and every entry after the first would be read from the wrong place.
    WORD Id;
};

struct GroupHeader
{
    WORD Reserved, Type, Count;
};

#pragma pack(pop)

std::string Resource(const wchar_t *name, const wchar_t *type)
{
    HRSRC found = FindResourceW(nullptr, name, type);
    if (!found)
        return {};
    const auto *data = static_cast<const char *>(LockResource(LoadResource(nullptr, found)));
    // The length is passed because the data is binary and may contain zero bytes.
    return std::string(data, SizeofResource(nullptr, found));
}

// Width and bits per pixel of each image of an icon group.
std::vector<std::pair<int, int>> Images(const wchar_t *name)
{
    const std::string group = Resource(name, MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    std::vector<std::pair<int, int>> images;
    // A missing resource arrives as an empty string and ends here, so the caller sees an empty
    // list.
    if (group.size() < sizeof(GroupHeader))
        return images;
    const auto *header = reinterpret_cast<const GroupHeader *>(group.data());
    const auto *entries = reinterpret_cast<const GroupEntry *>(group.data() + sizeof(GroupHeader));
    // The width is a single byte, in which 256 is stored as 0.
    for (int i = 0; i < header->Count; ++i)
        images.emplace_back(entries[i].Width == 0 ? 256 : entries[i].Width, entries[i].BitCount);
    return images;
}

TEST(Resources, MainIconHasFiveImages)
{
    const std::vector<std::pair<int, int>> expected { { 256, 32 }, { 48, 32 }, { 32, 32 }, { 24, 32 },
        { 16, 32 } };
    EXPECT_EQ(Images(L"MAINICON"), expected);
    EXPECT_NE(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, 48, 48, 0), nullptr);
}

TEST(Resources, FormIconHasTwoImages)
{
    const std::vector<std::pair<int, int>> expected { { 16, 32 }, { 32, 32 } };
    EXPECT_EQ(Images(L"TFORM1"), expected);
    // Windows ignores case in resource names, so this finds the same group as TFORM1.
    EXPECT_NE(LoadImageW(GetModuleHandleW(nullptr), L"TForm1", IMAGE_ICON, 16, 16, 0), nullptr);
}

// The text of the manifest element whose tag starts with this, "" when there is none.
std::string Element(const std::string &manifest, const std::string &start, const std::string &name)
{
    const std::size_t open = manifest.find(start);
    if (open == std::string::npos)
        return {};
    const std::size_t text = manifest.find('>', open) + 1;
    const std::size_t close = manifest.find("</" + name + ">", text);
    return close == std::string::npos ? std::string() : manifest.substr(text, close - text);
}

std::string ProgramManifest()
{
    const char *program = std::getenv("PROGRAM");
    if (!program)
        return {};
    const std::wstring path(program, program + std::char_traits<char>::length(program));
    HMODULE exe
        = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!exe)
        return {};
    HRSRC found = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); // RT_MANIFEST
    std::string manifest;
    if (found)
        manifest.assign(
            static_cast<const char *>(LockResource(LoadResource(exe, found))), SizeofResource(exe, found));
    FreeLibrary(exe);
    return manifest;
}

TEST(Resources, Manifest)
{
    const std::string manifest = ProgramManifest();
    ASSERT_FALSE(manifest.empty()) << "no manifest in the program named by PROGRAM";
    EXPECT_EQ(manifest, Resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)));
    EXPECT_NE(
        manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\" uiAccess=\"false\""), std::string::npos);
    // Per monitor, version 2 where there is one; per monitor on 8.1, the system's DPI on 7 and 8.
    EXPECT_EQ(
        Element(manifest, "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\"",
            "dpiAwareness"),
        "PerMonitorV2, PerMonitor");
    EXPECT_EQ(Element(manifest, "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\"",
                  "dpiAware"),
        "true/pm");
    // Windows 10 and 11, 8.1, 8 and 7.
    for (const char *id : { "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a", "1f676c76-80e1-4239-95bb-83d0f6d0da78",
             "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38", "35138b9a-5d96-4fbd-8e2d-a2440225f93a" })
        EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"{") + id + "}\"/>"), std::string::npos) << id;
    // The counts rest on the system's ANSI code page.
    EXPECT_EQ(manifest.find("activeCodePage"), std::string::npos);
}

// Read by the system at start: the process is aware of each monitor's DPI, and its ANSI code
// page is still the one of the locale (1252 for C).
TEST(Resources, ManifestTakesEffect)
{
    EXPECT_EQ(
        GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()), DPI_AWARENESS_PER_MONITOR_AWARE);
    EXPECT_EQ(GetACP(), 1252u);
}

// The executable carries no version resource.
TEST(Resources, NoVersion)
{
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16)), nullptr); // RT_VERSION
}

} // namespace
