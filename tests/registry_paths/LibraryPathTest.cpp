// Library paths named by install files, resolved in a real program folder with links into it
// and out of it, and the sorted listing of install files.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/registry/SystemFiles.h"

namespace qev {
namespace {

namespace fs = std::filesystem;

// <tmp>/prog/System/{Real.so, Sub/Deep.so, LinkIn.so -> Real.so, LinkOut.so -> ../../outside/Evil.so,
// SubLink -> ../../outside, SubIn -> Sub}, <tmp>/outside/Evil.so, and <tmp>/progLink -> prog.
class LibraryPaths : public testing::Test {
protected:
    // The fatal check on the temporary folder matters: googletest skips the test body when SetUp
    // fails fatally. The relative link targets count from the folder that holds the link, so
    // "../../outside" in prog/System leads to <tmp>/outside.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        prog_ = root_ + "/prog";
        system_ = prog_ + "/System";
        fs::create_directories(system_ + "/Sub");
        fs::create_directories(root_ + "/outside");
        Touch(system_ + "/Real.so");
        Touch(system_ + "/Sub/Deep.so");
        Touch(root_ + "/outside/Evil.so");
        fs::create_symlink("Real.so", system_ + "/LinkIn.so");
        fs::create_symlink("../../outside/Evil.so", system_ + "/LinkOut.so");
        fs::create_directory_symlink("../../outside", system_ + "/SubLink");
        fs::create_directory_symlink("Sub", system_ + "/SubIn");
        fs::create_directory_symlink("prog", root_ + "/progLink");
    }
    static void Touch(const std::string& path) { std::ofstream(path) << "x"; }

    QTemporaryDir dir_;
    std::string root_, prog_, system_;
};

// Backslashes count as separators, case is matched to the file on disk and ".dll" becomes ".so".
// ".." is folded as text: "SubLink/../Real.so" gives System/Real.so, whereas following the link
// first would end in <tmp>. Links are then judged by their target, so LinkIn.so is accepted under
// its own name and LinkOut.so is refused. A path that names no file, such as "Sub/", is refused
// too.
TEST_F(LibraryPaths, ResolvedInsideTheProgramFolderOnly) {
    struct Case {
        const char* text;
        std::string expected;  // relative to the System folder; "" when refused
        bool refused;
    };
    const Case cases[] = {
        {"Real.so", "Real.so", false},
        {"real.SO", "Real.so", false},
        {"Sub\\Deep.so", "Sub/Deep.so", false},
        {"Real.dll", "Real.so", false},
        {"Missing.so", "Missing.so", false},  // the path it would have
        {"LinkIn.so", "LinkIn.so", false},
        {"LinkOut.so", "", true},
        {"SubIn/Deep.so", "SubIn/Deep.so", false},
        {"Sub/../Real.so", "Real.so", false},
        {"SubLink/../Real.so", "Real.so", false},  // read as text, as it is loaded
        {"Sub/..", "", true},
        {"Sub/", "", true},
        {"SubLink/Evil.so", "", true},
        {"../../outside/Evil.so", "", true},
        {"/etc/passwd", "", true},
        {"C:\\lib.dll", "", true},
        {"", "", true},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a reason left by a refused row can't spoil the check for an
        // empty one.
        std::string why;
        const std::string got = ResolveLibraryPath(system_, c.text, prog_, &why);
        if (c.refused) {
            EXPECT_EQ(got, "") << c.text;
            EXPECT_FALSE(why.empty()) << c.text;
        } else {
            EXPECT_EQ(got, system_ + "/" + c.expected) << c.text;
            EXPECT_EQ(why, "") << c.text;
        }
    }
}

// The program folder is itself named through a link, so comparing a resolved library path with the
// unresolved folder text would refuse everything. The result still keeps the caller's spelling
// with progLink in it.
TEST_F(LibraryPaths, ProgramFolderReachedThroughALinkStillHoldsItsLibraries) {
    const std::string linkedSystem = root_ + "/progLink/System";
    std::string why;
    EXPECT_EQ(ResolveLibraryPath(linkedSystem, "Real.so", root_ + "/progLink", &why),
              linkedSystem + "/Real.so");
    EXPECT_EQ(why, "");
    EXPECT_EQ(ResolveLibraryPath(linkedSystem, "LinkOut.so", root_ + "/progLink", &why), "");
    EXPECT_FALSE(why.empty());
}

// Folding alone leaves "A.ins" and "a.INS" equal, so the exact bytes break the tie, 'A' before
// 'a'. A purely exact sort would put "C.Ins" ahead of "a.INS". The names need a file system that
// tells case apart, or "b.INS" and "B.INS" would be one file.
TEST_F(LibraryPaths, InstallFilesListedByFoldedNameThenExactly) {
    for (const char* name : {"b.INS", "A.ins", "a.INS", "C.Ins", "Notes.txt", "B.INS"})
        Touch(system_ + "/" + name);
    EXPECT_EQ(ListFolderBySuffix(system_, ".ins"),
              (std::vector<std::string>{"A.ins", "a.INS", "B.INS", "b.INS", "C.Ins"}));
}

}  // namespace
}  // namespace qev
