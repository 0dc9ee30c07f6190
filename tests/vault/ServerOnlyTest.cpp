// Cases that only a server database has.
#include <gtest/gtest.h>

#include "VaultTestSupport.h"
#include "plugins/vault/engine/DBEngine_OE.h"

using namespace qev;
using namespace vaulttest;

namespace {

// The test path starts with a seven-character prefix, so substr(7) leaves the part that each
// spelling below is joined to. The three prefixes are also seven characters long and differ in
// letter case and in the last character, which may be a backslash, a slash or even a letter.
TEST(VaultServerDatabase, PrefixInAnyCaseWithOneSkippedCharacterMakesAServerConnection) {
    FreshDatabase db(Backend::Server);
    const std::string rest = db.DatabasePath().substr(7);  // "<socket folder>\<database>"
    for (const std::string prefix : {"MSSQL:\\", "mssql:/", "MsSqL:x"}) {
        SCOPED_TRACE(prefix);
        auto connection = CreateDBEConnection(prefix + rest);
        ASSERT_NE(connection, nullptr);
        EXPECT_NE(dynamic_cast<TOEMsSQLConnection*>(connection.get()), nullptr);
        EXPECT_EQ(connection->Database, rest);
        EXPECT_EQ(connection->Dialect().Kind(), SqlDialectKind::PostgreSql);
        EXPECT_TRUE(connection->UserName.empty());
        EXPECT_TRUE(connection->Password.empty());
    }
    // A well-formed path to an absent database gives null, so a caller learns of the failed
    // connection from the factory itself.
    EXPECT_EQ(CreateDBEConnection("MSSQL:\\" + ServerSocketFolder() + "\\no_such_database"),
              nullptr);
}

// No FreshDatabase is built here, so the driver has to be chosen by hand. The closing connection
// attempt shows that the refusal left no database behind, which the false results alone would not
// prove.
TEST(VaultServerDatabase, NoDatabaseIsCreatedOnAServer) {
    UsePostgreSqlServerDriver();
    EXPECT_FALSE(CreateDatabase("MSSQL:\\" + ServerSocketFolder() + "\\qev_never"));
    EXPECT_FALSE(CreateDatabase("mssql:\\" + ServerSocketFolder() + "\\qev_never"));
    EXPECT_EQ(CreateDBEConnection("MSSQL:\\" + ServerSocketFolder() + "\\qev_never"), nullptr);
}

TEST(VaultServerDatabase, ServerAndDatabaseValuesCannotAddDriverSettings) {
    UsePostgreSqlServerDriver();
    // psqlODBC reads these values up to the next ";": such paths are refused, not passed on.
    EXPECT_EQ(
        CreateDBEConnection("MSSQL:\\" + ServerSocketFolder() + "\\qev_test;Database=postgres"),
        nullptr);
    // Here the semicolon sits in the server part, whereas the case above has it in the database
    // part.
    EXPECT_EQ(CreateDBEConnection("MSSQL:\\" + ServerSocketFolder() + ";Port=1\\qev_test"),
              nullptr);
}

// The nine characters take 15 bytes in UTF-8: four accented letters at two, the check mark at
// three and four ASCII characters at one. Encoding those bytes a second time would raise both
// counts.
TEST(VaultServerDatabase, NamesAreStoredAsUtf8) {
    FreshDatabase db(Backend::Server);
    auto fs = db.Open();
    const std::string name = "Ünïcödé ✓";
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\" + name, "Text"));
    auto connection = CreateDBEConnection(db.DatabasePath());
    ASSERT_NE(connection, nullptr);
    auto q = connection->CreateQuery();
    // The server's own view of the bytes: no second encoding on the way in.
    q->SQL = "Select octet_length(\"Name\"), char_length(\"Name\") From Items Where \"ID\"=?";
    q->Prepare();
    // The row is looked up by ID, so the name is not bound as a parameter and its encoding there
    // cannot affect the match.
    const std::int32_t id = Info(*fs.get(), "D:\\" + name).ID;
    q->BindInteger(1, id);
    ASSERT_TRUE(q->Execute());
    ASSERT_TRUE(q->FetchNext());
    std::int32_t bytes = 0, chars = 0;
    q->GetInteger(1, bytes);
    q->GetInteger(2, chars);
    EXPECT_EQ(bytes, static_cast<std::int32_t>(name.size()));
    EXPECT_EQ(chars, 9);
}

TEST(VaultServerDatabase, ConnectionLossMakesEveryPathFailButTheRoot) {
    FreshDatabase db(Backend::Server);
    auto fs = db.Open();
    ASSERT_TRUE(MakeItem(*fs.get(), "D:\\x", "Text"));
    // Dropping the database under the open connection stands for a server that went away.
    const std::string name = db.DatabasePath().substr(db.DatabasePath().find_last_of('\\') + 1);
    // The admin session uses the postgres database because PostgreSQL refuses to drop the database
    // a session is connected to. FORCE ends the session that fs still holds, which would otherwise
    // block the drop.
    TOEMsSQLConnection admin("", ServerSocketFolder() + "\\postgres", "");
    ASSERT_TRUE(admin.Connect());
    auto q = admin.CreateQuery();
    q->SQL = "DROP DATABASE " + name + " WITH (FORCE)";
    q->Prepare();
    q->ExecSQL();
    EXPECT_FALSE(fs->IsConnected());
    EXPECT_FALSE(fs->FileExists("D:\\x"));
    EXPECT_EQ(ReadText(*fs.get(), "D:\\x"), "<fail>");
    // The root still exists without a server, so a true result for it says nothing about the
    // connection.
    EXPECT_TRUE(fs->FileExists("D:\\"));
}

}  // namespace
