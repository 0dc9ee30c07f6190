// Every difference between the database back ends in one place: how a server connection string
// is built for the ODBC driver, and the SQL forms of case-insensitive name tests, name patterns
// and folder-tree deletion.
//
// Back ends: a design database file is an SQLite database reached through the SQLite C API; a
// server database ("MSSQL:" paths) is reached through the ODBC driver named by the ServerDriver
// setting, either a SQL Server driver (FreeTDS) or PostgreSQL's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qev {

enum class SqlDialectKind { FileDatabase, PostgreSql, SqlServer };

class SqlDialect {
public:
    static SqlDialect ForFileDatabase() { return SqlDialect(SqlDialectKind::FileDatabase); }
    // PostgreSQL when the driver's name or library names it, SQL Server otherwise.
    static SqlDialect ForServerDriver(std::string_view driver);

    SqlDialectKind Kind() const { return kind_; }

    // Condition: column equals the next statement parameter, ignoring case.
    std::string NameEquals(std::string_view column) const;
    // Condition: column matches the next parameter, a pattern made by LikePattern.
    std::string NameLike(std::string_view column) const;
    // Condition: column holds no NUL character. The drivers hand a text over only up to its first
    // NUL, so such a value cannot be told from a shorter one once it is read.
    std::string HoldsNoNul(std::string_view column) const;
    // The LIKE pattern of a name mask: "*" any run, "?" one character, every other character
    // literal (the pattern characters of LIKE are escaped).
    std::string LikePattern(std::string_view mask) const;
    // Deletes the row whose ID is the one parameter and every row below it.
    std::string DeleteTree() const;
    // Connection string of a server database, or nothing when a value cannot be passed safely.
    std::optional<std::string> ServerConnectionString(std::string_view driver,
                                                      std::string_view server,
                                                      std::string_view database) const;

private:
    explicit SqlDialect(SqlDialectKind kind) : kind_(kind) {}
    SqlDialectKind kind_;
};

// "{" + value + "}" with every "}" doubled: the ODBC form of a connection-string value that may
// hold ";", "=" or braces.
std::string BraceQuote(std::string_view value);
// The DRIVER value for name: the name braced when unixODBC knows it, else the library of a
// well-known driver of that name when it is installed, else the name braced (the connect fails).
std::string DriverAttribute(std::string_view name);

}  // namespace qev
