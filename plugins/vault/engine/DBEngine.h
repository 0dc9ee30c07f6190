// The database engine layer of FileSystem_Vault: an abstract connection and query, the choice of
// the kind of connection from a database path, and new database files made from the template.
// Everything above this layer sees only TDBEConnection and TDBEQuery.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "DateTime.h"
#include "SqlDialect.h"

namespace qev {

class TDBEQuery;

class TDBEConnection {
public:
    TDBEConnection(std::string userName, std::string database, std::string password)
        : UserName(std::move(userName)),
          Database(std::move(database)),
          Password(std::move(password)) {}
    virtual ~TDBEConnection() = default;
    TDBEConnection(const TDBEConnection&) = delete;
    TDBEConnection& operator=(const TDBEConnection&) = delete;

    // A new query on this connection; the caller owns it and frees it before the connection.
    virtual std::unique_ptr<TDBEQuery> CreateQuery() = 0;
    // The connected state afterwards; connect errors are swallowed.
    virtual bool Connect() = 0;
    // True when no longer connected.
    virtual bool Disconnect() = 0;
    // Statements from BeginTransaction up to Commit take effect together (or not at all after
    // Rollback); outside one, every statement commits by itself. False when the connection
    // cannot (its statements then still commit one by one).
    virtual bool BeginTransaction() = 0;
    virtual bool Commit() = 0;
    virtual bool Rollback() = 0;

    bool Connected() const { return connected_; }
    // True when the database refuses writes (a database file with no write permission bits).
    bool ReadOnly() const { return readOnly_; }
    const SqlDialect& Dialect() const { return dialect_; }
    // Statements run on this connection so far (every Execute and ExecSQL of its queries).
    std::uint64_t StatementCount() const { return statementCount_; }
    void CountStatement() { ++statementCount_; }

    const std::string UserName;
    const std::string Database;
    const std::string Password;

protected:
    bool connected_ = false;
    bool readOnly_ = false;
    SqlDialect dialect_ = SqlDialect::ForFileDatabase();

private:
    std::uint64_t statementCount_ = 0;
};

// One statement. Columns and parameters are numbered from 1. Bound values are read by the driver
// when the statement runs: the caller keeps them alive and unchanged until then.
class TDBEQuery {
public:
    explicit TDBEQuery(TDBEConnection& connection) : Connection(connection) {}
    virtual ~TDBEQuery() = default;
    TDBEQuery(const TDBEQuery&) = delete;
    TDBEQuery& operator=(const TDBEQuery&) = delete;

    // The statement text becomes SQL, then it is prepared; errors pass to the caller.
    virtual void Prepare() = 0;
    // Runs the statement; any error gives false.
    virtual bool Execute() = 0;
    // Runs the statement; errors pass to the caller (OdbcError).
    virtual void ExecSQL() = 0;
    // The next row; false when there is none (or on an error).
    virtual bool FetchNext() = 0;
    // The row of absolute number row (from 1); false when there is none.
    virtual bool FetchAbsolute(std::int32_t row) = 0;
    // Column getters of the current row; a NULL column gives 0 or empty. Errors pass to the caller.
    virtual void GetInteger(int column, std::int32_t& value) = 0;
    virtual void GetString(int column, std::string& value) = 0;
    // The text cut to maxLen bytes (at a character boundary) into a length-prefixed buffer of
    // maxLen + 1 bytes.
    virtual void GetShortString(int column, char* buffer, std::size_t maxLen) = 0;
    virtual void GetTimeStamp(int column, TDBETimeStamp& value) = 0;
    virtual void GetDateTime(int column, TDateTime& value) = 0;
    virtual void GetDouble(int column, double& value) = 0;
    // The stream is emptied, then receives the column's bytes.
    virtual void GetStream(int column, std::vector<std::uint8_t>& stream) = 0;
    // The column's bytes where the query holds them, valid until the next fetch, run or prepare
    // of this query: a long content is handed on without a copy of the caller's. This form reads
    // them through GetStream into storage the query keeps.
    virtual std::span<const std::uint8_t> GetStreamView(int column);
    virtual void GetMemo(int column, std::string& value) = 0;
    virtual void BindInteger(int param, const std::int32_t& value) = 0;
    // Character data of the text's length.
    virtual void BindString(int param, const std::string& value) = 0;
    virtual void BindTimeStamp(int param, const TDBETimeStamp& value) = 0;
    virtual void BindDouble(int param, const double& value) = 0;
    // Binary data.
    virtual void BindStream(int param, const std::vector<std::uint8_t>& stream) = 0;
    // Character data.
    virtual void BindMemoStream(int param, const std::vector<std::uint8_t>& stream) = 0;

    TDBEConnection& Connection;
    std::string SQL;

private:
    std::vector<std::uint8_t> viewBuffer_;
};

// The connection for a database path, connected, or nullptr:
//  - "MSSQL" (any case) + ":" + one character + "server\database": a server connection;
//  - otherwise the path of an existing database file: a file connection over SQLite (user
//    "Admin" and the password of the DatabasePassword setting are recorded; SQLite files have
//    no password).
[[nodiscard]] std::unique_ptr<TDBEConnection> CreateDBEConnection(const std::string& database);

// The program's folder: the folder above "System" when this code runs in a library loaded from
// the System folder (the plug-in), else the running executable's folder; or the one set by
// SetProgramFolder (tests).
[[nodiscard]] std::string GetProgramFolder();
void SetProgramFolder(std::string folder);
// <program folder>/System/Templates/Default.tdb (the path's case is kept).
[[nodiscard]] std::string GetTemplateDatabasePath();

// False for a server path ("MSSQL:..."): no database is made on a server. Otherwise as
// CreateDatabaseFile.
[[nodiscard]] bool CreateDatabase(const std::string& path);
// Makes path a fresh copy of the template with every row's Created, Modified and Accessed set to
// the time of creation. The copy is made and stamped under a temporary name in the same folder
// and then renamed over path, so an existing file is replaced only by a complete new database.
// False, and nothing changed, when a connection of this process has the file at path open.
[[nodiscard]] bool CreateDatabaseFile(const std::string& path);

}  // namespace qev
