/*
 * Checks how backslash-style paths are carried onto a POSIX file system: mapping a whole path,
 * splitting a search pattern into folder and mask, and matching a name against a mask. The mapping
 * and the split give an empty result for a path without a POSIX meaning, so the tests assert the
 * result before they read it.
 */
#include <gtest/gtest.h>

#include "plugins/host/os/OsPathMap.h"

using namespace qev;

namespace {

TEST(OsPathMap, VfsPathsBecomePosixPaths) {
    const std::pair<const char*, const char*> cases[] = {
        {"\\home\\u\\x.sch", "/home/u/x.sch"},
        {"C:\\Data\\x.sch", "/Data/x.sch"},
        {"q:\\Data\\", "/Data"},
        {"C:\\", "/"},
        {"C:", "/"},
        {"\\", "/"},
        {"x.sch", "x.sch"},
        {"sub\\x.sch", "sub/x.sch"},
        {"\\home\\u\\folder\\", "/home/u/folder"},
        {"/home/u/x", "/home/u/x"},
        {"\\a\\..\\b", "/a/../b"},
    };
    for (const auto& [vfs, posix] : cases) {
        const auto mapped = VfsToPosixPath(vfs);
        ASSERT_TRUE(mapped) << vfs;
        EXPECT_EQ(*mapped, posix) << vfs;
    }
}

TEST(OsPathMap, PathsWithoutAnOperatingSystemMeaningAreRefused) {
    for (const char* vfs :
         {"", "\\\\srv\\share\\x", "//srv/share", "C:x", "Docs:\\x", ":\\x", "1:\\x", "C:\\a:b"})
        EXPECT_FALSE(VfsToPosixPath(vfs)) << vfs;
}

TEST(OsPathMap, SearchPatternsSplitIntoFolderAndMask) {
    struct Case {
        const char* pattern;
        const char* folder;
        const char* mask;
    };
    // C:* is accepted as the root folder although C:x is refused as a path. A pattern without a
    // folder gets "." as its folder.
    const Case cases[] = {
        {"\\tmp\\*.sch", "/tmp", "*.sch"}, {"C:\\*", "/", "*"},     {"C:*", "/", "*"},
        {"*.txt", ".", "*.txt"},           {"\\tmp\\", "/tmp", ""},
    };
    for (const auto& c : cases) {
        const auto split = SplitSearchPattern(c.pattern);
        ASSERT_TRUE(split) << c.pattern;
        EXPECT_EQ(split->first, c.folder) << c.pattern;
        EXPECT_EQ(split->second, c.mask) << c.pattern;
    }
    EXPECT_FALSE(SplitSearchPattern("\\\\srv\\*"));
}

TEST(OsPathMap, SearchMasksMatchLikeTheirPlatform) {
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    // The two bytes \xC3\xA9 are one UTF-8 character and take one question mark. Brackets are
    // literal, and *.* also matches a name without a dot.
    const Case cases[] = {
        {"Board.SchDoc", "*.schdoc", true},
        {"readme", "*.*", true},
        {"a.b.c", "*.c", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"a[1].txt", "a[1].txt", true},
        {"a1.txt", "a[1].txt", false},
        {"x\xC3\xA9y", "x?y", true},
        {"abc", "*", true},
        {"abc", "", false},
        {"aXbXc", "a*b*c", true},
        {"abd", "a*c", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesSearchMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
}

}  // namespace
