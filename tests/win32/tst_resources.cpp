// The resources of the executable: both icons in their sizes, the manifest as Windows reads it,
// and no version resource.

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

TEST(Resources, Manifest)
{
    const std::string manifest = Resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); // RT_MANIFEST
    EXPECT_NE(
        manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\" uiAccess=\"false\""), std::string::npos);
    // An empty manifest would pass the two absence checks; the searches above rule that out.
    EXPECT_EQ(manifest.find("dpiAware"), std::string::npos);
    EXPECT_EQ(manifest.find("supportedOS"), std::string::npos);
}

// The executable carries no version resource.
TEST(Resources, NoVersion)
{
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16)), nullptr); // RT_VERSION
}

} // namespace
