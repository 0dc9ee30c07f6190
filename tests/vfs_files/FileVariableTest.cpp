/*
 * Checks the two kinds of file variable on mapped drives: TVFSFile for blocks of bytes and
 * TVFSTextRec for lines of text. A variable is assigned a path, opened by a reset, rewrite or
 * append, used, and then closed. Block changes stay in memory until the close writes them to the
 * drive. Errors travel through one shared result code, which VFS_IOResult returns and clears, so
 * the tests read it at the point where it matters.
 */
#include <cstring>

#include "FilesTestSystem.h"
#include "vfs/files/VFSFile.h"
#include "vfs/files/VFSTextFile.h"

using namespace qev;

namespace {

class FileVariableTest : public qevtest::FilesTest {
protected:
    std::string ReadAll(const std::string& path, std::int32_t mode) {
        TVFSDefaultOpenModeScope scope(mode);
        TVFSFile f{};
        VFSAssignFile(f, path);
        VFS_Reset(f);
        std::string out(1000, '\0');
        std::int32_t read = 0;
        VFSBlockRead(f, out.data(), 1000, read);
        out.resize(read);
        VFSCloseFile(f);
        return out;
    }
};

// A missing file and an unknown drive both give code 2, in read mode as well as in read-write
// mode. An empty file opens without error but is at its end at once.
TEST_F(FileVariableTest, ResetFailsWhereTheFileCannotBeRead) {
    Put("Docs:\\empty.txt", "");
    struct Case {
        const char* path;
        std::int32_t mode;
        std::int32_t code;
    } cases[] = {
        {"Docs:\\missing.txt", kVfsModeRead, 2},
        {"Docs:\\missing.txt", kVfsModeReadWrite, 2},
        {"Nowhere:\\x.txt", kVfsModeReadWrite, 2},
        {"Docs:\\empty.txt", kVfsModeRead, 0},
    };
    for (const Case& c : cases) {
        // The scope must be in place before the assignment, because VFSAssignFile copies the
        // default mode into the variable.
        TVFSDefaultOpenModeScope scope(c.mode);
        TVFSFile f{};
        VFSAssignFile(f, c.path);
        EXPECT_EQ(f.Mode, c.mode);
        VFS_Reset(f);
        EXPECT_EQ(VFS_IOResult(), c.code) << c.path << " mode " << c.mode;
        // End of file is also true after a failed reset, so a loop that reads until the end stops
        // at once.
        EXPECT_TRUE(VFS_EOF(f)) << c.path;
        VFSCloseFile(f);
        (void)VFS_IOResult();
    }
}

TEST_F(FileVariableTest, BlockReadWriteAndSeekInMemoryThenWrittenBackAtClose) {
    Put("Docs:\\a.bin", "0123456789");
    TVFSFile f{};
    VFSAssignFile(f, "Docs:\\a.bin");
    VFS_Reset(f);
    ASSERT_EQ(VFS_IOResult(), 0);
    EXPECT_EQ(VFS_FileSize(f), 10);
    // Origin 2 counts from the end: 10 - 3 = 7. The read then asks for 8 bytes but gets the 3 that
    // are left, and n tells how many.
    VFS_Seek(f, -3, 2);
    EXPECT_EQ(VFS_FilePos(f), 7);
    char buffer[8] = {};
    std::int32_t n = 0;
    VFSBlockRead(f, buffer, 8, n);
    EXPECT_EQ(std::string(buffer, n), "789");
    EXPECT_TRUE(VFS_EOF(f));
    VFS_Seek(f, 2, 0);
    VFSBlockWrite(f, "ab", 2, n);
    EXPECT_EQ(n, 2);
    // Writing two bytes at position 2 leaves the position at 4, and truncating cuts there, so
    // 0123456789 becomes 01ab.
    VFS_Truncate(f);
    EXPECT_EQ(Get("Docs:\\a.bin"), "0123456789");  // nothing reaches the drive before the close
    VFSCloseFile(f);
    EXPECT_EQ(VFS_IOResult(), 0);
    EXPECT_EQ(f.Stream, nullptr);
    EXPECT_EQ(f.Name[0], '\0');
    EXPECT_EQ(Get("Docs:\\a.bin"), "01ab");
}

TEST_F(FileVariableTest, ASetCodeStopsReadsWritesAndSeeks) {
    Put("Docs:\\a.bin", "abc");
    TVFSFile f{};
    VFSAssignFile(f, "Docs:\\a.bin");
    VFS_Reset(f);
    VFS_SetIOResult(2);
    char buffer[4] = {};
    // Starting at -1 shows that a refused read sets the count to 0 rather than leaving it
    // untouched.
    std::int32_t n = -1;
    VFSBlockRead(f, buffer, 3, n);
    EXPECT_EQ(n, 0);
    VFSBlockWrite(f, "xyz", 3, n);
    EXPECT_EQ(n, 0);
    VFS_Seek(f, 2, 0);
    EXPECT_EQ(VFS_FilePos(f), 0);
    // Reading the code also clears it, so the next read works. It returns abc from the start,
    // which proves that the refused write and seek changed neither content nor position.
    EXPECT_EQ(VFS_IOResult(), 2);
    VFSBlockRead(f, buffer, 3, n);
    EXPECT_EQ(std::string(buffer, n), "abc");
    VFSCloseFile(f);
}

// Rewriting changes the editor name at once, but the old content stays until the new content is
// complete: a file variable that is never closed leaves the file as it was.
TEST_F(FileVariableTest, RewriteReplacesTheContentOnlyAtTheClose) {
    Put("Docs:\\r.sch", "old content", "SCH");
    TVFSFile f{};
    VFSAssignFile(f, "Docs:\\r.sch");
    VFS_Rewrite(f, "Schematic");
    ASSERT_EQ(VFS_IOResult(), 0);
    EXPECT_EQ(f.Mode, kVfsModeWrite);
    EXPECT_EQ(EditorOf("Docs:\\r.sch"), "Schematic");
    EXPECT_EQ(Get("Docs:\\r.sch"), "old content");
    VFSBlockWriteRaw(f, "new", 3);
    VFSCloseFile(f);
    EXPECT_EQ(VFS_IOResult(), 0);
    EXPECT_EQ(Get("Docs:\\r.sch"), "new");

    TVFSFile g{};
    VFSAssignFile(g, "Docs:\\fresh.txt");
    // The editor name is cut to 20 characters, here to "A very long editor n". The file exists on
    // the drive as soon as it is rewritten, before any close.
    VFS_Rewrite(g, "A very long editor name indeed");
    EXPECT_TRUE(VFS_FileExists("Docs:\\fresh.txt"));
    EXPECT_EQ(EditorOf("Docs:\\fresh.txt"),
              std::string("A very long editor name indeed").substr(0, 20));
    VFSCloseFile(g);
    EXPECT_EQ(Get("Docs:\\fresh.txt"), "");
}

// "Bad" refuses every write: a close that must write fails and keeps the content; one that need
// not write succeeds.
TEST_F(FileVariableTest, CloseWritesBackOnlyWhenItMustAndKeepsTheFileOpenOnFailure) {
    // Read mode drops a change without trying to write. Read-write mode writes only after a
    // change, and write mode writes even without one.
    struct Case {
        std::int32_t mode;
        bool change;
        std::int32_t code;
    } cases[] = {
        {kVfsModeReadWrite, false, 0},
        {kVfsModeRead, true, 0},
        {kVfsModeReadWrite, true, 2},
        {kVfsModeWrite, false, 2},
    };
    for (const Case& c : cases) {
        TVFSDefaultOpenModeScope scope(c.mode);
        TVFSFile f{};
        VFSAssignFile(f, "Bad:\\file.txt");
        VFS_Reset(f);
        ASSERT_EQ(VFS_IOResult(), 0);
        if (c.change) VFSBlockWriteRaw(f, "x", 1);
        VFSCloseFile(f);
        EXPECT_EQ(VFS_IOResult(), c.code) << "mode " << c.mode << " change " << c.change;
        if (c.code != 0) {
            // After a failed close the stream and the name are still there, so the content is not
            // lost and the close can be tried again. The size stays 5 because the x only
            // overwrites the first letter of hello.
            ASSERT_NE(f.Stream, nullptr);
            EXPECT_STREQ(f.Name, "Bad:\\file.txt");
            EXPECT_EQ(VFS_FileSize(f), 5);
            f.Mode = kVfsModeRead;  // give up the content
            VFSCloseFile(f);
        }
        EXPECT_EQ(f.Stream, nullptr);
    }
}

TEST_F(FileVariableTest, TextDeviceWritesCrLfLinesReadsThemBackAndAppends) {
    TVFSTextRec t;
    std::memset(&t, 0x5A, sizeof t);  // VFSAssign does not rely on a clean record
    VFSAssign(t, "Docs:\\notes.txt");
    EXPECT_EQ(t.Mode, kTextModeClosed);
    ASSERT_EQ(TextRewrite(t), 0);
    EXPECT_EQ(TextWriteLine(t, "first"), 0);
    // A line longer than the buffer must come through in one piece, with no line end put in where
    // the buffer was flushed.
    EXPECT_EQ(TextWriteLine(t, std::string(40000, 'x')), 0);  // more than one buffer
    EXPECT_EQ(TextClose(t), 0);
    EXPECT_EQ(Get("Docs:\\notes.txt"), "first\r\n" + std::string(40000, 'x') + "\r\n");
    EXPECT_EQ(EditorOf("Docs:\\notes.txt"), "TEXT");

    // A closed record keeps its path, so it can be opened again without a new VFSAssign.
    ASSERT_EQ(TextAppend(t), 0);
    EXPECT_EQ(TextWriteLine(t, "last"), 0);
    EXPECT_EQ(TextClose(t), 0);

    ASSERT_EQ(TextReset(t), 0);
    std::string line;
    ASSERT_TRUE(TextReadLine(t, line));
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(TextReadLine(t, line));
    EXPECT_EQ(line.size(), 40000u);
    ASSERT_TRUE(TextReadLine(t, line));
    EXPECT_EQ(line, "last");
    EXPECT_TRUE(TextEOF(t));
    EXPECT_FALSE(TextReadLine(t, line));
    // Starting at -1 proves that the error is set. The 0 lets a caller tell the end of the text
    // from a failed read, as both return false.
    std::int32_t error = -1;
    EXPECT_FALSE(TextReadLine(t, line, &error));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(TextClose(t), 0);
    // Reading it did not change it.
    EXPECT_EQ(Get("Docs:\\notes.txt").size(), 7u + 40002u + 6u);
    // Closing also lets go of the buffer, so the record holds no pointer to it.
    EXPECT_EQ(t.BufPtr, nullptr);
    EXPECT_EQ(t.BufSize, 0u);
}

TEST_F(FileVariableTest, TextDeviceReportsTheResultCodeAsItsError) {
    TVFSTextRec t;
    VFSAssign(t, "Docs:\\missing.txt");
    EXPECT_EQ(TextReset(t), 2);
    EXPECT_EQ(t.Mode, kTextModeClosed);
    // The failed reset left the record closed, so the write answers 103 and not the 2 of the
    // reset.
    EXPECT_EQ(TextWriteLine(t, "x"), 103);
    VFSAssign(t, "Nowhere:\\x.txt");
    EXPECT_EQ(TextRewrite(t), 2);
    (void)VFS_IOResult();
}

}  // namespace
