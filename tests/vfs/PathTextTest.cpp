/*
 * Runs the path functions of vfs/VFSPathText.h over literal strings and compares each result with
 * an expected text. Most tests walk a table of cases and add the input to the failure message, so
 * a broken row can be told from its neighbours. The expectations fix how drives, folders, names
 * and doubled backslashes are treated, and the tests share no state, so a rule can be changed by
 * editing its own table. In C++ source each backslash is written twice, so four of them stand for
 * a doubled separator.
 */
#include <gtest/gtest.h>

#include "vfs/VFSPathText.h"

using namespace qev;

namespace {

// The drive is expected without its ":" and the name without any separator in front.
struct ProcessCase {
    const char* path;
    const char* drive;
    const char* dir;
    const char* name;
};

TEST(VfsPathText, ProcessPathSplitsDriveDirAndName) {
    // One separator before the name is dropped from dir, so "Docs:\a\" gives "a", but a doubled
    // one stays whole: "Docs:\a\\b" gives dir "a\\" and name "b".
    const ProcessCase cases[] = {
        {"Docs:\\Parts\\R1.sch", "Docs", "Parts", "R1.sch"},
        {"Docs:R1.sch", "Docs", "", "R1.sch"},
        {"\\a\\b", "", "a", "b"},
        {"\\a\\b\\c.txt", "", "a\\b", "c.txt"},
        {"C:\\Data\\x.txt", "C", "Data", "x.txt"},
        {"Docs:\\", "Docs", "", ""},
        {"Docs:", "Docs", "", ""},
        {"Docs:\\a\\", "Docs", "a", ""},
        {":\\a", "", "", "a"},
        {"", "", "", ""},
        {"plain.txt", "", "", "plain.txt"},
        {"Docs:\\a\\\\b", "Docs", "a\\\\", "b"},
        // A ":" after a separator is part of a name.
        {"\\home\\with:colon\\D.DDB", "", "home\\with:colon", "D.DDB"},
        {"C:\\a\\x:y", "C", "a", "x:y"},
    };
    for (const auto& c : cases) {
        const TVFSPathParts parts = VFS_ProcessPath(c.path);
        EXPECT_EQ(parts.drive, c.drive) << c.path;
        EXPECT_EQ(parts.dir, c.dir) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
    }
}

// filePath keeps the separator before the name, while fileDir drops it except where it follows the
// drive, stands alone as the root or is doubled.
struct ExtractCase {
    const char* path;
    const char* drive;
    const char* filePath;
    const char* fileDir;
    const char* fileName;
    const char* ext;
};

TEST(VfsPathText, ExtractFunctionsTreatBackslashAndColonAsSeparators) {
    // The extension starts at the last dot of the name only: "c.tar.gz" gives ".gz", and the dot
    // in "D:\a.b\c" belongs to a folder, so ext is empty.
    const ExtractCase cases[] = {
        {"D:\\x", "D", "D:\\", "D:\\", "x", ""},
        {"D:\\a\\b.sch", "D", "D:\\a\\", "D:\\a", "b.sch", ".sch"},
        {"Docs:R1.sch", "Docs", "Docs:", "Docs:", "R1.sch", ".sch"},
        {"\\x", "", "\\", "\\", "x", ""},
        {"D:\\a.b\\c", "D", "D:\\a.b\\", "D:\\a.b", "c", ""},
        {"D:\\a\\\\c.tar.gz", "D", "D:\\a\\\\", "D:\\a\\\\", "c.tar.gz", ".gz"},
        {":x", "", ":", ":", "x", ""},
        {"name", "", "", "", "name", ""},
        {"\\a\\with:colon", "", "\\a\\", "\\a", "with:colon", ""},
        {"\\a\\with:colon\\f.x", "", "\\a\\with:colon\\", "\\a\\with:colon", "f.x", ".x"},
        {"\\a\\b.c:d", "", "\\a\\", "\\a", "b.c:d", ".c:d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VFS_ExtractFileDrive(c.path), c.drive) << c.path;
        EXPECT_EQ(VFS_ExtractFilePath(c.path), c.filePath) << c.path;
        EXPECT_EQ(VFS_ExtractFileDir(c.path), c.fileDir) << c.path;
        EXPECT_EQ(VFS_ExtractFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(VFS_ExtractFileExt(c.path), c.ext) << c.path;
    }
}

TEST(VfsPathText, MakePathGivesOneDriveSeparator) {
    struct Case {
        const char* drive;
        const char* dir;
        const char* name;
        const char* expected;
    };
    // "D", "D:" and "D:\" must all give the same result, and a dir that already ends in a
    // backslash must not get a second one. With no drive the path still starts at the root.
    const Case cases[] = {
        {"", "a", "b", "\\a\\b"},       {"D", "a", "b", "D:\\a\\b"}, {"D:", "a", "b", "D:\\a\\b"},
        {"D:\\", "a", "b", "D:\\a\\b"}, {"D", "", "b", "D:\\b"},     {"D", "a\\", "b", "D:\\a\\b"},
        {"D", "", "", "D:\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VFS_MakePath(c.drive, c.dir, c.name), c.expected)
            << c.drive << "|" << c.dir << "|" << c.name;
    EXPECT_EQ(VFS_ChangeFileName("Docs:\\a\\old.sch", "new.sch"), "Docs:\\a\\new.sch");
}

TEST(VfsPathText, PreviousFolderClimbsOneLevelAndStopsAtTheRoot) {
    // A trailing backslash does not count as a level, so "D:\a\b\" climbs to "D:\a". The root
    // returns itself, so a loop that climbs has to stop when the path no longer changes.
    const std::pair<const char*, const char*> cases[] = {
        {"D:\\a\\b\\c", "D:\\a\\b"}, {"D:\\a\\b", "D:\\a"}, {"D:\\a", "D:\\"}, {"D:\\", "D:\\"},
        {"D:\\a\\b\\", "D:\\a"},     {"\\a\\b", "\\a"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(VFS_PreviousFolder(path), expected) << path;
}

TEST(VfsPathText, FullPathsAndNullAddresses) {
    // The display form keeps the leading backslash and shows a bare drive as "\"; the form for
    // files has no leading backslash.
    EXPECT_EQ(VFS_GetFullPathDisplay("D:\\a\\b"), "\\a\\b");
    EXPECT_EQ(VFS_GetFullPathDisplay("D:\\b"), "\\b");
    EXPECT_EQ(VFS_GetFullPathDisplay("D:"), "\\");
    EXPECT_EQ(VFS_GetFullPathForFile("D:\\a\\b\\c"), "a\\b\\c");
    EXPECT_EQ(VFS_GetFullPathForFile("D:\\c"), "c");
    // An address is null when it names nothing beyond a drive or the root.
    for (const char* path : {"D:", "D:\\", "\\", ""}) EXPECT_TRUE(VFS_IsNullAddress(path)) << path;
    for (const char* path : {"D:\\a", "D:a", "\\a\\"})
        EXPECT_FALSE(VFS_IsNullAddress(path)) << path;
}

TEST(VfsPathText, ExpandRelativePath) {
    struct Case {
        const char* base;
        const char* relative;
        const char* expected;
    };
    // The base's file name is dropped first: "D:\a\b\x.sch" with "..\c\y.sch" climbs from D:\a\b
    // to D:\a, then enters c. Surplus ".." steps stop at the root, and a relative part with its
    // own drive replaces the base.
    const Case cases[] = {
        {"D:\\a\\b\\x.sch", "..\\c\\y.sch", "D:\\a\\c\\y.sch"},
        {"D:\\a\\b\\x.sch", "..\\..\\..\\z", "D:\\z"},
        {"D:\\a\\b\\x.sch", "y.sch", "D:\\a\\b\\y.sch"},
        {"D:\\a\\b\\x.sch", "sub\\", "D:\\a\\b\\sub"},
        {"D:\\a\\x.sch", "E:\\other.sch", "E:\\other.sch"},
        {"D:\\a\\x.sch", "", "D:\\a\\"},
        {"x.sch", "y.sch", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VFS_ExpandRelativePath(c.base, c.relative), c.expected)
            << c.base << " + " << c.relative;
}

TEST(VfsPathText, ExtractRelativePath) {
    struct Case {
        const char* base;
        const char* dest;
        const char* expected;
    };
    // Folders are compared ignoring case, so "d:\A\sub" lies below "D:\a". Without a common drive
    // no relative path exists and the destination comes back whole.
    const Case cases[] = {
        {"D:\\a\\b\\x.sch", "D:\\a\\c\\y.sch", "..\\c\\y.sch"},
        {"D:\\a\\b\\x.sch", "D:\\a\\b\\y.sch", "y.sch"},
        {"D:\\a\\x.sch", "d:\\A\\sub\\y.sch", "sub\\y.sch"},
        {"D:\\a\\b\\x.sch", "D:\\y.sch", "..\\..\\y.sch"},
        {"D:\\a\\x.sch", "E:\\a\\y.sch", "E:\\a\\y.sch"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VFS_ExtractRelativePath(c.base, c.dest), c.expected)
            << c.base << " -> " << c.dest;
}

TEST(VfsPathText, TrailingBackslashAndRelativePaths) {
    // Empty text stays empty, since adding a backslash would turn it into the root.
    EXPECT_EQ(IncludeTrailingBackslashVFS(""), "");
    EXPECT_EQ(IncludeTrailingBackslashVFS("D:\\a"), "D:\\a\\");
    EXPECT_EQ(IncludeTrailingBackslashVFS("D:\\a\\"), "D:\\a\\");
    // Only one backslash is removed, even from a doubled pair.
    EXPECT_EQ(ExcludeTrailingBackslashVFS("D:\\a\\\\"), "D:\\a\\");
    EXPECT_EQ(ExcludeTrailingBackslashVFS("D:\\a"), "D:\\a");
    EXPECT_TRUE(IsRelativeVFSPath("a\\b"));
    EXPECT_TRUE(IsRelativeVFSPath(""));
    EXPECT_FALSE(IsRelativeVFSPath("\\a"));
    // A drive alone makes a path absolute, even with no backslash after it.
    EXPECT_FALSE(IsRelativeVFSPath("D:a"));
}

}  // namespace
