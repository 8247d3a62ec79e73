#pragma once
// The error every throwing SQLite wrapper call raises. Its message always
// reads "<code name>[<code>]: <detail>", e.g.
// "CPPSQLITE_ERROR[1000]: Database not open".

// Errors found by the wrapper itself rather than by SQLite.
constexpr int CPPSQLITE_ERROR = 1000;

class CppSQLite3Exception {
public:
    // pszDetail may be null (an empty detail).
    CppSQLite3Exception(int iErrCode, const char* pszDetail);
    CppSQLite3Exception(const CppSQLite3Exception& other);
    CppSQLite3Exception& operator=(const CppSQLite3Exception& other);
    virtual ~CppSQLite3Exception();

    int iErrorCode() const { return m_iErrCode; }
    // Never null for an exception built by the wrapper.
    const char* szErrorMessage() const { return m_pszMessage ? m_pszMessage : ""; }

    // Name of a result code; anything outside the basic codes, 100, 101 and
    // 1000 (extended codes included) is "UNKNOWN_ERROR".
    static const char* szCodeName(int iErrCode);

private:
    int m_iErrCode;
    char* m_pszMessage;  // from sqlite3_mprintf
};
