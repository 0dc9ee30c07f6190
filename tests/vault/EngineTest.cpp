// The engine layer: connection kinds, new databases from the template, settings, date-times,
// and the plug-in's exports.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "VaultTestSupport.h"
#include "plugins/vault/engine/DBEngine_SQLite.h"
#include "plugins/vault/engine/VaultSettings.h"

using namespace qev;
using namespace vaulttest;

namespace {

// Reads in binary so that two copies of a database can be compared byte for byte. A file that
// cannot be opened gives an empty string, because its stream is at the end at once.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(VaultEngine, FileConnectionUsesAdminAndThePasswordSetting) {
    FreshDatabase db(Backend::File);
    // The settings source is shared by the whole process. Null brings back the defaults, so the
    // password expected below does not hang on a test that ran earlier.
    SetVaultSettingsSource(nullptr);
    auto connection = CreateDBEConnection(db.DatabasePath());
    ASSERT_NE(connection, nullptr);
    EXPECT_NE(dynamic_cast<TSQLiteConnection*>(connection.get()), nullptr);
    EXPECT_TRUE(connection->Connected());
    EXPECT_EQ(connection->UserName, "Admin");
    EXPECT_EQ(connection->Password, "Wyxrobelcanif");
    EXPECT_EQ(connection->Database, db.DatabasePath());

    // The source is asked when a connection is made: the next one carries the changed password.
    // The source is put back right afterwards, because it would outlive this test.
    SetVaultSettingsSource([] {
        VaultSettings s;
        s.DatabasePassword = "changed";
        return s;
    });
    EXPECT_EQ(CreateDBEConnection(db.DatabasePath())->Password, "changed");
    SetVaultSettingsSource(nullptr);
    EXPECT_TRUE(connection->Disconnect());
    EXPECT_FALSE(connection->Connected());
}

