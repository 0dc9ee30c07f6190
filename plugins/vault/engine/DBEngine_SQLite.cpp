/*
 * Runs SQL against an SQLite file and copies each row out of SQLite as soon as the statement
 * reaches it, so that getters read the copy and not the statement. A run goes from EnsurePrepared
 * to StepLock, which makes the step join the shared read transaction or end it, then to
 * sqlite3_step and TakeRow; FetchNext hands out the copied row or copies the next. Queries of a
 * connection share its active_ pointer, and its hold_ mutex guards the read transaction that a
 * watcher thread ends on time. Connections find each other through a process-wide list, whose lock
 * is taken before a connection's hold_. Connect must come before a query is prepared, and a
 * connection must outlive its queries.
 */
#include "DBEngine_SQLite.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qev {
namespace {

// A file without any write permission bit is read-only (whoever we run as).
bool FileIsReadOnly(const std::string& path) {
    // The mask covers the write bits of owner, group and others: mode 0644 leaves 0200 and counts
    // as writable, 0444 leaves 0. A failed stat gives false, so a missing path goes on to a
    // read-write open and fails there.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

// Days since 30 December 1899 of a Julian day number.
constexpr double kJulianDayOfDateTimeZero = 2415018.5;

// The connected connections of this process, so that a write through one can end the runs of
// reads of the others to the same file instead of waiting for them.
struct Connections {
    // Taken before a connection's hold_, as StepLock does; taking them the other way round could
    // deadlock two threads.
    std::mutex lock;
    std::vector<TSQLiteConnection*> all;
};

Connections& LiveConnections() {
    static Connections connections;
    return connections;
}

// Reads exactly count decimal digits from at. A text too short or a character that is no digit
// gives -1, so callers can test presence and range together: "07" gives 7, "7-" gives -1.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

// The fraction is in nanoseconds and is cut, not rounded, to milliseconds: 123999999 gives ".123".
// The remainder by 1000 keeps it to three digits.
std::string TimeStampText(const TDBETimeStamp& ts) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u.%03u", ts.year, ts.month,
                  ts.day, ts.hour, ts.minute, ts.second, ts.fraction / 1000000u % 1000u);
    return text;
}

// On false, ts may hold the fields read before the mismatch, so a caller that goes on must clear
// it.
bool ParseTimeStampText(std::string_view text, TDBETimeStamp& ts) {
    ts = TDBETimeStamp{};
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    // The digit checks come first on purpose: a valid day proves at least 10 characters, which
    // makes reading text[4] and text[7] valid.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || text[4] != '-' ||
        text[7] != '-')
        return false;
    ts.year = static_cast<std::int16_t>(year);
    ts.month = static_cast<std::uint16_t>(month);
    ts.day = static_cast<std::uint16_t>(day);
    // The text may end after the date (10 characters), the minutes (16) or the seconds (19); each
    // later index is read only once the length is known to reach it.
    if (text.size() == 10) return true;
    if (text[10] != ' ' && text[10] != 'T') return false;
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || text.size() < 16 || text[13] != ':')
        return false;
    ts.hour = static_cast<std::uint16_t>(hour);
    ts.minute = static_cast<std::uint16_t>(minute);
    if (text.size() == 16) return true;
    const int second = Digits(text, 17, 2);
    if (text[16] != ':' || second < 0 || second > 59) return false;
    ts.second = static_cast<std::uint16_t>(second);
    if (text.size() == 19) return true;
    if (text[19] != '.' || text.size() == 20) return false;
    // Each digit weighs a tenth of the one before: ".123" adds 100000000, 20000000 and 3000000
    // nanoseconds. After nine digits scale is 0, so further digits add nothing but must still be
    // digits.
    std::uint32_t nanos = 0, scale = 100000000;
    for (std::size_t i = 20; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        nanos += static_cast<std::uint32_t>(text[i] - '0') * scale;
        scale /= 10;
    }
    ts.fraction = nanos;
    return true;
}

// The watcher thread must be joined before its std::thread member is destroyed, or the program
// terminates; Disconnect does that.
TSQLiteConnection::~TSQLiteConnection() { Disconnect(); }

