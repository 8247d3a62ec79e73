#pragma once
// The history news of each stock: one small SQLite file per stock code,
// "HIS\NEWS\<c1>\<c2>\<code>", table news(serial, publishTime, title,
// description, type). The import writes it through C_HisNewsWriter on the
// conversion thread; the history news viewer reads it through C_HisNewsDB on
// its screen thread. Each holds its own connection (journal and synchronous
// writes off, 60000 ms busy time-out); either may create the table first.
#include "foundation/CppSQLite3DB.h"
#include "foundation/SQLiteDb.h"
#include "foundation/SQLiteStmt.h"

#include <cstdint>
#include <string>
#include <vector>

// Codes that may name a store: ASCII letters, digits and '-', 2 to 16 bytes.
// Codes come from downloaded files too; anything else could reach another folder.
bool bValidHisNewsCode(const std::string& sCode);
// "HIS\NEWS\2\3" and "HIS\NEWS\2\3\2330" for 2330 (program paths).
std::string sHisNewsFolder(const std::string& sCode);
std::string sHisNewsFile(const std::string& sCode);

struct T_HisNewsItem {
    std::string publishTime;
    std::string title;
    int32_t serial = 0;
    std::string type;
};

// Splits at blanks and tabs, empty pieces dropped.
std::vector<std::string> vSplitNewsWords(const std::string& sText);

class C_HisNewsDB {
public:
    C_HisNewsDB();
    ~C_HisNewsDB();
    C_HisNewsDB(const C_HisNewsDB&) = delete;
    C_HisNewsDB& operator=(const C_HisNewsDB&) = delete;

    bool bOpen(const std::string& sCode);
    void vCheckTable();
    // Newest first. With words: the rows whose title holds every word, or
    // whose description holds every word (LIKE, ASCII case ignored, '%' and
    // '_' typed by the user act as wildcards).
    bool bLoadList(std::vector<T_HisNewsItem>& vOut, const std::string& sKeywords);
    // True with "" when no row has the serial.
    bool bGetDescription(int iSerial, std::string& sOut);
    bool bIsOpen() const { return m_bOpen; }

private:
    CppSQLite3DB m_tDb;
    bool m_bOpen = false;
};

class C_HisNewsWriter {
public:
    C_HisNewsWriter() = default;
    ~C_HisNewsWriter();
    C_HisNewsWriter(const C_HisNewsWriter&) = delete;
    C_HisNewsWriter& operator=(const C_HisNewsWriter&) = delete;

    bool bOpen(const std::string& sCode);
    void vCheckTable();
    bool bBegin();
    bool bCommit();
    // Every row of that day ("2026-01-02"), any time of it.
    bool bDeleteDay(const std::string& sDate);
    // Replaces a row of the same publish time and title.
    bool bInsertNews(const std::string& sPublishTime, const std::string& sTitle, const std::string& sDescription,
                     const std::string& sType);
    // Every row of a day before that one.
    bool bDeleteBefore(const std::string& sDate);
    void vClose();
    bool bIsOpen() const { return m_bOpen; }

private:
    C_SQLiteDb m_tDb;
    C_SQLiteStmt m_tDropSame;
    C_SQLiteStmt m_tInsert;
    bool m_bOpen = false;
};
