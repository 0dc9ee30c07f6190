// Named drives as a server reaches them in the running program, through the program's VFSAPI_
// exports (the test server's "Vfs..." processes): design databases created and mapped, a name
// that is taken, documents written, opened and read on a drive, copies and moves between drives
// and operating-system folders, the recycle bin, unmapping, a restart; and design databases the
// program cannot use, which are refused with a reason and left as they were.
#include <sys/stat.h>

#include <optional>

#include "QevRun.h"

namespace {

using qevtest::QevInstall;
using qevtest::Sqlite;
namespace fs = std::filesystem;

// A design database from the schema script with one document "Old.tst" holding "old".
bool MakeDatabase(const std::string& path) {
    const std::string schema = QevInstall::ReadFile(std::string(QEV_FIXTURES_DIR) +
                                                    "/../../plugins/vault/schema/Items.sqlite.sql");
    return Sqlite(path, schema +
                            "INSERT INTO Items (\"ID\", \"ParentID\", \"Name\", \"Attributes\", "
                            "\"EditorName\", \"Size\", \"Data\") VALUES (100, 1, 'Old.tst', 0, "
                            "'TESTDOC', 3, CAST('old' AS BLOB));")
        .has_value();
}

// An operating-system path as the virtual file system writes it.
std::string Vfs(std::string posix) {
    std::replace(posix.begin(), posix.end(), '/', '\\');
    return posix;
}

// A text as it stands in the JSON log.
std::string J(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out;
}

std::string Field(const std::string& key, const std::string& value) {
    return "\"" + key + "\":\"" + J(value) + "\"";
}
std::string Field(const std::string& key, int value) {
    return "\"" + key + "\":" + std::to_string(value);
}

std::string Vfs(const std::string& process, const std::string& parameters) {
    return "-RTestServer:" + process + "(" + parameters + ")";
}

class Drives : public ::testing::Test {
protected:
    Drives() {
        qev.Install("good/TestServer.INS");
        qev.Write("FileExtensions.Txt", "[FileExtensions]\r\nDefault=TEXT\r\nTst=TESTDOC\r\n");
        fs::create_directories(work);
    }
    // The log line of the call with every one of the fields; empty when there is none.
    std::string Line(const std::string& call, std::initializer_list<std::string> fields) const {
        for (const std::string& line : qev.LogLines()) {
            if (line.find(Field("call", call)) == std::string::npos) continue;
            bool all = true;
            for (const std::string& f : fields) all = all && line.find(f) != std::string::npos;
            if (all) return line;
        }
        return {};
    }
    bool Logged(const std::string& call, std::initializer_list<std::string> fields) const {
        return !Line(call, fields).empty();
    }