// Writes one row through bound parameters and reads it back with the same query object, one getter
// per kind of value. Parameters and columns are both counted from 1.
TEST(VaultEngine, QueriesBindEveryKindOfValue) {
    FreshDatabase db(Backend::File);
    auto connection = CreateDBEConnection(db.DatabasePath());
    ASSERT_NE(connection, nullptr);
    auto q = connection->CreateQuery();
    q->SQL =
        "Insert Into Items "
        "(\"ParentID\",\"Name\",\"Created\",\"NumberField1\",\"Data\",\"Description\") "
        "Values (?,?,?,?,?,?)";
    q->Prepare();
    const std::int32_t parent = 1;
    const std::string name = "bound 'name'";
    // The fraction counts nanoseconds, so 123000000 stands for 0.123 s.
    TDBETimeStamp ts{2024, 2, 29, 23, 59, 58, 123000000};
    const double number = -1.25;
    // The bytes are i * 7 modulo 256: byte 37 is 259 - 256 = 3. The run takes in every byte value,
    // zero included, so treating the blob as text or cutting it would show.
    std::vector<std::uint8_t> blob(70000);
    for (std::size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<std::uint8_t>(i * 7);
    const std::vector<std::uint8_t> memo = {'m', 'e', 'm', 'o'};
    q->BindInteger(1, parent);
    q->BindString(2, name);
    q->BindTimeStamp(3, ts);
    q->BindDouble(4, number);
    q->BindStream(5, blob);
    q->BindMemoStream(6, memo);
    ASSERT_TRUE(q->Execute());

    // New SQL text on the same object needs its own Prepare and its own bindings. Comments was
    // left out of the insert, so the last column comes back as NULL.
    q->SQL =
        "Select "
        "\"ParentID\",\"Name\",\"Created\",\"NumberField1\",\"Data\",\"Description\",\"Comments\" "
        "From Items Where \"Name\"=?";
    q->Prepare();
    q->BindString(1, name);
    ASSERT_TRUE(q->Execute());
    ASSERT_TRUE(q->FetchNext());
    std::int32_t p = 0;
    // The "x" in c must be replaced: reading a NULL column has to empty the string, not leave the
    // old value in it.
    std::string n, d, c = "x";
    TDBETimeStamp got;
    double num = 0;
    std::vector<std::uint8_t> data;
    q->GetInteger(1, p);
    q->GetString(2, n);
    q->GetTimeStamp(3, got);
    q->GetDouble(4, num);
    q->GetStream(5, data);
    q->GetMemo(6, d);
    q->GetString(7, c);
    EXPECT_EQ(p, 1);
    EXPECT_EQ(n, name);
    EXPECT_EQ(got.year, 2024);
    EXPECT_EQ(got.second, 58);
    EXPECT_EQ(got.fraction, 123000000u);
    EXPECT_EQ(num, -1.25);
    EXPECT_EQ(data, blob);
    EXPECT_EQ(d, "memo");
    EXPECT_EQ(c, "");  // NULL
    // A column is read once per fetch: run again for the short form.
    ASSERT_TRUE(q->FetchAbsolute(1));
    // A short string is a length byte followed by its characters, so five characters need six
    // bytes. The name "bound 'name'" is cut to "bound", with 5 in the first byte.
    char shortText[6];
    q->GetShortString(2, shortText, 5);
    EXPECT_EQ(std::string(shortText + 1, static_cast<unsigned char>(shortText[0])), "bound");
    EXPECT_FALSE(q->FetchNext());
    EXPECT_FALSE(q->FetchAbsolute(2));

    // The unknown table is noticed while preparing, and it is reported by an exception, not by a
    // false result as from the fetches above.
    q->SQL = "Select nothing From Nowhere";
    EXPECT_THROW(q->Prepare(), SqliteError);
}

TEST(VaultEngine, CreateDatabaseReplacesAnExistingFileWithAFreshStampedCopy) {
    FreshDatabase db(Backend::File);
    {
        // The mapping lives in a block of its own, so it is gone before the file below it is
        // replaced.
        auto fs = db.Open();
        ASSERT_TRUE(MakeItem(*fs.get(), "D:\\old.txt", "Text"));
    }
    ASSERT_TRUE(CreateDatabase(db.DatabasePath()));
    auto fs = db.Open();
    ASSERT_TRUE(fs->IsConnected());
    EXPECT_FALSE(fs->FileExists("D:\\old.txt"));
    const TVFSFileInfo bin = Info(*fs.get(), "D:\\Recycle Bin");
    const TVFSFileInfo team = Info(*fs.get(), "D:\\Design Team\\Members\\Admin");
    // Day 40000 falls in 2009, so a date left at zero fails here. The bin and the deeply nested
    // Admin must carry the very same time, which shows one stamp used for both rows.
    EXPECT_GT(bin.Created, 40000.0);
    EXPECT_EQ(bin.Created, team.Created);
    EXPECT_EQ(bin.Modified, bin.Created);
    EXPECT_EQ(bin.Accessed, bin.Created);
    // No temporary files stay beside it.
    for (const auto& e : std::filesystem::directory_iterator(
             std::filesystem::path(db.DatabasePath()).parent_path()))
        EXPECT_EQ(e.path().filename().string().rfind("Test.DDB", 0), 0u) << e.path();
}

TEST(VaultEngine, FailedCreationLeavesTheOldFileAsItWas) {
    FreshDatabase db(Backend::File);
    // The old bytes are taken first, since a failed creation must leave more than a readable
    // database: it must leave the identical file.
    const std::string before = FileText(db.DatabasePath());
    TempFolder empty;
    SetProgramFolder(empty.Path());  // no template there
    EXPECT_FALSE(CreateDatabaseFile(db.DatabasePath()));
    EXPECT_EQ(FileText(db.DatabasePath()), before);
    UseBuiltTemplate();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(empty.Path()), {}), 0);

    TempFolder folder;
    EXPECT_FALSE(CreateDatabaseFile(folder.Path()));  // a folder is not replaced
    // Missing parent folders are not made on the way; the creation fails instead.
    EXPECT_FALSE(CreateDatabaseFile(folder.File("no/such/folder.DDB")));
    EXPECT_TRUE(CreateDatabase(folder.File("new.DDB")));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("new.DDB")));
}

