/*
 * Pins down the binary contract between the host and its plug-ins: record offsets and sizes,
 * string capacities, vtable positions and interface identifiers. One test has a plug-in fill a
 * record and then reads it back as raw bytes, so a field that moved shows up even when both sides
 * still compile. The other tests load no plug-in and check the string helpers, the slot numbers
 * and the printed identifiers. A failure here means that separately built plug-ins would disagree
 * with the host about memory or calls.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "VfsTestSystem.h"
#include "support/VtableSlot.h"
#include "vfs/VFSFileSystemMgr.h"
#include "vfs/abi/VirtualFileSystem.h"

using namespace qev;

namespace {

template <class T>
T At(const TVFSFileInfo& info, std::size_t offset) {
    // Copied bytewise because the record is packed: offsets such as 59 and 395 are not aligned for
    // their types, so reading through a cast pointer would be undefined.
    T v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&info) + offset, sizeof v);
    return v;
}

// Strings in the record start with a length byte and have no terminator, so the text begins one
// byte after offset and its size comes from bytes[0].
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

    // A second, zeroed record, so that what is checked below can only come from GetFileInfo and
    // not from the record handed to CreateFile.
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
    // The strings take 101 bytes each (length byte plus 100) and the doubles 8. For k = 10 they
    // sit at 419 + 909 = 1328 and 1429 + 72 = 1501, so the last double ends at 1509, the size of
    // the whole record.
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(StringAt(info, 419 + 101 * (k - 1)),
                  std::string(1, static_cast<char>('a' + k - 1)))
            << k;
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
    // 53 bytes are offered and the last three are dropped; the call has no way to report the cut.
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
    // The size given includes the terminator, so 8 bytes hold seven characters and a zero.
    CopyToBuffer(buffer, sizeof buffer, "abcdefghij");
    EXPECT_STREQ(buffer, "abcdefg");
}

using qevtest::VSlot;

// Plug-ins bind the operations by position: a moved, inserted or dropped declaration fails here.
TEST(VfsContract, EveryOperationSitsAtItsPosition) {
    // Slots count from 0, and the first three belong to QueryInterface, AddRef and Release, which
    // is why the file system and the stream start at 3.
    const struct {
        const char* name;
        std::size_t slot;
        std::size_t expected;
    } rows[] = {
#define ROW(Iface, Member, Expected) {#Iface "::" #Member, VSlot(&Iface::Member), Expected}
        ROW(IVirtualFileSystem, CreateFile, 3),
        ROW(IVirtualFileSystem, DeleteToRecycleBin, 4),
        ROW(IVirtualFileSystem, DeleteFile, 5),
        ROW(IVirtualFileSystem, FindClose, 6),
        ROW(IVirtualFileSystem, FindFirst, 7),
        ROW(IVirtualFileSystem, FindNext, 8),
        ROW(IVirtualFileSystem, GetFileInfo, 9),
        ROW(IVirtualFileSystem, GetKind, 10),
        ROW(IVirtualFileSystem, GetExternalPath, 11),
        ROW(IVirtualFileSystem, GetConnectionString, 12),
        ROW(IVirtualFileSystem, ReadFile, 13),
        ROW(IVirtualFileSystem, MoveFile, 14),
        ROW(IVirtualFileSystem, FileExists, 15),
        ROW(IVirtualFileSystem, RenameFile, 16),
        ROW(IVirtualFileSystem, GetShortcutInfo, 17),
        ROW(IVirtualFileSystem, RestoreFromRecycleBin, 18),
        ROW(IVirtualFileSystem, WriteFile, 19),
        ROW(IVirtualFileSystem, SetFileInfo, 20),
        ROW(IVirtualFileSystem, Reserved21, 21),
        ROW(IVirtualFileSystem, MakeShortcut, 22),
        ROW(IVirtualFileSystem, IsConnected, 23),

        ROW(IVFSStream, Read, 3),
        ROW(IVFSStream, Write, 4),
        ROW(IVFSStream, Seek, 5),
        ROW(IVFSStream, SetSize, 6),
        ROW(IVFSStream, CopyTo, 7),

        ROW(IVFSMappingForm, Validate, 13),
        ROW(IVFSMappingForm, GetDisplayName, 14),
        ROW(IVFSMappingForm, GetConnectionString, 15),
        ROW(IVFSMappingForm, SetOnChange, 16),
#undef ROW
    };
    for (const auto& r : rows) EXPECT_EQ(r.slot, r.expected) << r.name;
    // The interface may hold nothing but its vtable pointer: a data member or a second base would
    // change the object layout plug-ins rely on.
    static_assert(sizeof(IVirtualFileSystem) == sizeof(void*));
}

TEST(VfsContract, InterfaceIdentitiesAreThePublishedOnes) {
    auto text = [](const Guid& g) {
        // The printed form is 36 characters and a terminator, which fits in 40. Zero padding and
        // upper case make the comparison exact.
        char buf[40];
        std::snprintf(buf, sizeof buf, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.d1,
                      g.d2, g.d3, g.d4[0], g.d4[1], g.d4[2], g.d4[3], g.d4[4], g.d4[5], g.d4[6],
                      g.d4[7]);
        return std::string(buf);
    };
    EXPECT_EQ(text(IID_IVirtualFileSystem), "FAAF0A76-9B24-48BF-905D-A50C997D4EF7");
    EXPECT_EQ(text(IID_IVFSMappingForm), "72A8953A-8852-4B7C-B564-325099B63F01");
}

}  // namespace