// Called by other connections from their own threads; taking hold_ makes it wait for a step in
// progress here.
void TSQLiteConnection::EndReadHold() {
    std::lock_guard<std::mutex> lock(hold_);
    EndHoldLocked();
}

// The caller holds hold_. Without a hold it returns before touching db_, so it can also run while
// disconnected. The rollback after a failed commit keeps the transaction from staying open.
void TSQLiteConnection::EndHoldLocked() {
    if (!holding_) return;
    holding_ = false;
    // Nothing was written in it: committing only lets go of the lock.
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Other connections' holds are ended before this one's hold_ is taken: two writers each keeping
// their own mutex while wanting the other's would deadlock. The returned lock must live until the
// step is over, so that the watcher cannot commit in the middle of it.
std::unique_lock<std::mutex> TSQLiteConnection::StepLock(bool reads) {
    // Two empty optionals compare equal, so without this test connections of unknown identity
    // would count as the same file.
    if (!reads && identity_) {
        Connections& c = LiveConnections();
        std::lock_guard<std::mutex> all(c.lock);
        for (TSQLiteConnection* other : c.all)
            if (other != this && other->identity_ == identity_) other->EndReadHold();
    }
    // A read begins a transaction only when none is open: inside one begun by BeginTransaction
    // autocommit is off and the read simply runs in it. If BEGIN fails the read still goes ahead,
    // in a transaction of its own.
    std::unique_lock<std::mutex> lock(hold_);
    if (!reads) {
        EndHoldLocked();
    } else if (!holding_ && db_ && sqlite3_get_autocommit(db_) &&
               sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) {
        holding_ = true;
        // Set only when the hold begins, so later reads do not extend it: reads at 0 ms and 8 ms
        // both see it end at 10 ms. A steady stream of reads thus still lets writers in.
        holdEnds_ = std::chrono::steady_clock::now() + kReadHold;
        // The thread starts with the first hold and then serves later ones. It sleeps without a
        // time limit while nothing is held, so it must be woken to learn the new end.
        if (!watcher_.joinable())
            watcher_ = std::thread([this] { WatchHolds(); });
        else
            holdChanged_.notify_all();
    }
    return lock;
}

// Owns hold_ except while waiting, so it cannot end a hold during a step. The state is tested
// again after every wake, which makes spurious wakeups harmless.
void TSQLiteConnection::WatchHolds() {
    std::unique_lock<std::mutex> lock(hold_);
    while (!stopping_) {
        if (!holding_) {
            holdChanged_.wait(lock);
        } else if (std::chrono::steady_clock::now() >= holdEnds_) {
            EndHoldLocked();
        } else {
            // A copy, because the wait releases hold_ and another thread may then change
            // holdEnds_.
            const auto ends = holdEnds_;
            holdChanged_.wait_until(lock, ends);
        }
    }
}

// stopping_ is set under hold_ so that the watcher cannot miss it between its test and its wait.
// The join comes after the lock is released, since the watcher needs hold_ to leave its loop.
// Clearing the flag afterwards lets a new connect start a watcher again.
void TSQLiteConnection::StopWatching() {
    {
        std::lock_guard<std::mutex> lock(hold_);
        stopping_ = true;
        EndHoldLocked();
    }
    holdChanged_.notify_all();
    if (watcher_.joinable()) watcher_.join();
    stopping_ = false;
}

std::unique_ptr<TDBEQuery> TSQLiteConnection::CreateQuery() {
    return std::make_unique<TSQLiteQuery>(*this);
}

// Used for transaction commands. The shared read transaction has to end first, because SQLite does
// not nest transactions and would refuse a BEGIN inside it.
bool TSQLiteConnection::Run(const char* sql) {
    if (!db_) return false;
    EndActiveStatement();
    const std::unique_lock<std::mutex> lock = StepLock(false);
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void TSQLiteConnection::EndActiveStatement(TSQLiteQuery* except) {
    if (active_ && active_ != except) active_->EndStatement();
}

// Works on a local handle and sets db_ only after every required step has succeeded, so a failed
// connect leaves the object disconnected with the reason in lastError_.
bool TSQLiteConnection::Connect() {
    Disconnect();
    lastError_.clear();
    dialect_ = SqlDialect::ForFileDatabase();
    const bool readOnly = FileIsReadOnly(Database);
    // Never a URI, never created: a mistyped path makes no empty database.
    const std::string path = Database.rfind("file:", 0) == 0 ? "./" + Database : Database;
    // The full mutex is needed because callers and the watcher thread share the handle, and some
    // calls, such as binds and resets, are made without hold_.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_PRIVATECACHE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    // A failed open usually still yields a handle, which carries the message and must be closed.
    // The message is copied before the close; closing a null handle does nothing.
    auto fail = [&](const char* what) {
        lastError_ = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close_v2(db);
        return false;
    };
    if (rc != SQLITE_OK) return fail("open");
    // A locked file is retried for up to 10 seconds before a call fails as busy.
    sqlite3_busy_timeout(db, 10000);
    // A quoted name is always a column: a misspelt or missing column is an error, not a text.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_extended_result_codes(db, 1);
    // Reading the schema tells a database from any other file.
    if (sqlite3_exec(db, "Select count(*) From sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        return fail("not a database");
    if (readOnly) {
        if (sqlite3_exec(db, "PRAGMA query_only=1", nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail("read-only");
    } else {
        // A rollback journal: every committed write is in the database file itself, so a copy
        // of that file alone is whole. Files made from older templates are switched here.
        sqlite3_stmt* st = nullptr;
        bool journal = false;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=DELETE", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            journal = mode && sqlite3_stricmp(mode, "delete") == 0;
        }
        sqlite3_finalize(st);
        if (!journal) return fail("journal mode");
        if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail("synchronous");
    }
    // Up to 16 MiB of the file's pages stay with the connection, so that items read again cost
    // no system call (the lock that shared reads hold keeps them valid).
    sqlite3_exec(db, "PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);
    db_ = db;
    readOnly_ = readOnly;
    connected_ = true;
    open_ = OpenDatabaseFile(Database);
    identity_ = IdentityOfFile(Database);
    // Joins the list last, once identity_ is set, because writers on other connections compare it
    // under this lock.
    Connections& c = LiveConnections();
    std::lock_guard<std::mutex> all(c.lock);
    c.all.push_back(this);
    return true;
}

// The order matters: leaving the list first keeps other connections from calling in during the
// teardown, and the watcher is joined before db_ is closed because it uses that handle. Calling it
// while not connected is harmless and returns true.
bool TSQLiteConnection::Disconnect() {
    {
        Connections& c = LiveConnections();
        std::lock_guard<std::mutex> all(c.lock);
        c.all.erase(std::remove(c.all.begin(), c.all.end(), this), c.all.end());
    }
    EndActiveStatement();
    StopWatching();
    open_.Release();
    identity_.reset();
    if (db_) {
        // Statements of queries still alive are finalized by them; close_v2 waits for that.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    connected_ = false;
    return true;
}

bool TSQLiteConnection::BeginTransaction() { return Run("BEGIN"); }
bool TSQLiteConnection::Commit() { return Run("COMMIT"); }
bool TSQLiteConnection::Rollback() { return sqlite3_get_autocommit(db_) ? false : Run("ROLLBACK"); }

TSQLiteQuery::TSQLiteQuery(TSQLiteConnection& connection)
    : TDBEQuery(connection), sqliteConnection_(connection) {}

// Clears the connection's active_ if it points here, so no dangling pointer stays behind.
TSQLiteQuery::~TSQLiteQuery() {
    EndStatement();
    sqlite3_finalize(stmt_);
}

void TSQLiteQuery::Check(int rc, const char* what) const {
    if (rc == SQLITE_OK) return;
    sqlite3* db = sqliteConnection_.Handle();
    throw SqliteError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "not connected"));
}

// Bindings survive the reset, and so do row_ and hasRow_: the last row of a result stays readable
// although its statement has already ended.
void TSQLiteQuery::EndStatement() {
    if (stmt_ && stepped_) sqlite3_reset(stmt_);
    stepped_ = statementRow_ = false;
    if (sqliteConnection_.active_ == this) sqliteConnection_.active_ = nullptr;
}

// With unchanged text the compiled statement is kept but its parameters go back to NULL, so they
// must be bound again after this call.
void TSQLiteQuery::Prepare() {
    EndStatement();
    hasRow_ = rowPending_ = false;
    rowNumber_ = 0;
    if (stmt_ && prepared_ == SQL) {
        sqlite3_clear_bindings(stmt_);
        return;
    }
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    prepared_.clear();
    sqlite3* db = sqliteConnection_.Handle();
    if (!db) throw SqliteError("prepare: not connected");
    Check(sqlite3_prepare_v3(db, SQL.data(), static_cast<int>(SQL.size()),
                             SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr),
          "prepare");
    // Text that is empty or holds only comments compiles without an error but yields no statement.
    if (!stmt_) throw SqliteError("prepare: no statement in the text");
    prepared_ = SQL;
}

// Every bind and run passes here. SQLite refuses to bind to a statement that has been stepped, so
// one still in progress is reset first. Unlike Prepare this keeps the bindings, so a rerun needs
// only the changed parameters bound.
void TSQLiteQuery::EnsurePrepared() {
    if (!stmt_ || prepared_ != SQL) {
        Prepare();
    } else if (stepped_) {
        EndStatement();
        hasRow_ = rowPending_ = false;
    }
}

// The caller holds hold_. With three rows, Run copies row 1 and steps to 2, the second fetch
// copies 2 and steps to 3, the third copies 3, meets the end and resets the statement. An error in
// stepping on therefore shows one row early, and the row just copied is dropped with it.
void TSQLiteQuery::TakeRow() {
    const int columns = sqlite3_column_count(stmt_);
    row_.resize(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        Value& v = row_[static_cast<std::size_t>(c)];
        v.type = sqlite3_column_type(stmt_, c);
        switch (v.type) {
            case SQLITE_INTEGER: v.integer = sqlite3_column_int64(stmt_, c); break;
            case SQLITE_FLOAT: v.real = sqlite3_column_double(stmt_, c); break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                // The text is asked for before its length, so that the length is that of the UTF-8
                // form. A blob of no bytes comes back as a null pointer and is stored as empty.
                const void* p = v.type == SQLITE_TEXT
                                    ? static_cast<const void*>(sqlite3_column_text(stmt_, c))
                                    : sqlite3_column_blob(stmt_, c);
                const int n = sqlite3_column_bytes(stmt_, c);
                v.bytes.assign(p ? static_cast<const char*>(p) : "",
                               p ? static_cast<std::size_t>(n) : 0);
                break;
            }
            // NULL leaves the other fields with values of an earlier row, so getters must go by
            // type before reading them.
            default: break;
        }
    }
    hasRow_ = true;
    const int rc = sqlite3_step(stmt_);
    statementRow_ = rc == SQLITE_ROW;
    if (statementRow_) {
        sqliteConnection_.active_ = this;
        return;
    }
    // Copied before the reset, which can replace the connection's message.
    const std::string message = sqlite3_errmsg(sqliteConnection_.Handle());
    EndStatement();
    if (rc != SQLITE_DONE) {
        hasRow_ = false;
        throw SqliteError("fetch: " + message);
    }
}

void TSQLiteQuery::Run() {
    EnsurePrepared();
    // A statement of another query standing on a row holds the implicit transaction open, and
    // a write would then commit only when that statement ends.
    sqliteConnection_.EndActiveStatement(this);
    hasRow_ = rowPending_ = false;
    rowNumber_ = 0;
    Connection.CountStatement();
    // Held through the first step and the copying of its row. A statement that writes ends the
    // read holds here and so commits by itself, unless a transaction was begun.
    const std::unique_lock<std::mutex> lock =
        sqliteConnection_.StepLock(sqlite3_stmt_readonly(stmt_) != 0);
    stepped_ = true;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        TakeRow();
        rowPending_ = true;
        return;
    }
    const std::string message = sqlite3_errmsg(sqliteConnection_.Handle());
    EndStatement();
    if (rc != SQLITE_DONE) throw SqliteError("execute: " + message);
}

// True means the statement ran, even when it gave no row; ExecSQL throws on the same failure and
// keeps the message.
bool TSQLiteQuery::Execute() {
    try {
        Run();
        return true;
    } catch (const SqliteError&) {
        return false;
    }
}

void TSQLiteQuery::ExecSQL() { Run(); }

// The first call after a run only hands out the row Run has already copied. False means the end of
// the rows, a failure, or that another query ended the statement.
bool TSQLiteQuery::FetchNext() {
    if (rowPending_) {
        rowPending_ = false;
        ++rowNumber_;
        return true;
    }
    hasRow_ = false;
    if (!statementRow_) return false;
    try {
        // Takes the plain mutex and not StepLock, since this continues a statement already begun
        // and must not start a new hold.
        const std::lock_guard<std::mutex> lock(sqliteConnection_.hold_);
        TakeRow();
    } catch (const SqliteError&) {
        return false;
    }
    ++rowNumber_;
    return true;
}

// Rows count from 1. Going back, or to the current row, runs the statement again with the same
// bindings: from row 5 to row 3 it restarts at 0 and fetches three times.
bool TSQLiteQuery::FetchAbsolute(std::int32_t row) {
    if (row < 1) return false;
    if (row <= rowNumber_ && !Execute()) return false;
    while (rowNumber_ < row)
        if (!FetchNext()) return false;
    return true;
}

// Columns count from 1. The reference holds only until the next row is copied into row_.
const TSQLiteQuery::Value& TSQLiteQuery::At(int column) const {
    if (!hasRow_) throw SqliteError("read a column: no current row");
    if (column < 1 || static_cast<std::size_t>(column) > row_.size())
        throw SqliteError("read a column: no column " + std::to_string(column));
    return row_[static_cast<std::size_t>(column - 1)];
}

void TSQLiteQuery::GetInteger(int column, std::int32_t& value) {
    const Value& v = At(column);
    switch (v.type) {
        case SQLITE_INTEGER: value = static_cast<std::int32_t>(v.integer); break;
        // Converting a double outside the target range is undefined in C++, so such values,
        // infinities and NaN give 0. Others are cut toward zero: -2.9 gives -2.
        case SQLITE_FLOAT:
            value = std::isfinite(v.real) && std::fabs(v.real) < 2147483648.0
                        ? static_cast<std::int32_t>(v.real)
                        : 0;
            break;
        // Takes the leading number, so "12abc" gives 12 and text without one gives 0.
        case SQLITE_TEXT:
            value = static_cast<std::int32_t>(std::strtol(v.bytes.c_str(), nullptr, 10));
            break;
        default: value = 0;
    }
}

void TSQLiteQuery::GetString(int column, std::string& value) {
    const Value& v = At(column);
    switch (v.type) {
        case SQLITE_TEXT:
        case SQLITE_BLOB: value = v.bytes; break;
        case SQLITE_INTEGER: value = std::to_string(v.integer); break;
        // Fifteen significant digits give 0.1 as "0.1", where seventeen would show its binary
        // rounding.
        case SQLITE_FLOAT: {
            char text[32];
            std::snprintf(text, sizeof text, "%.15g", v.real);
            value = text;
            break;
        }
        default: value.clear();
    }
}

// Writes a length byte and then the text without a terminator, so buffer needs maxLen + 1 bytes
// and maxLen must not exceed 255.
void TSQLiteQuery::GetShortString(int column, char* buffer, std::size_t maxLen) {
    const Value& v = At(column);
    std::string converted;
    const std::string* text = &v.bytes;
    if (v.type != SQLITE_TEXT && v.type != SQLITE_BLOB) {
        GetString(column, converted);
        text = &converted;
    }
    std::size_t len = text->size();
    // The cut moves back to the start of a UTF-8 character: for the bytes 61 C3 A9 and maxLen 2,
    // the byte after the cut is a continuation byte, so one byte is kept.
    if (len > maxLen) {
        len = maxLen;
        while (len > 0 && (static_cast<unsigned char>((*text)[len]) & 0xC0) == 0x80) --len;
    }
    buffer[0] = static_cast<char>(static_cast<unsigned char>(len));
    if (len) std::memcpy(buffer + 1, text->data(), len);
}

// NULL, unreadable text and numbers out of range give a zeroed timestamp. A number counts days
// from noon: 2415020.0 less 2415018.5 is 1.5, noon on 31 December 1899.
void TSQLiteQuery::GetTimeStamp(int column, TDBETimeStamp& value) {
    const Value& v = At(column);
    value = TDBETimeStamp{};
    switch (v.type) {
        case SQLITE_TEXT:
            if (!ParseTimeStampText(v.bytes, value)) value = TDBETimeStamp{};
            break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            const double day = v.type == SQLITE_FLOAT ? v.real : static_cast<double>(v.integer);
            if (std::isfinite(day) && day > kJulianDayOfDateTimeZero - 700000 &&
                day < kJulianDayOfDateTimeZero + 3000000)
                value = DateTimeToODBCTimeStamp(day - kJulianDayOfDateTimeZero);
            break;
        }
        default: break;
    }
}

void TSQLiteQuery::GetDateTime(int column, TDateTime& value) {
    TDBETimeStamp ts;
    GetTimeStamp(column, ts);
    value = ODBCTimeStampToDateTime(ts);
}

void TSQLiteQuery::GetDouble(int column, double& value) {
    const Value& v = At(column);
    switch (v.type) {
        case SQLITE_INTEGER: value = static_cast<double>(v.integer); break;
        case SQLITE_FLOAT: value = v.real; break;
        case SQLITE_TEXT: value = std::strtod(v.bytes.c_str(), nullptr); break;
        default: value = 0;
    }
}

// The view points into row_ and becomes invalid with the next fetch or run; GetStream makes a
// copy. Numbers and NULL give an empty view.
std::span<const std::uint8_t> TSQLiteQuery::GetStreamView(int column) {
    const Value& v = At(column);
    if (v.type != SQLITE_TEXT && v.type != SQLITE_BLOB) return {};
    return {reinterpret_cast<const std::uint8_t*>(v.bytes.data()), v.bytes.size()};
}

void TSQLiteQuery::GetStream(int column, std::vector<std::uint8_t>& stream) {
    const std::span<const std::uint8_t> bytes = GetStreamView(column);
    stream.assign(bytes.begin(), bytes.end());
}

void TSQLiteQuery::GetMemo(int column, std::string& value) { GetString(column, value); }

void TSQLiteQuery::BindInteger(int param, const std::int32_t& value) {
    EnsurePrepared();
    Check(sqlite3_bind_int(stmt_, param, value), "bind an integer");
}

// SQLite keeps only the pointer, so value must stay alive and unchanged through every run that
// uses it, including the rerun FetchAbsolute may make.
void TSQLiteQuery::BindString(int param, const std::string& value) {
    EnsurePrepared();
    Check(sqlite3_bind_text(stmt_, param, value.data(), static_cast<int>(value.size()),
                            SQLITE_STATIC),
          "bind a text");
}

// The text is a local variable, so SQLite is told to make its own copy.
void TSQLiteQuery::BindTimeStamp(int param, const TDBETimeStamp& value) {
    EnsurePrepared();
    const std::string text = TimeStampText(value);
    Check(sqlite3_bind_text(stmt_, param, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT),
          "bind a timestamp");
}

void TSQLiteQuery::BindDouble(int param, const double& value) {
    EnsurePrepared();
    Check(sqlite3_bind_double(stmt_, param, value), "bind a number");
}

void TSQLiteQuery::BindStream(int param, const std::vector<std::uint8_t>& stream) {
    EnsurePrepared();
    // An empty content is an empty blob, not NULL.
    if (stream.empty()) {
        Check(sqlite3_bind_zeroblob(stmt_, param, 0), "bind a blob");
        return;
    }
    // Bound by pointer as in BindString, so the vector must not be changed or destroyed before the
    // last run.
    Check(sqlite3_bind_blob(stmt_, param, stream.data(), static_cast<int>(stream.size()),
                            SQLITE_STATIC),
          "bind a blob");
}

// Binds the bytes as text, not as a blob, so that the value has the text type when read back; the
// buffer is again the caller's to keep.
void TSQLiteQuery::BindMemoStream(int param, const std::vector<std::uint8_t>& stream) {
    EnsurePrepared();
    Check(sqlite3_bind_text(stmt_, param, reinterpret_cast<const char*>(stream.data()),
                            static_cast<int>(stream.size()), SQLITE_STATIC),
          "bind a memo");
}

}  // namespace qev
