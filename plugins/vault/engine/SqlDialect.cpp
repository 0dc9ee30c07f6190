/*
 * Builds the SQL fragments and connection strings that differ between SQLite, PostgreSQL and SQL
 * Server. The kind chosen at construction selects each form. Name masks pass through LikePattern,
 * whose backslash escapes match the ESCAPE clause of NameLike, so the two must change together.
 * Connection strings take their driver part from DriverAttribute, which asks the driver manager
 * first and then looks for installed libraries.
 */
#include "SqlDialect.h"

#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <array>
#include <cctype>

#include "OdbcHandle.h"
#include "rtl/TextRules.h"

namespace qev {
namespace {

// Values of attributes the driver reads up to the next ";" without honouring braces.
bool PlainValueIsSafe(std::string_view value) {
    return value.find_first_of(";{}") == std::string_view::npos;
}

bool DriverRegistered(std::string_view name) {
    SQLHENV env = OdbcEnvironment();
    // Without an environment no driver counts as registered, and DriverAttribute goes on to its
    // library search.
    if (!env) return false;
    SQLCHAR desc[256];
    SQLCHAR attrs[1024];
    SQLSMALLINT descLen = 0, attrsLen = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (OdbcOk(
        SQLDrivers(env, direction, desc, sizeof desc, &descLen, attrs, sizeof attrs, &attrsLen))) {
        // SQL_FETCH_FIRST restarts the driver list, so later rounds must ask for the next entry.
        direction = SQL_FETCH_NEXT;
        if (SameTextNoCase(reinterpret_cast<char*>(desc), name)) return true;
    }
    return false;
}

// Pairs a driver name with the library file to look for when that name is not registered.
struct KnownDriver {
    const char* name;
    const char* library;
};
constexpr std::array<KnownDriver, 3> kKnownDrivers = {{
    {"PostgreSQL Unicode", "psqlodbcw.so"},
    {"PostgreSQL ANSI", "psqlodbca.so"},
    {"FreeTDS", "libtdsodbc.so"},
}};
// Searched in this order; each entry ends in a slash because the library name is appended
// directly.
constexpr std::array<const char*, 4> kDriverFolders = {"/usr/lib/x86_64-linux-gnu/odbc/",
                                                       "/usr/lib/aarch64-linux-gnu/odbc/",
                                                       "/usr/lib/odbc/", "/usr/local/lib/odbc/"};

}  // namespace

SqlDialect SqlDialect::ForServerDriver(std::string_view driver) {
    // The second test catches library paths such as "/usr/lib/odbc/psqlodbcw.so", which do not
    // contain "postgres".
    if (ContainsNoCase(driver, "postgres") || ContainsNoCase(driver, "psqlodbc"))
        return SqlDialect(SqlDialectKind::PostgreSql);
    return SqlDialect(SqlDialectKind::SqlServer);
}

// The column text goes into the SQL as given; only the compared value is a parameter.
std::string SqlDialect::NameEquals(std::string_view column) const {
    const std::string c(column);
    // SQLite and SQL Server columns carry a case-insensitive collation; PostgreSQL's index is on lower().
    if (kind_ == SqlDialectKind::PostgreSql) return "lower(" + c + ")=lower(?)";
    return c + "=?";
}

std::string SqlDialect::NameLike(std::string_view column) const {
    const std::string c(column);
    // Plain LIKE is case-sensitive in PostgreSQL, hence ILIKE. The C++ literal yields a single
    // backslash as the escape character.
    if (kind_ == SqlDialectKind::PostgreSql) return c + " ILIKE ? ESCAPE '\\'";
    return c + " LIKE ? ESCAPE '\\'";
}

std::string SqlDialect::HoldsNoNul(std::string_view column) const {
    const std::string c(column);
    switch (kind_) {
        // PostgreSQL text cannot hold NUL at all.
        case SqlDialectKind::PostgreSql: return "1=1";
        // A binary collation: others may ignore NUL in the search.
        case SqlDialectKind::SqlServer:
            // CHARINDEX returns 0 when nothing is found, so the condition holds for text without a
            // NUL.
            return "CHARINDEX(NCHAR(0), " + c + " COLLATE Latin1_General_BIN)=0";
        case SqlDialectKind::FileDatabase: break;
    }
    return "instr(" + c + ", char(0))=0";
}

// Translates one character at a time: the mask "a_b*.d?" becomes "a\_b%.d_", where only the
// unescaped signs act as wildcards.
std::string SqlDialect::LikePattern(std::string_view mask) const {
    std::string p;
    p.reserve(mask.size() + 4);
    for (char ch : mask) {
        switch (ch) {
            case '*': p += '%'; break;
            case '?': p += '_'; break;
            case '%':
            case '_':
            case '\\':
                p += '\\';
                p += ch;
                break;
            case '[':
                // Only SQL Server's LIKE reads "[" as the start of a character set, so "a[1]"
                // becomes "a\[1]" there and stays unchanged elsewhere.
                if (kind_ == SqlDialectKind::SqlServer) p += '\\';
                p += ch;
                break;
            default: p += ch;
        }
    }
    return p;
}

// Each form collects the starting ID and all its descendants in a recursive query before deleting,
// so one statement removes the whole subtree.
std::string SqlDialect::DeleteTree() const {
    switch (kind_) {
        case SqlDialectKind::PostgreSql:
            // The cast gives the bare parameter a type, which must agree with the ID column in the
            // recursive part. UNION drops IDs already found, so the recursion ends even if parent
            // links form a loop.
            return "WITH RECURSIVE Tree(TreeID) AS (SELECT CAST(? AS integer) UNION SELECT "
                   "Items.\"ID\" FROM Items "
                   "JOIN Tree ON Items.\"ParentID\"=Tree.TreeID) DELETE FROM Items WHERE \"ID\" IN "
                   "(SELECT TreeID FROM Tree)";
        case SqlDialectKind::SqlServer:
            // SQL Server accepts neither the RECURSIVE keyword nor a plain UNION in a recursive
            // query, so repeated IDs are not dropped here.
            return "WITH Tree(TreeID) AS (SELECT CAST(? AS int) UNION ALL SELECT Items.\"ID\" FROM "
                   "Items "
                   "JOIN Tree ON Items.\"ParentID\"=Tree.TreeID) DELETE FROM Items WHERE \"ID\" IN "
                   "(SELECT TreeID FROM Tree)";
        case SqlDialectKind::FileDatabase:
        default:
            return "WITH RECURSIVE Tree(TreeID) AS (SELECT ? UNION SELECT Items.\"ID\" FROM Items "
                   "JOIN Tree ON Items.\"ParentID\"=Tree.TreeID) DELETE FROM Items WHERE \"ID\" IN "
                   "(SELECT TreeID FROM Tree)";
    }
}

std::optional<std::string> SqlDialect::ServerConnectionString(std::string_view driver,
                                                              std::string_view server,
                                                              std::string_view database) const {
    std::string s = "DRIVER=" + DriverAttribute(driver);
    // The file's values cannot be quoted for this driver, so a server such as "db;x" gives no
    // string at all instead of being cut at the semicolon.
    if (kind_ == SqlDialectKind::PostgreSql) {
        // psqlODBC takes the server and database values literally, braces included.
        if (!PlainValueIsSafe(server) || !PlainValueIsSafe(database)) return std::nullopt;
        s += ";Servername=" + std::string(server) + ";Database=" + std::string(database);
        s += ";ByteaAsLongVarBinary=1;UseDeclareFetch=0;UseServerSidePrepare=1";
        return s;
    }
    // Braces carry any character here: server "db" and database "v" with driver FreeTDS give
    // "DRIVER={FreeTDS};Server={db};Database={v};ClientCharset=UTF-8".
    s += ";Server=" + BraceQuote(server) + ";Database=" + BraceQuote(database) +
         ";ClientCharset=UTF-8";
    return s;
}

std::string BraceQuote(std::string_view value) {
    std::string q = "{";
    for (char ch : value) {
        q += ch;
        // A closing brace would end the value early, so it is doubled: "a}b" becomes "{a}}b}".
        if (ch == '}') q += '}';
    }
    q += '}';
    return q;
}

std::string DriverAttribute(std::string_view name) {
    // An absolute path is taken as a library without asking the driver manager.
    if (name.empty() || name.front() == '/' || DriverRegistered(name)) return BraceQuote(name);
    for (const KnownDriver& known : kKnownDrivers) {
        if (!SameTextNoCase(known.name, name)) continue;
        for (const char* folder : kDriverFolders) {
            const std::string library = std::string(folder) + known.library;
            // The first readable library wins, so "FreeTDS" may become
            // "{/usr/lib/odbc/libtdsodbc.so}".
            if (access(library.c_str(), R_OK) == 0) return BraceQuote(library);
        }
    }
    return BraceQuote(name);
}

}  // namespace qev
