/*
 * Implements the engine layer's connection and query over ODBC. A connection owns one database
 * handle, which ConnectWith opens and Disconnect drops; each query owns a statement handle
 * allocated from it, so the connection must be open before a query is prepared. A query goes
 * through SQL text, Prepare, the Bind calls, a run, fetches and then the column getters. Bind and
 * Run both prepare again when the SQL text has changed, and the row counter kept by the fetches
 * lets FetchAbsolute work on forward-only cursors.
 */
#include "DBEngine_OE.h"

#include <cstring>

#include "VaultSettings.h"
#include "rtl/TextRules.h"
#include "rtl/PathParts.h"

namespace qev {
namespace {

// BindTimeStamp hands the driver the address of a TDBETimeStamp as if it were the ODBC structure,
// so size and layout must stay the same.
static_assert(sizeof(TDBETimeStamp) == sizeof(SQL_TIMESTAMP_STRUCT));
static_assert(offsetof(TDBETimeStamp, fraction) == offsetof(SQL_TIMESTAMP_STRUCT, fraction));

}  // namespace

std::unique_ptr<TDBEQuery> TOEConnection::CreateQuery() {
    return std::make_unique<TOEQuery>(*this);
}

bool TOEConnection::Disconnect() {
    dbc_.Reset();
    connected_ = false;
    return true;
}

bool TOEConnection::BeginTransaction() {
    if (!dbc_) return false;
    // No explicit begin exists in ODBC: with autocommit off, the next statement opens the
    // transaction, which lasts until EndTransaction.
    return OdbcOk(SQLSetConnectAttr(Handle(), SQL_ATTR_AUTOCOMMIT,
                                    reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
                                    SQL_IS_UINTEGER));
}

bool TOEConnection::EndTransaction(SQLSMALLINT completion) {
    if (!dbc_) return false;
    // The transaction must be ended before autocommit returns, because switching autocommit on
    // commits whatever is still open, even work meant to be rolled back. The result tells only how
    // this call went.
    const bool ended = OdbcOk(SQLEndTran(SQL_HANDLE_DBC, Handle(), completion));
    // Back to one commit per statement whatever happened.
    SQLSetConnectAttr(Handle(), SQL_ATTR_AUTOCOMMIT,
                      reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER);
    return ended;
}

bool TOEConnection::Commit() { return EndTransaction(SQL_COMMIT); }
bool TOEConnection::Rollback() { return EndTransaction(SQL_ROLLBACK); }

bool TOEConnection::ConnectWith(const std::string& connectionString, bool readOnly) {
    // The old connection is dropped first, so a failed attempt leaves the object disconnected,
    // with the reason in lastError_.
    dbc_.Reset();
    connected_ = false;
    lastError_.clear();
    try {
        SQLHENV env = OdbcEnvironment();
        if (!env) throw OdbcError("no ODBC environment", "");
        OdbcHandle dbc = OdbcHandle::Allocate(SQL_HANDLE_DBC, env);
        // Login timeout in seconds; like the access mode below, it is set before connecting so
        // that it applies to this login.
        SQLSetConnectAttr(dbc.Get(), SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(10), 0);
        if (readOnly)
            SQLSetConnectAttr(dbc.Get(), SQL_ATTR_ACCESS_MODE,
                              reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
        SQLCHAR out[1024];
        SQLSMALLINT outLen = 0;
        std::string in = connectionString;
        const SQLRETURN r =
            SQLDriverConnect(dbc.Get(), nullptr, reinterpret_cast<SQLCHAR*>(in.data()), SQL_NTS,
                             out, sizeof out, &outLen, SQL_DRIVER_NOPROMPT);
        // Wiped before OdbcCheck, which can throw, so this copy of the connection string is
        // cleared on failure as well.
        std::memset(in.data(), 0, in.size());
        OdbcCheck(r, SQL_HANDLE_DBC, dbc.Get(), "connect");
        // The member takes the handle only after a successful connect; until then the local owner
        // frees it if anything throws.
        dbc_ = std::move(dbc);
        readOnly_ = readOnly;
        connected_ = true;
    } catch (const OdbcError& e) {
        lastError_ = e.what();
    }
    return connected_;
}

bool TOEMsSQLConnection::Connect() {
    const VaultSettings settings = CurrentVaultSettings();
    // The dialect comes first because it builds the connection string. Database arrives without
    // its prefix: "MSSQL:\srv\db" has become "srv\db", split here into server and database.
    dialect_ = SqlDialect::ForServerDriver(settings.ServerDriver);
    const auto text = dialect_.ServerConnectionString(
        settings.ServerDriver, BackslashFolderPart(Database), BackslashNamePart(Database));
    if (!text) {
        connected_ = false;
        return false;
    }
    return ConnectWith(*text, false);
}

TOEQuery::TOEQuery(TOEConnection& connection) : TDBEQuery(connection), oeConnection_(connection) {}

void TOEQuery::Prepare() {
    if (!stmt_) stmt_ = OdbcHandle::Allocate(SQL_HANDLE_STMT, oeConnection_.Handle());
    // Closes any open cursor and drops the old bindings. The indicators may be cleared only after
    // that, since the driver holds pointers to them while parameters are bound.
    SQLFreeStmt(Stmt(), SQL_CLOSE);
    SQLFreeStmt(Stmt(), SQL_RESET_PARAMS);
    indicators_.clear();
    rowNumber_ = 0;
    // The same text keeps its prepared statement, so repeating a query costs no new SQLPrepare,
    // but its parameters must be bound again.
    if (isPrepared_ && prepared_ == SQL) return;
    // Cleared before the call so that a throwing SQLPrepare leaves the query marked unprepared and
    // the next use tries again.
    isPrepared_ = false;
    std::string text = SQL;
    OdbcCheck(SQLPrepare(Stmt(), reinterpret_cast<SQLCHAR*>(text.data()),
                         static_cast<SQLINTEGER>(text.size())),
              SQL_HANDLE_STMT, Stmt(), "prepare");
    prepared_ = SQL;
    isPrepared_ = true;
}

void TOEQuery::Run() {
    // Preparing here discards bindings, so SQL must be set before parameters are bound. The
    // SQL_CLOSE below keeps them, which lets an unchanged statement run again with the same
    // parameters.
    if (!isPrepared_ || prepared_ != SQL) Prepare();
    SQLFreeStmt(Stmt(), SQL_CLOSE);
    rowNumber_ = 0;
    Connection.CountStatement();
    const SQLRETURN r = SQLExecute(Stmt());
    if (r == SQL_NO_DATA) return;  // a searched update or delete that touched no row
    OdbcCheck(r, SQL_HANDLE_STMT, Stmt(), "execute");
}

bool TOEQuery::Execute() {
    try {
        Run();
        return true;
    } catch (const OdbcError&) {
        return false;
    }
}

void TOEQuery::ExecSQL() { Run(); }

bool TOEQuery::FetchNext() {
    if (!stmt_) return false;
    const SQLRETURN r = SQLFetch(Stmt());
    if (!OdbcOk(r)) return false;
    // Counts only rows really fetched since the last run; the end of the rows and an error both
    // leave it unchanged.
    ++rowNumber_;
    return true;
}

bool TOEQuery::FetchAbsolute(std::int32_t row) {
    // Forward-only cursors everywhere: a row behind the cursor is reached by running again.
    if (row < 1) return false;
    // With the cursor on row 5, asking for row 7 fetches twice, while row 3 runs the statement
    // again and fetches three times. Row 5 itself also runs again. Bound values are read anew
    // then, so they must still be alive.
    if (row <= rowNumber_ && !Execute()) return false;
    while (rowNumber_ < row)
        if (!FetchNext()) return false;
    return true;
}

void TOEQuery::GetInteger(int column, std::int32_t& value) {
    SQLINTEGER v = 0;
    SQLLEN ind = 0;
    OdbcCheck(SQLGetData(Stmt(), static_cast<SQLUSMALLINT>(column), SQL_C_SLONG, &v, 0, &ind),
              SQL_HANDLE_STMT, Stmt(), "read an integer");
    value = ind == SQL_NULL_DATA ? 0 : v;
}

// Reads a value of any length in pieces; false means NULL, with out empty. For 20000 characters
// the first piece yields 8191 bytes plus a terminator. The next chunk is 20000 - 8191 + 1 = 11810,
// and the final resize drops its terminator, leaving 20000.
bool TOEQuery::GetLong(int column, SQLSMALLINT cType, std::vector<std::uint8_t>& out) {
    out.clear();
    // The driver ends every character piece with a null byte, which takes up room but is not data;
    // binary pieces have none.
    const std::size_t terminator = cType == SQL_C_CHAR ? 1 : 0;
    // The first piece lands on the stack; the driver then reports how much is left, so a long
    // value gets storage of its exact size instead of a zero-filled guess.
    std::uint8_t first[8192];
    std::uint8_t* into = first;
    std::size_t chunk = sizeof first;
    for (;;) {
        SQLLEN ind = 0;
        const SQLRETURN r = SQLGetData(Stmt(), static_cast<SQLUSMALLINT>(column), cType, into,
                                       static_cast<SQLLEN>(chunk), &ind);
        if (r == SQL_NO_DATA) return true;
        OdbcCheck(r, SQL_HANDLE_STMT, Stmt(), "read a column");
        if (ind == SQL_NULL_DATA) {
            out.clear();
            return false;
        }
        const std::size_t room = chunk - terminator;
        // SQL_NO_TOTAL means the driver cannot tell the remaining length, so the piece is taken as
        // full and reading goes on.
        const bool whole = ind != SQL_NO_TOTAL && static_cast<std::size_t>(ind) <= room;
        const std::size_t got = whole ? static_cast<std::size_t>(ind) : room;
        if (into == first)
            out.assign(first, first + got);
        else
            out.resize(out.size() - chunk + got);
        if (whole) return true;
        // Truncated: ask for the rest, sized by the reported remainder (or twice the piece).
        chunk = ind != SQL_NO_TOTAL ? static_cast<std::size_t>(ind) - room + terminator : 2 * chunk;
        const std::size_t at = out.size();
        out.resize(at + chunk);
        // Taken after the resize, which may move the storage.
        into = out.data() + at;
    }
}

void TOEQuery::GetString(int column, std::string& value) {
    std::vector<std::uint8_t> bytes;
    GetLong(column, SQL_C_CHAR, bytes);
    value.assign(bytes.begin(), bytes.end());
}

void TOEQuery::GetShortString(int column, char* buffer, std::size_t maxLen) {
    std::string text;
    GetString(column, text);
    // The length must fit the single byte in front, so maxLen may be at most 255. With maxLen 4,
    // "abcé" (5 bytes) is cut to "abc" and the length byte is 3. No terminator is written.
    const std::size_t len = CutUtf8(text, maxLen).size();
    buffer[0] = static_cast<char>(static_cast<unsigned char>(len));
    std::memcpy(buffer + 1, text.data(), len);
}

void TOEQuery::GetTimeStamp(int column, TDBETimeStamp& value) {
    SQL_TIMESTAMP_STRUCT ts{};
    SQLLEN ind = 0;
    OdbcCheck(SQLGetData(Stmt(), static_cast<SQLUSMALLINT>(column), SQL_C_TYPE_TIMESTAMP, &ts,
                         sizeof ts, &ind),
              SQL_HANDLE_STMT, Stmt(), "read a timestamp");
    if (ind == SQL_NULL_DATA) ts = SQL_TIMESTAMP_STRUCT{};
    value.year = ts.year;
    value.month = ts.month;
    value.day = ts.day;
    value.hour = ts.hour;
    value.minute = ts.minute;
    value.second = ts.second;
    value.fraction = ts.fraction;
}

void TOEQuery::GetDateTime(int column, TDateTime& value) {
    TDBETimeStamp ts;
    GetTimeStamp(column, ts);
    value = ODBCTimeStampToDateTime(ts);
}

void TOEQuery::GetDouble(int column, double& value) {
    double v = 0;
    SQLLEN ind = 0;
    OdbcCheck(SQLGetData(Stmt(), static_cast<SQLUSMALLINT>(column), SQL_C_DOUBLE, &v, 0, &ind),
              SQL_HANDLE_STMT, Stmt(), "read a number");
    value = ind == SQL_NULL_DATA ? 0.0 : v;
}

void TOEQuery::GetStream(int column, std::vector<std::uint8_t>& stream) {
    GetLong(column, SQL_C_BINARY, stream);
}

void TOEQuery::GetMemo(int column, std::string& value) { GetString(column, value); }

// The driver keeps this address until the statement runs, so adding an entry for another parameter
// must not move existing ones.
SQLLEN& TOEQuery::Indicator(int param) { return indicators_[param]; }

void TOEQuery::Bind(int param, SQLSMALLINT cType, SQLSMALLINT sqlType, SQLULEN size,
                    SQLSMALLINT digits, const void* data, SQLLEN length) {
    // Must come before binding, because Prepare resets all parameters.
    if (!isPrepared_ || prepared_ != SQL) Prepare();
    SQLLEN& ind = Indicator(param);
    ind = length;
    // Stands in for the null pointer an empty vector may give; static because the driver reads it
    // only at execution.
    static std::uint8_t empty = 0;
    SQLPOINTER p = const_cast<void*>(data ? data : &empty);
    OdbcCheck(SQLBindParameter(Stmt(), static_cast<SQLUSMALLINT>(param), SQL_PARAM_INPUT, cType,
                               sqlType, size, digits, p, length, &ind),
              SQL_HANDLE_STMT, Stmt(), "bind a parameter");
}

void TOEQuery::BindInteger(int param, const std::int32_t& value) {
    Bind(param, SQL_C_SLONG, SQL_INTEGER, 0, 0, &value, 0);
}

void TOEQuery::BindString(int param, const std::string& value) {
    const SQLLEN len = static_cast<SQLLEN>(value.size());
    // An empty text is declared with size 1 but sent with length 0, so it arrives as an empty
    // value, not NULL.
    Bind(param, SQL_C_CHAR, SQL_VARCHAR, value.empty() ? 1 : value.size(), 0, value.data(), len);
}

void TOEQuery::BindTimeStamp(int param, const TDBETimeStamp& value) {
    // 23 is the length of "yyyy-mm-dd hh:mm:ss.fff", and 3 its fractional digits.
    Bind(param, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3, &value,
         sizeof(SQL_TIMESTAMP_STRUCT));
}

void TOEQuery::BindDouble(int param, const double& value) {
    Bind(param, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &value, 0);
}

void TOEQuery::BindStream(int param, const std::vector<std::uint8_t>& stream) {
    const SQLLEN len = static_cast<SQLLEN>(stream.size());
    Bind(param, SQL_C_BINARY, SQL_LONGVARBINARY, stream.empty() ? 1 : stream.size(), 0,
         stream.data(), len);
}

void TOEQuery::BindMemoStream(int param, const std::vector<std::uint8_t>& stream) {
    const SQLLEN len = static_cast<SQLLEN>(stream.size());
    Bind(param, SQL_C_CHAR, SQL_LONGVARCHAR, stream.empty() ? 1 : stream.size(), 0, stream.data(),
         len);
}

}  // namespace qev
