// RAII over the ODBC C API: one owning handle type, the process-wide environment, and the
// error carrying the driver's diagnostics.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace qev {

// An ODBC failure: what was attempted and the driver's first diagnostic records.
class OdbcError : public std::runtime_error {
public:
    OdbcError(const std::string& what, std::string sqlState)
        : std::runtime_error(what), sqlState_(std::move(sqlState)) {}
    const std::string& SqlState() const { return sqlState_; }

private:
    std::string sqlState_;
};

// Owns one handle of the given type; frees it (disconnecting a connection first) on destruction.
class OdbcHandle {
public:
    OdbcHandle() = default;
    OdbcHandle(SQLSMALLINT type, SQLHANDLE handle) : type_(type), handle_(handle) {}
    OdbcHandle(const OdbcHandle&) = delete;
    OdbcHandle& operator=(const OdbcHandle&) = delete;
    OdbcHandle(OdbcHandle&& o) noexcept
        : type_(o.type_), handle_(std::exchange(o.handle_, nullptr)) {}
    OdbcHandle& operator=(OdbcHandle&& o) noexcept {
        if (this != &o) {
            Reset();
            type_ = o.type_;
            handle_ = std::exchange(o.handle_, nullptr);
        }
        return *this;
    }
    ~OdbcHandle() { Reset(); }

    // Allocates a handle of type below parent; throws OdbcError when the driver manager refuses.
    static OdbcHandle Allocate(SQLSMALLINT type, SQLHANDLE parent);

    void Reset() noexcept;
    SQLHANDLE Get() const { return handle_; }
    SQLSMALLINT Type() const { return type_; }
    explicit operator bool() const { return handle_ != SQL_NULL_HANDLE; }

private:
    SQLSMALLINT type_ = SQL_HANDLE_ENV;
    SQLHANDLE handle_ = nullptr;
};

// The one ODBC 3 environment of the process, made on first use and kept until exit.
SQLHENV OdbcEnvironment();

// True for SQL_SUCCESS and SQL_SUCCESS_WITH_INFO.
inline bool OdbcOk(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }

// The diagnostic records of handle as one line ("HY000 [SQLite]... (1)").
std::string OdbcDiagnostics(SQLSMALLINT type, SQLHANDLE handle, std::string* firstState = nullptr);

// Throws OdbcError naming what when r is not a success.
void OdbcCheck(SQLRETURN r, SQLSMALLINT type, SQLHANDLE handle, const char* what);

}  // namespace qev
