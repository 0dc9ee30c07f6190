#include <gtest/gtest.h>

#include <cstring>

#include "VfsTestSystem.h"
#include "vfs/VFSFileSystemMgr.h"
#include "vfs/abi/VirtualFileSystem.h"

using namespace qev;

namespace {

template <class T>
T At(const TVFSFileInfo& info, std::size_t offset) {
    T v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&info) + offset, sizeof v);
    return v;
}

std::string StringAt(const TVFSFileInfo& info, std::size_t offset) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&info) + offset;
    return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
}

// The plug-in fills every field of a record; the host reads each at its documented offset.
TEST(VfsContract, RecordFilledByAPluginLandsAtTheDocumentedOffsets) {
    qevtest::TestSystemFolder system;
    system.Add(qevtest::TestPlugin("A"), "FileSystem_MemA.so");
    TVFSFileSystemManager manager(system.Path());
    ComPtr<IVirtualFileSystem> fs = manager.CreateFileSystem("MEM>x");
    ASSERT_TRUE(fs);
    TVFSFileInfo create{};
    ASSERT_TRUE(fs->CreateFile("D:\\layout", &create));

    TVFSFileInfo info{};
    ASSERT_TRUE(fs->GetFileInfo("D:\\layout", &info, kVfsMaskAllButData, 0));
    EXPECT_EQ(At<std::int32_t>(info, 0), 0x11223344);
    EXPECT_EQ(At<std::int32_t>(info, 4), 0x55667788);
    EXPECT_EQ(StringAt(info, 8), "N");
    EXPECT_EQ(At<std::int32_t>(info, 59), 0x00400010);
    EXPECT_EQ(At<std::int32_t>(info, 63), 0x0A0B0C0D);
    EXPECT_EQ(StringAt(info, 67), "D");
    EXPECT_EQ(StringAt(info, 323), "C");
    EXPECT_EQ(StringAt(info, 374), "E");
    EXPECT_EQ(At<double>(info, 395), 1.5);
    EXPECT_EQ(At<double>(info, 403), 2.5);
    EXPECT_EQ(At<double>(info, 411), 3.5);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(StringAt(info, 419 + 101 * (k - 1)), std::string(1, static_cast<char>('a' + k - 1))) << k;
        EXPECT_EQ(At<double>(info, 1429 + 8 * (k - 1)), k * 100.0) << k;
    }
    EXPECT_EQ(sizeof(TVFSFileInfo), 1509u);
    EXPECT_EQ(sizeof(TVFS_SearchRec), 1525u);
}

TEST(VfsContract, StringFieldsAreCutToTheirCapacityAtACharacterBoundary) {
    TVFSFileInfo info{};
    const std::string fifty(50, 'n');
    VfsSetString(info.Name, fifty);
    EXPECT_EQ(VfsGetString(info.Name), fifty);
    VfsSetString(info.Name, fifty + "xyz");
    EXPECT_EQ(VfsGetString(info.Name), fifty);
    // 49 ASCII bytes then "é" (2 bytes): the character would end at byte 51, so it goes whole.
    VfsSetString(info.Name, std::string(49, 'n') + "\xC3\xA9");
    EXPECT_EQ(VfsGetString(info.Name), std::string(49, 'n'));
    VfsSetString(info.EditorName, "SchematicEditorKind12345");
    EXPECT_EQ(VfsGetString(info.EditorName), "SchematicEditorKind1");
    // A length byte beyond the capacity (a damaged record) is clamped.
    info.EditorName[0] = static_cast<char>(200);
    EXPECT_EQ(VfsGetString(info.EditorName).size(), 20u);

    char buffer[8];
    VfsCopyToBuffer(buffer, sizeof buffer, "abcdefghij");
    EXPECT_STREQ(buffer, "abcdefg");
}

}  // namespace
