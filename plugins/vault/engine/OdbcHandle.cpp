/*
 * Allocates and frees ODBC handles and turns failed return codes into OdbcError. Connections hang
 * below the shared environment and statements below a connection, so a failed allocation is
 * explained by the parent's diagnostics.
 */
#include "OdbcHandle.h"

namespace qev {

OdbcHandle OdbcHandle::Allocate(SQLSMALLINT type, SQLHANDLE parent) {
    SQLHANDLE h = SQL_NULL_HANDLE;
    const SQLRETURN r = SQLAllocHandle(type, parent, &h);
    if (!OdbcOk(r)) {
        // A failed allocation leaves no new handle to question, so the records are read from the
        // parent: the connection for a statement, otherwise the environment.
        const SQLSMALLINT parentType = type == SQL_HANDLE_STMT ? SQL_HANDLE_DBC : SQL_HANDLE_ENV;
        std::string state;
        const std::string diag =
            parent ? OdbcDiagnostics(parentType, parent, &state) : std::string();
        throw OdbcError("cannot allocate an ODBC handle: " + diag, state);
    }
    return OdbcHandle(type, h);
}

void OdbcHandle::Reset() noexcept {
    if (handle_ == SQL_NULL_HANDLE) return;
    // A connected handle cannot be freed, so the disconnect comes first; its result is ignored
    // because the handle may never have been connected.
    if (type_ == SQL_HANDLE_DBC) SQLDisconnect(handle_);
    SQLFreeHandle(type_, handle_);
    // Makes a second Reset, or the destructor after it, do nothing.
    handle_ = SQL_NULL_HANDLE;
}

SQLHENV OdbcEnvironment() {
    // Never freed: drivers may still be unloading their own state at exit.
    static SQLHENV env = [] {
        SQLHENV e = SQL_NULL_HENV;
        if (!OdbcOk(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &e)))
            return SQLHENV(SQL_NULL_HENV);
        // The version must be set before any connection is allocated from this environment.
        SQLSetEnvAttr(e, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return e;
    }();
    return env;
}

std::string OdbcDiagnostics(SQLSMALLINT type, SQLHANDLE handle, std::string* firstState) {
    std::string all;
    // Records are numbered from 1; reading stops at the first one missing, or after four.
    for (SQLSMALLINT i = 1; i <= 4; ++i) {
        SQLCHAR state[6] = {};
        SQLCHAR message[512] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        if (!OdbcOk(SQLGetDiagRec(type, handle, i, state, &native, message, sizeof message, &len)))
            break;
        if (i == 1 && firstState) *firstState = reinterpret_cast<char*>(state);
        if (!all.empty()) all += "; ";
        all += reinterpret_cast<char*>(state);
        all += ' ';
        all += reinterpret_cast<char*>(message);
    }
    return all;
}

void OdbcCheck(SQLRETURN r, SQLSMALLINT type, SQLHANDLE handle, const char* what) {
    if (OdbcOk(r)) return;
    std::string state;
    // An invalid handle has no records to read, so the SQLSTATE stays empty.
    std::string diag = r == SQL_INVALID_HANDLE ? std::string("invalid handle")
                                               : OdbcDiagnostics(type, handle, &state);
    throw OdbcError(std::string(what) + ": " + diag, state);
}

}  // namespace qev