    QevInstall qev;
    const std::string work = qev.Root() + "/work";
};

TEST_F(Drives, DatabasesMappedAsDrivesCarryDocumentsCopiesMovesAndTheRecycleBin) {
    const std::string proj = work + "/Proj.DDB", other = work + "/Other.DDB";
    ASSERT_TRUE(MakeDatabase(other));
    fs::create_directories(work + "/out");
    fs::create_directories(work + "/in");
    std::ofstream(work + "/in/Plain.txt") << "plain";

    const qevtest::RunResult first = qev.Run(
        {Vfs("VfsCreate", "Connection=DDBFS>" + proj),
         Vfs("VfsMap", "Connection=DDBFS>" + proj + "|Name=Proj"),
         // The name is taken: the second database gets the next free one.
         Vfs("VfsMap", "Connection=DDBFS>" + other + "|Name=Proj"),
         // The same database again is the same drive, whatever name is asked for.
         Vfs("VfsMap", "Connection=DDBFS>" + proj + "|Name=Again"),
         Vfs("VfsWrite", "File=Proj:\\Note.tst|Text=hello|Kind=TESTDOC"),
         Vfs("VfsOpen", "File=Proj:\\Note.tst"),
         Vfs("VfsCopy", "Source=Proj:\\Note.tst|Dest=Proj1:\\"),
         Vfs("VfsCopy", "Source=Proj:\\Note.tst|Dest=Proj:\\"),
         Vfs("VfsMove", "Source=Proj1:\\Old.tst|Dest=" + Vfs(work + "/out")),
         Vfs("VfsCopy", "Source=" + Vfs(work + "/in/Plain.txt") + "|Dest=Proj:\\"),
         Vfs("VfsDelete", "Path=Proj:\\Note.tst|Recycle=True"),
         Vfs("VfsExists", "Path=Proj:\\Note.tst"), Vfs("VfsList", "Pattern=Proj:\\Recycle Bin\\*"),
         Vfs("VfsList", "Pattern=Proj1:\\*"), Vfs("VfsUnmap", "Drive=Proj1"), Vfs("VfsDrives", ""),
         "-RClient:QuitFromZelvin"},
        60000);
    ASSERT_TRUE(first.finished);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    const std::string log = qev.Log();
    EXPECT_TRUE(Logged("VfsCreate", {Field("result", 1)})) << log;
    EXPECT_TRUE(Logged("VfsMap", {Field("connection", "DDBFS>" + proj), Field("drive", "Proj")}))
        << log;
    EXPECT_TRUE(Logged("VfsMap", {Field("connection", "DDBFS>" + other), Field("drive", "Proj1")}))
        << log;
    EXPECT_FALSE(Logged("VfsMap", {Field("drive", "Again")})) << log;
    EXPECT_TRUE(Logged("VfsWrite", {Field("written", 5), Field("io", 0)})) << log;
    // The editor opened the document of its kind and read what was written on the drive.
    EXPECT_TRUE(Logged("VfsOpen", {Field("kind", "TESTDOC"), Field("opened", 1)})) << log;
    EXPECT_GE(qev.LogIndex({"\"event\":\"document.content\"", Field("file", "Proj:\\Note.tst"),
                            Field("read", 1), Field("content", "hello")}),
              0)
        << log;
    EXPECT_TRUE(Logged("VfsCopy", {Field("failed", 0), Field("name", "Proj1:\\Note.tst")})) << log;
    EXPECT_TRUE(Logged("VfsCopy", {Field("failed", 0), Field("name", "Proj:\\Copy of Note.tst")}))
        << log;
    EXPECT_TRUE(Logged("VfsMove", {Field("failed", 0)})) << log;
    EXPECT_EQ(QevInstall::ReadFile(work + "/out/Old.tst"), "old");
    EXPECT_TRUE(Logged("VfsCopy", {Field("failed", 0), Field("name", "Proj:\\Plain.txt")})) << log;
    EXPECT_TRUE(Logged("VfsDelete", {Field("result", 1), Field("io", 0)})) << log;
    EXPECT_TRUE(Logged("VfsExists", {Field("result", 0)})) << log;
    EXPECT_NE(Line("VfsList", {Field("pattern", "Proj:\\Recycle Bin\\*")}).find("=Note.tst"),
              std::string::npos)
        << log;
    // The move took the document off the second drive; the copy is there.
    const std::string second = Line("VfsList", {Field("pattern", "Proj1:\\*")});
    EXPECT_NE(second.find("Note.tst"), std::string::npos) << log;
    EXPECT_EQ(second.find("Old.tst"), std::string::npos) << log;
    // Proj was mapped twice and stays; Proj1 is gone.
    EXPECT_TRUE(Logged("VfsDrives", {Field("drives", "Proj=" + proj)})) << log;

    // What the drives hold is in the database files.
    const std::optional<std::string> rows =
        Sqlite(proj,
               "Select \"Name\" || '|' || coalesce(\"TextField1\", '') From Items Where "
               "\"Name\" In ('Copy of Note.tst', 'Plain.txt') Or \"TextField1\" = 'Note.tst' "
               "Order By 1;");
    ASSERT_TRUE(rows);
    EXPECT_NE(rows->find("Copy of Note.tst|"), std::string::npos) << *rows;
    EXPECT_NE(rows->find("Plain.txt|"), std::string::npos) << *rows;
    EXPECT_NE(rows->find("|Note.tst"), std::string::npos) << *rows;
    const std::optional<std::string> recycled =
        Sqlite(proj, "Select \"Name\" From Items Where \"TextField1\" = 'Note.tst';");
    ASSERT_TRUE(recycled && !recycled->empty());
    const std::string id = recycled->substr(0, recycled->find('\n'));

    // After a restart no drive is mapped until a server maps it again. A restore whose name is
    // taken again is refused and told; once the name is free, the document comes back out of
    // the recycle bin with its content.
    const std::string restore = Vfs("VfsRestore", "Path=Proj:\\Recycle Bin\\" + id);
    const std::size_t firstRun = qev.LogLines().size();
    const qevtest::RunResult again = qev.Run(
        {Vfs("VfsDrives", ""), Vfs("VfsMap", "Connection=DDBFS>" + proj + "|Name=Proj"),
         Vfs("VfsWrite", "File=Proj:\\Note.tst|Text=newer"), restore,
         Vfs("VfsRead", "File=Proj:\\Note.tst"), Vfs("VfsDelete", "Path=Proj:\\Note.tst"), restore,
         Vfs("VfsRead", "File=Proj:\\Note.tst"), restore, "-RClient:QuitFromZelvin"},
        60000);
    ASSERT_TRUE(again.finished);
    EXPECT_EQ(again.exitCode, 0) << again.err;
    std::vector<std::string> outcomes;
    const std::vector<std::string> lines = qev.LogLines();
    for (std::size_t i = firstRun; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        for (const char* call : {"VfsDrives", "VfsRestore", "VfsRead"})
            if (line.find(Field("call", call)) != std::string::npos)
                outcomes.push_back(line.substr(line.find("\"call\"")));
    }
    const std::string restored = Field("path", "Proj:\\Recycle Bin\\" + id);
    EXPECT_EQ(outcomes,
              (std::vector<std::string>{
                  "\"call\":\"VfsDrives\",\"drives\":\"\",\"io\":0}",
                  "\"call\":\"VfsRestore\"," + restored + ",\"io\":2}",
                  "\"call\":\"VfsRead\",\"file\":\"Proj:\\\\Note.tst\",\"result\":1,"
                  "\"content\":\"newer\"}",
                  "\"call\":\"VfsRestore\"," + restored + ",\"io\":0}",
                  "\"call\":\"VfsRead\",\"file\":\"Proj:\\\\Note.tst\",\"result\":1,"
                  "\"content\":\"hello\"}",
                  // Restored already: nothing of that name is in the recycle bin any more.
                  "\"call\":\"VfsRestore\"," + restored + ",\"io\":2}"}))
        << qev.Log();
}

TEST_F(Drives, DatabasesThatCannotBeUsedAreRefusedWithAReasonAndKeptAsTheyWere) {
    struct Case {
        const char* name;
        bool mapped;          // the drive is mapped (read-only: writes are refused)
        const char* message;  // what the export tells the user, empty: exported
    };
    const Case cases[] = {
        {"ReadOnly", true, ""},
        {"Missing", false, " was not exported: it does not exist."},
        {"Corrupt", false, " was not exported: it cannot be opened as a design database."},
        {"Locked", false, " was not exported: it cannot be opened as a design database."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = work + "/" + c.name + ".DDB";
        const std::string name = c.name;
        QProcess locker;
        if (name == "Corrupt") {
            std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a');
        } else if (name != "Missing") {
            ASSERT_TRUE(MakeDatabase(file));
        }
        if (name == "ReadOnly")
            fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
        if (name == "Locked") {
            locker.start("sqlite3", {QString::fromStdString(file)});
            ASSERT_TRUE(locker.waitForStarted(10000));
            locker.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
            while (!locker.readAllStandardOutput().contains("locked"))
                ASSERT_TRUE(locker.waitForReadyRead(10000));
        }
        const std::string before = QevInstall::ReadFile(file);
        const std::string out = work + "/out-" + name;
        fs::create_directories(out);

        qev.SetEnvironment("QEV_TEST_OPEN_FILES", file);
        const qevtest::RunResult r =
            qev.Run({Vfs("VfsMap", "Connection=DDBFS>" + file + "|Name=" + name),
                     Vfs("VfsWrite", "File=" + name + ":\\Old.tst|Text=new"),
                     Vfs("VfsMove", "Source=" + name + ":\\Old.tst|Dest=" + Vfs(out)),
                     "-RClient:ExportDDBs", "-RClient:QuitFromZelvin"},
                    120000);
        if (name == "Locked") {
            locker.write("ROLLBACK;\n.quit\n");
            locker.closeWriteChannel();
            locker.waitForFinished(10000);
        }
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(Logged(
            "VfsMap", {Field("connection", "DDBFS>" + file), Field("result", c.mapped ? 1 : 0)}))
            << qev.Log();
        // Nothing was written into the file.
        EXPECT_TRUE(Logged("VfsWrite", {Field("file", name + ":\\Old.tst"), Field("io", 2)}))
            << qev.Log();
        // A move out of a database that keeps its items is a copy that fails.
        EXPECT_TRUE(Logged(
            "VfsMove", {Field("source", name + ":\\Old.tst"), Field("failed", 1), Field("io", 2)}))
            << qev.Log();
        EXPECT_EQ(fs::exists(out + "/Old.tst"), c.mapped);
        EXPECT_EQ(QevInstall::ReadFile(file), before);
        if (name != "Missing" && name != "Corrupt") {
            const std::optional<std::string> content =
                Sqlite(file, "Select CAST(\"Data\" AS TEXT) From Items Where \"ID\" = 100;");
            ASSERT_TRUE(content);
            EXPECT_EQ(*content, "old\n");
        }
        if (*c.message) {
            EXPECT_NE(r.err.find(file + c.message), std::string::npos) << r.err;
            EXPECT_FALSE(fs::exists(work + "/" + name));
        } else {
            EXPECT_EQ(QevInstall::ReadFile(work + "/" + name + "/Old.tst"), "old") << r.err;
        }
    }
}

}  // namespace
