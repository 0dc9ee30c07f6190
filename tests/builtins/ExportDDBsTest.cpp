// Export of design databases made from the template into folders beside them.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>

#include "host/builtins/BuiltInProcesses.h"
#include "host/builtins/ExportDDBs.h"
#include "rtl/RT_ClientServerInterface.h"
#include "rtl/Rt_Util.h"
#include "vfs/VFS.h"
#include "vfs/VFSMemoryStream.h"

using namespace qev;

namespace {

using Tree =
    std::map<std::string, std::string>;  // relative path -> content ("<folder>" for folders)

// Fixture for a round trip: MakeDatabase writes a Tree into a database through the virtual file
// system, the export turns it into a folder on disk, and Read brings that folder back as a Tree to
// compare with the first one. The hooks record status texts, event pumps and messages to the user
// in members that the tests check afterwards.
class ExportDDBsTest : public ::testing::Test {
protected:
    // Skipping in SetUp also keeps the test body from running, so no test goes on without a
    // session.
    void SetUp() override {
        if (!QFile::exists(QString(QEV_SYSTEM_DIR) + "/FileSystem_Vault.so"))
            GTEST_SKIP() << "no design-database plug-in";
        session = std::make_unique<TVFSSession>(QEV_SYSTEM_DIR);
    }

    std::string Os(const std::string& name) const { return tmp.path().toStdString() + "/" + name; }

    // A database from the template holding the tree (folders end with "\").
    void MakeDatabase(const std::string& file, const Tree& tree) {
        const std::string cs = "DDBFS>" + file;
        ASSERT_TRUE(VFS_CreateStorageDevice(cs));
        std::string drive;
        ASSERT_TRUE(VFS_MapVirtualDrive(cs, "Make", drive));
        // The map iterates in sorted order, so "Board" is created before "Board\Main.sch". A tree
        // therefore has to list each folder itself, not only the files in it.
        for (const auto& [path, content] : tree) {
            const std::string full = drive + ":\\" + path;
            if (content == "<folder>") {
                ASSERT_TRUE(VFS_CreateDir(full)) << full;
                continue;
            }
            (void)VFSCreateFile(full, "TEXT", "");
            ComPtr<IVirtualFileSystem> fs = GetFileSystemForPath(full);
            ASSERT_TRUE(fs);
            // The map's content is const, so the stream works on a local copy that lives until the
            // write is done.
            std::string data = content;
            TVFSMemoryStream stream(data);
            ASSERT_TRUE(fs->WriteFile(full.c_str(), &stream)) << full;
        }
        (void)VFS_IOResult();
        // The drive is released here so that the export finds the database unmapped and a later
        // count of mapped drives is not raised by this helper.
        VFS_UnMapVirtualDrive(drive);
    }

    // Hidden entries are listed too, so an unexpected hidden file left by the export makes the
    // comparison fail. A file that cannot be opened is left out of the tree and shows up as
    // missing; an absent folder gives an empty tree.
    static Tree Read(const std::string& folder) {
        Tree tree;
        QDirIterator it(QString::fromStdString(folder),
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            std::string rel =
                QDir(QString::fromStdString(folder)).relativeFilePath(path).toStdString();
            // The expected trees use backslashes as the virtual file system does, while Qt gives
            // forward slashes.
            std::replace(rel.begin(), rel.end(), '/', '\\');
            QFile f(path);
            if (it.fileInfo().isDir()) {
                tree[rel] = "<folder>";
            } else if (f.open(QIODevice::ReadOnly)) {
                tree[rel] = f.readAll().toStdString();
            }
        }
        return tree;
    }

    // Names with sizes and a short prefix of each content, for readable failures.
    static std::string Describe(const Tree& tree) {
        std::string out;
        for (const auto& [path, content] : tree)
            out +=
                path + " (" + std::to_string(content.size()) + ": " + content.substr(0, 12) + ")\n";
        return out;
    }

