#pragma once
// A forward cursor over the rows of one statement. Only one query holds a
// statement at a time: assigning a query moves the statement over, and only
// the owner finalizes it.
struct sqlite3;
struct sqlite3_stmt;

class CppSQLite3Query {
public:
    CppSQLite3Query() = default;
    CppSQLite3Query(CppSQLite3Query&& other) noexcept;
    // Finalizes this query's statement (errors swallowed), then takes over
    // the other's; the other is left without a statement.
    CppSQLite3Query& operator=(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query(const CppSQLite3Query&) = delete;
    CppSQLite3Query& operator=(const CppSQLite3Query&) = delete;
    virtual ~CppSQLite3Query();

    int iNumFields() const;
    bool bEof() const;
    // A step error finalizes the statement at once and throws; the query is
    // unusable afterwards.
    void vNextRow();
    int iFieldDataType(int iField) const;
    // "" (never null) when there is no statement, the column is out of
    // range, or the value is NULL or empty.
    const char* szFieldValue(int iField) const;
    double dFieldFloat(int iField, double dNullValue = 0.0) const;
    void vFinalize();

private:
    friend class CppSQLite3DB;
    CppSQLite3Query(sqlite3* pDb, sqlite3_stmt* pStmt, bool bEof);
    void vCheckStmt() const;
    bool bFieldInRange(int iField) const { return iField >= 0 && iField < m_iCols; }

    sqlite3* m_pDb = nullptr;
    sqlite3_stmt* m_pStmt = nullptr;
    bool m_bEof = true;
    int m_iCols = 0;
    bool m_bOwnStmt = false;
};
