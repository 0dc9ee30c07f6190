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
    if (!env) return false;
    SQLCHAR desc[256];
    SQLCHAR attrs[1024];
    SQLSMALLINT descLen = 0, attrsLen = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (OdbcOk(
        SQLDrivers(env, direction, desc, sizeof desc, &descLen, attrs, sizeof attrs, &attrsLen))) {
        direction = SQL_FETCH_NEXT;
        if (SameTextNoCase(reinterpret_cast<char*>(desc), name)) return true;
    }
    return false;
}

struct KnownDriver {
    const char* name;
    const char* library;
};
constexpr std::array<KnownDriver, 4> kKnownDrivers = {{
    {"SQLite3", "libsqlite3odbc.so"},
    {"PostgreSQL Unicode", "psqlodbcw.so"},
    {"PostgreSQL ANSI", "psqlodbca.so"},
    {"FreeTDS", "libtdsodbc.so"},
}};
constexpr std::array<const char*, 4> kDriverFolders = {"/usr/lib/x86_64-linux-gnu/odbc/",
                                                       "/usr/lib/aarch64-linux-gnu/odbc/",
                                                       "/usr/lib/odbc/", "/usr/local/lib/odbc/"};

}  // namespace

SqlDialect SqlDialect::ForServerDriver(std::string_view driver) {
    if (ContainsNoCase(driver, "postgres") || ContainsNoCase(driver, "psqlodbc"))
        return SqlDialect(SqlDialectKind::PostgreSql);
    return SqlDialect(SqlDialectKind::SqlServer);
}

std::string SqlDialect::NameEquals(std::string_view column) const {
    const std::string c(column);
    // SQLite and SQL Server columns carry a case-insensitive collation; PostgreSQL's index is on lower().
    if (kind_ == SqlDialectKind::PostgreSql) return "lower(" + c + ")=lower(?)";
    return c + "=?";
}

std::string SqlDialect::NameLike(std::string_view column) const {
    const std::string c(column);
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
            return "CHARINDEX(NCHAR(0), " + c + " COLLATE Latin1_General_BIN)=0";
        case SqlDialectKind::FileDatabase: break;
    }
    return "instr(" + c + ", char(0))=0";
}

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
                if (kind_ == SqlDialectKind::SqlServer) p += '\\';
                p += ch;
                break;
            default: p += ch;
        }
    }
    return p;
}

std::string SqlDialect::DeleteTree() const {
    switch (kind_) {
        case SqlDialectKind::PostgreSql:
            return "WITH RECURSIVE Tree(TreeID) AS (SELECT CAST(? AS integer) UNION SELECT "
                   "Items.\"ID\" FROM Items "
                   "JOIN Tree ON Items.\"ParentID\"=Tree.TreeID) DELETE FROM Items WHERE \"ID\" IN "
                   "(SELECT TreeID FROM Tree)";
        case SqlDialectKind::SqlServer:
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

std::string SqlDialect::ContentColumn() const {
    return ContentIsHexText() ? "hex(\"Data\")" : "\"Data\"";
}

bool DecodeHexText(std::string_view text, std::vector<std::uint8_t>& out) {
    static const std::array<std::int8_t, 256> digit = [] {
        std::array<std::int8_t, 256> d{};
        d.fill(-1);
        for (int i = 0; i < 10; ++i) d['0' + i] = static_cast<std::int8_t>(i);
        for (int i = 0; i < 6; ++i) d['a' + i] = d['A' + i] = static_cast<std::int8_t>(10 + i);
        return d;
    }();
    out.clear();
    if (text.size() % 2) return false;
    out.resize(text.size() / 2);
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    int bad = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int hi = digit[in[2 * i]], lo = digit[in[2 * i + 1]];
        bad |= hi | lo;
        out[i] = static_cast<std::uint8_t>((hi << 4) | lo);
    }
    if (bad < 0) {
        out.clear();
        return false;
    }
    return true;
}

std::optional<std::string> SqlDialect::FileConnectionString(std::string_view driver,
                                                            std::string_view path, bool readOnly,
                                                            std::string_view user,
                                                            std::string_view password) const {
    // The SQLite3 driver takes values literally up to the next ";" (braces included), so the path
    // travels percent-encoded inside a URI, and other values must not hold ";" or braces.
    if (!PlainValueIsSafe(user) || !PlainValueIsSafe(password)) return std::nullopt;
    std::string s = "DRIVER=" + DriverAttribute(driver);
    s += ";Database=" + SqliteFileUri(path, readOnly);
    // NoCreat: a mistyped path never makes an empty database.
    s += ";NoCreat=1;SyncPragma=NORMAL;StepAPI=1;Timeout=10000";
    if (!user.empty()) s += ";UID=" + std::string(user);
    if (!password.empty()) s += ";PWD=" + std::string(password);
    return s;
}

std::optional<std::string> SqlDialect::ServerConnectionString(std::string_view driver,
                                                              std::string_view server,
                                                              std::string_view database) const {
    std::string s = "DRIVER=" + DriverAttribute(driver);
    if (kind_ == SqlDialectKind::PostgreSql) {
        // psqlODBC takes the server and database values literally, braces included.
        if (!PlainValueIsSafe(server) || !PlainValueIsSafe(database)) return std::nullopt;
        s += ";Servername=" + std::string(server) + ";Database=" + std::string(database);
        s += ";ByteaAsLongVarBinary=1;UseDeclareFetch=0;UseServerSidePrepare=1";
        return s;
    }
    s += ";Server=" + BraceQuote(server) + ";Database=" + BraceQuote(database) +
         ";ClientCharset=UTF-8";
    return s;
}

std::string BraceQuote(std::string_view value) {
    std::string q = "{";
    for (char ch : value) {
        q += ch;
        if (ch == '}') q += '}';
    }
    q += '}';
    return q;
}

std::string SqliteFileUri(std::string_view path, bool readOnly) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char ch : path) {
        if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
            uri += static_cast<char>(ch);
        } else {
            uri += '%';
            uri += hex[ch >> 4];
            uri += hex[ch & 15];
        }
    }
    // mode=rw never creates a file; mode=ro makes the driver refuse every write.
    uri += readOnly ? "?mode=ro" : "?mode=rw";
    return uri;
}

std::string DriverAttribute(std::string_view name) {
    if (name.empty() || name.front() == '/' || DriverRegistered(name)) return BraceQuote(name);
    for (const KnownDriver& known : kKnownDrivers) {
        if (!SameTextNoCase(known.name, name)) continue;
        for (const char* folder : kDriverFolders) {
            const std::string library = std::string(folder) + known.library;
            if (access(library.c_str(), R_OK) == 0) return BraceQuote(library);
        }
    }
    return BraceQuote(name);
}

}  // namespace qev
