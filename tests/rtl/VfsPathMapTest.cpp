/*
 * Fixes how paths with backslashes and an optional drive letter turn into POSIX paths, how a
 * search pattern splits into folder and mask, and how the last part of a path is found. The drive
 * letter is dropped, so every drive leads to the same root. VfsToPosixPath and SplitSearchPattern
 * can refuse a path, so the tests assert a result before they read it.
 */
#include <gtest/gtest.h>

#include "rtl/VfsPathMap.h"

using namespace qev;

namespace {

TEST(VfsPathMap, VfsPathsBecomePosixPaths) {
    const std::pair<const char*, const char*> cases[] = {
        {"\\home\\u\\x.txt", "/home/u/x.txt"},
        {"C:\\Data\\x.txt", "/Data/x.txt"},
        {"q:\\Data\\", "/Data"},
        {"C:\\", "/"},
        {"C:", "/"},
        {"\\", "/"},
        {"x.txt", "x.txt"},
        {"sub\\x.txt", "sub/x.txt"},
        {"\\home\\u\\folder\\", "/home/u/folder"},
        {"/home/u/x", "/home/u/x"},
        {"\\a\\..\\b", "/a/../b"},
        // Only a leading letter and ":" is a drive; any other ":" belongs to a name.
        {"C:\\a:b", "/a:b"},
        {"\\home\\u\\with:colon\\D.DDB", "/home/u/with:colon/D.DDB"},
        {"/home/u/with:colon/D/", "/home/u/with:colon/D"},
        {"Docs:\\x", "Docs:/x"},
        {"1:\\x", "1:/x"},
        {":x", ":x"},
    };
    for (const auto& [vfs, posix] : cases) {
        const auto mapped = VfsToPosixPath(vfs);
        ASSERT_TRUE(mapped) << vfs;
        EXPECT_EQ(*mapped, posix) << vfs;
    }
}

TEST(VfsPathMap, PathsWithoutAnOperatingSystemMeaningAreRefused) {
    // Network paths have no counterpart, nor has a name relative to a drive's current folder, such
    // as "C:x".
    for (const char* vfs : {"", "\\\\srv\\share\\x", "//srv/share", "C:x", "C:a:b"})
        EXPECT_FALSE(VfsToPosixPath(vfs)) << vfs;
}

TEST(VfsPathMap, SearchPatternsSplitIntoFolderAndMask) {
    struct Case {
        const char* pattern;
        const char* folder;
        const char* mask;
    };
    // "C:*" is accepted although "C:x" is refused as a path: the folder part is the bare drive,
    // which maps to "/". A pattern without a folder gives ".", and one ending in a separator an
    // empty mask.
    const Case cases[] = {
        {"\\tmp\\*.sch", "/tmp", "*.sch"},
        {"C:\\*", "/", "*"},
        {"C:*", "/", "*"},
        {"*.txt", ".", "*.txt"},
        {"\\tmp\\", "/tmp", ""},
        {"\\a\\with:colon\\*.*", "/a/with:colon", "*.*"},
        {"\\a\\b:*", "/a", "b:*"},
    };
    for (const auto& c : cases) {
        const auto split = SplitSearchPattern(c.pattern);
        ASSERT_TRUE(split) << c.pattern;
        EXPECT_EQ(split->first, c.folder) << c.pattern;
        EXPECT_EQ(split->second, c.mask) << c.pattern;
    }
    EXPECT_FALSE(SplitSearchPattern("\\\\srv\\*"));
}

TEST(VfsPathMap, LastPartsKeepTheirColons) {
    // "x:" at the start reads as a drive, so "x:y" gives "y"; after a separator, as in "\a\x:y",
    // it belongs to the name.
    const std::pair<const char*, const char*> cases[] = {
        {"\\a\\x:y", "x:y"}, {"/a/with:colon", "with:colon"},
        {"C:x", "x"},        {"C:\\x", "x"},
        {"x:y", "y"},        {"Docs:y", "Docs:y"},
    };
    for (const auto& [path, last] : cases) EXPECT_EQ(VfsLastPart(path), last) << path;
}

}  // namespace