    // Declared before session, so it is destroyed after it: the session ends before the folder
    // with the databases is removed.
    QTemporaryDir tmp;
    std::unique_ptr<TVFSSession> session;
    std::vector<std::pair<std::int32_t, std::string>> status;
    int pumps = 0;
    std::vector<std::string> told;
    DatabaseExportHooks Hooks() {
        return {
            [this](std::int32_t code, const std::string& text) { status.emplace_back(code, text); },
            [this] { ++pumps; }, [this](const std::string& text) { told.push_back(text); }};
    }
};

TEST_F(ExportDDBsTest, EachMappableDatabaseBecomesAFolderBesideIt) {
    std::string big;
    // The bytes include zeros and are no text, so a copy that stops at a zero or converts line
    // ends is noticed. The pattern shifts every 32 bytes: i = 31 gives 217, i = 32 gives 224 xor 1
    // = 225. At 70000 bytes the file is also larger than 64 KiB.
    for (int i = 0; i < 70000; ++i) big.push_back(static_cast<char>((i * 7) ^ (i >> 5)));
    const Tree first{{"Board", "<folder>"},
                     {"Board\\Main.sch", "schematic"},
                     {"Board\\Parts", "<folder>"},
                     {"Board\\Parts\\R1.bin", big},
                     {"Readme.txt", ""}};
    const Tree second{{"Only.txt", "second database"}};
    MakeDatabase(Os("One.DDB"), first);
    ASSERT_TRUE(QDir(tmp.path()).mkdir("sub"));
    MakeDatabase(Os("sub/Two.ddb"), second);
    // Both counts have to return to these values although some databases fail on the way.
    const int mappedBefore = VFS_GetMappedDriveCount();
    const int cursorBefore = WaitCursorDepth();

    // The middle ones cannot be mapped: each is skipped, and the user told why.
    {
        QFile text(QString::fromStdString(Os("Notes.DDB")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("plain text, not a database");
    }
    ASSERT_TRUE(QDir(tmp.path()).mkdir("Folder.DDB"));
    // The good databases stand first and last, so the second one is exported only if the loop goes
    // on after three failures.
    const int exported = ExportDesignDatabases(
        {Os("One.DDB"), Os("Missing.DDB"), Os("Notes.DDB"), Os("Folder.DDB"), Os("sub/Two.ddb")},
        Hooks());

    EXPECT_EQ(exported, 2);
    EXPECT_EQ(told,
              (std::vector<std::string>{
                  Os("Missing.DDB") + " was not exported: it does not exist.",
                  Os("Notes.DDB") + " was not exported: it cannot be opened as a design database.",
                  Os("Folder.DDB") + " was not exported: it is a folder."}));
    // A database that cannot be opened must not leave an empty folder behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Os("Notes"))));
    // The short description is compared first to give a readable failure; the full comparison
    // after it catches differences beyond the first 12 bytes of a file.
    EXPECT_EQ(Describe(Read(Os("One"))), Describe(first));
    EXPECT_TRUE(Read(Os("One")) == first);
    EXPECT_EQ(Describe(Read(Os("sub/Two"))), Describe(second));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Os("Missing"))));
    EXPECT_EQ(VFS_GetMappedDriveCount(), mappedBefore);
    EXPECT_EQ(WaitCursorDepth(), cursorBefore);
    using S = std::vector<std::pair<std::int32_t, std::string>>;
    // The entries with empty text frame the whole run once, not each database. The skipped ones
    // give neither a status text nor a pump, hence two of each.
    EXPECT_EQ(status, (S{{-3, ""},
                         {1, "Exporting " + Os("One.DDB")},
                         {1, "Exporting " + Os("sub/Two.ddb")},
                         {-4, ""}}));
    EXPECT_EQ(pumps, 2);
}

TEST_F(ExportDDBsTest, ExportingAgainIntoAnExistingFolderReplacesTheFiles) {
    MakeDatabase(Os("Again.DDB"), {{"a.txt", "new text"}});
    ASSERT_TRUE(QDir(tmp.path()).mkdir("Again"));
    {
        QFile old(QString::fromStdString(Os("Again/a.txt")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old content has 19 bytes and the new one 8, so a file overwritten without being
        // truncated would still end with 11 old bytes.
        old.write("old and longer text");
    }
    EXPECT_EQ(ExportDesignDatabases({Os("Again.DDB")}, Hooks()), 1);
    EXPECT_EQ(Read(Os("Again")), (Tree{{"a.txt", "new text"}}));
}

TEST_F(ExportDDBsTest, TheProcessExportsWhatThePromptChose) {
    MakeDatabase(Os("Chosen.DDB"), {{"x.txt", "chosen"}});
    TCommandLauncher launcher;
    BuiltInServices services;
    services.gui = [] { return nullptr; };
    // Takes the place of the file prompt, so the export receives exactly this one path.
    services.openFiles = [this](const std::string&, bool) {
        return std::vector<std::string>{Os("Chosen.DDB")};
    };
    services.statusText = [this](std::int32_t code, const std::string& text) {
        status.emplace_back(code, text);
    };
    services.processEvents = [] {};
    RegisterBuiltInProcesses(launcher, services);
    char parameters[16] = "";
    EXPECT_EQ(launcher.LaunchCommand("ExportDDBs", parameters, sizeof parameters, nullptr), -1);
    EXPECT_EQ(Read(Os("Chosen")), (Tree{{"x.txt", "chosen"}}));
    // One opening entry, one for the file and one closing entry; the check is fatal because the
    // next line reads the middle one.
    ASSERT_EQ(status.size(), 3u);
    EXPECT_EQ(status[1].second, "Exporting " + Os("Chosen.DDB"));
}

// A plain TEST without the fixture, so it runs even where the plug-in is absent.
TEST(ExportFolderTest, TheFolderIsThePathWithoutItsExtension) {
    struct Case {
        const char* file;
        const char* folder;
    };
    // Only the last extension goes: "my.design.ddb" gives "my.design". A dot in a parent folder,
    // as in "F.v2", does not count. The result ends with a slash in each case.
    for (const Case c :
         {Case{"/d/F/D.DDB", "/d/F/D/"}, Case{"/d/F/my.design.ddb", "/d/F/my.design/"},
          Case{"/d/F.v2/Plain", "/d/F.v2/Plain/"}})
        EXPECT_EQ(ExportFolderFor(c.file), c.folder) << c.file;
}

}  // namespace
