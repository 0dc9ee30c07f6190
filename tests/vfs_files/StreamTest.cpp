/*
 * Checks TVFS_Stream, which loads a file when it is constructed and writes it back when it is
 * destroyed, and the two helpers that copy between drives and operating-system files. The mode
 * decides whether the old content is loaded and whether it may be written back. Failures show in
 * the shared result code, which each test reads after the call concerned.
 */
#include "FilesTestSystem.h"
#include "platform/files/AtomicFile.h"
#include "vfs/files/VFSStream.h"

using namespace qev;

namespace {

using StreamTest = qevtest::FilesTest;

TEST_F(StreamTest, WritesBackOnlyWhatWasModifiedAndMayWrite) {
    struct Case {
        std::uint16_t mode;
        bool write;
        const char* after;
    } cases[] = {
        {0, true, "abc"},   // read only: never written back, even after a write
        {2, false, "abc"},  // read and write, unchanged
        {2, true, "Xbc"},
        {1, false, ""},       // write-only streams start empty and are always written
        {0x12, true, "Xbc"},  // only the low four bits give the access
    };
    // Each case starts from abc again, because the case before may have changed the file.
    for (const Case& c : cases) {
        Put("Docs:\\s.txt", "abc");
        {
            // The inner block ends the stream's life, and with it the write-back, before the
            // content is checked.
            TVFS_Stream s("Docs:\\s.txt", c.mode);
            EXPECT_EQ(VFS_IOResult(), 0);
            if (c.write) EXPECT_EQ(s.Write("X", 1), 1u);
        }
        EXPECT_EQ(Get("Docs:\\s.txt"), c.after) << "mode " << c.mode;
    }
}

TEST_F(StreamTest, CreateModeMakesAMissingFileEvenWhenNothingWasWritten) {
    { TVFS_Stream s("Docs:\\made.bin", TVFS_Stream::kCreate); }
    EXPECT_TRUE(VFS_FileExists("Docs:\\made.bin"));
    // No editor is named here, so the new file gets Unknown.
    EXPECT_EQ(EditorOf("Docs:\\made.bin"), "Unknown");
    EXPECT_EQ(Get("Docs:\\made.bin"), "");
}

TEST_F(StreamTest, AnUnknownDriveGivesAnEmptyStreamThatDropsWrites) {
    TVFS_Stream s("Nowhere:\\x", 2);
    EXPECT_EQ(VFS_IOResult(), 2);
    EXPECT_EQ(s.Write("abc", 3), 0u);
    char buffer[4];
    EXPECT_EQ(s.Read(buffer, 4), 0u);
}

TEST_F(StreamTest, CopiesBetweenOperatingSystemFilesAndDrivesKeepEveryByte) {
    std::string bytes;
    // As 7 is odd, i * 7 runs through all 256 byte values, including zero and line ends, so a copy
    // that treats the data as text would be noticed.
    for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>(i * 7));
    ASSERT_TRUE(WriteFileAtomically(Os("in.bin"), bytes));
    CopyFileToVFSFile(Os("in.bin"), "Docs:\\copy.bin");
    EXPECT_EQ(VFS_IOResult(), 0);
    EXPECT_EQ(Get("Docs:\\copy.bin"), bytes);
    CopyVFSFileToFile("Docs:\\copy.bin", Host("out.bin"));
    EXPECT_EQ(VFS_IOResult(), 0);
    std::string back;
    ASSERT_TRUE(ReadWholeFile(Os("out.bin"), back));
    EXPECT_EQ(back, bytes);
}

TEST_F(StreamTest, CopyHelpersLeaveTheTargetAloneWhenTheSourceCannotBeRead) {
    ASSERT_TRUE(WriteFileAtomically(Os("keep.txt"), "keep"));
    CopyVFSFileToFile("Docs:\\missing.bin", Os("keep.txt"));
    EXPECT_EQ(VFS_IOResult(), 2);
    // This source exists but its drive refuses reads, so the target must not be emptied before the
    // read has succeeded.
    CopyVFSFileToFile("NoRead:\\file.txt", Os("keep.txt"));
    EXPECT_EQ(VFS_IOResult(), 2);
    std::string text;
    ASSERT_TRUE(ReadWholeFile(Os("keep.txt"), text));
    EXPECT_EQ(text, "keep");

    Put("Docs:\\keep.txt", "keep");
    CopyFileToVFSFile(Os("missing.txt"), "Docs:\\keep.txt");
    EXPECT_EQ(VFS_IOResult(), 2);
    EXPECT_EQ(Get("Docs:\\keep.txt"), "keep");
}

}  // namespace