TEST(VaultEngine, ServerPathsNeverCreateFiles) {
    TempFolder folder;
    const auto cwd = std::filesystem::current_path();
    // Backslashes are ordinary characters in a file name here, so a server path mistaken for a
    // file would appear in the current folder. Working inside an empty folder makes such a file
    // visible. The old folder is restored before the temporary one goes.
    std::filesystem::current_path(folder.Path());
    EXPECT_FALSE(CreateDatabase("MSSQL:\\server\\db"));
    EXPECT_FALSE(CreateDatabase("MsSql:\\server\\db"));
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(VaultEngine, TemplatePathKeepsItsCase) {
    // This folder need not exist, as the path is only put together. Its capitals would be lost if
    // the path were folded to one case. UseBuiltTemplate then restores the real location for the
    // tests that follow.
    SetProgramFolder("/Opt/Qev");
    EXPECT_EQ(GetTemplateDatabasePath(), "/Opt/Qev/System/Templates/Default.tdb");
    UseBuiltTemplate();
    EXPECT_TRUE(std::filesystem::is_regular_file(GetTemplateDatabasePath()));
}

// A day count with the timestamp it must become. Day 0 is 30 December 1899, and the part after the
// point is the time of day.
struct StampCase {
    double value;
    TDBETimeStamp ts;
};

// Negative values count down to the whole day below and then forward in time: -1.25 is day -2 plus
// 0.75, which is 28 December 1899 at 18:00.
TEST(VaultEngine, DateTimesConvertToTimestampsWithMillisecondFractions) {
    const std::vector<StampCase> cases = {
        {0.0, {1899, 12, 30, 0, 0, 0, 0}},
        {1.0, {1899, 12, 31, 0, 0, 0, 0}},
        {45351.5, {2024, 2, 29, 12, 0, 0, 0}},
        {45351.0 + (23 * 3600 + 59 * 60 + 58.123) / 86400.0, {2024, 2, 29, 23, 59, 58, 123000000}},
        {-1.25, {1899, 12, 28, 18, 0, 0, 0}},
    };
    for (const StampCase& c : cases) {
        SCOPED_TRACE(c.value);
        const TDBETimeStamp ts = DateTimeToODBCTimeStamp(c.value);
        EXPECT_EQ(ts.year, c.ts.year);
        EXPECT_EQ(ts.month, c.ts.month);
        EXPECT_EQ(ts.day, c.ts.day);
        EXPECT_EQ(ts.hour, c.ts.hour);
        EXPECT_EQ(ts.minute, c.ts.minute);
        EXPECT_EQ(ts.second, c.ts.second);
        EXPECT_EQ(ts.fraction, c.ts.fraction);
        // The way back is checked for positive values. The tolerance of 1e-8 days is about 0.9 ms,
        // less than one step of the millisecond fraction.
        if (c.value > 0) {
            EXPECT_NEAR(ODBCTimeStampToDateTime(ts), c.value, 1e-8);
        }
    }
    EXPECT_EQ(ODBCTimeStampToDateTime(TDBETimeStamp{}), 0.0);
    EXPECT_EQ(FormatDateTime(45351.5), "2024-02-29 12:00:00");
}

class VaultPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        // Loaded at run time as a host would do it. RTLD_LOCAL keeps the plug-in's symbols out of
        // the global scope, and RTLD_NOW makes an unresolved symbol fail here, not at a later
        // call.
        handle = dlopen(QEV_SYSTEM_DIR "/FileSystem_Vault.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
    }
    // A name that is not exported gives null, so callers check the result before they call it.
    template <class F>
    F Export(const char* name) {
        return reinterpret_cast<F>(dlsym(handle, name));
    }
    void* handle = nullptr;
};

TEST_F(VaultPlugin, ExportsAnswerAsTheContractSays) {
    auto type = Export<TVirtualFileSystemTypeFunc>(kVirtualFileSystemTypeFuncName);
    auto valid = Export<TVFSIsValidConnectionStringFunc>(kVFSIsValidConnectionStringFuncName);
    auto factory = Export<TVirtualFileSystemFactory>(kVirtualFileSystemFactoryName);
    auto create = Export<TCreateVirtualFileSystemFunc>(kCreateVirtualFileSystemFuncName);
    ASSERT_TRUE(type && valid && factory && create);
    EXPECT_STREQ(type(), "Access Database");
    // The check looks at the exact prefix alone: it is case-sensitive, must stand at the very
    // start and needs its ">". The bare "DDBFS>" passes, although creating a database from it
    // fails below.
    const std::vector<std::pair<const char*, bool>> prefixes = {
        {"DDBFS>", true},     {"DDBFS>/x.DDB", true}, {"ddbfs>/x.DDB", false},
        {" DDBFS>/x", false}, {"OSFS>/tmp/", false},  {"DDBFS", false},
        {"", false}};
    for (const auto& [text, expected] : prefixes) EXPECT_EQ(valid(text) != 0, expected) << text;
    EXPECT_FALSE(valid(nullptr));

    TempFolder folder;
    const std::string cs = "DDBFS>" + folder.File("Made.DDB");
    EXPECT_FALSE(create("DDBFS>"));
    // The plug-in finds the template beside itself, above its System folder.
    ASSERT_TRUE(create(cs.c_str()));

    // The pointer starts as a non-null marker, so the factory has to write its result in both
    // cases: an object on success, null when the database is missing.
    IVirtualFileSystem* fs = reinterpret_cast<IVirtualFileSystem*>(0x1);
    factory(&fs, cs.c_str());
    ASSERT_NE(fs, nullptr);
    EXPECT_TRUE(fs->IsConnected());
    EXPECT_TRUE(fs->FileExists("Made:\\Recycle Bin"));
    EXPECT_STREQ(fs->GetConnectionString(), cs.c_str());
    // The factory hands over exactly one reference, so a single Release brings the count to zero.
    EXPECT_EQ(fs->Release(), 0u);

    IVirtualFileSystem* none = reinterpret_cast<IVirtualFileSystem*>(0x1);
    factory(&none, ("DDBFS>" + folder.File("Missing.DDB")).c_str());
    EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder.File("Missing.DDB")));
    factory(&none, nullptr);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
