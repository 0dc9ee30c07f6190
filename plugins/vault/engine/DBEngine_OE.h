// The engine layer over ODBC (unixODBC) for server databases: a connection per database, a
// statement per query.
#pragma once

#include <deque>
#include <map>

#include "DBEngine.h"
#include "OdbcHandle.h"

namespace qev {

class TOEConnection : public TDBEConnection {
public:
    using TDBEConnection::TDBEConnection;

    std::unique_ptr<TDBEQuery> CreateQuery() override;
    bool Disconnect() override;
    bool BeginTransaction() override;
    bool Commit() override;
    bool Rollback() override;

    SQLHDBC Handle() const { return static_cast<SQLHDBC>(dbc_.Get()); }
    // The driver's message of the last failed connect (for diagnostics; holds no password).
    const std::string& LastError() const { return lastError_; }

protected:
    // Connects with connectionString; readOnly sets the access mode first. Errors are swallowed.
    bool ConnectWith(const std::string& connectionString, bool readOnly);

private:
    bool EndTransaction(SQLSMALLINT completion);

    OdbcHandle dbc_;
    std::string lastError_;
};

// A server database through the ServerDriver setting's driver. Database is "server\database".
class TOEMsSQLConnection : public TOEConnection {
public:
    using TOEConnection::TOEConnection;
    bool Connect() override;
};

// Statements use the driver's forward-only cursor (the drivers turn a keyset request into
// something else anyway); FetchAbsolute runs the statement again to reach an earlier row. A
// statement prepared once is reused while its text stays the same.
class TOEQuery : public TDBEQuery {
public:
    explicit TOEQuery(TOEConnection& connection);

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
    void GetMemo(int column, std::string& value) override;
    void BindInteger(int param, const std::int32_t& value) override;
    void BindString(int param, const std::string& value) override;
    void BindTimeStamp(int param, const TDBETimeStamp& value) override;
    void BindDouble(int param, const double& value) override;
    void BindStream(int param, const std::vector<std::uint8_t>& stream) override;
    void BindMemoStream(int param, const std::vector<std::uint8_t>& stream) override;

private:
    SQLHSTMT Stmt() const { return static_cast<SQLHSTMT>(stmt_.Get()); }
    SQLLEN& Indicator(int param);
    void Bind(int param, SQLSMALLINT cType, SQLSMALLINT sqlType, SQLULEN size, SQLSMALLINT digits,
              const void* data, SQLLEN length);
    void Run();
    // Reads a long column in pieces; false when it is NULL.
    bool GetLong(int column, SQLSMALLINT cType, std::vector<std::uint8_t>& out);

    TOEConnection& oeConnection_;
    OdbcHandle stmt_;
    std::string prepared_;
    bool isPrepared_ = false;
    std::int32_t rowNumber_ = 0;
    std::map<int, SQLLEN> indicators_;
};

}  // namespace qev
