// The engine layer over the SQLite C API, for design-database files: one database handle per
// connection, one prepared statement per query, prepared once and reset for each run while its
// text stays the same.
//
// Timestamps are stored as text "YYYY-MM-DD HH:MM:SS.fff", the form design-database files have
// always held; a number in a timestamp column is read as a Julian day.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "DBEngine.h"
#include "OpenDatabaseFiles.h"

namespace qev {

class TSQLiteQuery;

// An SQLite failure: what was attempted and SQLite's message.
class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A design database file. A file without any write permission bit is opened read-only, and
// every write through it fails. Writable files use a rollback journal (files made from older
// templates are switched to it on connect), so the file itself holds every committed write.
//
// Reads that follow one another share one read transaction, and with it the file's shared lock,
// which spares each of them taking the lock and looking for a journal a crash left behind. The
// first read of a run begins it; it ends kReadHold later (a thread of the connection ends it
// even while nobody calls in), before any write of this connection or of another connection of
// this process to the same file, and on disconnect. Writes always run outside it and commit at
// once. Another program's write waits at most kReadHold for the lock, within any busy timeout
// it is likely to have; one that allows no waiting at all can be refused meanwhile, as it can
// by any reader of the file.
class TSQLiteConnection : public TDBEConnection {
public:
    using TDBEConnection::TDBEConnection;
    ~TSQLiteConnection() override;

    static constexpr std::chrono::milliseconds kReadHold{10};

    std::unique_ptr<TDBEQuery> CreateQuery() override;
    bool Connect() override;
    bool Disconnect() override;
    bool BeginTransaction() override;
    bool Commit() override;
    bool Rollback() override;

    sqlite3* Handle() const { return db_; }
    // SQLite's message of the last failed connect.
    const std::string& LastError() const { return lastError_; }

    // Ends the run of reads now (the transaction they share is committed).
    void EndReadHold();

private:
    friend class TSQLiteQuery;
    bool Run(const char* sql);
    // Resets the query whose statement stands on a row, unless it is except.
    void EndActiveStatement(TSQLiteQuery* except = nullptr);
    // Held while a statement of this connection steps: a read begins or joins the run of reads,
    // anything else ends it first (and the runs of the process's other connections to the file).
    [[nodiscard]] std::unique_lock<std::mutex> StepLock(bool reads);
    void EndHoldLocked();
    void WatchHolds();
    void StopWatching();

    sqlite3* db_ = nullptr;
    TSQLiteQuery* active_ = nullptr;  // the one query whose statement stands on a row
    OpenDatabaseFile open_;
    std::optional<FileIdentity> identity_;
    std::string lastError_;

    std::mutex hold_;  // guards the members below, and the transaction state of db_
    std::condition_variable holdChanged_;
    bool holding_ = false;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point holdEnds_;
    std::thread watcher_;
};

// A query reads each row into storage of its own as it reaches it, and steps on at once: a
// statement that has no further row is reset there and then, so that no open read holds a lock
// between operations (a reader of a rollback-journal database keeps every other connection
// from writing) or keeps a write of this connection from committing at once. The storage is
// reused from row to row and from run to run, contents included. A query whose statement still
// stands on a row when another query of the connection runs loses its remaining rows.
class TSQLiteQuery : public TDBEQuery {
public:
    friend class TSQLiteConnection;
    explicit TSQLiteQuery(TSQLiteConnection& connection);
    ~TSQLiteQuery() override;

    void Prepare() override;
    bool Execute() override;
    void ExecSQL() override;
    bool FetchNext() override;
    bool FetchAbsolute(std::int32_t row) override;
    void GetInteger(int column, std::int32_t& value) override;
    void GetString(int column, std::string& value) override;
    void GetShortString(int column, char* buffer, std::size_t maxLen) override;
    void GetTimeStamp(int column, TDBETimeStamp& value) override;
    void GetDateTime(int column, TDateTime& value) override;
    void GetDouble(int column, double& value) override;
    void GetStream(int column, std::vector<std::uint8_t>& stream) override;
    std::span<const std::uint8_t> GetStreamView(int column) override;
    void GetMemo(int column, std::string& value) override;
    void BindInteger(int param, const std::int32_t& value) override;
    void BindString(int param, const std::string& value) override;
    void BindTimeStamp(int param, const TDBETimeStamp& value) override;
    void BindDouble(int param, const double& value) override;
    void BindStream(int param, const std::vector<std::uint8_t>& stream) override;
    void BindMemoStream(int param, const std::vector<std::uint8_t>& stream) override;

private:
    struct Value {
        int type = SQLITE_NULL;
        std::int64_t integer = 0;
        double real = 0;
        std::string bytes;  // text or blob
    };

    void EnsurePrepared();
    void Check(int rc, const char* what) const;
    // Resets a statement that has run.
    void EndStatement();
    // Reads the row the statement stands on into row_, then steps on.
    void TakeRow();
    const Value& At(int column) const;
    void Run();

    TSQLiteConnection& sqliteConnection_;
    sqlite3_stmt* stmt_ = nullptr;
    std::string prepared_;
    bool stepped_ = false;       // the statement has run since it was last reset
    bool statementRow_ = false;  // the statement stands on a row not yet read into row_
    bool hasRow_ = false;        // row_ holds the current row
    bool rowPending_ = false;    // row_ was read by Execute and not yet fetched
    std::int32_t rowNumber_ = 0;
    std::vector<Value> row_;
};

// "YYYY-MM-DD HH:MM:SS.fff" of ts, and back (also without the fraction, with "T" between date
// and time, or a date alone); false for other text.
std::string TimeStampText(const TDBETimeStamp& ts);
[[nodiscard]] bool ParseTimeStampText(std::string_view text, TDBETimeStamp& ts);

}  // namespace qev
