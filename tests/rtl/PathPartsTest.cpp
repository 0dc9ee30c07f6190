#include <gtest/gtest.h>

#include "rtl/PathParts.h"
#include "rtl/VfsPathMap.h"

namespace qev {
namespace {

// The same texts under every rule: each kind of path keeps its own separators, so a helper
// that took another's rule would show here.
TEST(PathParts, EachRuleCutsAtItsOwnSeparators) {
    struct Row {
        const char* path;
        const char* posix;
        const char* eitherSlash;
        const char* backslash;
        const char* drivePath;
        const char* vfs;
    };
    const Row rows[] = {
        {"a/b\\c", "b\\c", "c", "c", "c", "c"},
        {"a\\b/c", "c", "c", "b/c", "b/c", "c"},
        {"D:x", "D:x", "D:x", "D:x", "x", "x"},
        {"\\a\\x:y", "\\a\\x:y", "x:y", "x:y", "y", "x:y"},
        {"plain", "plain", "plain", "plain", "plain", "plain"},
        {"a/", "", "", "a/", "a/", ""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(PosixNamePart(r.path), r.posix) << r.path;
        EXPECT_EQ(NamePartAtEitherSlash(r.path), r.eitherSlash) << r.path;
        EXPECT_EQ(BackslashNamePart(r.path), r.backslash) << r.path;
        EXPECT_EQ(DrivePathLastPart(r.path), r.drivePath) << r.path;
        EXPECT_EQ(VfsLastPart(r.path), r.vfs) << r.path;
    }
}

// Folder parts differ in what a bare name and an item of the root give: callers open, join or
// compare them, and each relies on its own answer.
TEST(PathParts, FolderPartsOfBareNamesAndTheRoot) {
    struct Row {
        const char* path;
        const char* parent;
        const char* orDot;
        const char* withSlash;
        const char* eitherSlash;
        const char* backslash;
    };
    const Row rows[] = {
        {"/a/b", "/a", "/a", "/a/", "/a", ""},
        {"/b", "/", "/", "/", "", ""},
        {"b", "", ".", "", "", ""},
        {"a\\b", "", ".", "", "a", "a"},
        {"a/b\\c", "a", "a", "a/", "a/b", "a/b"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(PosixParent(r.path), r.parent) << r.path;
        EXPECT_EQ(PosixFolderOrDot(r.path), r.orDot) << r.path;
        EXPECT_EQ(PosixFolderWithSlash(r.path), r.withSlash) << r.path;
        EXPECT_EQ(FolderPartAtEitherSlash(r.path), r.eitherSlash) << r.path;
        EXPECT_EQ(BackslashFolderPart(r.path), r.backslash) << r.path;
    }
}

TEST(PathParts, ChangeExtensionLooksAtTheNamePartOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"Srv.INS", "Srv.RCS"},     {"a.b/c", "a.b/c.RCS"}, {"a.b\\c", "a.b\\c.RCS"},
        {"d/x.y.INS", "d/x.y.RCS"}, {"x.", "x.RCS"},        {"", ".RCS"},
    };
    for (const auto& [path, changed] : cases) EXPECT_EQ(ChangeExtension(path, ".RCS"), changed);
}

}  // namespace
}  // namespace qev
