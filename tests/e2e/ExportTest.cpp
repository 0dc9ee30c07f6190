// Exporting a design database someone else made, through the program's own process with its
// file prompt answered by the test seam: a damaged content among good ones, names no file can
// have, a folder with ":" in its name, links waiting in the export folder, and a tree nested
// deeper than any path can reach. Every good item arrives, nothing outside the export folder
// changes, and the user is told what did not arrive.
#include <unistd.h>

#include <optional>
#include <sstream>

#include "QevRun.h"

namespace {

using qevtest::QevInstall;
using qevtest::Sqlite;
namespace fs = std::filesystem;

// The database, made by sqlite3 from the schema script and the rows of rows.
bool MakeDatabase(const std::string& path, const std::string& rows) {
    const std::string schema = QevInstall::ReadFile(std::string(QEV_FIXTURES_DIR) +
                                                    "/../../plugins/vault/schema/Items.sqlite.sql");
    return Sqlite(path, schema + rows).has_value();
}

bool MakeCraftedDatabase(const std::string& path) {
    return MakeDatabase(
        path, QevInstall::ReadFile(std::string(QEV_FIXTURES_DIR) + "/vault/export-crafted.sql"));
}

TEST(DatabaseExport, GoodItemsArriveNothingOutsideChangesAndTheUserIsToldWhatFailed) {
    QevInstall qev;
    const std::string folder = qev.Root() + "/work/with:colon";
    const std::string outside = qev.Root() + "/outside";
    fs::create_directories(folder);
    fs::create_directories(outside + "/dir");
    std::ofstream(outside + "/precious.txt") << "keep";
    const std::string database = folder + "/D.DDB";
    ASSERT_TRUE(MakeCraftedDatabase(database));
    // The export folder is there already, holding links to what lies outside.
    fs::create_directories(folder + "/D");
    fs::create_symlink(outside + "/precious.txt", folder + "/D/a.txt");
    fs::create_symlink(outside + "/dir", folder + "/D/Folder");

    qev.SetEnvironment("QEV_TEST_OPEN_FILES", database);
    const qevtest::RunResult r =
        qev.Run({"-RClient:ExportDDBs", "-RClient:QuitFromZelvin"}, 120000);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;

    // Every good item arrived, also those after the damaged one.
    EXPECT_EQ(QevInstall::ReadFile(folder + "/D/before.txt"), "before");
    EXPECT_EQ(QevInstall::ReadFile(folder + "/D/after.txt"), "after");
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder + "/D/Deep")));
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder + "/D/Deep/d/d/d")));
    // No empty stand-in for what could not be read; names no item can have are never listed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "/D/broken.bin")));
    for (const auto& entry : fs::directory_iterator(folder + "/D")) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.rfind("long-", 0), std::string::npos) << name;
        EXPECT_EQ(name.rfind("nul", 0), std::string::npos) << name;
    }
    EXPECT_FALSE(fs::exists(folder + "/escaped.txt"));
    // The links stayed links, and what they lead to is as it was.
    EXPECT_TRUE(fs::is_symlink(folder + "/D/a.txt"));
    EXPECT_TRUE(fs::is_symlink(folder + "/D/Folder"));
    EXPECT_EQ(QevInstall::ReadFile(outside + "/precious.txt"), "keep");
    EXPECT_TRUE(fs::is_empty(outside + "/dir"));
    // Beside the database, only its export folder is new.
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(folder))
        beside.push_back(entry.path().filename().string());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"D", "D.DDB"}));

    // The user was told how many items did not arrive and which: the damaged content, the two
    // items in the way of links, and the folder too deep for a path.
    EXPECT_NE(r.err.find("items of " + database + " could not be exported:"), std::string::npos)
        << r.err;
    for (const char* path : {"\\broken.bin", "\\a.txt", "\\Folder"})
        EXPECT_NE(r.err.find(std::string("\r") + path), std::string::npos) << path << "\n" << r.err;
    EXPECT_NE(r.err.find("\\Deep\\d\\d\\d"), std::string::npos) << r.err;
}

TEST(DatabaseExport, AnExportFolderThatIsALinkIsRefused) {
    QevInstall qev;
    const std::string folder = qev.Root() + "/work";
    const std::string elsewhere = qev.Root() + "/elsewhere";
    fs::create_directories(folder);
    fs::create_directories(elsewhere);
    const std::string database = folder + "/D.DDB";
    ASSERT_TRUE(MakeCraftedDatabase(database));
    fs::create_directory_symlink(elsewhere, folder + "/D");

    qev.SetEnvironment("QEV_TEST_OPEN_FILES", database);
    const qevtest::RunResult r =
        qev.Run({"-RClient:ExportDDBs", "-RClient:QuitFromZelvin"}, 120000);
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_NE(r.err.find("The export folder " + folder + "/D is a link"), std::string::npos)
        << r.err;
}

// Reading items stamps their Accessed; the stamps wait for the program's idle time, and are in
// the file by the time the program has ended.
TEST(DatabaseExport, TheItemsReadCarryTheirAccessedStampsInTheFileWhenTheProgramHasEnded) {
    QevInstall qev;
    const std::string folder = qev.Root() + "/work";
    fs::create_directories(folder);
    const std::string database = folder + "/D.DDB";
    ASSERT_TRUE(MakeDatabase(
        database,
        "INSERT INTO Items (\"ID\", \"ParentID\", \"Name\", \"Attributes\", \"EditorName\", "
        "\"Size\", \"Data\", \"Accessed\") VALUES "
        "(100, 1, 'one.txt', 0, 'Text', 3, CAST('one' AS BLOB), '2001-02-03 04:05:06.000'), "
        "(101, 1, 'two.txt', 0, 'Text', 3, CAST('two' AS BLOB), '2001-02-03 04:05:06.000');"));

    qev.SetEnvironment("QEV_TEST_OPEN_FILES", database);
    const qevtest::RunResult r =
        qev.Run({"-RClient:ExportDDBs", "-RClient:QuitFromZelvin"}, 120000);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(QevInstall::ReadFile(folder + "/D/two.txt"), "two");

    const std::optional<std::string> stamps =
        Sqlite(database, "Select \"Accessed\" From Items Where \"ID\" In (100, 101) Order By 1;");
    ASSERT_TRUE(stamps);
    std::istringstream lines(*stamps);
    std::string line;
    int stamped = 0;
    while (std::getline(lines, line)) {
        EXPECT_GT(line, std::string("2020")) << line;
        EXPECT_EQ(line.size(), 23u) << line;
        ++stamped;
    }
    EXPECT_EQ(stamped, 2) << *stamps;
}

}  // namespace
