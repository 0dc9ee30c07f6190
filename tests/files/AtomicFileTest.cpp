// Replacing files: through links for the user's own files, with a fixed mode, and the clean-up of
// what an interrupted write left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>

#include <filesystem>

#include "platform/files/AtomicFile.h"

using namespace qev;
namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    std::string P(const std::string& rel) const { return dir.path().toStdString() + "/" + rel; }
    std::string Read(const std::string& rel) const {
        std::string s;
        EXPECT_TRUE(ReadWholeFile(P(rel), s)) << rel;
        return s;
    }
    unsigned Mode(const std::string& rel) const {
        struct stat st {};
        EXPECT_EQ(::stat(P(rel).c_str(), &st), 0) << rel;
        return st.st_mode & 0777;
    }
    QTemporaryDir dir;
};

TEST_F(AtomicFileTest, UserFilesAreWrittenWhereTheirLinksLead) {
    fs::create_directories(P("real/deeper"));
    ASSERT_TRUE(WriteFileAtomically(P("real/deeper/file"), "old"));
    // A relative link to a relative link, and one that leads to a file not made yet.
    fs::create_symlink("deeper/file", P("real/hop"));
    fs::create_symlink("real/hop", P("QEV.RCS"));
    fs::create_symlink(P("real/later"), P("QEV.RAF"));

    ASSERT_TRUE(WriteUserFile(P("QEV.RCS"), "new"));
    EXPECT_TRUE(fs::is_symlink(P("QEV.RCS")));
    EXPECT_TRUE(fs::is_symlink(P("real/hop")));
    EXPECT_EQ(Read("real/deeper/file"), "new");
    ASSERT_TRUE(WriteUserFile(P("QEV.RAF"), "made"));
    EXPECT_TRUE(fs::is_symlink(P("QEV.RAF")));
    EXPECT_EQ(Read("real/later"), "made");

    // A loop of links ends somewhere that cannot be written; nothing is replaced.
    fs::create_symlink("loopB", P("loopA"));
    fs::create_symlink("loopA", P("loopB"));
    EXPECT_FALSE(WriteUserFile(P("loopA"), "x"));
    EXPECT_TRUE(fs::is_symlink(P("loopA")));

    // Any other file replaces a link by a plain file, as it always did.
    ASSERT_TRUE(WriteFileAtomically(P("real/hop"), "plain"));
    EXPECT_FALSE(fs::is_symlink(P("real/hop")));
    EXPECT_EQ(Read("real/deeper/file"), "new");
}

TEST_F(AtomicFileTest, AFixedModeHoldsForNewAndOldFilesAndBackupsKeepTheirFilesMode) {
    ASSERT_TRUE(WriteFileAtomically(P("secret"), "a", nullptr, 0600));
    EXPECT_EQ(Mode("secret"), 0600u);
    ::chmod(P("secret").c_str(), 0644);
    ASSERT_TRUE(WriteFileAtomically(P("secret"), "b", nullptr, 0600));
    EXPECT_EQ(Mode("secret"), 0600u);
    ASSERT_TRUE(BackUpFile(P("secret")));
    EXPECT_EQ(Mode("secret.bak"), 0600u);
    EXPECT_EQ(Read("secret.bak"), "b");
    // Without a mode the old file's stays.
    ::chmod(P("secret").c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomically(P("secret"), "c"));
    EXPECT_EQ(Mode("secret"), 0640u);
}

TEST_F(AtomicFileTest, OnlyLeftoversOfInterruptedWritesAreRemoved) {
    const struct {
        const char* name;
        bool leftover;
    } files[] = {
        {"QEV.RCS.tmp-a1B2c3", true}, {"x.tmp-______", true}, {"QEV.RCS", false},
        {"QEV.RCS.tmp-abc", false},   {".tmp-abcdef", false}, {"a.tmp-abcdefg", false},
        {"a.tmp-abcdef.old", false},  {"notes.tmp", false},
    };
    for (const auto& f : files) ASSERT_TRUE(WriteFileAtomically(P(f.name), "x")) << f.name;
    // Links and folders of that form are not leftovers: nothing they lead to is touched.
    fs::create_directories(P("d.tmp-abcdef"));
    ASSERT_TRUE(WriteFileAtomically(P("target"), "keep"));
    fs::create_symlink(P("target"), P("l.tmp-abcdef"));

    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.path().toStdString()), 2);
    for (const auto& f : files) EXPECT_EQ(fs::exists(P(f.name)), !f.leftover) << f.name;
    EXPECT_TRUE(fs::is_directory(P("d.tmp-abcdef")));
    EXPECT_TRUE(fs::is_symlink(P("l.tmp-abcdef")));
    EXPECT_EQ(Read("target"), "keep");
    EXPECT_EQ(RemoveStaleTemporaryFiles(P("no-such-folder")), 0);
}

}  // namespace
