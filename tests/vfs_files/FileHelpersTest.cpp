/*
 * Checks helpers that take either an operating-system path or a path on a mapped drive. The plain
 * TEST cases need no session: they work on strings, on the program's own folders or on a callback.
 * The TEST_F cases use the fixture's session, where Docs is an in-memory drive and tmp is a real
 * folder; Os and Host name the same temporary file in two notations. Several tests end by
 * expecting result code 0, because these helpers must not leave an error behind for the next
 * caller.
 */
#include <QDir>
#include <QFile>
#include <vector>

#include "FilesTestSystem.h"
#include "platform/files/AtomicFile.h"
#include "rtl/Rt_Util.h"
#include "vfs/files/ClientFileHelpers.h"

using namespace qev;

namespace {

using FileHelpersTest = qevtest::FilesTest;

// The name stops at the first dot and the extension starts at the last, so r1.v2.sch gives r1 and
// .sch, and v2 is in neither. A slash, backslash or colon ends the folder part, and a dot before
// it, as in d.x\a, starts no extension. Without an extension the wildcard falls back to *.* in the
// same folder.
TEST(FileHelperText, NamesExtensionsAndWildcards) {
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
        const char* whole;
        const char* wildcard;
    } cases[] = {
        {"Docs:\\a\\r1.v2.sch", "Docs:\\a\\", "r1", ".sch", "r1.v2.sch", "Docs:\\a\\*.sch"},
        {"/home/u/x", "/home/u/", "x", "", "x", "/home/u/*.*"},
        {"d.x\\a", "d.x\\", "a", "", "a", "d.x\\*.*"},
        {"Docs:x.txt", "Docs:", "x", ".txt", "x.txt", "Docs:*.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFileDirFromPath(c.path), c.dir) << c.path;
        EXPECT_EQ(ExtractFileNameFromPath(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFileExtFromPath(c.path), c.ext) << c.path;
        EXPECT_EQ(ExtractWholeFileNameFromPath(c.path), c.whole) << c.path;
        EXPECT_EQ(ConvertFileNameToWildCard(c.path), c.wildcard) << c.path;
    }
}

// Only the part after the last dot of the file name is replaced, so r.tar.gz with bz2 becomes
// r.tar.bz2. An empty extension works in two ways: a.b loses its dot as well, while a name without
// a dot gains one.
TEST(FileHelperText, ForceFileNameExtension) {
    struct Case {
        const char* path;
        const char* ext;
        const char* result;
    } cases[] = {
        {"a.b", "", "a"},
        {"a.b", "c", "a.c"},
        {"a", "c", "a.c"},
        {"a", "", "a."},
        {"d.x\\a", "c", "d.x\\a.c"},
        {"D:a", "SCH", "D:a.SCH"},
        {"r.tar.gz", "bz2", "r.tar.bz2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ForceFileNameExtension(c.path, c.ext), c.result) << c.path << " " << c.ext;
}

// The 42-character path keeps its root, first folder and file name, and the folders between become
// two dots. The 51-character path with one folder and the 46-character path with none come back
// whole, because they have no middle folders to drop.
TEST(FileHelperText, FilePathInShort) {
    struct Case {
        const char* path;
        const char* result;
    } cases[] = {
        {"C:\\short\\path.sch", "C:\\short\\path.sch"},
        {"C:\\Projects\\Board\\Rev2\\Schematics\\Main.sch", "C:\\Projects\\..\\Main.sch"},
        {"/home/someone/projects/board/main-schematic.sch", "/home/../main-schematic.sch"},
        {"C:\\ProjectsAndBoards\\A very long schematic name.sch",
         "C:\\ProjectsAndBoards\\A very long schematic name.sch"},
        {"Docs:\\0123456789012345678901234567890123456789",
         "Docs:\\0123456789012345678901234567890123456789"},
    };
    for (const Case& c : cases) EXPECT_EQ(FilePathInShort(c.path), c.result) << c.path;
}

// Kind 1 ignores the folders and the case of the names, so files on different kinds of path can
// match. Kind 2 accepts two full paths that differ only in case.
TEST(FileHelperText, SameFileName) {
    EXPECT_TRUE(SameFileNameSpecific("/a/R1.SCH", "Docs:\\b\\r1.sch", 1));
    EXPECT_FALSE(SameFileNameSpecific("/a/R1.SCH", "Docs:\\b\\r1.sch", 0));
    EXPECT_TRUE(SameFileNameSpecific("Docs:\\B\\R1.SCH", "docs:\\b\\r1.sch", 2));
}

TEST_F(FileHelpersTest, ExistenceSizeAndErasureOnBothKindsOfPath) {
    Put("Docs:\\f.txt", "12345");
    VFS_CreateDir("Docs:\\Folder");
    ASSERT_TRUE(WriteFileAtomically(Os("f.txt"), "1234"));
    ASSERT_TRUE(QDir(tmp.path()).mkdir("dir"));
    // The two kinds of path differ for folders and missing files. A folder on a drive exists with
    // size 0, but an operating-system folder does not count as a file. A missing file has size -1
    // on a drive and 0 outside it.
    struct Case {
        std::string path;
        bool exists;
        std::int32_t size;
    } cases[] = {
        {"Docs:\\f.txt", true, 5}, {"Docs:\\Folder", true, 0}, {"Docs:\\none", false, -1},
        {Os("f.txt"), true, 4},    {Host("f.txt"), true, 4},   {Os("dir"), false, 0},
        {Os("none"), false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileExistsSpecific(c.path), c.exists) << c.path;
        EXPECT_EQ(GetFileSizeSpecific(c.path), c.size) << c.path;
        EXPECT_FALSE(IsFileReadOnlySpecific(c.path)) << c.path;
    }
    EraseFileSpecific("Docs:\\f.txt");
    EraseFileSpecific(Host("f.txt"));
    // Erasing must leave an operating-system folder alone, which the check on dir below confirms.
    EraseFileSpecific(Os("dir"));
    EXPECT_FALSE(FileExistsSpecific("Docs:\\f.txt"));
    EXPECT_FALSE(FileExistsSpecific(Os("f.txt")));
    EXPECT_TRUE(QDir(tmp.path() + "/dir").exists());
    EXPECT_EQ(VFS_IOResult(), 0);
}

TEST_F(FileHelpersTest, BackUpsReplaceOlderBackUpsOnBothKindsOfPath) {
    ASSERT_TRUE(WriteFileAtomically(Os("r.SCH"), "new"));
    ASSERT_TRUE(WriteFileAtomically(Os("r.~CH"), "older"));
    ASSERT_TRUE(WriteFileAtomically(Os("plain"), "plain"));
    // The backup name puts a tilde in place of the extension's first letter, so r.SCH becomes
    // r.~CH, and a name without an extension gets .~ added. The file is moved, not copied: the
    // original is gone afterwards and the older backup is replaced.
    MakeNewBackUp(Os("r.SCH"));
    MakeNewBackUp(Host("plain"));
    std::string text;
    EXPECT_FALSE(QFile::exists(tmp.path() + "/r.SCH"));
    ASSERT_TRUE(ReadWholeFile(Os("r.~CH"), text));
    EXPECT_EQ(text, "new");
    ASSERT_TRUE(ReadWholeFile(Os("plain.~"), text));
    EXPECT_EQ(text, "plain");

    Put("Docs:\\d.sch", "drive");
    Put("Docs:\\d.~ch", "old");
    MakeNewBackUp("Docs:\\d.sch");
    EXPECT_FALSE(VFS_IsValidPath("Docs:\\d.sch"));
    EXPECT_EQ(Get("Docs:\\d.~ch"), "drive");
    // A missing source is no error, so callers may ask for a backup before a first save.
    MakeNewBackUp("Docs:\\missing.sch");
    EXPECT_EQ(VFS_IOResult(), 0);
}

TEST_F(FileHelpersTest, WholeFilesAsTextOnBothKindsOfPath) {
    std::string big(70000, 'b');
    big[0] = 'A';
    big[63999] = 'Z';
    for (const std::string& path : {std::string("Docs:\\big.txt"), Host("big.txt")}) {
        SetFileFromPChar(big.c_str(), path);
        // One byte is for the terminator and one more is a guard that must keep its # mark.
        std::vector<char> buffer(kPCharFileMax + 2, '#');
        GetPCharFromFile(buffer.data(), path);
        EXPECT_EQ(std::strlen(buffer.data()), kPCharFileMax) << path;
        EXPECT_EQ(buffer[63999], 'Z');
        EXPECT_EQ(buffer[kPCharFileMax + 1], '#');  // nothing beyond the terminator
        // The second text is much shorter than the first, so any leftover of the old content would
        // show in the comparison.
        SetFileFromPChar("short", path);
        GetPCharFromFile(buffer.data(), path);
        EXPECT_STREQ(buffer.data(), "short") << path;
    }
    EXPECT_EQ(EditorOf("Docs:\\big.txt"), "Text");
    std::vector<char> buffer(16, '#');
    GetPCharFromFile(buffer.data(), "Docs:\\missing.txt");
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(VFS_IOResult(), 0);
}

TEST(FileHelperButtons, BitmapsAreFoundInTheProgramFoldersIgnoringCase) {
    const std::string buttons = GetButtonsFolder();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(buttons)));
    // The files on disk and the requests below differ in case, so an exact name match would not
    // find them on a case-sensitive file system.
    const std::string inButtons = buttons + "qevtest_Save.bmp";
    const std::string inProgram = GetProgramFolder() + "QEVTEST_OPEN.Bmp";
    ASSERT_TRUE(WriteFileAtomically(inButtons, "b"));
    ASSERT_TRUE(WriteFileAtomically(inProgram, "p"));
    // An existing full path comes back unchanged. Otherwise the request's folder and extension are
    // dropped and its base name is looked up, so C:\elsewhere\QEVTEST_SAVE.ico finds
    // qevtest_Save.bmp. A name found nowhere still gives a path: the program folder with the name
    // in capitals and .BMP.
    struct Case {
        std::string name;
        std::string result;
    } cases[] = {
        {"", ""},
        {inProgram, inProgram},
        {"qevtest_save", inButtons},
        {"C:\\elsewhere\\QEVTEST_SAVE.ico", inButtons},
        {"qevtest_open.x", inProgram},
        {"qevtest_none", GetProgramFolder() + "QEVTEST_NONE.BMP"},
    };
    for (const Case& c : cases) EXPECT_EQ(FindButtonBitmapFile(c.name), c.result) << c.name;
    EXPECT_EQ(StripButtonsFolder(inButtons), "qevtest_Save.bmp");
    EXPECT_EQ(StripButtonsFolder("/elsewhere/qevtest_Save.bmp"), "/elsewhere/qevtest_Save.bmp");
    // These files lie in the program's real folders, not in a temporary one, so the test must
    // remove them itself.
    QFile::remove(QString::fromStdString(inButtons));
    QFile::remove(QString::fromStdString(inProgram));
}

TEST(FileHelperModules, NothingIsRemovedWithoutAnAllowedModule) {
    EXPECT_EQ(RemoveModuleFromMemory("libc.so.6"), 0);
    std::string asked;
    SetModuleRemover([&](const std::string& name) {
        asked = name;
        return 1;
    });
    // The remover gets the bare module name, without folder or extension, and its answer is passed
    // back to the caller.
    EXPECT_EQ(RemoveModuleFromMemory("C:\\Program\\Editor.dll"), 1);
    EXPECT_EQ(asked, "Editor");
    // The remover would answer 1, so the 0 shows that an empty name is settled without its answer.
    EXPECT_EQ(RemoveModuleFromMemory(""), 0);
    // The remover holds a reference to the local string asked, so it must be taken out before the
    // test returns.
    SetModuleRemover(nullptr);
}

}  // namespace
