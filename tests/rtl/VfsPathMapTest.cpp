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
    };
    for (const auto& [vfs, posix] : cases) {
        const auto mapped = VfsToPosixPath(vfs);
        ASSERT_TRUE(mapped) << vfs;
        EXPECT_EQ(*mapped, posix) << vfs;
    }
}

TEST(VfsPathMap, PathsWithoutAnOperatingSystemMeaningAreRefused) {
    for (const char* vfs :
         {"", "\\\\srv\\share\\x", "//srv/share", "C:x", "Docs:\\x", ":\\x", "1:\\x", "C:\\a:b"})
        EXPECT_FALSE(VfsToPosixPath(vfs)) << vfs;
}

TEST(VfsPathMap, SearchPatternsSplitIntoFolderAndMask) {
    struct Case {
        const char* pattern;
        const char* folder;
        const char* mask;
    };
    const Case cases[] = {
        {"\\tmp\\*.txt", "/tmp", "*.txt"}, {"C:\\*", "/", "*"},     {"C:*", "/", "*"},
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

}  // namespace
